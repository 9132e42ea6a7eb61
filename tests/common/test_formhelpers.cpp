/*
 * Checks the helpers that place forms, select box text, size list and combo dropdowns, keep window
 * activation in the program and drop the maximize button, all on the offscreen platform. Expected
 * positions are worked out in twips, rounded to a whole twip, then converted to pixels with the
 * same twips helpers. Each test builds its own widgets, calls one helper and compares geometry,
 * properties or window flags.
 */
#include "common/ui/formhelpers.h"
#include "common/ui/twips.h"
#include "support/waitfor.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QtTest>

// Placing forms and sizing lists on the offscreen platform.
class TestFormHelpers : public QObject
{
    Q_OBJECT

private:
    // Converts a vertical twip count to pixels; every expected y below goes through it.
    static int Px(double twips) { return TwipsToPixelsY(twips); }

private Q_SLOTS:
    // The expected top-left puts the frame at the screen's centre and then 100 twips lower; each
    // coordinate is rounded to a whole twip before it becomes pixels.
    void centresTopLevelForms()
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const double sw = PixelsToTwipsX(screen.width());
        const double sh = PixelsToTwipsY(screen.height());
        QWidget form;
        form.resize(400, 300);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const double fw = PixelsToTwipsX(form.frameGeometry().width());
        const double fh = PixelsToTwipsY(form.frameGeometry().height());

        CenterFormWithOffsets(&form);
        QCOMPARE(form.frameGeometry().topLeft() - screen.topLeft(),
                 QPoint(TwipsToPixelsX(std::nearbyint((sw - fw) / 2)),
                        Px(std::nearbyint((sh - fh) / 2 + 100))));

        // An offset of 420 adds 840 to the screen height before halving, so the form sits 420
        // twips further down.
        CenterFormWithOffsets(&form, 420);
        QCOMPARE(form.frameGeometry().top() - screen.top(), Px(std::nearbyint((sh + 840 - fh) / 2 + 100)));

        form.setObjectName(QStringLiteral("FrmTitle")); // the splash form: no 100 twips
        CenterFormWithOffsets(&form);
        QCOMPARE(form.frameGeometry().top() - screen.top(), Px(std::nearbyint((sh - fh) / 2)));
    }

    void centresChildFormsLessTheToolbar()
    {
        // The MDI area is as large as the screen, and the sub-window's position is measured within
        // it.
        QMdiArea area;
        area.resize(QGuiApplication::primaryScreen()->geometry().size());
        auto* child = new QWidget;
        QMdiSubWindow* sub = area.addSubWindow(child);
        sub->resize(400, 300);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const double sh = PixelsToTwipsY(screen.height());
        const double fh = PixelsToTwipsY(sub->frameGeometry().height());
        CenterFormWithOffsets(child, 420);
        // For a child form the offset works upward: 840 is taken from the height, which moves the
        // form up by 420 twips, and the position never goes above 0.
        QCOMPARE(sub->pos().y(), qMax(0, Px(std::nearbyint((sh - 840 - fh) / 2))));
    }

    void selectsTheTextOfTheFocusedBox()
    {
        QLineEdit edit;
        edit.setText(QStringLiteral("12,5"));
        edit.show();
        edit.activateWindow();
        edit.setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&edit));
        // With no argument the focused box is the one selected, so the window must be active
        // first.
        SelectAllText();
        QCOMPARE(edit.selectedText(), QStringLiteral("12,5"));
        // The selection covers as many characters as the text without its blanks.
        edit.setText(QStringLiteral("abc  "));
        SelectAllText(&edit);
        QCOMPARE(edit.selectedText(), QStringLiteral("abc"));
        SelectAllText(nullptr); // nothing else focused: no error
    }

    void listExtentNeverNarrows()
    {
        QListWidget list;
        list.addItems({QStringLiteral("short"), QStringLiteral("a much longer entry of the list")});
        list.resize(100, 100);
        list.show();
        QVERIFY(SetListBoxExtent(&list));
        // The expected extent is the width of 32 "W" characters in the list's font, kept in the
        // property "duvalonExtent".
        const int wide = list.fontMetrics().horizontalAdvance(QString(32, QLatin1Char('W')));
        QCOMPARE(list.property("duvalonExtent").toInt(), wide);
        QVERIFY(list.sizeHintForColumn(0) >= wide);
        list.clear();
        list.addItem(QStringLiteral("x"));
        // After the list is cleared to one short item, the extent stays at the width set before.
        QVERIFY(SetListBoxExtent(&list));
        QCOMPARE(list.property("duvalonExtent").toInt(), wide);
        QVERIFY(!SetListBoxExtent(nullptr));
    }

    void widensComboDropDowns()
    {
        QComboBox empty;
        empty.resize(80, 24);
        // With no items there is nothing to measure: the call returns false and the width stays
        // unchanged.
        const int before = ComboDropDownWidth(&empty);
        QVERIFY(!WidenComboDropDown(&empty));
        QCOMPARE(ComboDropDownWidth(&empty), before);
        QVERIFY(!WidenComboDropDown(nullptr));

        QComboBox combo;
        combo.resize(80, 24);
        combo.addItems({QStringLiteral("Copper"), QStringLiteral("Steel DIN 2448 seamless, black, medium series")});
        QVERIFY(WidenComboDropDown(&combo));
        // The dropdown is widened to the longest item's text width plus 20 pixels.
        const int needed = QFontMetrics(combo.font()).horizontalAdvance(combo.itemText(1)) + 20;
        QCOMPARE(ComboDropDownWidth(&combo), needed);

        QComboBox wide; // already wider than its items: nothing changes
        wide.resize(600, 24);
        wide.addItem(QStringLiteral("Cu"));
        // The call returns true even when the width already suffices and is kept.
        QVERIFY(WidenComboDropDown(&wide));
        QCOMPARE(ComboDropDownWidth(&wide), 600);

        QComboBox huge; // never wider than the screen less 20 pixels
        huge.resize(80, 24);
        huge.addItem(QString(2000, QLatin1Char('W')));
        QVERIFY(WidenComboDropDown(&huge));
        QCOMPARE(ComboDropDownWidth(&huge), QGuiApplication::primaryScreen()->geometry().width() - 20);
    }

    void extendsComboDropDownToTheFormBottom()
    {
        QWidget form;
        form.resize(400, 300);
        auto* combo = new QComboBox(&form);
        combo->setGeometry(10, 40, 200, 24);
        for (int i = 0; i < 50; ++i)
            combo->addItem(QString::number(i));
        ExtendComboDropDown(&form, combo);
        const int row = combo->view()->sizeHintForRow(0);
        // Counts the whole rows that fit between the combo's bottom edge (40 + 24) and 5 pixels
        // above the form's bottom (300); for a row height of 20, 231 / 20 gives 11.
        QCOMPARE(combo->maxVisibleItems(), (300 - 40 - 5 - 24) / row);
    }

    // A dialog closed before the window system's activation of it came through (a key that
    // closes it at once, on a loaded machine) leaves the activation with the window under it:
    // the late activation of a window no longer shown is given back, never left in nothing.
    void aDialogClosedBeforeItsActivationGivesItBack()
    {
        QWidget main;
        main.setObjectName(QStringLiteral("main"));
        main.resize(300, 200);
        // Installed before main is shown, with main as the window that activation goes back to.
        KeepActivationInProgram(&main);
        main.show();
        main.activateWindow();
        QVERIFY2(waitfor::Active(&main), qPrintable(waitfor::Shown()));
        // Repeated three times with a fresh dialog each time, and each round must leave main
        // active for the next.
        for (int round = 0; round < 3; ++round) {
            QDialog dialog(&main);
            // The spy is made before show so that the dialog's activation is not missed.
            QSignalSpy activated(qApp, &QGuiApplication::focusWindowChanged);
            dialog.show();
            // The handle is taken while the dialog is shown, and hide follows at once so that the
            // activation arrives after the dialog is gone.
            QWindow* handle = dialog.windowHandle();
            dialog.hide();
            // Waits until the hidden dialog's window has been activated, then until activation is
            // back on main.
            QTRY_VERIFY_WITH_TIMEOUT(std::any_of(activated.cbegin(), activated.cend(),
                                                 [handle](const QList<QVariant>& a) { return a.value(0).value<QWindow*>() == handle; }),
                                     waitfor::kStateTimeoutMs);
            QTRY_VERIFY2_WITH_TIMEOUT(QApplication::activeWindow() == &main, qPrintable(waitfor::Shown()),
                                      waitfor::kStateTimeoutMs);
        }
    }

    void removesTheMaximizeBox()
    {
        QWidget window;
        window.setWindowFlags(Qt::Window | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
        RemoveMaximizeBox(&window);
        QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
        // The close hint is expected afterwards, though it was not among the flags set above.
        QVERIFY(window.windowFlags() & Qt::WindowCloseButtonHint);
    }
};

QTEST_MAIN(TestFormHelpers)
#include "test_formhelpers.moc"
