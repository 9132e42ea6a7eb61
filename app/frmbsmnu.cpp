#include "app/frmbsmnu.h"

#include "app/centerform.h"
#include "common/ui/formhelpers.h"
#include "common/ui/versionbox.h"
#include "app/frmcurfl.h"
#include "app/frmstart.h"
#include "app/frmvers.h"
#include "app/mdifrm.h"
#include "app/module2.h"
#include "app/neighbours.h"
#include "app/shell.h"
#include "app/shellart.h"
#include "common/helpers.h"
#include "common/mainhelpers.h"
#include "engine/forms/frmerr.h"
#include "platform/appfolder.h"
#include "platform/codepage.h"
#include "platform/filelookup.h"
#include "platform/messages.h"
#include "platform/savefile.h"
#include "platform/ui/desktop.h"
#include "project/defaultfolder.h"
#include "project/forms/projectcommands.h"
#include "project/projectstate.h"
#include "project/workfile.h"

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
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>

namespace {

const QColor kYellow(255, 255, 0);
const QColor kRed(192, 0, 0);

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// The frame shape drawn around a button.
QFrame* MakeShape(QWidget* parent, const char* name, const QColor& colour)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::Box);
    f->setLineWidth(2);
    QPalette pal = f->palette();
    pal.setColor(QPalette::WindowText, colour);
    f->setPalette(pal);
    return f;
}

QAction* MakeItem(QMenu* menu, const char* name, const QString& text, const QKeySequence& key = {})
{
    QAction* a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty())
        a->setShortcut(key);
    return a;
}

void MakeSeparator(QMenu* menu, const char* name)
{
    menu->addSeparator()->setObjectName(QString::fromLatin1(name));
}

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

FrmBsMnu::FrmBsMnu(QWidget* parent) : SunkenForm(parent)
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
    SetVersionBoxHandler([](QWidget* parent) { ShowVersionBox(parent); });

    // The form sees every key before its controls do, and the right button over its
    // labels and frames brings up the right-click menu.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

FrmBsMnu::~FrmBsMnu() = default;

void FrmBsMnu::buildControls()
{
    SSFrame1 = new QFrame(this);
    SSFrame1->setObjectName(QStringLiteral("SSFrame1"));
    SSFrame1->setFrameShape(QFrame::Panel);
    SSFrame1->setFrameShadow(QFrame::Raised);
    SSFrame1->setLineWidth(2);
    PlaceTwips(SSFrame1, 120, 90, 8430, 2790);

    Label1 = MakeLabel(SSFrame1, "Label1", QStringLiteral("         < Duvalon Professional >          for Windows"));
    Label1->setFont(ArialFont(24, true));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignCenter);
    SetColors(Label1, BgrColor(0x00800000), palette().color(QPalette::Window));
    Label1->setAutoFillBackground(false);
    PlaceTwips(Label1, 90, 90, 8250, 1290);

    Label2 = MakeLabel(SSFrame1, "Label2", QStringLiteral("For Calculations of :"));
    Label2->setFont(ArialFont(10, true));
    PlaceTwips(Label2, 210, 1410, 4200, 300);

    Label7 = MakeLabel(SSFrame1, "Label7",
                       QStringLiteral("- Refrigerant Suction Pipes\n- Refrigerant Discharge Pipe\n- Refrigerant Liquid Pipes"));
    Label7->setFont(ArialFont(9));
    Label7->setWordWrap(true);
    PlaceTwips(Label7, 600, 1710, 4200, 720);

    Label8 = MakeLabel(SSFrame1, "Label8", QStringLiteral("For every Refrigerant in use"));
    Label8->setFont(ArialFont(10, true));
    PlaceTwips(Label8, 210, 2430, 4200, 300);

    Image1 = MakeLabel(SSFrame1, "Image1", QString());
    PlaceTwips(Image1, 5550, 1410, 2700, 1260);
    Image1->setScaledContents(true);
    Image1->setPixmap(LogoPicture(Image1->size()));
    Image1->setToolTip(QStringLiteral("Double-click: Current File Data"));

    TxtEpik = new QTextEdit(this);
    TxtEpik->setObjectName(QStringLiteral("TxtEpik"));
    TxtEpik->setReadOnly(true);
    TxtEpik->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TxtEpik->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TxtEpik->setFont(ArialFont(9, true));
    TxtEpik->document()->setDocumentMargin(2);
    TxtEpik->setPlainText(QStringLiteral("SUBJECT - TITLE OF CURRENT PROJECT\n"));
    {
        QTextCursor c(TxtEpik->document());
        c.select(QTextCursor::Document);
        QTextBlockFormat f;
        f.setAlignment(Qt::AlignHCenter);
        c.mergeBlockFormat(f);
    }
    SetColors(TxtEpik, BgrColor(0x00800000), QColor(255, 255, 210));
    TxtEpik->setFocusPolicy(Qt::NoFocus);
    PlaceTwips(TxtEpik, 120, 2970, 8430, 345);

    TxtThema = new QLineEdit(this);
    TxtThema->setObjectName(QStringLiteral("TxtThema"));
    TxtThema->setReadOnly(true);
    TxtThema->setFont(ArialFont(10, true));
    TxtThema->setAlignment(Qt::AlignHCenter);
    TxtThema->setContextMenuPolicy(Qt::NoContextMenu);
    TxtThema->setMaxLength(78);
    PlaceTwips(TxtThema, 120, 3315, 8430, 375);

    LblThema = MakeLabel(this, "LblThema", QString());
    LblThema->setFont(ArialFont(10, true));
    LblThema->setAlignment(Qt::AlignCenter);
    LblThema->setFrameShape(QFrame::Panel);
    LblThema->setFrameShadow(QFrame::Sunken);
    SetColors(LblThema, BgrColor(0x00800000), QColor(255, 255, 210));
    LblThema->setToolTip(QStringLiteral(" Click to Correct the < Subject-Title > "));
    PlaceTwips(LblThema, 120, 3315, 8430, 375);
    LblThema->hide();

    CmdTitlos = MakeButton(this, "CmdTitlos", QStringLiteral("ACCEPT THE \"SUBJECT - TITLE\" FOR CURRENT PROJECT"));
    CmdTitlos->setFont(ArialFont(8.25, true));
    PlaceTwips(CmdTitlos, 1500, 3750, 5670, 405);
    connect(CmdTitlos, &QPushButton::clicked, this, &FrmBsMnu::CmdTitlos_Click);

    Frame10 = new QGroupBox(this);
    Frame10->setObjectName(QStringLiteral("Frame10"));
    PlaceTwips(Frame10, 120, 4260, 1950, 930);
    Opt_ErgUp = new QRadioButton(QStringLiteral("Toolbox Up"), Frame10);
    Opt_ErgUp->setObjectName(QStringLiteral("Opt_ErgUp"));
    PlaceTwips(Opt_ErgUp, 150, 150, 1700, 330);
    Opt_ErgDn = new QRadioButton(QStringLiteral("Toolbox Down"), Frame10);
    Opt_ErgDn->setObjectName(QStringLiteral("Opt_ErgDn"));
    PlaceTwips(Opt_ErgDn, 150, 510, 1700, 330);
    connect(Opt_ErgUp, &QRadioButton::clicked, this, &FrmBsMnu::optErgUpClick);
    connect(Opt_ErgDn, &QRadioButton::clicked, this, &FrmBsMnu::optErgDnClick);

    Shape1 = MakeShape(this, "Shape1", QColor(0, 0, 160));
    PlaceTwips(Shape1, 2250, 4290, 1650, 870);
    SSCmdCalc = MakeButton(this, "SSCmdCalc", QStringLiteral("Calc"));
    SSCmdCalc->setFont(ArialFont(14, true));
    PlaceTwips(SSCmdCalc, 2340, 4380, 1470, 690);
    connect(SSCmdCalc, &QPushButton::clicked, this, &FrmBsMnu::SSCmdCalc_Click);

    Shape_Res = MakeShape(this, "Shape_Res", QColor(0, 128, 0));
    PlaceTwips(Shape_Res, 4080, 4290, 2850, 870);
    SSCmdResPres = MakeButton(this, "SSCmdResPres", QStringLiteral("Presentation of RESULTS"));
    SSCmdResPres->setFont(ArialFont(10, true));
    PlaceTwips(SSCmdResPres, 4170, 4380, 2670, 690);
    connect(SSCmdResPres, &QPushButton::clicked, this, &FrmBsMnu::SSCmdResPres_Click);

    LblPROBLEM = MakeLabel(this, "LblPROBLEM", QStringLiteral(" INSUFFICIENT TUBES' SYSTEM FOR AIR-COOLERS CAPACITIES"));
    LblPROBLEM->setFont(ArialFont(9, true));
    LblPROBLEM->setWordWrap(true);
    LblPROBLEM->setAlignment(Qt::AlignCenter);
    LblPROBLEM->setFrameShape(QFrame::Box);
    SetColors(LblPROBLEM, QColor(255, 255, 255), kRed);
    PlaceTwips(LblPROBLEM, 4080, 4290, 2850, 870);
    LblPROBLEM->hide();

    CmdCopyFiles = MakeButton(this, "CmdCopyFiles", QString());
    CmdCopyFiles->setIcon(ButtonIcon(QStringLiteral("copy")));
    CmdCopyFiles->setIconSize(QSize(24, 24));
    CmdCopyFiles->setToolTip(QStringLiteral(" Copy Projects' Files to a Disk or Diskette "));
    PlaceTwips(CmdCopyFiles, 7080, 4380, 480, 480);
    connect(CmdCopyFiles, &QPushButton::clicked, this, [this] { CopyProjectsCommand(this, TheState()); });

    CmdFF = MakeButton(this, "CmdFF", QString());
    CmdFF->setIcon(ButtonIcon(QStringLiteral("folder")));
    CmdFF->setIconSize(QSize(24, 24));
    CmdFF->setToolTip(QStringLiteral(" Change Default Files' \"Save Path\" "));
    PlaceTwips(CmdFF, 7590, 4380, 480, 480);
    connect(CmdFF, &QPushButton::clicked, this, [this] { DefaultFolderCommand(this, TheState()); });

    CmdManual = MakeButton(this, "CmdManual", QString());
    CmdManual->setIcon(ButtonIcon(QStringLiteral("manual")));
    CmdManual->setIconSize(QSize(24, 24));
    CmdManual->setToolTip(QStringLiteral("User's Manual "));
    PlaceTwips(CmdManual, 8100, 4380, 480, 480);
    connect(CmdManual, &QPushButton::clicked, this, &FrmBsMnu::CmdManual_Click);

    SSOption1 = new QRadioButton(QStringLiteral("Χειροκίνητοι Υπολογισμοί"), this);
    SSOption1->setObjectName(QStringLiteral("SSOption1"));
    PlaceTwips(SSOption1, 120, 5310, 2900, 330);
    SSOption2 = new QRadioButton(QStringLiteral("Αυτόματοι Υπολογισμοί"), this);
    SSOption2->setObjectName(QStringLiteral("SSOption2"));
    PlaceTwips(SSOption2, 120, 5670, 2900, 330);
    SSOption2->setChecked(true);
    connect(SSOption1, &QRadioButton::clicked, this, &FrmBsMnu::optManualClick);
    connect(SSOption2, &QRadioButton::clicked, this, &FrmBsMnu::optAutoClick);

    const struct
    {
        QLabel** label;
        const char* name;
        const char* text;
        int left, top;
    } waits[] = {
        {&Label3, "Label3", "... Please ...", 3210, 5310},
        {&Label4, "Label4", "... Wait ...", 3210, 5670},
        {&Label5, "Label5", "... Please ...", 6000, 5310},
        {&Label6, "Label6", "... Wait ...", 6000, 5670},
    };
    for (const auto& w : waits) {
        *w.label = MakeLabel(this, w.name, QString::fromLatin1(w.text));
        (*w.label)->setFont(ArialFont(10, true));
        (*w.label)->setAlignment(Qt::AlignCenter);
        SetColors(*w.label, kYellow, kRed);
        PlaceTwips(*w.label, w.left, w.top, 2250, 330);
    }

    LblProg = MakeLabel(this, "LblProg",
                        QStringLiteral("< Duvalon Pro > - SOFTWARE FOR THE CALCULATION OF REGRIGERANT PIPING SYSTEM"));
    LblProg->setFont(ArialFont(8, true));
    LblProg->setAlignment(Qt::AlignCenter);
    LblProg->setFrameShape(QFrame::Panel);
    LblProg->setFrameShadow(QFrame::Sunken);
    SetColors(LblProg, BgrColor(0x00800000), palette().color(QPalette::Window));
    PlaceTwips(LblProg, 120, 6570, 8430, 360);

    // The shapes lie under their buttons.
    Shape1->lower();
    Shape_Res->lower();
}

void FrmBsMnu::buildMenus()
{
    Mnu_File = new QMenu(QStringLiteral("&Files and Data"), this);
    Mnu_File->setObjectName(QStringLiteral("Mnu_File"));
    Mnu_File_Title = MakeItem(Mnu_File, "Mnu_File_Title", QStringLiteral("&Subject-Title of Current Project"),
                              QKeySequence(Qt::CTRL | Qt::Key_T));
    Mnu_File_New = MakeItem(Mnu_File, "Mnu_File_New", QStringLiteral("&Insert Data"), QKeySequence(Qt::CTRL | Qt::Key_D));
    MakeSeparator(Mnu_File, "Pavla1");
    Mnu_File_Open = MakeItem(Mnu_File, "Mnu_File_Open", QStringLiteral("&Open File"), QKeySequence(Qt::CTRL | Qt::Key_O));
    Mnu_File_Save = MakeItem(Mnu_File, "Mnu_File_Save", QStringLiteral("&Save As"), QKeySequence(Qt::CTRL | Qt::Key_S));
    MakeSeparator(Mnu_File, "Pavla2");
    Mnu_File_NewStudy = MakeItem(Mnu_File, "Mnu_File_NewStudy", QStringLiteral("&New Project"),
                                 QKeySequence(Qt::CTRL | Qt::Key_N));
    MakeSeparator(Mnu_File, "Pavla3");
    Mnu_File_RecentFiles = MakeItem(Mnu_File, "Mnu_File_RecentFiles", QStringLiteral("Recent Files ..."),
                                    QKeySequence(Qt::CTRL | Qt::Key_F2));
    MakeSeparator(Mnu_File, "Pavla03");
    Mnu_File_Quit = MakeItem(Mnu_File, "Mnu_File_Quit", QStringLiteral("&Exit Program"), QKeySequence(Qt::CTRL | Qt::Key_X));

    Mnu_Nothing1 = MakeSpacer(this, "Mnu_Nothing1");

    Mnu_PRCOR = new QMenu(QStringLiteral("&Data Presentation and Correction"), this);
    Mnu_PRCOR->setObjectName(QStringLiteral("Mnu_PRCOR"));
    Mnu_PRCOR_Intro = MakeItem(Mnu_PRCOR, "Mnu_PRCOR_Intro", QStringLiteral("Introductory Data Presentation and Correction"));
    Mnu_PRCOR_Lines = Mnu_PRCOR->addMenu(QStringLiteral("Presentation and Correction of < Refrigerant Lines >"));
    Mnu_PRCOR_Lines->setObjectName(QStringLiteral("Mnu_PRCOR_Lines"));
    Mnu_PRCOR_LinesS = MakeItem(Mnu_PRCOR_Lines, "Mnu_PRCOR_LinesS", QStringLiteral("Suction Lines"));
    Mnu_PRCOR_LinesD = MakeItem(Mnu_PRCOR_Lines, "Mnu_PRCOR_LinesD", QStringLiteral("Discharge Line"));
    Mnu_PRCOR_LinesL = MakeItem(Mnu_PRCOR_Lines, "Mnu_PRCOR_LinesL", QStringLiteral("Liquid Lines"));
    Mnu_PRCOR_Coolers = MakeItem(Mnu_PRCOR, "Mnu_PRCOR_Coolers",
                                 QStringLiteral("Presentation and Correction od Air Coolers Data"));

    Mnu_Nothing2 = MakeSpacer(this, "Mnu_Nothing2");

    Mnu_Prn = new QMenu(QStringLiteral("&Print"), this);
    Mnu_Prn->setObjectName(QStringLiteral("Mnu_Prn"));
    Mnu_Prn_Data = MakeItem(Mnu_Prn, "Mnu_Prn_Data", QStringLiteral("&Data Print"));
    Mnu_Prn_Results = MakeItem(Mnu_Prn, "Mnu_Prn_Results", QStringLiteral("&Results Print"));

    Mnu_Nothing3 = MakeSpacer(this, "Mnu_Nothing3");

    Mnu_Calc = new QMenu(QStringLiteral("&Calculations"), this);
    Mnu_Calc->setObjectName(QStringLiteral("Mnu_Calc"));
    Mnu_CalcL = MakeItem(Mnu_Calc, "Mnu_CalcL", QStringLiteral("Automatic Calculation of Pipes Diameters"));
    Mnu_CalcL->setCheckable(true);
    Mnu_CalcL->setChecked(true);

    mnuPUForm = new QMenu(QStringLiteral("Form PopUp"), this);
    mnuPUForm->setObjectName(QStringLiteral("mnuPUForm"));
    QAction* puThema = MakeItem(mnuPUForm, "mnuPUForm_Thema", QStringLiteral("Subject-Title of Current Project"));
    MakeSeparator(mnuPUForm, "Pavla4");
    QAction* puOpen = MakeItem(mnuPUForm, "mnuPUForm_Open", QStringLiteral("Open File..."));
    QAction* puSave = MakeItem(mnuPUForm, "mnuPUForm_Save", QStringLiteral("Save As File..."));
    MakeSeparator(mnuPUForm, "Pavla5");
    QAction* puIntro = MakeItem(mnuPUForm, "mnuPUForm_Intro", QStringLiteral("Introductory Data Presentation and Correction..."));
    MakeSeparator(mnuPUForm, "Pavla6");
    QAction* puSuction = MakeItem(mnuPUForm, "mnuPUForm_Suction", QStringLiteral("Presentation and Correction of Suction Lines..."));
    QAction* puLiquid = MakeItem(mnuPUForm, "mnuPUForm_Liquid", QStringLiteral("Presentation and Correction of Liquid Lines..."));
    QAction* puDischarge = MakeItem(mnuPUForm, "mnuPUForm_Discharge", QStringLiteral("Presentation and Correction of Discharge Line..."));
    MakeSeparator(mnuPUForm, "Pavla7");
    QAction* puCoolers = MakeItem(mnuPUForm, "mnuPUForm_Coolers", QStringLiteral("Presentation and Correction of Air Coolers Data..."));
    MakeSeparator(mnuPUForm, "Pavla8");
    QAction* puPrintD = MakeItem(mnuPUForm, "mnuPUForm_PrintD", QStringLiteral("Print Data..."));
    QAction* puPrintR = MakeItem(mnuPUForm, "mnuPUForm_PrintR", QStringLiteral("Print Results..."));

    auto on = [this](QAction* a, auto fn) { connect(a, &QAction::triggered, this, fn); };
    on(Mnu_File_Title, [] { EditProjectTitle(); });
    on(Mnu_File_New, [] { InsertData(); });
    on(Mnu_File_Open, [this] { OpenSteps(); });
    on(Mnu_File_Save, [this] { SaveProjectAsCommand(this, TheState()); });
    on(Mnu_File_NewStudy, [] { NewProjectCommand(); });
    on(Mnu_File_RecentFiles, [this] { RecentFilesSteps(); });
    on(Mnu_File_Quit, [] { ExitProgram(); });
    on(Mnu_PRCOR_Intro, [] { PresentIntroData(); });
    on(Mnu_PRCOR_LinesS, [] { PresentSuctionLines(); });
    on(Mnu_PRCOR_LinesD, [] { PresentDischargeLine(); });
    on(Mnu_PRCOR_LinesL, [] { PresentLiquidLines(); });
    on(Mnu_PRCOR_Coolers, [] { PresentAirCoolers(); });
    on(Mnu_Prn_Data, [] { PrintData(); });
    on(Mnu_Prn_Results, [] { PrintResults(); });
    on(Mnu_CalcL, [this] { mnuCalcLClick(); });
    on(puThema, [] { EditProjectTitle(); });
    on(puOpen, [this] { OpenSteps(); });
    on(puSave, [this] { SaveProjectAsCommand(this, TheState()); });
    on(puIntro, [] { PresentIntroData(); });
    on(puSuction, [] { PresentSuctionLines(); });
    on(puLiquid, [] { PresentLiquidLines(); });
    on(puDischarge, [] { PresentDischargeLine(); });
    on(puCoolers, [] { PresentAirCoolers(); });
    on(puPrintD, [] { PrintData(); });
    on(puPrintR, [] { PrintResults(); });
}

QList<QMenu*> FrmBsMnu::barMenus() const
{
    return {Mnu_File, Mnu_Nothing1, Mnu_PRCOR, Mnu_Nothing2, Mnu_Prn, Mnu_Nothing3, Mnu_Calc};
}

void FrmBsMnu::prepareSettingsFile()
{
    ProjectState& st = TheState();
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
        QFile f(settings);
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
    ProjectState& st = TheState();
    CenterFormWithOffsets(this, ToolbarOffsetTwips());

    prepareSettingsFile();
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
    if (MDIFrm* main = Forms().Main)
        main->UnloadStartForm();
    QCoreApplication::processEvents();

    st.ToolbarAtBottom = 0;
    Opt_ErgUp->setChecked(true);
    optErgUpClick();

    if (st.ReviveOldStudy != 0) {
        if (MDIFrm* main = Forms().Main)
            main->UnloadStartForm();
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
            SetProblemLabelVisible(!outcome.hasResults);
            // Its title, and the Calc button when it must be calculated.
            ShowProjectState();
            // The revived project lives only in the work file: it counts as unsaved, so
            // that leaving the program asks before the work file goes.
            st.DataModified = -1;
        }
    }
}

void FrmBsMnu::ShowCalcButtonForState()
{
    const qint16 calcState = TheState().CalcState;
    if (calcState == 0 || calcState == 10) {
        SSCmdCalc->hide();
        Shape1->hide();
    } else if (calcState == -1) {
        SSCmdCalc->show();
        Shape1->show();
    }
}

void FrmBsMnu::Form_Activate()
{
    ProjectState& st = TheState();
    QCoreApplication::processEvents();
    MDIFrm* main = Forms().Main;
    if (main)
        main->ShowToolbar(true);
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
    if (MDIFrm* main = Forms().Main)
        main->DockToolbar(bottom);
}

void FrmBsMnu::optErgUpClick()
{
    TheState().ToolbarAtBottom = 0;
    dockToolbar(false);
}

void FrmBsMnu::optErgDnClick()
{
    ProjectState& st = TheState();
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
    TheState().AutoCalc = 0;
    Mnu_CalcL->setChecked(false);
}

void FrmBsMnu::optAutoClick()
{
    SSOption2->setChecked(true);
    TheState().AutoCalc = -1;
    Mnu_CalcL->setChecked(true);
}

void FrmBsMnu::mnuCalcLClick()
{
    // The item only shows the choice of the two options; clicking it does not change it.
    Mnu_CalcL->setChecked(SSOption2->isChecked());
    const ProjectState& st = TheState();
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
    ProjectState& st = TheState();
    if (!OpenProjectCommand(this, st)) {
        // The user kept the data present: nothing was opened and nothing changes.
        st.StatusCode = 0;
        return;
    }
    ShowProjectState();
}

void FrmBsMnu::RecentFilesSteps()
{
    RecentFilesCommand(this, TheState());
    ShowProjectState();
}

void FrmBsMnu::ShowProjectState()
{
    ProjectState& st = TheState();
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
    ProjectState& st = TheState();
    SetProblemLabelVisible(false);
    st.TubeAccepted = 0;
    st.StatusCode = 0;
    RunCalculateNetwork(st);
    if (st.StatusCode == 0) {
        SSCmdCalc->hide();
        Shape1->hide();
        st.CalcState = 10;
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
    if (st.StatusCode == -1951)
        ShowInsufficientTubes();
    else
        SetWaitLabelsVisible(false);
}

void FrmBsMnu::SSCmdResPres_Click()
{
    ProjectState& st = TheState();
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
    ShowSuctionResults();
}

void FrmBsMnu::CmdTitlos_Click()
{
    ProjectState& st = TheState();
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
        // Only while the Calc button is offered: a project that needs calculating.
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
            TheState().ProjectTitle = TxtThema->text().trimmed();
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

void FrmBsMnu::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        ShowVersionBox(this);
}
