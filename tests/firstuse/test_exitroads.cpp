// Every way out of the main program ends the process with status 0 and leaves no lock
// file: the program runs in a process of its own (this test program started again with
// "--program ROAD"), driven from inside by clicks, keys and the close boxes.
#include "app/frmbsmnu.h"
#include "app/frmstart.h"
#include "app/frmtitle.h"
#include "app/mdifrm.h"
#include "app/shell.h"
#include "app/startup.h"
#include "support/waitfor.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cstdio>
#include <cstring>

namespace {

// The bound of one run of the program, from its start to its end: far above its usual second,
// for a loaded machine. A program still running then is stopped by the test, which says what
// it showed last.
constexpr int kRunTimeoutMs = 3 * waitfor::kStateTimeoutMs;

// The user's part in the program process: past the splash, to the menu form when the
// road needs it, then out by `road`.
void Drive(const QString& road)
{
    // What the program shows, told as it changes until it ends, the road taken or not.
    auto* teller = new QTimer(qApp);
    teller->setInterval(50);
    QObject::connect(teller, &QTimer::timeout, [] { waitfor::TellShownWhenChanged(); });
    teller->start();
    auto* timer = new QTimer(qApp);
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, [timer, road] {
        ShellForms& f = Forms();
        if (f.Title && f.Title->isVisible()) {
            f.Title->Cmd_Graphic->click();
            return;
        }
        MDIFrm* main = f.Main;
        if (!main || !main->isVisible() || (!f.Start && !f.Menu))
            return;
        const bool fromStart = road.endsWith(QLatin1String("-start"));
        if (!fromStart && !f.Menu) {
            OpenMenuForm();
            return;
        }
        if (!fromStart && !main->SSPanelD->isVisible())
            return;
        timer->stop();
        std::fprintf(stderr, "road taken: %s\n", qPrintable(road));
        std::fflush(stderr);
        QApplication::setActiveWindow(main);
        if (road == QLatin1String("toolbar")) {
            QTest::mouseClick(main->SSCmdExit, Qt::LeftButton);
        } else if (road.startsWith(QLatin1String("ctrl-x"))) {
            // The menu item's key: Ctrl+X reaches the command of the child form shown.
            QAction* item = fromStart ? f.Start->Mnu_Quit_Exit : f.Menu->Mnu_File_Quit;
            QTest::keyClick(main, Qt::Key_X, Qt::ControlModifier);
            // Offscreen windows may not pass keys to the shortcut map: the item then.
            QTimer::singleShot(500, item, &QAction::trigger);
        } else if (road.startsWith(QLatin1String("closebox"))) {
            main->close();
        } else if (road == QLatin1String("menu-closebox")) {
            f.Menu->parentWidget()->close();
        }
    });
    timer->start();
}

int RunProgram(const char* self, const QString& road)
{
    int argc = 1;
    char* argv[] = {const_cast<char*>(self), nullptr};
    QApplication app(argc, argv);
    Drive(road);
    return RunMainProgram(app);
}

} // namespace

class TestExitRoads : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void endsWithStatusZeroAndNoLockFile_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("toolbar Exit") << QStringLiteral("toolbar");
        QTest::newRow("Ctrl+X, menu form") << QStringLiteral("ctrl-x");
        QTest::newRow("Ctrl+X, start form") << QStringLiteral("ctrl-x-start");
        QTest::newRow("main window close box, menu form") << QStringLiteral("closebox");
        QTest::newRow("main window close box, start form") << QStringLiteral("closebox-start");
        QTest::newRow("menu form close box") << QStringLiteral("menu-closebox");
    }

    void endsWithStatusZeroAndNoLockFile()
    {
        QFETCH(QString, road);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DUVALON_APP_FOLDER"), folder.path());
        env.insert(QStringLiteral("DUVALON_AUTO_ANSWER"), QStringLiteral("YES"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("DUVALON_MESSAGE_LOG"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--program"), road});
        if (!p.waitForFinished(kRunTimeoutMs)) {
            p.kill();
            p.waitForFinished();
            QFAIL(qPrintable(QStringLiteral("the program still ran after %1 s; it showed:\n%2")
                                 .arg(kRunTimeoutMs / 1000)
                                 .arg(QString::fromLocal8Bit(p.readAll()))));
        }
        const QByteArray output = p.readAll();
        QVERIFY2(p.exitStatus() == QProcess::NormalExit, output.constData());
        QVERIFY2(p.exitCode() == 0, (QByteArray::number(p.exitCode()) + " " + output).constData());
        const QStringList locks = QDir(folder.path()).entryList({QStringLiteral("*.lock")},
                                                                QDir::Files | QDir::Hidden | QDir::System);
        QVERIFY2(locks.isEmpty(), qPrintable(locks.join(QLatin1Char(' '))));
    }
};

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--program") == 0)
        return RunProgram(argv[0], QString::fromLocal8Bit(argv[2]));
    QApplication app(argc, argv);
    TestExitRoads t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "test_exitroads.moc"
