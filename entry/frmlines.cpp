/*
 * Enters and corrects the sections of a project's lines (suction, discharge, liquid) one at a
 * time, over a work file of section records that the shared project state (TheState,
 * TheEntryState) also describes. In new entry (EntryMode not -1) each accepted section is
 * appended; in correction (EntryMode -1) the shown section is written back in place before any
 * move, and suction sections can be inserted or deleted. Every store runs the same order:
 * readValueBoxes, then the form checks, then the write, with the state put back when the write
 * fails. One event filter on the form and all its children turns keys into button presses, moves
 * Enter between boxes and checks the fed box when it is left. A BusyGuard on m_busy refuses a
 * press while another one runs, and the window closes only through closeWith, which records the
 * outcome the caller reads.
 */
#include "entry/frmlines.h"

#include "common/helpers.h"
#include "common/mainhelpers.h"
#include "common/ui/formhelpers.h"
#include "common/ui/versionbox.h"
#include "entry/entryformkit.h"
#include "entry/entryshell.h"
#include "entry/frmriser.h"
#include "entry/sectionedit.h"
#include "platform/messages.h"
#include "platform/regularfile.h"
#include "platform/savefile.h"
#include "common/ui/twips.h"
#include "project/projectstate.h"
#include "project/sectionfile.h"
#include "project/workfile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace {

// The form's colours: peach for the window, navy with white text for the label boxes, yellow text
// on the counters and banner, green for the suction counter, red for the discharge look and the
// wait label.
const QColor kPeach(255, 224, 192);
const QColor kNavy(0, 0, 128);
const QColor kWhite(255, 255, 255);
const QColor kYellow(255, 255, 0);
const QColor kDarkGreen(0, 128, 0);
const QColor kRed(255, 0, 0);

// Shown in Text33 at the bottom of the form; a double-click on that box ends the program through
// bannerDoubleClick.
const char* const kBanner = "< Duvalon Pro > - SOFTWARE FOR THE CALCULATION OF REFRIGERANT PIPING SYSTEM";
// The caption over the fed box: the "feeds" text for the suction kind and the "fed from" text for
// the other kinds (applyKindLook), also the name the fed box uses in its messages.
const char* const kFeedsText = "CURRENT SECTION NAME / NAME OF SECTION, THAT IT < FEEDS >";
const char* const kFedFromText = "CURRENT SECTION NAME / NAME OF SECTION, THAT IS < FEEDED FROM >";

// The labels of the twelve fitting rows, top to bottom, each naming what the calculation
// reads from the field of its box: ElbowsRadiusL (beside Text12) is costed from the
// long-radius elbow columns of the fittings tables, ElbowsRadiusM (beside Text14) from the
// standard-elbow columns; Othermm (beside Text28) is a pressure loss in mm of water column,
// OtherEquim (beside Text30) an equivalent length in metres of pipe.
const char* const kFittingLabels[12] = {
    "ANGLES of 90°, in [pcs]",
    "ANGLES of 45°, in [pcs]",
    "ELBOWS of 90° - BIG RADIUS, in [pcs]",
    "ELBOWS of 90° - NORMAL RADIUS, in [pcs]",
    "GLOBE VALVES - GATE VALVES - ANGLE VALVES (STOP VALVES), in [pcs]",
    "STANDARD < Tees > WITHOUT REDUCTION OF DIAMETER, in [pcs]",
    "STANDARD < Tees > WITH DIAMETER REDUCTION of 1/2 , in [pcs]",
    "STANDARD < Tees > WITH DIAMETER REDUCTION of 1/4 , in [pcs]",
    "\"BRANCHING\" < Tees > (\"THROUGH\" < Tees >), in [pcs]",
    "CHECK VALVES, in [pcs]",
    "OTHER KIND OF PRESSURE DROP (TOTAL), in [mm]",
    "OTHER KIND OF PRESSURE DROP (TOTAL), in EQUIVALENT [m] OF PIPE",
};

// The form OpenLinesForm hands out. The constructor sets it and the destructor clears it only
// while it still points to that form, so destroying an older form leaves a newer one registered.
FrmLines* g_openForm = nullptr;

// The attention sound that comes before the refusals of this form: two single beeps, then a double
// one.
void FourBeeps()
{
    Beep();
    Beep();
    BeepTwice();
}

// Every button is 495 twips high. Auto-default is off so that Enter never presses a button by
// itself; handleWindowKey routes Enter to the focused button or to m_defaultButton.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int left, int top, int width)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(EntryArialFont(8.25, true));
    b->setAutoDefault(false);
    b->setDefault(false);
    EntryPlace(b, left, top, width, 495);
    return b;
}

// The picture in Image1 is drawn in code at the label's own size; since the label scales its
// contents, a later resize stretches it.
QPixmap BannerPicture(const QSize& size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    // A diagonal gradient from dark blue at the top left to a lighter blue at the bottom right.
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(0, 0, 96));
    g.setColorAt(1, QColor(0, 96, 160));
    p.fillRect(pm.rect(), g);
    // Two pipes with a riser, the suite's picture of a line.
    QPen pipe(QColor(205, 127, 50), qMax(4, size.height() / 10), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pipe);
    // Every point is a fraction of the picture size. For 300×60 pixels the thick pipe (6 pixels
    // wide, at least 4) runs from (15,45) to (100,45), rises to (100,15) and ends at (285,15).
    const int h = size.height();
    const int w = size.width();
    p.drawPolyline(QPolygon({QPoint(w / 20, h * 3 / 4), QPoint(w / 3, h * 3 / 4), QPoint(w / 3, h / 4),
                             QPoint(w * 19 / 20, h / 4)}));
    // A thinner line below and to the right of the first, drawn the same way, at least 2 pixels
    // wide.
    p.setPen(QPen(QColor(120, 200, 255), qMax(2, h / 20)));
    p.drawPolyline(QPolygon({QPoint(w / 20, h * 7 / 8), QPoint(w * 2 / 5, h * 7 / 8), QPoint(w * 2 / 5, h * 3 / 8),
                             QPoint(w * 19 / 20, h * 3 / 8)}));
    p.setPen(kYellow);
    p.setFont(EntryArialFont(12, true));
    // The text sits in the lower right quarter, right aligned, 8 pixels from the edge.
    p.drawText(QRect(w / 2, h / 2, w / 2 - 8, h / 2), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("< Duvalon Pro >"));
    return pm;
}

// The whole work file, as it is before a store (false, cause in *error, when unreadable).
bool ReadWholeFile(const QString& path, QByteArray* bytes, QString* error)
{
    RegularFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return false;
    }
    *bytes = f.readAll();
    // readAll can stop early on an error; it is checked after the read so that a shortened copy is
    // never taken as the whole file that a rollback would write back.
    if (f.error() != QFileDevice::NoError) {
        *error = f.errorString();
        return false;
    }
    return true;
}

// The section was written, its liquid twin was not, and the file could not be put back.
void WorkFileStoredInPart(const QString& twinCause, const QString& rollbackCause)
{
    // The message names the work file and both causes, and asks for a check of the section and its
    // liquid section and a new calculation, since the file now holds a new section beside an old
    // twin.
    Beep();
    Beep();
    BeepTwice();
    MsgBox(QStringLiteral("!! The Data were stored only in part !!") + QLatin1Char('\r')
               + QDir::toNativeSeparators(LinesWorkFile()) + QLatin1Char('\r')
               + QStringLiteral("The section was written, its liquid section was not: ") + twinCause
               + QLatin1Char('\r') + QStringLiteral("Putting the section back failed too: ") + rollbackCause
               + QLatin1Char('\r')
               + QStringLiteral("Check this section and its liquid section, then Calc again."),
           MsgStop, QStringLiteral("!! ATTENTION !!"));
}

} // namespace

// Null when no lines form exists.
FrmLines* OpenLinesForm()
{
    return g_openForm;
}

// The title bar shows no control box. The form registers itself before its controls are built and
// is centred with the entry toolbar height as offset; in correction the record count and the
// current record are loaded at once.
FrmLines::FrmLines(QWidget* parent)
    : QDialog(parent, TitleBarFlags(TitleBar::NoControlBox))
{
    g_openForm = this;
    setObjectName(QStringLiteral("FrmLines"));
    // The form is modal, so nothing else in the application takes input while it is open.
    setModal(true);
    buildControls();
    CenterFormWithOffsets(this, qint16(EntryToolbarHeightTwips()));
    if (TheState().EntryMode == -1)
        loadForCorrection();
}

FrmLines::~FrmLines()
{
    // An insertion still open when the window goes (the program closing) leaves no
    // scratch file behind.
    ProjectState& st = TheState();
    if (st.InsertInProgress == -1) {
        QString ignored;
        CancelOpenInsertion(&ignored);
        st.InsertInProgress = 0;
    }
    if (g_openForm == this)
        g_openForm = nullptr;
}

// All geometry is given in twips and turned into pixels by EntryTwx and EntryTwy; the client area
// is fixed at 8655×7590 twips.
void FrmLines::buildControls()
{
    const int clientW = 8655;
    const int clientH = 7590;
    setFixedSize(EntryTwx(clientW, this), EntryTwy(clientH, this));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kPeach);
    setPalette(pal);

    // The counter pair: a caption and the number of the section within its line, coloured by
    // applyKindLook for new entry.
    Text31 = EntryLabelBox(this, "Text31", QStringLiteral("Current Section Number : "), kDarkGreen, kYellow);
    EntryPlace(Text31, 2700, 120, 2532, 288);
    Text32 = EntryLabelBox(this, "Text32", QString(), kDarkGreen, kYellow);
    Text32->setAlignment(Qt::AlignCenter);
    EntryPlace(Text32, 5220, 120, 675, 288);
    // Caption and colours of the line kind are set by applyKindLook.
    LblLineKind = new QLabel(this);
    LblLineKind->setObjectName(QStringLiteral("LblLineKind"));
    LblLineKind->setFont(EntryArialFont(9, true));
    LblLineKind->setAlignment(Qt::AlignCenter);
    LblLineKind->setFrameShape(QFrame::Box);
    EntryPlace(LblLineKind, 6000, 120, 2535, 315);

    Text1 = EntryLabelBox(this, "Text1", QString::fromLatin1(kFeedsText), kNavy, kWhite);
    EntryPlace(Text1, 120, 480, 7395, 288);
    // The section's own number, starting at 1; Boxes and RiserView read it and
    // lockFedBoxByOwnNumber locks the fed box on it.
    Text34 = EntryLabelBox(this, "Text34", QStringLiteral("1"), QColor(0, 192, 0), QColor(0, 0, 0));
    Text34->setAlignment(Qt::AlignCenter);
    EntryPlace(Text34, 7560, 480, 372, 288);
    LblSLASH = new QLabel(QStringLiteral("/"), this);
    LblSLASH->setObjectName(QStringLiteral("LblSLASH"));
    LblSLASH->setFont(EntrySansFont(8.25));
    LblSLASH->setAlignment(Qt::AlignCenter);
    EntryPlace(LblSLASH, 7920, 480, 120, 288);
    // The fed number is a whole section number of three digits at most.
    Text2 = EntryValueBox(this, "Text2", NumberRules{.maxValue = kMaxSections}, QString::fromLatin1(kFeedsText));
    EntryPlace(Text2, 8040, 480, 492, 288);

    Text3 = EntryLabelBox(this, "Text3", QStringLiteral("TOTAL SECTION's LENGTH, in [m]"), kNavy, kWhite);
    EntryPlace(Text3, 120, 840, 7395, 288);
    // Length and riser length accept decimals; the fitting boxes below accept whole numbers only.
    Text4 = EntryValueBox(this, "Text4", NumberRules{.allowDecimal = true}, Text3->text());
    EntryPlace(Text4, 7560, 840, 972, 288);
    Text5 = EntryLabelBox(this, "Text5", QStringLiteral("TOTAL RISER's LENGTH FOR CURRENT SECTION, in [m]"), kNavy,
                          kWhite);
    EntryPlace(Text5, 120, 1200, 7395, 288);
    Text6 = EntryValueBox(this, "Text6", NumberRules{.allowDecimal = true}, Text5->text());
    EntryPlace(Text6, 7560, 1200, 972, 288);

    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setAutoFillBackground(true);
    QPalette lp = Line1->palette();
    lp.setColor(QPalette::Window, kNavy);
    Line1->setPalette(lp);
    // A navy rule 3 pixels high that separates the section values from the fitting rows.
    Line1->setGeometry(EntryTwx(60, this), EntryTwy(1560, this), EntryTwx(clientW - 120, this), 3);

    // Twelve rows 240 twips apart from 1680. Labels get the odd names Text7 to Text29 and boxes
    // the even names Text8 to Text30, so the box of row k answers to field code 8 + 2k in
    // BoxOfCode and LastEditedField. Row 11 sits at top 4320 as Text30.
    for (int k = 0; k < 12; ++k) {
        const int top = 1680 + 240 * k;
        const QByteArray labelName = "Text" + QByteArray::number(7 + 2 * k);
        const QByteArray boxName = "Text" + QByteArray::number(8 + 2 * k);
        FittingLabels[size_t(k)] =
            EntryLabelBox(this, labelName.constData(), QString::fromUtf8(kFittingLabels[k]), kNavy, kWhite);
        EntryPlace(FittingLabels[size_t(k)], 120, top, 7395, 240);
        // Every fitting field of the record holds a whole number of 16 bits: the counts, and
        // the two free rows in whole mm and whole metres.
        FittingBoxes[size_t(k)] =
            EntryValueBox(this, boxName.constData(), NumberRules{.maxValue = kMaxFittingCount},
                          QString::fromUtf8(kFittingLabels[k]));
        EntryPlace(FittingBoxes[size_t(k)], 7560, top, 972, 240);
    }

    // SSCmd1 to SSCmd4 are the navigation buttons; SSCmdOK stays hidden except while an insertion
    // is open.
    SSCmd1 = MakeButton(this, "SSCmd1", QStringLiteral("First Section"), 120, 4740, 1815);
    SSCmd2 = MakeButton(this, "SSCmd2", QStringLiteral("Previous Section"), 2280, 4740, 1935);
    SSCmd3 = MakeButton(this, "SSCmd3", QStringLiteral("Next Section"), 4500, 4740, 1935);
    SSCmd4 = MakeButton(this, "SSCmd4", QStringLiteral("Last Section"), 6720, 4740, 1815);
    SSCmd6 = MakeButton(this, "SSCmd6", QStringLiteral("Riser's Components"), 120, 5400, 2775);
    SSCmdOK = MakeButton(this, "SSCmdOK", QStringLiteral("Accept Data"), 3060, 5400, 2415);
    SSCmd5 = MakeButton(this, "SSCmd5", QStringLiteral("End of this kind of Line Sections"), 5640, 5400, 2895);
    SSCmdIns = MakeButton(this, "SSCmdIns", QStringLiteral("Insert Section"), 120, 6120, 1695);
    SSCmdDel = MakeButton(this, "SSCmdDel", QStringLiteral("Delete Section"), 6840, 6120, 1695);

    // A double-click on the picture shows the current file data (eventFilter).
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFrameShape(QFrame::Box);
    Image1->setScaledContents(true);
    EntryPlace(Image1, 2040, 6120, 4575, 915);
    Image1->setPixmap(BannerPicture(Image1->size()));

    Text33 = EntryLabelBox(this, "Text33", QString::fromLatin1(kBanner), kNavy, kYellow);
    Text33->setAlignment(Qt::AlignCenter);
    EntryPlace(Text33, 120, 7200, 8415, 285);
    // The wait label covers the banner nearly in place; it is shown only while finishEntry runs
    // the calculation.
    Text35 = EntryLabelBox(this, "Text35", QStringLiteral("... PLEASE  WAIT ..."), kRed, kYellow);
    Text35->setFont(EntrySansFont(9.75));
    Text35->setAlignment(Qt::AlignCenter);
    EntryPlace(Text35, 120, 7140, 8415, 360);
    Text35->hide();

    connect(SSCmd1, &QPushButton::clicked, this, &FrmLines::SSCmd1_Click);
    connect(SSCmd2, &QPushButton::clicked, this, &FrmLines::SSCmd2_Click);
    connect(SSCmd3, &QPushButton::clicked, this, &FrmLines::SSCmd3_Click);
    connect(SSCmd4, &QPushButton::clicked, this, &FrmLines::SSCmd4_Click);
    connect(SSCmd5, &QPushButton::clicked, this, &FrmLines::SSCmd5_Click);
    connect(SSCmd6, &QPushButton::clicked, this, &FrmLines::SSCmd6_Click);
    // A new riser length changes the riser button only for the discharge kind in correction; in
    // new entry PrepareLinesForm enables the button for every kind.
    connect(Text6, &QLineEdit::textChanged, this, [this] {
        if (TheState().EntryMode == -1 && TheState().CurrentLineKind == 2)
            updateRiserButton();
    });
    connect(SSCmdIns, &QPushButton::clicked, this, &FrmLines::SSCmdIns_Click);
    connect(SSCmdDel, &QPushButton::clicked, this, &FrmLines::SSCmdDel_Click);
    connect(SSCmdOK, &QPushButton::clicked, this, &FrmLines::SSCmdOK_Click);

    // Tab order: the value boxes top to bottom, then the buttons.
    QWidget* order[] = {Text2, Text4, Text6};
    // The first pass only records the first box; each later widget is chained after the one before
    // it.
    QWidget* prev = nullptr;
    for (QWidget* w : order) {
        if (prev)
            setTabOrder(prev, w);
        prev = w;
    }
    for (QLineEdit* b : FittingBoxes) {
        setTabOrder(prev, b);
        prev = b;
    }
    for (QWidget* b : {static_cast<QWidget*>(SSCmd1), static_cast<QWidget*>(SSCmd2), static_cast<QWidget*>(SSCmd3),
                       static_cast<QWidget*>(SSCmd4), static_cast<QWidget*>(SSCmd6), static_cast<QWidget*>(SSCmdOK),
                       static_cast<QWidget*>(SSCmd5), static_cast<QWidget*>(SSCmdIns),
                       static_cast<QWidget*>(SSCmdDel)}) {
        setTabOrder(prev, b);
        prev = b;
    }

    // Only the children that exist now get the filter.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // The look of the suction kind until a set-up or a load says otherwise.
    setWindowTitle(QStringLiteral("Entering Data for Suction Lines"));
    // Suction look with new-entry colours, and the counter at 1.
    applyKindLook(1, true);
    Text32->setText(QStringLiteral("1"));
    SSCmdOK->hide();
}

// Field codes 2, 4 and 6 are the fed, length and riser boxes; an even code from 8 to 30 is the
// fitting box (code − 8) / 2, so 14 gives index 3, the normal-radius elbows. Any other code gives
// null, and SetTheFocus then leaves the focus where it is.
QLineEdit* FrmLines::BoxOfCode(int code) const
{
    switch (code) {
    case 2:
        return Text2;
    case 4:
        return Text4;
    case 6:
        return Text6;
    default:
        break;
    }
    if (code >= 8 && code <= 30 && code % 2 == 0)
        return FittingBoxes[size_t((code - 8) / 2)];
    return nullptr;
}

void FrmLines::applyKindLook(int kind, bool newEntry)
{
    // Kind 1 feeds the section it names; every other kind is fed from it.
    Text1->setText(QString::fromLatin1(kind == 1 ? kFeedsText : kFedFromText));
    Text1->setCursorPosition(0);
    // The fed box renames itself so that its messages use the current meaning.
    Text2->setBoxName(Text1->text());
    QColor back;
    QColor text;
    QString caption;
    QColor counter;
    // Kind 2 is red with yellow text, kind 3 light cyan with blue; any other value, 1 included,
    // takes the suction look.
    switch (kind) {
    case 2:
        back = kRed;
        text = kYellow;
        caption = QStringLiteral("DISCHARGE LINE");
        counter = kRed;
        break;
    case 3:
        back = QColor(128, 255, 255);
        text = QColor(0, 0, 192);
        caption = QStringLiteral("LIQUID LINES");
        counter = kNavy;
        break;
    default:
        // The suction caption's background is the application's button text colour.
        back = QApplication::palette().color(QPalette::ButtonText);
        text = QColor(0, 255, 0);
        caption = QStringLiteral("SUCTION LINES");
        counter = kDarkGreen;
        break;
    }
    LblLineKind->setText(caption);
    LblLineKind->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: %2; border: 1px solid black; }")
                                   .arg(back.name(), text.name()));
    // The counter colours change only when a kind is set up for new entry; PutDataValues passes
    // false and leaves them as they were.
    if (newEntry) {
        EntryColours(Text31, counter, kYellow);
        EntryColours(Text32, counter, kYellow, true);
    }
}

// Sets the form up for the line kind in CurrentLineKind during new entry: look, buttons, first
// section number and its boxes.
void FrmLines::PrepareLinesForm()
{
    ProjectState& st = TheState();
    EntryState& es = TheEntryState();
    const int kind = st.CurrentLineKind;
    static const char* const captions[] = {"Entering Data for Suction Lines", "Entering Data for Discharge Line",
                                           "Entering Data for Liquid Lines"};
    // qBound keeps an out-of-range kind on the nearest caption: 0 takes the suction caption, 4 the
    // liquid one.
    setWindowTitle(QString::fromLatin1(captions[qBound(1, kind, 3) - 1]));
    applyKindLook(kind, true);

    // New entry goes forward only: no going back, no jump to the last section, no insertion or
    // deletion.
    SSCmd1->setEnabled(false);
    SSCmd2->setEnabled(false);
    SSCmd4->setEnabled(false);
    SSCmdIns->setEnabled(false);
    SSCmdDel->setEnabled(false);
    SSCmd6->setEnabled(true);
    SSCmdOK->hide();
    if (kind == 1) {
        SSCmd3->setEnabled(true);
        SSCmd5->setEnabled(true);
    } else if (kind == 2) {
        // Enter moves from box to box here as in the other kinds; the line ends by the end
        // button or F12 only, so that its riser and fittings can be typed.
        SSCmd3->setEnabled(false);
        SSCmd5->setEnabled(true);
        m_defaultButton = nullptr;
        SSCmd5->setDefault(false);
    } else {
        SSCmd3->setEnabled(true);
        SSCmd5->setEnabled(false);
        SSCmd5->setDefault(false);
        m_defaultButton = SSCmd3;
        SSCmd3->setDefault(true);
    }

    // A revived entry's liquid line opens on its first section not stored.
    const int first = kind == 3 ? qBound(1, es.FirstLiquidSection, qMax(1, int(es.SuctionNames.size()))) : 1;
    es.FirstLiquidSection = 1;
    st.CurrentRecord = qint16(first);
    Text32->setText(QString::number(first));
    Text34->setText(QString::number(first));
    // emptyBoxes clears the fed box too, so the suction and discharge kinds set "COM" again after
    // emptying; the liquid kind takes its fed name from prefillLiquid.
    Text2->setText(kind == 3 ? QStringLiteral("REC") : QStringLiteral("COM"));
    // The riser fittings of the previous section do not carry over into the first section of the
    // new kind.
    es.RisersArray.fill(0);
    if (kind != 3) {
        emptyBoxes();
        Text2->setText(QStringLiteral("COM"));
    } else {
        prefillLiquid(first);
    }
    // Section 1's fed box holds an end name and takes no typing.
    Text2->setReadOnly(first == 1);
    // The window takes the keyboard back from the forms that came between two line kinds.
    if (isVisible())
        activateWindow();
    Text4->setFocus();
    // A box that kept the focus from the previous kind gets no focus event: the prefilled
    // value is selected here, so that typing replaces it.
    selectFocusedBox();
}

// Fills the liquid section k from record k of the work file, its suction twin: length and fittings
// from it and riser 0. The fed name is the last three characters of suction name k, trimmed, with
// "COM" becoming "REC". When the record cannot be read, SectionRec keeps its value and the boxes
// show the blank record's values. When k is outside the names, the fed box is left empty.
void FrmLines::prefillLiquid(int k)
{
    ProjectState& st = TheState();
    const QStringList& names = TheEntryState().SuctionNames;
    SectionRecord twin = SectionRecord::blank();
    if (ReadSectionRecord(LinesWorkFile(), k, twin))
        st.SectionRec = twin;
    const QString t = k >= 1 && k <= names.size() ? names.at(k - 1).right(3).trimmed() : QString();
    if (t == QLatin1String("COM")) {
        Text2->setText(QStringLiteral("REC"));
        // The record's name also switches to the receiver end.
        st.SectionRec.SectionName = QStringLiteral("  1/REC");
    } else {
        Text2->setText(t);
    }
    Text4->setText(BoxNumberText(twin.Length));
    Text6->setText(QStringLiteral("0"));
    for (int b = 0; b < 12; ++b)
        FittingBoxes[size_t(b)]->setText(BoxNumberText(twin.fittingCount(kBoxFittingField[size_t(b)])));
}

void FrmLines::emptyBoxes()
{
    Text2->clear();
    Text4->clear();
    Text6->clear();
    for (QLineEdit* b : FittingBoxes)
        b->clear();
}

// Records come as two per section, so the section count is half the record count (a missing file
// counts as 0). When the current record cannot be read, SectionRec keeps what it held and is shown
// as it is.
void FrmLines::loadForCorrection()
{
    ProjectState& st = TheState();
    const int n = LinesRecordCount();
    st.SectionCount = qint16(qMax(0, n) / 2);
    st.SectionCount2 = st.SectionCount;
    SectionRecord rec;
    if (ReadSectionRecord(LinesWorkFile(), st.CurrentRecord, rec))
        st.SectionRec = rec;
    PutDataValues();
}

// The texts of the boxes, taken as they stand; the own number comes from Text34, not from the
// state.
LinesBoxes FrmLines::Boxes() const
{
    LinesBoxes b;
    b.own = Text34->text();
    b.fed = Text2->text();
    b.length = Text4->text();
    b.riser = Text6->text();
    for (int k = 0; k < 12; ++k)
        b.fittings[size_t(k)] = FittingBoxes[size_t(k)]->text();
    return b;
}

void FrmLines::SetBoxes(const LinesBoxes& b)
{
    Text34->setText(b.own);
    Text2->setText(b.fed);
    Text4->setText(b.length);
    Text6->setText(b.riser);
    for (int k = 0; k < 12; ++k)
        FittingBoxes[size_t(k)]->setText(b.fittings[size_t(k)]);
}

// Shows st.SectionRec through BoxesFromRecord. The own number is set only in correction; in new
// entry the counters keep Text34.
void FrmLines::PutDataValues()
{
    ProjectState& st = TheState();
    const SectionRecord& r = st.SectionRec;
    const int kind = st.CurrentLineKind;
    LinesBoxes b;
    BoxesFromRecord(r, b);
    if (st.EntryMode == -1) {
        Text34->setText(b.own);
        QString unit;
        // Capacity units 1 to 4; any other value leaves the unit empty in the title.
        switch (st.CapacityUnit) {
        case 1:
            unit = QStringLiteral("[RT]");
            break;
        case 2:
            unit = QStringLiteral("[Kcal/h]");
            break;
        case 3:
            unit = QStringLiteral("[Kw]");
            break;
        case 4:
            unit = QStringLiteral("[Btu/h]");
            break;
        default:
            break;
        }
        // Only the suction and liquid titles name an air-cooler; the discharge title is left as it
        // is.
        if (kind == 1 || kind == 3) {
            const QString base = kind == 1 ? QStringLiteral("Data Correction For Suction Lines")
                                           : QStringLiteral("Data Correction For Liquid Lines");
            if (r.AeroCooler == 0)
                setWindowTitle(base);
            else
                setWindowTitle(base + QStringLiteral(" (Air-Cooler with Capacity : ") + BoxNumberText(r.Capacity)
                               + QLatin1Char(' ') + unit + QLatin1Char(')'));
        }
    }
    applyKindLook(kind, false);
    Text2->setText(b.fed);
    Text4->setText(b.length);
    Text6->setText(b.riser);
    for (int k = 0; k < 12; ++k)
        FittingBoxes[size_t(k)]->setText(b.fittings[size_t(k)]);
    EntryState& es = TheEntryState();
    // The riser fittings go into RisersArray, where the riser dialog finds them.
    for (int i = 0; i < 12; ++i)
        es.RisersArray[size_t(i)] = r.riserFittingCount(i);
}

// The snapshot that SSCmdIns_Click compares with the boxes to tell whether the shown section was
// changed after it was loaded.
void FrmLines::UpdateCheckArray()
{
    TheEntryState().CheckArray = CheckValues(Boxes());
}

void FrmLines::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // activate runs at the first show only; later shows of the same form change nothing.
    if (!m_activated) {
        m_activated = true;
        activate();
    }
}

void FrmLines::activate()
{
    ProjectState& st = TheState();
    Text35->hide();
    // A suction section after the first starts on its fed box; section 1 and the other kinds start
    // on the length, since section 1's fed box is locked.
    if (st.CurrentLineKind == 1 && st.CurrentRecord > 1)
        Text2->setFocus();
    else
        Text4->setFocus();
    SSCmdOK->hide();
    // New entry ends here; the rest sets the form up for correction.
    if (st.EntryMode != -1)
        return;
    setCorrectionLook();
    const int n = LinesRecordCount();
    st.SectionCount = qint16(qMax(0, n) / 2);
    st.SectionCount2 = st.SectionCount;
    UpdateCheckArray();
    updateRiserButton();
    lockFedBoxByOwnNumber();
}

void FrmLines::setCorrectionLook()
{
    ProjectState& st = TheState();
    const int kind = st.CurrentLineKind;
    // The discharge line is a single record, so its navigation buttons stay disabled.
    const bool nav = kind != 2;
    for (QPushButton* b : {SSCmd1, SSCmd2, SSCmd3, SSCmd4}) {
        b->show();
        b->setEnabled(nav);
        b->setDefault(false);
    }
    SSCmd5->setEnabled(true);
    SSCmd5->setDefault(false);
    SSCmd5->setText(QStringLiteral("Return to Menu"));
    updateRiserButton();
    SSCmdIns->show();
    SSCmdDel->show();
    // Insertion and deletion exist for suction sections only.
    SSCmdIns->setEnabled(kind == 1);
    SSCmdDel->setEnabled(kind == 1);
    SSCmdOK->hide();
    m_defaultButton = nullptr;
    static const char* const captions[] = {"Data Correction For Suction Lines", "Data Correction for Discharge Line",
                                           "Data Correction for Liquid Lines"};
    setWindowTitle(QString::fromLatin1(captions[qBound(1, kind, 3) - 1]));
    // Suction shows the record number, the other kinds start at 1 until navigate gives their
    // number within the line.
    Text32->setText(kind == 1 ? QString::number(st.CurrentRecord) : QStringLiteral("1"));
}

// Own number 1 locks the fed box and a larger one unlocks it; 0 or a text that is no number leaves
// the lock as it is.
void FrmLines::lockFedBoxByOwnNumber()
{
    const double own = TextToNumber(Text34->text());
    if (own == 1)
        Text2->setReadOnly(true);
    else if (own > 1)
        Text2->setReadOnly(false);
}

// Returns to the box named by LastEditedField; the length box never records itself there
// (boxFocusOut), so a failed length is returned to by its own check.
void FrmLines::SetTheFocus()
{
    if (QLineEdit* b = BoxOfCode(TheState().LastEditedField))
        b->setFocus();
}

// Asks whether to drop the project, with a text that depends on whether it has a file and unsaved
// changes. A Yes discards at once; the answer is left in st.Answer as "YES" or "NO" for the
// caller.
void FrmLines::MessagesLines()
{
    ProjectState& st = TheState();
    Beep();
    Beep();
    BeepTwice();
    // The question says what goes: the project as the work file holds it; a saved file
    // stays on disk as it was last saved.
    const QString title = st.ProjectTitle.trimmed();
    const QString project = title.isEmpty() ? QStringLiteral("the whole project")
                                            : QStringLiteral("the whole project \"%1\"").arg(title);
    QString lost;
    if (st.ProjectPath.isEmpty())
        lost = QStringLiteral("Yes deletes %1, not saved.").arg(project);
    else if (st.DataModified == -1)
        lost = QStringLiteral("Yes deletes %1 with its changes, not saved;").arg(project) + QLatin1Char('\r')
               + QStringLiteral("the file %1 keeps what was last saved.")
                     .arg(QDir::toNativeSeparators(st.ProjectPath));
    else
        lost = QStringLiteral("Yes closes %1;").arg(project) + QLatin1Char('\r')
               + QStringLiteral("the file %1 keeps it as saved.").arg(QDir::toNativeSeparators(st.ProjectPath));
    const int answer = MsgBox(QStringLiteral("!! There are - already - Data !!") + QLatin1Char('\r') + lost
                                  + QLatin1Char('\r') + QStringLiteral("          Delete them ?         ")
                                  + QLatin1Char('\r'),
                              MsgStopYesNo, QStringLiteral("!!   ATTENTION   !!"));
    if (answer == AnswerYes) {
        st.Answer = QStringLiteral("YES");
        discardProject();
    } else {
        st.Answer = QStringLiteral("NO");
    }
}

void FrmLines::discardProject()
{
    ProjectState& st = TheState();
    // An open insertion goes with the project: no scratch file is left behind.
    if (st.InsertInProgress == -1) {
        DiscardInsertionScratch();
        st.InsertInProgress = 0;
    }
    // Only the keep-work-file status is reset; any other status stays.
    if (st.StatusCode == StatusKeepWorkFile)
        st.StatusCode = 0;
    ClearProjectData(st);
    st.DataPresent = 0;
    st.ProjectPath.clear();
}

// Gives the project up without asking, starts a new study, refreshes the menu, then closes the
// form as Discarded.
void FrmLines::AbandonEntry()
{
    discardProject();
    EntryNewStudy();
    EntryShowProjectState();
    closeWith(Outcome::Discarded);
}

// The answer is read and cleared right away, so a later question never finds an old "YES". On Yes
// MessagesLines has already discarded the project.
void FrmLines::askToDiscard()
{
    MessagesLines();
    ProjectState& st = TheState();
    const bool yes = st.Answer == QLatin1String("YES");
    st.Answer.clear();
    if (!yes)
        return;
    EntryNewStudy();
    // The menu shows no project any more: no title, no results.
    EntryShowProjectState();
    closeWith(Outcome::Discarded);
}

// A key reaches only a button that a mouse could press: null, hidden or disabled gives false.
bool FrmLines::clickIfUsable(QPushButton* b)
{
    if (!b || !b->isVisible() || !b->isEnabled())
        return false;
    b->click();
    return true;
}

// Clears the flag of a pending deferred check first, so boxFocusOut's timer does not repeat a
// message said here. True when the fed box names the section itself; the message shows the typed
// text and the box name and the focus goes back to the box.
bool RefuseSelfReference(FrmLines* form)
{
    form->m_selfReferenceLeft = false;
    if (!FedNamesItself(form->Boxes()))
        return false;
    Beep();
    Beep();
    MsgBox(QStringLiteral("!! \"%1\" is the current section itself !!\r< %2 >\rA section neither feeds itself nor is "
                          "fed from itself: type the name of the other section.\rNothing was stored.")
               .arg(form->Text2->text().trimmed(), form->Text2->boxName()),
           MsgExclamation, QStringLiteral("!! ATTENTION !!"));
    FocusRefusedBox(form->Text2);
    return true;
}

// PgUp, PgDn, Ctrl+Home, Ctrl+End and F12 press Previous, Next, First, Last and the end button.
// The key is consumed even when its button cannot be pressed, so it never reaches the box.
bool FrmLines::handleWindowKey(QKeyEvent* e)
{
    const int key = e->key();
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    QPushButton* target = nullptr;
    if (key == Qt::Key_PageUp)
        target = SSCmd2;
    else if (key == Qt::Key_PageDown)
        target = SSCmd3;
    else if (ctrl && key == Qt::Key_Home)
        target = SSCmd1;
    else if (ctrl && key == Qt::Key_End)
        target = SSCmd4;
    else if (key == Qt::Key_F12)
        target = SSCmd5;
    if (target) {
        // Leaving the fed-number box by a key runs the same check as leaving it otherwise.
        if (focusWidget() == Text2 && target->isVisible() && target->isEnabled() && RefuseSelfReference(this))
            return true;
        clickIfUsable(target);
        return true;
    }
    // Escape asks to drop the project in both modes.
    if (key == Qt::Key_Escape) {
        askToDiscard();
        return true;
    }
    // Enter on a button presses it; on any other widget it presses the default button, and without
    // one it falls through to filterBoxKey.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        QWidget* f = focusWidget();
        if (auto* button = qobject_cast<QPushButton*>(f)) {
            clickIfUsable(button);
            return true;
        }
        if (clickIfUsable(m_defaultButton))
            return true;
        return false;
    }
    return false;
}

// Enter in a number box whose text cannot be read keeps the focus there; an end name in the fed
// box and a locked box skip that reading. The fed box moves on only with a nonzero number or an
// end name and the length box only with a nonzero number; every other box always moves. Enter is
// always consumed.
bool FrmLines::filterBoxKey(QLineEdit* box, QKeyEvent* e)
{
    const int key = e->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // A box that holds no number it can take says so, by its name, before Enter leaves it.
        double typed = 0;
        auto* number = qobject_cast<NumberEdit*>(box);
        if (number && !(box == Text2 && IsEndName(box->text())) && !box->isReadOnly() && !number->readValue(typed))
            return true;
        bool move = true;
        if (box == Text2)
            move = TextToNumber(Text2->text()) != 0 || IsEndName(Text2->text());
        else if (box == Text4)
            move = TextToNumber(Text4->text()) != 0;
        if (move)
            focusNextChild();
        return true;
    }
    // Every other key goes to the box, a number box of the form base: what it takes is read
    // as a whole when the section is stored.
    return false;
}

// The box is remembered for focusLastBox even when the focus goes to another window or a popup,
// which trigger no check.
void FrmLines::boxFocusOut(QLineEdit* box, Qt::FocusReason reason)
{
    m_lastBox = box;
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    ProjectState& st = TheState();
    if (box == Text2) {
        if (FedNamesItself(Boxes())) {
            // Said once the move is over, unless what the move started (PgDn's button) has
            // said it by then.
            m_selfReferenceLeft = true;
            // Deferred so the click or key that moved the focus runs first. When that action has
            // already refused the name the flag is clear; with another modal window open nothing
            // is said either. Text2 is the context, so the check is dropped if that box is gone.
            QTimer::singleShot(0, Text2, [this] {
                QWidget* modal = QApplication::activeModalWidget();
                if (m_selfReferenceLeft && (!modal || modal == window()))
                    RefuseSelfReference(this);
            });
            return;
        }
        // A self-naming fed box is never recorded as the last edited field.
        st.LastEditedField = 2;
        return;
    }
    if (box == Text4)
        return;
    if (box == Text6) {
        st.LastEditedField = 6;
        return;
    }
    for (int k = 0; k < 12; ++k)
        if (box == FittingBoxes[size_t(k)])
            st.LastEditedField = qint16(8 + 2 * k);
}

// One filter for the form and all its children. While a press is at work every key is swallowed;
// window keys come before box keys.
bool FrmLines::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    const bool valueBox = box && isValueBox(box);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(event);
        if (m_busy)
            return true;
        if (handleWindowKey(e))
            return true;
        if (valueBox)
            return filterBoxKey(box, e);
        return false;
    }
    case QEvent::ShortcutOverride: {
        // Ctrl+Home, Ctrl+End and the paging keys belong to the window, not to the box.
        auto* e = static_cast<QKeyEvent*>(event);
        const int key = e->key();
        if (key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Escape
            || ((e->modifiers() & Qt::ControlModifier) && (key == Qt::Key_Home || key == Qt::Key_End))) {
            // Accepting the override makes Qt deliver these keys as key presses, so the KeyPress
            // case and handleWindowKey receive them.
            e->accept();
            return true;
        }
        return false;
    }
    case QEvent::FocusIn:
        if (valueBox)
            SelectTextOnFocus(box, event);
        return false;
    case QEvent::FocusOut:
        if (valueBox) {
            // Both focus changes go through SelectTextOnFocus, so a box that receives the focus
            // has its value selected and typing replaces it.
            SelectTextOnFocus(box, event);
            boxFocusOut(box, static_cast<QFocusEvent*>(event)->reason());
        }
        return false;
    case QEvent::MouseButtonDblClick:
        if (watched == Text33) {
            bannerDoubleClick();
            return true;
        }
        if (watched == Image1) {
            EntryShowCurrentFileData();
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Only the sunken edge is drawn; the background comes from the palette.
void FrmLines::paintEvent(QPaintEvent*)
{
    EntryDrawSunkenEdge(this);
}

void FrmLines::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    update();
}

// A double-click on the form itself, outside the controls, shows the version box.
void FrmLines::mouseDoubleClickEvent(QMouseEvent*)
{
    ShowRegisteredVersionBox(this);
}

void FrmLines::closeEvent(QCloseEvent* e)
{
    // A close box the window system shows anyway leaves as the window's own way out does:
    // in correction the end button ("Return to Menu", which stores the shown section); in
    // new entry the question whether to give the entry up (No keeps everything).
    if (m_outcome != Outcome::Open) {
        QDialog::closeEvent(e);
        return;
    }
    e->ignore();
    if (m_busy)
        return;
    // Deferred so the question or the button runs outside the close event; outcome and busy are
    // checked again when it runs.
    QTimer::singleShot(0, this, [this] {
        if (m_outcome != Outcome::Open || m_busy)
            return;
        if (TheState().EntryMode == -1)
            clickIfUsable(SSCmd5);
        else
            askToDiscard();
    });
}

// QDialog's own reject does nothing while the form is open; Escape goes to askToDiscard instead.
void FrmLines::reject()
{
    if (m_outcome != Outcome::Open)
        QDialog::reject();
}

// Outcome and line kind are recorded before done(), so the caller can read both after exec
// returns. Only LeftCorrection and EntryComplete count as accepted.
void FrmLines::closeWith(Outcome outcome)
{
    m_outcome = outcome;
    m_closedKind = TheState().CurrentLineKind;
    done(outcome == Outcome::LeftCorrection || outcome == Outcome::EntryComplete ? QDialog::Accepted
                                                                                 : QDialog::Rejected);
}

// Asks only when there are unsaved changes. Scratch and work files are removed, then the form
// closes before the program is ended.
void FrmLines::bannerDoubleClick()
{
    ProjectState& st = TheState();
    if (st.DataModified == -1) {
        FourBeeps();
        const int answer = MsgBox(QStringLiteral("!! Danger of Loosing Data !!") + QLatin1Char('\r')
                                      + QStringLiteral("  Are you sure to Exit, without Saving ??   "),
                                  MsgStopYesNo, QStringLiteral("  ! !  ATTENTION  ! ! "));
        if (answer != AnswerYes)
            return;
    }
    if (st.InsertInProgress == -1) {
        DiscardInsertionScratch();
        st.InsertInProgress = 0;
    }
    DeleteWorkFiles(st);
    closeWith(Outcome::ProgramEnded);
    EntryEndProgram();
}

void FrmLines::setBusy(bool busy)
{
    m_busy = busy;
}

namespace {

// Refuses a press while another one still works (a calculation lets events run).
class BusyGuard
{
public:
    // Takes the flag only when it was clear, and the destructor clears only a flag it took. A
    // press refused while SSCmd5 works therefore leaves SSCmd5's flag set.
    explicit BusyGuard(bool& flag) : m_flag(flag), m_taken(!flag) { m_flag = true; }
    ~BusyGuard()
    {
        if (m_taken)
            m_flag = false;
    }
    bool taken() const { return m_taken; }

private:
    bool& m_flag;
    bool m_taken;
};

} // namespace

// The fed box is read only when it holds no end name and takes typing; the fittings are read one
// by one, and the first box that fails ends the reading.
bool FrmLines::readValueBoxes()
{
    // "COM" and "REC" are the ends' names, not numbers.
    if (!IsEndName(Text2->text()) && !Text2->isReadOnly() && !ReadNumberBoxes({Text2}))
        return false;
    if (!ReadNumberBoxes({Text4, Text6}))
        return false;
    for (NumberEdit* b : FittingBoxes)
        if (!ReadNumberBoxes({b}))
            return false;
    return true;
}

// The checks in order: readable numbers, a valid fed name, a nonzero length, no self-reference;
// the first that fails stops with its message. Only Next passes beepFirst, so its refusals sound
// first.
bool FrmLines::checkShownSection(bool beepFirst)
{
    if (!readValueBoxes())
        return false;
    if (!FedNumberValid(Text2->text())) {
        if (beepFirst)
            FourBeeps();
        MsgBox(QStringLiteral("!! The Section Name is NOT right !!"), MsgExclamation, QString());
        Text2->setFocus();
        return false;
    }
    if (TextToNumber(Text4->text()) == 0) {
        if (beepFirst)
            FourBeeps();
        MsgBox(QStringLiteral("!! The Section Length must be other than ZERO !!"), MsgExclamation, QString());
        Text4->setFocus();
        return false;
    }
    // A section may name neither itself as the one it feeds nor as the one feeding it.
    if (RefuseSelfReference(this))
        return false;
    return true;
}

// Writes the shown section back in place. With s sections the record is the own number for
// suction, s + 1 for the discharge line and own + s + 1 for liquid: with s = 3, liquid section 2
// is record 6.
bool FrmLines::storeInCorrection()
{
    ProjectState& st = TheState();
    const int v = int(TextToNumber(Text34->text()));
    const int s = st.SectionCount;
    const int kind = st.CurrentLineKind;
    const qint16 shown = st.CurrentRecord;
    // Record and the three flags as they were, to be put back when the store fails.
    const SectionRecord before = st.SectionRec;
    const qint16 flags[] = {st.DataModified, st.RecalcNeeded, st.CoolersReviewNeeded};
    st.CurrentRecord = qint16(kind == 1 ? v : kind == 2 ? s + 1 : v + s + 1);
    const LinesBoxes b = Boxes();
    UpDateDuvalon(st, b);
    const int n = LinesRecordCount();
    QString error;
    bool ok = false;
    // The file as it was, to be put back whole when the liquid twin cannot follow.
    QByteArray fileBefore;
    // A negative count means the file is missing or not whole records. A record outside 1 to n is
    // refused before anything is written.
    if (n < 0)
        error = QStringLiteral("The work file is missing or does not hold whole records.");
    else if (st.CurrentRecord < 1 || st.CurrentRecord > n)
        error = QStringLiteral("The work file holds no record %1.").arg(st.CurrentRecord);
    else if (!ReadWholeFile(LinesWorkFile(), &fileBefore, &error))
        ok = false;
    else
        ok = WriteSectionRecord(LinesWorkFile(), st.CurrentRecord, st.SectionRec, &error);
    // The section first, then its liquid twin's name; a twin that cannot follow takes the
    // file back to what it was.
    if (ok && !CheckForChanges(st, b, &error)) {
        QString rollbackError;
        if (!WriteFileAtomically(LinesWorkFile(), fileBefore, &rollbackError)) {
            // The file keeps the new section beside a liquid twin that did not follow: the
            // screen and the record agree on the section, the results are void, and the
            // next store tries the twin again.
            st.CurrentRecord = shown;
            st.DataModified = -1;
            st.RecalcNeeded = -1;
            st.CoolersReviewNeeded = -1;
            markResultsStale();
            WorkFileStoredInPart(error, rollbackError);
            return false;
        }
        // The file is as it was, so the state is put back below like any failed write.
        ok = false;
    }
    if (ok)
        return true;
    st.SectionRec = before;
    st.CurrentRecord = shown;
    st.DataModified = flags[0];
    st.RecalcNeeded = flags[1];
    st.CoolersReviewNeeded = flags[2];
    WorkFileNotWritten(error);
    return false;
}

// Appends the shown section after the last record. Fields the form does not show are taken from
// that last record; a missing file counts as empty, so the first record is 1. On failure
// SectionRec is put back and the cause shown.
bool FrmLines::appendInNewEntry()
{
    ProjectState& st = TheState();
    int n = LinesRecordCount();
    if (n < 0)
        n = 0;
    const SectionRecord before = st.SectionRec;
    if (n >= 1) {
        SectionRecord last;
        if (ReadSectionRecord(LinesWorkFile(), n, last))
            st.SectionRec = last;
    }
    // The new record goes right after the last one, whatever number that one carries.
    const int m = n + 1;
    GetDataValues(st, Boxes());
    st.SectionRec.RecordNumber = qint16(m);
    QString error;
    if (WriteSectionRecord(LinesWorkFile(), m, st.SectionRec, &error))
        return true;
    st.SectionRec = before;
    WorkFileNotWritten(error);
    return false;
}

// Checks the shown section; in new entry only Next goes on, to append. In correction it stores,
// then loads the target record. Nothing moves for the discharge line, and when the target is the
// current record or cannot be read the form stays on the shown section.
void FrmLines::navigate(NavButton button)
{
    BusyGuard guard(m_busy);
    if (!guard.taken())
        return;
    ProjectState& st = TheState();
    if (!checkShownSection(button == NavButton::Next))
        return;
    if (st.EntryMode != -1) {
        if (button == NavButton::Next)
            nextInNewEntry();
        lockFedBoxByOwnNumber();
        selectFocusedBox();
        return;
    }
    if (!storeInCorrection())
        return;
    const int n = LinesRecordCount();
    const int s = qMax(0, n) / 2;
    const int kind = st.CurrentLineKind;
    if (kind == 2) {
        lockFedBoxByOwnNumber();
        return;
    }
    const int target = NavigationTarget(button, kind, st.CurrentRecord, s, n);
    if (target != st.CurrentRecord) {
        if (button == NavButton::Next)
            (kind == 1 ? Text2 : Text4)->setFocus();
        SectionRecord rec;
        if (ReadSectionRecord(LinesWorkFile(), target, rec)) {
            st.CurrentRecord = qint16(target);
            st.SectionRec = rec;
            PutDataValues();
            Text32->setText(QString::number(NumberWithinLine(kind, target, s, n)));
            UpdateCheckArray();
        }
    }
    lockFedBoxByOwnNumber();
    selectFocusedBox();
}

void FrmLines::selectFocusedBox()
{
    // The section shown: what is typed next replaces the value of the box in use, whether
    // the move changed the focus or not.
    auto* box = qobject_cast<QLineEdit*>(focusWidget());
    if (!box || !isValueBox(box)) {
        // A button clicked with the mouse took the focus: typing goes to a box all the same.
        focusLastBox();
        box = qobject_cast<QLineEdit*>(focusWidget());
        if (!box || !isValueBox(box))
            return;
    }
    // A locked box (section 1's "COM") takes no typing: the length box takes the focus, as
    // it does when the window opens on section 1.
    if (box->isReadOnly() && box != Text4) {
        Text4->setFocus();
        box = Text4;
    }
    SelectAllText(box);
}

// The fed, length and riser boxes and the twelve fitting boxes; the labels and counters are line
// edits too but are not value boxes.
bool FrmLines::isValueBox(const QLineEdit* box) const
{
    return box == Text2 || box == Text4 || box == Text6
           || std::find(FittingBoxes.begin(), FittingBoxes.end(), box) != FittingBoxes.end();
}

// Stores the shown section and shows the next one. Suction stops at kMaxSections. A liquid line
// ends once the counter passes the suction names: with 4 names, storing liquid 4 makes it 5 and
// finishEntry runs.
void FrmLines::nextInNewEntry()
{
    ProjectState& st = TheState();
    const int kind = st.CurrentLineKind;
    if (kind == 1 && st.CurrentRecord >= kMaxSections) {
        FourBeeps();
        MsgBox(QStringLiteral("!! A Line cannot hold more than %1 Sections !!").arg(kMaxSections), MsgExclamation,
               QString());
        return;
    }
    if (!appendInNewEntry())
        return;
    st.CurrentRecord = qint16(st.CurrentRecord + 1);
    if (kind == 3 && st.CurrentRecord > TheEntryState().SuctionNames.size()) {
        finishEntry();
        return;
    }
    Text32->setText(QString::number(st.CurrentRecord));
    Text34->setText(QString::number(st.CurrentRecord));
    Text2->setReadOnly(false);
    (kind == 1 ? Text2 : Text4)->setFocus();
    // Each new section marks the project as changed and not saved.
    st.DataModified = -1;
    // A new section has no riser fittings until the riser dialog gives it some.
    TheEntryState().RisersArray.fill(0);
    if (kind == 1)
        emptyBoxes();
    else if (kind == 3)
        prefillLiquid(st.CurrentRecord);
}

// The intro form is closed and events run so it goes. All buttons are disabled and the wait label
// is painted at once with repaint before the calculation signal, then the form closes as
// EntryComplete.
void FrmLines::finishEntry()
{
    EntryCloseIntroForm();
    QCoreApplication::processEvents();
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setEnabled(false);
    Text35->show();
    Text35->repaint();
    Q_EMIT entryCalculationWanted();
    QCoreApplication::processEvents();
    Text35->hide();
    Text35->repaint();
    closeWith(Outcome::EntryComplete);
    EntrySetWaitLabelsVisible(false);
}

void FrmLines::SSCmd1_Click()
{
    navigate(NavButton::First);
}

void FrmLines::SSCmd2_Click()
{
    navigate(NavButton::Previous);
}

void FrmLines::SSCmd3_Click()
{
    navigate(NavButton::Next);
}

void FrmLines::SSCmd4_Click()
{
    navigate(NavButton::Last);
}

// Ends the current kind, or leaves correction. While an insertion is open it cancels the insertion
// instead.
void FrmLines::SSCmd5_Click()
{
    BusyGuard guard(m_busy);
    if (!guard.taken())
        return;
    ProjectState& st = TheState();
    if (st.InsertInProgress == -1) {
        cancelInsertion();
        return;
    }
    // A box that holds no number is said first: a length typed "1,2,3" is no missing length.
    if (!readValueBoxes())
        return;
    bool store = true;
    const bool incomplete = TextToNumber(Text4->text()) == 0 || !FedNumberValid(Text2->text());
    // An incomplete section 1 is refused; for a later one Yes, with No as default, leaves without
    // storing it.
    if (incomplete) {
        FourBeeps();
        if (st.CurrentRecord == 1) {
            MsgBox(QStringLiteral("Incomplete Data for current Section ! ") + QLatin1Char('\r'), MsgInformation,
                   QStringLiteral("  ! !   ATTENTION   ! ! "));
            Text4->setFocus();
            return;
        }
        const int answer = MsgBox(QStringLiteral("Incomplete Data for current Section ! ") + QLatin1Char('\r')
                                      + QString(8, QLatin1Char(' ')) + QStringLiteral("Delete current Record ?"),
                                  MsgQuestion | MsgYesNo | MsgDefaultButton2,
                                  QStringLiteral("  ! !   ATTENTION   ! ! "));
        if (answer != AnswerYes) {
            SetTheFocus();
            return;
        }
        store = false;
    } else if (RefuseSelfReference(this)) {
        return;
    }

    // In new entry the signal hands over to the next kind. After the suction kind the file holds
    // only suction records, so the count is the record count without halving.
    if (st.EntryMode != -1) {
        if (store && !appendInNewEntry())
            return;
        if (st.CurrentLineKind == 1) {
            st.SectionCount = qint16(qMax(0, LinesRecordCount()));
            st.SectionCount2 = st.SectionCount;
        }
        st.CurrentRecord = qint16(st.CurrentRecord + 1);
        Q_EMIT lineKindStored();
        return;
    }
    if (store && !storeInCorrection())
        return;
    // Leaving correction resets the current record and the mode before the form closes.
    st.CurrentRecord = 0;
    st.EntryMode = 0;
    closeWith(Outcome::LeftCorrection);
}

void FrmLines::updateRiserButton()
{
    // In correction the discharge section's riser fittings can be corrected when it has a
    // riser; the other kinds always offer the button.
    const ProjectState& st = TheState();
    // A discharge section with riser length 0 has no riser fittings to correct.
    SSCmd6->setEnabled(st.CurrentLineKind != 2 || TextToNumber(Text6->text()) != 0);
}

// A nonzero riser opens the riser dialog on the shown values; riser 0 clears the riser fittings
// both in RisersArray and in the record. A riser text that cannot be read changes nothing.
void FrmLines::SSCmd6_Click()
{
    ProjectState& st = TheState();
    // A riser length that is no number neither opens the window nor clears its fittings.
    double riser = 0;
    if (!Text6->readValue(riser))
        return;
    if (riser != 0) {
        FrmRiser riser(RiserView(), this);
        riser.exec();
    } else {
        TheEntryState().RisersArray.fill(0);
        for (int i = 0; i < 12; ++i)
            st.SectionRec.setRiserFittingCount(i, 0);
    }
    // However the dialog was closed, what is typed next goes into the section.
    activateWindow();
    focusLastBox();
    selectFocusedBox();
}

// Falls back to the length box when the last box is gone, disabled, no value box or locked.
void FrmLines::focusLastBox()
{
    QLineEdit* box = m_lastBox && isValueBox(m_lastBox) && m_lastBox->isEnabled() ? m_lastBox : Text4;
    if (box->isReadOnly())
        box = Text4;
    box->setFocus();
}

// Counter, own number, fed name, length and riser as the boxes show them now.
RiserSection FrmLines::RiserView() const
{
    return RiserSection{Text32->text(), Text34->text(), Text2->text(), Text4->text(), Text6->text()};
}

// The section is shown from the file again even when the work file could not be put back, and the
// insertion look is left.
void FrmLines::cancelInsertion()
{
    QString error;
    if (!CancelOpenInsertion(&error))
        MsgBox(QStringLiteral("!! The Work File could not be put back !!") + QLatin1Char('\r') + error, MsgStop,
               QStringLiteral("!! ATTENTION !!"));
    showCurrentSection();
    leaveInsertionLook(QStringLiteral("Διόρθωση Δεδομένων για την Γραμμή Αναρρόφησης"));
    lockFedBoxByOwnNumber();
    selectFocusedBox();
}

// When the record cannot be read, the boxes keep what they show.
void FrmLines::showCurrentSection()
{
    ProjectState& st = TheState();
    SectionRecord rec;
    if (ReadSectionRecord(LinesWorkFile(), st.CurrentRecord, rec)) {
        st.SectionRec = rec;
        PutDataValues();
        UpdateCheckArray();
    }
}

// Undoes the look of SSCmdIns_Click: the hidden buttons come back, the riser button works again
// and the insertion mark is cleared.
void FrmLines::leaveInsertionLook(const QString& title)
{
    setWindowTitle(title);
    for (QPushButton* b : {SSCmd1, SSCmd2, SSCmd3, SSCmd4, SSCmdIns, SSCmdDel})
        b->show();
    SSCmdOK->hide();
    SSCmd6->setEnabled(true);
    SSCmd5->setText(QStringLiteral("Return to MENU"));
    TheState().InsertInProgress = 0;
}

// After an insertion or deletion: sections counted again as half the records, the current section
// shown, and the project marked changed with its results out of date.
void FrmLines::afterSectionsChanged()
{
    ProjectState& st = TheState();
    const int count = LinesRecordCount();
    st.SectionCount = qint16(qMax(0, count) / 2);
    st.SectionCount2 = st.SectionCount;
    showCurrentSection();
    lockFedBoxByOwnNumber();
    selectFocusedBox();
    st.DataModified = -1;
    st.RecalcNeeded = -1;
    st.CoolersReviewNeeded = -1;
    markResultsStale();
}

// The results are hidden until the next calculation.
void FrmLines::markResultsStale()
{
    // The results no longer match the sections: hidden until the next calculation.
    ProjectState& st = TheState();
    st.RecalcNeeded = -1;
    st.CalcState = CalcNeeded;
    st.setResultsFlags(0);
    EntrySetResultsButtonVisible(false);
}

// Deletes the shown suction section and its pair, in correction only; section 1 cannot go.
void FrmLines::SSCmdDel_Click()
{
    BusyGuard guard(m_busy);
    if (!guard.taken())
        return;
    ProjectState& st = TheState();
    if (st.CurrentLineKind != 1 || st.EntryMode != -1)
        return;
    if (st.CurrentRecord == 1) {
        FourBeeps();
        MsgBox(QStringLiteral("!! Section 1 cannot be deleted !!") + QLatin1Char('\r')
                   + QStringLiteral("Section 1 (COM) is the one at the Compressor: every Line starts with it."),
               MsgExclamation, QStringLiteral("  ! !   ATTENTION   ! ! "));
        selectFocusedBox();
        return;
    }
    Beep();
    Beep();
    Beep();
    BeepTwice();
    const QString first = QStringLiteral("!!!  CURRENT RECORD WILL BE DELETED  !!!");
    const QString second = QStringLiteral("Do you agree ?");
    // Centres the second line under the first: (40 − 14) / 2 gives 13 spaces.
    const int pad = int(qAbs(first.size() - second.size()) / 2);
    const int answer = MsgBox(first + QLatin1Char('\r') + QString(pad, QLatin1Char(' ')) + second, MsgStopYesNo,
                              QStringLiteral("  ! !   ATTENTION   ! ! "));
    if (answer != AnswerYes)
        return;
    // While the pair is deleted the insertion mark is set, so the destructor and discardProject
    // treat the work in progress as an insertion to undo.
    st.InsertInProgress = -1;
    const int n = LinesRecordCount();
    const int c = st.CurrentRecord;
    QString error;
    const bool ok = DeleteSectionPair(c, &error);
    st.InsertInProgress = 0;
    if (!ok) {
        MsgBox(QStringLiteral("!! The Section could not be deleted !!") + QLatin1Char('\r') + error, MsgStop,
               QStringLiteral("!! ATTENTION !!"));
        return;
    }
    NoteSectionDeleted(TheEntryState().Correction, c);
    // n / 2 is the section count before the delete: deleting the last of 4 sections (n = 9) shows
    // section 3. Any other section leaves later names to be corrected.
    if (c == n / 2) {
        st.CurrentRecord = qint16(c - 1);
        Text32->setText(QString::number(st.CurrentRecord));
    } else {
        Beep();
        Beep();
        BeepTwice();
        MsgBox(QStringLiteral("  The Section Names must be corrected  ") + QLatin1Char('\r')
                   + QStringLiteral("before returning to the < Basic Menu >"),
               MsgExclamation, QStringLiteral("  ! !   ATTENTION   ! ! "));
    }
    afterSectionsChanged();
}

// Opens an insertion before the shown suction section, in correction only and never while one is
// open.
void FrmLines::SSCmdIns_Click()
{
    BusyGuard guard(m_busy);
    if (!guard.taken())
        return;
    ProjectState& st = TheState();
    if (st.CurrentLineKind != 1 || st.EntryMode != -1 || st.InsertInProgress == -1)
        return;
    if (st.CurrentRecord == 1) {
        // A new section goes before the shown one, and section 1 is the one at the
        // compressor: nothing can stand before it.
        FourBeeps();
        MsgBox(QStringLiteral("!! No Section can be inserted before Section 1 !!") + QLatin1Char('\r')
                   + QStringLiteral("A new Section is inserted before the Section shown, and Section 1 (COM) is the "
                                    "one at the Compressor.")
                   + QLatin1Char('\r')
                   + QStringLiteral("Show the Section that the new one goes before, then Insert Section."),
               MsgExclamation, QStringLiteral("  ! !   ATTENTION   ! ! "));
        selectFocusedBox();
        return;
    }
    if (st.SectionCount >= kMaxSections) {
        FourBeeps();
        MsgBox(QStringLiteral("!! A Line cannot hold more than %1 Sections !!").arg(kMaxSections), MsgExclamation,
               QString());
        return;
    }
    if (!readValueBoxes())
        return;
    // What was typed over the shown section is stored first, as every move stores it, so it
    // is kept whether the insertion is accepted or cancelled (an unchanged section leaves
    // the work file as it is). A section that cannot be stored stays on screen with its
    // message, and nothing is inserted.
    if (CheckValues(Boxes()) != TheEntryState().CheckArray && (!checkShownSection(true) || !storeInCorrection()))
        return;
    const int c = st.CurrentRecord;
    QString error;
    if (!OpenInsertion(st, c, &error)) {
        MsgBox(QStringLiteral("!! No Section can be inserted !!") + QLatin1Char('\r') + error, MsgStop,
               QStringLiteral("!! ATTENTION !!"));
        return;
    }
    // The new section starts without riser fittings (the riser dialog is off until it is
    // accepted, so none could be seen or changed).
    TheEntryState().RisersArray.fill(0);
    // From here the form is in insertion: navigation, insertion and deletion are hidden and Accept
    // Data is shown until the insertion is accepted or cancelled.
    st.InsertInProgress = -1;
    setWindowTitle(QStringLiteral("!!!  ΠΑΡΕΜΒΟΛΗ  ΚΑΤΑΧΩΡΗΣΗΣ  !!!"));
    for (QPushButton* b : {SSCmd1, SSCmd2, SSCmd3, SSCmd4, SSCmdIns, SSCmdDel})
        b->hide();
    SSCmdOK->show();
    SSCmdOK->setEnabled(true);
    SSCmd5->setText(QStringLiteral("Ακύρωση Παρεμβολής"));
    // The riser dialog would write into a work file that is not there: off until the end.
    SSCmd6->setEnabled(false);
    Text2->setReadOnly(false);
    emptyBoxes();
    Text2->setFocus();
}

// Accepts the open insertion: a nonzero fed number and length are needed, and the new record takes
// the number of the section it goes before.
void FrmLines::SSCmdOK_Click()
{
    BusyGuard guard(m_busy);
    if (!guard.taken())
        return;
    ProjectState& st = TheState();
    if (st.InsertInProgress != -1)
        return;
    if (!readValueBoxes())
        return;
    if (TextToNumber(Text2->text()) == 0 || TextToNumber(Text4->text()) == 0) {
        MsgBox(QStringLiteral("Insufficient Data for current Record !"), MsgExclamation,
               QStringLiteral("  ! !   ΠΡΟΣΟΧΗ   ! ! "));
        SetTheFocus();
        return;
    }
    if (RefuseSelfReference(this))
        return;
    const int c = st.CurrentRecord;
    GetDataValues(st, Boxes());
    st.SectionRec.RecordNumber = qint16(c);
    QString error;
    if (!AcceptInsertion(st, c, &error)) {
        MsgBox(QStringLiteral("!! The Section could not be inserted !!") + QLatin1Char('\r') + error, MsgStop,
               QStringLiteral("!! ATTENTION !!"));
        return;
    }
    // The correction state learns of the insertion before the look is left and the sections are
    // counted again.
    NoteSectionInserted(TheEntryState().Correction, c);
    leaveInsertionLook(QStringLiteral("Data Correction for Suction Line"));
    afterSectionsChanged();
    Beep();
    Beep();
    BeepTwice();
    MsgBox(QStringLiteral("  Section Names must be corrected ") + QLatin1Char('\r')
               + QStringLiteral("before returning to < Basic Menu >"),
           MsgExclamation, QStringLiteral("  ! !   ΠΡΟΣΟΧΗ   ! ! "));
}
