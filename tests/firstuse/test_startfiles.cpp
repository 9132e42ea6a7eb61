// A file that a program reads at its start found as something else: a named pipe (which
// would block whatever opens it until something writes into it), a folder, or a link that
// leads nowhere. Each of the four programs names it and starts with the defaults, leaving it as
// it was (or moved aside, for its record of the shipped tables), or, for a lock that is no
// lock, stops with the message: never held up by it. Duvalon runs in a process of its own (this test program started again with
// "--start"), driven past its splash to its main window and out; the editors and
// duvalon-calc are the programs themselves.
#include "app/frmbsmnu.h"
#include "app/frmstart.h"
#include "app/frmtitle.h"
#include "app/mdifrm.h"
#include "app/shell.h"
#include "app/startup.h"
#include "platform/singleinstance.h"
#include "support/testsupport.h"
#include "support/waitfor.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

// The bound of one run of a program, from its start to its end: far above its usual second,
// for a loaded machine. A program still running then is stopped by the test, which says what
// it showed last.
constexpr int kRunTimeoutMs = 3 * waitfor::kStateTimeoutMs;

// The main program in this process: past the splash to its main window with its first form,
// then ended with status 0. What it shows is written on its error output as it changes: a
// start held up on the way is seen there.
int RunMainProgramToItsWindow(const char* self)
{
    int argc = 1;
    char* argv[] = {const_cast<char*>(self), nullptr};
    QApplication app(argc, argv);
    auto* timer = new QTimer(qApp);
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, [] {
        waitfor::TellShownWhenChanged();
        ShellForms& f = Forms();
        if (f.Title && f.Title->isVisible()) {
            f.Title->Cmd_Graphic->click();
            return;
        }
        if (f.Main && f.Main->isVisible() && (f.Start || f.Menu))
            QCoreApplication::exit(0);
    });
    timer->start();
    return RunMainProgram(app);
}

// Puts `kind` at `path`: "named pipe", "folder" or "dangling link".
bool PutInPlace(const QString& path, const QString& kind)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (kind == QLatin1String("named pipe"))
        return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
    if (kind == QLatin1String("folder"))
        return QDir().mkdir(path);
    return QFile::link(QStringLiteral("/nonexistent/settings"), path);
}

// What is at `path`, without following a link.
QString WhatIsAt(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("nothing");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("named pipe");
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("folder") + (QDir(path).isEmpty() ? QString() : QStringLiteral(" with files"));
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("link to ") + QFileInfo(path).symLinkTarget();
    return QStringLiteral("file");
}

QString Cause(const QString& kind)
{
    if (kind == QLatin1String("dangling link"))
        return QStringLiteral("is a link to /nonexistent/settings, which does not exist");
    return QStringLiteral("is not a regular file (it is a %1)").arg(kind);
}

} // namespace

class TestStartFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aStartFileThatIsNoFileIsNamedAndHoldsNothingUp_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"named pipe", "folder", "dangling link"}) {
            for (const char* program : {"Duvalon", "KANALDEX", "Kryons", "duvalon-calc"}) {
                QTest::addRow("%s, settings, %s", program, kind)
                    << QString::fromLatin1(program) << QStringLiteral("Duvalon.ini") << QString::fromLatin1(kind);
                QTest::addRow("%s, record of the shipped tables given, %s", program, kind)
                    << QString::fromLatin1(program) << QStringLiteral("Seeded.lst") << QString::fromLatin1(kind);
                // A link that leads nowhere holds no lock: it is replaced by the lock.
                if (std::strcmp(kind, "dangling link") != 0)
                    QTest::addRow("%s, lock, %s", program, kind)
                        << QString::fromLatin1(program) << QStringLiteral("lock") << QString::fromLatin1(kind);
            }
            QTest::addRow("Duvalon, installed programs' record, %s", kind)
                << QStringLiteral("Duvalon") << QStringLiteral("NavoProgs.log") << QString::fromLatin1(kind);
        }
    }

    void aStartFileThatIsNoFileIsNamedAndHoldsNothingUp()
    {
        QFETCH(QString, program);
        QFETCH(QString, file);
        QFETCH(QString, kind);
        QTemporaryDir folder, userData;
        QVERIFY(folder.isValid() && userData.isValid());
        const QString dir = QDir(folder.path()).absolutePath() + QLatin1Char('/');
        // Where it is, what the start says of it, where it is found afterwards, and whether the
        // start stops there (a lock that is no lock: the program cannot tell whether another
        // copy runs) or goes on.
        QString path, said, keptAt;
        bool stops = false;
        if (file == QLatin1String("NavoProgs.log")) {
            path = userData.path() + QStringLiteral("/Duvalon/") + file;
            said = QStringLiteral("%1, the record of the installed programs of the suite, %2: it was left as it is, and "
                                  "this program was not recorded in it.")
                       .arg(path, Cause(kind));
        } else if (file == QLatin1String("lock")) {
            path = dir + (program == QLatin1String("duvalon-calc") ? QStringLiteral("Duvalon") : program)
                + QStringLiteral(".lock");
            said = QStringLiteral("The lock file %1 %2. Remove it and start again.").arg(path, Cause(kind));
            stops = true;
        } else if (file == QLatin1String("Seeded.lst")) {
            path = dir + file;
            said = QStringLiteral("%1, the program folder's record of the shipped tables it was given, %2: nothing was "
                                  "read from it or written through it, and it was moved aside as Seeded.lst.kept")
                       .arg(path, kind == QLatin1String("dangling link")
                                      ? QStringLiteral("is a link (to /nonexistent/settings), not a file")
                                      : Cause(kind));
            keptAt = path + QStringLiteral(".kept");
        } else {
            path = dir + file;
            said = QStringLiteral("%1, the settings of the suite, %2: it was left as it is and not read, and the "
                                  "settings' defaults are used")
                       .arg(path, Cause(kind));
        }
        QVERIFY(PutInPlace(path, kind));
        const QString before = WhatIsAt(path);

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DUVALON_APP_FOLDER"), dir);
        env.insert(QStringLiteral("DUVALON_MESSAGE_LOG"), dir + QStringLiteral("messages.log"));
        env.insert(QStringLiteral("DUVALON_AUTO_ANSWER"), QStringLiteral("NO"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), userData.path());
        p.setProcessEnvironment(env);
        const QString log = dir + QStringLiteral("messages.log");
        QString output;
        if (program == QLatin1String("Duvalon")) {
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--start")});
            if (!p.waitForFinished(kRunTimeoutMs)) {
                p.kill();
                p.waitForFinished();
                QFAIL(qPrintable(QStringLiteral("Duvalon still ran after %1 s; it showed:\n%2\nits messages:\n%3")
                                     .arg(kRunTimeoutMs / 1000)
                                     .arg(QString::fromUtf8(p.readAll()), QString::fromUtf8(FileBytes(log)))));
            }
            output = QString::fromUtf8(p.readAll());
            QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == (stops ? 1 : 0),
                     qPrintable(QStringLiteral("status %1: %2").arg(p.exitCode()).arg(output)));
            output = QString::fromUtf8(FileBytes(log));
        } else if (program == QLatin1String("duvalon-calc")) {
            p.start(QStringLiteral(DUVALON_PROGRAM_DIR "/duvalon-calc"), {QStringLiteral(DUVALON_TEST_DATA "/engine/sample404a.dvf")});
            QVERIFY(p.waitForFinished(kRunTimeoutMs));
            output = QString::fromUtf8(p.readAllStandardError());
            QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == (stops ? 1 : 0), qPrintable(output));
            QCOMPARE(p.readAllStandardOutput().contains("Total charge (kg)"), !stops);
        } else {
            // An editor runs until it is closed: its start is through once it holds its lock,
            // which it takes after the start's messages, and shows its window. Refused, it ends.
            p.start(QStringLiteral(DUVALON_PROGRAM_DIR "/") + program, {});
            const QString lock = dir + program + QStringLiteral(".lock");
            bool through = false;
            if (stops)
                through = p.waitForFinished(kRunTimeoutMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 1;
            else
                through = QTest::qWaitFor(
                    [&] { return FileBytes(lock).startsWith(QByteArray::number(p.processId()) + '\n'); }, kRunTimeoutMs);
            output = QString::fromUtf8(FileBytes(log));
            p.kill();
            p.waitForFinished();
            // Killed, it leaves the socket it listened on for later starts.
            QLocalServer::removeServer(LaterInstanceServerName(program, dir));
            QVERIFY2(through, qPrintable(output));
        }
        QVERIFY2(output.contains(said), qPrintable(output));
        QCOMPARE(WhatIsAt(keptAt.isEmpty() ? path : keptAt), before);
    }
};

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--start") == 0)
        return RunMainProgramToItsWindow(argv[0]);
    QApplication app(argc, argv);
    TestStartFiles t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "test_startfiles.moc"
