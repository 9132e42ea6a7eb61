#pragma once
// "Basic Selections MENU": the main command window of the main program, a child of the
// main window from the moment the user leaves the start form until the program ends.
// Its menus, right-click menu, keys and buttons start every command; its labels and
// buttons are the shared display of the calculation and the project loads.

#include "common/ui/formbase.h"
#include "app/mdichild.h"
#include "project/forms/services.h"

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTextEdit;
struct ProjectState;

class FrmBsMnu : public SunkenForm, public MdiChildForm
{
    Q_OBJECT
public:
    // The form works on the services it is given (the program's by default).
    explicit FrmBsMnu(QWidget* parent = nullptr);
    explicit FrmBsMnu(const Services& sv, QWidget* parent = nullptr);
    ~FrmBsMnu() override;

    // Controls, under the names the other forms use.
    QFrame* SSFrame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QGroupBox* Frame10 = nullptr;
    QRadioButton* Opt_ErgUp = nullptr;
    QRadioButton* Opt_ErgDn = nullptr;
    QPushButton* SSCmdCalc = nullptr;
    QFrame* Shape1 = nullptr;
    QPushButton* SSCmdResPres = nullptr;
    QFrame* Shape_Res = nullptr;
    QLabel* LblPROBLEM = nullptr;
    QRadioButton* SSOption1 = nullptr;
    QRadioButton* SSOption2 = nullptr;
    QTextEdit* TxtEpik = nullptr;
    QLineEdit* TxtThema = nullptr;
    QLabel* LblThema = nullptr;
    QPushButton* CmdTitlos = nullptr;
    QPushButton* CmdCopyFiles = nullptr;
    QPushButton* CmdFF = nullptr;
    QPushButton* CmdManual = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* LblProg = nullptr;
    QLabel* Image1 = nullptr;

    // Menu bar.
    QMenu* Mnu_File = nullptr;
    QAction* Mnu_File_Title = nullptr;
    QAction* Mnu_File_New = nullptr;
    QAction* Mnu_File_Open = nullptr;
    QAction* Mnu_File_Save = nullptr;
    QAction* Mnu_File_NewStudy = nullptr;
    QAction* Mnu_File_RecentFiles = nullptr;
    QAction* Mnu_File_Quit = nullptr;
    QMenu* Mnu_Nothing1 = nullptr;
    QMenu* Mnu_PRCOR = nullptr;
    QAction* Mnu_PRCOR_Intro = nullptr;
    QMenu* Mnu_PRCOR_Lines = nullptr;
    QAction* Mnu_PRCOR_LinesS = nullptr;
    QAction* Mnu_PRCOR_LinesD = nullptr;
    QAction* Mnu_PRCOR_LinesL = nullptr;
    QAction* Mnu_PRCOR_Coolers = nullptr;
    QMenu* Mnu_Nothing2 = nullptr;
    QMenu* Mnu_Prn = nullptr;
    QAction* Mnu_Prn_Data = nullptr;
    QAction* Mnu_Prn_Results = nullptr;
    QMenu* Mnu_Nothing3 = nullptr;
    QMenu* Mnu_Calc = nullptr;
    QAction* Mnu_CalcL = nullptr;

    // Right-click menu.
    QMenu* mnuPUForm = nullptr;

    QList<QMenu*> barMenus() const override;
    void activatedAsChild() override { Form_Activate(); }
    // The main window's close box: the Exit question, then the program's end.
    CloseAnswer mainWindowClosing() override { return Unload(false) ? CloseAnswer::Ended : CloseAnswer::Stay; }

    // The load steps, in order; the caller has placed the form in the main window.
    void Form_Load();
    // Every time the form becomes the active child.
    void Form_Activate();
    // Closes the form: asks the Exit question first unless `asked` (the question has been
    // answered already or no data would be lost), then deletes the work files and ends the
    // program. False when the user chose to stay.
    bool Unload(bool asked = false);

    // The Open steps (menu, right-click menu and the toolbar's open button).
    void OpenSteps();
    // Recent Files (menu, Alt+F2, Shift+F2).
    void RecentFilesSteps();
    // Calc (Ctrl+F9).
    void SSCmdCalc_Click();
    // Presentation of RESULTS.
    void SSCmdResPres_Click();
    // Stores the typed title.
    void CmdTitlos_Click();
    // The user's manual.
    void CmdManual_Click();

    // The form shown again and given the focus.
    void ShowAgain();
    // The form with its child-window frame shown or hidden; the active child when shown.
    void SetShown(bool shown);

    // The four wait labels together, repainted at once.
    void SetWaitLabelsVisible(bool visible);
    // Results button and its frame shown or hidden; the problem label.
    void SetResultsButtonVisible(bool visible);
    void SetProblemLabelVisible(bool visible);

    // After a load road (open dialog, project list, recent list; success or failure): the
    // loaded project's title, results and Calc buttons, or the empty state when no
    // project is loaded.
    void ShowProjectState();

    // The Calc button and its frame: shown when CalcState is -1 (the project must be
    // calculated), hidden when it is 0 or 10, left alone otherwise.
    void ShowCalcButtonForState();

    // Shows the right-click menu at a place of the screen.
    void ShowPopupMenu(const QPoint& globalPos);

    // The intents the command layer and the forms below reach through the shell view.
    bool ProblemLabelShown() const;
    // Title display box and title box hidden; the accepted-title label; the accept button.
    void HideTitleBoxes();
    void HideTitleLabel();
    void HideTitleButton();
    void LockTitleBox();
    QString TitleBoxText() const;
    void SetTitleBoxText(const QString& text);
    // Display box, title box and accept button shown; the title box open and focused.
    void OpenTitleForTyping();
    // CalculateNetwork with the four wait labels, the results button and the error list.
    void RunCalculation(ProjectState& st);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildControls();
    void buildMenus();
    bool handleKey(QKeyEvent* e);
    void titleKeyFilter(QKeyEvent* e, bool& refuse);
    void dockToolbar(bool bottom);
    void optErgUpClick();
    void optErgDnClick();
    void optManualClick();
    void optAutoClick();
    void mnuCalcLClick();
    void lblThemaClick();
    void prepareSettingsFile();

    Services m_sv;
    bool m_unloading = false;
};
