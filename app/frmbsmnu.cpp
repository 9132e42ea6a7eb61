#include "app/frmbsmnu.h"

#include "common/ui/formhelpers.h"
#include "common/ui/versionbox.h"
#include "app/frmcurfl.h"
#include "app/frmvers.h"
#include "app/commandlayer.h"
#include "app/commandtable.h"
#include "app/shell.h"
#include "app/shellart.h"
#include "common/helpers.h"
#include "common/mainhelpers.h"
#include "engine/calculate.h"
#include "engine/forms/frmerr.h"
#include "platform/appfolder.h"
#include "platform/codepage.h"
#include "platform/filelookup.h"
#include "platform/messages.h"
#include "platform/savefile.h"
#include "platform/ui/desktop.h"
#include "project/defaultfolder.h"
#include "project/forms/projectcommands.h"
#include "project/forms/services.h"
#include "project/forms/shellview.h"
#include "project/projectstate.h"
#include "project/recentfiles.h"
#include "project/workfile.h"
#include "platform/regularfile.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>

namespace {

// The menu form's controls, in the order they are built (later rows lie over earlier ones).
constexpr quint32 kNavy = 0x00800000;
constexpr quint32 kCream = 0x00D2FFFF;
constexpr quint32 kWhite = 0x00FFFFFF;
constexpr quint32 kYellowBgr = 0x0000FFFF;
constexpr quint32 kRedBgr = 0x000000C0;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;

// clang-format off
const ControlSpec kMenuControls[] = {
    {.name = "SSFrame1", .kind = ControlKind::Panel, .rect = {120, 90, 8430, 2790}},
    {.name = "Label1", .caption = "         < Duvalon Professional >          for Windows",
     .rect = {90, 90, 8250, 1290}, .font = Arial(24, true), .fore = kNavy, .parent = "SSFrame1", .align = kCentre,
     .flags = WordWrap},
    {.name = "Label2", .caption = "For Calculations of :", .rect = {210, 1410, 4200, 300}, .font = Arial(10, true),
     .parent = "SSFrame1"},
    {.name = "Label7", .caption = "- Refrigerant Suction Pipes\n- Refrigerant Discharge Pipe\n- Refrigerant Liquid Pipes",
     .rect = {600, 1710, 4200, 720}, .font = Arial(9), .parent = "SSFrame1", .flags = WordWrap},
    {.name = "Label8", .caption = "For every Refrigerant in use", .rect = {210, 2430, 4200, 300},
     .font = Arial(10, true), .parent = "SSFrame1"},
    {.name = "Image1", .rect = {5550, 1410, 2700, 1260}, .parent = "SSFrame1", .tip = "Double-click: Current File Data"},
    {.name = "TxtEpik", .kind = ControlKind::TextEdit, .caption = "SUBJECT - TITLE OF CURRENT PROJECT\n",
     .rect = {120, 2970, 8430, 345}, .font = Arial(9, true), .fore = kNavy, .back = kCream, .flags = ReadOnly},
    {.name = "TxtThema", .kind = ControlKind::LineEdit, .rect = {120, 3315, 8430, 375}, .font = Arial(10, true),
     .align = Qt::AlignHCenter, .flags = ReadOnly},
    {.name = "LblThema", .rect = {120, 3315, 8430, 375}, .font = Arial(10, true), .fore = kNavy, .back = kCream,
     .align = kCentre, .flags = SunkenFrame | Hidden, .tip = " Click to Correct the < Subject-Title > "},
    {.name = "CmdTitlos", .kind = ControlKind::Button, .caption = "ACCEPT THE \"SUBJECT - TITLE\" FOR CURRENT PROJECT",
     .rect = {1500, 3750, 5670, 405}, .font = Arial(8.25, true)},
    {.name = "Frame10", .kind = ControlKind::GroupBox, .rect = {120, 4260, 1950, 930}},
    {.name = "Opt_ErgUp", .kind = ControlKind::Radio, .caption = "Toolbox Up", .rect = {150, 150, 1700, 330},
     .parent = "Frame10"},
    {.name = "Opt_ErgDn", .kind = ControlKind::Radio, .caption = "Toolbox Down", .rect = {150, 510, 1700, 330},
     .parent = "Frame10"},
    {.name = "Shape1", .kind = ControlKind::Shape, .rect = {2250, 4290, 1650, 870}, .fore = 0x00A00000},
    {.name = "SSCmdCalc", .kind = ControlKind::Button, .caption = "Calc", .rect = {2340, 4380, 1470, 690},
     .font = Arial(14, true)},
    {.name = "Shape_Res", .kind = ControlKind::Shape, .rect = {4080, 4290, 2850, 870}, .fore = 0x00008000},
    {.name = "SSCmdResPres", .kind = ControlKind::Button, .caption = "Presentation of RESULTS",
     .rect = {4170, 4380, 2670, 690}, .font = Arial(10, true)},
    {.name = "LblPROBLEM", .caption = " INSUFFICIENT TUBES' SYSTEM FOR AIR-COOLERS CAPACITIES",
     .rect = {4080, 4290, 2850, 870}, .font = Arial(9, true), .fore = kWhite, .back = kRedBgr, .align = kCentre,
     .flags = WordWrap | BoxFrame | Hidden},
    {.name = "CmdCopyFiles", .kind = ControlKind::Button, .rect = {7080, 4380, 480, 480},
     .tip = " Copy Projects' Files to a Disk or Diskette "},
    {.name = "CmdFF", .kind = ControlKind::Button, .rect = {7590, 4380, 480, 480},
     .tip = " Change Default Files' \"Save Path\" "},
    {.name = "CmdManual", .kind = ControlKind::Button, .rect = {8100, 4380, 480, 480}, .tip = "User's Manual "},
    {.name = "SSOption1", .kind = ControlKind::Radio, .caption = "Χειροκίνητοι Υπολογισμοί",
     .rect = {120, 5310, 2900, 330}},
    {.name = "SSOption2", .kind = ControlKind::Radio, .caption = "Αυτόματοι Υπολογισμοί",
     .rect = {120, 5670, 2900, 330}, .flags = Checked},
    {.name = "Label3", .caption = "... Please ...", .rect = {3210, 5310, 2250, 330}, .font = Arial(10, true),
     .fore = kYellowBgr, .back = kRedBgr, .align = kCentre},
    {.name = "Label4", .caption = "... Wait ...", .rect = {3210, 5670, 2250, 330}, .font = Arial(10, true),
     .fore = kYellowBgr, .back = kRedBgr, .align = kCentre},
    {.name = "Label5", .caption = "... Please ...", .rect = {6000, 5310, 2250, 330}, .font = Arial(10, true),
     .fore = kYellowBgr, .back = kRedBgr, .align = kCentre},
    {.name = "Label6", .caption = "... Wait ...", .rect = {6000, 5670, 2250, 330}, .font = Arial(10, true),
     .fore = kYellowBgr, .back = kRedBgr, .align = kCentre},
    {.name = "LblProg", .caption = "< Duvalon Pro > - SOFTWARE FOR THE CALCULATION OF REFRIGERANT PIPING SYSTEM",
     .rect = {120, 6570, 8430, 360}, .font = Arial(8, true), .fore = kNavy, .align = kCentre, .flags = SunkenFrame},
};
// clang-format on

QMenu* MakeSpacer(QWidget* parent, const char* name)
{
    auto* m = new QMenu(QStringLiteral("     "), parent);
    m->setObjectName(QString::fromLatin1(name));
    m->setEnabled(false);
    return m;
}

// The folder named on the command line, used only when it is an existing folder; else
// the program folder. Nothing is created from that text.
QString StartFolder()
{
    const QString text = CommandLineText().trimmed();
    if (!text.isEmpty()) {
        if (QFileInfo(text).isDir())
            return AddBackslash(text);
        MsgBox(QStringLiteral("!! The Folder given on the Command Line does not exist !!") + QLatin1Char('\r') + text
                   + QLatin1Char('\r') + QStringLiteral("... The Program's Folder is used instead ..."),
               MsgExclamation, QStringLiteral("!! ATTENTION !!"));
    }
    return AddBackslash(AppFolderPath());
}

} // namespace

FrmBsMnu::FrmBsMnu(QWidget* parent) : FrmBsMnu(ProgramServices(), parent) {}

FrmBsMnu::FrmBsMnu(const Services& sv, QWidget* parent) : SunkenForm(parent), m_sv(sv)
{
    setObjectName(QStringLiteral("FrmBsMnu"));
    setWindowTitle(QStringLiteral("  Duvalon Pro - Basic Selections MENU"));
    setWindowIcon(ProgramIcon());
    // The form itself can hold the focus, so that its keys work before any control has it.
    setFocusPolicy(Qt::StrongFocus);
    FixSizeTwips(this, 8670, 7065);
    buildControls();
    buildMenus();
    Forms().Menu = this;
    // A project opened from a file: its title, and the Calc button when it must be calculated.
    connect(&ProjectEvents::instance(), &ProjectEvents::projectLoaded, this, &FrmBsMnu::ShowProjectState);
    // The save dialog hides the title while it is open: a saved project shows it again.
    connect(&ProjectEvents::instance(), &ProjectEvents::projectSaved, this, &FrmBsMnu::ShowProjectState);
    SetVersionBoxHandler([](QWidget* parent) { ShowVersionBox(parent); });

    // The form sees every key before its controls do, and the right button over its
    // labels and frames brings up the right-click menu.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    AttachFormTraits(this, FormTrait::VersionBoxOnDoubleClick);
}

FrmBsMnu::~FrmBsMnu() = default;

void FrmBsMnu::buildControls()
{
    const ControlMap c = BuildControls(this, kMenuControls);
    TakeControl(c, SSFrame1, "SSFrame1");
    TakeControl(c, Label1, "Label1");
    TakeControl(c, Label2, "Label2");
    TakeControl(c, Label7, "Label7");
    TakeControl(c, Label8, "Label8");
    TakeControl(c, Image1, "Image1");
    TakeControl(c, TxtEpik, "TxtEpik");
    TakeControl(c, TxtThema, "TxtThema");
    TakeControl(c, LblThema, "LblThema");
    TakeControl(c, CmdTitlos, "CmdTitlos");
    TakeControl(c, Frame10, "Frame10");
    TakeControl(c, Opt_ErgUp, "Opt_ErgUp");
    TakeControl(c, Opt_ErgDn, "Opt_ErgDn");
    TakeControl(c, Shape1, "Shape1");
    TakeControl(c, SSCmdCalc, "SSCmdCalc");
    TakeControl(c, Shape_Res, "Shape_Res");
    TakeControl(c, SSCmdResPres, "SSCmdResPres");
    TakeControl(c, LblPROBLEM, "LblPROBLEM");
    TakeControl(c, CmdCopyFiles, "CmdCopyFiles");
    TakeControl(c, CmdFF, "CmdFF");
    TakeControl(c, CmdManual, "CmdManual");
    TakeControl(c, SSOption1, "SSOption1");
    TakeControl(c, SSOption2, "SSOption2");
    TakeControl(c, Label3, "Label3");
    TakeControl(c, Label4, "Label4");
    TakeControl(c, Label5, "Label5");
    TakeControl(c, Label6, "Label6");
    TakeControl(c, LblProg, "LblProg");

    // What the table does not say: pictures, the title boxes' own ways, the connections.
    Image1->setScaledContents(true);
    Image1->setPixmap(LogoPicture(Image1->size()));

    TxtEpik->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TxtEpik->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TxtEpik->document()->setDocumentMargin(2);
    {
        QTextCursor cursor(TxtEpik->document());
        cursor.select(QTextCursor::Document);
        QTextBlockFormat f;
        f.setAlignment(Qt::AlignHCenter);
        cursor.mergeBlockFormat(f);
    }
    TxtEpik->setFocusPolicy(Qt::NoFocus);

    TxtThema->setContextMenuPolicy(Qt::NoContextMenu);
    TxtThema->setMaxLength(78);

    const struct
    {
        QPushButton* button;
        const char* icon;
    } pictures[] = {{CmdCopyFiles, "copy"}, {CmdFF, "folder"}, {CmdManual, "manual"}};
    for (const auto& p : pictures) {
        p.button->setIcon(ButtonIcon(QString::fromLatin1(p.icon)));
        p.button->setIconSize(QSize(24, 24));
    }

    connect(CmdTitlos, &QPushButton::clicked, this, &FrmBsMnu::CmdTitlos_Click);
    connect(Opt_ErgUp, &QRadioButton::clicked, this, &FrmBsMnu::optErgUpClick);
    connect(Opt_ErgDn, &QRadioButton::clicked, this, &FrmBsMnu::optErgDnClick);
    connect(SSCmdCalc, &QPushButton::clicked, this, &FrmBsMnu::SSCmdCalc_Click);
    connect(SSCmdResPres, &QPushButton::clicked, this, &FrmBsMnu::SSCmdResPres_Click);
    connect(CmdCopyFiles, &QPushButton::clicked, this, [this] { CopyProjectsCommand(this, m_sv); });
    connect(CmdFF, &QPushButton::clicked, this, [this] { DefaultFolderCommand(this, m_sv); });
    connect(CmdManual, &QPushButton::clicked, this, &FrmBsMnu::CmdManual_Click);
    connect(SSOption1, &QRadioButton::clicked, this, &FrmBsMnu::optManualClick);
    connect(SSOption2, &QRadioButton::clicked, this, &FrmBsMnu::optAutoClick);
}

void FrmBsMnu::buildMenus()
{
    using enum CommandId;
    auto menu = [this](const QString& title, const char* name) {
        auto* m = new QMenu(title, this);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };

    // The menus and the pop-up menu hold the items of the command table.
    Mnu_File = menu(QStringLiteral("&Files and Data"), "Mnu_File");
    const auto file = AddMenuItems(Mnu_File,
                                   {Item(Title), Item(InsertData), Separator("Pavla1"), Item(Open), Item(SaveAs),
                                    Separator("Pavla2"), Item(NewProject), Separator("Pavla3"), Item(RecentFiles),
                                    Separator("Pavla03"), Item(Exit)},
                                   this);
    Mnu_File_Title = file.value(Title);
    Mnu_File_New = file.value(InsertData);
    Mnu_File_Open = file.value(Open);
    Mnu_File_Save = file.value(SaveAs);
    Mnu_File_NewStudy = file.value(NewProject);
    Mnu_File_RecentFiles = file.value(RecentFiles);
    Mnu_File_Quit = file.value(Exit);

    Mnu_Nothing1 = MakeSpacer(this, "Mnu_Nothing1");

    Mnu_PRCOR = menu(QStringLiteral("&Data Presentation and Correction"), "Mnu_PRCOR");
    Mnu_PRCOR_Intro = AddMenuItems(Mnu_PRCOR, {Item(IntroData)}, this).value(IntroData);
    Mnu_PRCOR_Lines = Mnu_PRCOR->addMenu(QStringLiteral("Presentation and Correction of < Refrigerant Lines >"));
    Mnu_PRCOR_Lines->setObjectName(QStringLiteral("Mnu_PRCOR_Lines"));
    const auto lines = AddMenuItems(Mnu_PRCOR_Lines, {Item(SuctionLines), Item(DischargeLine), Item(LiquidLines)}, this);
    Mnu_PRCOR_LinesS = lines.value(SuctionLines);
    Mnu_PRCOR_LinesD = lines.value(DischargeLine);
    Mnu_PRCOR_LinesL = lines.value(LiquidLines);
    Mnu_PRCOR_Coolers = AddMenuItems(Mnu_PRCOR, {Item(AirCoolers)}, this).value(AirCoolers);

    Mnu_Nothing2 = MakeSpacer(this, "Mnu_Nothing2");

    Mnu_Prn = menu(QStringLiteral("&Print"), "Mnu_Prn");
    const auto prn = AddMenuItems(Mnu_Prn, {Item(PrintData), Item(PrintResults)}, this);
    Mnu_Prn_Data = prn.value(PrintData);
    Mnu_Prn_Results = prn.value(PrintResults);

    Mnu_Nothing3 = MakeSpacer(this, "Mnu_Nothing3");

    Mnu_Calc = menu(QStringLiteral("&Calculations"), "Mnu_Calc");
    Mnu_CalcL = AddMenuItems(Mnu_Calc, {Item(AutoCalc)}, this).value(AutoCalc);
    connect(Mnu_CalcL, &QAction::triggered, this, [this] { mnuCalcLClick(); });

    mnuPUForm = menu(QStringLiteral("Form PopUp"), "mnuPUForm");
    AddMenuItems(mnuPUForm,
                 {Item(Title), Separator("Pavla4"), Item(Open), Item(SaveAs), Separator("Pavla5"), Item(IntroData),
                  Separator("Pavla6"), Item(SuctionLines), Item(LiquidLines), Item(DischargeLine), Separator("Pavla7"),
                  Item(AirCoolers), Separator("Pavla8"), Item(PrintData), Item(PrintResults)},
                 this, true);
}

QList<QMenu*> FrmBsMnu::barMenus() const
{
    return {Mnu_File, Mnu_Nothing1, Mnu_PRCOR, Mnu_Nothing2, Mnu_Prn, Mnu_Nothing3, Mnu_Calc};
}

void FrmBsMnu::prepareSettingsFile()
{
    ProjectState& st = m_sv.state();
    const QString folder = StartFolder();
    st.AppFolder = folder;
    QDir::setCurrent(folder);

    QString settings = FindFileNoCase(folder + QStringLiteral("~navo.dvf"));
    if (settings.isEmpty())
        settings = folder + QStringLiteral("~navo.dvf");
    qint16 exists = 0;
    qint32 length = 0;
    GetFileStatus(settings, exists, length);
    if (exists == -1 && length > 0) {
        // The item is read and not used further: the default folder always comes from
        // the program folder's settings file.
        RegularFile f(settings);
        if (f.open(QIODevice::ReadOnly))
            f.readLine();
    } else {
        const QString item = folder + QStringLiteral("DVFILES/");
        WriteFileAtomically(settings, EncodeCp1253(QLatin1Char('"') + item + QLatin1Char('"')) + QByteArray("\r\n"));
    }

    // The default project folder is made on its first use, so that the project list and
    // the open and save dialogs start in it.
    QString projects, why;
    if (EnsureDefaultProjectFolder(&projects, &why) == DefaultFolderMade::Failed)
        MsgBox(QStringLiteral("!! The Default Folder of the Projects cannot be created !!") + QLatin1Char('\r')
                   + QDir::toNativeSeparators(projects) + QLatin1Char('\r') + why,
               MsgExclamation, QStringLiteral("!! ATTENTION !!"));
}

void FrmBsMnu::Form_Load()
{
    ProjectState& st = m_sv.state();
    CenterFormWithOffsets(this, qint16(qRound(m_sv.shell().toolbarHeightTwips())));

    prepareSettingsFile();
    LoadOwnerLine(st);
    st.FilePattern = QStringLiteral("*.DVF");

    if (st.ReviveOldStudy != -1)
        DeleteWorkFiles();

    if (st.ProjectTitle.isEmpty()) {
        TxtEpik->hide();
        TxtThema->hide();
    } else {
        TxtEpik->show();
        TxtThema->show();
        TxtThema->setText(st.ProjectTitle.trimmed());
    }

    bool allSet = true;
    for (qint16 f : st.ResultsFlags)
        allSet = allSet && f != 0;
    SetResultsButtonVisible(allSet);

    if (st.EntryMode == 0 || st.EntryMode == -1) {
        SSOption1->setVisible(st.EntryMode == -1);
        SSOption2->setVisible(st.EntryMode == -1);
    }

    SetWaitLabelsVisible(false);
    CmdTitlos->hide();

    ShowCalcButtonForState();

    RefreshAppFolder(st);

    QCoreApplication::processEvents();
    m_sv.shell().unloadStartForm();
    QCoreApplication::processEvents();

    st.ToolbarAtBottom = 0;
    Opt_ErgUp->setChecked(true);
    optErgUpClick();

    if (st.ReviveOldStudy != 0) {
        m_sv.shell().unloadStartForm();
        const ReviveOutcome outcome = ReviveStudy(st);
        if (!outcome.ok) {
            MsgBox(QStringLiteral("!! The unfinished Project could not be revived !!") + QLatin1Char('\r') + outcome.error,
                   MsgStop, QStringLiteral("!! ATTENTION !!"));
            ResetProjectGlobals(st);
            st.ReviveOldStudy = 0;
            SetResultsButtonVisible(false);
            SetProblemLabelVisible(false);
        } else {
            SetResultsButtonVisible(outcome.hasResults);
            // The red label tells how a calculation ended; none has run in this session.
            SetProblemLabelVisible(false);
            // A work file that holds what a recent project file holds is that project, saved.
            const QString savedAs = outcome.entryGoesOnWith == 0 ? RecentFileHoldingWorkFile() : QString();
            if (!savedAs.isEmpty()) {
                st.ProjectPath = savedAs;
                st.ProjectPathCopy = savedAs;
            }
            // Its title, and the Calc button when it must be calculated.
            ShowProjectState();
            // A revived project that lives only in the work file counts as unsaved, so that
            // leaving the program asks before the work file goes.
            st.DataModified = savedAs.isEmpty() ? qint16(-1) : qint16(0);
            // Whichever way the menu form was asked for (Ctrl+G or the background), the
            // user learns what is now open.
            const QString title = st.ProjectTitle.trimmed();
            MsgBox(QStringLiteral("The unfinished Project has been restored :") + QLatin1Char('\r')
                       + (title.isEmpty() ? QStringLiteral("(without a Subject-Title)") : title) + QLatin1Char('\r')
                       + (outcome.entryGoesOnWith != 0 ? outcome.notice
                          : !savedAs.isEmpty()
                              ? QStringLiteral("... It is the same as its Project File : ")
                                    + QDir::toNativeSeparators(savedAs) + QStringLiteral(" ...")
                              : QStringLiteral("... It is not saved yet : < Save As > keeps it in a Project File ..."))
                       + (outcome.resultsNotice.isEmpty() ? QString() : QLatin1Char('\r') + outcome.resultsNotice),
                   MsgInformation, QStringLiteral("Unfinished Project"));
            // An entry that stopped half-way goes on where its lines end, once the menu is up.
            if (const int kind = outcome.entryGoesOnWith)
                QTimer::singleShot(0, this, [kind] { ContinueRevivedEntry(kind); });
        }
    }
}

void FrmBsMnu::ShowCalcButtonForState()
{
    // Calc is offered whenever a project is open (a calculated one may be calculated again,
    // with tables changed since, say); its frame marks a project that needs it.
    const ProjectState& st = m_sv.state();
    SSCmdCalc->setVisible(st.CalcState == CalcNeeded || (st.CalcState == CalcDone && st.DataPresent != 0));
    Shape1->setVisible(st.CalcState == CalcNeeded);
}

void FrmBsMnu::Form_Activate()
{
    ProjectState& st = m_sv.state();
    QCoreApplication::processEvents();
    m_sv.shell().setToolbarVisible(true);
    if (st.ToolbarAtBottom == -1) {
        Opt_ErgDn->setChecked(true);
        dockToolbar(true);
    } else {
        Opt_ErgUp->setChecked(true);
        dockToolbar(false);
    }
    st.MenuShown = -1;
    // The form's keys (Alt+F2, Shift+F2, Shift+Esc, Ctrl+F9) reach it only while the focus
    // is inside it: the form takes the focus when it becomes the active child.
    QTimer::singleShot(0, this, [this] {
        QWidget* focus = QApplication::focusWidget();
        if (isVisible() && (!focus || (focus->window() == window() && focus != this && !isAncestorOf(focus))))
            setFocus(Qt::ActiveWindowFocusReason);
    });
}

bool FrmBsMnu::Unload(bool asked)
{
    if (!m_unloading) {
        if (!asked && !ConfirmExitWithoutSaving())
            return false;
        m_unloading = true;
        DeleteWorkFiles();
        EndProgram();
    }
    return true;
}

void FrmBsMnu::closeEvent(QCloseEvent* e)
{
    if (Unload(false))
        e->accept();
    else
        e->ignore();
}

void FrmBsMnu::dockToolbar(bool bottom)
{
    m_sv.shell().dockToolbar(bottom);
}

void FrmBsMnu::optErgUpClick()
{
    m_sv.state().ToolbarAtBottom = 0;
    dockToolbar(false);
}

void FrmBsMnu::optErgDnClick()
{
    ProjectState& st = m_sv.state();
    if (st.MenuShown == -1) {
        st.ToolbarAtBottom = -1;
        dockToolbar(true);
    } else {
        st.ToolbarAtBottom = 0;
        dockToolbar(false);
    }
}

void FrmBsMnu::optManualClick()
{
    SSOption1->setChecked(true);
    m_sv.state().AutoCalc = 0;
    Mnu_CalcL->setChecked(false);
}

void FrmBsMnu::optAutoClick()
{
    SSOption2->setChecked(true);
    m_sv.state().AutoCalc = -1;
    Mnu_CalcL->setChecked(true);
}

void FrmBsMnu::mnuCalcLClick()
{
    // The item only shows the choice of the two options; clicking it does not change it.
    Mnu_CalcL->setChecked(SSOption2->isChecked());
    const ProjectState& st = m_sv.state();
    if (st.SectionCount != 0 || st.SectionCount2 != 0)
        TxtThema->setReadOnly(true);
    else
        NoDataPresentMessage();
}

void FrmBsMnu::lblThemaClick()
{
    TxtThema->show();
    TxtThema->setFocus();
    LblThema->hide();
    EditProjectTitle();
}

void FrmBsMnu::ShowAgain()
{
    show();
    setFocus();
}

void FrmBsMnu::SetShown(bool shown)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    QWidget* w = sub ? static_cast<QWidget*>(sub) : this;
    w->setVisible(shown);
    if (shown && sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
}

void FrmBsMnu::SetWaitLabelsVisible(bool visible)
{
    for (QLabel* l : {Label3, Label4, Label5, Label6}) {
        l->setVisible(visible);
        if (visible)
            l->repaint();
    }
}

void FrmBsMnu::SetResultsButtonVisible(bool visible)
{
    SSCmdResPres->setVisible(visible);
    Shape_Res->setVisible(visible);
}

void FrmBsMnu::SetProblemLabelVisible(bool visible)
{
    LblPROBLEM->setVisible(visible);
    if (visible)
        LblPROBLEM->raise();
}

void FrmBsMnu::OpenSteps()
{
    RunCommand(CommandId::Open, this);
}

void FrmBsMnu::RecentFilesSteps()
{
    RunCommand(CommandId::RecentFiles, this);
}

void FrmBsMnu::ShowProjectState()
{
    ProjectState& st = m_sv.state();
    const bool loaded = st.DataPresent != 0 && CheckFileExists(WorkFilePath()) == -1;
    const QString title = st.ProjectTitle.trimmed();
    if (loaded && !title.isEmpty()) {
        // The project's title, as it shows once accepted (a click corrects it).
        TxtEpik->show();
        TxtThema->setReadOnly(true);
        TxtThema->setText(title);
        TxtThema->hide();
        CmdTitlos->hide();
        LblThema->setText(title);
        LblThema->show();
    } else if (!loaded && CmdTitlos->isHidden()) {
        // No project (a title being typed for a new one is left alone).
        TxtEpik->hide();
        TxtThema->clear();
        TxtThema->hide();
        LblThema->clear();
        LblThema->hide();
    }
    if (!loaded) {
        SetResultsButtonVisible(false);
        SetProblemLabelVisible(false);
    }
    ShowCalcButtonForState();
}

void FrmBsMnu::SSCmdCalc_Click()
{
    ProjectState& st = m_sv.state();
    SetProblemLabelVisible(false);
    st.TubeAccepted = 0;
    st.StatusCode = 0;
    RunCalculation(st);
    if (st.StatusCode == 0 && st.CalcState == CalcDone) {
        ShowCalcButtonForState();
        return;
    }
    // The run did not size the project (error list, a missing or damaged table, no tube
    // large enough): it still needs a calculation, so the button and Ctrl+F9 stay for
    // the next try once the data are put right.
    st.CalcState = -1;
    ShowCalcButtonForState();
    // No tube of the table is large enough: the run has left the wait labels up and the
    // results cleared; say so, as the correction commands do, rather than leave
    // "... Please Wait ..." standing.
    if (st.StatusCode == StatusNoTubeLargeEnough)
        ShowInsufficientTubes();
    else
        SetWaitLabelsVisible(false);
}

void FrmBsMnu::SSCmdResPres_Click()
{
    ProjectState& st = m_sv.state();
    if (st.SoundOn == -1)
        PlayCommandSound();
    const int s = WorkFileSectionCount();
    if (s < 0)
        return;
    st.SectionCount = qint16(s);
    st.SectionCount2 = qint16(s);
    st.CurrentRecord = qint16(s + 2);
    if (!MarkFirstLiquidSection(s))
        return;
    ShowResults();
}

void FrmBsMnu::CmdTitlos_Click()
{
    ProjectState& st = m_sv.state();
    st.ProjectTitle = TxtThema->text().trimmed();
    if (st.ProjectTitle.isEmpty()) {
        Beep();
        Beep();
        BeepTwice();
        MsgBox(QStringLiteral("!! Enter a Subject-Title for your Project !!"), MsgExclamation, QString());
        TxtThema->setFocus();
        return;
    }
    if (st.SoundOn == -1)
        PlayCommandSound();
    if (!WriteTitleToWorkFile(st.ProjectTitle))
        return;
    TxtThema->setReadOnly(true);
    CmdTitlos->hide();
    TxtThema->hide();
    LblThema->setText(st.ProjectTitle);
    LblThema->show();
    // Insert Data stopped to ask for this title: with it, the entry goes on into the
    // introductory data, as a second Insert Data would. A project opened meanwhile is
    // not reset by a title asked for before it.
    const bool entryWaits = st.TitlePending != 0 && st.DataPresent == 0;
    st.TitlePending = 0;
    if (entryWaits)
        InsertData();
}

void FrmBsMnu::CmdManual_Click()
{
    // The manual of the program folder, else the installation's copy.
    QString manual = FindFileNoCase(AppFolderPath() + QLatin1String(ManualFileName));
    if (manual.isEmpty())
        manual = FindFileNoCase(InstallationDataFolder() + QLatin1String(ManualFileName));
    if (manual.isEmpty()) {
        MsgBox(QStringLiteral("!! The User's Manual \"%1\" was not found !!").arg(QLatin1String(ManualFileName))
                   + QLatin1Char('\r') + QDir::toNativeSeparators(AppFolderPath()),
               MsgExclamation, QStringLiteral("!! ATTENTION !!"));
        return;
    }
    QDir::setCurrent(AppFolderPath());
    if (!OpenWithDesktop(manual))
        MsgBox(QStringLiteral("!! The User's Manual could not be opened !!") + QLatin1Char('\r')
                   + QDir::toNativeSeparators(manual) + QLatin1Char('\r')
                   + QStringLiteral("... No program for PDF files was found ..."),
               MsgExclamation, QStringLiteral("!! ATTENTION !!"));
}

void FrmBsMnu::ShowPopupMenu(const QPoint& globalPos)
{
    mnuPUForm->popup(globalPos);
}

bool FrmBsMnu::handleKey(QKeyEvent* e)
{
    const Qt::KeyboardModifiers mods = e->modifiers();
    if (e->key() == Qt::Key_Escape && (mods & Qt::ShiftModifier)) {
        const bool show = CmdFF->isHidden();
        CmdFF->setVisible(show);
        CmdCopyFiles->setVisible(show);
        return true;
    }
    if (e->key() == Qt::Key_F9 && (mods & Qt::ControlModifier)) {
        // Only while the Calc button is offered: a project is open.
        if (!SSCmdCalc->isHidden())
            SSCmdCalc_Click();
        return true;
    }
    if (e->key() == Qt::Key_F2 && (mods & (Qt::AltModifier | Qt::ShiftModifier))) {
        RecentFilesSteps();
        return true;
    }
    return false;
}

void FrmBsMnu::titleKeyFilter(QKeyEvent* e, bool& refuse)
{
    // Pasting (Ctrl+V, Shift+Insert) is refused like the other control keys.
    if (e->matches(QKeySequence::Paste)) {
        refuse = true;
        return;
    }
    const QString text = e->text();
    if (text.isEmpty() || text.at(0).unicode() == 0x7F)
        return; // not a character: cursor keys, Delete and the like
    const ushort code = text.at(0).unicode();
    if (code == '\t')
        return;
    if (code == 8)
        return;
    if (TxtThema->text().trimmed().size() > 77 || code < 32 || Cp1253Code(text.at(0)) < 0)
        refuse = true;
}

bool FrmBsMnu::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (handleKey(ke))
            return true;
        if (watched == TxtThema) {
            // Enter accepts the title typed, as its button does.
            if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && !TxtThema->isReadOnly()
                && !CmdTitlos->isHidden()) {
                CmdTitlos->click();
                return true;
            }
            bool refuse = false;
            titleKeyFilter(ke, refuse);
            if (refuse)
                return true;
        }
        break;
    }
    case QEvent::Show:
        // The title box and the accepted-title label lie in one place: the box shows
        // only with the label out of the way, so what is typed is seen.
        if (watched == TxtThema)
            LblThema->hide();
        break;
    case QEvent::FocusIn:
        if (watched == TxtThema)
            QTimer::singleShot(0, TxtThema, [this] { TxtThema->setSelection(0, TxtThema->text().trimmed().size()); });
        break;
    case QEvent::FocusOut:
        if (watched == TxtThema)
            m_sv.state().ProjectTitle = TxtThema->text().trimmed();
        break;
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::RightButton) {
            const QList<QObject*> popupOwners = {this, Frame10, SSFrame1, Image1, Label1, Label2, Label7, Label8, LblProg};
            if (popupOwners.contains(watched)) {
                ShowPopupMenu(me->globalPosition().toPoint());
                return true;
            }
        } else if (me->button() == Qt::LeftButton && watched == LblThema) {
            lblThemaClick();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (watched == Image1) {
            ShowCurrentFileData();
            return true;
        }
        break;
    default:
        break;
    }
    return SunkenForm::eventFilter(watched, event);
}

// ---- the intents the shell view passes on ---------------------------------------------

bool FrmBsMnu::ProblemLabelShown() const
{
    return !LblPROBLEM->isHidden();
}

void FrmBsMnu::HideTitleBoxes()
{
    TxtEpik->hide();
    TxtThema->hide();
}

void FrmBsMnu::HideTitleLabel()
{
    LblThema->hide();
}

void FrmBsMnu::HideTitleButton()
{
    CmdTitlos->hide();
}

void FrmBsMnu::LockTitleBox()
{
    TxtThema->setReadOnly(true);
}

QString FrmBsMnu::TitleBoxText() const
{
    return TxtThema->text();
}

void FrmBsMnu::SetTitleBoxText(const QString& text)
{
    TxtThema->setText(text);
}

void FrmBsMnu::OpenTitleForTyping()
{
    TxtEpik->show();
    TxtThema->show();
    CmdTitlos->show();
    TxtThema->setReadOnly(false);
    TxtThema->setFocus();
}

void FrmBsMnu::RunCalculation(ProjectState& st)
{
    WidgetEngineUi ui({Label3, Label4, Label5, Label6}, this);
    ui.setResultsWidgets(SSCmdResPres, Shape_Res);
    CalculateNetwork(st, ui);
    // The run's boxes (the error list, its information box, a message) have closed: the main
    // window and this form take the activation back, so that the keys of the menus (Ctrl+S)
    // work at once, without a click to find the window again.
    if (isVisible() && !QApplication::activeModalWidget()) {
        window()->activateWindow();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
        setFocus(Qt::ActiveWindowFocusReason);
    }
}
