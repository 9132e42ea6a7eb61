#include "tubelib/frmtube.h"

#include "common/helpers.h"
#include "common/insertundo.h"
#include "common/showntables.h"
#include "common/mainhelpers.h"
#include "common/ui/formhelpers.h"
#include "platform/appfolder.h"
#include "platform/filelookup.h"
#include "platform/messages.h"
#include "platform/tablenumber.h"
#include "common/ui/formbase.h"
#include "tubelib/frmchangename.h"
#include "tubelib/frmnewmat.h"
#include "tubelib/frmq1.h"
#include "tubelib/materials.h"
#include "tubelib/tubeform.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTimer>

namespace {

std::function<void(FrmTube*)>& exchangeHandler()
{
    static std::function<void(FrmTube*)> handler;
    return handler;
}

const QColor kGreen(0x00, 0xFF, 0x00);
const QColor kYellow(0xFF, 0xFF, 0x00);
const QColor kSilver(0xC0, 0xC0, 0xC0);

const QString kInsert = QStringLiteral("Insert");
const QString kInsertAgain = QStringLiteral("Παρεμβολή");
const QString kCancelInsert = QStringLiteral("ΑΚΥΡΩΣΗ");
const QString kNewFirst = QStringLiteral("NEW SYSTEM OF TUBES");
const QString kNewAgain = QStringLiteral("New Pipes' System");
const QString kEndNew = QStringLiteral("End of Entering Records");
const QString kEndAppend = QStringLiteral("Τέλος των Νέων Καταχωρήσεων");

void setShapeColour(QFrame* shape, const QColor& c)
{
    SetBackColor(shape, c);
}

} // namespace

void FrmTube::SetExchangeHandler(std::function<void(FrmTube*)> handler)
{
    exchangeHandler() = std::move(handler);
}

FrmTube::FrmTube(QWidget* parent)
    : SunkenForm(parent)
{
    setObjectName(QStringLiteral("FrmTube"));
    setWindowTitle(QStringLiteral("Pipes < Library > For Program < Duvalon Professional >"));
    SetTitleBar(this, TitleBar::MinimiseAndClose);
    // The program's one window: its boxes take the keys again after every message.
    KeepActivationInProgram(this);
    m_folder = AppFolderPath();
    LearnSeparators();
    buildControls();
    // An insertion left pending by a run that stopped without ending it is taken back first.
    if (const QString text = RecoverTubeInsertion(m_folder); !text.isEmpty())
        MsgBox(text, MsgInformation, QStringLiteral("! ATTENTION !"));

    // Load: the systems, empty locked boxes.
    listTubeSystems();
    TxtKind->hide();
    CboMaterial->hide();
    TxtMaterial->show();
    TxtMaterial->clear();
    ChkAutoSave->setEnabled(false);
    m_autoSave = false;
    Lblaa->clear();
    LblTotal->clear();
    CboGoTo->clear();
    clearRecordBoxes(false);
    for (QLineEdit* b : {Text2, Text4, Text6, Text8, Text10, Text12})
        b->setReadOnly(true);
    ExtendComboDropDown(this, CboKind);
    WidenComboDropDown(CboKind);
    qApp->installEventFilter(this);
    CenterForm(this);
}

FrmTube::~FrmTube()
{
    // An insertion still pending here was never stored: its undo file stays, and the next
    // start takes it back.
    qApp->removeEventFilter(this);
}

namespace {

// The controls of the tube window, top to bottom (twips; colours &H00BBGGRR).
constexpr quint32 kNavy = 0x800000, kSilverBgr = 0xC0C0C0, kGreenBgr = 0x00FF00;
#define CAPTION(name, text, top)                                                                                      \
    ControlSpec{name, ControlKind::LineEdit, text, {120, top, 4800, 330}, Arial(9), kNavy, kSilverBgr, nullptr, {}, ReadOnly}
#define UNIT(name, text, top)                                                                                         \
    ControlSpec{name, ControlKind::LineEdit, text, {6840, top, 1020, 330}, Arial(9), kNavy, kSilverBgr, nullptr, {}, ReadOnly}
#define VALUE(name, kind, top, flags)                                                                                 \
    ControlSpec{name, kind, "", {4980, top, 1800, 330}, Arial(9, true), kNoColour, kNoColour, nullptr, Qt::AlignRight, flags}

const ControlSpec kTubeControls[] = {
    {"Label1", ControlKind::Label, "NAME OF TUBES' SYSTEM", {120, 120, 6600, 255}, Arial(9, true)},
    {"CboKind", ControlKind::ComboBox, "", {120, 390, 8700, 405}, Arial(11.25)},
    {"TxtKind", ControlKind::LineEdit, "", {120, 390, 8700, 405}, Arial(11.25), kNoColour, kNoColour, nullptr, {}, Hidden},
    {"Cmd_FontMinus", ControlKind::Button, "A-", {8940, 390, 690, 405}, {}, kNoColour, kNoColour, nullptr, {}, 0,
     " Decrease Font size of Pipes List "},
    {"Cmd_FontPlus", ControlKind::Button, "A+", {9720, 390, 690, 405}, {}, kNoColour, kNoColour, nullptr, {}, 0,
     " Increase Font size of Pipes List "},
    {"Text18", ControlKind::LineEdit, "TUBES MATERIAL", {120, 960, 2400, 330}, Arial(9), kNavy, kSilverBgr, nullptr, {},
     ReadOnly},
    {"TxtMaterial", ControlKind::LineEdit, "", {2580, 960, 4200, 330}, Arial(9, true), kNoColour, kNoColour, nullptr, {},
     ReadOnly},
    {"CboMaterial", ControlKind::ComboBox, "", {2580, 960, 4200, 330}, Arial(9, true), kNoColour, kNoColour, nullptr, {},
     Hidden},
    {"Label2", ControlKind::Label, "Pipe's Record Number :", {120, 1440, 2280, 255}, Arial(9)},
    {"Lblaa", ControlKind::Label, "", {2460, 1440, 900, 255}, Arial(9, true), kNavy},
    {"Label3", ControlKind::Label, "From a Total of :", {3600, 1440, 1680, 255}, Arial(9)},
    {"LblTotal", ControlKind::Label, "", {5340, 1440, 900, 255}, Arial(9, true), kNavy},
    CAPTION("CapText2", "Nominal Diameter of Pipe ..............................................................................", 1860),
    ControlSpec{"Text2", ControlKind::LineEdit, "", {4980, 1860, 1800, 330}, Arial(9, true)},
    CAPTION("CapText4", "Outer Diameter of Pipe ......................................................................................", 2250),
    VALUE("Text4", ControlKind::Number, 2250, 0),
    UNIT("UnitText4", "[ mm ]", 2250),
    CAPTION("CapText6", "Inner Diameter of Pipe ...........................................................................................", 2640),
    VALUE("Text6", ControlKind::Number, 2640, 0),
    UNIT("UnitText6", "[ mm ]", 2640),
    CAPTION("CapText8", "Inside Area of Pipe .................................................................................................", 3030),
    VALUE("Text8", ControlKind::LineEdit, 3030, ReadOnly),
    UNIT("UnitText8", "[ mm² ]", 3030),
    CAPTION("CapText10", "Pipe Weight per meter of Length ..................................................................", 3420),
    VALUE("Text10", ControlKind::Number, 3420, 0),
    UNIT("UnitText10", "[ Kg/m ]", 3420),
    CAPTION("CapText12", "< Roughness > of Pipe ..............................................................", 3810),
    VALUE("Text12", ControlKind::Number, 3810, 0),
    UNIT("UnitText12", "[ mm ]", 3810),
    {"Chk_Rough_All", ControlKind::CheckBox, "Changing ALL Records", {7980, 3810, 2460, 330}, Arial(9)},
    CAPTION("CapTxtSpecGrav", "SPECIFIC GRAVITY OF PIPES' MATERIAL ................", 4200),
    VALUE("TxtSpecGrav", ControlKind::Number, 4200, 0),
    UNIT("UnitTxtSpecGrav", " [ Kg/m³ ]", 4200),
    {"Chk_SG_All", ControlKind::CheckBox, "Change All", {7980, 4200, 2460, 330}, Arial(9)},
    {"ChkAutoSave", ControlKind::CheckBox, "Changes in Data, are \"Saved\" without User's permission",
     {120, 4650, 7740, 330}, Arial(9)},
    {"SSFrame1", ControlKind::Panel, "", {120, 5070, 10320, 2580}},
    {"CmdFirst", ControlKind::Button, "", {120, 120, 780, 480}, {}, kNoColour, kNoColour, "SSFrame1", {}, 0, "First Record"},
    {"CmdPrev", ControlKind::Button, "", {960, 120, 780, 480}, {}, kNoColour, kNoColour, "SSFrame1", {}, 0,
     "Previous Record"},
    {"CmdNext", ControlKind::Button, "", {1800, 120, 780, 480}, {}, kNoColour, kNoColour, "SSFrame1", {}, 0, "Next Record"},
    {"CmdLast", ControlKind::Button, "", {2640, 120, 780, 480}, {}, kNoColour, kNoColour, "SSFrame1", {}, 0, "Last Record"},
    {"Label4", ControlKind::Label, "GoTo", {3600, 180, 600, 300}, Arial(9), kNoColour, kNoColour, "SSFrame1"},
    {"CboGoTo", ControlKind::ComboBox, "", {4200, 120, 1080, 405}, Arial(9), kNoColour, kNoColour, "SSFrame1"},
    {"CmdIns", ControlKind::Button, "Insert", {120, 720, 1620, 480}, Arial(9), kNoColour, kNoColour, "SSFrame1"},
    {"CmdDel", ControlKind::Button, "Delete", {1800, 720, 1620, 480}, Arial(9), kNoColour, kNoColour, "SSFrame1"},
    {"CmdOut", ControlKind::Button, "Exit", {120, 1320, 3300, 480}, Arial(9, true), kNoColour, kNoColour, "SSFrame1"},
    {"Shape1", ControlKind::Shape, "", {5460, 60, 4740, 660}, {}, 0x000000, kGreenBgr, "SSFrame1"},
    {"CmdNew", ControlKind::Button, "NEW SYSTEM OF TUBES", {5580, 150, 4500, 480}, Arial(9, true), kNoColour, kNoColour,
     "SSFrame1"},
    {"CmdChangeName", ControlKind::Button, "Name Change", {5460, 840, 2310, 480}, Arial(9), kNoColour, kNoColour,
     "SSFrame1"},
    {"CmdChangeMaterial", ControlKind::Button, "Material Change", {7890, 840, 2310, 480}, Arial(9), kNoColour,
     kNoColour, "SSFrame1"},
    {"CmdMakeXL", ControlKind::Button, "Write/Read XL File", {5460, 1440, 4080, 480}, Arial(9), kNoColour, kNoColour,
     "SSFrame1"},
    {"Image1", ControlKind::Label, "", {9660, 1440, 540, 480}, {}, kNoColour, kNoColour, "SSFrame1"},
    {"Label5", ControlKind::Label, "V. 2020.03.23", {120, 2040, 3300, 300}, Arial(9), kNoColour, kNoColour, "SSFrame1"},
};
#undef CAPTION
#undef UNIT
#undef VALUE

} // namespace

void FrmTube::buildControls()
{
    FixSizeTwips(this, 10560, 8040);
    setFont(ArialFont(9));
    const ControlMap c = BuildControls(this, kTubeControls);
    TakeControl(c, Label1, "Label1");
    TakeControl(c, CboKind, "CboKind");
    TakeControl(c, TxtKind, "TxtKind");
    TakeControl(c, Cmd_FontMinus, "Cmd_FontMinus");
    TakeControl(c, Cmd_FontPlus, "Cmd_FontPlus");
    TakeControl(c, Text18, "Text18");
    TakeControl(c, TxtMaterial, "TxtMaterial");
    TakeControl(c, CboMaterial, "CboMaterial");
    TakeControl(c, Label2, "Label2");
    TakeControl(c, Lblaa, "Lblaa");
    TakeControl(c, Label3, "Label3");
    TakeControl(c, LblTotal, "LblTotal");
    TakeControl(c, Text2, "Text2");
    TakeControl(c, Text4, "Text4");
    TakeControl(c, Text6, "Text6");
    TakeControl(c, Text8, "Text8");
    TakeControl(c, Text10, "Text10");
    TakeControl(c, Text12, "Text12");
    TakeControl(c, TxtSpecGrav, "TxtSpecGrav");
    TakeControl(c, Chk_Rough_All, "Chk_Rough_All");
    TakeControl(c, Chk_SG_All, "Chk_SG_All");
    TakeControl(c, ChkAutoSave, "ChkAutoSave");
    TakeControl(c, SSFrame1, "SSFrame1");
    TakeControl(c, CmdFirst, "CmdFirst");
    TakeControl(c, CmdPrev, "CmdPrev");
    TakeControl(c, CmdNext, "CmdNext");
    TakeControl(c, CmdLast, "CmdLast");
    TakeControl(c, Label4, "Label4");
    TakeControl(c, CboGoTo, "CboGoTo");
    TakeControl(c, CmdIns, "CmdIns");
    TakeControl(c, CmdDel, "CmdDel");
    TakeControl(c, CmdOut, "CmdOut");
    TakeControl(c, Shape1, "Shape1");
    TakeControl(c, CmdNew, "CmdNew");
    TakeControl(c, CmdChangeName, "CmdChangeName");
    TakeControl(c, CmdChangeMaterial, "CmdChangeMaterial");
    TakeControl(c, CmdMakeXL, "CmdMakeXL");
    TakeControl(c, Image1, "Image1");
    TakeControl(c, Label5, "Label5");

    // What the table cannot say.
    for (QWidget* w : c)
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            edit->setContextMenuPolicy(edit->isReadOnly() ? Qt::NoContextMenu : Qt::DefaultContextMenu);
            if (w->objectName().startsWith(QLatin1String("Cap")) || w->objectName().startsWith(QLatin1String("Unit"))
                || w == Text18) {
                edit->setFocusPolicy(Qt::NoFocus);
                edit->setCursorPosition(0);
            }
        }
    LimitToCodePage(TxtKind, 78);
    LimitToCodePage(Text2, 12);
    CboMaterial->setEditable(true);
    CboMaterial->setInsertPolicy(QComboBox::NoInsert);
    LimitToCodePage(CboMaterial->lineEdit(), 30);
    // The number boxes take a number as the boxes show one ("8,940.0"), typed or pasted,
    // and name themselves by their caption and unit when they hold none.
    for (QLineEdit* b : {Text4, Text6, Text10, Text12, TxtSpecGrav}) {
        auto* box = static_cast<NumberEdit*>(b);
        box->setRules(NumberRules{.allowDecimal = true});
        const QString name = box->objectName();
        QString caption = Control<QLineEdit>(c, ("Cap" + name).toLatin1().constData())->text();
        while (caption.endsWith(QLatin1Char('.')) || caption.endsWith(QLatin1Char(' ')))
            caption.chop(1);
        box->setBoxName(caption + QLatin1Char(' ')
                        + Control<QLineEdit>(c, ("Unit" + name).toLatin1().constData())->text().trimmed());
    }
    const QStyle::StandardPixmap icons[] = {QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward,
                                            QStyle::SP_MediaSeekForward, QStyle::SP_MediaSkipForward};
    int i = 0;
    for (QPushButton* b : {CmdFirst, CmdPrev, CmdNext, CmdLast})
        b->setIcon(style()->standardIcon(icons[i++]));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(TwipsToPixelsY(420, this)));
    Image1->installEventFilter(this);

    // Tab order, top to bottom.
    QWidget* order[] = {CboKind, TxtKind, CboMaterial, Text2, Text4, Text6, Text8, Text10, Text12, TxtSpecGrav};
    for (size_t k = 0; k + 1 < std::size(order); ++k)
        setTabOrder(order[k], order[k + 1]);

    connect(CboKind, &QComboBox::activated, this, &FrmTube::kindChosen);
    connect(CboGoTo, &QComboBox::activated, this, &FrmTube::goTo);
    connect(CmdFirst, &QPushButton::clicked, this, [this] { move(Move::First); });
    connect(CmdPrev, &QPushButton::clicked, this, [this] { move(Move::Prev); });
    connect(CmdNext, &QPushButton::clicked, this, [this] { move(Move::Next); });
    connect(CmdLast, &QPushButton::clicked, this, [this] { move(Move::Last); });
    connect(CmdOut, &QPushButton::clicked, this, &QWidget::close);
    connect(Cmd_FontMinus, &QPushButton::clicked, this, [this] { changeListFont(-2); });
    connect(Cmd_FontPlus, &QPushButton::clicked, this, [this] { changeListFont(2); });
    connect(Chk_Rough_All, &QCheckBox::toggled, this, [this](bool on) { m_roughnessToAll = on; });
    connect(Chk_SG_All, &QCheckBox::toggled, this, [this](bool on) { m_densityToAll = on; });
    connect(ChkAutoSave, &QCheckBox::toggled, this, [this](bool on) { m_autoSave = on; });
    connect(CmdIns, &QPushButton::clicked, this, &FrmTube::insertClicked);
    connect(CmdDel, &QPushButton::clicked, this, &FrmTube::deleteClicked);
    connect(CmdNew, &QPushButton::clicked, this, &FrmTube::newClicked);
    connect(CmdChangeName, &QPushButton::clicked, this, &FrmTube::changeName);
    connect(CmdChangeMaterial, &QPushButton::clicked, this, &FrmTube::changeMaterial);
    // A material picked from the open list of a new system is the system's at once; a key
    // that steps through the closed box chooses nothing yet.
    connect(CboMaterial, &QComboBox::activated, this, [this] {
        if (NewSystemMode && CurrentTubeRecord < 1 && !m_materialKeyed)
            materialLeft();
    });
    connect(CmdMakeXL, &QPushButton::clicked, this, [this] {
        if (!leaveRecord(true))
            return;
        if (exchangeHandler())
            exchangeHandler()(this);
        else
            MsgBox(QStringLiteral("This function is not available in this version."), MsgInformation, QString());
    });
}

// ---- the list of systems ----

void FrmTube::listTubeSystems()
{
    m_listing = ListTubeSystems(m_folder);
    CboKind->clear();
    CboKind->addItems(m_listing.Systems);
    CboKind->setCurrentIndex(-1);
    const int open = SystemIndexOfFile(m_listing, TubeFileName);
    if (!TubeFileName.isEmpty() && open >= 0)
        CboKind->setCurrentIndex(open);
}

void FrmTube::kindChosen(int index)
{
    const int open = SystemIndexOfFile(m_listing, TubeFileName);
    if (index == open && !TubeFileName.isEmpty())
        return;
    // Typed changes of the shown record are stored (or dropped after the change dialog) first.
    if (!leaveRecord(true)) {
        CboKind->setCurrentIndex(open);
        return;
    }
    if (AppendingRecords) {
        AppendingRecords = false;
        setBrowseLook(true);
    }
    openSystemAt(index);
}

bool FrmTube::openSystemAt(int index)
{
    endPendingInsertion();
    unlockTubeFields();
    const QString file = m_listing.fileOfSystem(index);
    QVector<TubeRecord> recs;
    QString error;
    if (!file.isEmpty())
        NoteTableShown(m_folder + file);
    if (file.isEmpty() || !LoadTubeFile(m_folder + file, recs, &error) || recs.isEmpty()) {
        if (!file.isEmpty())
            MsgBox(error.isEmpty() ? QStringLiteral("The tube table \"%1\" holds no record.").arg(file) : error,
                   MsgExclamation, QStringLiteral("! ATTENTION !"));
        listTubeSystems();
        return false;
    }
    TubeSystemName = m_listing.Systems[index];
    TubeFileName = file;
    OpenedTubeFile = file;
    CboKind->setCurrentIndex(index);
    ChkAutoSave->setEnabled(true);
    ChkAutoSave->setChecked(false);
    m_autoSave = false;
    CurrentTubeRecord = 1;
    TubeRecordCount = int(recs.size());
    m_rec = recs.first();
    CboMaterial->hide();
    TxtMaterial->show();
    LblTotal->setText(NumberToText(TubeRecordCount));
    showTubeRecord();
    fillGoTo();
    return true;
}

void FrmTube::fillGoTo()
{
    CboGoTo->clear();
    for (int n = 1; n <= TubeRecordCount; ++n)
        CboGoTo->addItem(NumberToText(n));
    CboGoTo->setCurrentIndex(CurrentTubeRecord >= 1 && CurrentTubeRecord <= TubeRecordCount ? CurrentTubeRecord - 1
                                                                                            : -1);
}

void FrmTube::changeListFont(int step)
{
    if (CboKind->currentIndex() < 0)
        return;
    const int s = int(std::floor(CboKind->font().pointSizeF() + 0.5));
    if ((step < 0 && s <= 8) || (step > 0 && s >= 12))
        return;
    QFont f = CboKind->font();
    f.setPointSizeF(std::clamp(s + step, 8, 12));
    CboKind->setFont(f);
}

// ---- the record on the form ----

void FrmTube::clearRecordBoxes(bool keepRoughnessAndDensity)
{
    for (QLineEdit* b : {Text2, Text4, Text6, Text8, Text10})
        b->clear();
    if (!keepRoughnessAndDensity) {
        Text12->clear();
        TxtSpecGrav->clear();
    }
}

void FrmTube::showTubeRecord()
{
    Lblaa->setText(NumberToText(m_rec.RecordNumber));
    const TubeFormTexts t = TubeRecordTexts(m_rec);
    setFormTexts(t);
    TxtMaterial->setText(m_rec.Material.trimmed());
    if (isVisible())
        Text2->setFocus();
    m_shown = TubeSnapshot(m_rec);
    m_shownArea = t.Area;
}

void FrmTube::setFormTexts(const TubeFormTexts& t)
{
    Text2->setText(t.Nominal);
    Text4->setText(t.Outer);
    Text6->setText(t.Inner);
    Text8->setText(t.Area);
    Text10->setText(t.Weight);
    Text12->setText(t.Roughness);
    TxtSpecGrav->setText(t.Density);
}

TubeFormTexts FrmTube::formTexts() const
{
    return {Text2->text(), Text4->text(), Text6->text(), Text8->text(), Text10->text(), Text12->text(),
            TxtSpecGrav->text()};
}

// The area box always holds the area of the bore in the bore's box, whatever was typed there
// before: the area worked out for the bore, except for the bore the record was shown with,
// which keeps the area stored with it (a table whose areas were taken from a published list,
// 150.5 mm² for a bore whose formula gives 150.51, is not changed by a visit of the box, nor by
// a bore typed away and back).
void FrmTube::updateAreaFromInner()
{
    if (!m_fieldsUnlocked)
        return;
    const bool shownBore = !Text6->text().trimmed().isEmpty() && !m_shownArea.isEmpty()
                           && NumberToText(float(TextToNumber(Text6->text()))) == m_shown[2];
    Text8->setText(shownBore ? m_shownArea : AreaTextForInner(Text6->text()));
}

// The snapshot of a fresh record: what its boxes hold before anything is typed.
void FrmTube::takeFreshSnapshot()
{
    TubeRecord fresh = m_rec;
    TubeFormTexts t = formTexts();
    t.Area = AreaTextForInner(t.Inner);
    ReadTubeTexts(t, CurrentTubeRecord, TubeSystemName, fresh);
    m_shown = TubeSnapshot(fresh);
    m_shownArea.clear(); // a fresh record has no stored area: every bore's is worked out
}

QString FrmTube::entryPath() const
{
    const QString name = NewSystemMode ? NewTubeFileName : TubeFileName;
    if (name.isEmpty())
        return QString();
    const QString found = FindFileNoCase(m_folder + name);
    return found.isEmpty() ? m_folder + name : found;
}

bool FrmTube::readTable(QVector<TubeRecord>& recs, bool quiet)
{
    const QString path = entryPath();
    recs.clear();
    if (path.isEmpty())
        return false;
    if (NewSystemMode && !QFile::exists(path))
        return true; // made by its first record
    QString error;
    if (!LoadTubeFile(path, recs, &error)) {
        if (!quiet)
            MsgBox(error, MsgExclamation, QStringLiteral("! ATTENTION !"));
        return false;
    }
    return true;
}

bool FrmTube::recordOnForm() const
{
    return !entryPath().isEmpty() && CurrentTubeRecord >= 1;
}

void FrmTube::showRecordAt(int position)
{
    QVector<TubeRecord> recs;
    NoteTableShown(entryPath());
    if (!readTable(recs))
        return;
    if (!NewSystemMode)
        TubeRecordCount = int(recs.size());
    if (recs.isEmpty()) {
        CurrentTubeRecord = 0;
        clearRecordBoxes(false);
        Lblaa->clear();
        LblTotal->setText(NumberToText(TubeRecordCount));
        m_shown = TubeShownValues();
        m_shownArea.clear();
        return;
    }
    CurrentTubeRecord = std::clamp(position, 1, int(recs.size()));
    m_rec = recs[CurrentTubeRecord - 1];
    showTubeRecord();
}

// ---- save on leave ----

// Leaving the record on the form: false when it may not be left (its store was refused or
// failed), and a pending insertion then stays pending with its undo. Otherwise a pending
// insertion is settled: completed when its record was stored, taken back when it was not
// (*takenBack then says so: the record that followed the new one is back at its place).
bool FrmTube::leaveRecord(bool ask, bool* takenBack)
{
    m_takingBackFailed = false;
    bool stored = false;
    if (!storeLeftRecord(ask, stored))
        return false;
    bool back = false;
    if (!settleInsertion(stored, back))
        return false;
    if (takenBack)
        *takenBack = back;
    return true;
}

bool FrmTube::storeLeftRecord(bool ask, bool& stored)
{
    stored = false;
    if (!recordOnForm() || !m_fieldsUnlocked || insertionUntouched())
        return true; // an insertion nothing was typed into is taken back unasked
    // A box that holds no number is refused by its name before anything is asked: the change
    // dialog never offers "1,2,3" as the 0 it would read as.
    if (!ReadNumberBoxes({static_cast<NumberEdit*>(Text4), static_cast<NumberEdit*>(Text6),
                          static_cast<NumberEdit*>(Text10), static_cast<NumberEdit*>(Text12),
                          static_cast<NumberEdit*>(TxtSpecGrav)}))
        return false;
    updateAreaFromInner();
    TubeRecord rec = m_rec;
    bool nameChanged = false;
    if (!ReadTubeTexts(formTexts(), CurrentTubeRecord, TubeSystemName, rec, &nameChanged))
        return true; // nothing readable to store
    const int code = TubeChangeCode(m_shown, rec);
    if (code == 0)
        return true;
    if (ask && !m_autoSave) {
        if (ShowChangesDialog(changeLines(rec), this) == QLatin1String("DON'T SAVEIT"))
            return true;
    }
    stored = storeFormRecord(rec, code, nameChanged || m_nameChanged);
    return stored;
}

bool FrmTube::checkBeforeStore(const TubeRecord& rec)
{
    // The lock, and another copy's change of the table, first: the rules below compare the
    // tube with its neighbours on disk, and after a tube before it was deleted or inserted
    // there they are no longer the neighbours shown, which would refuse it for a reason nobody
    // typed.
    if (const QString blocked = TableWriteBlock(QStringLiteral("tube table"), entryPath()); !blocked.isEmpty()) {
        sayNotWritten(blocked, true);
        return false;
    }
    QVector<TubeRecord> recs;
    if (!readTable(recs))
        return false;
    const int p = CurrentTubeRecord;
    const TubeRecord* previous = p >= 2 && p - 2 < recs.size() ? &recs[p - 2] : nullptr;
    const TubeRecord* next = p >= 1 && p < recs.size() ? &recs[p] : nullptr;
    const TubeCheck check = CheckTubeRecord(formTexts(), rec, previous, next);
    if (!check.ok()) {
        refuse(check);
        return false;
    }
    const QString own = NewSystemMode ? NewTubeFileName : TubeFileName;
    if (TubeSystemNameTaken(ListTubeSystems(m_folder), TubeSystemName, own)) {
        MsgBox(QStringLiteral("ANOTHER PIPES' SYSTEM HAS THE NAME \"%1\" ALREADY.").arg(TubeSystemName), MsgStop,
               QStringLiteral("! ATTENTION !"));
        setMessageFocus(NewSystemMode ? static_cast<QWidget*>(TxtKind) : Text2);
        return false;
    }
    return true;
}

void FrmTube::refuse(const TubeCheck& check)
{
    BeepTwice();
    MsgBox(check.Message, MsgStop, QStringLiteral("! ATTENTION !"));
    QWidget* target = Text2;
    switch (check.Field) {
    case TubeField::Outer: target = Text4; break;
    case TubeField::Inner: target = Text6; break;
    case TubeField::Weight: target = Text10; break;
    case TubeField::Roughness: target = Text12; break;
    case TubeField::Density: target = TxtSpecGrav; break;
    default: break;
    }
    setMessageFocus(target);
}

NumberEdit* FrmTube::refusedNumberBox(QObject* box) const
{
    for (QLineEdit* b : {Text4, Text6, Text10, Text12, TxtSpecGrav})
        if (b == box && !b->isReadOnly()) {
            auto* n = static_cast<NumberEdit*>(b);
            double ignored = 0;
            const NumberReading r = n->reading(ignored);
            return r == NumberReading::Number || r == NumberReading::Empty ? nullptr : n;
        }
    return nullptr;
}

bool FrmTube::refuseLeaving(QObject* box)
{
    NumberEdit* refused = refusedNumberBox(box);
    if (!refused)
        return false;
    // The area beside a refused bore shows none of its readings.
    if (refused == Text6)
        updateAreaFromInner();
    double ignored = 0;
    return !refused->readValue(ignored);
}

void FrmTube::setMessageFocus(QWidget* w)
{
    if (isVisible())
        w->setFocus();
}

bool FrmTube::storeFormRecord(const TubeRecord& rec, int code, bool nameChanged)
{
    if (!checkBeforeStore(rec))
        return false;
    TubeCarry carry = TubeCarry::None;
    if (code == -6 && m_roughnessToAll)
        carry = TubeCarry::Roughness;
    if (code == -7 && m_densityToAll)
        carry = TubeCarry::Density;
    QString error;
    if (!StoreTubeRecord(entryPath(), CurrentTubeRecord, rec, nameChanged, carry, &error)) {
        sayNotWritten(error, true);
        return false;
    }
    m_nameChanged = false;
    QVector<TubeRecord> recs;
    readTable(recs);
    TubeRecordCount = int(recs.size());
    if (CurrentTubeRecord >= 1 && CurrentTubeRecord <= recs.size())
        m_rec = recs[CurrentTubeRecord - 1];
    showTubeRecord();
    LblTotal->setText(NumberToText(TubeRecordCount));
    if (CboGoTo->count() != TubeRecordCount)
        fillGoTo();
    return true;
}

QStringList FrmTube::changeLines(const TubeRecord& rec) const
{
    if (m_pending.isPending())
        return TubeNewRecordLines(CurrentTubeRecord, rec);
    const TubeFormTexts typed = formTexts();
    return TubeChangeLines(m_shown, rec, &typed);
}

// ---- moves ----

void FrmTube::endPendingInsertion()
{
    if (!m_pending.isPending())
        return;
    KeepTubeInsertion(m_folder, m_pending);
    insertionChanged();
}

bool FrmTube::insertionUntouched() const
{
    return m_pending.isPending() && formTexts() == m_insertedTexts;
}

// A pending insertion whose record was left: kept when the record was stored, else taken back
// (the table as it was, the record that followed the new one shown at its place again;
// `takenBack` says so). False when the taking back failed and the insertion stays pending
// with its undo file, for the next try or the next start: the record may not be left.
bool FrmTube::settleInsertion(bool stored, bool& takenBack)
{
    takenBack = false;
    if (!m_pending.isPending())
        return true;
    if (stored) {
        KeepTubeInsertion(m_folder, m_pending);
    } else {
        takenBack = takeInsertionBack();
        if (takenBack) {
            showRecordAt(CurrentTubeRecord);
            fillGoTo();
        }
    }
    insertionChanged();
    return !m_pending.isPending();
}

// Takes the pending insertion back. When that fails it is said; the insertion stays pending
// with its undo file, its row's boxes as the insertion left them (empty: the copy of the tube
// before it that the table holds for now is no tube the user entered), unless nothing can
// take it back any more (its copy lost): the row is then a tube of the table, shown as such.
bool FrmTube::takeInsertionBack()
{
    QString error;
    if (CancelTubeInsertion(m_folder, entryPath(), m_pending, &error, m_exiting))
        return true;
    m_takingBackFailed = m_pending.isPending();
    MsgBox(error, MsgExclamation, QStringLiteral("! ATTENTION !"));
    if (m_pending.isPending()) {
        setFormTexts(m_insertedTexts);
    } else {
        showRecordAt(CurrentTubeRecord);
        fillGoTo();
    }
    return false;
}

void FrmTube::sayNotWritten(const QString& error, bool typedStay)
{
    const bool changed = TableChangedSinceShown(entryPath());
    MsgBox(error + (typedStay && !changed ? QStringLiteral(" The values typed stay in the window.") : QString()),
           MsgExclamation, QStringLiteral("! ATTENTION !"));
    if (changed)
        showTableAnew();
}

// The open table as it is on disk now, at the record shown before (or the last), after a
// write refused because it changed since it was shown. A new system whose number another
// copy took meanwhile goes on under a free number; what was typed stays.
void FrmTube::showTableAnew()
{
    if (NewSystemMode) {
        const QString name = ::NewTubeFileName(m_folder, int(ListTubeSystems(m_folder).Files.size()));
        if (name.isEmpty())
            return;
        NewTubeFileName = name;
        NoteTableShown(entryPath());
        MsgBox(QStringLiteral("The new Pipes' System is stored as the table \"%1\" instead: store its tube again.")
                   .arg(name),
               MsgInformation, QStringLiteral("! ATTENTION !"));
        return;
    }
    const int at = CurrentTubeRecord;
    const QString open = TubeFileName;
    m_nameChanged = false;
    if (AppendingRecords) {
        AppendingRecords = false;
        setBrowseLook(true);
    }
    TubeFileName.clear();
    listTubeSystems();
    const int index = SystemIndexOfFile(m_listing, open);
    if (index < 0 || !openSystemAt(index)) {
        clearRecordBoxes(false);
        Lblaa->clear();
        LblTotal->clear();
        CboGoTo->clear();
        CurrentTubeRecord = 0;
        return;
    }
    showRecordAt(std::min(std::max(at, 1), TubeRecordCount));
    fillGoTo();
}

// The caption of CmdIns follows whether an insertion is pending.
void FrmTube::insertionChanged()
{
    CmdIns->setText(m_pending.isPending() ? kCancelInsert : kInsertAgain);
    LblTotal->setText(NumberToText(TubeRecordCount));
}

void FrmTube::move(Move m)
{
    if (!recordOnForm() && !(AppendingRecords || NewSystemMode))
        return;
    if (AppendingRecords || NewSystemMode) {
        moveInEntry(m);
        return;
    }
    if (m == Move::Last && CurrentTubeRecord == TubeRecordCount && !m_pending.isPending())
        return;
    bool takenBack = false;
    if (!leaveRecord(true, &takenBack))
        return;
    switch (m) {
    case Move::First:
        if (CurrentTubeRecord == 1)
            return;
        CurrentTubeRecord = 1;
        break;
    case Move::Prev:
        if (CurrentTubeRecord <= 1)
            return;
        --CurrentTubeRecord;
        break;
    case Move::Last:
        CurrentTubeRecord = TubeRecordCount;
        break;
    case Move::Next:
        // A new record taken back: the record that followed it, shown at its place, is the next.
        if (takenBack)
            break;
        if (CurrentTubeRecord >= TubeRecordCount) {
            offerNewRecords();
            return;
        }
        ++CurrentTubeRecord;
        break;
    }
    showRecordAt(CurrentTubeRecord);
    CboGoTo->setCurrentIndex(CurrentTubeRecord - 1);
}

void FrmTube::moveInEntry(Move m)
{
    if (AppendingRecords && m != Move::Next)
        return;
    if (CurrentTubeRecord < 1) {
        // A new system whose name or material is not given yet: no record can be stored.
        if (NewSystemMode && TxtKind->text().trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Give the Name of the New Pipes' System"), MsgPlain, QStringLiteral("! ATTENTION !"));
            SSFrame1->update();
            setMessageFocus(TxtKind);
        } else if (NewSystemMode) {
            askForMaterial();
        }
        return;
    }
    if (m == Move::Last && CurrentTubeRecord == TubeRecordCount && !m_pending.isPending())
        return;
    // Next stores the record on the form; the other moves store it when it was changed. An
    // insertion nothing was typed into is taken back.
    bool stored = false;
    if (!insertionUntouched()) {
        updateAreaFromInner();
        TubeRecord rec = m_rec;
        bool nameChanged = false;
        if (!ReadTubeTexts(formTexts(), CurrentTubeRecord, TubeSystemName, rec, &nameChanged))
            return;
        const bool fresh = CurrentTubeRecord > TubeRecordCount;
        const int code = TubeChangeCode(m_shown, rec);
        if (code != 0 || (fresh && m == Move::Next)) {
            if (!storeFormRecord(rec, code, nameChanged || m_nameChanged))
                return;
            stored = true;
        }
    }
    bool takenBack = false;
    if (!settleInsertion(stored, takenBack))
        return;
    switch (m) {
    case Move::First: CurrentTubeRecord = 1; break;
    case Move::Prev: CurrentTubeRecord = std::max(1, CurrentTubeRecord - 1); break;
    case Move::Last: CurrentTubeRecord = std::max(1, TubeRecordCount); break;
    // A new record taken back: the record that followed it is back at its place.
    case Move::Next: CurrentTubeRecord += takenBack ? 0 : 1; break;
    }
    if (CurrentTubeRecord > TubeRecordCount)
        openFreshRecord();
    else
        showRecordAt(CurrentTubeRecord);
}

void FrmTube::openFreshRecord()
{
    CurrentTubeRecord = TubeRecordCount + 1;
    clearRecordBoxes(true);
    Lblaa->setText(NumberToText(CurrentTubeRecord));
    LblTotal->setText(NumberToText(TubeRecordCount));
    takeFreshSnapshot();
    setMessageFocus(Text2);
}

void FrmTube::offerNewRecords()
{
    const int answer = MsgBox(QStringLiteral("New Record (for the same Pipes' System) ?"), MsgYesNo,
                              QStringLiteral("Next Record"));
    SSFrame1->update();
    if (answer != AnswerYes)
        return;
    AppendingRecords = true;
    CmdNew->setText(kEndAppend);
    setShapeColour(Shape1, kYellow);
    CboKind->show();
    CmdChangeName->setEnabled(false);
    CmdChangeMaterial->setEnabled(true); // the tubes entered take a changed material as well
    openFreshRecord();
}

void FrmTube::goTo(int index)
{
    const int n = int(std::floor(TextToNumber(CboGoTo->itemText(index)) + 0.5));
    if (n == CurrentTubeRecord || n < 1)
        return;
    QVector<TubeRecord> recs;
    if (!readTable(recs) || n > recs.size()) {
        CboGoTo->setCurrentIndex(CurrentTubeRecord - 1);
        return;
    }
    if (!leaveRecord(true)) {
        CboGoTo->setCurrentIndex(CurrentTubeRecord - 1);
        return;
    }
    showRecordAt(n);
}

// ---- insert and delete ----

void FrmTube::insertClicked()
{
    if (TubeFileName.isEmpty() && NewTubeFileName.isEmpty())
        return;
    if (m_pending.isPending()) {
        if (!takeInsertionBack()) {
            insertionChanged();
            return;
        }
        showRecordAt(CurrentTubeRecord);
        insertionChanged();
        fillGoTo();
        BeepTwice();
        return;
    }
    if (CurrentTubeRecord < 1 || !QFile::exists(entryPath()))
        return;
    if (!leaveRecord(true))
        return;
    QString error;
    if (!InsertTubeRecord(m_folder, entryPath(), CurrentTubeRecord, m_pending, &error)) {
        sayNotWritten(error, false);
        return;
    }
    for (QLineEdit* b : {Text2, Text4, Text6, Text8, Text10, Text12})
        b->clear();
    m_insertedTexts = formTexts();
    ++TubeRecordCount;
    insertionChanged();
    setMessageFocus(Text2);
    BeepTwice();
}

void FrmTube::deleteClicked()
{
    if (TubeFileName.isEmpty() && NewTubeFileName.isEmpty())
        return;
    if (CurrentTubeRecord < 1 || !QFile::exists(entryPath()))
        return; // no stored record on the form
    // Another copy's change of the table first: the tube shown may no longer be the one at its
    // place on disk, which is the one a deletion would take away.
    if (const QString blocked = TableWriteBlock(QStringLiteral("tube table"), entryPath()); !blocked.isEmpty()) {
        sayNotWritten(blocked, false);
        return;
    }
    QVector<TubeRecord> recs;
    if (!readTable(recs) || CurrentTubeRecord > recs.size())
        return;
    const int a = CurrentTubeRecord;
    if (recs.size() == 1) {
        // A table without tubes could be neither shown nor chosen for a project.
        BeepTwice();
        MsgBox(QStringLiteral("The only Pipe of a Pipes' System cannot be deleted."), MsgStop,
               QStringLiteral("!! ATTENTION !!"));
        return;
    }
    for (int i = 0; i < 4; ++i)
        Beep();
    const QString first = QStringLiteral("!! Record No : < %1 >, WILL BE DELETED !!").arg(a);
    const QString text = first + QLatin1Char('\r') + QString(std::max(0, (int(first.size()) - 18) / 2), QLatin1Char(' '))
                         + QStringLiteral("O.K. to proceed ??");
    if (MsgBox(text, MsgStopYesNo, QStringLiteral("!! ATTENTION !!")) != AnswerYes)
        return;
    QString error;
    if (!DeleteTubeRecord(entryPath(), a, &error)) {
        sayNotWritten(error, false);
        return;
    }
    readTable(recs);
    TubeRecordCount = int(recs.size());
    showRecordAt(std::min(a, TubeRecordCount));
    LblTotal->setText(NumberToText(TubeRecordCount));
    fillGoTo();
}

// ---- new system and appending ----

void FrmTube::unlockTubeFields()
{
    m_fieldsUnlocked = true;
    for (QLineEdit* b : {Text2, Text4, Text6, Text10, Text12})
        b->setReadOnly(false);
}

void FrmTube::newClicked()
{
    unlockTubeFields();
    if (NewSystemMode)
        endNewSystem();
    else if (AppendingRecords)
        endAppending();
    else
        beginNewSystem();
}

void FrmTube::beginNewSystem()
{
    if (!leaveRecord(true))
        return;
    m_listing = ListTubeSystems(m_folder);
    const QString name = ::NewTubeFileName(m_folder, int(m_listing.Files.size()));
    if (name.isEmpty()) {
        MsgBox(QStringLiteral("No free number is left for a new tube table (0001 to 9999)."), MsgStop,
               QStringLiteral("! ATTENTION !"));
        return;
    }
    Cmd_FontPlus->hide();
    Cmd_FontMinus->hide();
    ChkAutoSave->setEnabled(false);
    endPendingInsertion();
    NewSystemMode = true;
    Text8->setFocusPolicy(Qt::NoFocus); // Tab and Enter pass over the area box
    NewTubeFileName = name;
    NoteTableShown(entryPath()); // made by the first tube stored, unless another copy makes it first
    CmdNew->setText(kEndNew);
    setShapeColour(Shape1, kYellow);
    CmdChangeName->setEnabled(false);
    CmdChangeMaterial->setEnabled(false);
    CboKind->hide();
    TxtKind->clear();
    TxtKind->show();
    CboMaterial->show();
    TubeRecordCount = 0;
    CurrentTubeRecord = 0;
    clearRecordBoxes(false);
    Lblaa->clear(); // no record of the new system yet
    LblTotal->clear();
    CboGoTo->clear();
    CurrentTubeRecord = -1;
    // No material is chosen for the user: the box stays empty until a material is picked
    // from its list or typed.
    fillMaterials(QString());
    TxtMaterial->hide();
    setMessageFocus(TxtKind);
}

// The names of the material list in CboMaterial, as the list is now, with `typed` in its box.
void FrmTube::fillMaterials(const QString& typed)
{
    CboMaterial->clear();
    QString error;
    NoteTableShown(MaterialListPath(m_folder));
    const QStringList materials = ReadMaterialList(m_folder, &error);
    if (!error.isEmpty())
        MsgBox(error, MsgExclamation, QStringLiteral("! ATTENTION !"));
    CboMaterial->addItems(materials);
    CboMaterial->setCurrentIndex(-1);
    CboMaterial->setEditText(typed);
}

void FrmTube::setBrowseLook(bool afterEntry)
{
    CmdNew->setText(afterEntry ? kNewAgain : kNewFirst);
    setShapeColour(Shape1, afterEntry ? kSilver : kGreen);
    CboKind->show();
    TxtKind->hide();
    CmdChangeName->setEnabled(true);
    CmdChangeMaterial->setEnabled(true);
}

void FrmTube::endNewSystem()
{
    if (CurrentTubeRecord >= 1 && !leaveRecord(true))
        return;
    endPendingInsertion();
    Cmd_FontPlus->show();
    Cmd_FontMinus->show();
    ChkAutoSave->setEnabled(true);
    NewSystemMode = false;
    Text8->setFocusPolicy(Qt::StrongFocus);
    setBrowseLook(true);
    CboMaterial->hide();
    TxtMaterial->show();
    const QString made = NewTubeFileName;
    NewTubeFileName.clear();
    QVector<TubeRecord> recs;
    const QString path = FindFileNoCase(m_folder + made);
    if (!path.isEmpty() && (!LoadTubeFile(path, recs) || recs.isEmpty()))
        QFile::remove(path); // an entry that stored no record leaves no table
    TubeFileName.clear();
    listTubeSystems();
    int index = SystemIndexOfFile(m_listing, made);
    if (index < 0)
        index = m_listing.Systems.isEmpty() ? -1 : 0;
    if (index < 0 || !openSystemAt(index)) {
        TubeSystemName.clear();
        CurrentTubeRecord = 0;
        TubeRecordCount = 0;
        clearRecordBoxes(false);
        Lblaa->clear();
        LblTotal->clear();
        TxtMaterial->clear();
        CboGoTo->clear();
    }
}

void FrmTube::endAppending()
{
    if (!leaveRecord(true))
        return;
    AppendingRecords = false;
    setBrowseLook(true);
    showRecordAt(TubeRecordCount);
    LblTotal->setText(NumberToText(TubeRecordCount));
    fillGoTo();
    update();
}

void FrmTube::kindLeft()
{
    const QString name = TxtKind->text().trimmed();
    if (!m_fieldsUnlocked || !NewSystemMode || name.isEmpty())
        return;
    if (TubeSystemNameTaken(ListTubeSystems(m_folder), name, NewTubeFileName)) {
        if (m_refusedName != name)
            MsgBox(QStringLiteral("ANOTHER PIPES' SYSTEM HAS THE NAME \"%1\" ALREADY.").arg(name), MsgStop,
                   QStringLiteral("! ATTENTION !"));
        m_refusedName = name;
        QTimer::singleShot(0, TxtKind, [this] { setMessageFocus(TxtKind); });
        return;
    }
    m_refusedName.clear();
    if (name != TubeSystemName)
        m_nameChanged = true;
    CboMaterial->show();
    TxtMaterial->hide();
    TubeSystemName = name;
    QTimer::singleShot(0, CboMaterial, [this] { setMessageFocus(CboMaterial); });
}

void FrmTube::materialLeft()
{
    if (!m_fieldsUnlocked || CboMaterial->isHidden())
        return;
    if (NewSystemMode && (TxtKind->text().trimmed().isEmpty() || TxtKind->text().trimmed() == m_refusedName))
        return;
    const QString text = CboMaterial->currentText().trimmed();
    if (NewSystemMode && text.isEmpty()) {
        QTimer::singleShot(0, CboMaterial, [this] { setMessageFocus(CboMaterial); });
        return;
    }
    if (text.isEmpty() || !NewSystemMode)
        return;
    QString error;
    if (!AddMaterialIfNew(m_folder, text, &error) && !error.isEmpty()) {
        MsgBox(error, MsgExclamation, QStringLiteral("! ATTENTION !"));
        // Another copy changed the list since it was shown: shown anew, the text typed kept,
        // and the material is asked for again.
        if (TableChangedSinceShown(MaterialListPath(m_folder))) {
            fillMaterials(text);
            QTimer::singleShot(0, CboMaterial, [this] { setMessageFocus(CboMaterial); });
            return;
        }
    }
    CboMaterial->hide();
    TxtMaterial->setText(text);
    TxtMaterial->show();
    const bool changed = m_rec.Material.trimmed() != text;
    m_rec.Material = text;
    if (CurrentTubeRecord < 1) {
        CmdChangeMaterial->setEnabled(true); // chosen: Material Change can change it again
        CurrentTubeRecord = 1;
        Lblaa->setText(NumberToText(1));
        LblTotal->setText(NumberToText(TubeRecordCount));
        openFreshRecord();
        return;
    }
    // Chosen again during the entry: the records stored so far take it as well.
    const QString path = FindFileNoCase(m_folder + NewTubeFileName);
    if (changed && !path.isEmpty() && !ChangeTubeTableMaterial(path, text, &error))
        sayNotWritten(error, false);
}

// ---- name and material ----

void FrmTube::changeName()
{
    if (CboKind->currentIndex() < 0 || NewSystemMode || AppendingRecords)
        return;
    if (!leaveRecord(true))
        return;
    const int at = CboKind->currentIndex();
    FrmChangeName dlg(m_folder, at, this);
    dlg.exec();
    if (TableChangedSinceShown(entryPath())) {
        showTableAnew();
        return;
    }
    const QString open = TubeFileName;
    const QString oldName = TubeSystemName;
    listTubeSystems();
    const int index = SystemIndexOfFile(m_listing, open);
    if (index >= 0 && m_listing.Systems[index] != oldName) {
        TubeFileName.clear();
        openSystemAt(index);
    } else {
        CboKind->setCurrentIndex(index);
    }
}

void FrmTube::askForMaterial()
{
    MsgBox(QStringLiteral("Choose the Material of the New Pipes' System"), MsgPlain, QStringLiteral("! ATTENTION !"));
    SSFrame1->update();
    QTimer::singleShot(0, CboMaterial, [this] { setMessageFocus(CboMaterial); });
}

// The material of the open system, or of the system being entered (once its material was
// chosen): the tubes stored so far are rewritten with the new one, and the tubes entered
// after it take it too.
void FrmTube::changeMaterial()
{
    const bool entering = NewSystemMode || AppendingRecords;
    if (NewSystemMode ? CurrentTubeRecord < 1 : (CboKind->currentIndex() < 0 || TubeFileName.isEmpty()))
        return;
    // A tube being typed in as a new one stays in its boxes; any other shown tube is dealt
    // with first, as every command does.
    const bool fresh = entering && CurrentTubeRecord > TubeRecordCount;
    if (!fresh && !leaveRecord(true))
        return;
    const QString oldMaterial = TxtMaterial->text().trimmed();
    FrmNewMat dlg(oldMaterial, this);
    dlg.exec();
    const QString newMaterial = dlg.newMaterial();
    if (newMaterial.isEmpty())
        return;
    TxtMaterial->setText(newMaterial);
    if (newMaterial == oldMaterial) {
        MsgBox(QStringLiteral("ΔΕΝ ΥΠΑΡΧΕΙ ΔΙΑΦΟΡΑ ΣΤΟ ΥΛΙΚΟ"), MsgInformation, QStringLiteral("! ΠΡΟΣΟΧΗ !"));
        return;
    }
    // A change of kind (copper, steel, unknown) changes the sizing: the question says so.
    const QString kind = MaterialKindChangeLine(oldMaterial, newMaterial);
    const QString question = QStringLiteral("... Tubes' MATERIAL CHANGE ...\rfrom : ") + oldMaterial
                             + QStringLiteral("\rto :\r") + newMaterial
                             + (kind.isEmpty() ? QString() : QStringLiteral("\r") + kind)
                             + QStringLiteral("\r... DO YOU AGREE ???...");
    if (MsgBox(question, MsgStop | MsgYesNo, QStringLiteral("TUBES' MATERIAL CHANGE")) != AnswerYes) {
        TxtMaterial->setText(oldMaterial);
        return;
    }
    QString error;
    // A new system with no tube stored yet has no table to rewrite.
    const bool noTable = NewSystemMode && !QFile::exists(entryPath());
    if (!noTable && !ChangeTubeTableMaterial(entryPath(), newMaterial, &error)) {
        TxtMaterial->setText(oldMaterial);
        sayNotWritten(error, false);
        return;
    }
    // The dialog shows no list: the name is added to the list as it is now.
    if (NewSystemMode)
        NoteTableShown(MaterialListPath(m_folder));
    if (NewSystemMode && !AddMaterialIfNew(m_folder, newMaterial, &error) && !error.isEmpty())
        MsgBox(error, MsgExclamation, QStringLiteral("! ATTENTION !"));
    m_rec.Material = newMaterial;
    if (NewSystemMode)
        return;
    const int index = CboKind->currentIndex();
    m_listing = ListTubeSystems(m_folder);
    CboKind->setCurrentIndex(index);
}

// ---- keys, focus, help ----

void FrmTube::MessagesForm(int what)
{
    BeepTwice();
    if (what != 1)
        return;
    const QString rule = QStringLiteral("=================================================");
    const QString text = rule + QLatin1Char('\n') + QStringLiteral("  ... < Ctrl+Home > ---> First Record ...\n")
                         + QStringLiteral("  ... < PgUp > ----------> Previous Record ...\n")
                         + QStringLiteral("  ... < PgDn > ----------> Next Record ...\n")
                         + QStringLiteral("  ... < Ctrl+End > ------> Last Record ...\n") + rule + QLatin1Char('\n');
    MsgBox(text, MsgInformation, QStringLiteral(" ... HELP FOR KEYSTROKES ..."));
}

bool FrmTube::isValueBox(QObject* o) const
{
    return o == Text2 || o == Text4 || o == Text6 || o == Text10 || o == Text12;
}

bool FrmTube::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonDblClick) {
        CmdMakeXL->setVisible(!CmdMakeXL->isVisible());
        return true;
    }
    const QEvent::Type type = event->type();
    // A click has taken the focus from a refused box before its press arrives here: the press
    // is not carried out, and the box is refused.
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && m_refusedBoxLeft) {
        QWidget* left = m_refusedBoxLeft;
        m_refusedBoxLeft.clear();
        if (left->isVisible() && refuseLeaving(left))
            return true;
    }
    if (type != QEvent::KeyPress && type != QEvent::FocusIn && type != QEvent::FocusOut)
        return SunkenForm::eventFilter(watched, event);
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != this)
        return SunkenForm::eventFilter(watched, event);
    if (watched == CboMaterial->lineEdit() && type != QEvent::KeyPress)
        watched = CboMaterial;

    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool ctrl = k->modifiers() & Qt::ControlModifier;
        switch (k->key()) {
        case Qt::Key_PageUp: move(Move::Prev); return true;
        case Qt::Key_PageDown: move(Move::Next); return true;
        case Qt::Key_Home:
            if (ctrl) {
                move(Move::First);
                return true;
            }
            break;
        case Qt::Key_End:
            if (ctrl) {
                move(Move::Last);
                return true;
            }
            break;
        case Qt::Key_F1: MessagesForm(1); return true;
        default: break;
        }
        QObject* target = watched == CboMaterial->lineEdit() ? CboMaterial : watched;
        if (target == CboMaterial && !CboMaterial->view()->isVisible()) {
            m_materialKeyed = true;
            QTimer::singleShot(0, this, [this] { m_materialKeyed = false; });
        }
        const bool leaves = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Return
                            || k->key() == Qt::Key_Enter;
        if (leaves && refuseLeaving(target))
            return true;
        if ((isValueBox(target) || target == Text8 || target == TxtKind) && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            focusNextChild();
            return true;
        }
        if (target == CboMaterial && NewSystemMode && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            if (CboMaterial->currentText().trimmed().isEmpty())
                askForMaterial();
            else
                Text2->setFocus();
            return true;
        }
        return SunkenForm::eventFilter(watched, event);
    }

    if (event->type() == QEvent::FocusIn) {
        if (isValueBox(watched) || watched == Text8) {
            if (NewSystemMode && CurrentTubeRecord == -1 && watched != Text8) {
                // No tube before the material: a click or Tab into a box says so once the
                // name is given (the focus coming back after a box closes says nothing).
                const auto reason = static_cast<QFocusEvent*>(event)->reason();
                const bool byUser = reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason
                                    || reason == Qt::BacktabFocusReason;
                const QString name = TxtKind->text().trimmed();
                if (byUser && !name.isEmpty() && name != m_refusedName)
                    askForMaterial();
                else
                    QTimer::singleShot(0, CboMaterial, [this] { setMessageFocus(CboMaterial); });
            } else if (watched == Text8) {
                if (NewSystemMode)
                    QTimer::singleShot(0, this, [this] { focusNextChild(); });
            } else {
                SelectTextOnFocus(qobject_cast<QLineEdit*>(w), event);
            }
        }
        if (watched == TxtKind)
            TubeSystemName = TxtKind->text().trimmed();
    } else if (event->type() == QEvent::FocusOut) {
        if (isValueBox(watched))
            SelectTextOnFocus(qobject_cast<QLineEdit*>(watched), event);
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return SunkenForm::eventFilter(watched, event);
        if (reason == Qt::MouseFocusReason && refusedNumberBox(watched)) {
            // Said at the click's press, or at once where the press goes to no widget of ours.
            m_refusedBoxLeft = qobject_cast<QWidget*>(watched);
            QTimer::singleShot(0, this, [this] {
                if (QWidget* left = m_refusedBoxLeft; left && left->isVisible()) {
                    m_refusedBoxLeft.clear();
                    refuseLeaving(left);
                }
            });
        }
        if (watched == Text6)
            updateAreaFromInner();
        else if (watched == TxtKind)
            kindLeft();
        else if (watched == CboMaterial)
            materialLeft();
    }
    return SunkenForm::eventFilter(watched, event);
}

void FrmTube::closeEvent(QCloseEvent* event)
{
    m_exiting = true;
    const bool left = m_closing || leaveRecord(true);
    m_exiting = false;
    if (!left && !m_takingBackFailed) {
        event->ignore();
        return;
    }
    // An insertion whose taking back failed stays pending in its undo file (the message said
    // so): the next start takes it back.
    m_closing = true;
    SunkenForm::closeEvent(event);
}
