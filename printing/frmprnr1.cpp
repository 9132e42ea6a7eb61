/*
 * Runs the print dialog. The constructor builds the controls from a table, reads the section file
 * for the project's title and section count, and fills the printer combo through the printer
 * service. OK and Preview follow one path: refuse stale results, optionally confirm the workbook
 * copy, export the print database when on the report route, then hand a PrintJob to the current
 * print run. The job's printer lives in m_printers and goes back to the saved default after each
 * print and in done. The report route's export result is kept in the m_database fields, so its
 * notice appears at most once per dialog.
 */
#include "printing/frmprnr1.h"

#include "common/ui/formhelpers.h"
#include "common/excelnotice.h"
#include "common/mainhelpers.h"
#include "common/ui/dlopbar.h"
#include "platform/appfolder.h"
#include "platform/filelookup.h"
#include "platform/messages.h"
#include "printing/clientgate.h"
#include "printing/core/clientlist.h"
#include "printing/dbexport.h"
#include "printing/frmclient.h"
#include "printing/frmprint.h"
#include "project/defaultfolder.h"
#include "project/projectstate.h"
#include "project/sectionfile.h"
#include "project/sectionrecord.h"
#include "project/workfile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace {

// A results print whose results are no longer current (a table changed while the dialog
// was up, say): said, and nothing is asked, exported or printed.
bool NoResultsToPrint(const ProjectState& st)
{
    // Only a results print (PrintKind 2) is checked; a data print, or results that are still
    // current, goes on.
    if (st.PrintKind != 2 || ResultsCurrent(st))
        return false;
    BeepTwice();
    MsgBox(QStringLiteral("! NO RESULTS !\n") + NoResultsText(), MsgStop, QStringLiteral("! ATTENTION !"));
    return true;
}

// Packed colour values for the form and the control table below; the form's own colour is passed
// through BgrColor.
constexpr quint32 kFormBack = 0x00C0E0FF;
constexpr quint32 kNavy = 0x00800000;
constexpr quint32 kYellow = 0x0000FFFF;
constexpr quint32 kThemaBack = 0x00C0C000;
constexpr quint32 kCyan = 0x00FFFF00;
constexpr quint32 kGreen = 0x00008000;
constexpr quint32 kRed = 0x000000FF;
constexpr quint32 kBlack = 0x00000000;

// Geometry is in twips as left, top, width, height. Label7 and Cbo_Printers name "Frame2" as
// parent, so their positions are inside that group box. The Hidden flag starts Chk_XL, Txt21 and
// LblWait hidden; Txt21 only ever holds the workbook's base name.
const ControlSpec kControls[] = {
    {"Label6", ControlKind::Label, "SUBJECT - TITLE OF CURRENT PROJECT", {120, 120, 8535, 255}, SansSerif(8.25, true), kYellow,
     kNavy, nullptr, Qt::AlignCenter, BoxFrame},
    {"TxtThema", ControlKind::LineEdit, "", {120, 360, 8535, 288}, SansSerif(8.25, true), kBlack, kThemaBack, nullptr,
     Qt::AlignCenter, ReadOnly},
    {"Frame2", ControlKind::GroupBox, "< DIRECTION > OF PRINTING", {120, 720, 8535, 675}, SansSerif(8.25, true)},
    {"Label7", ControlKind::Label, "Printer", {120, 270, 1095, 255}, SansSerif(8.25, true), kNoColour, kNoColour, "Frame2"},
    {"Cbo_Printers", ControlKind::ComboBox, "", {1200, 240, 7215, 315}, SansSerif(8.25, true), kBlack, kCyan, "Frame2"},
    {"Chk_XL", ControlKind::CheckBox, "Creation of < Microsoft Excel > File", {2400, 1500, 3975, 255}, SansSerif(9.75, true),
     kYellow, kGreen, nullptr, {}, Hidden},
    {"Txt21", ControlKind::LineEdit, "", {0, 0, 100, 100}, {}, kNoColour, kNoColour, nullptr, {}, Hidden},
    {"LblWait", ControlKind::Label, "... Please, Wait ...", {120, 1860, 8535, 255}, SansSerif(8.25, true), kYellow, kRed,
     nullptr, Qt::AlignCenter, BoxFrame | Hidden},
    {"CmdOK", ControlKind::Button, "", {120, 2520, 2055, 615}},
    {"CmdPreView", ControlKind::Button, "", {3300, 2520, 2175, 615}},
    {"CmdCANCEL", ControlKind::Button, "", {6600, 2520, 2055, 615}},
    {"Cmd_Client", ControlKind::Button, "", {8040, 3420, 615, 615}, {}, kNoColour, kNoColour, nullptr, {}, 0,
     " Select the Name of PROJECT MANAGER  "},
    {"Cmd_Route", ControlKind::Button, "", {120, 3420, 615, 615}, {}, kNoColour, kNoColour, nullptr, {}, 0,
     " Choose the Print Route "},
    {"Image1", ControlKind::Label, "", {1800, 3300, 5175, 915}, {}, kNoColour, kNoColour, nullptr, {}, BoxFrame},
    {"TxtProg", ControlKind::LineEdit, "< Duvalon Pro > - SOFTWARE FOR THE CALCULATION OF REFRIGERANT PIPING SYSTEM",
     {120, 4320, 8535, 288}, SansSerif(8.25, true), kYellow, kNavy, nullptr, Qt::AlignCenter, ReadOnly},
};

// The picture of the dialog: the program's name on a cool gradient.
QPixmap BannerPicture(QSize size)
{
    // The pixmap is drawn at the label's current size; setScaledContents in the constructor
    // stretches it if the label later resizes.
    QPixmap p(size);
    QPainter g(&p);
    QLinearGradient grad(0, 0, size.width(), size.height());
    grad.setColorAt(0, QColor(0, 64, 128));
    grad.setColorAt(1, QColor(120, 190, 230));
    g.fillRect(p.rect(), grad);
    g.setPen(Qt::white);
    QFont f = ArialFont(16, true);
    g.setFont(f);
    g.drawText(p.rect(), Qt::AlignCenter, QStringLiteral("< Duvalon Pro >"));
    return p;
}

// Icons come from the running style, so they follow the platform's theme.
QIcon StandardIcon(QStyle::StandardPixmap which)
{
    return QApplication::style()->standardIcon(which);
}

} // namespace

FrmPRNR1::FrmPRNR1(ProjectState& state, ClientChoice& choice, PrintDialogHooks hooks, QWidget* parent)
    : SunkenDialog(parent, TitleBarFlags(TitleBar::CloseBox))
    , m_state(state)
    , m_choice(choice)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("FrmPRNR1"));
    // The form is sized in twips, the same unit as the control table's geometry.
    FixSizeTwips(this, 8820, 4725);
    SetBackColor(this, BgrColor(kFormBack));

    // TakeControl binds each built control to its member by its table name, so the strings here
    // must match the table.
    const ControlMap c = BuildControls(this, kControls);
    TakeControl(c, Label6, "Label6");
    TakeControl(c, TxtThema, "TxtThema");
    TakeControl(c, Frame2, "Frame2");
    TakeControl(c, Label7, "Label7");
    TakeControl(c, Cbo_Printers, "Cbo_Printers");
    TakeControl(c, Chk_XL, "Chk_XL");
    TakeControl(c, Txt21, "Txt21");
    TakeControl(c, LblWait, "LblWait");
    TakeControl(c, CmdOK, "CmdOK");
    TakeControl(c, CmdPreView, "CmdPreView");
    TakeControl(c, CmdCANCEL, "CmdCANCEL");
    TakeControl(c, Cmd_Client, "Cmd_Client");
    TakeControl(c, Cmd_Route, "Cmd_Route");
    TakeControl(c, Image1, "Image1");
    TakeControl(c, TxtProg, "TxtProg");
    TxtProg->setObjectName(QStringLiteral("TxtProg(1)"));

    // The progress bar is not in the table: it sits just below the wait label, above the buttons,
    // and stays hidden until the report route's export or the job drives it.
    DLOpbar1 = new DLOpbar(this);
    DLOpbar1->setObjectName(QStringLiteral("DLOpbar1"));
    PlaceTwips(DLOpbar1, 120, 2100, 8475, 375);
    DLOpbar1->hide();

    const QSize iconSize(32, 32);
    CmdOK->setIcon(StandardIcon(QStyle::SP_DialogOkButton));
    CmdPreView->setIcon(StandardIcon(QStyle::SP_FileDialogContentsView));
    CmdCANCEL->setIcon(StandardIcon(QStyle::SP_DialogCloseButton));
    Cmd_Client->setIcon(StandardIcon(QStyle::SP_DirHomeIcon));
    Cmd_Route->setIcon(StandardIcon(QStyle::SP_FileDialogDetailedView));
    for (QPushButton* b : {CmdOK, CmdPreView, CmdCANCEL, Cmd_Client, Cmd_Route})
        b->setIconSize(iconSize);
    CmdOK->setToolTip(QStringLiteral("Print"));
    CmdPreView->setToolTip(QStringLiteral("Preview"));
    CmdCANCEL->setToolTip(QStringLiteral("Close"));
    Image1->setScaledContents(true);
    Image1->setPixmap(BannerPicture(Image1->size()));
    // The filter routes a double click on the picture to the showCurrentFileData hook (see
    // eventFilter).
    Image1->installEventFilter(this);
    // Editable so setEditText can show the job printer. The combo starts disabled; only unticking
    // the workbook option enables it, so otherwise a printer is chosen in the printer dialog
    // during onOK.
    Cbo_Printers->setEditable(true);
    Cbo_Printers->setEnabled(false);
    Chk_XL->setAutoFillBackground(true);
    // The box is as wide as its caption needs in the font it is shown in, about the same
    // centre, so the caption is never cut.
    const QRect xl = Chk_XL->geometry();
    const QSize need = Chk_XL->sizeHint();
    // Example: a box at x 160 with width 265 and a size hint of 280 gives width max(265, 288) =
    // 288. Its centre 292 minus 144 gives left 148, clamped to keep the box inside the form.
    const int width = std::min(std::max(xl.width(), need.width() + 8), this->width());
    Chk_XL->setGeometry(std::clamp(xl.center().x() - width / 2, 0, this->width() - width), xl.y(), width,
                        std::max(xl.height(), need.height()));

    AttachFormTraits(this, FormTrait::VersionBoxOnDoubleClick);

    connect(CmdOK, &QPushButton::clicked, this, &FrmPRNR1::onOK);
    connect(CmdPreView, &QPushButton::clicked, this, &FrmPRNR1::onPreview);
    connect(CmdCANCEL, &QPushButton::clicked, this, [this] { close(); });
    connect(Cmd_Client, &QPushButton::clicked, this, &FrmPRNR1::onClient);
    connect(Cmd_Route, &QPushButton::clicked, this, &FrmPRNR1::onRoute);
    connect(Chk_XL, &QCheckBox::toggled, this, &FrmPRNR1::onExcelOption);
    // activated fires only on a user's choice, never on setCurrentIndex, so code that changes the
    // entry must call onPrinterChosen itself, as selectDefaultEntry does.
    connect(Cbo_Printers, &QComboBox::activated, this, &FrmPRNR1::onPrinterChosen);

    // Load.
    m_loading = true;
    Txt21->clear();
    showRoute();
    QVector<SectionRecord> recs;
    // Half the records count as sections, so 15 records give 7. The title comes from the first
    // record. An unreadable or empty file leaves the state's values as they were.
    if (ReadSectionFile(WorkFilePath(), recs) && !recs.isEmpty()) {
        m_state.SectionCount = static_cast<qint16>(recs.size() / 2);
        m_state.SectionCount2 = m_state.SectionCount;
        m_state.ProjectTitle = recs.first().Thema;
    }
    TxtThema->setText(m_state.ProjectTitle.trimmed());
    // PrinterComboEntries sets the default index, default name and job printer in m_printers. The
    // combo selects the default entry, but its edit text shows the job printer, which can differ
    // when a printer was chosen earlier in the run.
    const QStringList entries = PrinterComboEntries(m_printers);
    Cbo_Printers->addItems(entries);
    Cbo_Printers->setCurrentIndex(m_printers.DefaultPrinterIndex);
    // Kept so ChoosePrinter can tell whether a choice differs from the default, and so
    // RestoreDefaultPrinter can put it back.
    m_printers.SavedDefaultPrinter = m_printers.DefaultPrinterName;
    Cbo_Printers->setEditText(m_printers.JobPrinter);
    m_loading = false;
}

FrmPRNR1::~FrmPRNR1() = default;

void FrmPRNR1::showEvent(QShowEvent* e)
{
    SunkenDialog::showEvent(e);
    // Centred only after the base class has shown the dialog, shifted by the hook's vertical
    // offset.
    CenterFormWithOffsets(this, static_cast<qint16>(m_hooks.verticalOffset));
}

// Any code other than 1 asks the creation question. The caller compares the returned answer with
// AnswerYes.
int FrmPRNR1::PRNMessages(int code, const QString& file)
{
    BeepTwice();
    const QString title = QStringLiteral("  ! !  ATTENTION  ! ! ");
    if (code == 1)
        return MsgBox(QStringLiteral("... File < %1 >, already exists ...\n... REPLACE IT ?? ...\n").arg(file), MsgStopYesNo, title);
    return MsgBox(QStringLiteral("... A < Microsoft Excel > File is about to be created ...\n"),
                  MsgYesNo | MsgInformation, title);
}

bool FrmPRNR1::saveOptionOn() const
{
    // A hidden box counts as off even when it is ticked; showRoute unticks and hides it on the
    // report route.
    return !Chk_XL->isHidden() && Chk_XL->isChecked();
}

// The folder of the saved workbooks: "ASCII" in the default project folder (the program
// folder when none is recorded), in the spelling it already has on disk.
QString FrmPRNR1::workbookFolder()
{
    const QString folder = GetDefaultFolder();
    return WorkbookFolderPath(folder.isEmpty() ? AppFolderPath() : folder);
}

QString FrmPRNR1::saveTarget() const
{
    // Example: a data print with Txt21 holding "Plant" gives the workbook folder plus
    // "Plant_DVD.xlsx". Any PrintKind other than 1 uses "_DVR.xlsx".
    return workbookFolder() + Txt21->text().trimmed()
           + (m_state.PrintKind == 1 ? QStringLiteral("_DVD.xlsx") : QStringLiteral("_DVR.xlsx"));
}

// True only when creation is confirmed, a base name is set, and any existing workbook may be
// replaced. An empty base name refuses silently, without the not-written notice.
bool FrmPRNR1::askSaveQuestions()
{
    // A No says so: the user learns that no workbook was written.
    auto notWritten = [] {
        MsgBox(QStringLiteral("... The < Microsoft Excel > File was NOT written ..."), MsgInformation,
               QStringLiteral("  ! !  ATTENTION  ! ! "));
        return false;
    };
    if (PRNMessages(3) != AnswerYes)
        return notWritten();
    if (Txt21->text().trimmed().isEmpty())
        return false;
    const QString target = saveTarget();
    if (QFileInfo::exists(target) && PRNMessages(1, target) != AnswerYes)
        return notWritten();
    return true;
}

void FrmPRNR1::selectDefaultEntry()
{
    // Nothing happens when the default name is empty or is not an entry. Otherwise the entry
    // becomes the job printer as a user's choice would. Because SavedDefaultPrinter holds the same
    // name, DefaultPrinterChanged ends at 0.
    const int index = Cbo_Printers->findText(m_printers.DefaultPrinterName, Qt::MatchExactly);
    if (index < 0 || m_printers.DefaultPrinterName.isEmpty())
        return;
    Cbo_Printers->setCurrentIndex(index);
    onPrinterChosen(index);
}

void FrmPRNR1::onPrinterChosen(int index)
{
    // m_loading is true only while the constructor fills the combo.
    if (m_loading || index < 0)
        return;
    ChoosePrinter(m_printers, Cbo_Printers->itemText(index));
}

void FrmPRNR1::runJob(PrintMode mode, QPrinter* printer, const QString& printerName, int copies)
{
    PrintRun* run = CurrentPrintRun();
    // With no print run, the missing-run notice is shown and nothing is printed or saved.
    if (!run) {
        LblWait->hide();
        ExcelMissingNotice(1);
        return;
    }
    PrintJob job;
    job.printKind = m_state.PrintKind;
    job.mode = mode;
    job.printer = printer;
    job.printerName = printerName;
    // Copies below 1 (Preview passes 0) become 1.
    job.copies = qMax(1, copies);
    job.owner = this;
    job.progress = DLOpbar1;
    if (mode == PrintMode::SaveCopy) {
        job.saveTarget = saveTarget();
        // The target's folder is created first, so the save works even before the workbook folder
        // exists.
        QDir().mkpath(QFileInfo(job.saveTarget).absolutePath());
    }
    run->run(job);
}

void FrmPRNR1::onOK()
{
    if (NoResultsToPrint(m_state))
        return;
    const bool save = saveOptionOn();
    if (save && !askSaveQuestions())
        return;
    // The saved default is refreshed from the system default, keeping only the part before any
    // comma, the same cut PrinterComboEntries makes.
    m_printers.SavedDefaultPrinter = ThePrinterService().systemDefaultPrinter().section(QLatin1Char(','), 0, 0);
    // The job's printer: the one the combo shows (the default unless the user chose another).
    QString jobPrinter = Cbo_Printers->currentText();
    std::unique_ptr<QPrinter> printer;
    if (!save) {
        // The PDF entry skips the printer dialog and asks for a file instead. The suggested file
        // goes in the default folder (home when none) and is named after the project, or "report"
        // when unnamed. Cancelling the file box ends OK with nothing printed.
        if (jobPrinter == PdfDeviceName()) {
            const QString suggestion = (GetDefaultFolder().isEmpty() ? QDir::homePath() + QLatin1Char('/') : GetDefaultFolder())
                                       + (m_state.ProjectName.isEmpty() ? QStringLiteral("report") : m_state.ProjectName)
                                       + QStringLiteral(".pdf");
            const QString file = ThePrinterService().askSaveFile(this, QStringLiteral("PDF file"), suggestion,
                                                                     QStringLiteral("PDF files (*.pdf)"));
            if (file.isEmpty())
                return;
            printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(file);
        } else {
            printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setPrinterName(jobPrinter);
            // Settings kept for this printer earlier in the run are applied before the dialog. The
            // accepted settings are kept afterwards under the printer finally used.
            StartFromKeptSettings(*printer, jobPrinter);
            bool failed = false;
            const bool accepted = ThePrinterService().execPrinterDialog(this, *printer, &failed);
            // With the Qt service a failure means no printer is installed, and the dialog then
            // also returns not accepted.
            if (failed)
                MsgBox(QStringLiteral("A nonCancel Error Occured - 1\n... (Change your Default Printer)..."), MsgStop,
                       QStringLiteral("A T T E N T I O N"));
            if (!accepted) {
                m_state.StatusCode = 0; // cancelled or failed: nothing printed, the dialog stays
                LblWait->hide();
                return;
            }
            // A different printer picked in the dialog (compared ignoring case) becomes the job
            // printer and marks the default as changed.
            if (!printer->printerName().isEmpty() && printer->printerName().toUpper() != jobPrinter.toUpper()) {
                m_printers.DefaultPrinterChanged = -1;
                jobPrinter = printer->printerName();
            }
            KeepPrinterSettings(*printer, jobPrinter);
        }
    }
    LblWait->show();
    LblWait->repaint();
    // On the report route the export runs after the printer is settled but before the job. A
    // failed export leaves the dialog open with nothing printed.
    if (!exportForReportRoute()) {
        LblWait->hide();
        return;
    }
    // Copies come from the printer dialog; a save or PDF-less path with no printer passes 1.
    const int copies = printer ? printer->copyCount() : 1;
    runJob(save ? PrintMode::SaveCopy : PrintMode::Print, printer.get(), save ? QString() : jobPrinter, copies);
    // After the job the job printer goes back to the saved default, and the combo is reset to the
    // default entry.
    RestoreDefaultPrinter(m_printers);
    selectDefaultEntry();
    LblWait->hide();
    LblWait->repaint();
    // The database notice comes after the report, and only once per dialog.
    noteReportRoute();
}

void FrmPRNR1::onPreview()
{
    if (NoResultsToPrint(m_state))
        return;
    // Preview asks the same workbook questions as OK but selects no printer and passes none to the
    // job.
    if (saveOptionOn() && !askSaveQuestions())
        return;
    LblWait->show();
    LblWait->repaint();
    if (!exportForReportRoute()) {
        LblWait->hide();
        return;
    }
    runJob(PrintMode::Preview, nullptr, QString(), 0);
    LblWait->hide();
    noteReportRoute();
}

void FrmPRNR1::onClient()
{
    // The list opens only after its password test passes.
    if (ListPasswordTestPasses(this, m_choice))
        ShowClientList(this, m_state, m_choice);
}

bool FrmPRNR1::whichFile()
{
    const QString folder = workbookFolder();
    // The save box starts in the workbook folder with the project name. Only the complete base
    // name is kept, so "Plant.v2.xlsx" gives "Plant.v2". Cancelling, or a blank name, sets Answer
    // to "NoFileAtAll" and returns false.
    const QString chosen = ThePrinterService().askSaveFile(this, QStringLiteral("Save"), folder + m_state.ProjectName,
                                                           QStringLiteral("Excel_Like Files (*.xlsx)"));
    const QString base = QFileInfo(chosen).completeBaseName().trimmed();
    if (chosen.isEmpty() || base.isEmpty()) {
        m_state.Answer = QStringLiteral("NoFileAtAll");
        return false;
    }
    Txt21->setText(base);
    return true;
}

void FrmPRNR1::onExcelOption(bool ticked)
{
    if (ticked) {
        Label6->setEnabled(false);
        Cbo_Printers->setEnabled(false);
        // A saved project supplies the base name from its file name. Otherwise the user is asked,
        // and a refusal unticks the box.
        if (!m_state.ProjectFileName.isEmpty()) {
            Txt21->setText(QFileInfo(m_state.ProjectFileName).completeBaseName());
        } else if (!whichFile()) {
            Chk_XL->setChecked(false); // runs this handler again, unticked
        }
    } else {
        Label6->setEnabled(true);
        Cbo_Printers->setEnabled(true);
        Frame2->setEnabled(true);
    }
}

void FrmPRNR1::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        // Esc closes the dialog as its Cancel button does; Shift+Esc shows or hides the
        // workbook option instead.
        if (!(e->modifiers() & Qt::ShiftModifier)) {
            close();
            return;
        }
        // Shift+Esc does nothing unless PrintByExcel is set. Hiding needs no password; showing
        // needs the list's password.
        if (m_state.PrintByExcel != 0) {
            if (!Chk_XL->isHidden())
                Chk_XL->hide();
            else if (ListPasswordTestPasses(this, m_choice))
                Chk_XL->show();
        }
        return;
    }
    SunkenDialog::keyPressEvent(e);
}

bool FrmPRNR1::eventFilter(QObject* watched, QEvent* e)
{
    // The double click is consumed even when no hook is set.
    if (watched == Image1 && e->type() == QEvent::MouseButtonDblClick) {
        if (m_hooks.showCurrentFileData)
            m_hooks.showCurrentFileData();
        return true;
    }
    return SunkenDialog::eventFilter(watched, e);
}

void FrmPRNR1::done(int result)
{
    // Accept, reject, Esc and close all end here, so the temporary print file is removed and the
    // job printer restored however the dialog ends.
    QFile::remove(AppFile(QStringLiteral("PRNFILE.@@@")));
    RestoreDefaultPrinter(m_printers);
    SunkenDialog::done(result);
}

// ---- the report route ------------------------------------------------------------------
// The route form "Print" chooses between the spreadsheet route (preset by the print
// commands) and the report route, which exports the print database before the same run.

void FrmPRNR1::showRoute()
{
    // Any PrintKind other than 1 is titled as a results print.
    const bool report = m_state.PrintByProgram != 0;
    const QString kind = m_state.PrintKind == 1 ? QStringLiteral("DATA") : QStringLiteral("RESULTS");
    setWindowTitle(QStringLiteral("Program < Duvalon Pro > - %1 PRINTING (via %2)")
                       .arg(kind, report ? QStringLiteral("Program Facilities") : QStringLiteral("MS Excel")));
    if (report && !Chk_XL->isHidden()) {
        Chk_XL->setChecked(false); // the workbook copy belongs to the spreadsheet route
        Chk_XL->hide();
    }
}

void FrmPRNR1::onRoute()
{
    // The route form's answer is ignored; the title and the workbook option are refreshed either
    // way.
    ChoosePrintRoute(this, m_state, m_choice);
    showRoute();
}

bool FrmPRNR1::exportForReportRoute()
{
    // Reset first, so a run off the report route leaves nothing for noteReportRoute to show.
    m_databaseRows = -1;
    if (!OnReportRoute(m_state))
        return true;
    PrintExportResult result;
    if (!ExportForReportRoute(m_state, m_choice, LblWait, DLOpbar1, &result))
        return false;
    m_databaseRows = result.rows;
    m_databaseWithoutResults = result.withoutResults;
    m_databaseFile = result.file;
    return true;
}

void FrmPRNR1::noteReportRoute()
{
    // Once per dialog: where the print database is, beside the report the user asked for.
    if (m_databaseRows < 0 || m_databaseNoted)
        return;
    m_databaseNoted = true;
    // The result is rebuilt from the kept fields and marked ok, since only a successful export
    // sets them.
    PrintExportResult written;
    written.ok = true;
    written.rows = m_databaseRows;
    written.withoutResults = m_databaseWithoutResults;
    written.file = m_databaseFile;
    NotePrintDatabaseWritten(written);
}

void ShowPrintDialog(QWidget* parent, ProjectState& state, ClientChoice& choice, PrintDialogHooks hooks)
{
    // exec blocks until done runs, and the dialog is destroyed on return, so its references to
    // state and choice never outlive this call.
    FrmPRNR1 dialog(state, choice, std::move(hooks), parent);
    dialog.exec();
}
