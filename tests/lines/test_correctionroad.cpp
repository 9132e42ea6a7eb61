// Leaving correction: the follow-up forms and the recalculation with the real engine on
// the sample project and the shipped tables, from the menu form's correction commands;
// and the road a user takes, checked against the command-line runner.

#include "linesfixture.h"

#include "app/commandlayer.h"
#include "app/formlaunch.h"
#include "entry/frmwhatuwannado.h"
#include "entry/linesroad.h"
#include "project/saveproject.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QProcess>
#include <QtTest>

using namespace linesfx;

namespace {

// Runs the command-line runner on a project file; its table rows, one a line.
QStringList RunnerRows(const TempProgramFolder& folder, const QString& project, int* exitCode)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DUVALON_APP_FOLDER"), folder.path());
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("DUVALON_MESSAGE_LOG"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(DUVALON_PROGRAM_DIR) + QStringLiteral("/duvalon-calc"), {project});
    p.waitForFinished(60000);
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    QStringList rows;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("SUCTION")) || line.startsWith(QLatin1String("DISCHARGE"))
            || line.startsWith(QLatin1String("LIQUID")))
            rows << line;
    return rows;
}

} // namespace

class TestCorrectionRoad : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempProgramFolder> m_folder;
    int m_calcs = 0;
    int m_coolers = 0;
    FrmBsMnu* m_menu = nullptr;

private Q_SLOTS:
    void init()
    {
        ResetShell();
        TheEntryState() = EntryState{};
        m_folder = std::make_unique<TempProgramFolder>();
        QVERIFY2(CopyShippedTables(*m_folder), "the shipped tables are not built");
        m_menu = BringUpMenuForm();
        QVERIFY(m_menu);
        QVERIFY(LoadSample(*m_folder));
        InstallEntryShell();
        m_calcs = 0;
        m_coolers = 0;
        EntryShell& shell = TheEntryShell();
        auto recalc = shell.recalculate;
        shell.recalculate = [this, recalc] {
            ++m_calcs;
            recalc();
        };
        // The air-cooler form is another part's: counted here, the road goes on past it.
        shell.showCoolersForm = [this] {
            ++m_coolers;
            return true;
        };
    }
    void cleanup()
    {
        TheEntryShell() = EntryShell{};
        ResetShell();
        m_folder.reset();
    }

    void leavingCorrection_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("carryAsked");
        QTest::addColumn<int>("coolers");
        QTest::addColumn<int>("calcs");
        QTest::addColumn<bool>("fatal");
        QTest::newRow("no change: straight to the menu") << "none" << false << 0 << 0 << false;
        QTest::newRow("name change: carry, coolers, calculation") << "name" << true << 1 << 1 << false;
        QTest::newRow("discharge: never the carry question") << "discharge" << false << 0 << 1 << false;
        QTest::newRow("one-tube table: fatal problem") << "onetube" << true << 0 << 1 << true;
    }
    void leavingCorrection()
    {
        QFETCH(QString, road);
        QFETCH(bool, carryAsked);
        QFETCH(int, coolers);
        QFETCH(int, calcs);
        QFETCH(bool, fatal);
        if (road == QLatin1String("onetube")) {
            // The project's copper table cut down to its smallest tube.
            QFile t(m_folder->file(QStringLiteral("0001.RPT")));
            QVERIFY(t.open(QIODevice::ReadWrite));
            QVERIFY(t.resize(146));
        }
        MessageCapture capture;
        ModalDriver driver;
        driver.on(QStringLiteral("FrmLines"), [road](QWidget* w) {
            auto* f = static_cast<FrmLines*>(w);
            if (road == QLatin1String("name")) {
                // 5 now feeds 1 and 3 feeds 2: each junction keeps two feeders.
                Click(f->SSCmd4); // suction 5, fed by 2
                TypeInto(f->Text2, QStringLiteral("1"));
                Click(f->SSCmd2);
                Click(f->SSCmd2); // suction 3
                TypeInto(f->Text2, QStringLiteral("2"));
            } else if (road == QLatin1String("discharge") || road == QLatin1String("onetube")) {
                TypeInto(f->Text4, QStringLiteral("21"));
            }
            Click(f->SSCmd5);
        });
        driver.on(QStringLiteral("FrmWhatUWannaDo"),
                  [](QWidget* w) { Click(static_cast<FrmWhatUWannaDo*>(w)->CmdGo); });
        // A network error list would wait for the user: closed, and the test fails below.
        driver.on(QStringLiteral("FrmErr"), [](QWidget* w) { w->close(); });
        QAction* command = road == QLatin1String("discharge") ? m_menu->Mnu_PRCOR_LinesD : m_menu->Mnu_PRCOR_LinesS;
        command->trigger();
        QApplication::processEvents();

        QVERIFY(driver.ran(QStringLiteral("FrmLines")));
        QCOMPARE(driver.ran(QStringLiteral("FrmWhatUWannaDo")), carryAsked);
        QCOMPARE(m_coolers, coolers);
        QCOMPARE(m_calcs, calcs);
        ProjectState& st = TheState();
        QCOMPARE(st.EntryMode, qint16(0));
        QVERIFY(!OpenLinesForm());
        QVERIFY(!QFileInfo::exists(m_folder->file(QStringLiteral("INDEXFL.@@@"))));
        const QVector<SectionRecord> recs = WorkRecords();
        if (road == QLatin1String("name")) {
            QCOMPARE(recs[4].SectionName, QStringLiteral("  5/1  "));
            QCOMPARE(recs[10].SectionName, QStringLiteral("  5/1  "));
            QCOMPARE(recs[2].SectionName, QStringLiteral("  3/2  "));
            QCOMPARE(recs[8].SectionName, QStringLiteral("  3/2  "));
            QCOMPARE(st.CoolersReviewNeeded, qint16(0));
        }
        if (fatal) {
            QCOMPARE(capture.boxes().size(), 1);
            QCOMPARE(capture.boxes()[0].title, QStringLiteral("! FATAL PROBLEM !"));
            QCOMPARE(st.RecalcNeeded, qint16(-1));
            QVERIFY(!m_menu->LblPROBLEM->isHidden());
            QVERIFY(m_menu->SSCmdResPres->isHidden());
            QVERIFY(m_menu->Shape_Res->isHidden());
        } else {
            QCOMPARE(capture.boxes().size(), 0);
            QCOMPARE(st.RecalcNeeded, qint16(0));
            QVERIFY(m_menu->LblPROBLEM->isHidden());
            // Calculated: every record names its tube and the results button shows.
            if (calcs > 0) {
                for (const SectionRecord& r : recs)
                    QVERIFY(!r.NomiDiameter.trimmed().isEmpty());
                QVERIFY(!m_menu->SSCmdResPres->isHidden());
                QCOMPARE(st.StatusCode, qint16(0));
            }
        }
        for (QLabel* l : {m_menu->Label3, m_menu->Label4, m_menu->Label5, m_menu->Label6})
            QVERIFY(l->isHidden());
    }

    // A deletion makes the results stale: leaving correction recalculates before any results
    // show (here the network check lists the junction left with one feeder).
    void deletionRecalculatesBeforeResultsShow()
    {
        m_menu->SetResultsButtonVisible(true);
        MessageCapture capture;
        capture.setYesNoAnswer(AnswerYes);
        ModalDriver driver;
        driver.on(QStringLiteral("FrmLines"), [](QWidget* w) {
            auto* f = static_cast<FrmLines*>(w);
            Click(f->SSCmd3);
            Click(f->SSCmd3); // suction 3
            Click(f->SSCmdDel);
            Click(f->SSCmd5);
        });
        driver.on(QStringLiteral("FrmWhatUWannaDo"), [](QWidget* w) { Click(static_cast<FrmWhatUWannaDo*>(w)->CmdGo); });
        bool errorList = false;
        driver.on(QStringLiteral("FrmErr"), [&errorList](QWidget* w) {
            errorList = true;
            w->close();
        });
        m_menu->Mnu_PRCOR_LinesS->trigger();
        QApplication::processEvents();
        QCOMPARE(WorkRecords().size(), 9);
        QVERIFY(driver.ran(QStringLiteral("FrmWhatUWannaDo")));
        QCOMPARE(m_coolers, 1);
        QCOMPARE(m_calcs, 1);
        QVERIFY(errorList);
        ProjectState& st = TheState();
        QCOMPARE(st.RecalcNeeded, qint16(-1));
        QCOMPARE(st.StatusCode, qint16(0));
        QVERIFY(!st.allResultsFlagsSet());
        QVERIFY(m_menu->SSCmdResPres->isHidden());
    }

    // A user corrects a suction length, carries it to the liquid twin, returns to the menu,
    // and saves; the runner on the saved project sizes as the work file holds.
    void userRoad()
    {
        MessageCapture capture;
        ModalDriver driver;
        driver.on(QStringLiteral("FrmLines"), [](QWidget* w) {
            auto* f = static_cast<FrmLines*>(w);
            QTest::keyClick(f->Text4, Qt::Key_PageDown); // suction 2
            TypeInto(f->Text4, QStringLiteral("20"));
            QTest::keyClick(f->Text4, Qt::Key_F12); // Return to Menu
        });
        driver.on(QStringLiteral("FrmWhatUWannaDo"), [](QWidget* w) {
            auto* carry = static_cast<FrmWhatUWannaDo*>(w);
            QTest::mouseClick(carry->Check1, Qt::LeftButton, {}, QPoint(5, carry->Check1->height() / 2));
            QTest::mouseClick(carry->Check3, Qt::LeftButton, {}, QPoint(5, carry->Check3->height() / 2));
            Click(carry->CmdGo);
        });
        m_menu->Mnu_PRCOR_LinesS->trigger();
        QApplication::processEvents();
        QVERIFY(driver.ran(QStringLiteral("FrmWhatUWannaDo")));
        QCOMPARE(capture.boxes().size(), 0);
        QCOMPARE(m_calcs, 1);
        const QVector<SectionRecord> recs = WorkRecords();
        QCOMPARE(recs[1].Length, 20.0f);
        QCOMPARE(recs[7].Length, 20.0f);
        QVERIFY(!m_menu->SSCmdResPres->isHidden());

        const QString saved = m_folder->file(QStringLiteral("CORRECTED.DVF"));
        QVERIFY(WriteProjectFile(saved));
        QVector<SectionRecord> savedRecs;
        QVERIFY(ReadSectionFile(saved, savedRecs));
        QCOMPARE(savedRecs[1].Length, 20.0f);
        QCOMPARE(savedRecs[7].Length, 20.0f);

        int exitCode = -1;
        const QStringList rows = RunnerRows(*m_folder, saved, &exitCode);
        QCOMPARE(exitCode, 0);
        QCOMPARE(rows.size(), recs.size());
        for (int i = 0; i < rows.size(); ++i) {
            const QStringList cols = rows[i].split(QLatin1Char('\t'));
            QCOMPARE(cols.value(3), recs[i].NomiDiameter.trimmed());
            QCOMPARE(cols.value(7), recs[i].RiserNomiDiameter.trimmed());
        }
    }
};

QTEST_MAIN(TestCorrectionRoad)
#include "test_correctionroad.moc"
