// The main program driven as the user meets it, by the keys and the mouse through its windows:
// the project list after the question whether to drop an unsaved project's data (a real box,
// answered by a click or a key; the project picked with a double-click, Enter or the Open
// button), and every choice of the menu form reached by the arrow keys.
#include "app/commandtable.h"
#include "app/shellfixture.h"
#include "support/waitfor.h"
#include "engine/enginefixtures.h"
#include "entry/frmcoolers.h"
#include "support/choicekeys.h"
#include "support/fulldisk.h"
#include "platform/ui/widgetmessages.h"
#include "project/defaultfolder.h"
#include "project/forms/frmopensave.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <optional>

// QtGui's own entry for a mouse event from the window system (what QTest's window clicks use),
// with the event's time given: two clicks in two windows can be made to come as quickly as a
// user's double-click does.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

namespace {

QByteArray Fixture(const QString& name)
{
    return FileBytes(QStringLiteral(DUVALON_TEST_DATA "/projectfiles/") + name);
}

// A click of the left button at `pos` of widget `w`, through its window as the window system
// gives it, at time `t` (ms).
void ClickAt(QWidget* w, QPoint pos, int& t)
{
    QWindow* win = w->window()->windowHandle();
    const QPointF local = w->mapTo(w->window(), pos);
    const QPointF global = w->mapToGlobal(pos);
    qt_handleMouseEvent(win, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, {}, t);
    qt_handleMouseEvent(win, local, global, {}, Qt::LeftButton, QEvent::MouseButtonRelease, {}, t + 30);
    t += 60;
    QApplication::processEvents();
}

// Runs `act` on each modal window as it shows, in turn, until `done` is true.
struct ModalSteps
{
    QTimer timer;
    QStringList seen;
    std::function<void(QWidget*)> act;
    ModalSteps()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // Acted on once the window system has made it active: the keyboard reaches it then.
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible() || w->property("roadHandled").toBool() || QApplication::activeWindow() != w)
                return;
            w->setProperty("roadHandled", true);
            // A message box has no name of its own: its class and first line say which it was.
            if (auto* box = qobject_cast<QMessageBox*>(w); box && w->objectName().isEmpty())
                seen << QStringLiteral("QMessageBox: ") + box->text().section(QLatin1Char('\n'), 0, 0);
            else
                seen << w->objectName();
            // Out of this timer's own call: what the action opens is answered in turn.
            QTimer::singleShot(0, w, [this, w] { act(w); });
        });
        timer.start();
    }
};

} // namespace

class TestKeyRoads : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { ResetShell(); }
    void cleanup() { ResetShell(); }

    void yesOpensTheChosenProject_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("pick");
        QTest::addColumn<bool>("opens");
        // Yes by a click, by its key, and by a click whose next click (on the list) comes as
        // quickly as the second click of a double-click; the box's own default is No, so Enter
        // and Space keep the project that is open and show no list.
        for (const char* answer : {"click", "Y", "quick click", "Enter", "Space"})
            for (const char* pick : {"double-click", "Enter", "Open"})
                QTest::newRow((QByteArray(answer) + " / " + pick).constData())
                    << QString::fromLatin1(answer) << QString::fromLatin1(pick)
                    << (qstrcmp(answer, "Enter") != 0 && qstrcmp(answer, "Space") != 0);
    }
    void yesOpensTheChosenProject()
    {
        QFETCH(QString, answer);
        QFETCH(QString, pick);
        QFETCH(bool, opens);
        TempProgramFolder folder;
        QVERIFY(folder.write(QStringLiteral("0007.RPT"), Fixture(QStringLiteral("0007.RPT"))));
        QVERIFY(folder.write(QStringLiteral("DVFILES/alpha.DVF"), Fixture(QStringLiteral("current.DVF"))));
        QVERIFY(folder.write(QStringLiteral("DVFILES/beta.DVF"), Fixture(QStringLiteral("current.DVF"))));
        QVERIFY(folder.write(QStringLiteral("DVFILES/gamma.DVF"), Fixture(QStringLiteral("current.DVF"))));
        QVERIFY(WriteDefaultFolderFile(folder.file(QStringLiteral("DVFILES/"))));
        // A calculated project of 999 sections, open and never saved.
        QVERIFY(WriteSections(folder, 999, true));
        FrmBsMnu* menu = BringUpRevivedProject();
        QVERIFY(menu);
        QCOMPARE(TheState().DataModified, qint16(-1));
        MDIFrm* main = Forms().Main;
        main->activateWindow();
        QVERIFY2(waitfor::Active(main), qPrintable(waitfor::Shown()));
        InstallWidgetMessageService();

        const QString chosen = folder.file(QStringLiteral("DVFILES/beta.DVF"));
        int t = 100000;
        QStringList boxes;
        ModalSteps steps;
        steps.act = [&](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                boxes << box->text();
                QAbstractButton* yes = box->button(QMessageBox::Yes);
                if (!yes) {
                    box->close();
                    return;
                }
                if (answer == QLatin1String("click") || answer == QLatin1String("quick click"))
                    ClickAt(yes, yes->rect().center(), t);
                else if (answer == QLatin1String("Enter"))
                    QTest::keyClick(box->windowHandle(), Qt::Key_Return);
                else if (answer == QLatin1String("Space"))
                    QTest::keyClick(box->windowHandle(), Qt::Key_Space);
                else
                    QTest::keyClick(box->windowHandle(), Qt::Key_Y);
                if (answer != QLatin1String("quick click"))
                    t += 1000;
                return;
            }
            auto* form = qobject_cast<FrmOpenSave*>(w);
            if (!form) {
                w->close();
                return;
            }
            auto* list = form->findChild<QListWidget*>(QStringLiteral("LstStudies"));
            int row = -1;
            for (int i = 0; i < form->entries().size(); ++i)
                if (form->entries().at(i).fileName == QLatin1String("beta.DVF"))
                    row = i;
            if (row < 0) {
                form->close();
                return;
            }
            const QPoint at = list->visualItemRect(list->item(row)).center();
            if (pick == QLatin1String("double-click")) {
                ClickAt(list->viewport(), at, t);
                ClickAt(list->viewport(), at, t);
            } else if (pick == QLatin1String("Enter")) {
                QTest::keyClick(form->windowHandle(), Qt::Key_Down);
                while (list->currentRow() < row)
                    QTest::keyClick(form->windowHandle(), Qt::Key_Down);
                QTest::keyClick(form->windowHandle(), Qt::Key_Return);
            } else {
                ClickAt(list->viewport(), at, t);
                t += 1000;
                auto* open = form->findChild<QPushButton*>(QStringLiteral("CmdOpenSave"));
                ClickAt(open, open->rect().center(), t);
            }
            // Whatever the road did, the list is not left up.
            QTimer::singleShot(500, form, [form] { form->close(); });
        };
        QTest::keyClick(main->windowHandle(), Qt::Key_O, Qt::ControlModifier);
        QApplication::processEvents();
        QVERIFY(!boxes.isEmpty());
        QVERIFY2(boxes[0].contains(QStringLiteral("There are some Data")), qPrintable(boxes[0]));
        if (!opens) {
            QCOMPARE(steps.seen.size(), 1);
            QCOMPARE(TheState().DataModified, qint16(-1)); // the unsaved project stays open
            QCOMPARE(TheState().ProjectPath, QString());
            return;
        }
        QCOMPARE(steps.seen.value(1), QStringLiteral("FrmOpenSave"));
        QCOMPARE(TheState().ProjectPath, chosen);
        QCOMPARE(TheState().DataModified, qint16(0));
    }

    // Out of the air-cooler form through its message boxes, by the keys alone: an empty
    // capacity refused (Enter on the box's message), then Esc and Yes to leave the form; or
    // both capacities typed and Back pressed on a full disk, the failed store said. The main
    // window has the activation back, so that Ctrl+S opens the Save As window at once.
    void shortcutsWorkAfterLeavingTheCoolersThroughMessages_data()
    {
        QTest::addColumn<bool>("failedStore");
        QTest::newRow("refused, then Esc and Yes") << false;
        QTest::newRow("a failed store") << true;
    }
    void shortcutsWorkAfterLeavingTheCoolersThroughMessages()
    {
        QFETCH(bool, failedStore);
        TempProgramFolder folder;
        enginefx::Project p;
        p.Suction = {{1, QStringLiteral("COM")}, {2, QStringLiteral("1"), 10, true}, {3, QStringLiteral("1"), 5, true}};
        p.DischargeLength = 5;
        QVERIFY(enginefx::writeProgramFolder(folder, p));
        FrmBsMnu* menu = BringUpRevivedProject();
        QVERIFY(menu);
        MDIFrm* main = Forms().Main;
        main->activateWindow();
        QVERIFY2(waitfor::Active(main), qPrintable(waitfor::Shown()));
        InstallWidgetMessageService();
        const QByteArray workBefore = FileBytes(folder.file(QStringLiteral("PRNFILE.TMP")));

        QStringList boxes;
        std::optional<FullDisk> full;
        ModalSteps steps;
        steps.act = [&](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                boxes << box->text().section(QLatin1Char('\n'), 0, 0);
                QTest::keyClick(box->windowHandle(), box->button(QMessageBox::Yes) ? Qt::Key_Y : Qt::Key_Return);
                return;
            }
            auto* coolers = qobject_cast<FrmCoolers*>(w);
            if (!coolers) {
                w->close();
                return;
            }
            QWindow* form = w->windowHandle();
            coolers->Text3->setFocus();
            coolers->Text3->selectAll();
            QTest::keyClick(form, Qt::Key_Backspace);
            if (failedStore) {
                for (const char* capacity : {"10", "5"}) {
                    QTest::keyClicks(coolers->Text3, QString::fromLatin1(capacity));
                    QTest::keyClick(form, Qt::Key_Return);
                }
                full.emplace(64);
                QTest::keyClick(form, Qt::Key_Return); // Back, the failed store said
                full.reset();
                return;
            }
            QTest::keyClick(form, Qt::Key_Return); // refused, said in a box
            QTest::keyClick(form, Qt::Key_Escape); // asked; Yes leaves
        };
        menu->findChild<QAction*>(QStringLiteral("Mnu_PRCOR_Coolers"))->trigger();
        QApplication::processEvents();
        steps.timer.stop();
        QCOMPARE(steps.seen.value(0), QStringLiteral("FrmCoolers"));
        if (failedStore) {
            QCOMPARE(boxes.size(), 1);
            QVERIFY2(boxes[0].startsWith(QStringLiteral("!! The Work File of the Project cannot be used !!")), qPrintable(boxes[0]));
        } else {
            QCOMPARE(boxes.size(), 2);
            QVERIFY2(boxes[0].startsWith(QStringLiteral("!! No capacity was typed !!")), qPrintable(boxes[0]));
            QVERIFY2(boxes[1].contains(QStringLiteral("The Air-Coolers Data are not complete")), qPrintable(boxes[1]));
        }
        QCOMPARE(FileBytes(folder.file(QStringLiteral("PRNFILE.TMP"))), workBefore);
        // The window system gives the activation back once the form and its boxes are gone,
        // which on a loaded desktop may take more than one round of events.
        QVERIFY2(waitfor::Until([main] { return QApplication::activeWindow() == main; }),
                 waitfor::Said(QStringLiteral("the main window not active after the air-cooler form")));

        ModalSteps save;
        save.act = [](QWidget* w) { w->close(); };
        const QString shownAtTheKey = waitfor::Shown();
        QTest::keyClick(main->windowHandle(), Qt::Key_S, Qt::ControlModifier);
        QApplication::processEvents();
        QVERIFY2(save.seen.value(0) == QLatin1String("FrmFileOS"),
                 waitfor::Said(QStringLiteral("Ctrl+S opened %1 (shown at the key: %2); now")
                                   .arg(save.seen.isEmpty() ? QStringLiteral("nothing") : save.seen.join(QStringLiteral(", ")),
                                        shownAtTheKey)));
    }

    // A key a number box does not take, said in a real box over a form: once the box is
    // answered, the form has the keys again and what is typed next goes on where the refused
    // key was, not over the whole text.
    void refusedKeyInANumberBoxGivesTheKeysBack()
    {
        TempProgramFolder folder;
        FrmBsMnu* menu = BringUpMenuForm();
        QVERIFY(menu);
        InstallWidgetMessageService();
        SunkenDialog form(Forms().Main);
        auto* box = new NumberEdit(NumberRules{.allowDecimal = true}, &form);
        box->setBoxName(QStringLiteral("Capacity"));
        form.show();
        QVERIFY2(waitfor::Active(&form), qPrintable(waitfor::Shown()));
        box->setFocus();
        QTRY_VERIFY2_WITH_TIMEOUT(box->hasFocus(), qPrintable(waitfor::Shown()), waitfor::kStateTimeoutMs);
        // The forms' boxes select their text when they get the focus, but not when the form
        // takes the activation back from a message box.
        AttachFormTraits(&form, FormTrait::SelectAllOnFocus);
        QStringList boxes;
        ModalSteps steps;
        steps.act = [&](QWidget* w) {
            if (auto* message = qobject_cast<QMessageBox*>(w)) {
                boxes << message->text();
                QTest::keyClick(message->windowHandle(), Qt::Key_Return);
            }
        };
        // Typed at the window, as the keyboard gives the keys to whichever window is active.
        auto type = [&form](const char* keys) {
            for (const char* k = keys; *k; ++k)
                QTest::keyClick(form.windowHandle(), *k);
        };
        type("1,5e");
        QTRY_COMPARE_WITH_TIMEOUT(boxes.size(), 1, waitfor::kStateTimeoutMs);
        QVERIFY2(boxes[0].startsWith(QStringLiteral("!! \"e\" does not go into the box !!\n< Capacity >")), qPrintable(boxes[0]));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget*>(&form), waitfor::kStateTimeoutMs);
        // The window system may give the activation back once more, later (away and back). A
        // desktop's window manager may keep it on a dialog over its main window instead (openbox
        // does at times), so there the step is left out: the number boxes' desktop run covers it.
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            Forms().Main->activateWindow();
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget*>(Forms().Main), waitfor::kStateTimeoutMs);
            form.activateWindow();
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget*>(&form), waitfor::kStateTimeoutMs);
        }
        QApplication::processEvents();
        type("25");
        QCOMPARE(box->text(), QStringLiteral("1,525"));
    }

    // A saved project opened through the list, its title changed by Ctrl+T and accepted with
    // Enter: the project is changed, so Exit (Ctrl+X) asks first; No keeps the program and the
    // new title, Yes ends it. The title accepted as it was changes nothing: Exit asks nothing.
    void aChangedTitleIsAskedForOnExit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("ends");
        QTest::newRow("changed, No") << QStringLiteral(" (rev. 2)") << QStringLiteral("N") << true << false;
        QTest::newRow("changed, Esc") << QStringLiteral(" (rev. 2)") << QStringLiteral("Esc") << true << false;
        QTest::newRow("changed, Yes") << QStringLiteral(" (rev. 2)") << QStringLiteral("Y") << true << true;
        QTest::newRow("as it was") << QString() << QString() << false << true;
        QTest::newRow("as it was, with blanks") << QStringLiteral("  ") << QString() << false << true;
    }
    void aChangedTitleIsAskedForOnExit()
    {
        QFETCH(QString, typed);
        QFETCH(QString, answer);
        QFETCH(bool, asked);
        QFETCH(bool, ends);
        int ended = 0;
        ResetShell(&ended);
        TempProgramFolder folder;
        QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
        const QString saved = folder.file(QStringLiteral("DVFILES/SAMPLE.DVF"));
        const QByteArray savedBytes = FileBytes(QStringLiteral(DUVALON_TEST_DATA "/engine/sample404a.dvf"));
        QVERIFY(folder.write(QStringLiteral("DVFILES/SAMPLE.DVF"), savedBytes));
        QVERIFY(WriteDefaultFolderFile(folder.file(QStringLiteral("DVFILES/"))));
        FrmBsMnu* menu = BringUpMenuForm();
        QVERIFY(menu);
        MDIFrm* main = Forms().Main;
        main->activateWindow();
        QVERIFY2(waitfor::Active(main), qPrintable(waitfor::Shown()));
        InstallWidgetMessageService();

        QStringList boxes;
        ModalSteps steps;
        steps.act = [&](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                boxes << box->text();
                if (answer == QLatin1String("Esc"))
                    QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
                else if (!answer.isEmpty())
                    QTest::keyClick(box->windowHandle(), answer.at(0).toLatin1());
                else
                    box->close();
            } else if (auto* list = qobject_cast<FrmOpenSave*>(w)) {
                // The only project of the folder, chosen by the keys.
                QTest::keyClick(list->windowHandle(), Qt::Key_Down);
                QTest::keyClick(list->windowHandle(), Qt::Key_Return);
            } else {
                w->close();
            }
        };
        QTest::keyClick(main->windowHandle(), Qt::Key_O, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(TheState().ProjectPath, saved, 30000);
        QCOMPARE(TheState().DataModified, qint16(0));
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
        const QString work = folder.file(QStringLiteral("PRNFILE.TMP"));

        QTest::keyClick(main->windowHandle(), Qt::Key_T, Qt::ControlModifier);
        QTRY_VERIFY2_WITH_TIMEOUT(menu->TxtThema->hasFocus(), qPrintable(waitfor::Shown()), waitfor::kStateTimeoutMs);
        QCOMPARE(menu->TxtThema->text(), QStringLiteral("Sample R-404A plant"));
        QTest::keyClick(main->windowHandle(), Qt::Key_End);
        for (QChar c : typed)
            QTest::keyClick(main->windowHandle(), c.toLatin1());
        QTest::keyClick(main->windowHandle(), Qt::Key_Return);
        const QString title = (QStringLiteral("Sample R-404A plant") + typed).trimmed();
        QTRY_VERIFY2_WITH_TIMEOUT(menu->CmdTitlos->isHidden(), qPrintable(waitfor::Shown()), waitfor::kStateTimeoutMs);
        QCOMPARE(TheState().ProjectTitle, title);
        QVector<SectionRecord> recs;
        QVERIFY(ReadSectionFile(work, recs));
        for (const SectionRecord& r : recs)
            QCOMPARE(r.Thema.trimmed(), title);

        QTest::keyClick(main->windowHandle(), Qt::Key_X, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(ended == 1 || boxes.size() == 1, 30000);
        QCOMPARE(boxes.size(), asked ? 1 : 0);
        if (asked)
            QVERIFY2(boxes[0].contains(QStringLiteral("Are you sure to Exit, without Saving ??")), qPrintable(boxes[0]));
        QTRY_COMPARE_WITH_TIMEOUT(ended, ends ? 1 : 0, 30000);
        // Kept: the program with its work file and the new title; never a project file changed.
        QCOMPARE(QFileInfo::exists(work), !ends);
        QCOMPARE(FileBytes(saved), savedBytes);
        if (!ends) {
            QVERIFY(Forms().Menu);
            QVERIFY(ReadSectionFile(work, recs));
            QCOMPARE(recs.first().Thema.trimmed(), title);
            QCOMPARE(TheState().DataModified, qint16(-1));
        }
    }

    // The menu form's two groups of radio buttons (the toolbar up or down; manual or automatic
    // calculations, shown in the entry mode that offers them) reached by the arrow keys.
    void menuFormChoicesByKeys()
    {
        TempProgramFolder folder;
        MessageCapture capture;
        FrmBsMnu* menu = BringUpMenuForm();
        QVERIFY(menu);
        MDIFrm* main = Forms().Main;
        main->activateWindow();
        QVERIFY2(waitfor::Active(main), qPrintable(waitfor::Shown()));
        menu->SSOption1->show();
        menu->SSOption2->show();
        QStringList groups;
        for (const auto& g : choicekeys::RadioGroups(menu))
            groups << choicekeys::Names(g);
        QCOMPARE(groups, (QStringList{QStringLiteral("Opt_ErgUp|Opt_ErgDn"), QStringLiteral("SSOption1|SSOption2")}));
        const QStringList failures = choicekeys::RadioGroupFailures(menu);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestKeyRoads)
#include "test_keyroads.moc"
