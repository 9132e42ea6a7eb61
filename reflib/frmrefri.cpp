#include "reflib/frmrefri.h"

#include "common/helpers.h"
#include "common/insertundo.h"
#include "common/showntables.h"
#include "common/ui/formhelpers.h"
#include "common/ui/workbookdialog.h"
#include "platform/appfolder.h"
#include "platform/messages.h"
#include "platform/singleinstance.h"
#include "platform/tablenumber.h"
#include "project/tablecheck.h"
#include "reflib/frmunits.h"
#include "reflib/refimport.h"
#include "reflib/refq1.h"
#include "reflib/refunits.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <functional>

QString NewKryonCaption()
{
    return QStringLiteral("Καταχώρηση Νέου Ψυκτικού Μέσου");
}

QString EndEntryCaption()
{
    return QStringLiteral("ΤΕΛΟΣ ΤΩΝ ΚΑΤΑΧΩΡΗΣΕΩΝ");
}

namespace {

const char* const kDesignLabels[12] = {
    "Temperature of Refrigerant, in  [°C]",
    "Absolute Pressure of Refrigerant, in [KPa]",
    "Manometric Pressure of Refrigerant, in [KPa]",
    "Specific Liquid Volume, in [m³/Kg]",
    "Specific Vapour Volume, in [m³/Kg]",
    "Density of Liquid, in [Kg/m³]",
    "Density of Vapour, in [Kg/m³]",
    "Enthalpy of Liquid, in [KJ/Kg]",
    "Enthalpy of Vapour, in [KJ/Kg]",
    "Latent Enthalpy, in [KJ/Kg]",
    "Specific Entropy of Liquid, in [KJ/Kg.°K]",
    "Specific Entropy of Vapour, in [KJ/Kg.°K]",
};

const QString kDots = QStringLiteral(" ......................................");
constexpr quint32 kGreen = 0x0000FF00;  // &H0000FF00&
constexpr quint32 kYellow = 0x0000FFFF; // &H0000FFFF&
constexpr quint32 kSilver = 0x00C0C0C0;

void beepTwice()
{
    Beep();
    Beep();
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int l, int t, int w, int h)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    PlaceTwips(b, l, t, w, h);
    return b;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption, int l, int t, int w, int h)
{
    auto* x = new QLabel(caption, parent);
    x->setObjectName(QLatin1String(name));
    PlaceTwips(x, l, t, w, h);
    return x;
}

} // namespace

FrmRefri::FrmRefri(QWidget* parent)
    : SunkenForm(parent, TitleBarFlags(TitleBar::MinimiseAndClose))
    , m_folder(AddBackslash(AppFolderPath()))
{
    build();
    // The program's one window: its boxes take the keys again after every message.
    KeepActivationInProgram(this);
    // Start-up: the separators, the work files, empty locked boxes, the list of tables.
    LearnSeparators();
    // An insertion left pending by a run that stopped without ending it is taken back first.
    // Its undo file is the recovery's to remove: when the table cannot be put back, the file
    // stays for the next start, as the message says.
    if (const QString text = RecoverRefInsertion(m_folder); !text.isEmpty())
        MsgBox(text, MsgInformation, windowTitle());
    removeWorkFiles();
    clearBoxes();
    ChkAutoSave->setEnabled(false);
    setFrameTitle(RefFrameTitleNone());
    LblTotal->setText(QStringLiteral("??"));
    CboKryon->show();
    TxtKryon->hide();
    SetBackColor(Shape1, BgrColor(kSilver));
    listTables();
    lockBoxes(true);
    CenterForm(this);
}

void FrmRefri::build()
{
    setObjectName(QStringLiteral("FrmRefri"));
    setWindowTitle(QStringLiteral("Library of Refrigerants"));
    FixSizeTwips(this, 11520, 8280);
    setFont(ArialFont(9));

    SSFrame1 = new QGroupBox(QStringLiteral(" SELECTION of REFRIGERANT "), this);
    SSFrame1->setObjectName(QStringLiteral("SSFrame1"));
    SSFrame1->setFont(ArialFont(9, true));
    PlaceTwips(SSFrame1, 120, 60, 11280, 900);
    CboKryon = new QComboBox(SSFrame1);
    CboKryon->setObjectName(QStringLiteral("CboKryon"));
    PlaceTwips(CboKryon, 240, 360, 2600, 360);
    TxtKryon = new QLineEdit(SSFrame1);
    TxtKryon->setObjectName(QStringLiteral("TxtKryon"));
    TxtKryon->setReadOnly(true);
    PlaceTwips(TxtKryon, 240, 360, 2600, 360);
    Shape1 = new QFrame(SSFrame1);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Shape1->setLineWidth(2);
    PlaceTwips(Shape1, 6420, 270, 4680, 540);
    CmdNewKryon = button(SSFrame1, "CmdNewKryon", QStringLiteral("Enter Data for a New Refrigerant "), 6500, 330, 4520, 420);

    FrameTTL = new QGroupBox(this);
    FrameTTL->setObjectName(QStringLiteral("FrameTTL"));
    FrameTTL->setFont(ArialFont(9, true));
    PlaceTwips(FrameTTL, 120, 1020, 11280, 5700);
    Label1 = label(FrameTTL, "Label1", QStringLiteral("Record Identification Number : "), 240, 330, 2700, 300);
    Lblaa = label(FrameTTL, "Lblaa", QStringLiteral("ID No"), 2940, 330, 900, 300);
    Label2 = label(FrameTTL, "Label2", QStringLiteral("from"), 3900, 330, 500, 300);
    LblTotal = label(FrameTTL, "LblTotal", QStringLiteral("??"), 4440, 330, 900, 300);
    for (QLabel* l : {Lblaa, LblTotal}) {
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setAlignment(Qt::AlignCenter);
    }
    for (int k = 1; k <= 12; ++k) {
        const int top = 720 + (k - 1) * 408;
        auto* lb = new QLineEdit(QString::fromUtf8(kDesignLabels[k - 1]) + kDots, FrameTTL);
        lb->setObjectName(QStringLiteral("Txt%1").arg(2 * k - 1));
        lb->setReadOnly(true);
        lb->setFocusPolicy(Qt::NoFocus);
        lb->setFont(ArialFont(9));
        PlaceTwips(lb, 240, top, 7000, 360);
        auto* b = new NumberEdit(FrameTTL);
        b->setObjectName(QStringLiteral("Txt%1").arg(2 * k));
        // The temperature of a row is a whole degree; the properties take decimals.
        b->setRules({.allowMinus = k <= 3, .allowDecimal = k != 1});
        b->setBoxName(QString::fromUtf8(kDesignLabels[k - 1]));
        b->setFont(ArialFont(9, true));
        SetColors(b, QColor(Qt::black), BgrColor(kGreen));
        PlaceTwips(b, 7320, top, 2160, 360);
        b->installEventFilter(this);
        LabelBox << lb;
        Box << b;
    }
    CmdByDeg = button(FrameTTL, "CmdByDeg", QStringLiteral("Per °C"), 9720, 720, 1320, 420);
    CmdByDeg->hide();
    CmdByDeg->setEnabled(false);
    auto* hiddenCommand = button(this, "SSCommand1", QString(), 0, 0, 100, 100);
    hiddenCommand->hide();

    SSFrame3 = new QGroupBox(this);
    SSFrame3->setObjectName(QStringLiteral("SSFrame3"));
    PlaceTwips(SSFrame3, 120, 6780, 11280, 840);
    CmdFirst = button(SSFrame3, "CmdFirst", QStringLiteral("|<"), 240, 220, 660, 480);
    CmdPrev = button(SSFrame3, "CmdPrev", QStringLiteral("<"), 960, 220, 660, 480);
    CmdNext = button(SSFrame3, "CmdNext", QStringLiteral(">"), 1680, 220, 660, 480);
    CmdLast = button(SSFrame3, "CmdLast", QStringLiteral(">|"), 2400, 220, 660, 480);
    CmdGoTo = button(SSFrame3, "CmdGoTo", QStringLiteral("GoTo"), 3300, 220, 1200, 480);
    CboGoTo = new QComboBox(SSFrame3);
    CboGoTo->setObjectName(QStringLiteral("CboGoTo"));
    PlaceTwips(CboGoTo, 3300, 260, 1200, 360);
    CboGoTo->hide();
    CmdIns = button(SSFrame3, "CmdIns", QStringLiteral("Insertion"), 4740, 220, 1560, 480);
    CmdDel = button(SSFrame3, "CmdDel", QStringLiteral("Deletion"), 6420, 220, 1560, 480);
    CmdOut = button(SSFrame3, "CmdOut", QStringLiteral("EXIT"), 9600, 220, 1440, 480);
    for (QPushButton* b : {CmdFirst, CmdPrev, CmdNext, CmdLast, CmdGoTo, CmdIns, CmdDel, CmdOut})
        b->setFont(ArialFont(9, true));
    ChkAutoSave = new QCheckBox(QStringLiteral("Data Changes are Saved Without Any Warning"), this);
    ChkAutoSave->setObjectName(QStringLiteral("ChkAutoSave"));
    PlaceTwips(ChkAutoSave, 240, 7740, 5400, 300);
    LblVersion = label(this, "LblVersion", QStringLiteral("V. 2020.03.22"), 9720, 7740, 1560, 300);
    // Wide enough for the notice of an import, which names the refrigerant.
    LblWait = label(this, "LblWait", QStringLiteral("... Please Wait ..."), 5760, 7740, 3900, 300);
    LblWait->setAlignment(Qt::AlignCenter);
    LblWait->hide();

    for (QGroupBox* f : {SSFrame1, FrameTTL, SSFrame3})
        f->installEventFilter(this);

    connect(CboKryon, qOverload<int>(&QComboBox::activated), this, &FrmRefri::onChooseRefrigerant);
    connect(CmdFirst, &QPushButton::clicked, this, [this] { onMove(Move::First); });
    connect(CmdPrev, &QPushButton::clicked, this, [this] { onMove(Move::Previous); });
    connect(CmdNext, &QPushButton::clicked, this, [this] { onMove(Move::Next); });
    connect(CmdLast, &QPushButton::clicked, this, [this] { onMove(Move::Last); });
    connect(CmdGoTo, &QPushButton::clicked, this, &FrmRefri::onGoTo);
    connect(CboGoTo, qOverload<int>(&QComboBox::currentIndexChanged), this, &FrmRefri::onGoToChosen);
    connect(CmdIns, &QPushButton::clicked, this, &FrmRefri::onInsert);
    connect(CmdDel, &QPushButton::clicked, this, &FrmRefri::onDelete);
    connect(CmdByDeg, &QPushButton::clicked, this, &FrmRefri::onByDegree);
    connect(CmdNewKryon, &QPushButton::clicked, this, &FrmRefri::onNewKryon);
    connect(CmdOut, &QPushButton::clicked, this, &FrmRefri::onExit);
    connect(ChkAutoSave, &QCheckBox::toggled, this, [this](bool on) { AutoSaveOn = on; });

    setTabOrder(CboKryon, CmdNewKryon);
    QWidget* prev = CmdNewKryon;
    for (NumberEdit* b : Box) {
        setTabOrder(prev, b);
        prev = b;
    }
    for (QWidget* w : {static_cast<QWidget*>(CmdFirst), static_cast<QWidget*>(CmdPrev), static_cast<QWidget*>(CmdNext),
                       static_cast<QWidget*>(CmdLast), static_cast<QWidget*>(CmdGoTo), static_cast<QWidget*>(CmdIns),
                       static_cast<QWidget*>(CmdDel), static_cast<QWidget*>(CmdOut)}) {
        setTabOrder(prev, w);
        prev = w;
    }
    AttachFormTraits(this, FormTrait::EnterMovesNext | FormTrait::SelectAllOnFocus);
    // The window sees every key first.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// ---- work files, list, boxes ---------------------------------------------------------

void FrmRefri::removeWorkFiles()
{
    // Only this program's own scratch file: the tube editor shares the folder, and the undo
    // file is removed only by the insertion or the recovery that is done with it. A copy
    // without its lock leaves it to the copy that holds it.
    if (!TableWriteRefusal().isEmpty())
        return;
    QFile::remove(m_folder + UnitsWorkFileName());
}

void FrmRefri::listTables()
{
    m_listing = ListRefrigerantTables(m_folder);
    m_listing_by_code = true;
    CboKryon->clear();
    CboKryon->addItems(m_listing.Names);
    CboKryon->setCurrentIndex(-1);
    m_listing_by_code = false;
}

RefBoxTexts FrmRefri::boxTexts() const
{
    RefBoxTexts t;
    for (int k = 0; k < kRefBoxes; ++k)
        t[k] = Box[k]->text();
    return t;
}

void FrmRefri::setBoxTexts(const RefBoxTexts& texts)
{
    for (int k = 0; k < kRefBoxes; ++k)
        Box[k]->setText(texts[k]);
}

void FrmRefri::clearBoxes()
{
    for (NumberEdit* b : Box)
        b->clear();
    FilledTexts = {};
}

void FrmRefri::lockBoxes(bool locked)
{
    for (NumberEdit* b : Box)
        b->setReadOnly(locked);
}

void FrmRefri::setDerivedLook(NumberEdit* box, bool derived)
{
    SetColors(box, QColor(Qt::black), BgrColor(derived ? kYellow : kGreen));
    box->setReadOnly(derived);
}

void FrmRefri::showRecord()
{
    Lblaa->setText(NumberToText(RefrigerantRec.RecordID));
    setDerivedLook(Box[2], true);
    setDerivedLook(Box[9], true);
    ShownTexts = RefRecordTexts(RefrigerantRec);
    setBoxTexts(ShownTexts);
    ShownValues = RefSnapshot(RefrigerantRec);
    ShownRow = RefrigerantRec;
    FilledTexts = {};
    m_newRow = false;
}

RefBoxNames FrmRefri::boxNames() const
{
    RefBoxNames names;
    for (int k = 0; k < kRefBoxes; ++k)
        names[k] = LabelBox[k]->text().section(QLatin1Char(','), 0, 0).trimmed();
    return names;
}

// The box the user types for box k: the box itself, or, for a locked box worked out from
// another (the gauge pressure, the latent heat, the volumes or densities of an entry), the
// box it is worked out from.
int FrmRefri::typedBoxFor(int k) const
{
    if (!Box[k - 1]->isReadOnly())
        return k;
    switch (k) {
    case 3: return 2;
    case 10: return Box[7]->text().trimmed().isEmpty() ? 8 : 9;
    case 4:
    case 5: return k + 2;
    case 6:
    case 7: return k - 2;
    default: return k;
    }
}

// Asks for the first of the boxes `which` that holds no value (empty, or no number as a
// whole: "-", "."), by its name, with the focus in the box to type: a value is never stored
// as 0 because its box was left empty. A locked box worked out from another is asked for
// through that other, which comes first; one left empty because its partner holds 0 is
// refused as the 0 it is. False when a box was asked for.
bool FrmRefri::valuesPresent(const RefBoxesTyped& which, const QString& lead, const QString& advice)
{
    const RefBoxTexts texts = boxTexts();
    const RefBoxNames names = boxNames();
    auto holdsNumber = [&](int k) {
        double v = 0;
        return ReadNumberText(texts[k - 1], v);
    };
    auto ask = [&](int k, const QString& what) {
        beepTwice();
        MsgBox(QStringLiteral("%1: %2 %3\n\nThe row is not stored.").arg(lead, what, advice), MsgExclamation,
               windowTitle());
        FocusRefusedBox(Box[k - 1]);
        return false;
    };
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 1; k <= kRefBoxes; ++k) {
            const bool derived = typedBoxFor(k) != k;
            if (!which[k - 1] || derived != (pass == 1) || holdsNumber(k))
                continue;
            const int to = typedBoxFor(k);
            const QString text = texts[k - 1].trimmed();
            if (text.isEmpty() && to != k && holdsNumber(to) && TextToNumber(texts[to - 1]) == 0)
                return ask(to, QStringLiteral("\"%1\" cannot be 0: the program divides by it.").arg(names[to - 1]));
            // An empty worked-out box whose own box is empty too: that box is the one named.
            const int named = to != k && texts[to - 1].trimmed().isEmpty() ? to : k;
            if (text.isEmpty())
                return ask(to, QStringLiteral("\"%1\" is empty.").arg(names[named - 1]));
            const TypedNumber typed = ReadTypedNumber(text);
            if (typed.reading == TypedReading::Ambiguous)
                return ask(to, QStringLiteral("\"%1\" holds \"%2\", which reads two ways: ").arg(names[k - 1], text)
                                  + TwoReadingsText(typed));
            return ask(to, QStringLiteral("\"%1\" holds \"%2\", which is not a number.").arg(names[k - 1], text));
        }
    return true;
}

QString FrmRefri::notWholeDegreeText() const
{
    return QStringLiteral("\"%1\" in \"%2\" is not a whole degree: the rows of a refrigerant table stand at whole "
                          "degrees, one row to a degree.\n\nType the temperature in whole degrees. The row is not "
                          "stored.")
        .arg(Box[0]->text().trimmed(), boxNames()[0]);
}

bool FrmRefri::temperatureIsWhole()
{
    double t = 0;
    if (Box[0]->reading(t) != NumberReading::NotWhole)
        return true;
    beepTwice();
    MsgBox(notWholeDegreeText(), MsgExclamation, windowTitle());
    FocusRefusedBox(Box[0]);
    return false;
}

QString FrmRefri::leavingRefusal(NumberEdit* box) const
{
    const int k = int(Box.indexOf(box)) + 1;
    if (k < 1 || !FieldsUnlocked || box->isReadOnly())
        return QString();
    double v = 0;
    const NumberReading reading = box->reading(v);
    if (k == 1 && reading == NumberReading::NotWhole)
        return notWholeDegreeText();
    const QString name = boxNames()[k - 1];
    if (reading != NumberReading::Number && reading != NumberReading::Empty)
        return NumberReadingMessage(reading, box->text(), name, box->rules());
    if (reading != NumberReading::Number || v != 0)
        return QString();
    // The pressure, volumes and densities are divided by: a 0 typed is refused here, a 0 the
    // row already held is left to the row's own check.
    const bool typed = NewRefrigerantMode || m_newRow || !ShownValues || RefBoxEdited(box->text(), ShownTexts[k - 1]);
    RefBoxTexts only;
    only.fill(QStringLiteral("1"));
    only[k - 1] = box->text();
    if (!typed || ZeroDivisorBox(only) != k)
        return QString();
    return QStringLiteral("\"%1\" cannot be 0: the program divides by it.\n\nType its value.").arg(name);
}

bool FrmRefri::refuseLeaving(NumberEdit* box)
{
    const QString text = leavingRefusal(box);
    if (text.isEmpty())
        return false;
    beepTwice();
    MsgBox(text, MsgExclamation, windowTitle());
    FocusRefusedBox(box);
    return true;
}

bool FrmRefri::sayRefusalOfBoxLeft()
{
    NumberEdit* box = m_refusedBoxLeft;
    m_refusedBoxLeft.clear();
    return box && box->isVisible() && refuseLeaving(box);
}

// The row just inserted, read from its boxes: every box must have been typed in (or filled
// from a box typed in), since none of its values is taken from a neighbour. False, with the
// empty box named and given the focus, when one is empty.
bool FrmRefri::readNewRow(RefrigerantRecord& row)
{
    RefBoxesTyped all;
    all.fill(true);
    if (!valuesPresent(all, QStringLiteral("The new row %1 is not complete").arg(CurrentRefRecord),
                       QStringLiteral("Type every value of the row, or take the insertion back with CANCEL.")))
        return false;
    if (!temperatureIsWhole())
        return false;
    QString why;
    if (!ReadRefTexts(boxTexts(), CurrentRefRecord, ShownRow.RefKind, InputFactors, row, &why)) {
        MsgBox(why, MsgExclamation, windowTitle());
        return false;
    }
    return true;
}

bool FrmRefri::readFormIntoRecord()
{
    QString error;
    if (!ReadRefTexts(boxTexts(), CurrentRefRecord, NewRefrigerantName, InputFactors, RefrigerantRec, &error)) {
        MsgBox(error, MsgExclamation, windowTitle());
        return false;
    }
    return true;
}

bool FrmRefri::readRow(const QString& path, int n, bool forShowing)
{
    QVector<RefrigerantRecord> rows;
    QString error;
    if (forShowing)
        NoteTableShown(path);
    if (!LoadRefTable(path, rows, &error)) {
        MsgBox(error, MsgExclamation, windowTitle());
        return false;
    }
    RefRecordCount = rows.size();
    if (n < 1 || n > rows.size())
        return false;
    RefrigerantRec = rows[n - 1];
    return true;
}

void FrmRefri::showTotal(int count)
{
    LblTotal->setText(NumberToText(count));
}

void FrmRefri::setFrameTitle(const QString& title)
{
    FrameTTL->setTitle(title);
}

// The save-on-leave step: false when the row may not be left (a value that cannot be stored,
// or a failed write, the taking back of an insertion included): the caller then stays, and a
// pending insertion stays pending with its undo. When the row may be left, a pending insertion
// is settled: completed when its row was stored, taken back when it was not (IGNORE, or
// nothing typed), so the table never keeps the placeholder copy of the row before it.
// *takenBack tells the caller the row is gone.
bool FrmRefri::saveShownRecord(bool* takenBack)
{
    if (takenBack)
        *takenBack = false;
    m_takingBackFailed = false;
    bool stored = false;
    if (!storeShownRecord(stored))
        return false;
    if (!m_pending.isPending())
        return true;
    if (stored) {
        KeepRefInsertion(m_folder, m_pending);
    } else if (!takeInsertionBack()) {
        if (m_pending.isPending())
            return false;
    } else if (takenBack) {
        *takenBack = true;
    }
    insertionChanged();
    return true;
}

// Takes the pending insertion back. When that fails it is said; the insertion stays pending
// with its undo file unless nothing can take it back any more (its copy lost).
bool FrmRefri::takeInsertionBack()
{
    QString error;
    if (CancelRefInsertion(m_folder, RefFilePath, m_pending, &error, m_exiting))
        return true;
    m_takingBackFailed = m_pending.isPending();
    MsgBox(error, MsgExclamation, windowTitle());
    if (m_pending.isPending()) {
        // The new row holds nothing of its own yet: its boxes stay empty, whatever was typed.
        clearBoxes();
    } else {
        // The row stays in the table as any other, and is shown as the table holds it.
        m_newRow = false;
        if (readRow(RefFilePath, CurrentRefRecord))
            showRecord();
    }
    insertionChanged();
    return false;
}

void FrmRefri::sayNotWritten(const QString& error, bool typedStay)
{
    if (NewRefrigerantMode && TableChangedSinceShown(m_folder + NewRefFileName)) {
        MsgBox(error, MsgExclamation, windowTitle());
        showEntryTableAnew();
        return;
    }
    const bool changed = !NewRefrigerantMode && TableChangedSinceShown(RefFilePath);
    MsgBox(error + (typedStay && !changed ? QStringLiteral(" The values typed stay in the window.") : QString()),
           MsgExclamation, windowTitle());
    if (changed)
        showTableAnew();
}

// The table of an entry, after a write refused because another copy (or another program)
// made or changed it meanwhile. A new refrigerant whose table name was taken goes on under a
// free one; rows added to a listed refrigerant go on after the rows its table holds now. The
// row typed stays in the boxes, to be stored again.
void FrmRefri::showEntryTableAnew()
{
    const QString path = m_folder + NewRefFileName;
    if (m_newEntryTable) {
        const QString name = ::NewRefFileName(m_folder, int(ListRefrigerantTables(m_folder).Names.size()));
        if (name.isEmpty())
            return;
        NewRefFileName = name;
        NoteTableShown(m_folder + name);
        MsgBox(QStringLiteral("The new refrigerant is stored as the table \"%1\" instead: store its row again.").arg(name),
               MsgInformation, windowTitle());
        return;
    }
    NoteTableShown(path);
    RefRecordCount = RefRowCount(path);
    CurrentRefRecord = int(RefRecordCount) + 1;
    Lblaa->setText(NumberToText(CurrentRefRecord));
    showTotal(RefRecordCount);
}

// The open table as it is on disk now, at the row shown before (or the last), after a write
// refused because it changed since it was shown.
void FrmRefri::showTableAnew()
{
    const int at = CurrentRefRecord;
    const QString file = RefFileName;
    listTables();
    const int index = RefNameIndexOfFile(m_listing, file);
    m_listing_by_code = true;
    CboKryon->setCurrentIndex(index);
    m_listing_by_code = false;
    if (index < 0) {
        endPendingInsertion();
        RefFileName.clear();
        RefFilePath.clear();
        CurrentRefRecord = 0;
        ShownValues.reset();
        clearBoxes();
        Lblaa->setText(QStringLiteral("ID No"));
        setFrameTitle(RefFrameTitleNone());
        return;
    }
    ChosenRefName = CboKryon->itemText(index).trimmed();
    openTable(file);
    if (at > 1 && RefRecordCount > 1 && readRow(RefFilePath, qMin(at, int(RefRecordCount)))) {
        CurrentRefRecord = qMin(at, int(RefRecordCount));
        showRecord();
    }
}

// The caption of CmdIns and the jump follow whether an insertion is pending.
void FrmRefri::insertionChanged()
{
    const bool pending = m_pending.isPending();
    CmdIns->setText(pending ? QStringLiteral("CANCEL") : QStringLiteral("Insertion"));
    CmdGoTo->setEnabled(!pending);
    CboGoTo->setEnabled(!pending);
    if (!RefFilePath.isEmpty())
        RefRecordCount = RefRowCount(RefFilePath);
    showTotal(RefRecordCount);
}

bool FrmRefri::storeShownRecord(bool& stored)
{
    stored = false;
    if (NewRefrigerantMode || RefFilePath.isEmpty() || !ShownValues || CurrentRefRecord < 1)
        return true;
    // The box still holding the focus (the close box, a key) has its derived values worked
    // out as if it had been left, so the row stored is whole.
    if (auto* focused = qobject_cast<NumberEdit*>(QApplication::focusWidget()); focused && Box.contains(focused))
        onLeaveBox(int(Box.indexOf(focused)) + 1);
    // A typed absolute pressure takes its gauge pressure along even when its box was never left
    // (a window that did not hold the focus): a stored row never keeps the old gauge pressure.
    if (RefBoxEdited(Box[1]->text(), ShownTexts[1]) && !RefBoxEdited(Box[2]->text(), ShownTexts[2]))
        if (const QString gauge = GaugeTextFor(Box[1]->text(), InputFactors[1], InputFactors[2]); !gauge.isEmpty())
            Box[2]->setText(gauge);
    const RefrigerantRecord before = RefrigerantRec;
    // Only the boxes the user changed are read: the others, the title and the name stay as
    // the row holds them, and a row nobody touched is never written. A row just inserted
    // holds nothing of its own yet: every box is read, and one left empty is asked for.
    RefrigerantRecord row = ShownRow;
    RefBoxesTyped typed{};
    const RefBoxTexts texts = boxTexts();
    for (int k = 0; k < kRefBoxes; ++k)
        typed[k] = m_newRow ? !texts[k].trimmed().isEmpty() : RefBoxEdited(texts[k], ShownTexts[k]);
    if (std::find(typed.begin(), typed.end(), true) == typed.end())
        return true;
    if (m_newRow) {
        if (!readNewRow(row))
            return false;
    } else {
        // A value erased (or left as "-") is asked for, never stored as 0.
        if (!valuesPresent(typed, QStringLiteral("The row %1").arg(CurrentRefRecord),
                           QStringLiteral("Type its value, or the value the row holds.")))
            return false;
        if (typed[0] && !temperatureIsWhole())
            return false;
        QString why;
        if (!ApplyRefEdits(texts, ShownTexts, InputFactors, row, nullptr, &why)) {
            MsgBox(why, MsgExclamation, windowTitle());
            return false;
        }
    }
    RefrigerantRec = row;
    if (!AutoSaveOn) {
        const QString answer = ShowRefChangesDialog(m_newRow ? RefNewRowLines(CurrentRefRecord, RefrigerantRec)
                                                             : RefChangeLines(*ShownValues, RefrigerantRec),
                                                    this);
        if (answer == QLatin1String("DON'T SAVEIT"))
            return true;
    }
    if (const int zero = ZeroDivisorBox(boxTexts())) {
        MsgBox(QStringLiteral("%1 cannot be 0: the program divides by it. The row is not stored.")
                   .arg(LabelBox[zero - 1]->text().section(QLatin1Char(','), 0, 0)),
               MsgExclamation, windowTitle());
        RefrigerantRec = before;
        Box[zero - 1]->setFocus();
        return false;
    }
    // The lock, and another copy's change of the table, first: the rule below reads the row's
    // neighbours on disk, which are no longer the ones shown once a row before it was deleted
    // there.
    if (const QString blocked = TableWriteBlock(QStringLiteral("refrigerant table"), RefFilePath);
        !blocked.isEmpty()) {
        RefrigerantRec = before;
        sayNotWritten(blocked, true);
        return false;
    }
    // The same rule as the import's: the row among its neighbours.
    QVector<RefrigerantRecord> rows;
    QString readError;
    if (!LoadRefTable(RefFilePath, rows, &readError)) {
        MsgBox(readError, MsgExclamation, windowTitle());
        RefrigerantRec = before;
        return false;
    }
    if (const RefRowCheck refused = CheckRefRowAmong(QFileInfo(RefFilePath).fileName(), rows, CurrentRefRecord,
                                                     RefrigerantRec, boxNames(), typed);
        !refused.ok()) {
        beepTwice();
        MsgBox(refused.message + QStringLiteral("\n\nThe row is not stored."), MsgExclamation, windowTitle());
        RefrigerantRec = before;
        Box[refused.box - 1]->setFocus();
        return false;
    }
    QString error;
    if (!StoreRefRow(RefFilePath, CurrentRefRecord, RefrigerantRec, TableRefKind, &error)) {
        RefrigerantRec = before;
        sayNotWritten(error, true);
        return false;
    }
    RefRecordCount = RefRowCount(RefFilePath);
    stored = true;
    // The new row, stored, is a row like any other: shown as stored (a move that stays on it,
    // Previous at row 1, compares later typing with it).
    if (m_newRow && readRow(RefFilePath, CurrentRefRecord))
        showRecord();
    return true;
}

// Leaving the open table (another table, EXIT, the close box): the shown row is saved first,
// then a table whose temperatures do not rise 1 °C from row to row is named, and the builder
// offered, since the main program finds a temperature's row by whole degree.
bool FrmRefri::leaveTable()
{
    if (RefFilePath.isEmpty())
        return true;
    if (!saveShownRecord())
        return false;
    // An insertion that a start could not take back (a full disk) is still in the table: its
    // placeholder row is no row of the user's to warn about, and the next start takes it back.
    if (const QString held = UndoFileTable(m_folder, RefUndoFileName());
        !held.isEmpty() && held.compare(RefFileName, Qt::CaseInsensitive) == 0) {
        MsgBox(QStringLiteral("The table of < %1 > (\"%2\") still holds the new row of an insertion that could not be "
                              "taken back: its copy \"%3\" is kept, and the next start of Kryons takes the insertion "
                              "back, before anything else.")
                   .arg(TableRefKind.trimmed(), RefFileName, RefUndoFileName()),
               MsgInformation, windowTitle());
        return true;
    }
    QVector<RefrigerantRecord> rows;
    if (!LoadRefTable(RefFilePath, rows) || RisesByOneDegree(rows))
        return true;
    bool gaps = false;
    for (int i = 1; i < rows.size(); ++i)
        gaps = gaps || rows[i].SatTemp - rows[i - 1].SatTemp > 1;
    const QString name = TableRefKind.trimmed();
    if (!gaps) {
        MsgBox(QStringLiteral("The temperatures of < %1 > do not rise from row to row: the main program reads its "
                              "table by whole degree and will find wrong rows.")
                   .arg(name),
               MsgExclamation, windowTitle());
        return true;
    }
    const int a = MsgBox(QStringLiteral("The temperatures of < %1 > do not rise by exactly 1 °C from row to row, while "
                                        "the main program reads the table by whole degree.\n\n"
                                        "Fill the table out to whole degrees now (Per °C) ?")
                             .arg(name),
                         MsgQuestion | MsgYesNo, windowTitle());
    if (a == AnswerYes) {
        QString error;
        if (!BuildOneDegreeTable(RefFilePath, &error))
            sayNotWritten(error, false);
    }
    return true;
}

void FrmRefri::endPendingInsertion()
{
    m_newRow = false;
    KeepRefInsertion(m_folder, m_pending);
    insertionChanged();
}

// ---- opening a table -----------------------------------------------------------------

void FrmRefri::onChooseRefrigerant(int index)
{
    if (m_listing_by_code || index < 0)
        return;
    const QString name = CboKryon->itemText(index).trimmed();
    if (name == ChosenRefName && !RefFilePath.isEmpty())
        return;
    if (!leaveTable()) {
        // The shown row stays: so does the list's choice.
        m_listing_by_code = true;
        CboKryon->setCurrentIndex(RefNameIndexOfFile(m_listing, RefFileName));
        m_listing_by_code = false;
        return;
    }
    ChosenRefName = name;
    openTable(m_listing.fileOfName(index));
}

void FrmRefri::openTable(const QString& fileName)
{
    endPendingInsertion();
    FieldsUnlocked = true;
    lockBoxes(false);
    ChkAutoSave->setEnabled(true);
    ChkAutoSave->setChecked(false);
    AutoSaveOn = false;
    RefFileName = fileName;
    RefFilePath = m_folder + fileName;
    CurrentRefRecord = 1;
    ShownValues.reset();
    if (!readRow(RefFilePath, 1)) {
        // An empty (or unreadable) table: nothing to show, nothing to save.
        CurrentRefRecord = 0;
        TableRefKind = ChosenRefName;
        clearBoxes();
        Lblaa->setText(QStringLiteral("ID No"));
        setFrameTitle(RefFrameTitle(ChosenRefName));
        showTotal(RefRecordCount);
        return;
    }
    TableRefKind = RefrigerantRec.RefKind;
    setFrameTitle(RefFrameTitle(RefrigerantRec.RefKind));
    showTotal(RefRecordCount);
    showRecord();
    CmdGoTo->show();
    CboGoTo->hide();
    sayTableFault();
}

// A damaged table, which the main program refuses, is said as it says it when the table is
// opened; the table stays open as it is, to be mended, and nothing of it is written. Missing
// degrees are said when the table is left, where the builder that fills them is offered. A
// table that still holds an insertion the start could not take back (said at the start, its
// undo file kept) is not said again: its repeated row is the placeholder the next start removes.
void FrmRefri::sayTableFault()
{
    if (const QString held = UndoFileTable(m_folder, RefUndoFileName());
        !held.isEmpty() && held.compare(RefFileName, Qt::CaseInsensitive) == 0)
        return;
    QVector<RefrigerantRecord> rows;
    if (!LoadRefTable(RefFilePath, rows))
        return;
    const QString bad = CheckRefrigerantTableAsRead(RefFileName, rows, false);
    if (bad.isEmpty())
        return;
    Beep();
    MsgBox(QStringLiteral("%1\n\nThe main program refuses a calculation on this table. It is shown as it is, to be "
                          "mended; nothing in it was changed.")
               .arg(bad),
           MsgExclamation, windowTitle());
}

// ---- moves ---------------------------------------------------------------------------

void FrmRefri::onMove(Move m)
{
    if (!NewRefrigerantMode && (CboKryon->currentIndex() < 0 || RefFilePath.isEmpty()))
        return;
    CmdGoTo->show();
    CboGoTo->hide();
    if (NewRefrigerantMode) {
        entryMove(m);
        return;
    }
    if (m == Move::Last && CurrentRefRecord == RefRecordCount && !m_pending.isPending())
        return;
    if (CurrentRefRecord < 1)
        return;
    bool takenBack = false;
    if (!saveShownRecord(&takenBack))
        return;
    int n = CurrentRefRecord;
    switch (m) {
    case Move::First: n = 1; break;
    case Move::Previous: n = qMax(1, n - 1); break;
    // A new row taken back: the row that followed it is back at its place.
    case Move::Next: n = qMin(RefRecordCount, takenBack ? n : n + 1); break;
    case Move::Last: n = RefRecordCount; break;
    }
    if (n == CurrentRefRecord && !takenBack)
        return; // at an end: the save ran, the window stays
    if (readRow(RefFilePath, n)) {
        CurrentRefRecord = n;
        showRecord();
    }
}

void FrmRefri::entryMove(Move m)
{
    const QString path = m_folder + NewRefFileName;
    if (m == Move::Next) {
        appendEntryRow();
        return;
    }
    const int count = RefRowCount(path);
    if (count < 1)
        return; // nothing stored yet: nothing to show
    int n = CurrentRefRecord;
    if (m == Move::First)
        n = 1;
    else if (m == Move::Previous)
        n = qBound(1, n - 1, count);
    else
        n = count;
    if (readRow(path, n)) {
        CurrentRefRecord = n;
        showRecord();
    }
}

// ---- the jump to a row number ----------------------------------------------------------

void FrmRefri::onGoTo()
{
    if (!NewRefrigerantMode && (CboKryon->currentIndex() < 0 || RefFilePath.isEmpty()))
        return;
    if (!CmdGoTo->isEnabled())
        return; // a pending insertion
    CmdGoTo->hide();
    CboGoTo->show();
    GoToSetByCode = true;
    CboGoTo->clear();
    const int total = NewRefrigerantMode ? RefRowCount(m_folder + NewRefFileName) : RefRecordCount;
    for (int i = 1; i <= total; ++i)
        CboGoTo->addItem(NumberToText(i));
    CboGoTo->setCurrentIndex(CurrentRefRecord >= 1 && CurrentRefRecord <= total ? CurrentRefRecord - 1 : -1);
    GoToSetByCode = false;
    CboGoTo->setFocus();
}

void FrmRefri::onGoToChosen(int index)
{
    if (GoToSetByCode || index < 0)
        return;
    const int n = int(TextToNumber(CboGoTo->itemText(index)));
    auto done = [this] {
        CboGoTo->hide();
        CmdGoTo->show();
    };
    if (n == CurrentRefRecord) {
        done();
        return;
    }
    const QString path = NewRefrigerantMode ? m_folder + NewRefFileName : RefFilePath;
    if (n < 1 || n > RefRowCount(path)) {
        done(); // a number beyond the table (the list was built before a deletion)
        return;
    }
    if (!NewRefrigerantMode && !saveShownRecord())
        return;
    if (readRow(path, n)) {
        CurrentRefRecord = n;
        showRecord();
    }
    done();
}

// ---- insertion and deletion --------------------------------------------------------------

void FrmRefri::onInsert()
{
    if (NewRefrigerantMode || RefFilePath.isEmpty() || CboKryon->currentIndex() < 0 || CurrentRefRecord < 1)
        return;
    QString error;
    if (m_pending.isPending()) {
        CmdGoTo->show();
        CboGoTo->hide();
        if (!takeInsertionBack() && m_pending.isPending())
            return; // the new row stays, pending, for the next try
        m_newRow = false;
        if (readRow(RefFilePath, qMin(CurrentRefRecord, qMax(1, RefRowCount(RefFilePath)))))
            showRecord();
        insertionChanged();
        beepTwice();
        return;
    }
    if (!saveShownRecord())
        return;
    CboGoTo->setEnabled(false);
    CmdGoTo->show();
    CboGoTo->hide();
    CmdGoTo->setEnabled(false);
    const int c = CurrentRefRecord;
    // The new row starts as a copy of the row before it (of the current row at row 1).
    RefrigerantRecord placeholder;
    if (!readRow(RefFilePath, c > 1 ? c - 1 : c, false)) {
        CmdGoTo->setEnabled(true);
        CboGoTo->setEnabled(true);
        return;
    }
    placeholder = RefrigerantRec;
    if (!InsertRefRow(m_folder, RefFilePath, c, placeholder, TableRefKind, m_pending, &error)) {
        CmdGoTo->setEnabled(true);
        CboGoTo->setEnabled(true);
        sayNotWritten(error, false);
        return;
    }
    clearBoxes();
    // The new row shows nothing and takes nothing from the row it was copied from: a value
    // is stored only when typed, however it compares with the rows around it.
    ShownRow = placeholder;
    ShownTexts = {};
    FilledTexts = {};
    m_newRow = true;
    insertionChanged();
    Box[0]->setFocus();
    beepTwice();
}

void FrmRefri::onDelete()
{
    if (NewRefrigerantMode || RefFilePath.isEmpty() || CboKryon->currentIndex() < 0 || CurrentRefRecord < 1)
        return;
    bool takenBack = false;
    if (!saveShownRecord(&takenBack))
        return;
    if (takenBack) {
        // Deleting the new row is taking its insertion back: the row the user saw is gone.
        if (readRow(RefFilePath, qMin(CurrentRefRecord, qMax(1, RefRowCount(RefFilePath)))))
            showRecord();
        return;
    }
    // Another copy's change of the table first: the row shown may no longer be the one at its
    // place on disk, which is the one a deletion would take away.
    if (const QString blocked = TableWriteBlock(QStringLiteral("refrigerant table"), RefFilePath); !blocked.isEmpty()) {
        sayNotWritten(blocked, false);
        return;
    }
    const int c = CurrentRefRecord;
    for (int i = 0; i < 4; ++i)
        Beep();
    const QString line1 = QStringLiteral("!! Record ID Νο : < %1 >, WILL BE DELETED !!").arg(c);
    const QString line2 = QString(qAbs(line1.size() - 15) / 2, QLatin1Char(' ')) + QStringLiteral("Are you sure ??");
    if (MsgBox(line1 + QLatin1Char('\n') + line2, MsgStopYesNo, QStringLiteral("  ! !   ATTENTION   ! ! ")) != AnswerYes)
        return;
    QString error;
    if (!DeleteRefRow(RefFilePath, c, &error)) {
        sayNotWritten(error, false);
        return;
    }
    sayGapLeftByDeletion(c);
    RefRecordCount = RefRowCount(RefFilePath);
    showTotal(RefRecordCount);
    if (RefRecordCount == 0) {
        CurrentRefRecord = 0;
        ShownValues.reset();
        clearBoxes();
        Lblaa->setText(QStringLiteral("ID No"));
        return;
    }
    CurrentRefRecord = qMin(c, RefRecordCount);
    if (readRow(RefFilePath, CurrentRefRecord))
        showRecord();
}

// A row deleted between two others leaves the table without its degree, which the main
// program's calculation needs (it reads the table by whole degree): said at once, naming the
// refrigerant and the missing temperatures, with the ways to mend it.
void FrmRefri::sayGapLeftByDeletion(int deleted)
{
    QVector<RefrigerantRecord> rows;
    if (deleted < 2 || !LoadRefTable(RefFilePath, rows) || deleted > rows.size())
        return;
    const int lo = rows[deleted - 2].SatTemp;
    const int hi = rows[deleted - 1].SatTemp;
    if (hi - lo <= 1)
        return;
    const QString missing = hi - lo == 2 ? QStringLiteral("%1 °C").arg(lo + 1)
                                         : QStringLiteral("%1 to %2 °C").arg(lo + 1).arg(hi - 1);
    Beep();
    MsgBox(QStringLiteral("The table of < %1 > now has no row for %2: its row %3 holds %4 °C and row %5 %6 °C.\n\n"
                          "The main program reads a refrigerant table by whole degree and refuses a calculation "
                          "on a table with a gap. Enter the row again (Insertion), or fill the table out to whole "
                          "degrees (\"Per °C\"), which is offered when you leave the table.")
               .arg(TableRefKind.trimmed(), missing)
               .arg(deleted - 1)
               .arg(lo)
               .arg(deleted)
               .arg(hi),
           MsgExclamation, windowTitle());
}

// ---- the one-degree builder ---------------------------------------------------------------

void FrmRefri::onByDegree()
{
    if (RefFilePath.isEmpty() || CboKryon->currentIndex() < 0 || NewRefrigerantMode)
        return;
    // The typed values of the shown row are saved (after the question) before the rebuild.
    if (!saveShownRecord())
        return;
    endPendingInsertion();
    QString error;
    if (!BuildOneDegreeTable(RefFilePath, &error)) {
        sayNotWritten(error, false);
        return;
    }
    ByDegShown = false;
    CmdByDeg->hide();
    CmdByDeg->setEnabled(false);
    CurrentRefRecord = 1;
    if (readRow(RefFilePath, 1)) {
        setFrameTitle(RefFrameTitle(RefrigerantRec.RefKind));
        showTotal(RefRecordCount);
        showRecord();
    }
}

void FrmRefri::flipByDegree()
{
    ByDegShown = !ByDegShown;
    CmdByDeg->setVisible(ByDegShown);
    CmdByDeg->setEnabled(ByDegShown);
}

// ---- keys, mouse, leaving -------------------------------------------------------------------

void FrmRefri::MessagesForm(int alfa)
{
    beepTwice();
    if (alfa != 1)
        return;
    const QString eq(58, QLatin1Char('='));
    const QString text = eq + QLatin1Char('\r') + QStringLiteral("  ... < Ctrl+Home > ---> Πρώτη Καταχώρηση ...\r") +
                         QStringLiteral("  ... < PgUp > ----------> Προηγούμενη Καταχώρηση ...\r") +
                         QStringLiteral("  ... < PgDn > ----------> Επόμενη Καταχώρηση ...\r") +
                         QStringLiteral("  ... < Ctrl+End > ------> Τελευταία Καταχώρηση ...\r") +
                         QStringLiteral("  ... < F5 > ---------------> Πήγαινε στην καταχώρηση, με α/α... (GoTo) ...\r") +
                         eq + QLatin1Char('\r');
    MsgBox(text, MsgInformation, QStringLiteral(" ... KEYBOARD's KEYS HELP ..."));
}

void FrmRefri::keyPressEvent(QKeyEvent* e)
{
    if (!eventFilter(this, e))
        SunkenForm::keyPressEvent(e);
}

bool FrmRefri::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool ctrl = k->modifiers() & Qt::ControlModifier;
        std::function<void()> act;
        switch (k->key()) {
        case Qt::Key_PageUp: act = [this] { onMove(Move::Previous); }; break;
        case Qt::Key_PageDown: act = [this] { onMove(Move::Next); }; break;
        case Qt::Key_Home:
            if (ctrl)
                act = [this] { onMove(Move::First); };
            break;
        case Qt::Key_End:
            if (ctrl)
                act = [this] { onMove(Move::Last); };
            break;
        case Qt::Key_F5: act = [this] { onGoTo(); }; break;
        case Qt::Key_F1: act = [this] { MessagesForm(1); }; break;
        default: break;
        }
        if (act) {
            if (e->type() == QEvent::ShortcutOverride) {
                e->accept(); // the key comes to the window, not to a box's own shortcut
                return true;
            }
            // A move away from a box whose text is refused stops at the box, with its message.
            if (k->key() != Qt::Key_F1 && refuseLeaving(qobject_cast<NumberEdit*>(QApplication::focusWidget())))
                return true;
            // The derived value of the box being left is worked out before the command.
            if (auto* box = qobject_cast<NumberEdit*>(QApplication::focusWidget()))
                onLeaveBox(int(Box.indexOf(box)) + 1);
            act();
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress && watched == QApplication::focusWidget()) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        const bool leaves = key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter;
        if (leaves && refuseLeaving(qobject_cast<NumberEdit*>(watched)))
            return true;
    }
    // A click has taken the focus before the press arrives here: the press is not carried
    // out, and the box it left is refused.
    if ((e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) && sayRefusalOfBoxLeft())
        return true;
    if (e->type() == QEvent::FocusOut) {
        auto* box = qobject_cast<NumberEdit*>(watched);
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        if (box && Box.contains(box) && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // Nothing is worked out from a text that is refused. Left by a click, the refusal
            // is said at the press (or at once, when the press goes elsewhere); left as the
            // program moves the focus, it is said when the row is stored.
            if (leavingRefusal(box).isEmpty()) {
                onLeaveBox(int(Box.indexOf(box)) + 1, reason);
            } else if (reason == Qt::MouseFocusReason) {
                m_refusedBoxLeft = box;
                QTimer::singleShot(0, this, [this] { sayRefusalOfBoxLeft(); });
            }
        }
    }
    if (watched == SSFrame1 || watched == FrameTTL || watched == SSFrame3) {
        if (e->type() == QEvent::MouseButtonPress)
            mousePressEvent(static_cast<QMouseEvent*>(e));
        else if (e->type() == QEvent::MouseButtonDblClick) {
            mouseDoubleClickEvent(static_cast<QMouseEvent*>(e));
            return true;
        }
    }
    return SunkenForm::eventFilter(watched, e);
}

void FrmRefri::mousePressEvent(QMouseEvent* e)
{
    LastMouseButton = e->button() == Qt::RightButton ? 2 : e->button() == Qt::MiddleButton ? 4 : 1;
    SunkenForm::mousePressEvent(e);
}

void FrmRefri::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton)
        LastMouseButton = 2;
    if (LastMouseButton == 2)
        flipByDegree();
}

// The values worked out when the user leaves box k, in the table's units and shown back in
// the units of the box it goes to.
void FrmRefri::onLeaveBox(int k, Qt::FocusReason reason)
{
    if (!FieldsUnlocked || k < 1)
        return;
    NumberEdit* box = Box[k - 1];
    // A box the window filled as the partner of a typed value: the typed value stands, and
    // nothing is worked out back from its rounded partner.
    if (!FilledTexts[k - 1].isEmpty() && box->text() == FilledTexts[k - 1])
        return;
    // An empty box of a new row: nothing typed, nothing to work out.
    if (m_newRow && box->text().trimmed().isEmpty())
        return;
    // A box of a shown row left as it was shown (or retyped back to it): its partners show
    // the row's own values again, never values worked out from the shown text, nor values
    // that followed an earlier typing of this box.
    if (!NewRefrigerantMode && !m_newRow && ShownValues && !RefBoxEdited(box->text(), ShownTexts[k - 1])) {
        auto restore = [this](int to) { Box[to - 1]->setText(ShownTexts[to - 1]); };
        switch (k) {
        case 2: restore(3); break;
        case 4:
        case 5: restore(k + 2); break;
        case 6:
        case 7: restore(k - 2); break;
        case 8:
        case 9:
            if (!RefBoxEdited(Box[16 - k]->text(), ShownTexts[16 - k])) // the other enthalpy
                restore(10);
            else
                Box[9]->setText(LatentTextFor(Box[7]->text(), Box[8]->text(), k == 9));
            break;
        default: break;
        }
        return;
    }
    const float* f = InputFactors.data();
    auto reciprocal = [&](int to) {
        QString out;
        if (!ReciprocalTextFor(box->text(), out, f[k - 1], f[to - 1]))
            return; // a 0, refused as the box is left or the row stored

        Box[to - 1]->setText(out);
        FilledTexts[to - 1] = out;
    };
    switch (k) {
    case 2:
        Box[2]->setText(GaugeTextFor(box->text(), f[1], f[2]));
        // During an entry Tab and Enter go on past the worked-out gauge box; a click goes where
        // it was made (back to the temperature, to retype a refused row).
        if (NewRefrigerantMode && reason == Qt::TabFocusReason) {
            NumberEdit* next = VolumesEntered ? Box[3] : Box[5];
            QTimer::singleShot(0, next, [next] {
                if (QApplication::focusWidget() != next && qobject_cast<NumberEdit*>(QApplication::focusWidget()))
                    next->setFocus();
            });
        }
        break;
    case 4:
    case 5:
        if (!(NewRefrigerantMode && !VolumesEntered))
            reciprocal(k + 2);
        break;
    case 6:
    case 7:
        if (!(NewRefrigerantMode && VolumesEntered))
            reciprocal(k - 2);
        break;
    case 8: Box[9]->setText(LatentTextFor(Box[7]->text(), Box[8]->text(), false)); break;
    case 9:
        Box[9]->setText(LatentTextFor(Box[7]->text(), Box[8]->text(), true));
        QTimer::singleShot(0, Box[10], [this] {
            if (qobject_cast<NumberEdit*>(QApplication::focusWidget()) == Box[9])
                Box[10]->setFocus();
        });
        break;
    default: break;
    }
}

void FrmRefri::onExit()
{
    close();
}

void FrmRefri::closeEvent(QCloseEvent* e)
{
    if (m_closed) {
        e->accept();
        return;
    }
    if (NewRefrigerantMode) {
        if (!endEntry(true)) {
            e->ignore();
            return;
        }
    } else {
        m_exiting = true;
        const bool left = leaveTable();
        m_exiting = false;
        if (!left && !m_takingBackFailed) {
            e->ignore();
            return;
        }
    }
    // An insertion whose taking back failed stays pending in its undo file (the message said
    // so): the next start takes it back.
    removeWorkFiles();
    m_closed = true;
    e->accept();
}

// ---- the entry of a new refrigerant ---------------------------------------------------------

void FrmRefri::onNewKryon()
{
    const int a = MsgBox(QStringLiteral("... Will you use a MS EXCEL file ???..."), 3, QStringLiteral("NEW REFRIGERANT DATA"));
    if (a == AnswerCancel)
        return;
    if (a == AnswerYes) {
        XL_Read_From();
        listTables();
        if (!m_importedFile.isEmpty() && !NewRefrigerantMode)
            showImportedTable();
        return;
    }
    if (NewRefrigerantMode) {
        endEntry(false);
        return;
    }
    // The shown row, and the open table as a whole, are dealt with before the entry.
    if (!leaveTable())
        return;
    FrmUnits units(m_folder, m_listing.Names, this);
    QString error;
    if (!units.loadUnits(&error)) {
        MsgBox(error, MsgExclamation, windowTitle());
        return;
    }
    units.exec();
    QApplication::processEvents();
    FieldsUnlocked = true;
    lockBoxes(false);
    const UnitsChoice& c = units.choice();
    if (!c.Accepted) {
        Box[0]->setFocus();
        return;
    }
    startEntry(c.Existing, c.Name, c.NewFileName, c.VolumesEntered);
    Box[0]->setFocus();
}

// ---- the spreadsheet import ----------------------------------------------------------------

void FrmRefri::XL_File_Open(QString& fileName)
{
    const QString start = AddBackslash(m_folder) + QStringLiteral("XLFiles/");
    QDir().mkpath(start); // the tube editor's exchange folder, shared
    const QString path = AskWorkbookFile(this, WorkbookDialogKind::Open, start, QStringLiteral("Special Files (*.xlsx *.xls)"));
    if (!path.isEmpty())
        fileName = path;
}

void FrmRefri::XL_Read_From()
{
    m_importedFile.clear();
    QString path;
    XL_File_Open(path);
    if (path.isEmpty())
        return;
    LblWait->setText(QStringLiteral("... Please Wait ..."));
    SetColors(LblWait, BgrColor(kYellow), BgrColor(0x000000FF));
    LblWait->show();
    LblWait->repaint();
    RefImport result;
    QString error;
    bool imported = false;
    {
        const BusyCursor busy;
        // The library as it is now: another copy may have added a refrigerant since the list was read.
        imported = ImportRefrigerantWorkbook(m_folder, path, ListRefrigerantTables(m_folder), result, &error);
    }
    if (!imported) {
        LblWait->hide();
        MsgBox(error, MsgExclamation, QStringLiteral("NEW REFRIGERANT DATA"));
        return;
    }
    m_importedFile = result.FileName;
    // The name the list and the main program go by: the first 7 characters.
    const QString listed = result.Name.left(7).trimmed();
    const QString registered = QStringLiteral(" Καταχωρήθηκε το Ψυκτικό Μέσον : ") + listed;
    LblWait->setText(registered);
    SetColors(LblWait, BgrColor(kYellow), BgrColor(0x00004000));
    LblWait->repaint();
    // Said in a box, which the message log keeps, with what else there is to know.
    QStringList lines{registered.trimmed(),
                      QStringLiteral("The workbook %1 was read into the new refrigerant table %2 (%3 rows).")
                          .arg(QFileInfo(path).fileName(), result.FileName)
                          .arg(result.Rows)};
    if (listed != result.Name)
        lines << QStringLiteral("The refrigerant is listed as < %1 >: a refrigerant's name keeps 7 characters, and "
                                "the workbook names it \"%2\".")
                     .arg(listed, result.Name);
    if (result.FilledOut)
        lines << QStringLiteral("The temperatures of the workbook were more than 1 °C apart: the table of < %1 > was "
                                "filled out to every whole degree (%2 rows).")
                     .arg(listed)
                     .arg(result.Rows);
    MsgBox(lines.join(QStringLiteral("\n\n")), MsgInformation, QStringLiteral("NEW REFRIGERANT DATA"));
    LblWait->hide();
}

// After an import: the new refrigerant chosen in the list and its table shown, once the row
// shown before is dealt with; when it may not be left, the list keeps the table still shown.
void FrmRefri::showImportedTable()
{
    const int index = RefNameIndexOfFile(m_listing, m_importedFile);
    if (index < 0)
        return;
    m_listing_by_code = true;
    if (!leaveTable()) {
        CboKryon->setCurrentIndex(RefFileName.isEmpty() ? -1 : RefNameIndexOfFile(m_listing, RefFileName));
        m_listing_by_code = false;
        return;
    }
    CboKryon->setCurrentIndex(index);
    m_listing_by_code = false;
    ChosenRefName = CboKryon->itemText(index).trimmed();
    openTable(m_importedFile);
}

void FrmRefri::startEntry(bool existing, const QString& name, const QString& newFile, bool volumes)
{
    QVector<UnitRecord> units;
    QString error;
    const QString work = m_folder + UnitsWorkFileName();
    // The units this window's acceptance wrote, never another copy's written since: every
    // value typed would be stored with that copy's factors.
    if (TableChangedSinceShown(work)) {
        MsgBox(QStringLiteral("%1 was changed after the units form of this window wrote it (by another copy of the "
                              "editor, or by another program): the entry is not started. Click \"%2\" again and accept "
                              "the units.")
                   .arg(UnitsWorkFileWhat(work), CmdNewKryon->text().trimmed()),
               MsgExclamation, windowTitle());
        return;
    }
    if (!ReadUnitsWorkFile(work, units, &error)) {
        MsgBox(error, MsgExclamation, windowTitle());
        return;
    }
    endPendingInsertion();
    ChkAutoSave->setEnabled(false);
    VolumesEntered = volumes;
    setDerivedLook(Box[3], !volumes);
    setDerivedLook(Box[4], !volumes);
    setDerivedLook(Box[5], volumes);
    setDerivedLook(Box[6], volumes);
    setDerivedLook(Box[2], true);
    setDerivedLook(Box[9], true);
    SetBackColor(Shape1, BgrColor(kYellow));
    NewRefrigerantName = name;
    setFrameTitle(RefFrameTitle(name));
    CboKryon->hide();
    TxtKryon->setText(name);
    TxtKryon->show();
    CmdNewKryon->setText(EndEntryCaption());
    for (int k = 1; k <= 12; ++k) {
        InputFactors[k - 1] = units[k - 1].UnitFactor;
        LabelBox[k - 1]->setText(RefEntryLabel(k, units[k - 1].UnitLabel));
    }
    ShownValues.reset();
    m_newEntryTable = !existing;
    if (!existing) {
        NewRefFileName = newFile;
        NoteTableShown(m_folder + newFile); // made by the first row stored, unless another copy makes it first
        CurrentRefRecord = 1;
        RefRecordCount = 0;
        Lblaa->setText(QStringLiteral("1"));
        showTotal(0);
    } else {
        ChosenRefName = name;
        NewRefFileName = FindRefrigerantTable(m_listing, name);
        if (NewRefFileName.isEmpty()) {
            MsgBox(QStringLiteral("The table of < %1 > is no longer in the program folder.").arg(name), MsgExclamation,
                   windowTitle());
            QFile::remove(m_folder + UnitsWorkFileName());
            CmdNewKryon->setText(NewKryonCaption());
            TxtKryon->hide();
            CboKryon->show();
            SetBackColor(Shape1, BgrColor(kSilver));
            InputFactors = UnitFactors();
            ChkAutoSave->setEnabled(true);
            return;
        }
        const QString path = m_folder + NewRefFileName;
        NoteTableShown(path);
        const int count = RefRowCount(path);
        if (count > 0 && readRow(path, count))
            setFrameTitle(RefFrameTitle(RefrigerantRec.RefKind));
        RefRecordCount = count;
        showTotal(count);
        Lblaa->setText(NumberToText(count + 1));
        CurrentRefRecord = count + 1;
    }
    m_typedTemps.clear();
    NewRefrigerantMode = true;
    clearBoxes();
}

// The table of an entry filled out to whole degrees. Rows typed in °F are taken at their true
// temperatures: the table holds the whole degrees between the first and the last of them, each
// worked out on the straight line between the two rows around it (as the builder fills a gap),
// and the user is told how the typed rows became whole degrees.
void FrmRefri::fillEntryToWholeDegrees(const QString& path)
{
    QString error;
    QVector<RefrigerantRecord> rows;
    if (!LoadRefTable(path, rows, &error)) {
        MsgBox(error, MsgExclamation, windowTitle());
        return;
    }
    QVector<double> celsius;
    QVector<RefBoxTexts> texts;
    RefInputFactors factors = UnitFactors();
    bool volumes = false;
    QStringList typed;
    bool between = false;
    for (int i = 0; i < rows.size(); ++i) {
        const auto it = m_typedTemps.constFind(i + 1);
        celsius << (it == m_typedTemps.cend() ? double(rows[i].SatTemp) : it->Celsius);
        texts << (it == m_typedTemps.cend() ? RefBoxTexts{} : it->Texts);
        if (it == m_typedTemps.cend())
            continue;
        factors = it->Factors;
        volumes = it->Volumes;
        between = between || it->Celsius != std::floor(it->Celsius);
        typed << QStringLiteral("    %1 °F = %2 °C").arg(NumberToText(it->Fahrenheit), NumberToText(RoundR4(it->Celsius)));
    }
    if (!between) {
        if (!BuildOneDegreeTable(path, &error))
            MsgBox(error, MsgExclamation, windowTitle());
        return;
    }
    QString refused;
    bool toTypedDigits = true;
    const QVector<RefrigerantRecord> whole =
        FilledEntryRows(QFileInfo(path).fileName(), rows, celsius, texts, factors, volumes, &refused, &toTypedDigits);
    const QString name = NewRefrigerantName.left(7).trimmed();
    if (whole.isEmpty()) {
        // Not one whole degree between the rows typed: no row can be stored at its own temperature.
        if (!QFile::remove(path)) {
            MsgBox(QStringLiteral("The table \"%1\" cannot be removed.").arg(QFileInfo(path).fileName()),
                   MsgExclamation, windowTitle());
            return;
        }
        MsgBox(QStringLiteral("The rows typed for < %1 > span no whole degree Celsius:\n%2\n\nA refrigerant table "
                              "holds whole degrees only, and no row is stored at a temperature other than its own: "
                              "no table of < %1 > was written. Type rows that reach past a whole degree.")
                   .arg(name, typed.join(QLatin1Char('\n'))),
               MsgExclamation, windowTitle());
        return;
    }
    // A table the opening of a table would refuse is never written over the rows typed.
    if (!refused.isEmpty()) {
        MsgBox(QStringLiteral("The temperatures typed in °F are not all whole degrees Celsius:\n%1\n\nThe whole "
                              "degrees worked out from them would not be read as a refrigerant table:\n%2\n\nThe "
                              "table of < %3 > was not filled out: it keeps the %4 rows as typed, each under the whole "
                              "degree Celsius nearest to it.")
                   .arg(typed.join(QLatin1Char('\n')), refused, name)
                   .arg(rows.size()),
               MsgExclamation, windowTitle());
        return;
    }
    if (!SaveRefTable(path, whole, &error)) {
        MsgBox(error, MsgExclamation, windowTitle());
        return;
    }
    MsgBox(QStringLiteral("The temperatures typed in °F are not all whole degrees Celsius:\n%1\n\nNo row is stored "
                          "at a temperature other than its own. The table of < %2 > holds every whole degree from %3 "
                          "°C to %4 °C (%5 rows), each worked out on the straight line between the two rows typed "
                          "around it, at their true temperatures%6; a row typed at a whole degree Celsius is kept "
                          "as typed.")
               .arg(typed.join(QLatin1Char('\n')), name)
               .arg(whole.first().SatTemp)
               .arg(whole.last().SatTemp)
               .arg(whole.size())
               .arg(toTypedDigits ? QStringLiteral(", and given no more digits than those rows were typed to")
                                  : QString()),
           MsgInformation, windowTitle());
}

bool FrmRefri::typedRowPending() const
{
    // A row counts as typed once any box but the proposed temperature holds text.
    for (int k = 1; k < kRefBoxes; ++k)
        if (!Box[k]->text().trimmed().isEmpty())
            return true;
    return false;
}

// Appends the typed row when it is the new one, then shows the following row or a fresh one.
// False when the row was refused.
bool FrmRefri::appendEntryRow()
{
    const QString path = m_folder + NewRefFileName;
    // The row's place and the rules below are worked out from the table on disk: one another
    // copy made or changed since this window read it is said first, and nothing is written.
    if (const QString changed = ShownTableChange(QStringLiteral("refrigerant table"), path); !changed.isEmpty()) {
        sayNotWritten(changed, true);
        return false;
    }
    RefRecordCount = RefRowCount(path);
    if (CurrentRefRecord == RefRecordCount + 1) {
        // Every value of the row is typed (or worked out from one typed): a box left empty is
        // asked for by its name, as an inserted row's is, never stored as 0.
        RefBoxesTyped all;
        all.fill(true);
        if (!valuesPresent(all, QStringLiteral("The row %1 is not complete").arg(CurrentRefRecord),
                           QStringLiteral("Type every value of the row.")))
            return false;
        if (!temperatureIsWhole())
            return false;
        if (const int zero = ZeroDivisorBox(boxTexts())) {
            const int to = typedBoxFor(zero);
            beepTwice();
            MsgBox(QStringLiteral("The row %1: \"%2\" cannot be 0: the program divides by it.\n\nThe row is not stored.")
                       .arg(CurrentRefRecord)
                       .arg(boxNames()[to - 1]),
                   MsgExclamation, windowTitle());
            FocusRefusedBox(Box[to - 1]);
            return false;
        }
        // The rows stored so far at their true temperatures (a row typed in °F between two
        // whole degrees), and the row judged as it will be stored.
        QVector<RefrigerantRecord> rows;
        if (QFileInfo::exists(path))
            LoadRefTable(path, rows);
        QVector<double> celsius;
        for (int i = 0; i < rows.size(); ++i) {
            const auto it = m_typedTemps.constFind(i + 1);
            celsius << (it == m_typedTemps.cend() ? double(rows[i].SatTemp) : it->Celsius);
        }
        double rowCelsius = 0;
        const RefRowCheck check = JudgeEntryRow(NewRefFileName, rows, celsius, boxTexts(), InputFactors, VolumesEntered,
                                                NewRefrigerantName, boxNames(), RefrigerantRec, rowCelsius);
        if (!check.ok() && check.stage == RefRowCheck::Stage::Read) {
            MsgBox(check.message, MsgExclamation, windowTitle());
            return false;
        }
        if (!check.ok() && check.stage == RefRowCheck::Stage::NewRow) {
            if (check.box == 1) {
                Box[0]->clear();
                Beep();
                MsgBox(check.message, MsgExclamation, windowTitle());
            } else {
                beepTwice();
            }
            Box[typedBoxFor(check.box) - 1]->setFocus();
            return false;
        }
        if (!check.ok()) {
            // The rule speaks of the values as the table holds them: typed in other units,
            // the user is told so, since the figures are not the ones typed.
            bool ownUnits = true;
            for (const float factor : InputFactors)
                ownUnits = ownUnits && factor == 1.0f;
            const QString units = ownUnits ? QString()
                                           : QStringLiteral("\n\nThe values are named in the table's units (kPa, "
                                                            "m³/kg, kg/m³, kJ/kg, kJ/kg·K, °C): the values typed times "
                                                            "the factors of the units chosen for the entry.");
            beepTwice();
            MsgBox(check.message + units + QStringLiteral("\n\nThe row is not stored."), MsgExclamation, windowTitle());
            Box[typedBoxFor(check.box) - 1]->setFocus();
            return false;
        }
        QString error;
        // The name as the table stores it: the new refrigerant's, cut to 7 characters.
        if (!StoreRefRow(path, CurrentRefRecord, RefrigerantRec, NewRefrigerantName, &error)) {
            sayNotWritten(error, true);
            return false;
        }
        // The temperature the values belong to: a row typed in °F lies between two whole
        // degrees, which the end of the entry works out from it.
        double typed = RefrigerantRec.SatTemp;
        if (InputFactors[0] == 2.0f && ReadNumberText(Box[0]->text(), typed))
            m_typedTemps.insert(CurrentRefRecord, TypedTemperature{typed, rowCelsius, boxTexts(), InputFactors, VolumesEntered});
    }
    ++CurrentRefRecord;
    RefRecordCount = RefRowCount(path);
    if (CurrentRefRecord <= RefRecordCount) {
        if (readRow(path, CurrentRefRecord))
            showRecord();
        return true;
    }
    // The next row is new: its temperature proposed one degree above the row just stored, in
    // the unit the user types (°F: the °F value nearest to the next whole °C).
    double next = RefrigerantRec.SatTemp + 1;
    if (InputFactors[0] == 2.0f)
        next = std::round(next * 9.0 / 5.0 + 32.0);
    clearBoxes();
    Box[0]->setText(NumberToText(next));
    ShownValues.reset();
    Lblaa->setText(NumberToText(CurrentRefRecord));
    showTotal(RefRecordCount);
    Box[0]->setFocus();
    return true;
}

// Ends the entry: a typed row is appended first (refused: the entry goes on, unless the
// window is being closed and the user gives the row up); the table is filled out to whole
// degrees and becomes the open table. An entry without rows leaves no file.
bool FrmRefri::endEntry(bool fromClose)
{
    const QString path = m_folder + NewRefFileName;
    RefRecordCount = RefRowCount(path);
    if (CurrentRefRecord == RefRecordCount + 1 && typedRowPending()) {
        if (!appendEntryRow()) {
            if (!fromClose)
                return false;
            if (MsgBox(QStringLiteral("The row typed last cannot be stored. Close without it ?"), MsgStopYesNo,
                       windowTitle()) != AnswerYes)
                return false;
        }
    }
    NewRefrigerantMode = false;
    VolumesEntered = false;
    InputFactors = UnitFactors();
    CmdNewKryon->setText(NewKryonCaption());
    QFile::remove(m_folder + UnitsWorkFileName());
    TxtKryon->hide();
    CboKryon->show();
    SetBackColor(Shape1, BgrColor(kSilver));
    setFrameTitle(RefFrameTitleNone());
    LblTotal->setText(QStringLiteral("??"));
    // The boxes' own captions again, as the window opened with them.
    for (int k = 0; k < kRefBoxes; ++k)
        LabelBox[k]->setText(QString::fromUtf8(kDesignLabels[k]) + kDots);
    clearBoxes();
    for (int k : {3, 4, 5, 6})
        setDerivedLook(Box[k], false);
    ShownValues.reset();
    const int rows = RefRowCount(path);
    if (QFileInfo::exists(path) && rows == 0)
        QFile::remove(path); // an entry without rows leaves no file
    if (rows > 0)
        fillEntryToWholeDegrees(path);
    m_typedTemps.clear();
    listTables();
    ChkAutoSave->setEnabled(true);
    // The table just entered is the open one: file, name and list choice.
    RefFilePath.clear();
    RefFileName.clear();
    ChosenRefName.clear();
    CurrentRefRecord = 0;
    const int index = RefNameIndexOfFile(m_listing, NewRefFileName);
    if (index >= 0 && !fromClose) {
        m_listing_by_code = true;
        CboKryon->setCurrentIndex(index);
        m_listing_by_code = false;
        ChosenRefName = m_listing.Names[index];
        openTable(m_listing.fileOfName(index));
    }
    return true;
}
