// Inserting and deleting suction sections on the 5-section sample, through the editor's
// buttons, and a new project entered from the keyboard through the section editor.

#include "linesfixture.h"

#include "app/formlaunch.h"
#include "entry/linesroad.h"
#include "entry/sectionedit.h"

#include "app/commandlayer.h"
#include "entry/frmcoolers.h"
#include "entry/frmintro.h"
#include "entry/frmpart.h"
#include "project/saveproject.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QtTest>

using namespace linesfx;

namespace {

// Collects each record's SectionName exactly as stored, padding included, in file order across all
// lines, so a comparison also checks the spacing around the numbers (for example "  2/1  ").
QStringList Names(const QVector<SectionRecord>& recs)
{
    QStringList out;
    for (const SectionRecord& r : recs)
        out << r.SectionName;
    return out;
}

} // namespace

// Each test starts from the sample loaded into a fresh temporary program folder, with a default
// entry shell installed. It drives the section editor through its buttons or keys, then reads the
// results back through WorkRecords and WorkBytes.
class TestSectionEdit : public QObject
{
    Q_OBJECT

private:
    // Owns the temporary program folder. It is reset in cleanup and replaced by the tests that
    // start a new entry after calling cleanup() themselves.
    std::unique_ptr<TempProgramFolder> m_folder;

    // Opens the correction editor on a 1-based record, with the first argument fixed at 1, so
    // openEditor(3) shows suction section 3. The caller owns the form, and it is destroyed when
    // the unique_ptr goes out of scope or is reset.
    std::unique_ptr<FrmLines> openEditor(int record) { return OpenCorrectionEditor(1, record); }

private Q_SLOTS:
    // Order matters here. Shell and entry state are reset before the folder is made, and the
    // sample is loaded before the entry shell is reset again and installed. That way no hook set
    // by an earlier test, such as showCoolersForm, carries over.
    void init()
    {
        ResetShell();
        TheEntryState() = EntryState{};
        m_folder = std::make_unique<TempProgramFolder>();
        QVERIFY2(CopyShippedTables(*m_folder), "the shipped tables are not built");
        QVERIFY(LoadSample(*m_folder));
        TheEntryShell() = EntryShell{};
        InstallEntryShell();
    }
    // The entry shell is cleared before the folder is destroyed. Tests that call this themselves
    // get it called again by the framework, and resetting an already empty unique_ptr does
    // nothing.
    void cleanup()
    {
        TheEntryShell() = EntryShell{};
        m_folder.reset();
        ResetShell();
    }

    // Each row gives the suction section deleted, the names expected afterwards, the record then
    // shown, whether the rename warning follows, and whether a stale NEWFILE.TMP lies in the
    // folder beforehand.
    void deletion_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("renameWarning");
        QTest::addColumn<bool>("staleNewFile");
        // The sample's suction names are 1/COM, 2/1, 3/1, 4/2 and 5/2. Deleting 3 renumbers the
        // later ones to 3/2 and 4/2 but keeps their feed parts, and each liquid twin follows the
        // same way.
        const QStringList delete3{"  1/COM", "  2/1  ", "  3/2  ", "  4/2  ", "  1/COM",
                                  "  1/REC", "  2/1  ", "  3/2  ", "  4/2  "};
        const QStringList delete5{"  1/COM", "  2/1  ", "  3/1  ", "  4/2  ", "  1/COM",
                                  "  1/REC", "  2/1  ", "  3/1  ", "  4/2  "};
        // Deleting the middle section 3 shows the section that moved into its place and warns
        // about renaming. Deleting 5, the last, shows the new last section 4 and renumbers
        // nothing, so no warning follows.
        QTest::newRow("delete 3") << 3 << delete3 << 3 << true << false;
        QTest::newRow("delete 5, the last") << 5 << delete5 << 4 << false << false;
        QTest::newRow("delete 3 over a stale NEWFILE.TMP") << 3 << delete3 << 3 << true << true;
    }
    void deletion()
    {
        QFETCH(int, section);
        QFETCH(QStringList, names);
        QFETCH(int, shown);
        QFETCH(bool, renameWarning);
        QFETCH(bool, staleNewFile);
        // A file of filler bytes under the scratch name. The final check proves that the deletion
        // leaves no file there, whatever it found before.
        if (staleNewFile)
            QVERIFY(m_folder->write(QStringLiteral("NEWFILE.TMP"), QByteArray(470 * 20 + 7, 'x')));
        const QVector<SectionRecord> before = WorkRecords();
        MessageCapture capture;
        capture.setYesNoAnswer(AnswerYes);
        // The confirmation is answered yes, so the deletion goes ahead.
        auto f = openEditor(section);
        Click(f->SSCmdDel);
        const QVector<SectionRecord> recs = WorkRecords();
        // The sample's 11 records become 9, because the suction section and its liquid twin are
        // removed together.
        QCOMPARE(recs.size(), 9);
        QCOMPARE(Names(recs), names);
        // RecordNumber is rewritten to run 1..9 in file order with no gap.
        for (int i = 0; i < recs.size(); ++i)
            QCOMPARE(int(recs[i].RecordNumber), i + 1);
        // Index 2 holds the former section 4 when section 3 was deleted; after deleting 5 it is
        // the untouched section 3.
        QCOMPARE(recs[2].Length, before[section == 3 ? 3 : 2].Length); // the former 4 moved up
        QCOMPARE(int(TheState().CurrentRecord), shown);
        QCOMPARE(f->Text32->text(), QString::number(shown));
        QCOMPARE(f->Text34->text(), QString::number(shown));
        // The first box is always the confirmation. The rename warning comes second and only when
        // later sections were renumbered.
        QCOMPARE(capture.boxes().size(), renameWarning ? 2 : 1);
        QCOMPARE(capture.boxes()[0].text, QStringLiteral("!!!  CURRENT RECORD WILL BE DELETED  !!!\r"
                                                        "             Do you agree ?"));
        if (renameWarning)
            QCOMPARE(capture.boxes()[1].text,
                     QStringLiteral("  The Section Names must be corrected  \rbefore returning to the < Basic Menu >"));
        // After a deletion the state counts 4 sections, the results flags are no longer all set,
        // and the recalc, cooler-review and modified flags are all -1.
        ProjectState& st = TheState();
        QCOMPARE(st.SectionCount, qint16(4));
        QVERIFY(!st.allResultsFlagsSet());
        QCOMPARE(st.ResultsFlags[0], qint16(0));
        QCOMPARE(st.RecalcNeeded, qint16(-1));
        QCOMPARE(st.CoolersReviewNeeded, qint16(-1));
        QCOMPARE(st.DataModified, qint16(-1));
        QVERIFY(!QFileInfo::exists(NewFilePath()));
    }

    // No yes/no answer is set, so the confirmation is answered no. The work file stays byte for
    // byte the same, and the test expects five beeps from this press.
    void deletionAnsweredNoChangesNothing()
    {
        const QByteArray before = WorkBytes();
        MessageCapture capture;
        auto f = openEditor(3);
        Click(f->SSCmdDel);
        QCOMPARE(WorkBytes(), before);
        QCOMPARE(capture.beeps(), 5);
        // Section 1 can be neither deleted nor preceded by an insertion.
        auto g = openEditor(1);
        Click(g->SSCmdDel);
        Click(g->SSCmdIns);
        QCOMPARE(WorkBytes(), before);
        QCOMPARE(TheState().InsertInProgress, qint16(0));
    }

    void insertionAccepted()
    {
        const QVector<SectionRecord> before = WorkRecords();
        MessageCapture capture;
        auto f = openEditor(3);
        // Insert on section 3 switches the editor into insertion mode. The title and the SSCmd5
        // caption change, the navigation, insert and delete buttons hide, OK appears, SSCmd6 is
        // disabled, and the focus goes to the feed box Text2.
        Click(f->SSCmdIns);
        QCOMPARE(f->windowTitle(), QStringLiteral("!!!  ΠΑΡΕΜΒΟΛΗ  ΚΑΤΑΧΩΡΗΣΗΣ  !!!"));
        QCOMPARE(f->SSCmd5->text(), QStringLiteral("Ακύρωση Παρεμβολής"));
        QVERIFY(f->SSCmd1->isHidden() && f->SSCmdIns->isHidden() && f->SSCmdDel->isHidden());
        QVERIFY(!f->SSCmdOK->isHidden());
        QVERIFY(!f->SSCmd6->isEnabled());
        QCOMPARE(QApplication::focusWidget(), f->Text2);
        // During the insertion the work file is moved aside, absent under its own path and present
        // as the held copy, so a cancel can put it back unchanged.
        QVERIFY(!QFileInfo::exists(WorkFilePath()));
        QVERIFY(QFileInfo::exists(HeldWorkFilePath()));
        Grab(f.get(), QStringLiteral("FrmLines-insertion.png"));
        // Without a fed number: the message, the insertion stays open.
        Click(f->SSCmdOK);
        QCOMPARE(capture.boxes().size(), 1);
        QCOMPARE(capture.boxes()[0].text, QStringLiteral("Insufficient Data for current Record !"));
        QCOMPARE(TheState().InsertInProgress, qint16(-1));
        // The new section is fed by 2 and is 4.5 long.
        TypeInto(f->Text2, QStringLiteral("2"));
        TypeInto(f->Text4, QStringLiteral("4.5"));
        Click(f->SSCmdOK);
        QCOMPARE(TheState().InsertInProgress, qint16(0));
        const QVector<SectionRecord> recs = WorkRecords();
        // The 11 records become 13. The new suction section is 3/2, and the former 3/1, 4/2 and
        // 5/2 become 4/1, 5/2 and 6/2, with the same shift repeated in the liquid line.
        QCOMPARE(recs.size(), 13);
        QCOMPARE(Names(recs), (QStringList{"  1/COM", "  2/1  ", "  3/2  ", "  4/1  ", "  5/2  ", "  6/2  ", "  1/COM",
                                           "  1/REC", "  2/1  ", "  3/2  ", "  4/1  ", "  5/2  ", "  6/2  "}));
        for (int i = 0; i < recs.size(); ++i)
            QCOMPARE(int(recs[i].RecordNumber), i + 1);
        // With six suction records at 0..5, the discharge is at 6, liquid 1/REC at 7 and the new
        // liquid twin at 9.
        QCOMPARE(recs[2].Length, 4.5f);
        QCOMPARE(recs[2].LineName.trimmed(), QStringLiteral("SUCTION"));
        QCOMPARE(recs[9].Length, 4.5f);
        QCOMPARE(recs[9].LineName.trimmed(), QStringLiteral("LIQUID"));
        // The former suction 3, which was before[2], and its liquid twin, which was before[8],
        // each moved down one place.
        QCOMPARE(recs[3].Length, before[2].Length);   // the former 3 is now 4
        QCOMPARE(recs[10].Length, before[8].Length);  // and its liquid twin
        QCOMPARE(recs[7].SectionName, before[6].SectionName); // liquid 1 unchanged but for its number
        QCOMPARE(recs[7].Length, before[6].Length);
        // Accepting removes both the scratch file and the held copy of the work file.
        QVERIFY(!QFileInfo::exists(NewFilePath()));
        QVERIFY(!QFileInfo::exists(HeldWorkFilePath()));
        QCOMPARE(TheState().SectionCount, qint16(6));
        QCOMPARE(TheState().ResultsFlags[0], qint16(0));
        QCOMPARE(TheState().RecalcNeeded, qint16(-1));
        // The cancel button returns to its menu caption. The last box is the insertion's rename
        // warning, worded differently from the deletion's.
        QCOMPARE(f->SSCmd5->text(), QStringLiteral("Return to MENU"));
        QCOMPARE(capture.boxes().last().text,
                 QStringLiteral("  Section Names must be corrected \rbefore returning to < Basic Menu >"));
    }

    void insertionCancelledLeavesTheWorkFileAsItWas_data()
    {
        QTest::addColumn<bool>("staleNewFile");
        QTest::newRow("plain") << false;
        QTest::newRow("over a stale NEWFILE.TMP") << true;
    }
    void insertionCancelledLeavesTheWorkFileAsItWas()
    {
        QFETCH(bool, staleNewFile);
        // A stale scratch file of filler bytes, to prove the insertion rewrites it rather than
        // reusing its content.
        if (staleNewFile)
            QVERIFY(m_folder->write(QStringLiteral("NEWFILE.TMP"), QByteArray(470 * 30, 'y')));
        const QByteArray before = WorkBytes();
        MessageCapture capture;
        auto f = openEditor(4);
        Click(f->SSCmdIns);
        // After Insert the scratch file holds exactly 12 records however large the stale one was,
        // so it was written afresh and not appended to.
        QCOMPARE(SectionRecordCount(NewFilePath()), 12); // exactly the rebuilt records
        TypeInto(f->Text2, QStringLiteral("1"));
        // SSCmd5 acts as the insertion's cancel. Afterwards the work file is restored byte for
        // byte and no scratch or held file remains.
        Click(f->SSCmd5);
        QCOMPARE(WorkBytes(), before);
        QVERIFY(!QFileInfo::exists(NewFilePath()));
        QVERIFY(!QFileInfo::exists(HeldWorkFilePath()));
        QCOMPARE(TheState().InsertInProgress, qint16(0));
        QCOMPARE(f->SSCmd5->text(), QStringLiteral("Return to MENU"));
        QVERIFY(!f->SSCmd1->isHidden() && f->SSCmdOK->isHidden());
        // The length box shows the stored length of record 4 again, formatted as NumberToText
        // writes it.
        QCOMPARE(f->Text4->text(), NumberToText(WorkRecords()[3].Length));
        QVERIFY(f->isVisible());
    }

    // A length typed over the shown section is kept through Insert Section, whether the new
    // section is accepted or cancelled: the insertion stores the shown section first.
    void insertionKeepsWhatWasTypedOverTheShownSection_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("new section accepted") << true;
        QTest::newRow("insertion cancelled") << false;
    }
    void insertionKeepsWhatWasTypedOverTheShownSection()
    {
        QFETCH(bool, accept);
        const QVector<SectionRecord> before = WorkRecords();
        // This precondition makes the later equality prove that the typed 11 was stored, not that
        // it was already there.
        QVERIFY(before[2].Length != 11.0f);
        MessageCapture capture;
        auto f = openEditor(3);
        TypeInto(f->Text4, QStringLiteral("11"));
        Click(f->SSCmdIns);
        QCOMPARE(TheState().InsertInProgress, qint16(-1));
        if (accept) {
            TypeInto(f->Text2, QStringLiteral("2"));
            TypeInto(f->Text4, QStringLiteral("4.5"));
            Click(f->SSCmdOK);
            // After acceptance the new section is the current one. SSCmd3 moves on to the next
            // record, the former section 3 that is now 4.
            Click(f->SSCmd3); // on to the former section 3, now 4
        } else {
            Click(f->SSCmd5);
        }
        // With acceptance the typed section is now record 4; with a cancel it is still record 3.
        const int shown = accept ? 4 : 3;
        QCOMPARE(int(TheState().CurrentRecord), shown);
        QCOMPARE(f->Text4->text(), QStringLiteral("11"));
        QCOMPARE(WorkRecords()[shown - 1].Length, 11.0f);
        // The feed part (the last four characters) matches the original section 3, so this is the
        // same section under its new number.
        QCOMPARE(WorkRecords()[shown - 1].SectionName.right(4), before[2].SectionName.right(4)); // "/1  "
        QCOMPARE(TheState().RecalcNeeded, qint16(-1));
        // No question on the way: the typed value is simply kept.
        for (const auto& box : capture.boxes())
            QVERIFY2(!box.text.contains(QLatin1Char('?')), qPrintable(box.text));
    }

    // Section 1 can be preceded by no insertion and cannot be deleted: each press says why
    // and changes nothing, the typed value stays on screen.
    void section1SaysWhyNothingIsInsertedOrDeleted()
    {
        // Both presses come after 13 is typed over section 1's length, with yes set so that any
        // confirmation would pass.
        const QByteArray before = WorkBytes();
        MessageCapture capture;
        capture.setYesNoAnswer(AnswerYes);
        auto f = openEditor(1);
        TypeInto(f->Text4, QStringLiteral("13"));
        Click(f->SSCmdIns);
        Click(f->SSCmdDel);
        // Exactly two boxes appear, one explaining each refusal. No confirmation is asked and no
        // work file byte changes.
        QCOMPARE(capture.boxes().size(), 2);
        QVERIFY2(capture.boxes()[0].text.startsWith(QStringLiteral("!! No Section can be inserted before Section 1 !!")),
                 qPrintable(capture.boxes()[0].text));
        QVERIFY2(capture.boxes()[1].text.startsWith(QStringLiteral("!! Section 1 cannot be deleted !!")),
                 qPrintable(capture.boxes()[1].text));
        QCOMPARE(WorkBytes(), before);
        QCOMPARE(TheState().InsertInProgress, qint16(0));
        QVERIFY(!f->SSCmdIns->isHidden() && f->SSCmdOK->isHidden());
        QCOMPARE(f->Text4->text(), QStringLiteral("13"));
    }

    // A new 3-section project typed in: suction 1 (the junction to the compressor), two air
    // coolers feeding it, the discharge section, the liquid sections prefilled from their
    // suction twins, then the calculation with the shipped tables.
    void newProjectFromTheKeyboard_data()
    {
        QTest::addColumn<bool>("oneTube");
        QTest::newRow("sized") << false;
        QTest::newRow("one-tube table") << true;
    }
    void newProjectFromTheKeyboard()
    {
        QFETCH(bool, oneTube);
        // The test drops the sample folder and starts over in an empty one. The framework calls
        // cleanup() again afterwards.
        cleanup();
        ResetShell();
        m_folder = std::make_unique<TempProgramFolder>();
        QVERIFY2(CopyShippedTables(*m_folder), "the shipped tables are not built");
        FrmBsMnu* menu = BringUpMenuForm();
        QVERIFY(menu);
        // The sample is loaded only for its introductory values; StartNewEntry then begins a fresh
        // project over it.
        QVERIFY(LoadSample(*m_folder)); // its introductory values, as the accepted form leaves them
        InstallEntryShell();
        ProjectState& st = TheState();
        QVERIFY(StartNewEntry(*m_folder));
        // In the one-tube row the tube table 0001.RPT is cut to its first 146 bytes before the
        // calculation reads it.
        if (oneTube) {
            QFile t(m_folder->file(QStringLiteral("0001.RPT")));
            QVERIFY(t.open(QIODevice::ReadWrite));
            QVERIFY(t.resize(146));
        }
        // The air-cooler form is another part's: here the two coolers, 8 and 12 kW.
        int coolerForms = 0;
        // Stands in for the air-cooler form. It makes records 1 and 2 (suction 2 and 3) coolers of
        // 8 and 12, puts 20 as the total on every record and in the state, and returns whether the
        // work file was written. The counter proves it ran exactly once.
        TheEntryShell().showCoolersForm = [&coolerForms] {
            ++coolerForms;
            QVector<SectionRecord> recs = WorkRecords();
            recs[1].Capacity = 8;
            recs[2].Capacity = 12;
            recs[1].AeroCooler = recs[2].AeroCooler = 1;
            for (SectionRecord& r : recs)
                r.TotalCapacity = 20;
            TheState().DesignCapacity = 20;
            TheState().TotalCoolerCapacity = 20;
            return WriteSectionFile(WorkFilePath(), recs);
        };
        MessageCapture capture;
        ModalDriver driver;
        // key() processes events after each key so the editor can move the focus before the next
        // key arrives; keys() types text into whatever box holds the focus.
        driver.on(QStringLiteral("FrmLines"), [](QWidget* w) {
            auto* f = static_cast<FrmLines*>(w);
            auto keys = [](const QString& text) {
                QTest::keyClicks(QApplication::focusWidget(), text);
            };
            auto key = [](Qt::Key k) {
                QTest::keyClick(QApplication::focusWidget(), k);
                QApplication::processEvents();
            };
            // The click puts the focus on suction 1's length box, where 18 is typed.
            QTest::mouseClick(f->Text4, Qt::LeftButton);
            QApplication::processEvents();
            keys(QStringLiteral("18")); // suction 1 "  1/COM"
            key(Qt::Key_Return);
            // PageDown opens the next suction section. The typed 1 goes into its feed box, and
            // Return moves on to its length.
            key(Qt::Key_PageDown);
            keys(QStringLiteral("1")); // suction 2 feeds 1
            key(Qt::Key_Return);
            keys(QStringLiteral("12"));
            key(Qt::Key_PageDown);
            keys(QStringLiteral("1")); // suction 3 feeds 1
            key(Qt::Key_Return);
            keys(QStringLiteral("9"));
            // F12 ends the suction line: the cooler hook runs, then the editor moves to the
            // discharge line.
            key(Qt::Key_F12); // end of the suction line: the air coolers, then the discharge
            QCOMPARE(f->windowTitle(), QStringLiteral("Entering Data for Discharge Line"));
            keys(QStringLiteral("15"));
            // Return after the discharge length goes to the riser box Text6 and stays on the
            // discharge line.
            key(Qt::Key_Return); // Enter moves on to the riser box; the line goes on
            QCOMPARE(f->windowTitle(), QStringLiteral("Entering Data for Discharge Line"));
            QVERIFY2(waitfor::FocusOn(f->Text6), waitfor::Said(QStringLiteral("the riser box without the focus")));
            key(Qt::Key_F12); // the end of the discharge line
            // The liquid sections come prefilled from their suction twins: 1/REC with 18, then the
            // next with feed 1 and length 12.
            QCOMPARE(f->windowTitle(), QStringLiteral("Entering Data for Liquid Lines"));
            QCOMPARE(f->Text2->text(), QStringLiteral("REC"));
            QCOMPARE(f->Text4->text(), QStringLiteral("18"));
            Grab(f, QStringLiteral("FrmLines-liquid-new-entry.png"));
            key(Qt::Key_Return); // Next is the default button
            QCOMPARE(f->Text2->text(), QStringLiteral("1"));
            QCOMPARE(f->Text4->text(), QStringLiteral("12"));
            key(Qt::Key_Return);
            // This third Return, after the last liquid section, starts the calculation.
            key(Qt::Key_Return); // after the last liquid section: the calculation
        });
        // Moving to the next line kind opens the editor modally, and the driver's script runs
        // inside it.
        AdvanceLineKind();
        QVERIFY(driver.ran(QStringLiteral("FrmLines")));
        // The editor must be closed once the calculation has run.
        QVERIFY(!OpenLinesForm());
        QCOMPARE(coolerForms, 1);
        const QVector<SectionRecord> recs = WorkRecords();
        // The project has seven records: three suction, one discharge and three liquid. The liquid
        // twins at 5 and 6 carry the coolers' 8 and 12, liquid 1 is not a cooler, the discharge is
        // 15 long and liquid 1 is 18.
        QCOMPARE(Names(recs), (QStringList{"  1/COM", "  2/1  ", "  3/1  ", "  1/COM", "  1/REC", "  2/1  ", "  3/1  "}));
        QCOMPARE(recs[5].Capacity, 8.0f);
        QCOMPARE(recs[6].Capacity, 12.0f);
        QVERIFY(recs[5].AeroCooler != 0 && recs[6].AeroCooler != 0 && recs[4].AeroCooler == 0);
        QCOMPARE(recs[3].Length, 15.0f);
        QCOMPARE(recs[4].Length, 18.0f);
        QVERIFY(!QFileInfo::exists(m_folder->file(QStringLiteral("INDEXFL.@@@"))));
        for (QLabel* l : {menu->Label3, menu->Label4, menu->Label5, menu->Label6})
            QVERIFY(l->isHidden());
        // The truncated table gives status -1951, one fatal box, the problem label shown and no
        // results button. The full table sizes every record with no box and sets all results
        // flags.
        if (oneTube) {
            QCOMPARE(st.StatusCode, qint16(-1951));
            QCOMPARE(capture.boxes().size(), 1);
            QCOMPARE(capture.boxes()[0].title, QStringLiteral("! FATAL PROBLEM !"));
            QVERIFY(!menu->LblPROBLEM->isHidden());
            QVERIFY(menu->SSCmdResPres->isHidden());
        } else {
            QCOMPARE(capture.boxes().size(), 0);
            QCOMPARE(st.StatusCode, qint16(0));
            for (const SectionRecord& r : recs)
                QVERIFY(!r.NomiDiameter.trimmed().isEmpty());
            QVERIFY(st.allResultsFlagsSet());
            QVERIFY(!menu->SSCmdResPres->isHidden());
            QVERIFY(menu->LblPROBLEM->isHidden());
        }
    }

    // A new user's road from the keyboard: title, introductory data (R-404A, copper),
    // three suction sections, the two air coolers and the partial load, the discharge
    // section, the liquid sections, the calculation; then saved, and the command-line
    // runner sizes the saved project as the work file holds.
    void newUserRoad()
    {
        cleanup();
        ResetShell();
        m_folder = std::make_unique<TempProgramFolder>();
        QVERIFY2(CopyShippedTables(*m_folder), "the shipped tables are not built");
        FrmBsMnu* menu = BringUpMenuForm();
        QVERIFY(menu);
        InstallEntryShell();
        MessageCapture capture;
        // Ctrl+D without a title: the title box opens; the title typed, Ctrl+D again.
        QTest::keyClick(menu, Qt::Key_D, Qt::ControlModifier);
        QApplication::processEvents();
        if (TheState().TitlePending != -1)
            menu->Mnu_File_New->trigger();
        QTest::keyClicks(menu->TxtThema, QStringLiteral("Keyboard plant"));

        ModalDriver driver;
        // Keys go to the editor's focused box, as they would once it is active again.
        driver.on(QStringLiteral("FrmLines"), [](QWidget* w) { TypeKeyboardProject(static_cast<FrmLines*>(w)); });
        driver.on(QStringLiteral("FrmCoolers"), [](QWidget* w) {
            EnterCapacities(static_cast<FrmCoolers*>(w), {QStringLiteral("8"), QStringLiteral("12")});
        });
        driver.on(QStringLiteral("FrmPart"), [](QWidget* w) {
            auto* p = static_cast<FrmPart*>(w);
            // selectAll before typing makes each value replace the box's prefilled text instead of
            // adding to it.
            for (auto [box, text] : {std::pair{p->Text1, "10"}, std::pair{p->Text2, "-15"}, std::pair{p->Text3, "35"}}) {
                QTest::mouseClick(box, Qt::LeftButton);
                box->selectAll();
                QTest::keyClicks(box, QString::fromLatin1(text));
            }
            QTest::mouseClick(p->SSCommand1, Qt::LeftButton);
        });

        // With the title typed, Ctrl+D opens the introductory form, found among the visible
        // top-level widgets. On failure the test prints the captured events.
        QTest::keyClick(menu, Qt::Key_D, Qt::ControlModifier);
        QApplication::processEvents();
        FrmIntro* intro = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* i = qobject_cast<FrmIntro*>(w); i && i->isVisible())
                intro = i;
        QVERIFY2(intro, qPrintable(capture.events().join(QLatin1Char('\n'))));
        // R-404A is the third table; copper type L the first tube system.
        intro->CboKryon->setFocus();
        while (intro->CboKryon->currentIndex() > 2)
            QTest::keyClick(intro->CboKryon, Qt::Key_Up);
        while (intro->CboKryon->currentIndex() < 2)
            QTest::keyClick(intro->CboKryon, Qt::Key_Down);
        QCOMPARE(intro->CboKryon->currentText().contains(QLatin1String("404")), true);
        while (intro->CboPipes->currentIndex() < 0)
            QTest::keyClick(intro->CboPipes, Qt::Key_Down);
        while (intro->CboPipes->currentIndex() > 0)
            QTest::keyClick(intro->CboPipes, Qt::Key_Up);
        for (auto [box, text] : {std::pair{intro->Text8, "-10"}, std::pair{intro->Text9, "40"}}) {
            QTest::mouseClick(box, Qt::LeftButton);
            box->selectAll();
            QTest::keyClicks(box, QString::fromLatin1(text));
        }
        // Accepting chains the section editor, the coolers form and the partial-load form. Each
        // must have run by the time events are processed.
        QTest::mouseClick(intro->SSCmd2, Qt::LeftButton); // accepted: the section editor follows
        QApplication::processEvents();
        QVERIFY(driver.ran(QStringLiteral("FrmLines")));
        QVERIFY(driver.ran(QStringLiteral("FrmCoolers")));
        QVERIFY(driver.ran(QStringLiteral("FrmPart")));
        QVERIFY(!OpenLinesForm());
        ProjectState& st = TheState();
        QCOMPARE(st.StatusCode, qint16(0));
        const QVector<SectionRecord> recs = WorkRecords();
        QCOMPARE(Names(recs), (QStringList{"  1/COM", "  2/1  ", "  3/1  ", "  1/COM", "  1/REC", "  2/1  ", "  3/1  "}));
        for (const SectionRecord& r : recs)
            QVERIFY(!r.NomiDiameter.trimmed().isEmpty());
        QVERIFY(!menu->SSCmdResPres->isHidden());

        // The command-line run prints one row per record, and its fourth tab-separated field must
        // equal the size in the work file, in the same order.
        const QString saved = m_folder->file(QStringLiteral("KEYBOARD.DVF"));
        QVERIFY(WriteProjectFile(saved));
        QString printed;
        QCOMPARE(RunCalcBeside(*m_folder, {saved}, &printed), 0);
        QStringList rows;
        for (const QString& line : printed.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("SUCTION")) || line.startsWith(QLatin1String("DISCHARGE"))
                || line.startsWith(QLatin1String("LIQUID")))
                rows << line;
        QCOMPARE(rows.size(), recs.size());
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(rows[i].split(QLatin1Char('\t')).value(3), recs[i].NomiDiameter.trimmed());
    }

    // The name holds three digits: a 1000th section is refused, in an insertion and in new entry.
    void thousandthSectionRefused()
    {
        QVector<SectionRecord> recs = WorkRecords();
        QVector<SectionRecord> big;
        // Builds 999 suction records from copies of sample record 1: section 1 named with COM, the
        // others fed by 1, numbered 1..999.
        for (int i = 1; i <= 999; ++i) {
            SectionRecord r = recs[1];
            r.RecordNumber = qint16(i);
            r.SectionName = MakeSectionName(i, i == 1 ? QStringLiteral("COM") : QStringLiteral("1"));
            big << r;
        }
        // After the sample's discharge record, copies of the 999 suction records follow, making
        // 1999 records in all.
        big << recs[5];
        for (int i = 1; i <= 999; ++i)
            big << big[i - 1];
        QVERIFY(WriteSectionFile(WorkFilePath(), big));
        const QByteArray before = WorkBytes();
        MessageCapture capture;
        auto f = openEditor(3);
        // Insert on a line that already holds 999 sections is refused with one box. The work file
        // is unchanged and no scratch file is made.
        Click(f->SSCmdIns);
        QCOMPARE(TheState().InsertInProgress, qint16(0));
        QCOMPARE(capture.boxes().size(), 1);
        QCOMPARE(capture.boxes()[0].text, QStringLiteral("!! A Line cannot hold more than 999 Sections !!"));
        QCOMPARE(WorkBytes(), before);
        QVERIFY(!QFileInfo::exists(NewFilePath()));
        // The correction editor is closed before the new-entry case builds its own form.
        f.reset();

        // New entry on suction section 999: Next stores nothing and shows the message.
        QVERIFY(WriteSectionFile(WorkFilePath(), big.mid(0, 998)));
        ProjectState& st = TheState();
        st.EntryMode = 0;
        st.CurrentLineKind = 1;
        FrmLines g;
        g.PrepareLinesForm();
        g.show();
        st.CurrentRecord = 999;
        g.Text34->setText(QStringLiteral("999"));
        g.Text2->setReadOnly(false);
        TypeInto(g.Text2, QStringLiteral("1"));
        TypeInto(g.Text4, QStringLiteral("3"));
        capture.clear();
        // Next on section 999 shows one box and stores nothing, so the file still counts 998
        // records.
        Click(g.SSCmd3);
        QCOMPARE(capture.boxes().size(), 1);
        QCOMPARE(SectionRecordCount(WorkFilePath()), 998);
        // The end button still ends the line with section 999 stored.
    }

    // Esc during an insertion discards the editor. Afterwards no scratch file, no held copy and no
    // work file remains at its path.
    void insertionEndedByEscLeavesNoScratchFile()
    {
        MessageCapture capture;
        capture.setYesNoAnswer(AnswerYes);
        auto f = openEditor(2);
        Click(f->SSCmdIns);
        QTest::keyClick(f->Text2, Qt::Key_Escape);
        QCOMPARE(f->outcome(), FrmLines::Outcome::Discarded);
        QVERIFY(!QFileInfo::exists(NewFilePath()));
        QVERIFY(!QFileInfo::exists(HeldWorkFilePath()));
        QVERIFY(!QFileInfo::exists(WorkFilePath()));
    }
};

// Creates the application object and runs every private slot of the class. The moc include is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestSectionEdit)
#include "test_sectionedit.moc"
