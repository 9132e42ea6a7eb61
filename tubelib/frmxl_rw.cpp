/*
 * A two-way exchange dialog lets the user either write the open tube system's table to a workbook
 * or read a workbook into a new tube table. The window is built from a control table, and Go picks
 * the direction from the radio buttons. It asks for a path with a file dialog, runs the export or
 * import, reports the result in message boxes and closes. InstallTubeExchange registers a handler
 * on FrmTube that opens the dialog modally.
 */
#include "tubelib/frmxl_rw.h"

#include "common/ui/formhelpers.h"
#include "common/ui/workbookdialog.h"
#include "platform/messages.h"
#include "tubelib/frmtube.h"
#include "tubelib/tubeform.h"
#include "tubelib/tubetables.h"
#include "tubelib/tubexchange.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace {

const QString kTitle = QStringLiteral("! ATTENTION !");
constexpr quint32 kRed = 0x000000FF, kYellow = 0x0000FFFF;

// LblWait starts hidden and is shown only while the export or import work runs.
const ControlSpec kControls[] = {
    {"Opt1", ControlKind::Radio, "\"MS EXCEL\" FILE CREATION, USING EXISTING DATA", {360, 300, 5640, 375}, Arial(9, true)},
    {"Opt2", ControlKind::Radio, "DATA CREATION by READING  an \"MS EXCEL\" FILE ", {360, 840, 5640, 375}, Arial(9, true)},
    {"CmdGo", ControlKind::Button, "", {6240, 360, 780, 780}, {}, kNoColour, kNoColour, nullptr, {}, 0, " Go On ..."},
    {"LblWait", ControlKind::Label, "... Please, Wait ...", {360, 1440, 6660, 330}, Arial(9, true), kYellow, kRed,
     nullptr, Qt::AlignCenter, Hidden},
};

} // namespace

FrmXL_RW::FrmXL_RW(FrmTube* tube)
    : SunkenDialog(tube)
    , m_tube(tube)
{
    setObjectName(QStringLiteral("FrmXL_RW"));
    setWindowTitle(QStringLiteral("PIPES DATA (MS EXCEL WRITE / READ)"));
    SetTitleBar(this, TitleBar::CloseBox);
    // The fixed size is given in twips and converted to pixels on each axis.
    setFixedSize(TwipsToPixelsX(7380), TwipsToPixelsY(1980));
    const ControlMap c = BuildControls(this, kControls);
    TakeControl(c, Opt1, "Opt1");
    TakeControl(c, Opt2, "Opt2");
    TakeControl(c, CmdGo, "CmdGo");
    TakeControl(c, LblWait, "LblWait");
    CmdGo->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    CmdGo->setIconSize(QSize(TwipsToPixelsX(480), TwipsToPixelsY(480)));
    connect(CmdGo, &QPushButton::clicked, this, &FrmXL_RW::go);

    // Only the import is offered while no system has been opened.
    if (!m_tube->OpenedTubeFile.isEmpty()) {
        Opt1->setChecked(true);
    } else {
        Opt1->setEnabled(false);
        Opt2->setChecked(true);
    }
    CenterForm(this);
}

QString FrmXL_RW::exchangeFolder() const
{
    return m_tube->folder() + QStringLiteral("XLFiles/");
}

void FrmXL_RW::showWait(bool on)
{
    LblWait->setVisible(on);
    // repaint draws the label at once, because the work that follows runs before control returns
    // to the event loop.
    LblWait->repaint();
}

void FrmXL_RW::XLFile_Save()
{
    const QString path = AskWorkbookFile(this, WorkbookDialogKind::Save, exchangeFolder(),
                                         QStringLiteral("Special Files (*.xlsx)"));
    // A cancelled dialog gives an empty path and leaves ChosenWorkbook as it was, which go has
    // just cleared.
    if (!path.isEmpty())
        ChosenWorkbook = path;
}

void FrmXL_RW::XLFile_Open()
{
    const QString path = AskWorkbookFile(this, WorkbookDialogKind::Open, exchangeFolder(),
                                         QStringLiteral("Special Files (*.xlsx *.xls)"));
    if (!path.isEmpty())
        ChosenWorkbook = path;
}

void FrmXL_RW::go()
{
    // The folder may exist already; a failure shows later as a dialog in another folder.
    QDir().mkpath(exchangeFolder());
    // Clearing first lets an empty value mean the dialog was cancelled; go then returns and leaves
    // the window open.
    ChosenWorkbook.clear();
    if (Opt1->isChecked()) {
        XLFile_Save();
        if (ChosenWorkbook.isEmpty())
            return;
        // Write_To_XL acts only on mode -2 with a chosen path.
        Write_To_XL(-2);
    } else {
        XLFile_Open();
        if (ChosenWorkbook.isEmpty())
            return;
        Read_From_XL();
        // The list now holds the new system; the open one stays open.
        m_tube->RefreshTubeSystems();
    }
    close();
}

void FrmXL_RW::Write_To_XL(int mode)
{
    // Any other mode, or no chosen workbook, returns without showing the wait label.
    if (mode != -2 || ChosenWorkbook.isEmpty())
        return;
    showWait(true);
    QVector<TubeRecord> records;
    QString error;
    // The table is loaded from the file named by TubeFileName in the tube folder, so the export
    // writes the table as stored on disk. A failed load skips the workbook write and reports its
    // own error.
    bool ok = LoadTubeFile(m_tube->folder() + m_tube->TubeFileName, records, &error);
    if (ok)
        ok = WriteTubeWorkbook(ChosenWorkbook, records, &error);
    showWait(false);
    if (!ok) {
        MsgBox(error, MsgExclamation, kTitle);
        return;
    }
    // The export ends with the window: it says where the workbook went.
    MsgBox(QStringLiteral("The tube system \"%1\" (%2 tubes) was written to the workbook %3.")
               .arg(records.isEmpty() ? QString() : records.first().PipeType.trimmed())
               .arg(records.size())
               .arg(QDir::toNativeSeparators(ChosenWorkbook)),
           MsgInformation, QStringLiteral("PIPES DATA"));
}

void FrmXL_RW::Read_From_XL()
{
    ImportedFile.clear();
    showWait(true);
    QString error;
    QString file;
    QString notice;
    bool ok = false;
    {
        // The busy cursor is scoped to the import alone, so it is restored before any message box
        // appears.
        const BusyCursor busy;
        ok = ImportTubeWorkbook(m_tube->folder(), ChosenWorkbook, &file, &error, &notice);
    }
    showWait(false);
    if (!ok) {
        MsgBox(error, MsgExclamation, kTitle);
        return;
    }
    if (!notice.isEmpty())
        MsgBox(notice, MsgInformation, kTitle);
    // ImportedFile is set only on success; it was cleared at the start, so it stays empty after a
    // failure.
    ImportedFile = file;
    // The import ends with the window: it says what the new table holds and where it is.
    QVector<TubeRecord> records;
    QString name;
    // A failed reload does not stop the final message; the name then stays empty.
    if (LoadTubeFile(m_tube->folder() + file, records, &error) && !records.isEmpty())
        name = records.first().PipeType.trimmed();
    MsgBox(QStringLiteral("The workbook %1 was read into the new tube table %2: the tube system \"%3\" (%4 tubes).")
               .arg(QDir::toNativeSeparators(ChosenWorkbook), file, name)
               .arg(records.size()),
           MsgInformation, QStringLiteral("PIPES DATA"));
}

void InstallTubeExchange()
{
    FrmTube::SetExchangeHandler([](FrmTube* tube) {
        // The dialog lives on the stack, and exec blocks the caller until it closes.
        FrmXL_RW window(tube);
        window.exec();
    });
}
