/*
 * The riser fittings dialog for one section: its number, names, length and riser length are shown
 * as captions, and twelve boxes take the counts of the fittings on its riser, read from and
 * written back to RisersArray of the entry state. The constructor builds the controls in twips,
 * colours the badge and title by CurrentLineKind, fills the boxes and snapshots them. SSCmd1_Click
 * checks every count and accepts; in correction (EntryMode -1) it also puts the counts into
 * SectionRec and, when InsertInProgress is not -1, into the work file. reject compares the boxes
 * with the snapshot and asks before dropping changes.
 */
#include "entry/frmriser.h"

#include "common/helpers.h"
#include "common/mainhelpers.h"
#include "common/ui/formhelpers.h"
#include "common/ui/versionbox.h"
#include "entry/entryformkit.h"
#include "entry/entryshell.h"
#include "entry/linesdata.h"
#include "common/ui/twips.h"
#include "platform/messages.h"
#include "project/projectstate.h"
#include "project/sectionfile.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace {

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kGreen(0, 192, 0);

// Top to bottom; the globe-valve row stands fifth but fills the ninth count. Each row names
// what the calculation reads from its count: the third (RElbowsRadiusL) is costed as
// long-radius elbows, the fourth (RElbowsRadiusM) as standard ones; the two free rows in mm
// of water column and in equivalent metres of pipe.
struct Row
{
    const char* label;
    // Maps the shown row to its RisersArray slot, so the array keeps record order whatever the row
    // order: the fifth row (globe valves) reads and writes slot 8, and readCounts puts that box's
    // number there.
    int index; // RisersArray index, 0-based
};
// Slots 0 to 11 each appear exactly once, so readCounts fills every entry of the array and none is
// left at its zero start by accident.
const Row kRows[12] = {
    {"ANGLES of 90°, in [pcs]", 0},
    {"ANGLES of 45°, in [pcs]", 1},
    {"ELBOWS of 90° - BIG RADIUS, in [pcs]", 2},
    {"ELBOWS of 90° - NORMAL RADIUS, in [pcs]", 3},
    {"GLOBE VALVES - GATE VALVES - ANGLE VALVES, in [pcs]", 8},
    {"STANDARD < Tees > WITHOUT REDUCTION OF DIAMETER, in [pcs]", 4},
    {"STANDARD < Tees > WITH DIAMETER REDUCTION of 1/2 , in [pcs]", 5},
    {"STANDARD < Tees > WITH DIAMETER REDUCTION of 1/4 , in [pcs]", 6},
    {"\"BRANCHING\" < Tees >, in [pcs]", 7},
    {"CHECK VALVES, in [pcs]", 9},
    {"OTHER KIND OF PRESSURE DROP (TOTAL), in [mm]", 10},
    {"OTHER KIND OF PRESSURE DROP (TOTAL), in EQUIVALENT [m] OF PIPE", 11},
};

// A red cross on a transparent square, for the close button's icon; for size 32 the pen is about
// 4.6 px wide and each stroke runs from 6 to 25 px on both axes (integer fifths).
QPixmap CloseButtonPicture(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(220, 0, 0), size / 7.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(size / 5, size / 5, size * 4 / 5, size * 4 / 5);
    p.drawLine(size * 4 / 5, size / 5, size / 5, size * 4 / 5);
    return pm;
}

} // namespace

FrmRiser::FrmRiser(const RiserSection& section, QWidget* parent)
    : QDialog(parent, TitleBarFlags(TitleBar::CloseBox))
{
    ProjectState& st = TheState();
    setObjectName(QStringLiteral("FrmRiser"));
    setModal(true);
    // The fixed size is given in twips and converted for this widget, as are all the positions
    // placed below.
    setFixedSize(EntryTwx(8655, this), EntryTwy(5940, this));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);

    Text31 = EntryLabelBox(this, "Text31", QStringLiteral("Current Section Number : "), QColor(0, 128, 0),
                           QColor(255, 255, 0));
    EntryPlace(Text31, 2700, 120, 2532, 288);
    Text32 = EntryLabelBox(this, "Text32", section.number, QColor(0, 128, 0), QColor(255, 255, 0));
    Text32->setAlignment(Qt::AlignCenter);
    EntryPlace(Text32, 5220, 120, 675, 288);

    // Kind 1 gets the "FEEDS" caption and every other kind the "FEEDED FROM" one; in the badge
    // switch below, any kind other than 2 or 3 is shown as the suction lines.
    const int kind = st.CurrentLineKind;
    Text1 = EntryLabelBox(this, "Text1",
                          kind == 1 ? QStringLiteral("CURRENT SECTION NAME / NAME OF SECTION, THAT IT < FEEDS >")
                                    : QStringLiteral("CURRENT SECTION NAME / NAME OF SECTION, THAT IS < FEEDED FROM >"),
                          kWhite, kBlack);
    EntryPlace(Text1, 120, 480, 7395, 288);
    // Own and fed numbers are joined by a slash, so own "3" and fed "1" show as "3/1".
    Text2 = EntryLabelBox(this, "Text2", section.own + QLatin1Char('/') + section.fed, kGreen,
                          kBlack);
    Text2->setAlignment(Qt::AlignCenter);
    EntryPlace(Text2, 7560, 480, 972, 288);
    Text3 = EntryLabelBox(this, "Text3", QStringLiteral("TOTAL SECTION's LENGTH, in [m]"), kWhite, kBlack);
    EntryPlace(Text3, 120, 840, 7395, 288);
    Text4 = EntryLabelBox(this, "Text4", section.length, kGreen, kBlack);
    Text4->setAlignment(Qt::AlignCenter);
    EntryPlace(Text4, 7560, 840, 972, 288);
    Text5 = EntryLabelBox(this, "Text5", QStringLiteral("TOTAL RISER's LENGTH FOR CURRENT SECTION, in [m]"), kWhite,
                          kBlack);
    EntryPlace(Text5, 120, 1200, 7395, 288);
    Text6 = EntryLabelBox(this, "Text6", section.riser, kGreen, kBlack);
    Text6->setAlignment(Qt::AlignCenter);
    EntryPlace(Text6, 7560, 1200, 972, 288);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // Only the rule's height is in pixels (4), so it stays a thin line at any scale.
    line->setGeometry(EntryTwx(60, this), EntryTwy(1560, this), EntryTwx(8535, this), 4);

    // Row k sits 240 twips below the one before from 1680, so the last row (k 11) starts at 4320
    // and ends at 4560, above the button row at 4740; label names run Text7 to Text29 and box
    // names Text8 to Text30.
    for (int k = 0; k < 12; ++k) {
        const int top = 1680 + 240 * k;
        const QByteArray labelName = "Text" + QByteArray::number(7 + 2 * k);
        const QByteArray boxName = "Text" + QByteArray::number(8 + 2 * k);
        CountLabels[size_t(k)] = EntryLabelBox(this, labelName.constData(), QString::fromUtf8(kRows[k].label), kWhite, kBlack);
        EntryPlace(CountLabels[size_t(k)], 120, top, 7395, 240);
        // Every count of the record is a whole number of 16 bits.
        CountBoxes[size_t(k)] = EntryValueBox(this, boxName.constData(), NumberRules{.maxValue = kMaxFittingCount},
                                              QString::fromUtf8(kRows[k].label));
        EntryPlace(CountBoxes[size_t(k)], 7560, top, 972, 240);
        // The filter turns Enter into a move to the next box and selects a box's text when it
        // takes the focus.
        CountBoxes[size_t(k)]->installEventFilter(this);
        // The boxes are chained top to bottom in tab order, and the last one leads to the close
        // button.
        if (k > 0)
            setTabOrder(CountBoxes[size_t(k - 1)], CountBoxes[size_t(k)]);
    }

    SSCmd1 = new QPushButton(QStringLiteral("Close Form && Return"), this);
    SSCmd1->setObjectName(QStringLiteral("SSCmd1"));
    SSCmd1->setFont(EntryArialFont(8.25, true));
    SSCmd1->setIcon(QIcon(CloseButtonPicture(32)));
    SSCmd1->setIconSize(QSize(28, 28));
    SSCmd1->setAutoDefault(false);
    SSCmd1->installEventFilter(this);
    EntryPlace(SSCmd1, 120, 4740, 2775, 600);
    setTabOrder(CountBoxes[11], SSCmd1);
    connect(SSCmd1, &QPushButton::clicked, this, &FrmRiser::SSCmd1_Click);

    LblLineKind = new QLabel(this);
    LblLineKind->setObjectName(QStringLiteral("LblLineKind"));
    LblLineKind->setFont(EntryArialFont(9, true));
    LblLineKind->setAlignment(Qt::AlignCenter);
    EntryPlace(LblLineKind, 3060, 4880, 2535, 315);
    QColor back;
    QColor text;
    switch (kind) {
    case 2:
        setWindowTitle(QStringLiteral("DISCHARGE LINE < Risers > Data"));
        back = QColor(255, 0, 0);
        text = QColor(255, 255, 0);
        LblLineKind->setText(QStringLiteral("DISCHARGE LINE"));
        break;
    case 3:
        setWindowTitle(QStringLiteral("LIQUID LINES < Risers > Data"));
        back = QColor(128, 255, 255);
        text = QColor(0, 0, 192);
        LblLineKind->setText(QStringLiteral("LIQUID LINES"));
        break;
    default:
        setWindowTitle(QStringLiteral("SUCTION LINES < Risers > Data"));
        // The suction badge takes its background from the application palette's button-text colour
        // rather than a fixed one.
        back = QApplication::palette().color(QPalette::ButtonText);
        text = QColor(0, 255, 0);
        LblLineKind->setText(QStringLiteral("SUCTION LINES"));
        break;
    }
    LblLineKind->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: %2; border: 1px solid black; }")
                                   .arg(back.name(), text.name()));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFrameShape(QFrame::Box);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFont(EntryArialFont(11, true));
    Image1->setText(QStringLiteral("< Duvalon Pro >"));
    Image1->setStyleSheet(QStringLiteral("QLabel { background-color: #000060; color: #ffff00; }"));
    Image1->installEventFilter(this);
    EntryPlace(Image1, 5760, 4740, 2775, 600);

    Text33 = EntryLabelBox(this, "Text33",
                           QStringLiteral("< Duvalon Pro > - SOFTWARE FOR THE CALCULATION OF REFRIGERANT PIPING SYSTEM"),
                           QColor(0, 0, 128), QColor(255, 255, 0));
    Text33->setAlignment(Qt::AlignCenter);
    EntryPlace(Text33, 120, 5520, 8415, 285);

    CenterFormWithOffsets(this, qint16(EntryToolbarHeightTwips()));

    // The counts the section holds, in either mode: none is kept out of sight. A count of
    // 0 shows as an empty box in new entry, as the boxes of a new section are empty.
    const EntryState& es = TheEntryState();
    for (int k = 0; k < 12; ++k) {
        const float count = es.RisersArray[size_t(kRows[k].index)];
        // In correction a count of 0 is written out as a number; in new entry it leaves the box
        // empty.
        if (st.EntryMode == -1 || count != 0)
            CountBoxes[size_t(k)]->setText(BoxNumberText(count));
        else
            CountBoxes[size_t(k)]->clear();
    }
    // Taken after the boxes are filled, so reject and the change marking in SSCmd1_Click react
    // only to what the user altered.
    UpdateRisersCheckArray();
    CountBoxes[0]->setFocus();
}

std::array<float, 12> FrmRiser::readCounts() const
{
    // Zero-initialised; the loop below overwrites every slot through the row map.
    std::array<float, 12> v{};
    for (int k = 0; k < 12; ++k)
        v[size_t(kRows[k].index)] = float(TextToNumber(CountBoxes[size_t(k)]->text()));
    return v;
}

void FrmRiser::UpdateRisersCheckArray()
{
    m_check = readCounts();
}

void FrmRiser::SSCmd1_Click()
{
    ProjectState& st = TheState();
    EntryState& es = TheEntryState();
    // A count that is no whole number is said, by its row, and nothing is taken.
    for (NumberEdit* box : CountBoxes)
        if (!ReadNumberBoxes({box}))
            return;
    // Read again only after every box has passed, so the stored counts are the checked ones.
    const std::array<float, 12> counts = readCounts();
    if (st.EntryMode == -1) {
        // A copy, so a failed write leaves the project's SectionRec untouched.
        SectionRecord rec = st.SectionRec;
        // i is the RisersArray slot here, not the shown row; each count is rounded before it goes
        // into the record.
        for (int i = 0; i < 12; ++i)
            rec.setRiserFittingCount(i, RoundCount(counts[size_t(i)]));
        // Written at once, but never while an insertion keeps the work file aside, and
        // only over a record the file holds. A failed write stores nothing: the dialog
        // stays open with the counts as typed.
        const int pos = rec.RecordNumber;
        const int n = LinesRecordCount();
        // The file is checked before writing: a negative count means it is missing or broken, and
        // a position outside 1 to n is refused, each with its own message.
        if (st.InsertInProgress != -1) {
            QString error;
            if (n < 0)
                error = QStringLiteral("The work file is missing or does not hold whole records.");
            else if (pos < 1 || pos > n)
                error = QStringLiteral("The work file holds no record %1.").arg(pos);
            if (error.isEmpty())
                WriteSectionRecord(LinesWorkFile(), pos, rec, &error);
            if (!error.isEmpty()) {
                WorkFileNotWritten(error);
                return;
            }
        }
        // Only a real change marks the project modified and asks for a recalculation; pressing the
        // button with the counts unchanged leaves both flags as they were.
        if (counts != m_check) {
            st.DataModified = -1;
            st.RecalcNeeded = -1;
        }
        st.SectionRec = rec;
    }
    // Set in both modes; in new entry this array is the only place the counts go.
    es.RisersArray = counts;
    accept();
}

bool FrmRiser::eventFilter(QObject* watched, QEvent* event)
{
    // A double click on the banner shows the current file data and is consumed, so the label does
    // nothing else with it.
    if (watched == Image1 && event->type() == QEvent::MouseButtonDblClick) {
        EntryShowCurrentFileData();
        return true;
    }
    if (watched == SSCmd1 && event->type() == QEvent::KeyPress) {
        // Enter presses the button, as Space does.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SSCmd1->click();
            return true;
        }
        // Other keys go on to the button, so Space still presses it as usual.
        return false;
    }
    // Only the count boxes are filtered beyond this point; anything else watched is left alone.
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return false;
    if (event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            // A count that is no whole number is said by its row before Enter leaves it.
            double count = 0;
            auto* number = qobject_cast<NumberEdit*>(box);
            // A box that is no NumberEdit moves on at once; a number box moves on only when its
            // value reads, else the focus stays in it.
            if (!number || number->readValue(count))
                focusNextChild();
            return true;
        }
        return false; // the number box takes or refuses the key itself
    }
    // Every other event of a box is passed on after the focus handling, which selects its whole
    // text when it gains the focus.
    SelectTextOnFocus(box, event);
    return false;
}

void FrmRiser::reject()
{
    // Esc and the title-bar close both reach this through QDialog; with no change against the
    // snapshot the dialog closes without a question.
    if (readCounts() != m_check) {
        Beep();
        BeepTwice();
        const int answer = MsgBox(QStringLiteral("!! The Riser's Components were changed !!") + QLatin1Char('\r')
                                      + QStringLiteral("Close the Form and drop the changes ?"),
                                  MsgQuestion | MsgYesNo | MsgDefaultButton2, QStringLiteral("!!   ATTENTION   !!"));
        // The second button is the default, so a hasty Enter keeps the dialog and the typed
        // counts.
        if (answer != AnswerYes)
            return;
    }
    QDialog::reject();
}

void FrmRiser::paintEvent(QPaintEvent*)
{
    // Only the sunken edge is drawn; the background comes from the palette set in the constructor.
    EntryDrawSunkenEdge(this);
}

void FrmRiser::mouseDoubleClickEvent(QMouseEvent*)
{
    // A double click anywhere on the form outside its controls shows the version box.
    ShowRegisteredVersionBox(this);
}
