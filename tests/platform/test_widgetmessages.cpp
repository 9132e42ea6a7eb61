#include "platform/messages.h"
#include "platform/ui/desktop.h"
#include "platform/ui/widgetmessages.h"

#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// The program's message service: the boxes it shows for each style, and sounds that
// never fail.
class TestWidgetMessages : public QObject
{
    Q_OBJECT

private:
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
        QTimer::singleShot(0, [&seen, press] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.icon = box->icon();
            seen.buttons = box->standardButtons();
            seen.defaultButton = box->standardButton(box->defaultButton());
            if (press == QMessageBox::NoButton)
                QTest::keyClick(box, Qt::Key_Return);
            else
                box->button(press)->click();
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        qunsetenv("DUVALON_AUTO_ANSWER");
        qunsetenv("DUVALON_MESSAGE_LOG");
        InstallWidgetMessageService();
    }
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
        QVERIFY2(width >= QFontMetrics(bold).horizontalAdvance(title) + 100, qPrintable(QString::number(width)));
    }

    void yesNoStopBoxDefaultsToNo()
    {
        Seen seen;
        inspectNextBox(seen, QMessageBox::NoButton);
        const int answer = MsgBox(QStringLiteral("!!... File Exists ...!!\r     Replace it ?"), MsgStopYesNo,
                                  QStringLiteral("!! ATTENTION !!"));
        QCOMPARE(answer, int(AnswerNo));
        QCOMPARE(seen.title, QStringLiteral("!! ATTENTION !!"));
        QCOMPARE(seen.text, QStringLiteral("!!... File Exists ...!!\n     Replace it ?"));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(seen.defaultButton, QMessageBox::No);

        inspectNextBox(seen, QMessageBox::Yes);
        QCOMPARE(MsgBox(QStringLiteral("?"), MsgStopYesNo, QStringLiteral("t")), int(AnswerYes));
    }

    void okBoxesWithTheirIcons_data()
    {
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
        QCOMPARE(MsgBox(QStringLiteral("!!  NO DATA AT ALL  !!"), style, QStringLiteral("Hint : Open File")), int(AnswerOk));
        QCOMPARE(int(seen.icon), icon);
        QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    void environmentAnswersWithoutShowing()
    {
        qputenv("DUVALON_AUTO_ANSWER", "YES");
        QCOMPARE(MsgBox(QStringLiteral("?"), MsgStopYesNo, QStringLiteral("t")), int(AnswerYes));
        QCOMPARE(MsgBox(QStringLiteral("!"), MsgExclamation, QStringLiteral("t")), int(AnswerOk));
        qunsetenv("DUVALON_AUTO_ANSWER");
        QVERIFY(!QApplication::activeModalWidget());
    }

    void soundsNeverFail()
    {
        Beep();
        PlaySoundFile(QStringLiteral("/no/such/echo.wav"));
        PlaySoundFile(QString());
        // A real wave file: plays, or is silence when the machine has no sound device.
        QTemporaryDir dir;
        QFile wav(dir.filePath(QStringLiteral("echo.wav")));
        QVERIFY(wav.open(QIODevice::WriteOnly));
        QByteArray pcm(800, char(0x80));
        QByteArray header("RIFF");
        // Copies of the bytes (a raw view of the parameter would dangle once the lambda returns).
        auto u32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
        header += u32(36 + pcm.size()) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(8000)
            + u16(1) + u16(8) + "data" + u32(pcm.size());
        wav.write(header + pcm);
        wav.close();
        PlaySoundFile(wav.fileName());
        QTest::qWait(200);
        QVERIFY(!OpenWithDesktop(QStringLiteral("/no/such/report.txt")));
    }
};

QTEST_MAIN(TestWidgetMessages)
#include "test_widgetmessages.moc"
