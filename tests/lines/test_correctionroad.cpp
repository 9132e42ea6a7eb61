// Leaving correction: the follow-up forms and the recalculation with the real engine on
// the sample project and the shipped tables, from the menu form's correction commands;
// and the road a user takes, checked against the command-line runner.

#include "linesfixture.h"

#include "app/commandlayer.h"
#include "app/formlaunch.h"
#include "entry/frmriser.h"
#include "entry/frmwhatuwannado.h"
#include "entry/linesroad.h"
#include "project/saveproject.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QListWidget>
#include <QtTest>

using namespace linesfx;

namespace {

// Runs the command-line runner on a project file, in a program folder of its own beside the
// open project's; its table rows, one a line.
QStringList RunnerRows(const TempProgramFolder& folder, const QString& project, int* exitCode)
{
    QString printed;
    *exitCode = RunCalcBeside(folder, {project}, &printed);
    QStringList rows;
    for (const QString& line : printed.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("SUCTION")) || line.startsWith(QLatin1String("DISCHARGE"))
            || line.startsWith(QLatin1String("LIQUID")))
            rows << line;
    return rows;
}

// Takes the reports the calculation hands to the desktop instead of opening them.
class ReportCatcher : public QObject
{
    Q_OBJECT
public:
    QStringList opened;
public Q_SLOTS:
    void open(const QUrl& url) { opened << url.toLocalFile(); }
};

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
        // The changed names were written into the liquid sections at once: nothing to carry.
        QTest::newRow("name change: coolers, calculation") << "name" << false << 1 << 1 << false;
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
        // The section went from both lines: nothing left to carry.
        QVERIFY(!driver.ran(QStringLiteral("FrmWhatUWannaDo")));
        QCOMPARE(m_coolers, 1);
        QCOMPARE(m_calcs, 1);
        QVERIFY(errorList);
        ProjectState& st = TheState();
        QCOMPARE(st.RecalcNeeded, qint16(-1));
        QCOMPARE(st.StatusCode, qint16(0));
        QVERIFY(!st.allResultsFlagsSet());
        QVERIFY(m_menu->SSCmdResPres->isHidden());
    }

    // The carry question answers what this suction correction changed, never what the
    // liquid line was typed as: the sample's liquid 1/REC is 16 m where suction 1/COM is
    // 18 m. A section inserted and deleted again, or a riser's fittings changed, share
    // nothing new: no question, the liquid line as it was. A suction length changed is
    // offered alone, listed with the liquid value it replaces; "Make the Changes" carries
    // that length and nothing else.
    void carryOffersOnlyWhatTheCorrectionChanged_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("section inserted and deleted again") << "insert-delete";
        QTest::newRow("a riser's fittings only") << "riser";
        QTest::newRow("a suction length") << "length";
    }
    void carryOffersOnlyWhatTheCorrectionChanged()
    {
        QFETCH(QString, road);
        const QVector<SectionRecord> before = WorkRecords();
        QCOMPARE(before[6].SectionName, QStringLiteral("  1/REC"));
        QCOMPARE(before[6].Length, 16.0f);
        MessageCapture capture;
        capture.setYesNoAnswer(AnswerYes); // the deletion's question
        ModalDriver driver;
        driver.on(QStringLiteral("FrmLines"), [road, &driver](QWidget* w) {
            auto* f = static_cast<FrmLines*>(w);
            auto key = [f](Qt::Key k) {
                QTest::keyClick(f->focusWidget(), k);
                QApplication::processEvents();
            };
            key(Qt::Key_PageDown);
            if (road == QLatin1String("length")) {
                TypeInto(f->Text4, QStringLiteral("20")); // suction 2/1, 12 m
            } else {
                key(Qt::Key_PageDown); // suction 3/1, with a riser of 1.5 m
                if (road == QLatin1String("insert-delete")) {
                    Click(f->SSCmdIns);
                    TypeInto(f->Text2, QStringLiteral("2"));
                    TypeInto(f->Text4, QStringLiteral("4.5"));
                    Click(f->SSCmdOK);
                    QCOMPARE(WorkRecords().size(), 13);
                    Click(f->SSCmdDel); // the inserted section, shown
                    QCOMPARE(WorkRecords().size(), 11);
                } else {
                    driver.on(QStringLiteral("FrmRiser"), [](QWidget* r) {
                        auto* riser = static_cast<FrmRiser*>(r);
                        TypeInto(riser->CountBoxes[0], QStringLiteral("3"));
                        Click(riser->SSCmd1);
                    });
                    Click(f->SSCmd6);
                }
            }
            key(Qt::Key_F12);
        });
        QStringList listed;
        bool checks[3] = {true, true, true};
        bool enabled[3] = {true, true, true};
        driver.on(QStringLiteral("FrmWhatUWannaDo"), [&](QWidget* w) {
            auto* carry = static_cast<FrmWhatUWannaDo*>(w);
            for (int i = 0; i < carry->LstChanges->count(); ++i)
                listed << carry->LstChanges->item(i)->text();
            QCheckBox* boxes[3] = {carry->Check1, carry->Check2, carry->Check3};
            for (int i = 0; i < 3; ++i) {
                checks[i] = boxes[i]->isChecked();
                enabled[i] = boxes[i]->isEnabled();
            }
            Grab(carry, QStringLiteral("FrmWhatUWannaDo-%1.png").arg(road));
            Click(carry->CmdGo);
        });
        m_menu->Mnu_PRCOR_LinesS->trigger();
        QApplication::processEvents();
        QVERIFY(driver.ran(QStringLiteral("FrmLines")));
        const bool asked = road == QLatin1String("length");
        QCOMPARE(driver.ran(QStringLiteral("FrmWhatUWannaDo")), asked);
        QCOMPARE(m_calcs, 1);
        const QVector<SectionRecord> after = WorkRecords();
        QCOMPARE(after.size(), 11);
        for (int i = 1; i <= 5; ++i) {
            const SectionRecord& liquid = after[5 + i];
            const SectionRecord& was = before[5 + i];
            QCOMPARE(liquid.SectionName, was.SectionName);
            QCOMPARE(liquid.Length, asked && i == 2 ? 20.0f : was.Length);
            for (int k = 0; k < 12; ++k) {
                QCOMPARE(liquid.fittingCount(k), was.fittingCount(k));
                QCOMPARE(liquid.riserFittingCount(k), was.riserFittingCount(k));
            }
        }
        if (road == QLatin1String("riser"))
            QCOMPARE(after[2].riserFittingCount(0), qint16(3));
        if (asked) {
            QCOMPARE(after[1].Length, 20.0f);
            QCOMPARE(listed, QStringList{QStringLiteral("LIQUID 2/1 : length 12 → 20 [m]")});
            QVERIFY(!checks[0] && checks[1] && !checks[2]);
            QVERIFY(!enabled[0] && enabled[1] && !enabled[2]);
        }
    }

    // A work file that could not be read as the correction began tells nothing of what
    // changed: the road says that the liquid line was left as it was, instead of skipping the
    // question. The menu command refuses a work file damaged before it starts, so the road is
    // entered as the command enters it, with the file cut short after that check (a read
    // error, or another program at the file) and whole again by the time the length is stored.
    void unreadableWorkFileSaysTheChangesAreNotOffered()
    {
        const QByteArray whole = WorkBytes();
        MessageCapture capture;
        ModalDriver driver;
        driver.on(QStringLiteral("FrmLines"), [this, whole](QWidget* w) {
            auto* f = static_cast<FrmLines*>(w);
            QVERIFY(m_folder->write(QStringLiteral("PRNFILE.TMP"), whole));
            Click(f->SSCmd3);
            TypeInto(f->Text4, QStringLiteral("20")); // suction 2/1, 12 m
            Click(f->SSCmd5);
        });
        driver.on(QStringLiteral("FrmWhatUWannaDo"), [](QWidget* w) { w->close(); });
        CorrectionState(1, 1);
        QVERIFY(m_folder->write(QStringLiteral("PRNFILE.TMP"), whole + QByteArray(7, 'x')));
        QVERIFY(RunLinesCorrection());
        QApplication::processEvents();
        QVERIFY(driver.ran(QStringLiteral("FrmLines")));
        QVERIFY(!driver.ran(QStringLiteral("FrmWhatUWannaDo")));
        QCOMPARE(capture.boxes().size(), 1);
        const QString text = capture.boxes()[0].text;
        QVERIFY2(text.startsWith(QStringLiteral("!! The changes cannot be offered for the LIQUID Line !!\r"
                                                "When the correction began: ")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("PRNFILE.TMP")) && text.contains(QStringLiteral("not a whole number")),
                 qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral("The LIQUID Line was left as it was: correct it the same way yourself.")),
                 qPrintable(text));
        const QVector<SectionRecord> recs = WorkRecords();
        QCOMPARE(recs[1].Length, 20.0f);
        QCOMPARE(recs[7].Length, 12.0f); // liquid 2/1 as it was
        QCOMPARE(m_calcs, 1);
    }

    // A riser typed on a suction section without an air cooler is folded into the section by
    // the calculation; its report lists every count the riser dialog took, the check valves
    // among them, row by row in the dialog's order, so the riser can be typed back from it.
    void foldedRiserReportFollowsTheRiserDialog()
    {
        const int checkValves = WorkRecords()[1].CheckValve;
        const int bigElbows = WorkRecords()[1].ElbowsRadiusL, normalElbows = WorkRecords()[1].ElbowsRadiusM;
        MessageCapture capture;
        ModalDriver driver;
        QStringList dialogRows;
        driver.on(QStringLiteral("FrmLines"), [&driver, &dialogRows](QWidget* w) {
            auto* f = static_cast<FrmLines*>(w);
            Click(f->SSCmd3); // suction 2/1, the junction of 4 and 5: no air cooler
            TypeInto(f->Text6, QStringLiteral("2"));
            driver.on(QStringLiteral("FrmRiser"), [&dialogRows](QWidget* r) {
                auto* riser = static_cast<FrmRiser*>(r);
                for (int k = 0; k < 12; ++k) {
                    TypeInto(riser->CountBoxes[size_t(k)], QString::number(k + 1));
                    dialogRows << riser->CountLabels[size_t(k)]->text();
                }
                Click(riser->SSCmd1);
            });
            Click(f->SSCmd6);
            Click(f->SSCmd5);
        });
        driver.on(QStringLiteral("FrmWhatUWannaDo"), [](QWidget* w) { w->close(); });
        driver.on(QStringLiteral("FrmErr"), [](QWidget* w) { w->close(); });
        ReportCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        m_menu->Mnu_PRCOR_LinesS->trigger();
        QApplication::processEvents();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QVERIFY(driver.ran(QStringLiteral("FrmRiser")));
        QCOMPARE(m_calcs, 1);
        const QString path = m_folder->file(QStringLiteral("FAKERISERS.TXT"));
        QCOMPARE(catcher.opened, QStringList{path});
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.value(0), QStringLiteral("SUCTION LINE Section No : 2"));
        QCOMPARE(lines.value(2), QStringLiteral("Old Riser's Length : 2"));
        // Row k of the dialog, typed as k + 1, is line 3 + k of the report.
        QCOMPARE(dialogRows.size(), 12);
        for (int k = 0; k < 12; ++k) {
            const QString line = lines.value(3 + k);
            QVERIFY2(line.startsWith(QLatin1String("Old Riser's ")) && line.endsWith(QStringLiteral(": %1").arg(k + 1)),
                     qPrintable(line));
        }
        QVERIFY(dialogRows[4].startsWith(QLatin1String("GLOBE VALVES")));
        QCOMPARE(lines.value(7), QStringLiteral("Old Riser's Globe Valves - Gate Valves - Angle Valves : 5"));
        QVERIFY(dialogRows[9].startsWith(QLatin1String("CHECK VALVES")));
        QCOMPARE(lines.value(12), QStringLiteral("Old Riser's Check Valves : 10"));
        // The elbows named as the calculation costs them: the big-radius row's count as the
        // long-radius elbows (RElbowsRadiusL), the normal-radius row's as the normal ones.
        QCOMPARE(dialogRows[2], QStringLiteral("ELBOWS of 90° - BIG RADIUS, in [pcs]"));
        QCOMPARE(lines.value(5), QStringLiteral("Old Riser's Elbows (Long Radius) : 3"));
        QCOMPARE(dialogRows[3], QStringLiteral("ELBOWS of 90° - NORMAL RADIUS, in [pcs]"));
        QCOMPARE(lines.value(6), QStringLiteral("Old Riser's Elbows (Normal Radius) : 4"));
        // The counts went into the section, none is lost.
        const SectionRecord folded = WorkRecords()[1];
        QCOMPARE(folded.RiserLength, 0.0f);
        QCOMPARE(int(folded.CheckValve), checkValves + 10);
        QCOMPARE(int(folded.ElbowsRadiusL), bigElbows + 3);
        QCOMPARE(int(folded.ElbowsRadiusM), normalElbows + 4);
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
            QVERIFY(!carry->Check1->isChecked() && carry->Check2->isChecked() && !carry->Check3->isChecked());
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
