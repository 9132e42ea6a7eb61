// The main window: the background click and the revive question, the start form, the
// toolbar and the closing of the window.

#include "app/frmoldstudy.h"
#include "app/commandlayer.h"
#include "project/recentfiles.h"
#include "shellfixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ResetShell receives the address of m_endCalls, which the exit tests read afterwards as the
    // number of times the program ended; zeroing it after the call gives every test row a count
    // starting from none.
    void init() { ResetShell(&m_endCalls); m_endCalls = 0; }
    void cleanup() { ResetShell(); }

    // Each row gives the work file's size, the preset answer to the revive question, how many
    // times that question should come, and whether PRNFILE.TMP should still exist afterwards; -1
    // means no work file is written at all.
    void backgroundClickWithTheWorkFile_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("workFileStays");
        QTest::newRow("7 records, no") << 7 * 470 << false << 1 << false;
        QTest::newRow("7 records, yes") << 7 * 470 << true << 1 << true;
        QTest::newRow("empty") << 0 << false << 0 << false;
        QTest::newRow("part record") << 1000 << false << 0 << false;
        QTest::newRow("none") << -1 << false << 0 << false;
    }

    void backgroundClickWithTheWorkFile()
    {
        QFETCH(int, bytes);
        QFETCH(bool, answerYes);
        QFETCH(int, questions);
        QFETCH(bool, workFileStays);
        TempProgramFolder folder;
        MessageCapture capture;
        const QString work = folder.file(QStringLiteral("PRNFILE.TMP"));
        // The value 7 * 470 only selects the WriteSections branch with seven records; any other
        // non-negative size writes that many filler bytes, so the "empty" and "part record" rows
        // get a file that asks nothing.
        if (bytes == 7 * 470)
            QVERIFY(WriteSections(folder, 7));
        else if (bytes >= 0)
            QVERIFY(folder.write(QStringLiteral("PRNFILE.TMP"), QByteArray(bytes, 'x')));

        MDIFrm* main = BringUpMainWindow();
        // The answer must be armed before the click, because the question comes up inside
        // ClickBackground; it then counts how often it was asked.
        ReviveAnswer answer;
        answer.yes = answerYes;
        answer.arm();
        ClickBackground(main);

        // Whatever the work file held, the click brings up the menu form and removes the start
        // form, and the work file survives only when the revival was accepted.
        QCOMPARE(answer.asked, questions);
        QVERIFY(Forms().Menu);
        QVERIFY(!Forms().Start);
        QCOMPARE(QFileInfo::exists(work), workFileStays);
        QCOMPARE(TheState().MenuShown, qint16(-1));
        if (answerYes) {
            // Revived: three sections a line kind, no results yet.
            QCOMPARE(TheState().ReviveOldStudy, qint16(-1));
            // Seven records written by WriteSections give three sections here.
            QCOMPARE(TheState().SectionCount, qint16(3));
            QCOMPARE(TheState().DataPresent, qint16(-1));
            QCOMPARE(TheState().DataModified, qint16(-1)); // never saved: Exit asks
            // Not calculated yet: Calc is offered, and no red label tells of a run not had.
            QVERIFY(Forms().Menu->LblPROBLEM->isHidden());
            QVERIFY(!Forms().Menu->SSCmdCalc->isHidden());
            QVERIFY(Forms().Menu->SSCmdResPres->isHidden());
        }
        // A revived project is announced; nothing else is said.
        QCOMPARE(BoxTexts(capture),
                 answerYes ? QStringList{QStringLiteral("Unfinished Project|The unfinished Project has been restored :"
                                                        "\rCold store\r... It is not saved yet : < Save As > keeps "
                                                        "it in a Project File ...")}
                           : QStringList());

        // Once the menu form has been up, a background click does nothing.
        FrmBsMnu* menu = Forms().Menu;
        // The counter is zeroed and the answer armed again, so a second question from the repeated
        // click would show up as 1.
        answer.asked = 0;
        answer.arm();
        ClickBackground(main);
        QCOMPARE(Forms().Menu, menu);
        QCOMPARE(answer.asked, 0);
    }

    // A revived work file that holds what a recent project file holds is that project: the
    // word says so, and it counts as saved (New Project and Open then ask nothing).
    void revivedProjectThatIsItsSavedFile()
    {
        TempProgramFolder folder;
        MessageCapture capture;
        QVERIFY(WriteSections(folder, 7));
        const QString saved = folder.file(QStringLiteral("KEPT.DVF"));
        QVERIFY(QFile::copy(folder.file(QStringLiteral("PRNFILE.TMP")), saved));
        // The list names a file that does not exist before the copy, so the match has to be found
        // past an entry that cannot be read.
        QVERIFY(WriteRecentFiles({folder.file(QStringLiteral("GONE.DVF")), saved}));
        MDIFrm* main = BringUpMainWindow();
        ReviveAnswer answer;
        answer.yes = true;
        answer.arm();
        ClickBackground(main);
        QCOMPARE(answer.asked, 1);
        QCOMPARE(BoxTexts(capture), QStringList{QStringLiteral("Unfinished Project|The unfinished Project has been restored :"
                                                               "\rCold store\r... It is the same as its Project File : ")
                                                + QDir::toNativeSeparators(saved) + QStringLiteral(" ...")});
        // Because the revived file equals KEPT.DVF byte for byte, it counts as saved (0) and takes
        // that file's path, unlike the -1 of the plain revival above.
        QCOMPARE(TheState().DataModified, qint16(0));
        QCOMPARE(TheState().ProjectPath, saved);
        // A picture of the window is saved only when DUVALON_GRAB_DIR is set; otherwise this step
        // does nothing.
        if (const QByteArray dir = qgetenv("DUVALON_GRAB_DIR"); !dir.isEmpty())
            main->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/MDIFrm-revived-saved.png"));
        QVERIFY(NewProjectCommand());
        // Still one box, the revival notice: New Project raised no save question for a project
        // that counts as saved.
        QCOMPARE(BoxTexts(capture).size(), 1);
    }

    // Ctrl+G on the start form takes the background click's road: the question, then the
    // word that the project was restored.
    void startFormCommandOffersTheRevivalToo()
    {
        TempProgramFolder folder;
        MessageCapture capture;
        // Unlike the background-click test, the third argument here is true, and the results
        // button and CalcState 10 checked below follow from it.
        QVERIFY(WriteSections(folder, 7, true));
        BringUpMainWindow();
        ReviveAnswer answer;
        answer.yes = true;
        answer.arm();
        QTest::keyClick(Forms().Start, Qt::Key_G, Qt::ControlModifier);
        // The key's handling is let run before the counts are read.
        QApplication::processEvents();
        QCOMPARE(answer.asked, 1);
        QCOMPARE(capture.boxes().size(), 1);
        QCOMPARE(capture.boxes().first().title, QStringLiteral("Unfinished Project"));
        QVERIFY(Forms().Menu);
        // Accepting the revival keeps the work file.
        QVERIFY(QFileInfo::exists(folder.file(QStringLiteral("PRNFILE.TMP"))));
        // The last record has results: the results button shows.
        QVERIFY(!Forms().Menu->SSCmdResPres->isHidden());
        QVERIFY(Forms().Menu->LblPROBLEM->isHidden());
        QCOMPARE(TheState().CalcState, qint16(10));
    }

    void reviveQuestionWantsAnAnswer()
    {
        FrmOldStudy q;
        const QStringList lines = FrmOldStudy::ExplanationLines();
        QCOMPARE(lines.size(), 5);
        QCOMPARE(q.List1->count(), 5);
        // The longest line keeps only its extra blanks; the others are centred on it.
        const QString longest = QStringLiteral("... If you chose < NO >, the Study will be lost FOREVER ! ...");
        // Worked through: the longest line has 61 characters and gets 4 leading blanks, 65 in all.
        QCOMPARE(lines.at(4), QString(4, QLatin1Char(' ')) + longest);
        const QString ask = QStringLiteral("DO YOU WANT TO DO THIS TASK ?");
        const int side = int(longest.size() - ask.size()) / 2;
        QCOMPARE(lines.at(3), QString(side + 10, QLatin1Char(' ')) + ask + QString(side, QLatin1Char(' ')));
        q.show();
        QVERIFY(QTest::qWaitForWindowExposed(&q));
        SaveGrab(&q, QStringLiteral("oldstudy.png"));
        // Neither Esc nor close() gets rid of the form; only the click on Label3 hides it, and
        // that click leaves ReviveOldStudy at 0.
        QTest::keyClick(&q, Qt::Key_Escape);
        QVERIFY(q.isVisible());
        q.close();
        QVERIFY(q.isVisible());
        QTest::mouseClick(q.Label3, Qt::LeftButton);
        QVERIFY(!q.isVisible());
        QCOMPARE(TheState().ReviveOldStudy, qint16(0));
    }

    void startFormExitEndsWithoutTouchingTheWorkFiles()
    {
        TempProgramFolder folder;
        QVERIFY(WriteSections(folder, 7));
        MDIFrm* main = BringUpMainWindow();
        SaveGrab(main, QStringLiteral("mainwindow-start.png"));
        // The start form's menu bar has 3 entries; once the menu form is active the bar shows 7.
        QCOMPARE(main->menuBar()->actions().size(), 3);
        // Quitting from the start form ends the program once and leaves PRNFILE.TMP in place.
        Forms().Start->Mnu_Quit_Exit->trigger();
        QCOMPARE(m_endCalls, 1);
        QVERIFY(QFileInfo::exists(folder.file(QStringLiteral("PRNFILE.TMP"))));
    }

    void toolbarShowsWithTheMenuFormAndDocks()
    {
        TempProgramFolder folder;
        MDIFrm* main = BringUpMainWindow();
        // Before the menu form comes up the toolbar panel is hidden.
        QVERIFY(main->SSPanelD->isHidden());
        QVERIFY(!(main->windowFlags() & Qt::WindowMaximizeButtonHint));
        // The height is 615 units at 1440 to a logical inch: at 96 dpi, 615 × 96 / 1440 = 41
        // pixels.
        QCOMPARE(main->SSPanelD->height(), qRound(615.0 * main->logicalDpiY() / 1440.0));
        ClickBackground(main);
        FrmBsMnu* menu = Forms().Menu;
        QVERIFY(!main->SSPanelD->isHidden());
        QVERIFY(!main->ToolbarAtBottom());
        // The menus of the active child show in the main window's menu bar.
        QCOMPARE(main->menuBar()->actions().size(), 7);
        QCOMPARE(main->menuBar()->actions().first()->text(), QStringLiteral("&Files and Data"));
        SaveGrab(main, QStringLiteral("mainwindow-menu.png"));
        SaveGrab(main->SSPanelD, QStringLiteral("toolbar.png"));

        // Each option both moves the toolbar and stores the choice: -1 with the toolbar at the
        // bottom, 0 with it at the top.
        menu->Opt_ErgDn->click();
        QVERIFY(main->ToolbarAtBottom());
        QCOMPARE(TheState().ToolbarAtBottom, qint16(-1));
        menu->Opt_ErgUp->click();
        QVERIFY(!main->ToolbarAtBottom());
        QCOMPARE(TheState().ToolbarAtBottom, qint16(0));

        // Each click on the sound box flips SoundOn between -1 and 0.
        main->ChkSound->click();
        QCOMPARE(TheState().SoundOn, qint16(-1));
        main->ChkSound->click();
        QCOMPARE(TheState().SoundOn, qint16(0));
    }

    // Every toolbar button reaches its command: with no data, the presenting and printing
    // commands stop at "!!  NO DATA PRESENT  !!".
    void toolbarButtonsReachTheirCommands_data()
    {
        QTest::addColumn<QString>("button");
        // Every name is looked up by findChild inside SSPanelD, so a renamed button fails the
        // QVERIFY on b.
        for (const char* b : {"SSCmdPresG", "SSCmdPresS", "SSCmdPresD", "SSCmdPresL", "SSCmdPresAC", "SSCmdPrintD",
                              "SSCmdPrintR"})
            QTest::newRow(b) << QString::fromLatin1(b);
    }

    void toolbarButtonsReachTheirCommands()
    {
        QFETCH(QString, button);
        TempProgramFolder folder;
        MDIFrm* main = BringUpMainWindow();
        ClickBackground(main);
        // The capture starts after the menu form is up, and the comparison expects exactly the one
        // box the button raises.
        MessageCapture capture;
        auto* b = main->SSPanelD->findChild<QAbstractButton*>(button);
        QVERIFY(b);
        // Every toolbar button must carry a tooltip.
        QVERIFY(!b->toolTip().isEmpty());
        b->click();
        QCOMPARE(BoxTexts(capture), QStringList{QStringLiteral("Hint : Insert Data|!!  NO DATA PRESENT  !!")});
    }

    void toolbarNewProjectAsksForATitleOnce()
    {
        TempProgramFolder folder;
        MDIFrm* main = BringUpMainWindow();
        ClickBackground(main);
        FrmBsMnu* menu = Forms().Menu;
        MessageCapture capture;

        // With no title typed, New Project stops: one box with an empty title, 4 beeps,
        // TitlePending -1 and an editable title box.
        main->SSCmdNew->click();
        QCOMPARE(BoxTexts(capture), QStringList{QStringLiteral("|!! Enter a Subject-Title for your Project !!")});
        QCOMPARE(capture.beeps(), 4);
        QCOMPARE(TheState().TitlePending, qint16(-1));
        QVERIFY(!menu->TxtThema->isHidden());
        QVERIFY(!menu->TxtThema->isReadOnly());

        capture.clear();
        TubeRecord tube;
        tube.PipeType = QStringLiteral("Copper");
        // The one-row tube table is written before the title is accepted, as in the keyboard test,
        // where the introductory form also follows.
        QVERIFY(WriteTubeTable(folder.file(QStringLiteral("0001.RPT")), {tube}));
        menu->TxtThema->setText(QStringLiteral("Cold store"));
        main->SSCmdNew->click();
        QCOMPARE(TheState().TitlePending, qint16(0));
        QCOMPARE(TheState().ProjectTitle, QStringLiteral("Cold store"));
        // The title went into the (new, empty) work file; the introductory form follows.
        QVERIFY(QFileInfo::exists(folder.file(QStringLiteral("PRNFILE.TMP"))));
        // With a title present the second click raises no box.
        QCOMPARE(BoxTexts(capture), QStringList());
        QWidget* intro = nullptr;
        // Each visible top-level widget named FrmIntro is a match; the last one found is kept.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("FrmIntro") && w->isVisible())
                intro = w;
        QVERIFY(intro);
        // The introductory form must be modeless.
        QVERIFY(!intro->isModal());
        intro->close();
        // Once the form is closed the title can no longer be edited.
        QVERIFY(menu->TxtThema->isReadOnly());
    }

    // Insert Data from the keyboard without a title: Ctrl+D asks for one, the title typed
    // and Enter store it and go on into the introductory form, without a second Ctrl+D.
    void insertDataByKeysGoesOnOnceTheTitleIsTyped()
    {
        TempProgramFolder folder;
        TubeRecord tube;
        tube.PipeType = QStringLiteral("Copper");
        QVERIFY(WriteTubeTable(folder.file(QStringLiteral("0001.RPT")), {tube}));
        MDIFrm* main = BringUpMainWindow();
        ClickBackground(main);
        FrmBsMnu* menu = Forms().Menu;
        QVERIFY(menu);
        MessageCapture capture;

        QTest::keyClick(main, Qt::Key_D, Qt::ControlModifier);
        // Ctrl+D is sent to the main window, and the title box must receive the focus;
        // waitfor::FocusOn waits for it and waitfor::Said supplies the failure text.
        QVERIFY2(waitfor::FocusOn(menu->TxtThema), waitfor::Said(QStringLiteral("the focus not in the title")));
        QCOMPARE(BoxTexts(capture), QStringList{QStringLiteral("|!! Enter a Subject-Title for your Project !!")});
        QVERIFY(!menu->TxtThema->isHidden());

        capture.clear();
        // The title is typed into whatever widget has the focus, so this also proves the focus
        // really sits in TxtThema.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Cold store"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        QCOMPARE(BoxTexts(capture), QStringList());
        QCOMPARE(TheState().ProjectTitle, QStringLiteral("Cold store"));
        QCOMPARE(TheState().TitlePending, qint16(0));
        QWidget* intro = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("FrmIntro") && w->isVisible())
                intro = w;
        QVERIFY2(intro, "the introductory form did not open after the title");
        QVERIFY(menu->TxtThema->isReadOnly());
        QCOMPARE(menu->LblThema->text(), QStringLiteral("Cold store"));
        SaveGrab(main, QStringLiteral("insert-data-after-title.png"));
        intro->close();

        // A title corrected later (a click on it, Enter) opens no introductory form.
        QTest::mouseClick(menu->LblThema, Qt::LeftButton);
        QApplication::processEvents();
        menu->TxtThema->selectAll();
        QTest::keyClicks(menu->TxtThema, QStringLiteral("Cold store 2"));
        QTest::keyClick(menu->TxtThema, Qt::Key_Return);
        QApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!(w->objectName() == QLatin1String("FrmIntro") && w->isVisible()));
        QCOMPARE(TheState().ProjectTitle, QStringLiteral("Cold store 2"));
    }

    void closingTheMainWindowAsksWhenDataWouldBeLost_data()
    {
        // modified 0 is a saved project and -1 an unsaved one; answer is the preset reply to the
        // question, and ends says whether the program should end.
        QTest::addColumn<int>("modified");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("ends");
        QTest::newRow("saved") << 0 << int(AnswerNo) << true;
        QTest::newRow("unsaved, no") << -1 << int(AnswerNo) << false;
        QTest::newRow("unsaved, yes") << -1 << int(AnswerYes) << true;
    }

    void closingTheMainWindowAsksWhenDataWouldBeLost()
    {
        QFETCH(int, modified);
        QFETCH(int, answer);
        QFETCH(bool, ends);
        TempProgramFolder folder;
        MDIFrm* main = BringUpMainWindow();
        ClickBackground(main);
        QVERIFY(WriteSections(folder, 7));
        // The flag is set after WriteSections, so it alone decides whether the question comes.
        TheState().DataModified = qint16(modified);
        MessageCapture capture;
        capture.setYesNoAnswer(answer);

        main->close();
        // Only a non-zero DataModified raises the box; when the program ends, the work file goes
        // and the window hides, and when it is refused, both stay.
        QCOMPARE(capture.boxes().size(), modified ? 1 : 0);
        QCOMPARE(m_endCalls, ends ? 1 : 0);
        QCOMPARE(QFileInfo::exists(folder.file(QStringLiteral("PRNFILE.TMP"))), !ends);
        QCOMPARE(main->isVisible(), !ends);
    }

    void closeBoxOfTheMenuFormAsksToo()
    {
        TempProgramFolder folder;
        MDIFrm* main = BringUpMainWindow();
        ClickBackground(main);
        QVERIFY(WriteSections(folder, 7));
        TheState().DataModified = -1;
        MessageCapture capture;
        // The menu form sits inside a QMdiSubWindow frame; closing that frame is the same as its
        // close box.
        auto* frame = qobject_cast<QMdiSubWindow*>(Forms().Menu->parentWidget());
        QVERIFY(frame);
        frame->close();
        QCOMPARE(BoxTexts(capture),
                 QStringList{QStringLiteral("  ! !  ATTENTION  ! ! |!! Danger of Loosing Data !!\r"
                                            "  Are you sure to Exit, without Saving ??   ")});
        // Closing the frame asks the same question as closing the main window, and with no answer
        // preset the program neither ends nor loses the menu form or the work file.
        QCOMPARE(m_endCalls, 0);
        QVERIFY(Forms().Menu);
        QVERIFY(QFileInfo::exists(folder.file(QStringLiteral("PRNFILE.TMP"))));
    }

private:
    // Incremented through the pointer given to ResetShell; read after each exit.
    int m_endCalls = 0;
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
