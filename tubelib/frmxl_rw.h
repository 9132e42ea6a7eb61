#pragma once
// "FrmXL_RW": the spreadsheet exchange of the tube editor. Opt1 writes the open tube system
// to a workbook, Opt2 reads a workbook as a new tube system; CmdGo asks for the file and
// does it. The work itself is tubexchange's; the window only asks, reports and closes.

#include "common/ui/formbase.h"

class FrmTube;
class QLabel;
class QPushButton;
class QRadioButton;

class FrmXL_RW : public SunkenDialog
{
    Q_OBJECT
public:
    explicit FrmXL_RW(FrmTube* tube);

    QRadioButton* Opt1 = nullptr;
    QRadioButton* Opt2 = nullptr;
    QPushButton* CmdGo = nullptr;
    QLabel* LblWait = nullptr;

    // The path chosen in the file dialog; "" when none was chosen.
    QString ChosenWorkbook;
    // The table file the last import created ("0007.rpt"), "" when none.
    QString ImportedFile;

    // The save and the open dialog: set ChosenWorkbook, or leave it as it was when cancelled.
    void XLFile_Save();
    void XLFile_Open();
    // Writes the open system to ChosenWorkbook (mode -2: save under that name).
    void Write_To_XL(int mode);
    // Reads ChosenWorkbook as a new tube system.
    void Read_From_XL();

    // The folder the dialogs start in: the program folder's "XLFiles".
    QString exchangeFolder() const;

private:
    void go();
    void showWait(bool on);

    FrmTube* m_tube;
};

// Puts the exchange behind the tube window's "Write/Read XL File".
void InstallTubeExchange();
