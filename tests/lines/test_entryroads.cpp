// The roads of data entry as a user walks them, on the sample project and on a project
// typed from the keyboard: a section inserted as a new air cooler is calculated; leaving
// the air-cooler form never leads on into a project that cannot be calculated; Calc stays
// after a run that did not size; a move to another section selects the focused value, and
// a paste obeys the boxes' rules; a work file that cannot be written stops the editor with
// a message; a project opened without results shows Calc, not the red label.

#include "linesfixture.h"

#include "app/commandlayer.h"
#include "app/formlaunch.h"
#include "entry/frmcoolers.h"
#include "entry/frmpart.h"
#include "entry/frmriser.h"
#include "entry/frmwhatuwannado.h"
#include "entry/linesroad.h"
#include "entry/sectionedit.h"
#include "project/forms/projectcommands.h"
#include "results/frmsres.h"
#include "results/resultsscreen.h"

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QPointer>
#include <QtTest>

using namespace linesfx;

namespace {

// The partial-load form accepted as suggested.
void AcceptPartialLoad(QWidget* w)
{
    Click(static_cast<FrmPart*>(w)->SSCommand1);
}

// The suction editor in correction: Insert Section in place of section 3, a new air cooler
// fed by 2, 4.5 m long; then Return to Menu.
QStringList Titles(const MessageCapture& capture)
{
    QStringList out;
    for (const auto& b : capture.boxes())
        out << b.title;
    return out;
}

} // namespace

class TestEntryRoads : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempProgramFolder> m_folder;
    FrmBsMnu* m_menu = nullptr;

    std::unique_ptr<FrmLines> openEditor(int kind, int record) { return OpenCorrectionEditor(kind, record); }

private Q_SLOTS:
    void init()
    {
        m_menu = StartOnTheSample(m_folder);
        QVERIFY2(m_menu, "the shipped tables are not built, or the sample did not load");
    }
    void cleanup() { LeaveTheSample(m_folder); }

    // Suction correction, Insert Section before section 3 as a new air cooler fed by 2,
    // Return to Menu, the carry question, the capacities of all four air coolers, the
    // partial load: the recalculation sizes every section, and every later Calc too. Esc on
    // the air-cooler form first: the capacities are asked for again.
    void insertedAirCoolerIsCalculated_data()
    {
        QTest::addColumn<bool>("escFirst");
        QTest::newRow("capacities entered") << false;
        QTest::newRow("Esc first, then entered") << true;
    }
    void insertedAirCoolerIsCalculated()
    {
        QFETCH(bool, escFirst);
        MessageCapture capture;
        ModalDriver driver;
        driver.on(QStringLiteral("FrmLines"), InsertAirCoolerAtSection3);
        driver.on(QStringLiteral("FrmWhatUWannaDo"), [](QWidget* w) { Click(static_cast<FrmWhatUWannaDo*>(w)->CmdGo); });
        auto enter = [](QWidget* w) {
            auto* c = static_cast<FrmCoolers*>(w);
            QCOMPARE(c->coils().size(), 4);
            Grab(c, QStringLiteral("FrmCoolers-after-insertion.png"));
            EnterCapacities(c, {QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("2.5")});
        };
        if (escFirst) {
            driver.on(QStringLiteral("FrmCoolers"), [&driver, &capture, enter](QWidget* w) {
                capture.answerNext(AnswerYes); // leave without storing
                capture.answerNext(AnswerYes); // enter them now
                driver.on(QStringLiteral("FrmCoolers"), enter);
                QTest::keyClick(w, Qt::Key_Escape);
            });
        } else {
            driver.on(QStringLiteral("FrmCoolers"), enter);
        }
        driver.on(QStringLiteral("FrmPart"), AcceptPartialLoad);
        m_menu->Mnu_PRCOR_LinesS->trigger();
        QApplication::processEvents();
        QVERIFY(driver.ran(QStringLiteral("FrmCoolers")));
        QVERIFY(driver.ran(QStringLiteral("FrmPart")));
        // The reminder to correct the names (and the two questions of Esc); no refusal.
        QStringList titles{QStringLiteral("  ! !   ΠΡΟΣΟΧΗ   ! ! ")};
        if (escFirst)
            titles << QStringLiteral("!!   ATTENTION   !!") << QStringLiteral("!!   ATTENTION   !!");
        QCOMPARE(Titles(capture), titles);
        ProjectState& st = TheState();
        QCOMPARE(st.StatusCode, qint16(0));
        const QVector<SectionRecord> recs = WorkRecords();
        QCOMPARE(recs.size(), 13);
        for (const SectionRecord& r : recs)
            QVERIFY2(!r.NomiDiameter.trimmed().isEmpty(), qPrintable(r.SectionName));
        // The new air cooler (the first of the walk) and its liquid twin carry its capacity.
        QCOMPARE(recs[2].SectionName, QStringLiteral("  3/2  "));
        QCOMPARE(recs[2].Capacity, 4.0f);
        QCOMPARE(recs[9].Capacity, 4.0f);
        QVERIFY(!m_menu->SSCmdResPres->isHidden());
        QVERIFY(m_menu->Shape1->isHidden());

        // A later run sizes it again.
        capture.clear();
        m_menu->SSCmdCalc_Click();
        QCOMPARE(capture.boxes().size(), 0);
        QCOMPARE(st.StatusCode, qint16(0));

        // And the results show, the new section among them.
        m_menu->SSCmdResPres->click();
        QApplication::processEvents();
        QPointer<FrmSRes> screen = LoadedResultsScreens().S;
        QVERIFY(screen && screen->isVisible());
        Grab(screen, QStringLiteral("FrmSRes-after-insertion.png"));
        QCOMPARE(capture.boxes().size(), 0);
        screen->close();
        QApplication::processEvents();
    }

    // The walk after an insertion offers what is stored: the new air cooler's box is empty,
    // the others show their capacities, and Enter keeps them.
    void theWalkAfterAnInsertionOffersTheStoredCapacities()
    {
        QStringList stored;
        for (const SectionRecord& r : WorkRecords())
            if (r.LineName.trimmed() == QLatin1String("SUCTION") && r.AeroCooler == 1)
                stored << NumberToText(r.Capacity);
        QCOMPARE(stored.size(), 3);
        MessageCapture capture;
        ModalDriver driver;
        driver.on(QStringLiteral("FrmLines"), InsertAirCoolerAtSection3);
        driver.on(QStringLiteral("FrmWhatUWannaDo"), [](QWidget* w) { Click(static_cast<FrmWhatUWannaDo*>(w)->CmdGo); });
        QStringList shown;
        driver.on(QStringLiteral("FrmCoolers"), [&shown](QWidget* w) {
            auto* c = static_cast<FrmCoolers*>(w);
            shown << c->Text3->text();
            QTest::keyClicks(c->Text3, QStringLiteral("4"));
            QTest::keyClick(c->Text3, Qt::Key_Return);
            while (c->SSCmdNext->isEnabled()) {
                shown << c->Text3->text();
                if (c->Text3->text().isEmpty()) // nothing offered: a value, to get on
                    QTest::keyClicks(c->Text3, QStringLiteral("1"));
                QTest::keyClick(c->Text3, Qt::Key_Return);
                QApplication::processEvents();
            }
            Click(c->SSCmdBack);
        });
        driver.on(QStringLiteral("FrmPart"), AcceptPartialLoad);
        m_menu->Mnu_PRCOR_LinesS->trigger();
        QApplication::processEvents();
        QCOMPARE(shown, QStringList{QString()} + stored);
        QCOMPARE(TheState().StatusCode, qint16(0));
        QStringList after;
        for (const SectionRecord& r : WorkRecords())
            if (r.LineName.trimmed() == QLatin1String("SUCTION") && r.AeroCooler == 1)
                after << NumberToText(r.Capacity);
        QCOMPARE(after, QStringList{QStringLiteral("4")} + stored);
    }

    // The air-cooler form of a new project left by Esc: the walk is asked again or the
    // entry ends; it never goes on to the discharge line without the capacities.
    void escOnTheCoolersOfANewProject_data()
    {
        QTest::addColumn<bool>("enterNow");
        QTest::newRow("entered after all: calculated") << true;
        QTest::newRow("abandoned: no project left") << false;
    }
    void escOnTheCoolersOfANewProject()
    {
        QFETCH(bool, enterNow);
        QVERIFY(StartNewEntry(*m_folder));
        MessageCapture capture;
        ModalDriver driver;
        driver.on(QStringLiteral("FrmLines"), [](QWidget* w) { TypeKeyboardProject(static_cast<FrmLines*>(w)); });
        driver.on(QStringLiteral("FrmCoolers"), [&driver, &capture, enterNow](QWidget* w) {
            auto* c = static_cast<FrmCoolers*>(w);
            QTest::keyClicks(c->Text3, QStringLiteral("8"));
            QTest::keyClick(c->Text3, Qt::Key_Return);
            capture.answerNext(AnswerYes); // leave without storing
            capture.answerNext(enterNow ? AnswerYes : AnswerNo);
            if (enterNow)
                driver.on(QStringLiteral("FrmCoolers"), [](QWidget* again) {
                    EnterCapacities(static_cast<FrmCoolers*>(again), {QStringLiteral("8"), QStringLiteral("12")});
                });
            QTest::keyClick(c, Qt::Key_Escape);
        });
        driver.on(QStringLiteral("FrmPart"), AcceptPartialLoad);
        AdvanceLineKind();
        QVERIFY(driver.ran(QStringLiteral("FrmLines")));
        QVERIFY(!OpenLinesForm());
        ProjectState& st = TheState();
        QCOMPARE(Titles(capture).mid(0, 2),
                 (QStringList{QStringLiteral("!!   ATTENTION   !!"), QStringLiteral("!!   ATTENTION   !!")}));
        QVERIFY(capture.boxes()[1].text.startsWith(QStringLiteral("!! The Air-Coolers Data were not stored !!")));
        if (enterNow) {
            QCOMPARE(capture.boxes().size(), 2);
            QCOMPARE(st.StatusCode, qint16(0));
            const QVector<SectionRecord> recs = WorkRecords();
            QCOMPARE(recs.size(), 7);
            for (const SectionRecord& r : recs)
                QVERIFY(!r.NomiDiameter.trimmed().isEmpty());
            QCOMPARE(recs[1].Capacity, 8.0f);
            QCOMPARE(recs[2].Capacity, 12.0f);
            QVERIFY(!m_menu->SSCmdResPres->isHidden());
        } else {
            // The entry ended as Esc in the editor ends it: an empty project.
            QVERIFY(!driver.ran(QStringLiteral("FrmPart")));
            QVERIFY(!QFileInfo::exists(WorkFilePath()));
            QCOMPARE(st.DataPresent, qint16(0));
            QCOMPARE(st.SectionCount, qint16(0));
            QVERIFY(m_menu->SSCmdResPres->isHidden());
        }
    }

    // A new project typed from the keyboard reaches the partial-load form, which offers
    // half the design capacity. Esc (also after typing over a value, answered No) leaves
    // the project without a partial load: the three partial-load fields of every record
    // (bytes 330-341, after the design capacity at 326) stay zero. A capacity of 0 is no
    // partial load either; Enter through the offered values stores them.
    void partialLoadOfANewProject_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("questions");
        QTest::newRow("Esc: none") << "esc" << false << 0;
        QTest::newRow("typed over, Esc, No: none") << "typed-esc-no" << false << 1;
        QTest::newRow("capacity 0 accepted: none") << "zero" << false << 0;
        QTest::newRow("offered values accepted by Enter") << "enter" << true << 0;
    }
    void partialLoadOfANewProject()
    {
        QFETCH(QString, way);
        QFETCH(bool, stored);
        QFETCH(int, questions);
        QVERIFY(StartNewEntry(*m_folder));
        ProjectState& st = TheState();
        // What the introductory data of a new project leave (the sample's point dropped).
        st.PartialCapacity = st.PartialEvapTemp = st.PartialCondTemp = 0;
        MessageCapture capture;
        capture.setYesNoAnswer(AnswerNo);
        ModalDriver driver;
        driver.on(QStringLiteral("FrmLines"), [](QWidget* w) { TypeKeyboardProject(static_cast<FrmLines*>(w)); });
        driver.on(QStringLiteral("FrmCoolers"), [](QWidget* w) {
            EnterCapacities(static_cast<FrmCoolers*>(w), {QStringLiteral("8"), QStringLiteral("12")});
        });
        QStringList offered;
        driver.on(QStringLiteral("FrmPart"), [&](QWidget* w) {
            auto* p = static_cast<FrmPart*>(w);
            // As a user types: once the box in focus shows its value selected.
            static_cast<void>(QTest::qWaitFor(
                [p] { return QApplication::focusWidget() == p->Text1 && p->Text1->selectedText() == p->Text1->text(); }));
            offered << p->Text1->text() << p->Text2->text() << p->Text3->text();
            auto key = [](Qt::Key k) {
                QTest::keyClick(QApplication::focusWidget(), k);
                QApplication::processEvents();
            };
            if (way == QLatin1String("typed-esc-no") || way == QLatin1String("zero"))
                QTest::keyClicks(p->Text1, way == QLatin1String("zero") ? QStringLiteral("0") : QStringLiteral("5"));
            Grab(p, QStringLiteral("FrmPart-new-project-%1.png").arg(way));
            if (way == QLatin1String("esc") || way == QLatin1String("typed-esc-no")) {
                key(Qt::Key_Escape);
            } else {
                key(Qt::Key_Return);
                key(Qt::Key_Return);
                key(Qt::Key_Return);
            }
            if (p->isVisible()) { // a refusal kept it open: left, the test fails below
                offered << QStringLiteral("still open");
                p->close();
            }
        });
        AdvanceLineKind();
        QVERIFY(driver.ran(QStringLiteral("FrmPart")));
        QVERIFY(!OpenLinesForm());
        // 20 kW of air coolers: 10 kW offered, 10 K and 5 K below the design temperatures.
        QCOMPARE(offered.value(0), QStringLiteral(" 10"));
        QCOMPARE(offered.size(), 3);
        QCOMPARE(capture.boxes().size(), questions);
        if (questions > 0)
            QVERIFY(capture.boxes()[0].text.contains(QStringLiteral("without Partial Load")));

        const QByteArray bytes = WorkBytes();
        const int n = int(bytes.size() / SectionRecord::Size);
        QCOMPARE(n, 7);
        const QVector<SectionRecord> recs = WorkRecords();
        for (int i = 0; i < n; ++i) {
            const QByteArray partial = bytes.mid(i * SectionRecord::Size + 330, 12);
            QCOMPARE(bytes.mid(i * SectionRecord::Size + 326, 4), QByteArray::fromHex("0000a041")); // 20.0f
            if (stored) {
                QCOMPARE(recs[i].MinCapacity, 10.0f);
                QCOMPARE(PartialValueText(recs[i].MinEvapTemp), offered.value(1));
                QCOMPARE(PartialValueText(recs[i].MinCondTemp), offered.value(2));
            } else {
                QCOMPARE(partial, QByteArray(12, '\0'));
            }
        }
        QCOMPARE(st.PartialCapacity, stored ? 10.0f : 0.0f);
        // The entry ends with its calculation, with or without the partial load.
        QCOMPARE(st.StatusCode, qint16(0));
        QVERIFY(!recs.last().NomiDiameter.trimmed().isEmpty());
    }

    // The sample opened and never calculated: Calc, no red label, and no results to print.
    void neverCalculatedProjectOffersCalc()
    {
        QVERIFY(!m_menu->SSCmdCalc->isHidden());
        QVERIFY(m_menu->LblPROBLEM->isHidden());
        QVERIFY(m_menu->SSCmdResPres->isHidden());
        MessageCapture capture;
        m_menu->Mnu_Prn_Results->trigger();
        QCOMPARE(BoxTexts(capture), QStringList{QStringLiteral("! ATTENTION !|! NO RESULTS !")});
        QVERIFY(!QApplication::activeModalWidget());
    }

    // A correction whose recalculation is refused (a riser longer than its section): the
    // refusal is said, and Calc and Ctrl+F9 are there for the next try.
    void calcStaysAfterARefusedRecalculation()
    {
        m_menu->SSCmdCalc->click(); // the sample sized first
        QCOMPARE(TheState().StatusCode, qint16(0));
        QVERIFY(m_menu->Shape1->isHidden());
        MessageCapture capture;
        ModalDriver driver;
        driver.on(QStringLiteral("FrmLines"), [](QWidget* w) {
            auto* f = static_cast<FrmLines*>(w);
            Click(f->SSCmd3);
            TypeInto(f->Text6, QStringLiteral("99"));
            QTest::keyClick(f->Text6, Qt::Key_F12);
        });
        driver.on(QStringLiteral("FrmWhatUWannaDo"), [](QWidget* w) { Click(static_cast<FrmWhatUWannaDo*>(w)->CmdUnload); });
        m_menu->Mnu_PRCOR_LinesS->trigger();
        QApplication::processEvents();
        QCOMPARE(capture.boxes().size(), 1);
        QVERIFY(capture.boxes()[0].text.contains(QStringLiteral("RiserLength")));
        QVERIFY(!m_menu->SSCmdCalc->isHidden());
        QVERIFY(!m_menu->Shape1->isHidden());
        QVERIFY(m_menu->SSCmdResPres->isHidden());
        QCOMPARE(TheState().CalcState, qint16(CalcNeeded));
        Grab(m_menu, QStringLiteral("FrmBsMnu-after-refused-run.png"));
        // Ctrl+F9 runs it again (refused again, until the data are put right).
        capture.clear();
        m_menu->setFocus();
        QTest::keyClick(m_menu, Qt::Key_F9, Qt::ControlModifier);
        QCOMPARE(capture.boxes().size(), 1);
        QVERIFY(!m_menu->SSCmdCalc->isHidden());
    }

    // After every move the value of the focused box is selected: typing replaces it, in
    // correction and in new entry, whether the move shifted the focus or not.
    void aMoveSelectsTheFocusedValue_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("key");
        QTest::newRow("suction name, PgDn") << 1 << 3 << "Text2" << int(Qt::Key_PageDown);
        QTest::newRow("suction length, PgUp") << 1 << 3 << "Text4" << int(Qt::Key_PageUp);
        // Section 1's name box is locked ("COM"): the length box takes the typing.
        QTest::newRow("suction name, PgUp to section 1") << 1 << 2 << "Text2" << int(Qt::Key_PageUp);
        QTest::newRow("liquid length, PgDn") << 3 << 7 << "Text4" << int(Qt::Key_PageDown);
        QTest::newRow("liquid count, Ctrl+End") << 3 << 7 << "Text8" << int(Qt::Key_End);
        QTest::newRow("new entry, liquid length, PgDn") << 0 << 0 << "Text4" << int(Qt::Key_PageDown);
    }
    void aMoveSelectsTheFocusedValue()
    {
        QFETCH(int, kind);
        QFETCH(int, record);
        QFETCH(QString, box);
        QFETCH(int, key);
        std::unique_ptr<FrmLines> f;
        if (kind == 0) {
            // New entry of the liquid line, prefilled from the suction sections.
            ProjectState& st = TheState();
            const QVector<SectionRecord> recs = WorkRecords();
            QVERIFY(WriteSectionFile(WorkFilePath(), recs.mid(0, 6)));
            QStringList names;
            for (int i = 0; i < 5; ++i)
                names << recs[i].SectionName;
            TheEntryState().SuctionNames = names;
            st.EntryMode = 0;
            st.CurrentLineKind = 3;
            f = std::make_unique<FrmLines>();
            f->PrepareLinesForm();
            f->show();
            QApplication::processEvents();
        } else {
            f = openEditor(kind, record);
        }
        auto* b = f->findChild<QLineEdit*>(box);
        QVERIFY(b);
        // A box that takes the focus selects its text once the focus has come.
        auto focusSelected = [] {
            auto* f = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            return f && f->selectedText() == f->text();
        };
        QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY2(waitfor::Until([&] { return b->hasFocus() && focusSelected(); }), waitfor::Said(QString()));
        QTest::keyClick(b, Qt::Key_End); // the cursor at the end, nothing selected
        QVERIFY(!b->hasSelectedText());
        const qint16 before = TheState().CurrentRecord;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                        key == Qt::Key_End ? Qt::ControlModifier : Qt::NoModifier);
        QVERIFY2(waitfor::Until([&] { return TheState().CurrentRecord != before && focusSelected(); }),
                 waitfor::Said(QStringLiteral("record %1").arg(TheState().CurrentRecord)));
        auto* focused = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(focused);
        QTest::keyClicks(focused, QStringLiteral("7"));
        QCOMPARE(focused->text(), QStringLiteral("7"));
        // Ctrl+A selects the whole box again.
        QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(focused, QStringLiteral("2"));
        QCOMPARE(focused->text(), QStringLiteral("2"));
    }

    // Ctrl+V and Shift+Insert put in only what the box would take typed: a number goes in
    // whole, also one the box cannot hold ("1.5" elbows, 40000), which moving on refuses by
    // the box's name, nothing stored; a text with a letter or a misplaced sign does not go in.
    void pasteObeysTheBoxRules_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("refusal"); // the first line of the message moving on gives
        QTest::newRow("count -7 refused") << "Text8" << "-7" << "3" << QString();
        QTest::newRow("count 12 taken") << "Text8" << "12" << "12" << QString();
        QTest::newRow("count 1.5 not whole") << "Text8" << "1.5" << "1.5" << "!! \"1.5\" is not a whole number !!";
        QTest::newRow("count past 16 bits") << "Text8" << "40000" << "40000"
                                            << "!! \"40000\" is more than the box holds !!";
        QTest::newRow("length 4.5 taken") << "Text4" << " 4.5 " << "4.5" << QString();
        QTest::newRow("length with letters refused") << "Text4" << "4m" << "3" << QString();
        QTest::newRow("name 1234 beyond the box") << "Text2" << "1234" << "1234" << "!! \"1234\" is more than the box holds !!";
    }
    void pasteObeysTheBoxRules()
    {
        QFETCH(QString, box);
        QFETCH(QString, clipboard);
        QFETCH(QString, expected);
        QFETCH(QString, refusal);
        auto f = openEditor(1, 3);
        auto* b = f->findChild<NumberEdit*>(box);
        QVERIFY(b);
        for (const bool shiftInsert : {false, true}) {
            TypeInto(b, QStringLiteral("3"));
            b->selectAll();
            QGuiApplication::clipboard()->setText(clipboard);
            if (shiftInsert)
                QTest::keyClick(b, Qt::Key_Insert, Qt::ShiftModifier);
            else
                QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(b->text(), expected);
        }
        if (refusal.isEmpty())
            return;
        MessageCapture capture;
        const QByteArray before = WorkBytes();
        QTest::keyClick(b, Qt::Key_PageDown);
        QApplication::processEvents();
        QCOMPARE(capture.boxes().size(), 1);
        const QStringList lines = capture.boxes()[0].text.split(QLatin1Char('\r'));
        QCOMPARE(lines[0], refusal);
        QCOMPARE(lines[1], box == QLatin1String("Text8")
                               ? QStringLiteral("< ANGLES of 90°, in [pcs] >")
                               : QStringLiteral("< CURRENT SECTION NAME / NAME OF SECTION, THAT IT < FEEDS > >"));
        QCOMPARE(int(TheState().CurrentRecord), 3);
        QCOMPARE(WorkBytes(), before);
        QVERIFY2(waitfor::FocusOn(b), waitfor::Said(QStringLiteral("the focus not back in the refused box")));
    }

    // A work file that cannot be written: every write of the editor says so, naming the
    // file, and nothing moves on.
    void unwritableWorkFileStopsTheEditor()
    {
        MessageCapture capture;
        auto f = openEditor(1, 2);
        TypeInto(f->Text4, QStringLiteral("21"));
        // The work file's name taken by a folder: no write can reach it.
        const QByteArray saved = WorkBytes();
        QVERIFY(QFile::remove(WorkFilePath()));
        QVERIFY(QDir().mkpath(WorkFilePath()));
        QTest::keyClick(f->Text4, Qt::Key_PageDown);
        QCOMPARE(capture.boxes().size(), 1);
        QCOMPARE(capture.boxes()[0].title, QStringLiteral("!! ATTENTION !!"));
        QVERIFY(capture.boxes()[0].text.startsWith(QStringLiteral("!! The Data could not be stored !!")));
        QVERIFY(capture.boxes()[0].text.contains(QDir::toNativeSeparators(WorkFilePath())));
        QCOMPARE(TheState().CurrentRecord, qint16(2));
        QCOMPARE(f->Text32->text(), QStringLiteral("2"));
        QCOMPARE(f->Text4->text(), QStringLiteral("21"));
        QCOMPARE(TheState().DataModified, qint16(0)); // nothing counts as stored
        Grab(f.get(), QStringLiteral("FrmLines-write-failed.png"));

        // Return to Menu stays too.
        capture.clear();
        QTest::keyClick(f->Text4, Qt::Key_F12);
        QCOMPARE(capture.boxes().size(), 1);
        QCOMPARE(f->outcome(), FrmLines::Outcome::Open);

        // The riser dialog stays open with its counts.
        capture.clear();
        const float riserCount = TheEntryState().RisersArray[0];
        FrmRiser riser(f->RiserView(), f.get());
        riser.show();
        TypeInto(riser.CountBoxes[0], QStringLiteral("2"));
        Click(riser.SSCmd1);
        QCOMPARE(capture.boxes().size(), 1);
        QVERIFY(riser.isVisible());
        QCOMPARE(TheEntryState().RisersArray[0], riserCount);
        riser.close();

        // The carry to the paired line stays open to be tried again or left.
        capture.clear();
        TheState().CurrentLineKind = 1;
        FrmWhatUWannaDo carry(CarryPlan{}, f.get());
        carry.show();
        Click(carry.CmdGo);
        QCOMPARE(capture.boxes().size(), 1);
        QVERIFY(carry.isVisible());
        carry.close();

        // Written again: the move goes on and stores the length.
        QVERIFY(QDir().rmdir(WorkFilePath()));
        QVERIFY(m_folder->write(QStringLiteral("PRNFILE.TMP"), saved));
        capture.clear();
        QTest::keyClick(f->Text4, Qt::Key_PageDown);
        QCOMPARE(capture.boxes().size(), 0);
        QCOMPARE(TheState().CurrentRecord, qint16(3));
        QCOMPARE(WorkRecords()[1].Length, 21.0f);
    }

    // New entry: Next with a work file that cannot be written stays on the section.
    void unwritableWorkFileInNewEntry()
    {
        QVERIFY(StartNewEntry(*m_folder));
        ProjectState& st = TheState();
        st.CurrentLineKind = 1;
        FrmLines f;
        f.PrepareLinesForm();
        f.show();
        QApplication::processEvents();
        TypeInto(f.Text4, QStringLiteral("18"));
        QVERIFY(QFile::remove(WorkFilePath()));
        QVERIFY(QDir().mkpath(WorkFilePath()));
        MessageCapture capture;
        Click(f.SSCmd3);
        QCOMPARE(capture.boxes().size(), 1);
        QVERIFY(capture.boxes()[0].text.startsWith(QStringLiteral("!! The Data could not be stored !!")));
        QCOMPARE(st.CurrentRecord, qint16(1));
        QCOMPARE(f.Text32->text(), QStringLiteral("1"));
        QCOMPARE(f.Text4->text(), QStringLiteral("18"));
        QCOMPARE(f.windowTitle(), QStringLiteral("Entering Data for Suction Lines"));
    }
};

QTEST_MAIN(TestEntryRoads)
#include "test_entryroads.moc"
