/*
 * Drives the widget message service installed in initTestCase through MsgBox, Beep, PlaySoundFile
 * and OpenWithDesktop. Each box test arms a zero-delay timer before the blocking MsgBox call, so
 * the timer's lambda runs inside the box's own modal loop. The lambda reads the active modal
 * QMessageBox and then presses a button to end it. Seen carries what the lambda read back to the
 * test once MsgBox has returned. The auto-answer and log variables are cleared at start so boxes
 * really show, except in the test that sets the auto-answer variable itself.
 */
#include "platform/messages.h"
#include "platform/ui/desktop.h"
#include "platform/ui/widgetmessages.h"
#include "support/modalguard.h"

#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

// The program's message service: the boxes it shows for each style, and sounds that
// never fail.
class TestWidgetMessages : public QObject
{
    Q_OBJECT

private:
    // Filled in by inspectNextBox's lambda and read by the test only after MsgBox returns, so it
    // must outlive that call; a test-local Seen does.
    struct Seen {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    };

    // Looks at the box once it is up, then presses `press` (or Enter for the default).
    static void inspectNextBox(Seen& seen, QMessageBox::StandardButton press)
    {
        // A zero-delay single shot fires only when an event loop runs, which here is the modal
        // loop MsgBox starts, so the box already exists when the lambda looks for it.
        QTimer::singleShot(0, [&seen, press] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.icon = box->icon();
            seen.buttons = box->standardButtons();
            // Maps the default push button back to its standard button, giving NoButton when no
            // default is set.
            seen.defaultButton = box->standardButton(box->defaultButton());
            // Enter activates the default button, so a NoButton press lets the returned answer
            // show which button is the default.
            if (press == QMessageBox::NoButton)
                QTest::keyClick(box, Qt::Key_Return);
            else
                box->button(press)->click();
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Both variables are cleared so that every box in these tests is actually shown rather
        // than answered from the environment.
        qunsetenv("DUVALON_AUTO_ANSWER");
        qunsetenv("DUVALON_MESSAGE_LOG");
        InstallWidgetMessageService();
        modalguard::GuardModalsOnFailure();
    }
    // Uninstalls the service installed in initTestCase.
    void cleanupTestCase() { SetMessageService(nullptr); }

    // A short text under a long title: the box is wide enough for the whole title (the
    // window manager cut "!! ATTENTION !!" to "!! AT... ON !!").
    void boxIsAsWideAsItsTitle()
    {
        const QString title = QStringLiteral("!! ATTENTION : INSUFFICIENT TUBES' SYSTEM !!");
        int width = 0;
        QTimer::singleShot(0, [&width] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            width = box->width();
            box->button(QMessageBox::Ok)->click();
        });
        MsgBox(QStringLiteral("Done."), MsgInformation, title);
        QFont bold = QApplication::font();
        bold.setBold(true);
        // The title is measured in the bold application font, and a 100-pixel margin is added for
        // the window frame and its buttons; the box must be at least that wide.
        QVERIFY2(width >= QFontMetrics(bold).horizontalAdvance(title) + 100, qPrintable(QString::number(width)));
    }

    void yesNoStopBoxDefaultsToNo()
    {
        Seen seen;
        inspectNextBox(seen, QMessageBox::NoButton);
        // The text uses "\r" as its line break; the expected text below has "\n" in its place, so
        // the service converts carriage returns.
        const int answer = MsgBox(QStringLiteral("!!... File Exists ...!!\r     Replace it ?"), MsgStopYesNo,
                                  QStringLiteral("!! ATTENTION !!"));
        // Enter was pressed, so No as the default gives AnswerNo.
        QCOMPARE(answer, int(AnswerNo));
        QCOMPARE(seen.title, QStringLiteral("!! ATTENTION !!"));
        QCOMPARE(seen.text, QStringLiteral("!!... File Exists ...!!\n     Replace it ?"));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(seen.defaultButton, QMessageBox::No);

        // seen is reused; this round clicks Yes to check the other answer.
        inspectNextBox(seen, QMessageBox::Yes);
        QCOMPARE(MsgBox(QStringLiteral("?"), MsgStopYesNo, QStringLiteral("t")), int(AnswerYes));
    }

    void okBoxesWithTheirIcons_data()
    {
        // Styles are given as raw numbers, and each row states the icon its number must produce;
        // every row expects a lone Ok button.
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("icon");
        QTest::newRow("plain") << 0 << int(QMessageBox::NoIcon);
        QTest::newRow("stop") << 16 << int(QMessageBox::Critical);
        QTest::newRow("exclamation") << 48 << int(QMessageBox::Warning);
        QTest::newRow("information") << 64 << int(QMessageBox::Information);
    }
    void okBoxesWithTheirIcons()
    {
        QFETCH(int, style);
        QFETCH(int, icon);
        Seen seen;
        inspectNextBox(seen, QMessageBox::NoButton);
        // Enter on the only button, Ok, must give AnswerOk.
        QCOMPARE(MsgBox(QStringLiteral("!!  NO DATA AT ALL  !!"), style, QStringLiteral("Hint : Open File")), int(AnswerOk));
        QCOMPARE(int(seen.icon), icon);
        QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    // A text of hundreds of lines, in a box of every kind of buttons: the box stays within the
    // screen and each of its buttons can be clicked; the text scrolls, whole, under the box's
    // own title and buttons. A short text keeps the plain box.
    void longTextsScrollWithinTheScreen_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("press");
        QTest::newRow("OK") << int(MsgExclamation) << int(QMessageBox::Ok);
        QTest::newRow("OK, Cancel") << int(MsgOkCancel) << int(QMessageBox::Cancel);
        // The raw 2 and 5 stand beside named constants; each row's name states the buttons its
        // style must show.
        QTest::newRow("Abort, Retry, Ignore") << 2 << int(QMessageBox::Ignore);
        // A button set OR-ed with an icon flag in one style value.
        QTest::newRow("Yes, No, Cancel") << int(3 | MsgQuestion) << int(QMessageBox::Cancel);
        QTest::newRow("Yes, No") << int(MsgStopYesNo) << int(QMessageBox::Yes);
        QTest::newRow("Retry, Cancel") << 5 << int(QMessageBox::Retry);
    }
    void longTextsScrollWithinTheScreen()
    {
        QFETCH(int, style);
        QFETCH(int, press);
        QStringList lines{QStringLiteral("These sections are listed:")};
        // Builds a heading plus 200 entries, 201 lines in all; for i = 1 the numbers are 500 and
        // 250, because (1 + 499) / 2 = 250.
        for (int i = 1; i <= 200; ++i)
            lines << QStringLiteral("Air cooler %1/%2 (0.0500 kW at full load): riser 3/8 lifts the oil only from 0.409 kW.")
                         .arg(i + 499)
                         .arg((i + 499) / 2);
        const QString text = lines.join(QLatin1Char('\n'));
        bool checked = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            // availableGeometry leaves out panels and docks, so the box must fit in the usable
            // part of the screen.
            const QRect screen = box->screen()->availableGeometry();
            QVERIFY2(screen.contains(box->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                             .arg(box->x())
                                                                             .arg(box->y())
                                                                             .arg(box->width())
                                                                             .arg(box->height())));
            for (QAbstractButton* b : box->buttons())
                QVERIFY(screen.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())));
            QCOMPARE(box->text(), text);
            QCOMPARE(box->windowTitle(), QStringLiteral("Long list"));
            // The service names its scroll area MessageTextArea; a vertical maximum above zero
            // means the text is taller than the visible part.
            auto* area = box->findChild<QScrollArea*>(QStringLiteral("MessageTextArea"));
            QVERIFY(area);
            QVERIFY(area->verticalScrollBar()->maximum() > 0);
            checked = true;
            QAbstractButton* b = box->button(QMessageBox::StandardButton(press));
            // A real mouse click at the button's centre, not click(), so the button must be
            // reachable on screen.
            QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        });
        const int answer = MsgBox(text, style, QStringLiteral("Long list"));
        QVERIFY(checked);
        // The expected answer follows the pressed button: Ok, Cancel and Yes map to their Answer
        // constants, Ignore to 5 and Retry to 4.
        QCOMPARE(answer, press == QMessageBox::Ok ? int(AnswerOk) : press == QMessageBox::Cancel ? int(AnswerCancel)
                        : press == QMessageBox::Yes ? int(AnswerYes) : press == QMessageBox::Ignore ? 5 : 4);

        bool plain = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            plain = !box->findChild<QScrollArea*>();
            box->button(QMessageBox::StandardButton(press))->click();
        });
        // Five lines (the heading plus four entries) must not produce a scroll area of any name.
        MsgBox(lines.mid(0, 5).join(QLatin1Char('\n')), style, QStringLiteral("Short list"));
        QVERIFY(plain);
    }

    void environmentAnswersWithoutShowing()
    {
        // With the variable set to YES, the Yes/No box answers Yes and the Ok-only box answers Ok,
        // and neither is shown.
        qputenv("DUVALON_AUTO_ANSWER", "YES");
        QCOMPARE(MsgBox(QStringLiteral("?"), MsgStopYesNo, QStringLiteral("t")), int(AnswerYes));
        QCOMPARE(MsgBox(QStringLiteral("!"), MsgExclamation, QStringLiteral("t")), int(AnswerOk));
        qunsetenv("DUVALON_AUTO_ANSWER");
        QVERIFY(!QApplication::activeModalWidget());
    }

    void soundsNeverFail()
    {
        // A missing file and an empty path must return without failing.
        Beep();
        PlaySoundFile(QStringLiteral("/no/such/echo.wav"));
        PlaySoundFile(QString());
        // A real wave file: plays, or is silence when the machine has no sound device.
        QTemporaryDir dir;
        QFile wav(dir.filePath(QStringLiteral("echo.wav")));
        QVERIFY(wav.open(QIODevice::WriteOnly));
        // 800 bytes of 0x80 are silence in unsigned 8-bit PCM, a tenth of a second at 8000 bytes
        // per second.
        QByteArray pcm(800, char(0x80));
        QByteArray header("RIFF");
        // Copies of the bytes (a raw view of the parameter would dangle once the lambda returns).
        auto u32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
        // A 44-byte RIFF header: the RIFF size is 36 plus the data size, followed by a 16-byte fmt
        // chunk for PCM, one channel, 8000 Hz, 8000 bytes per second, 1-byte blocks and 8 bits per
        // sample.
        header += u32(36 + pcm.size()) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(8000)
            + u16(1) + u16(8) + "data" + u32(pcm.size());
        wav.write(header + pcm);
        wav.close();
        PlaySoundFile(wav.fileName());
        // Gives the tenth-of-a-second sound time to start and end before the test goes on.
        QTest::qWait(200);
        // A missing file must be reported as not opened.
        QVERIFY(!OpenWithDesktop(QStringLiteral("/no/such/report.txt")));
    }
};

// QTEST_MAIN builds a QApplication, which the message boxes need.
QTEST_MAIN(TestWidgetMessages)
#include "test_widgetmessages.moc"
