// What a correction leaves behind, on the sample project with the shipped tables and the
// real calculation: results that no longer belong to the data after the program dies, the
// partial-load point after an insertion, and the total capacity after a cooler is deleted.

#include "linesfixture.h"

#include "app/commandlayer.h"
#include "entry/frmintro.h"
#include "entry/frmpart.h"
#include "entry/frmriser.h"
#include "entry/frmwhatuwannado.h"
#include "entry/linesroad.h"
#include "platform/settings.h"
#include "project/forms/projectcommands.h"
#include "results/frmsres.h"
#include "results/resultsscreen.h"

#include <QAction>
#include <QLabel>
#include <QTextEdit>
#include <QMap>
#include <QtTest>

using namespace linesfx;

namespace {

// The first record and field offset at which two project files differ.
QString FirstDifference(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return QStringLiteral("%1 bytes, then %2").arg(a.size()).arg(b.size());
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return QStringLiteral("record %1, byte %2").arg(i / SectionRecord::Size + 1).arg(i % SectionRecord::Size);
    return QString();
}

} // namespace


class TestCorrectionState : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempProgramFolder> m_folder;
    FrmBsMnu* m_menu = nullptr;

    // The sample calculated through the menu's Calc (Ctrl+F9).
    void calculate() { CalculateByKeys(m_menu); }

private Q_SLOTS:
    void init()
    {
        m_menu = StartOnTheSample(m_folder);
        QVERIFY2(m_menu, "the shipped tables are not built, or the sample did not load");
    }
    void cleanup() { LeaveTheSample(m_folder); }

    // A section stored in a correction, then the program dies before the correction ends:
    // the next start revives the project as one to calculate when its data changed, and
    // with its results when they still belong to it.
    void revivalAfterAStoredSection_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("resultsKept");
        QTest::newRow("length changed") << QStringLiteral("20") << false;
        QTest::newRow("stored unchanged") << QString() << true;
    }

    void revivalAfterAStoredSection()
    {
        QFETCH(QString, typed);
        QFETCH(bool, resultsKept);
        calculate();

        QMap<QString, QByteArray> left;
        MessageCapture capture;
        ModalDriver driver;
        driver.on(QStringLiteral("FrmLines"), [&](QWidget* w) {
            auto* f = static_cast<FrmLines*>(w);
            QTest::keyClick(f->Text4, Qt::Key_PageDown); // suction 2
            if (!typed.isEmpty())
                TypeInto(f->Text4, typed);
            QTest::keyClick(f->Text4, Qt::Key_PageDown); // suction 2 stored
            QApplication::processEvents();
            left = FilesLeft(*m_folder); // the program is killed here
            QTest::keyClick(f->Text4, Qt::Key_F12);
        });
        driver.on(QStringLiteral("FrmWhatUWannaDo"), [](QWidget* w) { Click(static_cast<FrmWhatUWannaDo*>(w)->CmdGo); });
        m_menu->Mnu_PRCOR_LinesS->trigger();
        QApplication::processEvents();
        QVERIFY(driver.ran(QStringLiteral("FrmLines")));
        QCOMPARE(left.contains(QStringLiteral("PRNFILE.TMP")), true);

        // The next start: the files as the kill left them, Yes to the revival.
        RestartAfterKill(*m_folder, left);
        FrmBsMnu* menu = BringUpRevivedProject();
        QVERIFY(menu);
        QCOMPARE(TheState().CalcState, qint16(resultsKept ? 10 : -1));
        QCOMPARE(menu->SSCmdResPres->isHidden(), !resultsKept);
        QVERIFY(!menu->SSCmdCalc->isHidden()); // offered with any open project
        QCOMPARE(menu->Shape1->isHidden(), resultsKept);
        // Stale results are not left for a print or an export to show.
        const QVector<SectionRecord> recs = WorkRecords();
        QCOMPARE(recs.last().hasResult(), resultsKept);
        if (!typed.isEmpty())
            QCOMPARE(recs[1].Length, 20.0f);

        // Calc brings them back for the data as they now stand.
        if (!resultsKept) {
            m_menu = menu;
            calculate();
            QVERIFY(!menu->SSCmdResPres->isHidden());
        }
    }

    // Save As from the menu: the menu form keeps its "SUBJECT - TITLE" header and the title.
    void titleHeaderStaysAfterSaveAs()
    {
        QVERIFY(!m_menu->TxtEpik->isHidden());
        MessageCapture capture;
        QVERIFY(!SaveProjectAs(m_menu, QStringLiteral("KEPT")).isEmpty());
        QVERIFY(TheState().ProjectPath.endsWith(QStringLiteral("KEPT.DVF")));
        QVERIFY(!m_menu->TxtEpik->isHidden());
        QVERIFY(!m_menu->LblThema->isHidden());
        QCOMPARE(m_menu->LblThema->text(), TheState().ProjectTitle.trimmed());
    }

    // An air cooler inserted in a correction: the walk, then the partial-load form, which
    // offers the point the project holds (10 kW, -15 °C, 35 °C). Esc keeps it; so does
    // Esc after typing over it, answered No.
    void partialLoadAfterAnInsertion_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("Esc") << QString();
        QTest::newRow("typed over, Esc, No") << QStringLiteral("12");
    }

    void partialLoadAfterAnInsertion()
    {
        QFETCH(QString, typed);
        MessageCapture capture;
        ModalDriver driver;
        driver.on(QStringLiteral("FrmLines"), InsertAirCoolerAtSection3);
        driver.on(QStringLiteral("FrmWhatUWannaDo"), [](QWidget* w) { Click(static_cast<FrmWhatUWannaDo*>(w)->CmdGo); });
        driver.on(QStringLiteral("FrmCoolers"), [](QWidget* w) {
            // The new air cooler gets 4 kW; the others keep what the walk offers.
            EnterCapacities(static_cast<FrmCoolers*>(w), {QStringLiteral("4"), QStringLiteral("8"),
                                                          QStringLiteral("6"), QStringLiteral("6")});
        });
        QStringList offered;
        driver.on(QStringLiteral("FrmPart"), [&](QWidget* w) {
            auto* p = static_cast<FrmPart*>(w);
            Grab(p, QStringLiteral("FrmPart-after-insertion.png"));
            offered = {p->Text1->text(), p->Text2->text(), p->Text3->text()};
            if (!typed.isEmpty()) {
                TypeInto(p->Text1, typed);
                capture.answerNext(AnswerNo); // store the new values ?
            }
            QTest::keyClick(p, Qt::Key_Escape);
        });
        m_menu->Mnu_PRCOR_LinesS->trigger();
        QApplication::processEvents();
        QVERIFY(driver.ran(QStringLiteral("FrmPart")));
        QCOMPARE(offered, (QStringList{QStringLiteral(" 10"), QStringLiteral("-15"), QStringLiteral(" 35")}));
        const QStringList boxes = BoxTexts(capture);
        QCOMPARE(boxes.filter(QStringLiteral("Partial Load data have been changed")).size(), typed.isEmpty() ? 0 : 1);
        const ProjectState& st = TheState();
        QCOMPARE(st.PartialCapacity, 10.0f);
        QCOMPARE(st.PartialEvapTemp, -15.0f);
        QCOMPARE(st.PartialCondTemp, 35.0f);
        const QVector<SectionRecord> recs = WorkRecords();
        QCOMPARE(recs.size(), 13);
        for (const SectionRecord& r : recs) {
            QCOMPARE(r.MinCapacity, 10.0f);
            QCOMPARE(r.MinEvapTemp, -15.0f);
            QCOMPARE(r.MinCondTemp, 35.0f);
            QCOMPARE(r.TotalCapacity, 24.0f);
        }
    }

    // The 8 kW air cooler 3/1 deleted in a correction; the capacities form left by Back, or
    // by its close box with No to entering them now: either way every record's total (what
    // the prints and the exports show) is the sum of the two coolers left, 12 kW.
    void totalAfterADeletedCooler_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Back") << false;
        QTest::newRow("close box, No") << true;
    }

    void totalAfterADeletedCooler()
    {
        QFETCH(bool, closeBox);
        MessageCapture capture;
        capture.setYesNoAnswer(AnswerYes); // the deletion's questions
        ModalDriver driver;
        driver.on(QStringLiteral("FrmLines"), [](QWidget* w) {
            auto* f = static_cast<FrmLines*>(w);
            Click(f->SSCmd3);
            Click(f->SSCmd3); // suction 3, the 8 kW air cooler
            Click(f->SSCmdDel);
            Click(f->SSCmd5);
        });
        driver.on(QStringLiteral("FrmWhatUWannaDo"), [](QWidget* w) { Click(static_cast<FrmWhatUWannaDo*>(w)->CmdGo); });
        QStringList shown;
        driver.on(QStringLiteral("FrmCoolers"), [&](QWidget* w) {
            auto* c = static_cast<FrmCoolers*>(w);
            for (const CoilRecord& coil : c->coils())
                shown << NumberToText(coil.Capacity);
            if (!closeBox) {
                EnterCapacities(c, shown);
                return;
            }
            capture.answerNext(AnswerYes); // leave them without storing
            capture.answerNext(AnswerNo);  // enter them now ? No: the stored capacities stay
            c->close();
        });
        driver.on(QStringLiteral("FrmPart"), [](QWidget* w) { Click(static_cast<FrmPart*>(w)->SSCommand1); });
        driver.on(QStringLiteral("FrmErr"), [](QWidget* w) { w->close(); });
        m_menu->Mnu_PRCOR_LinesS->trigger();
        QApplication::processEvents();
        QCOMPARE(shown, (QStringList{QStringLiteral("6"), QStringLiteral("6")}));
        const QVector<SectionRecord> recs = WorkRecords();
        QCOMPARE(recs.size(), 9);
        float coolers = 0;
        for (const SectionRecord& r : recs)
            if (r.LineName.trimmed() == QLatin1String("SUCTION") && r.AeroCooler != 0)
                coolers += r.Capacity;
        QCOMPARE(coolers, 12.0f);
        for (const SectionRecord& r : recs)
            QCOMPARE(r.TotalCapacity, 12.0f);
        QCOMPARE(TheState().TotalCoolerCapacity, 12.0f);
        QCOMPARE(TheState().DesignCapacity, 12.0f);
    }

    // Every correction form opened on a calculated project and left without a change, then
    // the project saved: the file saved is the file opened, byte for byte (the owner "Test
    // engineer" of every record above all). The print commands with an owner line that holds
    // no name leave the owner too.
    void unchangedVisitKeepsTheFile_data()
    {
        QTest::addColumn<QString>("visit");
        for (const char* visit : {"introductory data", "suction lines", "discharge line", "liquid lines",
                                  "air coolers and partial load", "riser fittings", "print data"})
            QTest::newRow(visit) << QString::fromLatin1(visit);
    }

    void unchangedVisitKeepsTheFile()
    {
        QFETCH(QString, visit);
        calculate();
        const QString opened = SaveProjectAs(m_menu, QStringLiteral("OPENED"));
        QVERIFY(!opened.isEmpty());
        QVERIFY(OpenAsTheDialogDoes(opened));
        const QByteArray before = FileBytes(opened);
        QCOMPARE(WorkBytes(), before);

        MessageCapture capture;
        ModalDriver driver;
        QString form;
        auto returnToMenu = [](QWidget* w) { Click(static_cast<FrmLines*>(w)->SSCmd5); };
        if (visit == QLatin1String("introductory data")) {
            form = QStringLiteral("FrmIntro");
            driver.on(form, [](QWidget* w) { Click(static_cast<FrmIntro*>(w)->SSCmd2); });
            m_menu->Mnu_PRCOR_Intro->trigger();
        } else if (visit.endsWith(QLatin1String("lines")) || visit.endsWith(QLatin1String("line"))) {
            form = QStringLiteral("FrmLines");
            driver.on(form, returnToMenu);
            (visit.startsWith(QLatin1Char('s'))   ? m_menu->Mnu_PRCOR_LinesS
             : visit.startsWith(QLatin1Char('d')) ? m_menu->Mnu_PRCOR_LinesD
                                                  : m_menu->Mnu_PRCOR_LinesL)
                ->trigger();
        } else if (visit == QLatin1String("air coolers and partial load")) {
            form = QStringLiteral("FrmPart");
            driver.on(QStringLiteral("FrmCoolers"), [](QWidget* w) {
                auto* c = static_cast<FrmCoolers*>(w);
                QStringList shown; // each capacity kept as offered
                for (const CoilRecord& coil : c->coils())
                    shown << NumberToText(coil.Capacity);
                EnterCapacities(c, shown);
            });
            driver.on(form, [](QWidget* w) { Click(static_cast<FrmPart*>(w)->SSCommand1); });
            m_menu->Mnu_PRCOR_Coolers->trigger();
        } else if (visit == QLatin1String("riser fittings")) {
            form = QStringLiteral("FrmRiser");
            driver.on(QStringLiteral("FrmLines"), [&driver, &form](QWidget* w) {
                auto* f = static_cast<FrmLines*>(w);
                Click(f->SSCmd3);
                Click(f->SSCmd3); // suction 3/1, with a riser of 1.5 m
                driver.on(form, [](QWidget* r) { Click(static_cast<FrmRiser*>(r)->SSCmd1); });
                Click(f->SSCmd6);
                Click(f->SSCmd5);
            });
            m_menu->Mnu_PRCOR_LinesS->trigger();
        } else {
            SuiteSettings().setValue(QStringLiteral("Printing/OwnerLine"), QString());
            LoadOwnerLine(TheState());
            form = QStringLiteral("FrmPRNR1");
            driver.on(form, [](QWidget* w) { w->close(); });
            m_menu->Mnu_Prn_Data->trigger();
        }
        QApplication::processEvents();
        QVERIFY(driver.ran(form));
        QVERIFY2(BoxTexts(capture).isEmpty(), qPrintable(BoxTexts(capture).join(QLatin1Char('\n'))));
        for (const SectionRecord& r : WorkRecords())
            QCOMPARE(r.Client.trimmed(), QStringLiteral("Test engineer"));

        const QString saved = SaveProjectAs(m_menu, QStringLiteral("VISITED"));
        QVERIFY(!saved.isEmpty());
        const QByteArray after = FileBytes(saved);
        QVERIFY2(after == before, qPrintable(FirstDifference(before, after)));
    }

    // The owner line: the installation's default owner name until one is set; a print stamps
    // the name it holds into every record.
    void printStampsTheOwnerLine()
    {
        QCOMPARE(TheState().ClientLine.trimmed(), DefaultOwnerName());
        SuiteSettings().setValue(QStringLiteral("Printing/OwnerLine"), QStringLiteral("Engineer: M. Duval"));
        LoadOwnerLine(TheState());
        ModalDriver driver;
        driver.on(QStringLiteral("FrmPRNR1"), [](QWidget* w) { w->close(); });
        m_menu->Mnu_Prn_Data->trigger();
        QApplication::processEvents();
        QVERIFY(driver.ran(QStringLiteral("FrmPRNR1")));
        for (const SectionRecord& r : WorkRecords())
            QCOMPARE(r.Client.trimmed(), QStringLiteral("M. Duval"));
    }

    // The results screen shows the partial load read-only: nothing typed goes in, its button
    // only closes, and the project keeps its 10 kW.
    void resultsScreenShowsThePartialLoadReadOnly()
    {
        calculate();
        const QByteArray work = WorkBytes();
        m_menu->SSCmdResPres->click();
        QApplication::processEvents();
        FrmSRes* s = LoadedResultsScreens().S;
        QVERIFY(s);
        QStringList shown, typed;
        bool readOnly = true;
        QString button;
        ModalDriver driver;
        driver.on(QStringLiteral("FrmPart"), [&](QWidget* w) {
            auto* p = static_cast<FrmPart*>(w);
            Grab(p, QStringLiteral("FrmPart-results.png"));
            for (QLineEdit* box : {static_cast<QLineEdit*>(p->Text1), static_cast<QLineEdit*>(p->Text2),
                                   static_cast<QLineEdit*>(p->Text3)}) {
                shown << box->text();
                readOnly = readOnly && box->isReadOnly() && box->focusPolicy() == Qt::NoFocus;
            }
            TypeInto(p->Text1, QStringLiteral("12"));
            typed << p->Text1->text();
            button = p->SSCommand1->text();
            Click(p->SSCommand1);
        });
        MessageCapture capture;
        Click(s->CmdPartial);
        QVERIFY(driver.ran(QStringLiteral("FrmPart")));
        CloseResultsScreens();
        QApplication::processEvents();
        QCOMPARE(shown, (QStringList{QStringLiteral(" 10"), QStringLiteral("-15"), QStringLiteral(" 35")}));
        QVERIFY(readOnly);
        QCOMPARE(typed, QStringList{QStringLiteral(" 10")});
        QCOMPARE(button, QStringLiteral("Close"));
        QVERIFY(BoxTexts(capture).isEmpty());
        QCOMPARE(WorkBytes(), work);
        QCOMPARE(TheState().PartialCapacity, 10.0f);
    }

    // A correction in which nothing changes (Esc, No, Return to Menu) asks nothing on the way
    // out and leaves the sections and their results as they were, also when an earlier step left the project unsaved and marked
    // for a calculation (one that was refused).
    void correctionWithoutChangesAsksNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("marked");
        QTest::newRow("suction, saved") << 1 << false;
        QTest::newRow("liquid, saved") << 3 << false;
        QTest::newRow("suction, marked") << 1 << true;
        QTest::newRow("liquid, marked") << 3 << true;
    }
    void correctionWithoutChangesAsksNothing()
    {
        QFETCH(int, kind);
        QFETCH(bool, marked);
        calculate();
        ProjectState& st = TheState();
        if (marked) {
            st.DataModified = -1;
            st.RecalcNeeded = -1;
        }
        // The sections with their results.
        auto sections = [] {
            QStringList out;
            for (const SectionRecord& r : WorkRecords())
                out << QStringLiteral("%1 %2 %3 %4").arg(r.SectionName, NumberToText(r.Length),
                                                          NumberToText(r.RiserLength), r.NomiDiameter.trimmed());
            return out;
        };
        const QStringList before = sections();
        const qint16 modified = st.DataModified;
        MessageCapture capture;
        capture.setYesNoAnswer(AnswerNo);
        bool changesAsked = false;
        ModalDriver driver;
        driver.on(QStringLiteral("FrmWhatUWannaDo"), [&changesAsked](QWidget* w) {
            changesAsked = true;
            Click(static_cast<FrmWhatUWannaDo*>(w)->CmdUnload);
        });
        driver.on(QStringLiteral("FrmLines"), [](QWidget* w) {
            QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape); // No: stay
            QApplication::processEvents();
            QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_F12);
            QApplication::processEvents();
        });
        (kind == 1 ? m_menu->Mnu_PRCOR_LinesS : m_menu->Mnu_PRCOR_LinesL)->trigger();
        QApplication::processEvents();
        QVERIFY(driver.ran(QStringLiteral("FrmLines")));
        QVERIFY(!changesAsked);
        const QStringList boxes = BoxTexts(capture);
        QCOMPARE(boxes.size(), 1); // the question of Esc
        QVERIFY2(boxes.first().contains(QStringLiteral("Delete them ?")), qPrintable(boxes.first()));
        // The sections as they were, their results too (no calculation ran).
        QCOMPARE(sections(), before);
        QCOMPARE(st.CalcState, qint16(10));
        QCOMPARE(st.DataModified, modified);
        QCOMPARE(st.RecalcNeeded, qint16(marked ? -1 : 0));
    }

    // The program dies in a new project's entry after its three suction sections, after
    // their air-cooler capacities (9 and 6) and the partial load were stored, or after the
    // discharge section and two liquid sections typed over their offered values (1/REC 20 m,
    // 2/1 with a riser of 2 m). Revived, the user is told what is missing and the entry goes
    // on there, through the forms, to a calculated project that keeps what was stored: the
    // stored capacities are offered again, the stored liquid sections are not asked again.
    void unfinishedEntryGoesOn_data()
    {
        QTest::addColumn<QString>("stop"); // "suction", "coolers", "liquid"
        QTest::newRow("stopped after the suction line") << "suction";
        QTest::newRow("stopped after the air coolers") << "coolers";
        QTest::newRow("stopped in the liquid line") << "liquid";
    }

    void unfinishedEntryGoesOn()
    {
        QFETCH(QString, stop);
        const bool inLiquid = stop == QLatin1String("liquid");
        QVERIFY(StartNewEntry(*m_folder));
        // A new project holds no partial load yet.
        TheState().PartialCapacity = TheState().PartialEvapTemp = TheState().PartialCondTemp = 0;
        const QStringList capacities{QStringLiteral("9"), QStringLiteral("6")};
        QMap<QString, QByteArray> left;
        {
            MessageCapture capture;
            ModalDriver driver;
            driver.on(QStringLiteral("FrmLines"), [&](QWidget* w) {
                auto* f = static_cast<FrmLines*>(w);
                auto key = [f](Qt::Key k) {
                    QTest::keyClick(f->focusWidget(), k);
                    QApplication::processEvents();
                };
                TypeSuctionSections(f); // suction 1/COM 18 m, 2/1 12 m, 3/1 9 m
                if (stop == QLatin1String("suction")) {
                    key(Qt::Key_PageDown);
                    left = FilesLeft(*m_folder); // killed with the suction line stored
                    f->AbandonEntry();
                    return;
                }
                key(Qt::Key_F12); // the suction line ends: the air coolers, the partial load
                if (!inLiquid) {
                    left = FilesLeft(*m_folder); // killed in the discharge line
                    f->AbandonEntry();
                    return;
                }
                TypeInto(f->Text4, QStringLiteral("15"));
                Click(f->SSCmd5); // the discharge line ends
                TypeInto(f->Text4, QStringLiteral("20"));
                Click(f->SSCmd3); // liquid 1/REC stored at 20 m
                TypeInto(f->Text6, QStringLiteral("2"));
                Click(f->SSCmd3); // liquid 2/1 stored with a riser of 2 m
                left = FilesLeft(*m_folder); // killed in the liquid line
                f->AbandonEntry();
            });
            driver.on(QStringLiteral("FrmCoolers"), [capacities](QWidget* w) {
                EnterCapacities(static_cast<FrmCoolers*>(w), capacities);
            });
            driver.on(QStringLiteral("FrmPart"), [](QWidget* w) { Click(static_cast<FrmPart*>(w)->SSCommand1); });
            AdvanceLineKind();
        }
        QVERIFY(left.contains(QStringLiteral("PRNFILE.TMP")));
        QCOMPARE(left.value(QStringLiteral("PRNFILE.TMP")).size(), (inLiquid ? 6 : 3) * SectionRecord::Size);

        TheEntryShell() = EntryShell{};
        RestartAfterKill(*m_folder, left);
        MessageCapture capture;
        ModalDriver driver;
        QString offered; // the first air cooler's box as the revived walk shows it
        driver.on(QStringLiteral("FrmCoolers"), [capacities, &offered](QWidget* w) {
            offered = static_cast<FrmCoolers*>(w)->Text3->text();
            EnterCapacities(static_cast<FrmCoolers*>(w), capacities);
        });
        driver.on(QStringLiteral("FrmPart"), [](QWidget* w) { Click(static_cast<FrmPart*>(w)->SSCommand1); });
        QString caption;
        bool notEnded = false;
        QStringList opened; // the section number and the length the liquid line opens on
        driver.on(QStringLiteral("FrmLines"), [&](QWidget* w) {
            auto* f = static_cast<FrmLines*>(w);
            caption = f->windowTitle();
            if (inLiquid)
                opened << f->Text32->text() << f->Text2->text() << f->Text4->text();
            Grab(f, QStringLiteral("FrmLines-entry-goes-on.png"));
            if (!inLiquid) {
                TypeInto(f->Text4, QStringLiteral("15"));
                Click(f->SSCmd5); // the discharge line ends
            }
            for (int i = inLiquid ? 2 : 0; i < 3; ++i)
                Click(f->SSCmd3); // the liquid sections; the last ends the entry with its calculation
            if (f->isVisible()) { // the entry did not end with the third liquid section
                notEnded = true;
                f->AbandonEntry();
            }
        });
        MDIFrm* main = BringUpMainWindow();
        ReviveAnswer answer;
        answer.yes = true;
        answer.arm();
        ClickBackground(main);
        QTRY_VERIFY_WITH_TIMEOUT(driver.ran(QStringLiteral("FrmLines")), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 20000);
        QVERIFY(!notEnded);

        const QStringList boxes = BoxTexts(capture);
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().startsWith(QStringLiteral("Unfinished Project|")), qPrintable(boxes.first()));
        QVERIFY2(boxes.first().contains(inLiquid ? QStringLiteral("stopped in its Liquid Lines (2 of 3 sections)")
                                                 : QStringLiteral("the Discharge Line and the Liquid Lines are missing")),
                 qPrintable(boxes.first()));
        QCOMPARE(driver.ran(QStringLiteral("FrmCoolers")), !inLiquid);
        QCOMPARE(offered, stop == QLatin1String("coolers") ? QStringLiteral("9") : QString());
        QCOMPARE(caption, inLiquid ? QStringLiteral("Entering Data for Liquid Lines")
                                   : QStringLiteral("Entering Data for Discharge Line"));
        const QVector<SectionRecord> recs = WorkRecords();
        QStringList lines;
        for (const SectionRecord& r : recs)
            lines << r.LineName.trimmed() + QLatin1Char(' ') + r.SectionName.simplified().remove(QLatin1Char(' '));
        QCOMPARE(lines, (QStringList{QStringLiteral("SUCTION 1/COM"), QStringLiteral("SUCTION 2/1"),
                                     QStringLiteral("SUCTION 3/1"), QStringLiteral("DISCHARGE 1/COM"),
                                     QStringLiteral("LIQUID 1/REC"), QStringLiteral("LIQUID 2/1"),
                                     QStringLiteral("LIQUID 3/1")}));
        for (const SectionRecord& r : recs)
            QVERIFY2(r.hasResult(), qPrintable(r.SectionName));
        QCOMPARE(recs[3].Length, 15.0f);
        QCOMPARE(recs[6].Length, 9.0f); // the liquid twin prefilled from its suction section
        QCOMPARE(recs[4].Length, inLiquid ? 20.0f : 18.0f);
        QCOMPARE(recs[5].RiserLength, inLiquid ? 2.0f : 0.0f);
        if (inLiquid) {
            QVERIFY2(boxes.first().contains(QStringLiteral("from their section 3 : sections 1 to 2 kept as stored")),
                     qPrintable(boxes.first()));
            QCOMPARE(opened, (QStringList{QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("9")}));
        }
        QCOMPARE(recs[0].TotalCapacity, 15.0f);
        QVERIFY(!Forms().Menu->SSCmdResPres->isHidden());
    }
};

QTEST_MAIN(TestCorrectionState)
#include "test_correctionstate.moc"
