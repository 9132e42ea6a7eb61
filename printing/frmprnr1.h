#pragma once
// The print dialog of the main program: the project's title, the printer of the job, and
// four picture buttons — OK (printer settings, then print), preview, close, and the
// project-manager list. A hidden option, revealed with Shift+Esc behind the list's
// password, makes OK save the protected workbook copy instead of printing.
//
// The program keeps its own printer for the job; the system's default printer is never
// changed. The workbook's base name is worked out once and handed to the report routines;
// the project's path is never touched.

#include "common/ui/formbase.h"
#include "printing/printers.h"
#include "printing/printrun.h"

#include <functional>

struct ProjectState;
struct ClientChoice;
class DLOpbar;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

struct PrintDialogHooks
{
    int verticalOffset = 0;                  // the main window's toolbar height, in twips
    std::function<void()> showCurrentFileData; // the double click on the picture
};

class FrmPRNR1 : public SunkenDialog
{
    Q_OBJECT
public:
    FrmPRNR1(ProjectState& state, ClientChoice& choice, PrintDialogHooks hooks = {}, QWidget* parent = nullptr);
    ~FrmPRNR1() override;

    // Two beeps, then: 1 the workbook exists, replace it? 3 a workbook is about to be created.
    static int PRNMessages(int code, const QString& file = QString());

    // The workbook the save mode writes: the default project folder (else the program
    // folder) + "ASCII/" (an existing "Ascii" in any case) + base name + "_DVD.xlsx" (data)
    // or "_DVR.xlsx" (results).
    QString saveTarget() const;
    static QString workbookFolder();
    const JobPrinterState& printerState() const { return m_printers; }

    QLabel* Label6 = nullptr;
    QLineEdit* TxtThema = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* Label7 = nullptr;
    QComboBox* Cbo_Printers = nullptr;
    QCheckBox* Chk_XL = nullptr;
    QLineEdit* Txt21 = nullptr;
    QLabel* LblWait = nullptr;
    DLOpbar* DLOpbar1 = nullptr;
    QPushButton* CmdOK = nullptr;
    QPushButton* CmdPreView = nullptr;
    QPushButton* CmdCANCEL = nullptr;
    QPushButton* Cmd_Client = nullptr;
    QPushButton* Cmd_Route = nullptr; // the print route form "Print"
    QLabel* Image1 = nullptr;
    QLineEdit* TxtProg = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void onOK();
    void onPreview();
    void onClient();
    void onExcelOption(bool ticked);
    void onPrinterChosen(int index);
    bool askSaveQuestions();
    bool whichFile();
    void selectDefaultEntry();
    void runJob(PrintMode mode, QPrinter* printer, const QString& printerName, int copies);
    bool saveOptionOn() const;
    // The report route (printing/frmprint.h): the route form and the export before a run.
    void onRoute();
    void showRoute();
    bool exportForReportRoute();
    void noteReportRoute();

    ProjectState& m_state;
    ClientChoice& m_choice;
    PrintDialogHooks m_hooks;
    JobPrinterState m_printers;
    bool m_loading = true;
    int m_databaseRows = -1; // rows of the last export of the report route; -1 none
    bool m_databaseWithoutResults = false; // that export held the data alone
    QString m_databaseFile;
    bool m_databaseNoted = false;
};

// The print commands' dialog: shown modally for state.PrintKind (1 data, 2 results).
void ShowPrintDialog(QWidget* parent, ProjectState& state, ClientChoice& choice, PrintDialogHooks hooks = {});
