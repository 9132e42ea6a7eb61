/*
 * The introductory-data dialog, in two modes. In presenting mode it corrects an existing project
 * and is run modally by PresentIntroForm. In entering mode it starts a new project and is shown
 * modelessly by EnterIntroForm, deleting itself on close. The constructor builds the controls,
 * then loadValues fills the lists from the project state and connects the handlers; m_loading
 * holds off the unit handlers meanwhile. AcceptData checks the boxes, stores the input in the
 * project state and closes the form. In presenting mode it also rewrites the section records when
 * the data changed; in entering mode it then calls the registered hand-over.
 */
#include "entry/frmintro.h"

#include "common/ui/formhelpers.h"
#include "entry/entryformkit.h"
#include "common/helpers.h"
#include "platform/messages.h"
#include "project/projectstate.h"
#include "project/sectionfile.h"
#include "project/workfile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <cmath>

namespace {

// This is a program-wide static set by SetIntroHandOver; AcceptData calls it after an entering
// form has finished.
std::function<void()>& HandOver()
{
    static std::function<void()> h;
    return h;
}

// The beeps always sound. Code 11 gives the stop box about missing tube tables; any other code
// takes its text from IntroMessageText, and an empty text gives the beeps with no box.
void ShowIntroMessage(int code, int evapUnit, const QString& dropUnitText)
{
    FourBeeps();
    if (code == 11) {
        MsgBox(NoTubeTablesMessageText(), MsgStop, NoTubeTablesMessageTitle());
        return;
    }
    const QString text = IntroMessageText(code, evapUnit, dropUnitText);
    if (!text.isEmpty())
        MsgBox(text, MsgExclamation, QString());
}

QComboBox* MakeCombo(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setFont(EntryFont(8.25, true));
    return c;
}

QLabel* MakeRedLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(EntryFont(8.25, true));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(192, 0, 0));
    l->setPalette(pal);
    return l;
}

// With default and auto-default off, Enter never presses a button just because it has focus;
// Enter's accept goes through SetEnterAcceptButton instead.
QPushButton* MakeButton(QWidget* parent, const char* name)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(EntryFont(8.25, true));
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace

FrmIntro::FrmIntro(bool presenting, const Services& sv, QWidget* parent)
    : EntryDialog(parent, TitleBarFlags(TitleBar::CloseBox)),
      m_presenting(presenting), m_sv(sv)
{
    setObjectName(QStringLiteral("FrmIntro"));
    buildControls();
    loadValues();
}

void FrmIntro::buildControls()
{
    FixSizeTwips(this, 9840, 6960);
    Text11 = EntryCaptionBox(this, "Text11", QStringLiteral("SUBJECT - TITLE OF CURRENT PROJECT"));
    PlaceTwips(Text11, 120, 120, 9600, 315);
    SetColors(Text11, QColor(255, 255, 255), QColor(0, 0, 128));
    TxtThema = EntryCaptionBox(this, "TxtThema", QString());
    PlaceTwips(TxtThema, 120, 435, 9600, 330);
    SetColors(TxtThema, QColor(0, 0, 128), QColor(255, 255, 192));

    SSFrame1 = new QGroupBox(QStringLiteral(" INTRODUCTORY DATA "), this);
    SSFrame1->setObjectName(QStringLiteral("SSFrame1"));
    SSFrame1->setFont(EntryFont(8.25, true));
    PlaceTwips(SSFrame1, 120, 900, 9600, 3600);

    // Each row caption sits in the frame at left 120 with width 4300; its input starts at 4500, to
    // the right of it.
    auto caption = [this](const char* name, const char* text, int top) {
        QLineEdit* c = EntryCaptionBox(SSFrame1, name, QString::fromUtf8(text));
        PlaceTwips(c, 120, top, 4300, 330);
        SetColors(c, QColor(0, 0, 0), QColor(192, 192, 192));
        return c;
    };
    // There are six rows, 540 twips apart, starting at 360 inside the frame.
    const int rows[] = {360, 900, 1440, 1980, 2520, 3060};
    Text2 = caption("Text2", "KIND OF REFRIGERANT", rows[0]);
    CboKryon = MakeCombo(SSFrame1, "CboKryon");
    PlaceTwips(CboKryon, 4500, rows[0], 4900, 330);
    Text7 = caption("Text7", "PIPES SELECTION", rows[1]);
    CboPipes = MakeCombo(SSFrame1, "CboPipes");
    PlaceTwips(CboPipes, 4500, rows[1], 4900, 330);

    Text3 = caption("Text3", "REFRIGERANT EVAPORATING TEMPERATURE", rows[2]);
    // The evaporating and drop boxes allow a minus sign, and the condensing box does not; each box
    // is named after its row caption, so refusal messages name the row.
    Text8 = EntryNumberBox(SSFrame1, "Text8", true, true);
    Text8->setBoxName(Text3->text());
    PlaceTwips(Text8, 4500, rows[2], 1200, 330);
    CboUnits1 = MakeCombo(SSFrame1, "CboUnits1");
    PlaceTwips(CboUnits1, 5760, rows[2], 1140, 330);
    LblEvaT = MakeRedLabel(SSFrame1, "LblEvaT");
    PlaceTwips(LblEvaT, 7020, rows[2], 2400, 330);

    Text4 = caption("Text4", "REFRIGERANT CONDENSING TEMPERATURE", rows[3]);
    Text9 = EntryNumberBox(SSFrame1, "Text9", false, true);
    Text9->setBoxName(Text4->text());
    PlaceTwips(Text9, 4500, rows[3], 1200, 330);
    TxtUnits2 = EntryCaptionBox(SSFrame1, "TxtUnits2", QString());
    PlaceTwips(TxtUnits2, 5760, rows[3], 1140, 330);
    LblEvaC = MakeRedLabel(SSFrame1, "LblEvaC");
    PlaceTwips(LblEvaC, 7020, rows[3], 2400, 330);

    Text5 = caption("Text5", "POWER UNITS TO USE", rows[4]);
    CboUnits3 = MakeCombo(SSFrame1, "CboUnits3");
    PlaceTwips(CboUnits3, 4500, rows[4], 2400, 330);

    Text6 = caption("Text6", "EQUIVALENT TEMPERATURE < DROP >", rows[5]);
    Text10 = EntryNumberBox(SSFrame1, "Text10", true, true);
    Text10->setBoxName(Text6->text());
    PlaceTwips(Text10, 4500, rows[5], 1200, 330);
    // The drop's unit repeats the temperature unit; it is locked so that the range check
    // of the drop can never be typed around.
    TxtUnits4 = EntryCaptionBox(SSFrame1, "TxtUnits4", QString());
    PlaceTwips(TxtUnits4, 5760, rows[5], 1140, 330);
    LblDropT = MakeRedLabel(SSFrame1, "LblDropT");
    PlaceTwips(LblDropT, 7020, rows[5], 2400, 330);

    // The capacity line stays hidden until showCapacityLine produces a non-empty text.
    LblCapacity = new QLabel(this);
    LblCapacity->setObjectName(QStringLiteral("LblCapacity"));
    LblCapacity->setFont(EntryFont(9.75, true));
    LblCapacity->setFrameShape(QFrame::Box);
    LblCapacity->setAlignment(Qt::AlignCenter);
    SetColors(LblCapacity, QColor(0, 255, 0), QColor(0, 0, 0));
    PlaceTwips(LblCapacity, 1560, 4620, 6720, 360);
    LblCapacity->hide();

    SSCmd1 = MakeButton(this, "SSCmd1");
    PlaceTwips(SSCmd1, 600, 5160, 3720, 600);
    SSCmd2 = MakeButton(this, "SSCmd2");
    PlaceTwips(SSCmd2, 5520, 5160, 3720, 600);
    Image1 = CurrentFilePicture(this, "Image1");
    PlaceTwips(Image1, 4620, 5160, 600, 600);

    Text1 = EntryCaptionBox(this, "Text1",
                            QStringLiteral("< Duvalon Pro > - SOFTWARE FOR THE CALCULATION OF REFRIGERANT PIPING SYSTEM"));
    PlaceTwips(Text1, 120, 6480, 9600, 330);
    SetColors(Text1, QColor(255, 255, 0), QColor(0, 0, 128));

    // Enter in a box or a list moves on to the next one, as Tab does.
    AttachFormTraits(this, FormTrait::VersionBoxOnDoubleClick | FormTrait::SelectAllOnFocus | FormTrait::EnterMovesNext);
    // Tab goes through the inputs in row order, then to the right-hand button and last to the
    // left-hand one.
    setTabOrder(CboKryon, CboPipes);
    setTabOrder(CboPipes, Text8);
    setTabOrder(Text8, CboUnits1);
    setTabOrder(CboUnits1, Text9);
    setTabOrder(Text9, CboUnits3);
    setTabOrder(CboUnits3, Text10);
    setTabOrder(Text10, SSCmd2);
    setTabOrder(SSCmd2, SSCmd1);
    // Enter goes through the lists too; from the drop it accepts the data.
    SetEnterAcceptButton(this, SSCmd2);
}

void FrmIntro::loadValues()
{
    ProjectState& st = TheState();
    // m_loading makes capacityUnitChosen and temperatureUnitChosen return early while the lists
    // are filled and the stored values set. The refrigerant and tube handlers are not held off, so
    // the material check still runs during loading.
    m_loading = true;
    TxtThema->setText(st.ProjectTitle.trimmed());
    TxtThema->setCursorPosition(0);
    // In presenting mode both buttons accept; in entering mode the left one cancels.
    if (m_presenting) {
        setWindowTitle(QStringLiteral("Presentation & Correction of Introductory Data"));
        SSCmd1->setText(QStringLiteral("Accept Data-Return Back"));
        SSCmd2->setText(QStringLiteral("Accept Data-Return Back"));
    } else {
        setWindowTitle(QStringLiteral("Entering Introductory Data"));
        SSCmd1->setText(QStringLiteral("Cancel Data-Return Back"));
        SSCmd2->setText(QStringLiteral("Accept Data-GoTo PipeLines Data"));
    }

    // The combo items are added in list order, so a combo index is also an index into
    // m_refrigerants and m_tubes; input() relies on this to find the table numbers.
    m_refrigerants = ListRefrigerantTables(st);
    for (const TableListEntry& e : m_refrigerants)
        CboKryon->addItem(e.title);
    CboUnits1->addItem(TemperatureUnitText(1));
    TxtUnits2->setText(TemperatureUnitText(1));
    for (int u = 1; u <= 4; ++u)
        CboUnits3->addItem(CapacityUnitText(u));
    m_tubes = ListTubeSystems(st);
    for (const TableListEntry& e : m_tubes)
        CboPipes->addItem(e.title);
    // The drop-down list shows every tube system's name whole.
    WidenComboDropDown(CboPipes);
    WidenComboDropDown(CboKryon);
    // With no selection at first, the first setCurrentIndex below always emits a change and runs
    // its handler.
    for (QComboBox* c : {CboKryon, CboPipes, CboUnits1, CboUnits3})
        c->setCurrentIndex(-1);

    // The handlers are connected only after the lists are filled, so adding items does not run
    // them.
    connect(CboKryon, &QComboBox::currentIndexChanged, this, [this] { kryonChosen(); });
    connect(CboPipes, &QComboBox::currentIndexChanged, this, [this] {
        pipesChosen();
        FitTextToBox(CboPipes); // a long system name shows whole
    });
    connect(CboUnits3, &QComboBox::currentIndexChanged, this, [this](int i) { capacityUnitChosen(i); });
    connect(CboUnits1, &QComboBox::currentIndexChanged, this, [this](int i) { temperatureUnitChosen(i); });
    connect(Text8, &QLineEdit::textChanged, this, [this] { refreshFahrenheit(); });
    connect(Text9, &QLineEdit::textChanged, this, [this] { refreshFahrenheit(); });
    connect(Text10, &QLineEdit::textChanged, this, [this] { refreshFahrenheit(); });
    connect(SSCmd2, &QPushButton::clicked, this, [this] { AcceptData(); });
    connect(SSCmd1, &QPushButton::clicked, this, [this] {
        if (m_presenting)
            AcceptData();
        else
            cancelEntry();
    });

    // With no tube system listed, the boxes stay empty, and the capacity line, Fahrenheit labels
    // and m_loadedValues are never set.
    if (m_tubes.isEmpty()) {
        m_loading = false;
        return;
    }

    if (!m_presenting) {
        // A new project starts on the last refrigerant listed, the first tube system, the first
        // temperature unit, the third capacity unit and a drop of 1 and 11 hundredths.
        CboKryon->setCurrentIndex(CboKryon->count() - 1);
        CboPipes->setCurrentIndex(0);
        Text8->clear();
        Text9->clear();
        CboUnits1->setCurrentIndex(0);
        TxtUnits2->setText(TemperatureUnitText(1));
        CboUnits3->setCurrentIndex(2);
        // The decimal character comes from Separators(), so the default drop is written in the
        // separators in force.
        Text10->setText(QStringLiteral("1") + QChar(Separators().DecimalChar) + QStringLiteral("11"));
        TxtUnits4->setText(TemperatureUnitText(1));
    } else {
        // An exact match is required; a stored name not in the list gives index -1, which means no
        // refrigerant is selected.
        CboKryon->setCurrentIndex(CboKryon->findText(st.RefrigerantName.trimmed(), Qt::MatchExactly));
        selectPipeNumber(st.PipeFileNumber);
        // The form works in °C alone: a project stored in °F is shown in °C, and an accepted
        // change stores every temperature in °C with the unit codes set to °C.
        auto show = [](QLineEdit* box, float stored, int unit, bool difference, std::optional<ShownCelsius>& shown) {
            if (unit != 2) {
                box->setText(BoxNumberText(stored));
                return;
            }
            const double c = CelsiusOf(stored, unit, difference);
            shown = ShownCelsius{BoxNumberText(std::round(c * 100.0) / 100.0), c};
            box->setText(shown->text);
        };
        show(Text8, st.EvapTemperature, st.EvapTempUnit, false, m_evapC);
        show(Text9, st.CondTemperature, st.CondTempUnit, false, m_condC);
        show(Text10, st.DesignTempDrop, st.TempDropUnit, true, m_dropC);
        // If any temperature was converted, the unit combo shows position 1 rather than the stored
        // unit code.
        const bool fahrenheit = m_evapC || m_condC || m_dropC;
        const int unitPos = fahrenheit ? 1 : st.EvapTempUnit;
        // An out-of-range position clears the selection instead of picking a wrong unit.
        CboUnits1->setCurrentIndex(unitPos >= 1 && unitPos <= CboUnits1->count() ? unitPos - 1 : -1);
        TxtUnits2->setText(CboUnits1->currentText());
        CboUnits3->setCurrentIndex(st.CapacityUnit >= 1 && st.CapacityUnit <= 4 ? st.CapacityUnit - 1 : -1);
        TxtUnits4->setText(CboUnits1->currentText());
        if (fahrenheit) {
            // The same temperatures in °C are no change: the snapshot takes them as shown.
            const IntroInput in = input();
            const std::array<float, 10> shownNow = IntroSnapshotOf(in);
            // Only these six slots take the shown values; the other slots of the check array keep
            // what was stored.
            for (size_t i : {3, 4, 5, 6, 8, 9})
                st.IntroCheckArray[i] = shownNow[i];
        }
    }
    m_loading = false;
    showCapacityLine();
    refreshFahrenheit();
    // This snapshot is what cancelEntry compares against to tell whether anything was typed.
    m_loadedValues = shownValues();
}

QStringList FrmIntro::shownValues() const
{
    // The order must not change, because the list is compared element by element with
    // m_loadedValues.
    return {CboKryon->currentText(), CboPipes->currentText(), Text8->text(), CboUnits1->currentText(),
            Text9->text(),           CboUnits3->currentText(), Text10->text()};
}

void FrmIntro::cancelEntry()
{
    // If nothing was changed, the entry is cancelled without asking.
    if (shownValues() != m_loadedValues) {
        const int answer = MsgBox(QStringLiteral("!! The Introductory Data typed will be lost !!") + QLatin1Char('\r')
                                      + QStringLiteral("   Cancel them and Return Back ?   "),
                                  MsgQuestion | MsgYesNo | MsgDefaultButton2, QStringLiteral("Introductory Data"));
        if (answer != AnswerYes) {
            SSCmd2->setFocus();
            return;
        }
    }
    finish(false); // the cancel of a new project's entry
}

// If more than one tube system has the number, the last match wins; a number that is not found
// clears the selection with -1.
void FrmIntro::selectPipeNumber(int number)
{
    int index = -1;
    for (int i = 0; i < m_tubes.size(); ++i)
        if (m_tubes.at(i).number == number)
            index = i;
    if (CboPipes->currentIndex() == index && index >= 0)
        pipesChosen(); // the selection handler runs on every selection the form makes
    else
        CboPipes->setCurrentIndex(index);
}

void FrmIntro::kryonChosen()
{
    ammoniaTest(CboKryon);
}

void FrmIntro::pipesChosen()
{
    ammoniaTest(CboPipes);
}

// The two choices clash only when both are made, the refrigerant is ammonia and the tube system is
// copper. The combo whose change caused the clash is cleared, so the other choice stays. For
// example, picking a copper system while ammonia is selected empties the tube combo.
void FrmIntro::ammoniaTest(QComboBox* running)
{
    // Clearing the combo emits currentIndexChanged, which calls this function again; the flag ends
    // that nested call at once.
    if (m_inAmmoniaTest)
        return;
    const int k = CboKryon->currentIndex();
    const int p = CboPipes->currentIndex();
    if (k < 0 || p < 0 || !IsAmmonia(CboKryon->currentText()) || !IsCopperSystem(m_tubes.at(p)))
        return;
    m_inAmmoniaTest = true;
    FourBeeps();
    MsgBox(MaterialWarningText(), MsgInformation, MaterialWarningTitle());
    running->setCurrentIndex(-1);
    // While loadValues runs, the form is not shown yet, so focus is moved only once it is visible.
    if (isVisible())
        running->setFocus();
    m_inAmmoniaTest = false;
}

void FrmIntro::capacityUnitChosen(int index)
{
    ProjectState& st = TheState();
    const qint16 unit = qint16(index + 1);
    // Only a presenting form changes the capacity unit at once; an entering form's choice is just
    // read by input() at accept. A choice equal to the stored unit does nothing.
    if (m_loading || !m_presenting || index < 0 || unit == st.CapacityUnit)
        return;
    QString error;
    if (!ChangeCapacityUnit(st, unit, &error)) {
        WorkFileUnusable(error);
        // The blocker keeps the restored selection from running this handler again.
        const QSignalBlocker block(CboUnits3);
        CboUnits3->setCurrentIndex(st.CapacityUnit - 1);
        return;
    }
    showCapacityLine();
}

void FrmIntro::temperatureUnitChosen(int index)
{
    ProjectState& st = TheState();
    // The unit text is stored on every change, during loading as well.
    st.TempUnitText = CboUnits1->currentText().trimmed();
    const int pos = index + 1;
    if (m_loading || index < 0) {
        if (index >= 0)
            m_tempUnitPos = pos;
        return;
    }
    // A presenting form takes the unit in force from slot 4 of the check array, and an entering
    // form from the last position chosen. Values are converted only from positions 1 and 2.
    const int inForce = m_presenting ? int(st.IntroCheckArray[4]) : m_tempUnitPos;
    if (pos == inForce || inForce < 1 || inForce > 2)
        return;
    TxtUnits2->setText(CboUnits1->currentText());
    TxtUnits4->setText(CboUnits1->currentText());
    // The blockers stop refreshFahrenheit from running once per box; it runs once at the end.
    const QSignalBlocker b8(Text8), b9(Text9), b10(Text10);
    // Each number typed goes into the new unit; a text that is no number stays as typed, to
    // be refused by its name when the data are accepted.
    auto convert = [inForce, pos](QLineEdit* box, bool difference) {
        double v = 0;
        if (ReadNumberText(box->text(), v))
            box->setText(BoxNumberText(ConvertTemperature(v, inForce, pos, difference)));
    };
    convert(Text8, false);
    convert(Text9, false);
    convert(Text10, true);
    if (m_presenting)
        st.IntroCheckArray[4] = st.IntroCheckArray[6] = st.IntroCheckArray[9] = float(pos);
    m_tempUnitPos = pos;
    refreshFahrenheit();
}

void FrmIntro::showCapacityLine()
{
    const QString line = TotalCapacityLine(TheState().TotalCoolerCapacity, CboUnits3->currentText());
    LblCapacity->setText(line);
    // An empty line hides the label instead of showing an empty box.
    LblCapacity->setVisible(!line.isEmpty());
}

void FrmIntro::refreshFahrenheit()
{
    LblEvaT->setText(FahrenheitLabel(Text8->text(), false));
    LblEvaC->setText(FahrenheitLabel(Text9->text(), false));
    LblDropT->setText(FahrenheitLabel(Text10->text(), true));
}

// A combo with no selection leaves that part of IntroInput at its defaults, and the unit positions
// become 0 because they are index plus 1.
IntroInput FrmIntro::input() const
{
    IntroInput in;
    const int k = CboKryon->currentIndex();
    if (k >= 0 && k < m_refrigerants.size()) {
        in.refrigerantPos = m_refrigerants.at(k).number;
        in.refrigerantName = CboKryon->currentText().trimmed();
    }
    const int p = CboPipes->currentIndex();
    if (p >= 0 && p < m_tubes.size()) {
        in.pipeFileNumber = m_tubes.at(p).number;
        in.pipeTitle = CboPipes->currentText().trimmed();
    }
    in.evapText = Text8->text();
    in.condText = Text9->text();
    in.dropText = Text10->text();
    in.tempUnitPos = CboUnits1->currentIndex() + 1;
    in.tempUnitText = CboUnits1->currentText();
    in.condUnitText = TxtUnits2->text();
    in.dropUnitText = TxtUnits4->text();
    in.capacityUnit = CboUnits3->currentIndex() + 1;
    // The exact °C value is passed only while the box still holds the text loadValues showed; any
    // edit drops it, and the typed text is used instead.
    auto exact = [](const QLineEdit* box, const std::optional<ShownCelsius>& shown) -> std::optional<double> {
        if (shown && box->text() == shown->text)
            return shown->value;
        return std::nullopt;
    };
    in.evapExact = exact(Text8, m_evapC);
    in.condExact = exact(Text9, m_condC);
    in.dropExact = exact(Text10, m_dropC);
    return in;
}

void FrmIntro::introMessage(int code)
{
    ShowIntroMessage(code, TemperatureUnitCode(CboUnits1->currentText()), TxtUnits4->text());
}

bool FrmIntro::AcceptData()
{
    // Once the form has finished, a later call from a button or the close box stores nothing a
    // second time.
    if (m_finished)
        return true;
    ProjectState& st = TheState();
    // A temperature box that holds no number is said by its name before any range is judged:
    // "1,2,3" is not the 0 °C it would read as.
    if (!ReadNumberBoxes({Text8, Text9, Text10}))
        return false;
    const IntroInput in = input();
    const IntroCheckResult check = CheckIntroInput(in);
    if (check.message != 0) {
        introMessage(check.message);
        if (check.focus == IntroCheckResult::FocusEvap)
            FocusRefusedBox(Text8);
        else if (check.focus == IntroCheckResult::FocusCond)
            FocusRefusedBox(Text9);
        else if (check.focus == IntroCheckResult::FocusDrop)
            FocusRefusedBox(Text10);
        return false;
    }

    QString error;
    // The capacity unit is changed in the work file before the input is accepted, so a failed
    // write leaves the state as it was and the form stays open.
    if (m_presenting && st.CapacityUnit != in.capacityUnit && !ChangeCapacityUnit(st, qint16(in.capacityUnit), &error)) {
        WorkFileUnusable(error);
        return false;
    }
    AcceptIntroInput(st, in);

    if (m_presenting) {
        // The status code is saved so that it can be put back if the section records cannot be
        // rewritten.
        const qint16 before = st.StatusCode;
        if (CheckIntroForChanges(st, in)) {
            if (!UpdateSections(st, &error)) {
                st.StatusCode = before;
                WorkFileUnusable(error);
                return false;
            }
            st.StatusCode = StatusIntroChanged;
            st.DataModified = -1;
            // The check array takes the new values only when changes were found.
            UpdateIntroCheckArray(st, in);
        }
        st.EntryMode = 0;
        finish(true);
        return true;
    }

    UpdateIntroCheckArray(st, in);
    st.CurrentRecord = 1;
    st.CurrentLineKind = 0;
    // The hand-over is copied to a local before finish(). The entering form has WA_DeleteOnClose,
    // so done() may release it, and the call must not depend on the form.
    const std::function<void()> next = HandOver();
    finish(true);
    if (next)
        next();
    return true;
}

void FrmIntro::finish(bool accepted)
{
    // m_finished is set before done(), so a close event that follows is accepted without asking
    // again.
    m_finished = true;
    done(accepted ? QDialog::Accepted : QDialog::Rejected);
}

void FrmIntro::reject()
{
    // Routing through close() means the closeEvent rules of each mode also apply here.
    close();
}

void FrmIntro::showEvent(QShowEvent* e)
{
    EntryDialog::showEvent(e);
    // Centring and reading the work file happen only on the first show.
    if (m_activated)
        return;
    m_activated = true;
    EntryCenter(this, m_sv);
    if (!m_presenting)
        return;
    // The tube system on show is the one stored in the work file.
    ProjectState& st = TheState();
    SectionRecord first;
    // If record 1 cannot be read, the tube system chosen by loadValues stays.
    if (ReadSectionRecord(WorkFilePath(), 1, first)) {
        st.PipeFileNumber = first.PipeFileNo;
        selectPipeNumber(first.PipeFileNo);
    }
}

void FrmIntro::closeEvent(QCloseEvent* e)
{
    if (m_finished) {
        e->accept();
        return;
    }
    // In presenting mode, closing means accepting. AcceptData calls finish() on success, and
    // otherwise the ignored event keeps the form open.
    if (m_presenting) {
        // The close box accepts as the buttons do; a refused value keeps the form open.
        e->ignore();
        AcceptData();
        return;
    }
    // An entering form closed this way stores nothing.
    m_finished = true;
    e->accept();
}

void FrmIntro::keyPressEvent(QKeyEvent* e)
{
    // Escape, Return and Enter are consumed here, so QDialog's own handling never rejects the form
    // or presses a default button.
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    EntryDialog::keyPressEvent(e);
}

void SetIntroHandOver(std::function<void()> handOver)
{
    HandOver() = std::move(handOver);
}

bool PresentIntroForm(QWidget* parent, const Services& sv)
{
    // EntryMode is -1 while the form runs and is set back to 0 on both ways out.
    TheState().EntryMode = -1;
    FrmIntro form(true, sv, parent);
    if (!form.hasTubeTables()) {
        ShowIntroMessage(11, 1, QString());
        TheState().EntryMode = 0;
        return false;
    }
    form.exec();
    TheState().EntryMode = 0;
    // The result is true whenever the form was shown, whether or not anything changed.
    return true;
}

bool EnterIntroForm(QWidget* parent, const Services& sv)
{
    // The form is modeless and deletes itself when closed; this returns true as soon as it is
    // shown.
    auto* form = new FrmIntro(false, sv, parent);
    form->setAttribute(Qt::WA_DeleteOnClose);
    if (!form->hasTubeTables()) {
        ShowIntroMessage(11, 1, QString());
        // A form that was never shown is deleted here at once.
        delete form;
        return false;
    }
    form->show();
    return true;
}

void CloseIntroForm()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* f = qobject_cast<FrmIntro*>(w);
        // Only visible entering forms are closed; presenting forms are left alone.
        if (f && !f->presenting() && f->isVisible())
            f->close(); // the entering form's close box: nothing is stored
    }
}
