// The menu form's load and the command layer: the settings file, the command-line folder,
// the checks of every command in their order, the Exit question, the title, the results
// button and the work files.

#include "app/frmcurfl.h"
#include "app/commandlayer.h"
#include "engine/enginefixtures.h"
#include "platform/codepage.h"
#include "platform/messages.h"
#include "project/forms/projectcommands.h"
#include "results/frmsres.h"
#include "shellfixture.h"
#include "support/testsupport.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QTextEdit>
#include <QDialog>
#include <QTimer>
#include <QToolBar>

#include <functional>

namespace {

// Looks the name up among every child object of the menu form, not only its direct children, and
// returns null when no action has that name; callers that call trigger() straight on the result
// depend on the name being right.
QAction* Item(FrmBsMnu* menu, const QString& name)
{
    return menu->findChild<QAction*>(name);
}

// Message boxes reach the capture as "BOX|title|text"; this one is what each command shows when
// the project has no sections at all.
const QString kNoDataPresent = QStringLiteral("BOX|Hint : Insert Data|!!  NO DATA PRESENT  !!");
// This is the box that follows once sections are counted but no work file (PRNFILE.TMP) exists in
// the program folder.
const QString kNoDataAtAll = QStringLiteral("BOX|Hint : Open File|!!  NO DATA AT ALL  !!");
const QString kNotAvailable = QStringLiteral("BOX||This function is not available in this version.");

// Types the characters one by one as key presses carrying their text.
void TypeText(QWidget* w, const QString& text)
{
    // Each character goes out as a press and a release with key code 0 and the character as the
    // event text. The line edit therefore gets it as typed text, which is how Greek letters or the
    // euro sign reach the box's own input filter without a matching key.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// The events of a capture without the beeps.
QStringList WithoutBeeps(const MessageCapture& c)
{
    // Every "BEEP" is dropped and every "SOUND|..." event becomes plain "SOUND", so the order of
    // sounds and boxes can be compared whichever sound played. Example: {"BEEP", "SOUND|a",
    // "BOX|t|x"} gives {"SOUND", "BOX|t|x"}.
    QStringList out;
    for (const QString& e : c.events())
        if (e != QLatin1String("BEEP"))
            out << (e.startsWith(QLatin1String("SOUND|")) ? QStringLiteral("SOUND") : e);
    return out;
}

// The small network of the calculation tests: two air coolers on one suction line.
enginefx::Project SmallNetwork(float capacityFactor)
{
    using enginefx::Section;
    // Only the two cooler capacities are scaled, 10 and 5 at factor 1. At factor 100 they become
    // 1000 and 500, which the Calc test uses for a load no tube can carry.
    enginefx::Project p;
    p.Suction = {Section{1, QStringLiteral("COM"), 0, false, 20}, Section{2, QStringLiteral("1"), 10 * capacityFactor, true, 10},
                 Section{3, QStringLiteral("1"), 5 * capacityFactor, true, 15}};
    p.DischargeLength = 5;
    return p;
}

// The object names of the modal windows that show while `action` runs, each closed at once.
QMdiSubWindow* MenuWindowOf(QWidget* menu)
{
    // The menu form lives inside an MDI sub-window, so its parent widget is that sub-window; the
    // cast yields null when the parent is anything else.
    return qobject_cast<QMdiSubWindow*>(menu->parentWidget());
}

// A 10 ms timer polls for the active modal widget while `action` runs. A modal exec spins a nested
// event loop that keeps firing this timer, so every modal window that opens in turn is recorded by
// object name, in order of appearance, and then closed.
QStringList ModalFormsOf(const std::function<void()>& action)
{
    QStringList seen;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&seen] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            seen << modal->objectName();
            modal->close();
        }
    });
    closer.start(10);
    action();
    // The timer is stopped before returning, so it cannot fire after `seen` goes out of scope.
    closer.stop();
    return seen;
}

} // namespace

// Test slots for the menu form and its commands. Each one builds its own temporary program folder
// and menu form, then drives actions, buttons and keys, and checks the captured message boxes, the
// shared project state and the work files.
class TestCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs init before every test function and every data row. It passes ResetShell the
    // address of m_endCalls and then zeroes it; the Exit and print tests read that counter as the
    // number of times the program was ended.
    void init() { ResetShell(&m_endCalls); m_endCalls = 0; }
    void cleanup() { ResetShell(); }

    // The settings file holds a single line: the program folder followed by DVFILES/, wrapped in
    // double quotes, encoded in code page 1253 and ended with CR LF. folder.path() already ends in
    // a separator, so "/tmp/x/" gives "\"/tmp/x/DVFILES/\"\r\n".
    void menuLoadCreatesTheSettingsFile()
    {
        TempProgramFolder folder;
        FrmBsMnu* menu = BringUpMenuForm();
        QVERIFY(menu);
        QCOMPARE(FileBytes(folder.file(QStringLiteral("~navo.dvf"))),
                 EncodeCp1253(QLatin1Char('"') + folder.path() + QStringLiteral("DVFILES/\"")) + "\r\n");
        // The load also fills the shared state: the pattern for project files and the program
        // folder itself.
        QCOMPARE(TheState().FilePattern, QStringLiteral("*.DVF"));
        QCOMPARE(TheState().AppFolder, folder.path());
        SaveGrab(menu, QStringLiteral("menuform.png"));

        // Every control shown, for a look at the whole form.
        menu->TxtEpik->show();
        menu->TxtThema->show();
        menu->TxtThema->setText(QStringLiteral("Cold store of the harbour"));
        menu->CmdTitlos->show();
        menu->SSCmdCalc->show();
        menu->Shape1->show();
        menu->SetResultsButtonVisible(true);
        menu->SetWaitLabelsVisible(true);
        menu->SSOption1->show();
        menu->SSOption2->show();
        SaveGrab(menu, QStringLiteral("menuform-all.png"));
        menu->SetResultsButtonVisible(false);
        menu->SetProblemLabelVisible(true);
        SaveGrab(menu, QStringLiteral("menuform-problem.png"));
    }

    void menuLoadLeavesAnExistingSettingsFileAlone()
    {
        TempProgramFolder folder;
        // A settings file that already points somewhere else must survive the load byte for byte;
        // the load only writes the file when none exists.
        const QByteArray mine("\"/somewhere/else/DVFILES/\"\r\n");
        QVERIFY(folder.write(QStringLiteral("~navo.dvf"), mine));
        BringUpMenuForm();
        QCOMPARE(FileBytes(folder.file(QStringLiteral("~navo.dvf"))), mine);
    }

    void commandLineFolder_data()
    {
        // The command-line text is either a temporary folder that exists, or a missing folder
        // beneath it, given with or without a trailing slash.
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("withSlash");
        QTest::newRow("existing folder") << true << false;
        QTest::newRow("existing folder with slash") << true << true;
        QTest::newRow("missing folder") << false << false;
    }

    void commandLineFolder()
    {
        QFETCH(bool, exists);
        QFETCH(bool, withSlash);
        TempProgramFolder folder;
        QTemporaryDir other;
        const QString target = exists ? other.path() : other.path() + QStringLiteral("/missing");
        // With the slash the text is "/tmp/abc/", yet the expected file content still holds a
        // single "/DVFILES/". The load must therefore not double the separator when it joins the
        // folder and DVFILES.
        SetCommandLineText(withSlash ? target + QLatin1Char('/') : target);
        MessageCapture capture;

        BringUpMenuForm();
        const QString inTarget = target + QStringLiteral("/~navo.dvf");
        if (exists) {
            // Joined with a separator; the settings file goes into that folder.
            QCOMPARE(FileBytes(inTarget), EncodeCp1253(QLatin1Char('"') + target + QStringLiteral("/DVFILES/\"")) + "\r\n");
            QVERIFY(!QFileInfo::exists(folder.file(QStringLiteral("~navo.dvf"))));
            // An existing folder gets no message box, and the program folder gets no settings file
            // of its own.
            QCOMPARE(capture.boxes().size(), 0);
        } else {
            // Refused with a message; nothing is made from the text, the program folder serves.
            QCOMPARE(capture.boxes().size(), 1);
            // The one message box names the refused text. No folder is created from that text, and
            // the settings file falls back to the program folder.
            QVERIFY(capture.boxes().first().text.contains(target));
            QVERIFY(!QFileInfo::exists(target));
            QVERIFY(QFileInfo::exists(folder.file(QStringLiteral("~navo.dvf"))));
        }
        // In every row the program folder in the state stays the temporary program folder; only
        // the place of the settings file follows the command line.
        QCOMPARE(TheState().AppFolder, folder.path());
    }

    // Each command with no sections shows "NO DATA PRESENT" only; with sections but no
    // work file it reaches "NO DATA AT ALL", with the sound before or after as its
    // checks are ordered.
    void commandChecksInOrder_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("soundBeforeWorkFileCheck");
        // The suction command is the single one whose sound comes after the work-file check, so on
        // failure it shows the box with no sound first.
        QTest::newRow("intro") << QStringLiteral("Mnu_PRCOR_Intro") << true;
        QTest::newRow("suction") << QStringLiteral("Mnu_PRCOR_LinesS") << false;
        QTest::newRow("discharge") << QStringLiteral("Mnu_PRCOR_LinesD") << true;
        QTest::newRow("liquid") << QStringLiteral("Mnu_PRCOR_LinesL") << true;
        QTest::newRow("coolers") << QStringLiteral("Mnu_PRCOR_Coolers") << true;
        QTest::newRow("print data") << QStringLiteral("Mnu_Prn_Data") << true;
        QTest::newRow("print results") << QStringLiteral("Mnu_Prn_Results") << true;
    }

    void commandChecksInOrder()
    {
        QFETCH(QString, item);
        QFETCH(bool, soundBeforeWorkFileCheck);
        TempProgramFolder folder;
        FrmBsMnu* menu = BringUpMenuForm();
        // With sound switched on (-1 here) the commands emit SOUND events, and the second half of
        // the test expects to see them.
        TheState().SoundOn = -1;
        MessageCapture capture;

        Item(menu, item)->trigger();
        // No sections yet: the command stops at its first check, which gives one box and four
        // beeps, and never reaches the sound or the work-file check.
        QCOMPARE(WithoutBeeps(capture), QStringList{kNoDataPresent});
        QCOMPARE(capture.beeps(), 4);

        capture.clear();
        // Both section counters are set but no work file is written, so the command passes the
        // first check and stops at the work-file check.
        TheState().SectionCount = TheState().SectionCount2 = 3;
        Item(menu, item)->trigger();
        const QStringList expected = soundBeforeWorkFileCheck ? QStringList{QStringLiteral("SOUND"), kNoDataAtAll}
                                                              : QStringList{kNoDataAtAll};
        QCOMPARE(WithoutBeeps(capture), expected);
        // A command that is refused must not leave an empty work file behind.
        QVERIFY(!QFileInfo::exists(folder.file(QStringLiteral("PRNFILE.TMP"))));
    }

    void menuItemsAsTabled_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        // Each row holds object name, caption and shortcut. An empty shortcut means the action has
        // none, because an empty QKeySequence prints as "" in PortableText.
        const char* rows[][3] = {
            {"Mnu_File_Title", "&Subject-Title of Current Project", "Ctrl+T"},
            {"Mnu_File_New", "&Insert Data", "Ctrl+D"},
            {"Mnu_File_Open", "&Open File", "Ctrl+O"},
            {"Mnu_File_Save", "&Save As", "Ctrl+S"},
            {"Mnu_File_NewStudy", "&New Project", "Ctrl+N"},
            {"Mnu_File_RecentFiles", "Recent Files ...", "Ctrl+F2"},
            {"Mnu_File_Quit", "&Exit Program", "Ctrl+X"},
            {"Mnu_PRCOR_Intro", "Introductory Data Presentation and Correction", ""},
            {"Mnu_PRCOR_LinesS", "Suction Lines", ""},
            {"Mnu_PRCOR_LinesD", "Discharge Line", ""},
            {"Mnu_PRCOR_LinesL", "Liquid Lines", ""},
            {"Mnu_PRCOR_Coolers", "Presentation and Correction od Air Coolers Data", ""},
            {"Mnu_Prn_Data", "&Data Print", ""},
            {"Mnu_Prn_Results", "&Results Print", ""},
            {"Mnu_CalcL", "Automatic Calculation of Pipes Diameters", ""},
            {"mnuPUForm_Thema", "Subject-Title of Current Project", ""},
            {"mnuPUForm_Open", "Open File...", ""},
            {"mnuPUForm_Save", "Save As File...", ""},
        };
        for (const auto& r : rows)
            QTest::newRow(r[0]) << QString::fromUtf8(r[0]) << QString::fromUtf8(r[1]) << QString::fromUtf8(r[2]);
    }

    void menuItemsAsTabled()
    {
        QFETCH(QString, item);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        // The form is built on the stack, without loading the program, so this proves the actions
        // and their texts exist from construction on.
        FrmBsMnu menu;
        QAction* a = menu.findChild<QAction*>(item);
        QVERIFY(a);
        QCOMPARE(a->text(), caption);
        QCOMPARE(a->shortcut().toString(QKeySequence::PortableText), shortcut);
    }

    void rightButtonAndDoubleClick()
    {
        TempProgramFolder folder;
        FrmBsMnu* menu = BringUpMenuForm();
        // A right click on Label7 opens the form's pop-up menu. QTRY_VERIFY keeps polling because
        // the pop-up may show only after further events.
        QTest::mouseClick(menu->Label7, Qt::RightButton);
        QTRY_VERIFY(menu->mnuPUForm->isVisible());
        menu->mnuPUForm->hide();

        bool versionShown = false;
        // The zero-delay timer fires inside the nested loop of the modal version box, since
        // mouseDClick does not return until that box closes. It records whether the box is FrmVers
        // and sends Escape to close it.
        QTimer::singleShot(0, [&versionShown] {
            QWidget* box = QApplication::activeModalWidget();
            versionShown = box && box->objectName() == QLatin1String("FrmVers");
            if (box)
                QTest::keyClick(box, Qt::Key_Escape);
        });
        // The double click lands 5 px in from the bottom-left corner of the form, the spot that
        // opens the version box.
        QTest::mouseDClick(menu, Qt::LeftButton, {}, QPoint(5, menu->height() - 5));
        QVERIFY(versionShown);
    }

    void rightClickMenuReachesTheCommands()
    {
        TempProgramFolder folder;
        FrmBsMnu* menu = BringUpMenuForm();
        MessageCapture capture;
        int reached = 0;
        // These are the seven right-click items that lead to the data and print commands; with no
        // sections, each must end at the same first check as its menu twin.
        for (const char* name : {"mnuPUForm_Intro", "mnuPUForm_Suction", "mnuPUForm_Liquid", "mnuPUForm_Discharge",
                                 "mnuPUForm_Coolers", "mnuPUForm_PrintD", "mnuPUForm_PrintR"}) {
            capture.clear();
            QAction* a = menu->mnuPUForm->findChild<QAction*>(QString::fromLatin1(name));
            QVERIFY2(a, name);
            a->trigger();
            // The bool result of the comparison adds 1 for each item that reached its command.
            reached += WithoutBeeps(capture) == QStringList{kNoDataPresent};
        }
        QCOMPARE(reached, 7);
    }

    void lineCommandsStartAtTheirFirstRecord_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("record");
        // Each row holds the command, the line kind it sets, and the record it opens on. Over the
        // seven written records, suction starts at record 1, discharge at 4 and liquid at 5.
        QTest::newRow("suction") << QStringLiteral("Mnu_PRCOR_LinesS") << 1 << 1;
        QTest::newRow("discharge") << QStringLiteral("Mnu_PRCOR_LinesD") << 2 << 4;
        QTest::newRow("liquid") << QStringLiteral("Mnu_PRCOR_LinesL") << 3 << 5;
    }

    void lineCommandsStartAtTheirFirstRecord()
    {
        QFETCH(QString, item);
        QFETCH(int, kind);
        QFETCH(int, record);
        TempProgramFolder folder;
        FrmBsMnu* menu = BringUpMenuForm();
        QVERIFY(WriteSections(folder, 7));
        ProjectState& st = TheState();
        // The counters start at 1 on purpose; the command recounts them from the work file, and
        // afterwards both must read 3.
        st.SectionCount = st.SectionCount2 = 1;
        MessageCapture capture;

        // The section editor opens on the command's first record; closed here unchanged.
        bool editorShown = false;
        // This closer polls every 5 ms, and it rejects only the FrmLines section editor, so any
        // other modal would stay open and hold up the trigger.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&editorShown] {
            auto* editor = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (editor && editor->objectName() == QLatin1String("FrmLines")) {
                editorShown = true;
                editor->done(QDialog::Rejected);
            }
        });
        closer.start(5);
        Item(menu, item)->trigger();
        closer.stop();
        QVERIFY(editorShown);
        QCOMPARE(WithoutBeeps(capture), QStringList{});
        // The command leaves the state in entry mode (-1) on its kind and first record, and it
        // makes the title box read-only while editing goes on.
        QCOMPARE(st.EntryMode, qint16(-1));
        QCOMPARE(st.CurrentLineKind, qint16(kind));
        QCOMPARE(st.CurrentRecord, qint16(record));
        QCOMPARE(st.SectionCount, qint16(3));
        QCOMPARE(st.SectionCount2, qint16(3));
        QVERIFY(menu->TxtThema->isReadOnly());
        SectionRecord fifth;
        QVERIFY(ReadSectionRecord(folder.file(QStringLiteral("PRNFILE.TMP")), 5, fifth));
        // Only the liquid command leaves record 5, its first record, named "  1/REC"; the suction
        // and discharge runs must not write that name.
        QCOMPARE(fifth.SectionName == QStringLiteral("  1/REC"), kind == 3);
    }

    void damagedWorkFileGetsAMessage_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("suction") << QStringLiteral("Mnu_PRCOR_LinesS");
        QTest::newRow("liquid") << QStringLiteral("Mnu_PRCOR_LinesL");
        QTest::newRow("print data") << QStringLiteral("Mnu_Prn_Data");
        // An empty row stands for the results button in place of a menu item, so the same damaged
        // file is also checked on that path.
        QTest::newRow("results") << QString();
    }

    void damagedWorkFileGetsAMessage()
    {
        QFETCH(QString, item);
        TempProgramFolder folder;
        FrmBsMnu* menu = BringUpMenuForm();
        // Because 1000 bytes of 'x' cannot be read as section records, each path must show one "!!
        // ATTENTION !!" box and leave the file exactly as it was.
        const QByteArray damaged(1000, 'x');
        QVERIFY(folder.write(QStringLiteral("PRNFILE.TMP"), damaged));
        TheState().SectionCount = TheState().SectionCount2 = 1;
        MessageCapture capture;

        if (item.isEmpty())
            menu->SSCmdResPres->click();
        else
            Item(menu, item)->trigger();
        QCOMPARE(capture.boxes().size(), 1);
        QCOMPARE(capture.boxes().first().title, QStringLiteral("!! ATTENTION !!"));
        QCOMPARE(FileBytes(folder.file(QStringLiteral("PRNFILE.TMP"))), damaged);
    }

    void liquidCommandRefusesAWorkFileWithoutLiquidSections()
    {
        TempProgramFolder folder;
        FrmBsMnu* menu = BringUpMenuForm();
        // A single written record gives the work file no liquid section, so the liquid command
        // must refuse it with one box and write nothing.
        QVERIFY(WriteSections(folder, 1));
        const QByteArray before = FileBytes(folder.file(QStringLiteral("PRNFILE.TMP")));
        TheState().SectionCount = TheState().SectionCount2 = 1;
        MessageCapture capture;
        menu->Mnu_PRCOR_LinesL->trigger();
        QCOMPARE(capture.boxes().size(), 1);
        QCOMPARE(FileBytes(folder.file(QStringLiteral("PRNFILE.TMP"))), before);
    }

    void exitQuestion_data()
    {
        QTest::addColumn<int>("modified");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<bool>("ends");
        // Each row holds the DataModified flag, the Yes/No answer given, the number of boxes
        // expected, and whether the program ends. With nothing unsaved no question is asked, so
        // the answer is never used.
        QTest::newRow("nothing unsaved") << 0 << int(AnswerNo) << 0 << true;
        QTest::newRow("unsaved, no") << -1 << int(AnswerNo) << 1 << false;
        QTest::newRow("unsaved, yes") << -1 << int(AnswerYes) << 1 << true;
    }

    void exitQuestion()
    {
        QFETCH(int, modified);
        QFETCH(int, answer);
        QFETCH(int, boxes);
        QFETCH(bool, ends);
        TempProgramFolder folder;
        FrmBsMnu* menu = BringUpMenuForm();
        QVERIFY(WriteSections(folder, 7));
        // Two further work files are created: COILS.TMP is removed on exit together with
        // PRNFILE.TMP, while ERRFILE.@@@ has to remain.
        QVERIFY(folder.write(QStringLiteral("COILS.TMP"), "x"));
        QVERIFY(folder.write(QStringLiteral("ERRFILE.@@@"), "x"));
        TheState().DataModified = qint16(modified);
        MessageCapture capture;
        capture.setYesNoAnswer(answer);

        menu->Mnu_File_Quit->trigger();
        QCOMPARE(capture.boxes().size(), boxes);
        if (boxes) {
            // The unsaved-data question is a stop-style Yes/No box that comes with four beeps.
            QCOMPARE(capture.boxes().first().style, int(MsgStopYesNo));
            QCOMPARE(capture.beeps(), 4);
        }
        QCOMPARE(m_endCalls, ends ? 1 : 0);
        // When the program ends its work files are deleted; when the user answers No they all
        // stay.
        QCOMPARE(QFileInfo::exists(folder.file(QStringLiteral("PRNFILE.TMP"))), !ends);
        QCOMPARE(QFileInfo::exists(folder.file(QStringLiteral("COILS.TMP"))), !ends);
        // The error list deletes its own file.
        QVERIFY(QFileInfo::exists(folder.file(QStringLiteral("ERRFILE.@@@"))));
    }

    void resultsButtonNeedsAllFourFlags_data()
    {
        QTest::addColumn<QList<int>>("flags");
        QTest::addColumn<bool>("shown");
        // The state flags are set before the menu load because the load decides the visibility of
        // the results button. Three of four set to -1 is not enough.
        QTest::newRow("three") << QList<int>{-1, -1, -1, 0} << false;
        QTest::newRow("none") << QList<int>{0, 0, 0, 0} << false;
        QTest::newRow("all") << QList<int>{-1, -1, -1, -1} << true;
    }

    void resultsButtonNeedsAllFourFlags()
    {
        QFETCH(QList<int>, flags);
        QFETCH(bool, shown);
        TempProgramFolder folder;
        for (int i = 0; i < 4; ++i)
            TheState().ResultsFlags[size_t(i)] = qint16(flags.at(i));
        FrmBsMnu* menu = BringUpMenuForm();
        // The button and its frame show and hide together.
        QCOMPARE(!menu->SSCmdResPres->isHidden(), shown);
        QCOMPARE(!menu->Shape_Res->isHidden(), shown);
    }

    void resultsButtonNamesTheFirstLiquidSection()
    {
        TempProgramFolder folder;
        FrmBsMnu* menu = BringUpMenuForm();
        // Nine records are written; clicking the results button recounts the sections to 4 and
        // moves the current record to 6, the first liquid record, and writes "  1/REC" into it.
        QVERIFY(WriteSections(folder, 9, true));
        MessageCapture capture;
        menu->SSCmdResPres->click();
        QCOMPARE(TheState().SectionCount, qint16(4));
        QCOMPARE(TheState().CurrentRecord, qint16(6));
        SectionRecord sixth;
        QVERIFY(ReadSectionRecord(folder.file(QStringLiteral("PRNFILE.TMP")), 6, sixth));
        QCOMPARE(sixth.SectionName, QStringLiteral("  1/REC"));
        // Then the suction results screen opens.
        QCOMPARE(WithoutBeeps(capture), QStringList());
        QVERIFY(LoadedResultsScreens().S);
        // The results screens are closed so the next test starts without any.
        CloseResultsScreens();
    }

    void printResultsRefusedWhileTheProblemLabelShows()
    {
        TempProgramFolder folder;
        FrmBsMnu* menu = BringUpMenuForm();
        QVERIFY(WriteSections(folder, 7));
        TheState().SectionCount = TheState().SectionCount2 = 3;
        // While the problem label shows, print results is refused with its own box before any
        // other check runs.
        menu->SetProblemLabelVisible(true);
        MessageCapture capture;
        menu->Mnu_Prn_Results->trigger();
        QCOMPARE(WithoutBeeps(capture), QStringList{QStringLiteral("BOX|! ATTENTION !|! NO RESULTS !")});
    }

    void printWritesTheOwnerAndMarksAnUnsavedProject_data()
    {
        QTest::addColumn<QString>("ownerLine");
        QTest::addColumn<QString>("client");
        // The client is whatever follows the first colon, leading space kept ("Manager: name"
        // gives " name"). A line without a colon is taken whole, and an empty line gives an empty
        // client.
        QTest::newRow("label and name") << QStringLiteral("Manager: J. Papadopoulos") << QStringLiteral(" J. Papadopoulos");
        QTest::newRow("no colon") << QStringLiteral("J. Papadopoulos") << QStringLiteral("J. Papadopoulos");
        QTest::newRow("empty") << QString() << QString();
    }

    void printWritesTheOwnerAndMarksAnUnsavedProject()
    {
        QFETCH(QString, ownerLine);
        QFETCH(QString, client);
        TempProgramFolder folder;
        FrmBsMnu* menu = BringUpMenuForm();
        QVERIFY(WriteSections(folder, 7));
        ProjectState& st = TheState();
        st.SectionCount = st.SectionCount2 = 3;
        st.ClientLine = ownerLine;
        MessageCapture capture;
        // The print dialog opens modally; close it as a user would.
        bool dialogShown = false;
        QTimer closer;
        closer.setInterval(10);
        // This polls every 10 ms for the FrmPRNR1 print dialog and closes it; the trigger returns
        // only after that.
        QObject::connect(&closer, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (box && box->objectName() == QLatin1String("FrmPRNR1")) {
                dialogShown = true;
                box->close();
            }
        });
        closer.start();
        menu->Mnu_Prn_Data->trigger();
        closer.stop();
        QVERIFY(dialogShown);
        QVERIFY(WithoutBeeps(capture).isEmpty());
        // A data print marks the project as modified, sets print kind 1 and sets the Excel flag to
        // -1.
        QCOMPARE(st.DataModified, qint16(-1));
        QCOMPARE(st.PrintKind, qint16(1));
        QCOMPARE(st.PrintByExcel, qint16(-1));
        // Even an empty owner line leaves the client name in the state non-empty.
        QVERIFY(!st.ClientName.isEmpty());
        QVector<SectionRecord> recs;
        QVERIFY(ReadSectionFile(folder.file(QStringLiteral("PRNFILE.TMP")), recs));
        // Each record's client field matches once trimmed, and the first record's field begins
        // with the client exactly as extracted, so the field is padded only at its end.
        for (const SectionRecord& r : recs)
            QCOMPARE(r.Client.trimmed(), client.trimmed());
        QVERIFY(recs.first().Client.startsWith(client));
    }

    // A saved project whose owner the print writes over with another: changed, as after any
    // edit (Exit asks, and Save As keeps the new owner). The owner it holds already, or an
    // owner line without a name, changes nothing: neither the mark nor the work file's bytes.
    void printMarksASavedProjectChangedWhenItsOwnerChanges_data()
    {
        QTest::addColumn<QString>("ownerLine");
        QTest::addColumn<bool>("changed");
        QTest::newRow("another owner") << QStringLiteral("Manager: M. Duval") << true;
        QTest::newRow("its own owner") << QStringLiteral("Manager:J. Papadopoulos") << false;
        QTest::newRow("no name") << QStringLiteral("Manager:") << false;
    }

    void printMarksASavedProjectChangedWhenItsOwnerChanges()
    {
        QFETCH(QString, ownerLine);
        QFETCH(bool, changed);
        TempProgramFolder folder;
        FrmBsMnu* menu = BringUpMenuForm();
        // Each of the seven records carries the same owner. DataPresent set to -1 and a project
        // path make this a saved project.
        QVector<SectionRecord> recs = MakeSections(7);
        for (SectionRecord& r : recs)
            r.Client = QStringLiteral("J. Papadopoulos");
        const QString work = folder.file(QStringLiteral("PRNFILE.TMP"));
        QVERIFY(WriteSectionFile(work, recs));
        const QByteArray before = FileBytes(work);
        ProjectState& st = TheState();
        st.SectionCount = st.SectionCount2 = 3;
        st.DataPresent = -1;
        st.ProjectPath = folder.file(QStringLiteral("PLANT.DVF"));
        st.ClientLine = ownerLine;
        MessageCapture capture;
        capture.setYesNoAnswer(AnswerNo);
        // Apart from the print dialog no modal window may appear, so an unchanged owner raises no
        // question or box.
        const QStringList dialogs = ModalFormsOf([menu] { menu->Mnu_Prn_Data->trigger(); });
        QCOMPARE(dialogs, QStringList{QStringLiteral("FrmPRNR1")});
        QCOMPARE(st.DataModified, qint16(changed ? -1 : 0));
        if (!changed)
            QCOMPARE(FileBytes(work), before);
        QVERIFY(ReadSectionFile(work, recs));
        QCOMPARE(recs.last().Client.trimmed(), changed ? QStringLiteral("M. Duval") : QStringLiteral("J. Papadopoulos"));
        // Exit closes the circle: a changed owner brings the unsaved-data question, answered No so
        // nothing ends, while an unchanged one ends the program with no box.
        menu->Mnu_File_Quit->trigger();
        QCOMPARE(capture.boxes().size(), changed ? 1 : 0);
        QCOMPARE(m_endCalls, changed ? 0 : 1);
    }

    void titleBoxTakesAtMost78Characters()
    {
        TempProgramFolder folder;
        FrmBsMnu* menu = BringUpMenuForm();
        // The title command makes the box editable. At 78 characters one more key is refused,
        // Backspace gives 77, and a new key brings it back to 78.
        menu->Mnu_File_Title->trigger();
        QLineEdit* box = menu->TxtThema;
        QVERIFY(!box->isReadOnly());
        box->setText(QString(78, QLatin1Char('A')));
        box->setCursorPosition(78);
        QTest::keyClick(box, Qt::Key_B);
        QCOMPARE(box->text().size(), 78);
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text().size(), 77);
        QTest::keyClick(box, Qt::Key_B);
        QCOMPARE(box->text().size(), 78);

        box->clear();
        // Greek letters typed as text are accepted, which the code page allows.
        TypeText(box, QStringLiteral("Ψυκτικός θάλαμος"));
        QCOMPARE(box->text(), QStringLiteral("Ψυκτικός θάλαμος"));
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        // Neither Ctrl+V nor Shift+Insert changes the box, as the final compare shows: pasting is
        // refused.
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        TypeText(box, QStringLiteral("€✓")); // the tick is not in the code page
        // The euro sign is accepted and the tick is dropped, so only characters of the code page
        // get through.
        QCOMPARE(box->text(), QStringLiteral("Ψυκτικός θάλαμος€"));
    }

    // Enter in the title box accepts the title typed, as its button does.
    void enterAcceptsTheTitle()
    {
        TempProgramFolder folder;
        FrmBsMnu* menu = BringUpMenuForm();
        QVERIFY(WriteSections(folder, 7));
        MessageCapture capture;
        menu->Mnu_File_Title->trigger();
        menu->TxtThema->selectAll();
        // selectAll lets the typed text replace whatever title the box already holds.
        TypeText(menu->TxtThema, QStringLiteral("Plant 3"));
        QTest::keyClick(menu->TxtThema, Qt::Key_Return);
        QCOMPARE(TheState().ProjectTitle, QStringLiteral("Plant 3"));
        QVERIFY(menu->CmdTitlos->isHidden());
        QVERIFY(menu->TxtThema->isReadOnly());
        QCOMPARE(menu->LblThema->text(), QStringLiteral("Plant 3"));
        QVector<SectionRecord> recs;
        QVERIFY(ReadSectionFile(folder.file(QStringLiteral("PRNFILE.TMP")), recs));
        QCOMPARE(recs.first().Thema.trimmed(), QStringLiteral("Plant 3"));
    }

    void acceptingTheTitleWritesEveryRecord()
    {
        TempProgramFolder folder;
        FrmBsMnu* menu = BringUpMenuForm();
        QVERIFY(WriteSections(folder, 7));
        MessageCapture capture;

        menu->Mnu_File_Title->trigger();
        // A title of blanks only is refused with a box and accepted nowhere.
        menu->TxtThema->setText(QStringLiteral("   "));
        menu->CmdTitlos->click();
        QCOMPARE(WithoutBeeps(capture), QStringList{QStringLiteral("BOX||!! Enter a Subject-Title for your Project !!")});

        // Surrounding blanks are trimmed before the title is stored, shown in the label and
        // written.
        menu->TxtThema->setText(QStringLiteral("  Plant 2  "));
        menu->CmdTitlos->click();
        QCOMPARE(TheState().ProjectTitle, QStringLiteral("Plant 2"));
        QVERIFY(menu->TxtThema->isHidden());
        QVERIFY(menu->CmdTitlos->isHidden());
        QVERIFY(!menu->LblThema->isHidden());
        QCOMPARE(menu->LblThema->text(), QStringLiteral("Plant 2"));
        QVector<SectionRecord> recs;
        QVERIFY(ReadSectionFile(folder.file(QStringLiteral("PRNFILE.TMP")), recs));
        // The title is written into every one of the seven records, not only the first.
        QCOMPARE(recs.size(), 7);
        for (const SectionRecord& r : recs)
            QCOMPARE(r.Thema.trimmed(), QStringLiteral("Plant 2"));
    }

    void newProjectAsksBeforeUnsavedDataGo_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("reset");
        // "keep" answers No and must leave the work file, the counters, the path and the results
        // button as they were; "drop" answers Yes and must reset all of them.
        QTest::newRow("keep") << int(AnswerNo) << false;
        QTest::newRow("drop") << int(AnswerYes) << true;
    }

    void newProjectAsksBeforeUnsavedDataGo()
    {
        QFETCH(int, answer);
        QFETCH(bool, reset);
        TempProgramFolder folder;
        FrmBsMnu* menu = BringUpMenuForm();
        QVERIFY(WriteSections(folder, 7, true));
        ProjectState& st = TheState();
        st.DataPresent = -1;
        st.DataModified = -1;
        st.SectionCount = st.SectionCount2 = 3;
        st.ProjectPath = folder.file(QStringLiteral("PLANT.DVF"));
        menu->SetResultsButtonVisible(true);
        MessageCapture capture;
        capture.setYesNoAnswer(answer);

        menu->Mnu_File_NewStudy->trigger();
        QCOMPARE(capture.boxes().size(), 1);
        QCOMPARE(QFileInfo::exists(folder.file(QStringLiteral("PRNFILE.TMP"))), !reset);
        QCOMPARE(st.SectionCount, qint16(reset ? 0 : 3));
        QCOMPARE(st.ProjectPath.isEmpty(), reset);
        QCOMPARE(menu->SSCmdResPres->isHidden(), reset);
        // Both answers leave StatusCode at 0.
        QCOMPARE(st.StatusCode, qint16(0));
    }

    void shiftEscTogglesCopyAndFolderButtons()
    {
        TempProgramFolder folder;
        FrmBsMnu* menu = BringUpMenuForm();
        QVERIFY(!menu->CmdFF->isHidden());
        // Shift+Esc hides the folder and copy buttons. Ctrl+Shift+Esc, sent to a child option
        // button, brings them back, so the form's key handling also sees keys aimed at its
        // children.
        QTest::keyClick(menu, Qt::Key_Escape, Qt::ShiftModifier);
        QVERIFY(menu->CmdFF->isHidden());
        QVERIFY(menu->CmdCopyFiles->isHidden());
        QTest::keyClick(menu->Opt_ErgUp, Qt::Key_Escape, Qt::ShiftModifier | Qt::ControlModifier);
        QVERIFY(!menu->CmdFF->isHidden());
        QVERIFY(!menu->CmdCopyFiles->isHidden());
    }

    void calcButtonStaysWhenTheRunFails()
    {
        TempProgramFolder folder;
        // CalcState is set to -1 before the load, so the menu form shows the Calc button and its
        // frame at load time.
        TheState().CalcState = -1;
        FrmBsMnu* menu = BringUpMenuForm();
        QVERIFY(!menu->SSCmdCalc->isHidden());
        QVERIFY(!menu->Shape1->isHidden());
        menu->SetProblemLabelVisible(true);
        // Without sections the run ends at the error list: close it when it shows.
        QTimer closer;
        int listsClosed = 0;
        // Without sections the run ends at a modal error list; every modal is closed and counted,
        // and exactly one must have appeared.
        QObject::connect(&closer, &QTimer::timeout, [&listsClosed] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modal->close();
                ++listsClosed;
            }
        });
        closer.start(10);
        QTest::keyClick(menu, Qt::Key_F9, Qt::ControlModifier);
        closer.stop();
        QCOMPARE(listsClosed, 1);
        // The project still needs its calculation: the button stays for the next try.
        QVERIFY(!menu->SSCmdCalc->isHidden());
        QVERIFY(!menu->Shape1->isHidden());
        // The run hides the problem label that was shown before it, yet CalcState stays -1 because
        // nothing was sized.
        QVERIFY(menu->LblPROBLEM->isHidden());
        QCOMPARE(TheState().CalcState, qint16(-1));
    }

    // Calc on a revived project that was never calculated: the wait labels go, and either
    // the results button shows or the user is told that no tube is large enough.
    void calcOnARevivedProject_data()
    {
        QTest::addColumn<float>("capacityFactor");
        QTest::addColumn<bool>("sized");
        // Factor 1 sizes the small network; factor 100 raises the coolers to 1000 and 500, more
        // than any tube carries.
        QTest::newRow("sized") << 1.0f << true;
        QTest::newRow("no tube large enough") << 100.0f << false;
    }

    void calcOnARevivedProject()
    {
        QFETCH(float, capacityFactor);
        QFETCH(bool, sized);
        TempProgramFolder folder;
        FrmBsMnu* menu = ReviveProject(folder, SmallNetwork(capacityFactor));
        QVERIFY(menu);
        // Not calculated yet: the Calc button is offered.
        QCOMPARE(TheState().CalcState, qint16(-1));
        QVERIFY(!menu->SSCmdCalc->isHidden());
        QVERIFY(!menu->Shape1->isHidden());

        MessageCapture capture;
        QTest::keyClick(menu, Qt::Key_F9, Qt::ControlModifier);
        // The button stays for another run; its frame, the mark of a project to calculate,
        // goes once the project is sized.
        QVERIFY(!menu->SSCmdCalc->isHidden());
        QCOMPARE(menu->Shape1->isHidden(), sized);
        // A sized run sets CalcState to 10; a failed one keeps -1.
        QCOMPARE(TheState().CalcState, qint16(sized ? 10 : -1));
        for (QLabel* l : {menu->Label3, menu->Label4, menu->Label5, menu->Label6})
            QVERIFY(l->isHidden());
        QVector<SectionRecord> recs;
        QVERIFY(ReadSectionFile(folder.file(QStringLiteral("PRNFILE.TMP")), recs));
        if (sized) {
            // On success no box appears, StatusCode is 0, all four results flags are set, the
            // results button shows, and the first record gets a nominal diameter.
            QCOMPARE(BoxTexts(capture), QStringList());
            QCOMPARE(TheState().StatusCode, qint16(0));
            QVERIFY(TheState().allResultsFlagsSet());
            QVERIFY(!menu->SSCmdResPres->isHidden());
            QVERIFY(!menu->Shape_Res->isHidden());
            QVERIFY(menu->LblPROBLEM->isHidden());
            QVERIFY(!recs.first().NomiDiameter.trimmed().isEmpty());
        } else {
            QCOMPARE(BoxTexts(capture),
                     QStringList{QStringLiteral("! FATAL PROBLEM !|!! ATTENTION : INSUFFICIENT Pipes' System for the "
                                                "Capacities\r \r... Check the Air-Coolers Capacities (main reason), or "
                                                "Change Pipe System ...")});
            // The failure box arrives with no beeps, StatusCode is set to -1951, and the problem
            // label shows with no results button. The first record stays without a diameter.
            QCOMPARE(capture.beeps(), 0);
            QCOMPARE(TheState().StatusCode, qint16(-1951));
            QVERIFY(menu->SSCmdResPres->isHidden());
            QVERIFY(menu->Shape_Res->isHidden());
            QVERIFY(!menu->LblPROBLEM->isHidden());
            QVERIFY(recs.first().NomiDiameter.trimmed().isEmpty());
        }
    }

    // Calc on a project whose liquid line rises so high that its static head leaves no
    // pressure for the expansion (the test refrigerant: 700 kPa at +40 °C, 200 kPa at −10 °C,
    // 1040 kg/m³ of liquid, so 60 m of riser weigh about 620 kPa): the run stops as not sized,
    // says which air cooler's liquid route cannot be held, and shows the insufficient tubes.
    void calcRefusesALiquidLineWithoutPressureForTheExpansion()
    {
        using enginefx::Section;
        TempProgramFolder folder;
        enginefx::Project p = SmallNetwork(1.0f);
        // The last liquid section takes a sixth value of 60, the riser that the comment above
        // works through.
        p.Liquid = {Section{1, QStringLiteral("REC"), 0, false, 20}, Section{2, QStringLiteral("1"), 10, true, 10},
                    Section{3, QStringLiteral("1"), 5, true, 70, 60}};
        FrmBsMnu* menu = ReviveProject(folder, p);
        QVERIFY(menu);
        const QStringList boxes = CalcBoxes(menu);
        // The two boxes arrive in order: first the liquid-line box naming the cooler and its route
        // of sections, then the general fatal box.
        QCOMPARE(boxes.size(), 2);
        QVERIFY2(boxes[0].startsWith(QStringLiteral("!! ATTENTION !!|The liquid line cannot be sized")), qPrintable(boxes[0]));
        QVERIFY2(boxes[0].contains(QStringLiteral("Air cooler 3/1 (sections 3/1, 1/REC)")), qPrintable(boxes[0]));
        QVERIFY2(boxes[1].startsWith(QStringLiteral("! FATAL PROBLEM !|")), qPrintable(boxes[1]));
        QCOMPARE(TheState().StatusCode, qint16(-1951));
        QCOMPARE(TheState().CalcState, qint16(-1));
        QVERIFY(menu->SSCmdResPres->isHidden());
        QVERIFY(!menu->LblPROBLEM->isHidden());
    }

    // Calc on a project of ammonia over a copper tube system (its material renamed since the
    // project was entered): refused with the introductory form's words, nothing sized.
    void calcRefusesAmmoniaOnCopper()
    {
        TempProgramFolder folder;
        enginefx::Project p = SmallNetwork(1.0f);
        // Only the refrigerant changes from the small network; the box quotes its name in double
        // quotes.
        p.Refrigerant = QStringLiteral("R-717");
        FrmBsMnu* menu = ReviveProject(folder, p);
        QVERIFY(menu);
        const QStringList boxes = CalcBoxes(menu);
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].contains(QStringLiteral("No Copper Tubes are permitted with Ammonia")), qPrintable(boxes[0]));
        QVERIFY2(boxes[0].contains(QStringLiteral("\"R-717\"")), qPrintable(boxes[0]));
        QCOMPARE(TheState().CalcState, qint16(-1));
        QVERIFY(menu->SSCmdResPres->isHidden());
        QVector<SectionRecord> recs;
        // The refused run writes no diameter into the work file.
        QVERIFY(ReadSectionFile(folder.file(QStringLiteral("PRNFILE.TMP")), recs));
        QVERIFY(recs.first().NomiDiameter.trimmed().isEmpty());
    }

    void calcButtonFollowsAProjectLoad()
    {
        TempProgramFolder folder;
        FrmBsMnu* menu = BringUpMenuForm();
        QVERIFY(menu->SSCmdCalc->isHidden());
        TheState().CalcState = -1;
        // On each projectLoaded signal the menu form re-reads CalcState: -1 shows the button and
        // its frame, 10 hides them.
        Q_EMIT ProjectEvents::instance().projectLoaded();
        QVERIFY(!menu->SSCmdCalc->isHidden());
        QVERIFY(!menu->Shape1->isHidden());
        TheState().CalcState = 10;
        Q_EMIT ProjectEvents::instance().projectLoaded();
        QVERIFY(menu->SSCmdCalc->isHidden());
        QVERIFY(menu->Shape1->isHidden());

        // A new project has nothing to calculate.
        TheState().CalcState = -1;
        Q_EMIT ProjectEvents::instance().projectLoaded();
        QVERIFY(!menu->SSCmdCalc->isHidden());
        MessageCapture capture;
        // New Project hides the Calc button and frame even when the state still asked for a
        // calculation.
        menu->Mnu_File_NewStudy->trigger();
        QVERIFY(menu->SSCmdCalc->isHidden());
        QVERIFY(menu->Shape1->isHidden());
    }

    // Open, Save As, the copy and the default folder reach the windows of the project
    // files from the menu, the right-click menu, the toolbar and the buttons.
    void projectFileCommandsReachTheirForms_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("form");
        // Each row holds the control's object name and the window it opens: three ways to Open,
        // three to Save As, then Copy and the default folder.
        const char* rows[][2] = {
            {"Mnu_File_Open", "FrmOpenSave"},  {"mnuPUForm_Open", "FrmOpenSave"}, {"SSCmdOpen", "FrmOpenSave"},
            {"Mnu_File_Save", "FrmFileOS"},    {"mnuPUForm_Save", "FrmFileOS"},   {"SSCmdSave", "FrmFileOS"},
            {"CmdCopyFiles", "FrmCopy"},       {"CmdFF", "FrmFF"},
        };
        for (const auto& r : rows)
            QTest::newRow(r[0]) << QString::fromLatin1(r[0]) << QString::fromLatin1(r[1]);
    }

    void projectFileCommandsReachTheirForms()
    {
        QFETCH(QString, control);
        QFETCH(QString, form);
        TempProgramFolder folder;
        FrmBsMnu* menu = BringUpMenuForm();
        QVERIFY(WriteSections(folder, 7));
        TheState().SectionCount = TheState().SectionCount2 = 3;
        MessageCapture capture;

        // A control may be an action of the menu form, a button of the menu form, or a button on
        // the main window's SSPanelD panel; it is looked up in that order.
        QAction* action = menu->findChild<QAction*>(control);
        auto* button = menu->findChild<QAbstractButton*>(control);
        if (!button)
            button = Forms().Main->SSPanelD->findChild<QAbstractButton*>(control);
        QVERIFY(action || button);
        // An action gets triggered and a button gets clicked. No message box may come first, so
        // the commands pass their checks with three sections and a work file.
        const QStringList modal = ModalFormsOf([&] { action ? action->trigger() : button->click(); });
        QCOMPARE(capture.boxes().size(), 0);
        if (form == QLatin1String("FrmFF")) {
            // The default-folder window is modeless.
            QVERIFY(modal.isEmpty());
            QWidget* ff = nullptr;
            // The modeless window is found among the visible top-level widgets and closed, so it
            // does not stay open into later tests.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == form && w->isVisible())
                    ff = w;
            QVERIFY(ff);
            ff->close();
        } else {
            // For the modal windows, the first one seen must be the expected form.
            QCOMPARE(modal.value(0), form);
        }
    }

    // After a Calc that ends on the error list and its information box, the keys of the main
    // window work at once: Ctrl+S opens the Save As window, every time, without a click first
    // (the offscreen platform, as some window managers, gives no window the activation back
    // when a box closes).
    void shortcutsWorkAfterAFailedCalc_data()
    {
        // The error list left by its button, by Enter or by Esc (which leaves without the
        // button's word on the air coolers).
        QTest::addColumn<int>("how");
        QTest::addColumn<int>("words");
        // Click uses the SSCommand1 button, Enter sends Return and Esc sends Escape. The `words`
        // column is the number of information boxes expected afterwards.
        QTest::newRow("click") << 0 << 1;
        QTest::newRow("Enter") << 1 << 1;
        QTest::newRow("Esc") << 2 << 0;
    }
    void shortcutsWorkAfterAFailedCalc()
    {
        QFETCH(int, how);
        QFETCH(int, words);
        TempProgramFolder folder;
        enginefx::Project p;
        p.Suction = {{1, "COM"}, {2, "1"}, {3, "2", 5, true}}; // section 2 feeds only one section
        // The program folder gets the shipped tables and a work file built from `p`; the start
        // form then revives it.
        QVERIFY(CopyShippedTables(folder));
        QVERIFY(WriteSectionFile(folder.file(QStringLiteral("PRNFILE.TMP")), enginefx::workRecords(p)));
        FrmBsMnu* menu = BringUpRevivedProject();
        QVERIFY(menu);
        MDIFrm* main = Forms().Main;
        MessageCapture capture;
        QStringList listed;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&listed, how] {
            // Only the first FrmErr is handled, because of the isEmpty guard, so `listed` can
            // never hold more than one entry.
            if (auto* list = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                list && list->objectName() == QLatin1String("FrmErr") && listed.isEmpty()) {
                listed << list->objectName();
                if (how == 0)
                    QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("SSCommand1")), Qt::LeftButton);
                else
                    QTest::keyClick(list->windowHandle(), how == 1 ? Qt::Key_Return : Qt::Key_Escape);
                // A list the key left up is closed without a word, which the count tells.
                QTimer::singleShot(1000, list, [list] { list->done(QDialog::Rejected); });
            }
        });
        closer.start(10);
        menu->SSCmdCalc->click();
        closer.stop();
        QCOMPARE(listed, QStringList{QStringLiteral("FrmErr")});
        QCOMPARE(capture.boxes().size(), words); // "... See, also, Air-Coolers Capacities ..."
        // The run gives the activation back to the main window and its menu form.
        QVERIFY2(waitfor::Active(main), waitfor::Said(QStringLiteral("the run gave the activation back elsewhere")));
        // The active sub-window has to be the one that holds the menu form, not just any window of
        // the main window.
        QCOMPARE(main->MdiArea->activeSubWindow(), MenuWindowOf(menu));
        for (int i = 0; i < 2; ++i) {
            if (i > 0) {
                // As the window manager does when the Save As window closes.
                main->activateWindow();
                QVERIFY2(waitfor::Active(main), waitfor::Said(QString()));
            }
            // Ctrl+S goes to the main window's handle, and processEvents runs inside the polling
            // so the shortcut is dispatched while the closer can still catch the Save As window.
            const QStringList modal = ModalFormsOf([&] {
                QTest::keyClick(main->windowHandle(), Qt::Key_S, Qt::ControlModifier);
                QApplication::processEvents();
            });
            QCOMPARE(modal.value(0), QStringLiteral("FrmFileOS"));
        }
    }

    void recentFilesFromTheMenuAndTheKeys_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("menu") << 0;
        QTest::newRow("Shift+F2") << 1;
        QTest::newRow("Alt+Shift+F2") << 2;
    }

    void recentFilesFromTheMenuAndTheKeys()
    {
        QFETCH(int, how);
        TempProgramFolder folder;
        FrmBsMnu* menu = BringUpMenuForm();
        MessageCapture capture;
        if (how == 0)
            menu->Mnu_File_RecentFiles->trigger();
        else
            QTest::keyClick(menu, Qt::Key_F2, how == 1 ? Qt::ShiftModifier : Qt::ShiftModifier | Qt::AltModifier);
        // No recent list yet: the recent-files command says so, once.
        QCOMPARE(BoxTexts(capture), QStringList{QStringLiteral("|... No Recent Files found ...")});
    }

    void currentFileBox()
    {
        TempProgramFolder folder;
        ProjectState& st = TheState();
        // No project file opened: nothing happens.
        ShowCurrentFileData();
        QVERIFY(!QApplication::activeModalWidget());

        st.ProjectFileName = QStringLiteral("ALPHA.DVF");
        st.ProjectFolder = QStringLiteral("/home/user/DVFILES/");
        st.ProjectFileDate = QStringLiteral("12/02/2024");
        st.ProjectFileTime = QStringLiteral("10:15:00");
        // A file name but no work file: nothing either.
        ShowCurrentFileData();
        QVERIFY(!QApplication::activeModalWidget());

        QVERIFY(WriteSections(folder, 3));
        bool shown = false;
        // The zero-delay timer fires inside the box's modal loop, checks the four values copied
        // from the state, and closes the box.
        QTimer::singleShot(0, [&shown] {
            auto* box = qobject_cast<FrmCurFL*>(QApplication::activeModalWidget());
            if (!box)
                return;
            shown = true;
            QCOMPARE(box->Text2->toPlainText(), QStringLiteral("ALPHA.DVF"));
            QCOMPARE(box->Text4->toPlainText(), QStringLiteral("/home/user/DVFILES/"));
            QCOMPARE(box->Text6->toPlainText(), QStringLiteral("12/02/2024"));
            QCOMPARE(box->Text8->toPlainText(), QStringLiteral("10:15:00"));
            QCOMPARE(box->Text3->toPlainText(), QStringLiteral("File Path\n"));
            SaveGrab(box, QStringLiteral("currentfile.png"));
            // Escape leaves this box open, so it is closed by hand.
            QTest::keyClick(box, Qt::Key_Escape);
            QVERIFY(box->isVisible());
            box->close();
        });
        ShowCurrentFileData();
        QVERIFY(shown);
    }

private:
    // The project `p` written as the work file of `folder` and revived from the start form:
    // the menu form, or nullptr.
    static FrmBsMnu* ReviveProject(TempProgramFolder& folder, const enginefx::Project& p)
    {
        // The project is written into the program folder, the main window is raised, and a revive
        // answer of Yes is armed before the background click that asks the question.
        if (!enginefx::writeProgramFolder(folder, p))
            return nullptr;
        MDIFrm* main = BringUpMainWindow();
        ReviveAnswer answer;
        answer.yes = true;
        answer.arm();
        {
            // The capture lives only in this block, so the restored-project message is swallowed
            // and never counted by the caller's own capture.
            MessageCapture restored; // the word that the project was restored
            ClickBackground(main);
        }
        // The menu form is returned only when the revive question was asked exactly once; zero or
        // several askings give null.
        return answer.asked == 1 ? Forms().Menu : nullptr;
    }

    // Calc (Ctrl+F9) on the menu form: the boxes it showed.
    static QStringList CalcBoxes(FrmBsMnu* menu)
    {
        // A fresh capture of its own, so only the boxes of this Calc run are returned, in the
        // order they were shown.
        MessageCapture capture;
        QTest::keyClick(menu, Qt::Key_F9, Qt::ControlModifier);
        return BoxTexts(capture);
    }

    // Set up by init and read by the tests as the number of times the program ended during the
    // test.
    int m_endCalls = 0;
};

QTEST_MAIN(TestCommands)
#include "test_commands.moc"
