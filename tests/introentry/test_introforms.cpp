// The forms of the introductory data, the air coolers and the partial load, driven as a
// user drives them (typing and clicking), and the command layer's steps after them on the
// sample project with the shipped tables.

#include "app/commandlayer.h"
#include "app/shellfixture.h"
#include "common/helpers.h"
#include "entry/frmcoolers.h"
#include "entry/frmintro.h"
#include "entry/frmpart.h"
#include "introfixtures.h"
#include "platform/ui/widgetmessages.h"
#include "project/projectload.h"
#include "project/projectstate.h"
#include "project/workfile.h"
#include "support/testsupport.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <functional>

using namespace introfx;

namespace {

const QString kData = QStringLiteral(DUVALON_TEST_DATA) + QStringLiteral("/engine/");

// Saves a grab when DUVALON_GRAB_DIR names a folder.
void Grab(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("DUVALON_GRAB_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    w->grab().save(dir + QLatin1Char('/') + name);
}

// Runs `f` on the modal form of that object name once it shows (polling; gives up after
// 10 s so that a test fails instead of hanging).
void WhenModal(const QString& name, std::function<void(QWidget*)> f, int tries = 500)
{
    QTimer::singleShot(20, [name, f, tries] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->objectName() == name && w->isVisible()) {
            f(w);
            return;
        }
        if (tries > 0)
            WhenModal(name, f, tries - 1);
    });
}

// Types the characters one by one, as key presses carrying their text.
void Type(QWidget* w, const QString& text)
{
    for (QChar c : text)
        QTest::keyClick(w, c.toLatin1());
}

void Retype(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    Type(box, text);
}

// The new project's introductory form that EnterIntroForm opened (modeless), or null.
FrmIntro* ShownIntroForm()
{
    FrmIntro* f = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* i = qobject_cast<FrmIntro*>(w))
            f = i;
    return f;
}

QStringList Boxes(const MessageCapture& c)
{
    QStringList out;
    for (const auto& b : c.boxes())
        out << b.title + QLatin1Char('|') + b.text;
    return out;
}

QVector<SectionRecord> WorkRecords()
{
    QVector<SectionRecord> recs;
    ReadSectionFile(WorkFilePath(), recs);
    return recs;
}

// Tube tables 0001 (copper), 0002 (not whole records), 0003 (steel) and the
// refrigerants R-404A and R-717.
bool WriteSmallTables(const TempProgramFolder& folder)
{
    return writeTubes(folder, QStringLiteral("0001.RPT"), QStringLiteral("Copper tubes type L"))
           && folder.write(QStringLiteral("0002.RPT"), QByteArray(100, 'x'))
           && writeTubes(folder, QStringLiteral("0003.RPT"), QStringLiteral("Steel tubes schedule 40"),
                         QStringLiteral("STEEL"))
           && writeRefrigerant(folder, QStringLiteral("R0001.tbl"), QStringLiteral("R-404A"))
           && writeRefrigerant(folder, QStringLiteral("R0002.tbl"), QStringLiteral("R-717"));
}

// A new project's introductory form on the small tables, shown, every box recorded and what
// it hands over counted.
struct NewIntroForm
{
    TempProgramFolder folder;
    MessageCapture capture;
    int handedOver = 0;
    FrmIntro* form = nullptr;

    explicit NewIntroForm(const QString& title)
    {
        if (!WriteSmallTables(folder))
            return;
        TheState().ProjectTitle = title;
        SetIntroHandOver([this] { ++handedOver; });
        if (EnterIntroForm(nullptr))
            form = ShownIntroForm();
        if (form && !QTest::qWaitForWindowExposed(form))
            form = nullptr;
    }
    NewIntroForm(const NewIntroForm&) = delete;
    NewIntroForm& operator=(const NewIntroForm&) = delete;
};

// The four-section project on steel table 3, loaded into the state.
bool WriteSmallProject(const TempProgramFolder& folder)
{
    QVector<SectionRecord> recs = fourSectionNetwork();
    for (SectionRecord& r : recs) {
        r.Thema = QStringLiteral("Cold store Kifissia");
        r.RefKind = QStringLiteral("R-404A");
        r.PipeFileNo = 3;
        r.PipeType = QStringLiteral("Steel tubes schedule 40");
        r.DesignDrop = 1;
        r.GradEv = r.GradCon = r.GradDrop = 1;
        r.UnitsC = 3;
        r.MinEvapTemp = -20;
        r.MinCondTemp = 35;
    }
    if (!WriteSectionFile(folder.file(QStringLiteral("PRNFILE.TMP")), recs))
        return false;
    ProjectState& st = TheState();
    TakeProjectValues(st, recs.first());
    st.PipeTypeTitle = recs.first().PipeType;
    st.TotalCoolerCapacity = 20;
    st.SectionCount = st.SectionCount2 = 4;
    MakeIntroCheckArray(st);
    return true;
}

// The sample project with the shipped tables, opened under the menu form; null when it
// cannot be. With `fahrenheit` its temperatures are stored in °F (a file from elsewhere).
FrmBsMnu* OpenSample(const TempProgramFolder& folder, bool fahrenheit = false)
{
    if (!CopyShippedTables(folder) || !QFile::copy(kData + QStringLiteral("sample404a.dvf"), folder.file(QStringLiteral("SAMPLE.DVF"))))
        return nullptr;
    if (fahrenheit) {
        QVector<SectionRecord> recs;
        if (!ReadSectionFile(folder.file(QStringLiteral("SAMPLE.DVF")), recs))
            return nullptr;
        for (SectionRecord& r : recs) {
            for (float* t : {&r.EvapTemp, &r.CondTemp, &r.MinEvapTemp, &r.MinCondTemp})
                *t = *t * 9 / 5 + 32;
            r.DesignDrop *= 1.8f;
            r.GradEv = r.GradCon = r.GradDrop = 2;
        }
        if (!WriteSectionFile(folder.file(QStringLiteral("SAMPLE.DVF")), recs))
            return nullptr;
    }
    FrmBsMnu* menu = BringUpMenuForm();
    ProjectState& st = TheState();
    st.ProjectPath = folder.file(QStringLiteral("SAMPLE.DVF"));
    return LoadProjectFile(st).ok ? menu : nullptr;
}

// What duvalon-calc prints for a project: the tube of each line, by line and section.
QStringList CalcTubes(const TempProgramFolder& folder, const QString& project)
{
    QString printed;
    if (RunCalcBeside(folder, {project}, &printed) != 0)
        return {QStringLiteral("duvalon-calc failed")};
    QStringList out;
    const QStringList lines = printed.split(QLatin1Char('\n'));
    for (const QString& l : lines) {
        const QStringList cols = l.split(QLatin1Char('\t'));
        if (cols.size() >= 8 && (cols[0] == QLatin1String("SUCTION") || cols[0] == QLatin1String("DISCHARGE")
                                 || cols[0] == QLatin1String("LIQUID")))
            out << cols[0] + QLatin1Char(' ') + cols[1] + QLatin1Char(' ') + cols[3] + QLatin1Char(' ') + cols[7];
    }
    return out;
}

// The same from the records of the work file.
QStringList WorkTubes()
{
    QStringList out;
    for (const SectionRecord& r : WorkRecords()) {
        QString name = r.SectionName;
        name.remove(QLatin1Char(' '));
        out << r.LineName.trimmed() + QLatin1Char(' ') + name + QLatin1Char(' ') + r.NomiDiameter.trimmed()
                   + QLatin1Char(' ') + r.RiserNomiDiameter.trimmed();
    }
    return out;
}

} // namespace

class TestIntroForms : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        ResetShell();
        Separators() = NumberSeparators{};
        SetIntroHandOver(nullptr);
    }

    // A new project: the lists, the defaults, the ammonia refusal, the keys, the °F
    // labels; the accept asks for the tube system the refusal cleared, then takes the
    // snapshot with the table number and hands over.
    void enteringNewProject()
    {
        NewIntroForm intro(QStringLiteral("  Cold store Kifissia "));
        FrmIntro* f = intro.form;
        QVERIFY(f);
        MessageCapture& capture = intro.capture;
        const int& handedOver = intro.handedOver;
        QCOMPARE(f->windowTitle(), QStringLiteral("Entering Introductory Data"));
        QCOMPARE(f->TxtThema->text(), QStringLiteral("Cold store Kifissia"));
        QCOMPARE(f->CboKryon->count(), 2);
        QCOMPARE(f->CboPipes->count(), 2);
        QCOMPARE(f->CboPipes->itemText(1), QStringLiteral("Steel tubes schedule 40"));
        // The last refrigerant is ammonia, the first tube system copper: refused at load.
        QCOMPARE(f->CboKryon->currentText(), QStringLiteral("R-717"));
        QCOMPARE(f->CboPipes->currentIndex(), -1);
        QCOMPARE(Boxes(capture), QStringList{QStringLiteral(
                                     "Technically Incompatible Data|!!  No Copper Tubes are permitted with Ammonia  !!")});
        QCOMPARE(capture.beeps(), 4);
        QCOMPARE(f->CboUnits3->currentText(), QStringLiteral("[ Kw ]"));
        QCOMPARE(f->Text10->text(), QStringLiteral("1.11"));
        QVERIFY(f->TxtUnits4->isReadOnly());
        QVERIFY(f->LblCapacity->isHidden());

        Type(f->Text8, QStringLiteral("x-1o0"));
        QCOMPARE(f->Text8->text(), QStringLiteral("-10"));
        Type(f->Text9, QStringLiteral("-40"));
        QCOMPARE(f->Text9->text(), QStringLiteral("40"));
        QCOMPARE(f->LblEvaT->text(), QStringLiteral("14.00  [°F]"));
        QCOMPARE(f->LblEvaC->text(), QStringLiteral("104.00  [°F]"));
        QCOMPARE(f->LblDropT->text(), QStringLiteral("2.00  [°F]"));
        Grab(f, QStringLiteral("FrmIntro_entering.png"));

        capture.clear();
        f->SSCmd2->click();
        QCOMPARE(Boxes(capture), QStringList{QStringLiteral("|!! Select Piping System to be used !!")});
        QVERIFY(f->isVisible());
        QCOMPARE(TheState().DataPresent, qint16(0)); // nothing taken before the checks pass

        // Copper again with ammonia: refused again; then steel, the second entry: table 3.
        QTest::keyClick(f->CboPipes, Qt::Key_Down);
        QCOMPARE(f->CboPipes->currentIndex(), -1);
        QCOMPARE(capture.boxes().size(), 2);
        QTest::keyClick(f->CboPipes, 's'); // the first letter of the steel system
        QCOMPARE(f->CboPipes->currentIndex(), 1);
        QPointer<FrmIntro> alive(f);
        f->SSCmd2->click();
        QApplication::processEvents();
        QCOMPARE(handedOver, 1);
        const ProjectState& st = TheState();
        QCOMPARE(st.PipeFileNumber, qint16(3));
        QCOMPARE(st.IntroCheckArray[2], 3.0f);
        QCOMPARE(st.IntroCheckArray[1], 2.0f);
        QCOMPARE(st.RefrigerantName, QStringLiteral("R-717"));
        QCOMPARE(st.CapacityUnit, qint16(3));
        QCOMPARE(st.DesignTempDrop, 1.11f);
        QCOMPARE(st.DataPresent, qint16(-1));
        QCOMPARE(st.CurrentRecord, qint16(1));
        QTRY_VERIFY(alive.isNull() || !alive->isVisible());

        // Cancel, and the road's close: nothing taken.
        TheState() = ProjectState{};
        QVERIFY(EnterIntroForm(nullptr));
        CloseIntroForm();
        QApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!(qobject_cast<FrmIntro*>(w) && w->isVisible()));
        QCOMPARE(TheState().DataPresent, qint16(0));
        QCOMPARE(TheState().IntroCheckArray[2], 0.0f);
    }

    // A new project's values typed as a user types them, with the program's real message
    // boxes: Enter moves from box to box; after the refusal of the drop the focus is back in
    // the drop's box with its value selected, so the corrected value typed next replaces it;
    // Cancel asks first once values were typed, and No keeps them.
    void refusedDropThenTypingAndCancel()
    {
        TempProgramFolder folder;
        QVERIFY(WriteSmallTables(folder));
        TheState().ProjectTitle = QStringLiteral("Cold store Kifissia");
        int handedOver = 0;
        SetIntroHandOver([&] { ++handedOver; });
        MessageCapture capture; // no automatic answers while the real boxes show
        WidgetMessageService real;
        SetMessageService(&real);
        QStringList shownBoxes;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&shownBoxes] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shownBoxes << box->text();
                box->defaultButton()->click();
            }
        });
        closer.start(10);
        QVERIFY(EnterIntroForm(nullptr));
        FrmIntro* f = ShownIntroForm();
        QVERIFY(f);
        QVERIFY(QTest::qWaitForWindowActive(f));
        QTRY_VERIFY(!QApplication::activeModalWidget()); // the ammonia refusal closed
        shownBoxes.clear();
        QTest::keyClick(f->CboPipes, 's'); // steel: no refusal

        auto typeHere = [](const QString& text) {
            QTest::keyClicks(QApplication::focusWidget(), text);
            QApplication::processEvents();
        };
        QTest::mouseClick(f->Text8, Qt::LeftButton);
        typeHere(QStringLiteral("-10"));
        QTest::keyClick(f->Text8, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->CboUnits1));
        QTest::mouseClick(f->Text9, Qt::LeftButton);
        typeHere(QStringLiteral("40"));
        QTest::keyClick(f->Text9, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->CboUnits3));
        QTest::mouseClick(f->Text10, Qt::LeftButton);
        f->Text10->selectAll();
        typeHere(QStringLiteral("3"));

        QTest::mouseClick(f->SSCmd2, Qt::LeftButton); // Accept: 3 K refused
        QTRY_COMPARE(shownBoxes.size(), 1);
        QVERIFY(shownBoxes.first().contains(QStringLiteral("(0.5<= Teq <=2)")));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->Text10));
        QTRY_COMPARE(f->Text10->selectedText(), QStringLiteral("3"));
        typeHere(QStringLiteral("1.5"));
        QCOMPARE(f->Text10->text(), QStringLiteral("1.5"));
        Grab(f, QStringLiteral("FrmIntro_after_refusal.png"));

        // Cancel with values typed: asked (No is the default), and No keeps the form.
        shownBoxes.clear();
        QTest::mouseClick(f->SSCmd1, Qt::LeftButton);
        QTRY_COMPARE(shownBoxes.size(), 1);
        QVERIFY(shownBoxes.first().contains(QStringLiteral("will be lost")));
        QVERIFY(f->isVisible());
        QCOMPARE(f->Text8->text(), QStringLiteral("-10"));
        QCOMPARE(f->Text10->text(), QStringLiteral("1.5"));
        QCOMPARE(handedOver, 0);
        closer.stop();
        SetMessageService(&capture);
        capture.answerNext(AnswerYes);
        QPointer<FrmIntro> alive(f);
        QTest::mouseClick(f->SSCmd1, Qt::LeftButton);
        QTRY_VERIFY(alive.isNull() || !alive->isVisible());
        QCOMPARE(handedOver, 0);
        QCOMPARE(TheState().DataPresent, qint16(0));
    }

    // A new project's values typed from the keyboard alone: Enter goes from each box and list
    // to the next one (the unit lists too), and from the drop it accepts the data.
    void enterCarriesThroughTheIntroductoryData()
    {
        NewIntroForm intro(QStringLiteral("Cold store Kifissia"));
        FrmIntro* f = intro.form;
        QVERIFY(f);
        QPointer<FrmIntro> alive(f);
        QStringList path; // the control each Enter arrives in
        auto here = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
        auto keys = [](const QString& text) {
            QTest::keyClicks(QApplication::focusWidget(), text);
            QApplication::processEvents();
        };
        auto enter = [&] {
            QWidget* from = QApplication::focusWidget();
            QTest::keyClick(from, Qt::Key_Return);
            // Each Enter of this road moves on: to another control, or out of the form.
            waitfor::Until([&] {
                QWidget* now = QApplication::focusWidget();
                return !alive || !alive->isVisible() || (now && now != from);
            });
            path << (alive && alive->isVisible() ? here() : QStringLiteral("closed"));
        };
        f->CboKryon->setFocus();
        QTest::keyClick(f->CboKryon, Qt::Key_Up); // R-404A
        enter();
        QTest::keyClick(f->CboPipes, 's'); // the steel system
        enter();
        keys(QStringLiteral("-15"));
        enter();
        enter(); // the °C list
        keys(QStringLiteral("35"));
        enter();
        Grab(f, QStringLiteral("FrmIntro_enter_through.png"));
        enter(); // the capacity unit list
        keys(QStringLiteral("1.5"));
        enter(); // from the drop: the data are accepted
        QCOMPARE(path, (QStringList{"CboPipes", "Text8", "CboUnits1", "Text9", "CboUnits3", "Text10", "closed"}));
        QCOMPARE(intro.handedOver, 1);
        const ProjectState& st = TheState();
        QCOMPARE(st.RefrigerantName, QStringLiteral("R-404A"));
        QCOMPARE(st.PipeFileNumber, qint16(3));
        QCOMPARE(st.EvapTemperature, -15.0f);
        QCOMPARE(st.CondTemperature, 35.0f);
        QCOMPARE(st.DesignTempDrop, 1.5f);
        CloseIntroForm();
    }

    // A drop stored as 0.5 is shown with its zero in the correction of the introductory data.
    void presentingShowsTheZeroBeforeTheSeparator()
    {
        TempProgramFolder folder;
        QVERIFY(WriteSmallTables(folder));
        QVERIFY(WriteSmallProject(folder));
        TheState().DesignTempDrop = 0.5f;
        QString shown;
        WhenModal(QStringLiteral("FrmIntro"), [&](QWidget* w) {
            auto* f = static_cast<FrmIntro*>(w);
            shown = f->Text10->text();
            Grab(f, QStringLiteral("FrmIntro_presenting_drop.png"));
            f->SSCmd1->click();
        });
        MessageCapture capture;
        QVERIFY(PresentIntroForm(nullptr));
        QCOMPARE(shown, QStringLiteral("0.5"));
    }

    // Correction: the stored values shown; the close box runs the checks and a refused
    // value keeps the form open; a change is stored in every record with -3000.
    void presentingStoresChanges()
    {
        TempProgramFolder folder;
        QVERIFY(WriteSmallTables(folder));
        QVERIFY(WriteSmallProject(folder));
        MessageCapture capture;
        bool driven = false;
        WhenModal(QStringLiteral("FrmIntro"), [&](QWidget* w) {
            auto* f = static_cast<FrmIntro*>(w);
            driven = true;
            QCOMPARE(f->windowTitle(), QStringLiteral("Presentation & Correction of Introductory Data"));
            QCOMPARE(f->SSCmd1->text(), QStringLiteral("Accept Data-Return Back"));
            QCOMPARE(f->CboPipes->currentText(), QStringLiteral("Steel tubes schedule 40"));
            QCOMPARE(f->CboKryon->currentText(), QStringLiteral("R-404A"));
            QCOMPARE(f->Text8->text(), QStringLiteral("-10"));
            QCOMPARE(f->LblCapacity->text(), QStringLiteral("TOTAL NETWORK CAPACITY = 20.0 [ Kw ]"));
            Grab(f, QStringLiteral("FrmIntro_presenting.png"));
            Retype(f->Text9, QStringLiteral("70"));
            f->close();
            QVERIFY(f->isVisible());
            QCOMPARE(Boxes(capture).value(0),
                     QStringLiteral("|!! UNACCEPTABLE Value for Condensing Temperature (25<= Tc <=60) !!"));
            QCOMPARE(WorkRecords().at(0).CondTemp, 40.0f);
            Retype(f->Text9, QStringLiteral("45"));
            f->close();
        });
        QVERIFY(PresentIntroForm(nullptr));
        QVERIFY(driven);
        ProjectState& st = TheState();
        QCOMPARE(st.StatusCode, qint16(-3000));
        QCOMPARE(st.DataModified, qint16(-1));
        QCOMPARE(st.EntryMode, qint16(0));
        QCOMPARE(st.IntroCheckArray[5], 45.0f);
        for (const SectionRecord& r : WorkRecords()) {
            QCOMPARE(r.CondTemp, 45.0f);
            QCOMPARE(r.PipeFileNo, qint16(3));
        }

        // Nothing changed: no status, nothing written.
        st.StatusCode = 0;
        const QByteArray before = FileBytes(folder.file(QStringLiteral("PRNFILE.TMP")));
        WhenModal(QStringLiteral("FrmIntro"), [](QWidget* w) { static_cast<FrmIntro*>(w)->SSCmd1->click(); });
        QVERIFY(PresentIntroForm(nullptr));
        QCOMPARE(st.StatusCode, qint16(0));
        QCOMPARE(FileBytes(folder.file(QStringLiteral("PRNFILE.TMP"))), before);
    }

    // The introductory, air-cooler and partial-load forms read a typed number as every box of
    // the suite does, in a point and a comma locale: the point with either key, thousands
    // grouped as the boxes show them, stored as typed; a text that is no number is refused
    // by the box's name (not read as 0, which the ranges might take), the form stays open,
    // nothing is stored, and the value typed next is taken.
    void typedNumbersInTheDataForms_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");   // the box named by a refusal; empty: taken
        QTest::addColumn<float>("stored");   // the value stored (after a refusal, of the one typed next)
        const QString taken;
        QTest::newRow("intro: evaporating, comma for the point") << "FrmIntro" << "." << "Text8" << "-10,5" << taken << -10.5f;
        QTest::newRow("intro: evaporating, point in a comma locale") << "FrmIntro" << "," << "Text8" << "-12.5" << taken << -12.5f;
        QTest::newRow("intro: condensing 1,2,3") << "FrmIntro" << "." << "Text9" << "1,2,3"
                                                 << "REFRIGERANT CONDENSING TEMPERATURE" << 45.0f;
        QTest::newRow("intro: drop 1.2.3") << "FrmIntro" << "." << "Text10" << "1.2.3"
                                           << "EQUIVALENT TEMPERATURE < DROP >" << 2.0f;
        QTest::newRow("intro: evaporating, comma grouping in a point locale")
            << "FrmIntro" << "." << "Text8" << "1.234,5" << "REFRIGERANT EVAPORATING TEMPERATURE" << 2.0f;
        QTest::newRow("coolers: grouped as shown") << "FrmCoolers" << "." << "Text3" << "12,500.0" << taken << 12500.0f;
        QTest::newRow("coolers: reads two ways") << "FrmCoolers" << "." << "Text3" << "12,500" << "Capacity in [Kw]" << 2.0f;
        QTest::newRow("partial: capacity reads two ways") << "FrmPart" << "," << "Text1" << "7.500"
            << "Minimum (estimated) System Capacity under < Partial Load > conditions" << 2.0f;
        QTest::newRow("coolers: comma locale") << "FrmCoolers" << "," << "Text3" << "12.500,25" << taken << 12500.25f;
        QTest::newRow("coolers: 1,2,3") << "FrmCoolers" << "." << "Text3" << "1,2,3" << "Capacity in [Kw]" << 2.0f;
        QTest::newRow("partial: capacity, comma for the point") << "FrmPart" << "." << "Text1" << "7,5" << taken << 7.5f;
        QTest::newRow("partial: capacity 1,2,3") << "FrmPart" << "." << "Text1" << "1,2,3"
            << "Minimum (estimated) System Capacity under < Partial Load > conditions" << 2.0f;
        QTest::newRow("partial: evaporating, comma locale") << "FrmPart" << "," << "Text2" << "-20.5" << taken << -20.5f;
    }
    void typedNumbersInTheDataForms()
    {
        QFETCH(QString, form);
        QFETCH(QString, decimal);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(float, stored);
        TempProgramFolder folder;
        QVERIFY(WriteSmallTables(folder));
        QVERIFY(WriteSmallProject(folder));
        Separators().DecimalChar = decimal.at(0).unicode();
        Separators().ThousandsChar = decimal == QLatin1String(",") ? '.' : ',';
        struct Restore {
            ~Restore() { Separators() = NumberSeparators{}; }
        } restore;
        ProjectState& st = TheState();
        MessageCapture capture;
        QStringList refusal;
        QByteArray whileRefused;
        bool driven = false;
        auto act = [&](QWidget* w, QPushButton* accept) {
            driven = true;
            auto* b = w->findChild<NumberEdit*>(box);
            QVERIFY(b);
            Retype(b, typed);
            QCOMPARE(b->text(), typed);
            const QByteArray before = FileBytes(folder.file(QStringLiteral("PRNFILE.TMP")));
            accept->click();
            QApplication::processEvents();
            if (name.isEmpty())
                return;
            refusal = capture.boxes().isEmpty() ? QStringList() : capture.boxes().last().text.split(QLatin1Char('\r'));
            whileRefused = FileBytes(folder.file(QStringLiteral("PRNFILE.TMP")));
            QCOMPARE(whileRefused, before);
            QVERIFY(w->isVisible());
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(b));
            Retype(b, QString::number(double(stored)));
            accept->click();
        };
        if (form == QLatin1String("FrmIntro")) {
            WhenModal(form, [&](QWidget* w) { act(w, static_cast<FrmIntro*>(w)->SSCmd1); });
            QVERIFY(PresentIntroForm(nullptr));
        } else if (form == QLatin1String("FrmCoolers")) {
            st.EntryMode = -1;
            WhenModal(form, [&](QWidget* w) {
                auto* c = static_cast<FrmCoolers*>(w);
                act(w, c->SSCmdNext);
                Retype(c->Text3, QStringLiteral("7.5"));
                c->SSCmdNext->click();
                WhenModal(QStringLiteral("FrmPart"), [](QWidget* p) { p->close(); });
                c->SSCmdBack->click();
            });
            ShowCoolersWalk(nullptr);
            st.EntryMode = 0;
        } else {
            WhenModal(form, [&](QWidget* w) { act(w, static_cast<FrmPart*>(w)->SSCommand1); });
            EnterPartialLoad(nullptr);
        }
        QVERIFY(driven);
        if (!name.isEmpty()) {
            // One key before exactly three digits reads two ways; the other texts are no number.
            const bool twoWays = typed == QLatin1String("12,500") || typed == QLatin1String("7.500");
            QCOMPARE(refusal.value(0), QStringLiteral("!! \"%1\" %2 !!").arg(typed, twoWays ? "reads two ways" : "is not a number"));
            QCOMPARE(refusal.value(1), QStringLiteral("< %1 >").arg(name));
        }
        const SectionRecord r = WorkRecords().at(box == QLatin1String("Text3") && form == QLatin1String("FrmCoolers") ? 2 : 0);
        float value = 0;
        if (form == QLatin1String("FrmIntro"))
            value = box == QLatin1String("Text8") ? r.EvapTemp : box == QLatin1String("Text9") ? r.CondTemp : r.DesignDrop;
        else if (form == QLatin1String("FrmCoolers"))
            value = r.Capacity;
        else
            value = box == QLatin1String("Text1") ? r.MinCapacity : r.MinEvapTemp;
        QCOMPARE(value, stored);
    }

    // The air-cooler walk over sections 3 and 4, correcting; the marks stay in memory;
    // Back stores and opens the partial-load form, whose refused value keeps it open.
    void coolerWalkThenPartialLoad()
    {
        TempProgramFolder folder;
        QVERIFY(WriteSmallTables(folder));
        QVERIFY(WriteSmallProject(folder));
        ProjectState& st = TheState();
        st.EntryMode = -1;
        MessageCapture capture;
        bool walked = false, partial = false;
        WhenModal(QStringLiteral("FrmCoolers"), [&](QWidget* w) {
            auto* f = static_cast<FrmCoolers*>(w);
            walked = true;
            QCOMPARE(f->windowTitle(), QStringLiteral("Air-Coolers Data  (20.00 in [Kw])"));
            QCOMPARE(f->Text1->text(), QStringLiteral("3"));
            QCOMPARE(f->Text3->text(), QStringLiteral("12.5"));
            QVERIFY(!f->SSCmdBack->isEnabled());
            // An empty box or 0, by Next or by Enter: refused with the message naming the box,
            // the focus in it, the walk on the same cooler.
            const struct {
                const char* typed;
                bool enter;
            } refused[] = {{"0", false}, {"0", true}, {"", false}, {"", true}};
            for (const auto& r : refused) {
                capture.clear();
                Retype(f->Text3, QString::fromLatin1(r.typed));
                if (r.enter)
                    QTest::keyClick(f->Text3, Qt::Key_Return);
                else
                    f->SSCmdNext->click();
                QCOMPARE(capture.boxes().size(), 1);
                const QStringList lines = capture.boxes()[0].text.split(QLatin1Char('\r'));
                QCOMPARE(lines.value(0), *r.typed ? QStringLiteral("!! \"0\" is no capacity !!")
                                                  : QStringLiteral("!! No capacity was typed !!"));
                QCOMPARE(lines.value(1), QStringLiteral("< Capacity in [Kw] >"));
                QCOMPARE(capture.beeps(), 2);
                QCOMPARE(f->Text1->text(), QStringLiteral("3"));
                QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->Text3));
            }
            capture.clear();
            Retype(f->Text3, QStringLiteral("10a"));
            f->SSCmdNext->click();
            QCOMPARE(f->Text1->text(), QStringLiteral("4"));
            QCOMPARE(f->Text2->text(), QStringLiteral("  4/2  "));
            QCOMPARE(f->LblCoolersNow->text(), QStringLiteral("1"));
            QCOMPARE(f->LblCoolersTotal->text(), QStringLiteral("2"));
            QCOMPARE(f->List1->item(0)->text(), QStringLiteral("No : 3 --> Name :   3/1   --> 10.0"));
            QCOMPARE(f->windowTitle(), QStringLiteral("Air-Coolers Data  (10.00 in [Kw])"));
            QCOMPARE(f->shownCoolerRecord(), 4);
            QCOMPARE(WorkRecords().at(3).AeroCooler, qint16(1)); // the stored mark: none written during the walk
            QCOMPARE(st.RecalcNeeded, qint16(-1));
            Grab(f, QStringLiteral("FrmCoolers_2of2.png"));
            Retype(f->Text3, QStringLiteral("5"));
            QTest::keyClick(f->Text3, Qt::Key_Return); // Enter presses Next
            QVERIFY(!f->SSCmdNext->isEnabled());
            QVERIFY(f->SSCmdBack->isEnabled());
            QVERIFY(f->Text1->text().isEmpty());
            WhenModal(QStringLiteral("FrmPart"), [&](QWidget* pw) {
                auto* p = static_cast<FrmPart*>(pw);
                partial = true;
                // The partial load the project holds is offered.
                QCOMPARE(p->Text1->text(), QStringLiteral(" 8"));
                QCOMPARE(p->Text2->text(), QStringLiteral("-20"));
                QCOMPARE(p->Text3->text(), QStringLiteral(" 35"));
                QCOMPARE(p->Text4->text(), QStringLiteral("[ Kw ]"));
                capture.clear();
                Retype(p->Text1, QStringLiteral("15"));
                p->SSCommand1->click();
                QVERIFY(p->isVisible());
                QCOMPARE(Boxes(capture), QStringList{QStringLiteral(
                                             "Hint : New value|!!  Unacceptable value for the < Capacity under Partial Load >  !!\r... It must be below the total Capacity of the Air-Coolers ...")});
                Retype(p->Text1, QStringLiteral("6.5"));
                Retype(p->Text2, QStringLiteral("-25"));
                p->SSCommand1->click();
            });
            f->SSCmdBack->click();
        });
        QVERIFY(ShowCoolersWalk(nullptr));
        QVERIFY(walked);
        QVERIFY(partial);
        QCOMPARE(st.EntryMode, qint16(0));
        QCOMPARE(st.DesignCapacity, 15.0f);
        QCOMPARE(st.PartialCapacity, 6.5f);
        QCOMPARE(st.PartialEvapTemp, -25.0f);
        const QVector<SectionRecord> recs = WorkRecords();
        QCOMPARE(recs.at(2).Capacity, 10.0f);
        QCOMPARE(recs.at(3).Capacity, 5.0f);
        QCOMPARE(recs.at(3).AeroCooler, qint16(1));
        QCOMPARE(recs.at(0).AeroCooler, qint16(0));
        for (const SectionRecord& r : recs) {
            QCOMPARE(r.TotalCapacity, 15.0f);
            QCOMPARE(r.MinCapacity, 6.5f);
            QCOMPARE(r.MinCondTemp, 35.0f);
        }
        QCOMPARE(FileBytes(folder.file(QStringLiteral("COILS.TMP"))).size(), 26);
    }

    // Capacities kept as shown: only another partial-load point asks for a recalculation.
    void partialLoadPointAloneAsksForRecalculation()
    {
        TempProgramFolder folder;
        QVERIFY(WriteSmallProject(folder));
        ProjectState& st = TheState();
        // A project without a partial load: the first walk takes the suggestion (half the
        // total), the second is offered that point and keeps it.
        st.PartialCapacity = st.PartialEvapTemp = st.PartialCondTemp = 0;
        for (float expectedPartial : {10.0f, 10.0f}) {
            st.EntryMode = -1;
            st.RecalcNeeded = st.DataModified = 0;
            const float before = st.PartialCapacity;
            WhenModal(QStringLiteral("FrmCoolers"), [](QWidget* w) {
                auto* f = static_cast<FrmCoolers*>(w);
                while (f->SSCmdNext->isEnabled())
                    QTest::keyClick(f->Text3, Qt::Key_Return);
                WhenModal(QStringLiteral("FrmPart"), [](QWidget* p) { static_cast<FrmPart*>(p)->SSCommand1->click(); });
                f->SSCmdBack->click();
            });
            QVERIFY(ShowCoolersWalk(nullptr));
            QCOMPARE(st.PartialCapacity, expectedPartial);
            QCOMPARE(st.RecalcNeeded, qint16(before != expectedPartial ? -1 : 0));
            QCOMPARE(st.DataModified, st.RecalcNeeded);
        }
    }

    // No tube table of whole records: message 11, and the form does not open.
    void noTubeTables()
    {
        TempProgramFolder folder;
        QVERIFY(folder.write(QStringLiteral("0001.RPT"), QByteArray(10, 'x')));
        QVERIFY(writeRefrigerant(folder, QStringLiteral("R0001.tbl"), QStringLiteral("R-22")));
        MessageCapture capture;
        QVERIFY(!EnterIntroForm(nullptr));
        QCOMPARE(Boxes(capture), QStringList{QStringLiteral("! ΠΡΟΣΟΧΗ !|... Pipe < Libraries > Missing or Improper ...")});
        QCOMPARE(capture.boxes().at(0).style, int(MsgStop));
        QCOMPARE(capture.beeps(), 4);
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!(qobject_cast<FrmIntro*>(w) && w->isVisible()));
    }

    // Esc and the close box ask first: No keeps the walk going, Yes leaves it with nothing
    // written and the flags as they were.
    void escapeAsksBeforeLeavingTheWalk()
    {
        TempProgramFolder folder;
        QVERIFY(WriteSmallProject(folder));
        ProjectState& st = TheState();
        st.EntryMode = -1;
        const QByteArray before = FileBytes(folder.file(QStringLiteral("PRNFILE.TMP")));
        MessageCapture capture;
        bool stillOpen = false;
        WhenModal(QStringLiteral("FrmCoolers"), [&](QWidget* w) {
            auto* f = static_cast<FrmCoolers*>(w);
            Retype(f->Text3, QStringLiteral("99"));
            f->SSCmdNext->click();
            capture.answerNext(AnswerNo);
            QTest::keyClick(f, Qt::Key_Escape);
            capture.answerNext(AnswerNo);
            f->close();
            stillOpen = f->isVisible();
            capture.answerNext(AnswerYes);
            QTest::keyClick(f, Qt::Key_Escape);
        });
        QVERIFY(!ShowCoolersWalk(nullptr)); // nothing stored
        QVERIFY(stillOpen);
        QCOMPARE(capture.boxes().size(), 3);
        for (const auto& box : capture.boxes()) {
            QCOMPARE(box.style, int(MsgStopYesNo));
            QVERIFY(box.text.startsWith(QStringLiteral("!! The Air-Coolers Data are not complete !!")));
        }
        QCOMPARE(FileBytes(folder.file(QStringLiteral("PRNFILE.TMP"))), before);
        QCOMPARE(st.RecalcNeeded, qint16(0));
        QCOMPARE(st.TotalCoolerCapacity, 20.0f);
    }

    // A loop of sections: a message and nothing written.
    void noAirCoolerFound()
    {
        TempProgramFolder folder;
        QVector<SectionRecord> recs = {section(1, QStringLiteral("SUCTION"), QStringLiteral("  1/2  "), 5),
                                       section(2, QStringLiteral("SUCTION"), QStringLiteral("  2/1  "), 5)};
        QVERIFY(WriteSectionFile(folder.file(QStringLiteral("PRNFILE.TMP")), recs));
        const QByteArray before = FileBytes(folder.file(QStringLiteral("PRNFILE.TMP")));
        MessageCapture capture;
        QVERIFY(!ShowCoolersWalk(nullptr));
        QCOMPARE(capture.boxes().size(), 1);
        QVERIFY(capture.boxes().at(0).text.startsWith(QStringLiteral("!! No Air-Cooler found")));
        QCOMPARE(FileBytes(folder.file(QStringLiteral("PRNFILE.TMP"))), before);
    }

    // From the results: the stored values, locked; closing stores nothing.
    void partialLoadViewOnly()
    {
        TempProgramFolder folder;
        QVERIFY(WriteSmallProject(folder));
        ProjectState& st = TheState();
        QCOMPARE(st.PartialCapacity, 8.0f);
        const QByteArray before = FileBytes(folder.file(QStringLiteral("PRNFILE.TMP")));
        bool seen = false;
        WhenModal(QStringLiteral("FrmPart"), [&](QWidget* w) {
            auto* p = static_cast<FrmPart*>(w);
            seen = true;
            QCOMPARE(st.PartialFromResults, qint16(-1));
            QCOMPARE(p->Text1->text(), QStringLiteral(" 8"));
            QCOMPARE(p->Text2->text(), QStringLiteral("-20"));
            for (QLineEdit* b : std::initializer_list<QLineEdit*>{p->Text1, p->Text2, p->Text3, p->Text4, p->Text5, p->Text6})
                QVERIFY(b->isReadOnly());
            Grab(p, QStringLiteral("FrmPart_viewonly.png"));
            Type(p->Text1, QStringLiteral("9"));
            p->close();
        });
        MessageCapture capture;
        ShowPartialLoadViewOnly(nullptr);
        QVERIFY(seen);
        QCOMPARE(st.PartialFromResults, qint16(0));
        QCOMPARE(st.PartialCapacity, 8.0f);
        QCOMPARE(FileBytes(folder.file(QStringLiteral("PRNFILE.TMP"))), before);
        QVERIFY(capture.boxes().isEmpty());
    }

    // Entry way of a project without a partial load, a refused value typed, the close box:
    // asked whether to store what was typed; Yes refuses it and stays at its box, No closes
    // and the project keeps no partial load (the work file as it was).
    void partialLoadCloseBoxAsks()
    {
        TempProgramFolder folder;
        QVERIFY(WriteSmallProject(folder));
        ProjectState& st = TheState();
        st.PartialCapacity = st.PartialEvapTemp = st.PartialCondTemp = 0; // no point yet: the suggestions
        QVector<SectionRecord> none = WorkRecords();
        for (SectionRecord& r : none)
            r.MinCapacity = r.MinEvapTemp = r.MinCondTemp = 0;
        QVERIFY(WriteSectionFile(folder.file(QStringLiteral("PRNFILE.TMP")), none));
        const QByteArray before = FileBytes(folder.file(QStringLiteral("PRNFILE.TMP")));
        MessageCapture capture;
        capture.answerNext(AnswerYes); // store the new values
        capture.answerNext(AnswerOk);  // the refusal
        capture.answerNext(AnswerNo);  // leave without them
        bool stayed = false;
        WhenModal(QStringLiteral("FrmPart"), [&](QWidget* w) {
            auto* p = static_cast<FrmPart*>(w);
            Retype(p->Text3, QStringLiteral("40"));
            p->close();
            stayed = p->isVisible();
            p->close();
        });
        QVERIFY(!EnterPartialLoad(nullptr));
        QVERIFY(stayed);
        QCOMPARE(capture.boxes().size(), 3);
        QVERIFY(capture.boxes().at(0).text.contains(QStringLiteral("< NO > leaves the Project without Partial Load")));
        QCOMPARE(capture.boxes().at(1).text,
                 QStringLiteral("!!  Unacceptable value for < Condensing Temperature under Partial Load >  !!\r"
                                "... It must be below the design Condensing Temperature of the Introductory Data ..."));
        QCOMPARE(st.PartialCapacity, 0.0f);
        QCOMPARE(FileBytes(folder.file(QStringLiteral("PRNFILE.TMP"))), before);
    }

    // A held point that the lowered capacities now refuse: the suggestions are offered;
    // the close box names the refused value and asks; Yes leaves no partial load.
    void heldPointRefusedByTheCapacities()
    {
        TempProgramFolder folder;
        QVERIFY(WriteSmallProject(folder));
        ProjectState& st = TheState();
        st.PartialCapacity = st.DesignCapacity + 1;
        MessageCapture capture;
        capture.answerNext(AnswerOk);
        capture.answerNext(AnswerYes);
        QString offered;
        WhenModal(QStringLiteral("FrmPart"), [&](QWidget* w) {
            auto* p = static_cast<FrmPart*>(w);
            offered = p->Text1->text();
            QTest::keyClick(p, Qt::Key_Escape);
        });
        QVERIFY(!EnterPartialLoad(nullptr));
        QCOMPARE(offered, PartialValueText(st.DesignCapacity / 2));
        QCOMPARE(capture.boxes().size(), 2);
        QVERIFY(capture.boxes().at(0).text.contains(QStringLiteral("< Capacity under Partial Load >")));
        QCOMPARE(st.PartialCapacity, 0.0f);
        for (const SectionRecord& r : WorkRecords())
            QVERIFY(r.MinCapacity == 0 && r.MinEvapTemp == 0 && r.MinCondTemp == 0);
    }

    // The partial load typed from the keyboard alone: Enter goes from box to box and from
    // the last one accepts, so the "-15" typed after the capacity is the evaporating
    // temperature.
    void enterCarriesThroughThePartialLoad()
    {
        TempProgramFolder folder;
        QVERIFY(WriteSmallProject(folder));
        ProjectState& st = TheState();
        st.PartialCapacity = st.PartialEvapTemp = st.PartialCondTemp = 0; // no point yet: the suggestions
        MessageCapture capture;
        QStringList typed;
        bool closedByEnter = false;
        WhenModal(QStringLiteral("FrmPart"), [&](QWidget* w) {
            auto* p = static_cast<FrmPart*>(w);
            static_cast<void>(QTest::qWaitFor(
                [p] { return QApplication::focusWidget() == p->Text1 && p->Text1->hasSelectedText(); }));
            for (const QString& value : {QStringLiteral("5"), QStringLiteral("-15"), QStringLiteral("30")}) {
                QWidget* box = QApplication::focusWidget();
                static_cast<void>(QTest::qWaitFor([box] {
                    auto* edit = qobject_cast<QLineEdit*>(box);
                    return !edit || edit->selectedText() == edit->text();
                }));
                QTest::keyClicks(box, value);
                typed << (qobject_cast<QLineEdit*>(box) ? static_cast<QLineEdit*>(box)->text() : QString());
                if (value == QLatin1String("30"))
                    Grab(p, QStringLiteral("FrmPart_enter_through.png"));
                QTest::keyClick(box, Qt::Key_Return);
                QApplication::processEvents();
            }
            closedByEnter = !p->isVisible();
            if (!closedByEnter) { // leave it the way that always works
                p->Text1->setText(QStringLiteral("1"));
                p->Text2->setText(QStringLiteral("-11"));
                p->Text3->setText(QStringLiteral("31"));
                p->SSCommand1->click();
            }
        });
        QVERIFY(EnterPartialLoad(nullptr));
        QCOMPARE(typed, (QStringList{"5", "-15", "30"}));
        QVERIFY(closedByEnter);
        QCOMPARE(Boxes(capture), QStringList());
        QCOMPARE(st.PartialCapacity, 5.0f);
        QCOMPARE(st.PartialEvapTemp, -15.0f);
        QCOMPARE(st.PartialCondTemp, 30.0f);
    }

    // The suggestions are shown with a leading blank (" 10", " 35"): what the user types
    // where the form puts the focus, and after Tab, replaces the whole value (a "5" once
    // made "510").
    void typingReplacesTheSuggestedValue()
    {
        TempProgramFolder folder;
        QVERIFY(WriteSmallProject(folder));
        ProjectState& st = TheState();
        st.PartialCapacity = st.PartialEvapTemp = st.PartialCondTemp = 0; // no point yet: the suggestions
        MessageCapture capture;
        QStringList seen;
        WhenModal(QStringLiteral("FrmPart"), [&](QWidget* w) {
            auto* p = static_cast<FrmPart*>(w);
            // As a user types: once the box in focus shows its value selected.
            auto selected = [](QLineEdit* box) {
                return QTest::qWaitFor([box] {
                    return QApplication::focusWidget() == box && box->selectedText() == box->text();
                });
            };
            seen << p->Text1->text() << p->Text3->text();
            if (selected(p->Text1))
                QTest::keyClicks(p->Text1, QStringLiteral("5"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (selected(p->Text3))
                QTest::keyClicks(p->Text3, QStringLiteral("30"));
            seen << p->Text1->text() << p->Text3->text();
            // Values that pass, so that the form closes whatever was typed (the check is on `seen`).
            p->Text1->setText(QStringLiteral("5"));
            p->Text3->setText(QStringLiteral("30"));
            p->SSCommand1->click();
        });
        QVERIFY(EnterPartialLoad(nullptr));
        QCOMPARE(seen, (QStringList{QStringLiteral(" 10"), QStringLiteral(" 35"), QStringLiteral("5"), QStringLiteral("30")}));
        QCOMPARE(Boxes(capture), QStringList());
        QCOMPARE(st.PartialCapacity, 5.0f);
        QCOMPARE(st.PartialCondTemp, 30.0f);
        QCOMPARE(WorkRecords().at(0).MinCapacity, 5.0f);
    }

    // The command on the sample project: the condensing temperature corrected and
    // accepted recalculates, and duvalon-calc on the saved project gives the same sizes;
    // the capacity unit to kcal/h and back leaves the sized results as they were.
    void commandRecalculatesTheSample()
    {
        TempProgramFolder folder;
        FrmBsMnu* menu = OpenSample(folder);
        QVERIFY2(menu, "the sample cannot be opened with the shipped tables");
        ProjectState& st = TheState();
        const QStringList sized = WorkTubes();
        QCOMPARE(sized.size(), 11);
        MessageCapture capture;

        QString nameTip;
        WhenModal(QStringLiteral("FrmIntro"), [&nameTip](QWidget* w) {
            auto* f = static_cast<FrmIntro*>(w);
            // The sample's long tube-system name, too long for its combo even in the smaller
            // font, is whole in the combo's tooltip.
            nameTip = f->CboPipes->toolTip() == f->CboPipes->currentText() ? f->CboPipes->toolTip() : QString();
            Grab(f, QStringLiteral("FrmIntro-sample.png"));
            Retype(f->Text9, QStringLiteral("50"));
            f->SSCmd2->click();
        });
        menu->findChild<QAction*>(QStringLiteral("Mnu_PRCOR_Intro"))->trigger();
        QCOMPARE(nameTip, st.PipeTypeTitle.trimmed());
        QCOMPARE(Boxes(capture), QStringList());
        QCOMPARE(st.CondTemperature, 50.0f);
        QCOMPARE(st.CalcState, qint16(10));
        QVERIFY(menu->Shape1->isHidden());
        QVERIFY(!menu->SSCmdResPres->isHidden());
        QCOMPARE(WorkRecords().at(0).CondTemp, 50.0f);
        const QStringList at50 = WorkTubes();
        QVERIFY(at50 != sized);
        QVERIFY(QFile::copy(WorkFilePath(), folder.file(QStringLiteral("AT50.DVF"))));
        QCOMPARE(CalcTubes(folder, folder.file(QStringLiteral("AT50.DVF"))), at50);

        for (int unit : {2, 3}) {
            WhenModal(QStringLiteral("FrmIntro"), [unit](QWidget* w) {
                auto* f = static_cast<FrmIntro*>(w);
                f->CboUnits3->setFocus();
                QTest::keyClick(f->CboUnits3, unit == 2 ? Qt::Key_Up : Qt::Key_Down);
                QCOMPARE(f->CboUnits3->currentIndex(), unit - 1);
                f->SSCmd2->click();
            });
            menu->findChild<QAction*>(QStringLiteral("Mnu_PRCOR_Intro"))->trigger();
            QCOMPARE(st.CapacityUnit, qint16(unit));
            QCOMPARE(WorkRecords().at(0).UnitsC, qint16(unit));
            QCOMPARE(WorkTubes(), at50);
        }
        QVERIFY(qAbs(st.DesignCapacity - 20.0f) < 1e-4f);
        QCOMPARE(Boxes(capture), QStringList());

        // Unchanged: no recalculation, but the inner diameters still follow the tube table.
        QVector<SectionRecord> recs = WorkRecords();
        const float inside = recs[0].Indiameter;
        QVERIFY(inside > 0);
        recs[0].Indiameter = 0;
        QVERIFY(WriteSectionFile(WorkFilePath(), recs));
        WhenModal(QStringLiteral("FrmIntro"), [](QWidget* w) { static_cast<FrmIntro*>(w)->SSCmd1->click(); });
        menu->findChild<QAction*>(QStringLiteral("Mnu_PRCOR_Intro"))->trigger();
        QCOMPARE(WorkRecords().at(0).Indiameter, inside);
        QCOMPARE(WorkTubes(), at50);
    }

    // A project stored in °F is shown in °C, the form's one scale; a corrected evaporating
    // temperature stores every temperature in °C and sizes the project as the same project
    // typed in °C.
    void fahrenheitProjectCorrectedAsInCelsius()
    {
        QStringList tubes[2];
        QVector<SectionRecord> stored[2];
        for (int fahrenheit = 0; fahrenheit < 2; ++fahrenheit) {
            init();
            TempProgramFolder folder;
            FrmBsMnu* menu = OpenSample(folder, fahrenheit);
            QVERIFY2(menu, "the sample cannot be opened with the shipped tables");
            MessageCapture capture;
            QStringList shown;
            WhenModal(QStringLiteral("FrmIntro"), [&shown, fahrenheit](QWidget* w) {
                auto* f = static_cast<FrmIntro*>(w);
                shown << f->Text8->text() << f->Text9->text() << f->Text10->text() << f->CboUnits1->currentText()
                      << f->TxtUnits2->text() << f->TxtUnits4->text() << f->LblEvaT->text();
                if (fahrenheit)
                    Grab(f, QStringLiteral("FrmIntro-fahrenheit.png"));
                Retype(f->Text8, QStringLiteral("-5"));
                f->SSCmd2->click();
            });
            menu->findChild<QAction*>(QStringLiteral("Mnu_PRCOR_Intro"))->trigger();
            QCOMPARE(shown, (QStringList{QStringLiteral("-10"), QStringLiteral("40"), QStringLiteral("1"),
                                         QStringLiteral("[ °C ]"), QStringLiteral("[ °C ]"), QStringLiteral("[ °C ]"),
                                         QStringLiteral("14.00  [°F]")}));
            QCOMPARE(Boxes(capture), QStringList());
            QCOMPARE(TheState().CalcState, qint16(10));
            tubes[fahrenheit] = WorkTubes();
            stored[fahrenheit] = WorkRecords();
        }
        QCOMPARE(tubes[1], tubes[0]);
        QCOMPARE(stored[1].size(), stored[0].size());
        for (int i = 0; i < stored[0].size(); ++i) {
            const SectionRecord &c = stored[0][i], &f = stored[1][i];
            QCOMPARE(f.EvapTemp, -5.0f);
            QCOMPARE((QList<float>{f.CondTemp, f.DesignDrop, f.MinEvapTemp, f.MinCondTemp, f.KryonWeight}),
                     (QList<float>{c.CondTemp, c.DesignDrop, c.MinEvapTemp, c.MinCondTemp, c.KryonWeight}));
            QCOMPARE((QList<qint16>{f.GradEv, f.GradCon, f.GradDrop}), (QList<qint16>{1, 1, 1}));
        }
    }

    // The air-cooler command on the sample: a changed capacity recalculates after the
    // walk and the partial-load form; the saved project sizes the same in duvalon-calc.
    void coolersCommandRecalculates()
    {
        TempProgramFolder folder;
        FrmBsMnu* menu = OpenSample(folder);
        QVERIFY2(menu, "the sample cannot be opened with the shipped tables");
        ProjectState& st = TheState();
        st.StatusCode = 0;
        MessageCapture capture;
        int coolers = 0;
        WhenModal(QStringLiteral("FrmCoolers"), [&](QWidget* w) {
            auto* f = static_cast<FrmCoolers*>(w);
            coolers = int(f->coils().size());
            Retype(f->Text3, QStringLiteral("10"));
            QTest::keyClick(f->Text3, Qt::Key_Return);
            while (f->SSCmdNext->isEnabled())
                QTest::keyClick(f->Text3, Qt::Key_Return); // the stored capacities as shown
            WhenModal(QStringLiteral("FrmPart"), [](QWidget* p) { static_cast<FrmPart*>(p)->SSCommand1->click(); });
            QTest::keyClick(f, Qt::Key_Return); // Back is now the default button
        });
        menu->findChild<QAction*>(QStringLiteral("Mnu_PRCOR_Coolers"))->trigger();
        QCOMPARE(coolers, 3);
        QCOMPARE(Boxes(capture), QStringList());
        QCOMPARE(st.EntryMode, qint16(0));
        QCOMPARE(st.RecalcNeeded, qint16(0));
        QCOMPARE(st.CalcState, qint16(10));
        QCOMPARE(st.DesignCapacity, 22.0f);
        // The partial-load form offered the project's own point (10 kW), accepted as shown.
        QCOMPARE(st.PartialCapacity, 10.0f);
        const QVector<SectionRecord> recs = WorkRecords();
        QCOMPARE(recs.at(0).TotalCapacity, 22.0f);
        QCOMPARE(recs.at(0).MinCapacity, 10.0f);
        QVERIFY(QFile::copy(WorkFilePath(), folder.file(QStringLiteral("C22.DVF"))));
        QCOMPARE(CalcTubes(folder, folder.file(QStringLiteral("C22.DVF"))), WorkTubes());
    }

    // A partial load a hair below the design capacity (19.99999 kW against the sample's 20 kW)
    // is below it for the form and for the calculation alike: accepted, calculated in the
    // program and by duvalon-calc. The design capacity itself is refused by both.
    void partialLoadJustBelowTheDesignCapacity()
    {
        TempProgramFolder folder;
        FrmBsMnu* menu = OpenSample(folder);
        QVERIFY2(menu, "the sample cannot be opened with the shipped tables");
        ProjectState& st = TheState();
        QCOMPARE(st.DesignCapacity, 20.0f);
        st.StatusCode = 0;
        MessageCapture capture;
        WhenModal(QStringLiteral("FrmCoolers"), [&](QWidget* w) {
            auto* f = static_cast<FrmCoolers*>(w);
            while (f->SSCmdNext->isEnabled())
                QTest::keyClick(f->Text3, Qt::Key_Return); // the stored capacities as shown
            WhenModal(QStringLiteral("FrmPart"), [](QWidget* pw) {
                auto* p = static_cast<FrmPart*>(pw);
                Retype(p->Text1, QStringLiteral("20"));
                p->SSCommand1->click();
                QVERIFY(p->isVisible()); // refused: the form stays at the box
                Retype(p->Text1, QStringLiteral("19.99999"));
                p->SSCommand1->click();
            });
            QTest::keyClick(f, Qt::Key_Return);
        });
        menu->findChild<QAction*>(QStringLiteral("Mnu_PRCOR_Coolers"))->trigger();
        QCOMPARE(Boxes(capture),
                 QStringList{QStringLiteral("Hint : New value|!!  Unacceptable value for the < Capacity under Partial Load >  !!\r"
                                            "... It must be below the total Capacity of the Air-Coolers ...")});
        QCOMPARE(st.PartialCapacity, 19.99999f);
        QCOMPARE(st.CalcState, qint16(10));
        QCOMPARE(WorkRecords().at(0).MinCapacity, 19.99999f);
        QVERIFY(QFile::copy(WorkFilePath(), folder.file(QStringLiteral("EDGE.DVF"))));
        QCOMPARE(CalcTubes(folder, folder.file(QStringLiteral("EDGE.DVF"))), WorkTubes());

        QVector<SectionRecord> recs = WorkRecords();
        for (SectionRecord& r : recs)
            r.MinCapacity = r.TotalCapacity;
        QVERIFY(WriteSectionFile(folder.file(QStringLiteral("EQUAL.DVF")), recs));
        QString equalErr;
        QCOMPARE(RunCalcBeside(folder, {folder.file(QStringLiteral("EQUAL.DVF"))}, nullptr, &equalErr), 1);
        QVERIFY2(equalErr.contains(QStringLiteral("the partial-load capacity 20 is not below the design capacity 20")),
                 qPrintable(equalErr));
    }
};

QTEST_MAIN(TestIntroForms)
#include "test_introforms.moc"
