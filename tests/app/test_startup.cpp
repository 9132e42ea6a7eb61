// Start-up of the main program: single instance, separators, the splash wait, the
// version box.

#include "app/frmtitle.h"
#include "app/frmvers.h"
#include "common/helpers.h"
#include "platform/singleinstance.h"
#include "shellfixture.h"

#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Gives the single-instance lock back before the temporary program folder goes.
struct LockRelease
{
    ~LockRelease() { ReleaseSingleInstance(); }
};

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { ResetShell(); }
    void cleanup()
    {
        ResetShell();
        // The default locale is set back to C, because separatorsFollowTheLocale changes it for
        // the whole process.
        QLocale::setDefault(QLocale::c());
    }

    void secondInstanceIsRefused()
    {
        TempProgramFolder folder;
        // Locals are destroyed in reverse order, so declaring the release after the folder gives
        // the lock back first.
        LockRelease release;
        // This process holds the lock, and the second program started with the same folder's
        // environment must find it taken.
        QVERIFY(AcquireSingleInstance(QStringLiteral("Duvalon")));

        QProcess second;
        second.setProcessEnvironment(ProgramEnvironment(folder));
        second.start(QStringLiteral(DUVALON_PROGRAM_DIR "/Duvalon"), {});
        QVERIFY(second.waitForStarted());
        // The second instance gets up to 120 s; if it is still running, it is killed and the test
        // fails.
        if (!second.waitForFinished(120000)) {
            second.kill();
            QFAIL("the second instance kept running");
        }
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        // A refused start still ends normally, but with a non-zero exit code.
        QVERIFY(second.exitCode() != 0);

        // The refusal box is written to messages.log in the program folder, one line that starts
        // with BOX.
        QFile log(folder.file(QStringLiteral("messages.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(log.readAll()).trimmed(),
                 QStringLiteral("BOX|A T T E N T I O N|< Duvalon Pro > is already RUNNING !"));
    }

    void separatorsFollowTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("decimalChar");
        QTest::addColumn<int>("thousandsChar");
        // Character codes: 46 is '.' and 44 is ','; German swaps them.
        QTest::newRow("English") << QStringLiteral("en_US") << 46 << 44;
        QTest::newRow("German") << QStringLiteral("de_DE") << 44 << 46;
    }

    void separatorsFollowTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(int, decimalChar);
        QFETCH(int, thousandsChar);
        TempProgramFolder folder;
        LockRelease release;
        QLocale::setDefault(QLocale(locale));
        // The separators are zeroed first, so only Form_Load can have set the values compared
        // below.
        Separators() = NumberSeparators{0, 0, 0, 0};

        FrmTitle title;
        QVERIFY(title.Form_Load());
        QCOMPARE(int(Separators().DecimalChar), decimalChar);
        QCOMPARE(int(Separators().ThousandsChar), thousandsChar);
    }

    void splashWaitEndsOnAClick_data()
    {
        QTest::addColumn<bool>("onPicture");
        QTest::newRow("picture") << true;
        QTest::newRow("form") << false;
    }

    void splashWaitEndsOnAClick()
    {
        QFETCH(bool, onPicture);
        FrmTitle title;
        title.show();
        // A zero-delay timer fires only once WaitForClick runs its event loop, so the click lands
        // during the wait.
        QTimer::singleShot(0, &title, [&title, onPicture] {
            if (onPicture)
                QTest::mouseClick(title.Cmd_Graphic, Qt::LeftButton);
            else
                QTest::mouseClick(&title, Qt::LeftButton);
        });
        // A day-long limit: only the click can end this wait.
        QVERIFY(title.WaitForClick(24 * 3600 * 1000));
        // A click on the picture or on the form both leave Clicked at 0.
        QCOMPARE(title.Clicked, qint16(0));
    }

    void splashWaitWithoutAClickEndsAtItsLimit()
    {
        FrmTitle title;
        // With a limit of 0 and no click, the wait returns false.
        QVERIFY(!title.WaitForClick(0));
        QCOMPARE(title.Clicked, qint16(0));
    }

    void splashLooksRight()
    {
        FrmTitle title;
        QCOMPARE(title.objectName(), QStringLiteral("FrmTitle"));
        QVERIFY(title.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(title.Cmd_Graphic->text(), QString());
        title.show();
        QVERIFY(QTest::qWaitForWindowExposed(&title));
        SaveGrab(&title, QStringLiteral("splash.png"));
    }

    void versionBoxClosesOnEscOnly()
    {
        FrmVers box;
        QCOMPARE(box.Label1->text(), QStringLiteral("< Version 2024.02.12 >"));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        SaveGrab(&box, QStringLiteral("version.png"));
        // Neither a letter nor Return closes the box; only Escape does.
        QTest::keyClick(&box, Qt::Key_A);
        QTest::keyClick(&box, Qt::Key_Return);
        QVERIFY(box.isVisible());
        QTest::keyClick(&box, Qt::Key_Escape);
        QVERIFY(!box.isVisible());
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
