// The programs' locks on the program folder when the folder takes no file (a full disk, here
// the file size limit of the process: a write fails as on a full disk, "File too large"; a
// folder the program may not write in):
// the library editors run for reading only and say so, writing no table, taking back no
// insertion and starting none until they hold their lock; two editors on one folder never
// both write; a lock left by a program that was killed is named as such in all four programs,
// with why it cannot be replaced and what to do, never taken for a program that runs.

#include "common/showntables.h"
#include "common/ui/editorlock.h"
#include "common/helpers.h"
#include "platform/savefile.h"
#include "platform/singleinstance.h"
#include "reflib/frmrefri.h"
#include "reflib/refedits.h"
#include "reflib/reftables.h"
#include "support/testsupport.h"
#include "tubelib/frmtube.h"
#include "tubelib/tubeedits.h"
#include "tubelib/tubetables.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <grp.h>
#include <algorithm>
#include <memory>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const QString kTooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));

// The bound of a wait for a program started by the test to come up: a second or two under the
// sanitizers, far more on a loaded machine.
constexpr int kProgramWaitMs = 120000;

QString programPath(const QString& program)
{
    return QStringLiteral(DUVALON_PROGRAM_DIR "/") + program;
}

// The lock file each program takes: duvalon-calc takes Duvalon's.
QString lockName(const QString& program)
{
    return (program == QLatin1String("duvalon-calc") ? QStringLiteral("Duvalon") : program) + QStringLiteral(".lock");
}

// How a program is run on the folder.
enum class Disk {
    Room,     // as it is
    Full,     // no file of the program can grow (its file size limit 0)
    ReadOnly, // the folder may not be written: its permissions, or, for the superuser, the
              // program run as the user "nobody" on a folder of root's
    AnotherUser, // as it is, but the program run as the user "nobody" by the superuser: a file
                 // of root's that only root may read is one it may not read
    AnotherUserNoLockTable, // the same, and the system's table of file locks (/proc/locks) is
                            // one it may not read either (the superuser only)
};

// A program of the suite run by the test on `folder`. On a full disk every box it shows is
// logged to its standard output, which the full disk does not stop; on a read-only folder, to a
// log of its own elsewhere; otherwise to the folder's "messages.log".
class Program
{
public:
    Program(const TempProgramFolder& folder, const QString& program, Disk disk, const QStringList& args = {})
    {
        QProcessEnvironment env = ProgramEnvironment(folder);
        QString path = programPath(program);
        if (disk == Disk::Full) {
            env.insert(QStringLiteral("DUVALON_MESSAGE_LOG"), QStringLiteral("/dev/stdout"));
            m_process.setChildProcessModifier([] {
                ::signal(SIGXFSZ, SIG_IGN);
                rlimit none{};
                ::getrlimit(RLIMIT_FSIZE, &none);
                none.rlim_cur = 0;
                ::setrlimit(RLIMIT_FSIZE, &none);
            });
        } else if (disk == Disk::ReadOnly || disk == Disk::AnotherUserNoLockTable
                   || (disk == Disk::AnotherUser && ::geteuid() == 0)) {
            m_log = m_logs.filePath(QStringLiteral("messages.log"));
            QFile(m_log).open(QIODevice::WriteOnly);
            QFile::setPermissions(m_logs.path(), QFileDevice::Permissions(0x7777));
            QFile::setPermissions(m_log, QFileDevice::Permissions(0x6666));
            env.insert(QStringLiteral("DUVALON_MESSAGE_LOG"), m_log);
            env.insert(QStringLiteral("HOME"), m_logs.path());
            if (::geteuid() == 0) {
                // In a mount namespace of its own, the table of locks covered by a file only root
                // may read (status 122 when that cannot be done here).
                QByteArray noLockTable;
                if (disk == Disk::AnotherUserNoLockTable) {
                    noLockTable = QFile::encodeName(m_logs.filePath(QStringLiteral("no-lock-table")));
                    QFile(QString::fromLocal8Bit(noLockTable)).open(QIODevice::WriteOnly);
                    QFile::setPermissions(QString::fromLocal8Bit(noLockTable), QFileDevice::Permissions());
                }
                m_process.setChildProcessModifier([noLockTable] {
                    if (!noLockTable.isEmpty()
                        && (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                            || ::mount(noLockTable.constData(), "/proc/locks", nullptr, MS_BIND, nullptr) != 0))
                        ::_exit(122);
                    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
                        ::_exit(121);
                });
                // A checkout in a folder closed to others (a clone in a fresh mktemp -d) keeps its
                // programs from the user nobody: the program is run from a copy in the log's
                // folder, which nobody may enter (the programs need only the system's libraries).
                const QString copy = m_logs.filePath(program);
                if (QFile::copy(programPath(program), copy)) {
                    QFile::setPermissions(copy, QFileDevice::Permissions(0x5555));
                    path = copy;
                }
            }
        }
        m_messages = env.value(QStringLiteral("DUVALON_MESSAGE_LOG"));
        m_name = program;
        m_process.setProcessEnvironment(env);
        m_process.start(path, args);
    }
    ~Program()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    qint64 pid() const { return m_process.processId(); }
    bool running() const { return m_process.state() != QProcess::NotRunning; }

    // The lines logged until one holds `text` (or the program ends, or a minute passes).
    QString logUntil(const QString& text)
    {
        QDeadlineTimer deadline(60000);
        while (!m_out.contains(text) && !deadline.hasExpired()) {
            if (!m_log.isEmpty()) {
                m_out = QString::fromUtf8(FileBytes(m_log));
                if (m_process.state() == QProcess::NotRunning)
                    break;
                m_process.waitForFinished(50);
                continue;
            }
            if (!m_process.waitForReadyRead(1000) && m_process.state() == QProcess::NotRunning)
                break;
            m_out += QString::fromUtf8(m_process.readAllStandardOutput());
        }
        return m_out;
    }

    // What it has logged to a log of its own so far ("" when it logs into the folder).
    QString logged() const { return m_log.isEmpty() ? QString() : QString::fromUtf8(FileBytes(m_log)); }

    // Ends it as a crash or a kill does: no clean-up of its own.
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    // Its end, when it ends by itself: exit status, and what it wrote to standard error.
    int finish(QString* err = nullptr)
    {
        if (!m_process.waitForFinished(120000))
            m_process.kill();
        m_err += QString::fromUtf8(m_process.readAllStandardError());
        if (err)
            *err = m_err;
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

    // What it showed, for a check's failure message: whether it runs or how it ended, its
    // standard error, and every box it logged.
    QString shown()
    {
        QString state;
        if (m_process.state() != QProcess::NotRunning)
            state = QStringLiteral("runs");
        else if (m_process.error() == QProcess::FailedToStart)
            state = QStringLiteral("did not start (%1)").arg(m_process.errorString());
        else if (m_process.exitStatus() == QProcess::CrashExit)
            state = QStringLiteral("ended by a signal");
        else
            state = QStringLiteral("ended with exit code %1").arg(m_process.exitCode());
        m_out += QString::fromUtf8(m_process.readAllStandardOutput());
        m_err += QString::fromUtf8(m_process.readAllStandardError());
        const QString log = m_messages == QLatin1String("/dev/stdout") ? m_out : QString::fromUtf8(FileBytes(m_messages));
        return QStringLiteral("%1 (process %2) %3; its standard error: \"%4\"; its messages: \"%5\"")
            .arg(m_name, QString::number(pid()), state, m_err.trimmed(), log.trimmed());
    }

private:
    QTemporaryDir m_logs;
    QString m_log;
    QString m_messages;
    QString m_name;
    QProcess m_process;
    QString m_out;
    QString m_err;
};

// True once the lock file at `path` holds the lock of process `pid`.
bool waitForLockOf(const QString& path, qint64 pid)
{
    return QTest::qWaitFor([&] { return FileBytes(path).startsWith(QByteArray::number(pid) + '\n'); }, kProgramWaitMs);
}

// A program folder as a first start of `program` leaves it (the shipped tables copied in and
// recorded), the program then killed: its lock stays, left by a process that has stopped.
// The lock's bytes, or empty when the program did not come up (then what it showed is logged).
QByteArray folderWithLockOfAKilledProgram(const TempProgramFolder& folder, const QString& program)
{
    Program first(folder, program == QLatin1String("duvalon-calc") ? QStringLiteral("Duvalon") : program, Disk::Room);
    const QString lock = folder.file(lockName(program));
    if (!waitForLockOf(lock, first.pid())) {
        qWarning("No lock of %s within %d s: %s", qPrintable(program), kProgramWaitMs / 1000, qPrintable(first.shown()));
        return QByteArray();
    }
    first.kill();
    return FileBytes(lock);
}

// The same folder with no lock in it: the lock's path, or "" when the program did not come up.
QString folderWithoutLock(const TempProgramFolder& folder, const QString& program)
{
    if (folderWithLockOfAKilledProgram(folder, program).isEmpty())
        return QString();
    const QString lock = folder.file(lockName(program));
    return QFile::remove(lock) ? lock : QString();
}

// Every file of the folder with its bytes (the lock and the log left out).
QMap<QString, QByteArray> folderFiles(const TempProgramFolder& folder)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder.path()).entryList(QDir::Files | QDir::Hidden))
        if (!name.endsWith(QLatin1String(".lock")) && name != QLatin1String("messages.log"))
            files.insert(name, FileBytes(folder.file(name)));
    return files;
}

// While it lives no file of this process can grow past `bytes` (a write past it fails as on a
// full disk).
class FullDisk
{
public:
    explicit FullDisk(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_before;
        small.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit m_before{};
    void (*m_handler)(int) = nullptr;
};

// The lock this process takes in a test, given back at its end.
struct LockGivenBack
{
    ~LockGivenBack() { ReleaseSingleInstance(); }
};

// One editor's window in this process, on a table (KANALDEX: the first tube system; Kryons:
// R-404A, on its second row), with the buttons of its commands.
struct EditorWindow
{
    std::unique_ptr<QWidget> window;
    QPushButton* insert = nullptr;
    QPushButton* remove = nullptr;

    explicit EditorWindow(bool tubes)
    {
        if (tubes) {
            auto w = std::make_unique<FrmTube>();
            w->CboKind->setCurrentIndex(0);
            Q_EMIT w->CboKind->activated(0);
            insert = w->CmdIns;
            remove = w->CmdDel;
            window = std::move(w);
        } else {
            auto w = std::make_unique<FrmRefri>();
            const int i = w->CboKryon->findText(QStringLiteral("R-404A"));
            w->CboKryon->setCurrentIndex(i);
            Q_EMIT w->CboKryon->activated(i);
            QTest::mouseClick(w->CmdNext, Qt::LeftButton);
            insert = w->CmdIns;
            remove = w->CmdDel;
            window = std::move(w);
        }
    }
};

} // namespace

class TestLocks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // An editor started on a folder that takes no file: it says that the lock cannot be
    // created, why and what to do, and that it shows the tables for reading only; an undo file
    // in the folder (another copy's pending insertion, or one left by a copy that stopped) is
    // neither taken back nor moved aside, and nothing of the folder changes.
    void editorOnAFullFolderRunsForReadingOnly_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("tube editor") << QStringLiteral("KANALDEX");
        QTest::newRow("refrigerant editor") << QStringLiteral("Kryons");
    }

    void editorOnAFullFolderRunsForReadingOnly()
    {
        QFETCH(QString, program);
        const QString undo = program == QLatin1String("Kryons") ? RefUndoFileName() : TubeUndoFileName();
        TempProgramFolder folder;
        QVERIFY2(!folderWithLockOfAKilledProgram(folder, program).isEmpty(), "the editor did not come up");
        QVERIFY(QFile::remove(folder.file(lockName(program))));
        QVERIFY(folder.write(undo, "DUVALON INSERTION UNDO 3\nthe copy of a pending insertion\n"));
        const QMap<QString, QByteArray> before = folderFiles(folder);

        Program editor(folder, program, Disk::Full);
        const QString said = editor.logUntil(QStringLiteral("for reading only"));
        editor.kill();
        QVERIFY2(said.contains(QStringLiteral("BOX|A T T E N T I O N|The lock file %1 cannot be created, so a second "
                                              "instance of the program on this folder would not be noticed: nothing "
                                              "more may be written on its disk (%2). Free some space on that disk")
                                   .arg(folder.file(lockName(program)), kTooLarge)),
                 qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("< %1 > shows the tables for reading only: it stores, inserts, deletes "
                                              "and imports nothing, and takes back no insertion, until it holds its "
                                              "lock.")
                                   .arg(program)),
                 qPrintable(said));
        // One thing to do, the one that works without a new start.
        QVERIFY2(said.contains(QStringLiteral("Free some space on that disk, or lift the limit on the size of files: the "
                                              "first command that writes after that takes the lock.")),
                 qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("start again")) && !said.contains(QStringLiteral("Each command")),
                 qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("The undo file \"%1\" of an insertion not settled yet is left as it is")
                                   .arg(undo)),
                 qPrintable(said));
        QVERIFY(!said.contains(QStringLiteral("already RUNNING")));
        QCOMPARE(folderFiles(folder), before);
        QVERIFY(!QFileInfo::exists(folder.file(lockName(program))));
    }

    // Two copies of an editor on one folder: the first started while the folder took no file
    // (it holds no lock), the second afterwards (it holds the lock). The first writes nothing,
    // naming the copy that holds the lock: no row stored, inserted or deleted, no undo file.
    // Once that copy is gone (killed: its lock left behind), the first takes the lock at its
    // next command and inserts; a copy started then is refused, and the pending insertion and
    // its undo file stay as they are, to be taken back by the first.
    void twoEditorsNeverBothWrite_data()
    {
        QTest::addColumn<bool>("tubes");
        QTest::newRow("tube editor") << true;
        QTest::newRow("refrigerant editor") << false;
    }

    void twoEditorsNeverBothWrite()
    {
        QFETCH(bool, tubes);
        const QString program = tubes ? QStringLiteral("KANALDEX") : QStringLiteral("Kryons");
        const QString undo = tubes ? TubeUndoFileName() : RefUndoFileName();
        TempProgramFolder folder;
        QVERIFY2(!folderWithLockOfAKilledProgram(folder, program).isEmpty(), "the editor did not come up");
        QVERIFY(QFile::remove(folder.file(lockName(program))));
        MessageCapture messages;
        messages.setYesNoAnswer(AnswerYes);
        LockGivenBack givenBack;

        // This process is the first copy: started on the full disk, where an insertion is
        // refused, its reason said.
        {
            FullDisk full(0);
            QVERIFY(TakeEditorLock(program, undo));
            QVERIFY(!HoldsSingleInstance());
            QCOMPARE(messages.boxes().size(), 1);
            QVERIFY(messages.boxes().first().text.contains(QStringLiteral("for reading only")));
            EditorWindow first(tubes);
            messages.clear();
            QTest::mouseClick(first.insert, Qt::LeftButton);
            QCOMPARE(messages.boxes().size(), 1);
            const QString refused = messages.boxes().first().text;
            QVERIFY2(refused.startsWith(QStringLiteral("Nothing was written: %1 changes no table while it does not "
                                                       "hold its lock on the program folder. The lock file %2 cannot "
                                                       "be created")
                                            .arg(program, folder.file(lockName(program)))),
                     qPrintable(refused));
            QVERIFY2(refused.endsWith(QStringLiteral(", then try again.")), qPrintable(refused));
            QVERIFY(!QFileInfo::exists(folder.file(undo)));
        }
        QVERIFY(!HoldsSingleInstance());

        // The second copy, started once the disk has room: it holds the lock.
        auto second = std::make_unique<Program>(folder, program, Disk::Room);
        QVERIFY2(waitForLockOf(folder.file(lockName(program)), second->pid()), qPrintable(second->shown()));
        const QMap<QString, QByteArray> before = folderFiles(folder);
        const QString holds = QStringLiteral("Nothing was written: %1 (process %2) runs on this program folder now and "
                                             "holds its lock")
                                  .arg(program)
                                  .arg(second->pid());
        {
            EditorWindow first(tubes);
            messages.clear();
            QTest::mouseClick(first.insert, Qt::LeftButton);
            QTest::mouseClick(first.remove, Qt::LeftButton);
            QVERIFY(!messages.boxes().isEmpty());
            for (const MessageCapture::Box& box : messages.boxes())
                if (box.style != MsgStopYesNo)
                    QVERIFY2(box.text.contains(holds), qPrintable(box.text));
            QCOMPARE(folderFiles(folder), before);
            QVERIFY(!QFileInfo::exists(folder.file(undo)));

            // The second copy killed: its lock is left by a process that has stopped, and the
            // first takes it over at its next command.
            second->kill();
            second.reset();
            messages.clear();
            QTest::mouseClick(first.insert, Qt::LeftButton);
            QVERIFY(HoldsSingleInstance());
            QVERIFY2(messages.boxes().isEmpty(), qPrintable(messages.boxes().value(0).text));
            QVERIFY(QFileInfo::exists(folder.file(undo)));
            const QMap<QString, QByteArray> inserted = folderFiles(folder);
            QVERIFY(inserted != before);

            // A third copy is refused while the first runs: nothing of the folder changes.
            Program third(folder, program, Disk::Room);
            QCOMPARE(third.finish(), 1);
            QVERIFY2(FileBytes(folder.file(QStringLiteral("messages.log")))
                         .contains(QStringLiteral("< %1 > is already RUNNING").arg(program).toUtf8()),
                     FileBytes(folder.file(QStringLiteral("messages.log"))).constData());
            QCOMPARE(folderFiles(folder), inserted);

            // The first takes its insertion back: the folder as before it.
            QTest::mouseClick(first.insert, Qt::LeftButton);
        }
        QCOMPARE(folderFiles(folder), before);
    }

    // Two copies of an editor on one folder: the first started read-only (the folder took no
    // file) shows a row; the second, started afterwards, changes that row (or deletes it) and
    // ends. A change typed into the first then takes the lock at its store, finds the table
    // changed since it was read, writes nothing, says so and shows the table as it is now; the
    // change typed again is stored over the other copy's, which stays.
    void aLateLockWritesNothingOverAnotherCopysChange_data()
    {
        QTest::addColumn<bool>("tubes");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("tube editor, row changed") << true << false;
        QTest::newRow("tube editor, row deleted") << true << true;
        QTest::newRow("refrigerant editor, row changed") << false << false;
        QTest::newRow("refrigerant editor, row deleted") << false << true;
    }

    void aLateLockWritesNothingOverAnotherCopysChange()
    {
        QFETCH(bool, tubes);
        QFETCH(bool, deleted);
        const QString program = tubes ? QStringLiteral("KANALDEX") : QStringLiteral("Kryons");
        TempProgramFolder folder;
        QVERIFY2(!folderWithLockOfAKilledProgram(folder, program).isEmpty(), "the editor did not come up");
        QVERIFY(QFile::remove(folder.file(lockName(program))));
        MessageCapture messages;
        LockGivenBack givenBack;
        ForgetShownTables();

        std::optional<FullDisk> full(std::in_place, 0);
        QVERIFY(TakeEditorLock(program, tubes ? TubeUndoFileName() : RefUndoFileName()));
        QVERIFY(!HoldsSingleInstance());
        EditorWindow first(tubes);
        full.reset();
        auto* tube = qobject_cast<FrmTube*>(first.window.get());
        auto* ref = qobject_cast<FrmRefri*>(first.window.get());
        const QString path = tubes ? folder.file(tube->TubeFileName) : ref->openTablePath();
        const int row = tubes ? 1 : 2; // the row the window shows

        // The other copy's write, as its store or deletion leaves the table.
        QByteArray others;
        QVector<TubeRecord> tubeRows;
        QVector<RefrigerantRecord> refRows;
        if (tubes) {
            QVERIFY(LoadTubeFile(path, tubeRows));
            if (deleted)
                tubeRows.remove(row - 1);
            else
                tubeRows[row - 1].PipeWeight = 0.9f;
            RenumberTubeRecords(tubeRows);
            others = TubeFileBytes(tubeRows);
        } else {
            QVERIFY(LoadRefTable(path, refRows));
            if (deleted)
                refRows.remove(row - 1);
            else
                refRows[row - 1].LiqEnthalpy += 0.5f, refRows[row - 1].LatentHeat -= 0.5f;
            for (int i = 0; i < refRows.size(); ++i)
                refRows[i].RecordID = qint16(i + 1);
            others = RefTableBytes(refRows);
        }
        QVERIFY(WriteFileAtomically(path, others));

        // Only the roughness (the absolute pressure) typed, and stored by Next.
        QCheckBox* autoSave = tubes ? tube->ChkAutoSave : ref->ChkAutoSave;
        QPushButton* next = tubes ? tube->CmdNext : ref->CmdNext;
        QLineEdit* box = tubes ? static_cast<QLineEdit*>(tube->Text12) : ref->Box[1];
        // A value a little above the one shown.
        auto typeAndStore = [&] {
            const QString typed = tubes ? QStringLiteral("0.003")
                                        : NumberToText(float(TextToNumber(box->text()) + 0.01));
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, typed);
            QTest::mouseClick(next, Qt::LeftButton);
        };
        autoSave->setChecked(true);
        messages.clear();
        typeAndStore();
        QVERIFY(HoldsSingleInstance());
        QCOMPARE(FileBytes(path), others);
        QCOMPARE(messages.boxes().size(), 1);
        QCOMPARE(messages.boxes().first().text,
                 QStringLiteral("The %1 \"%2\" was changed after this window read it (by another copy of the editor, "
                                "or by another program): nothing was written, so that change stands. The table is "
                                "shown anew, as it is now; type again what still holds.")
                     .arg(tubes ? QStringLiteral("tube table") : QStringLiteral("refrigerant table"),
                          QFileInfo(path).fileName()));

        // Shown anew: the same place, the row the table holds there now.
        if (tubes) {
            QCOMPARE(tube->CurrentTubeRecord, row);
            QCOMPARE(tube->Text10->text(), NumberToText(tubeRows[row - 1].PipeWeight));
            QCOMPARE(tube->Text12->text(), NumberToText(tubeRows[row - 1].Roughness));
        } else {
            QCOMPARE(ref->currentRecord(), row);
            QCOMPARE(ref->Box[0]->text(), NumberToText(double(refRows[row - 1].SatTemp)));
            QCOMPARE(ref->Box[1]->text(), NumberToText(refRows[row - 1].AbsPres));
        }

        // Typed again, and stored: over the other copy's table, whose change stays.
        autoSave->setChecked(true); // the table opened anew asks again
        messages.clear();
        typeAndStore();
        QVERIFY2(messages.boxes().isEmpty(), qPrintable(messages.boxes().value(0).text));
        if (tubes) {
            QVector<TubeRecord> now;
            QVERIFY(LoadTubeFile(path, now));
            QCOMPARE(now.size(), tubeRows.size());
            QCOMPARE(now[row - 1].PipeWeight, tubeRows[row - 1].PipeWeight);
            QCOMPARE(now[row - 1].Roughness, 0.003f);
        } else {
            QVector<RefrigerantRecord> now;
            QVERIFY(LoadRefTable(path, now));
            QCOMPARE(now.size(), refRows.size());
            QCOMPARE(now[row - 1].SatTemp, refRows[row - 1].SatTemp);
            QCOMPARE(now[row - 1].LiqEnthalpy, refRows[row - 1].LiqEnthalpy);
            QVERIFY(now[row - 1].AbsPres > refRows[row - 1].AbsPres);
        }
    }

    // A lock that no program holds, on a full disk or in a read-only folder, where it cannot
    // be replaced: left by a program that was killed, a link that leads nowhere in its place,
    // or a lock copied from another program folder whose program runs (naming that program's
    // process). Each of the four programs names the lock with how it came there, why it cannot
    // be replaced and what to do (an editor: the one thing, after which a command that writes
    // takes the lock); none takes it for a program that runs, an editor speaks of its tables,
    // not of projects, and the lock stays as it was.
    void aLockThatHoldsNothingAndCannotBeReplaced_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("full");
        for (const char* p : {"KANALDEX", "Kryons", "Duvalon", "duvalon-calc"}) {
            for (const char* kind : {"killed", "copied"}) {
                QTest::addRow("%s, %s, full disk", p, kind) << QString::fromLatin1(p) << QString::fromLatin1(kind) << true;
                QTest::addRow("%s, %s, read-only folder", p, kind)
                    << QString::fromLatin1(p) << QString::fromLatin1(kind) << false;
            }
            // On a full disk these are removed (that takes no room): the lock then cannot be made.
            QTest::addRow("%s, dead link, read-only folder", p) << QString::fromLatin1(p) << QStringLiteral("link") << false;
            QTest::addRow("%s, empty, read-only folder", p) << QString::fromLatin1(p) << QStringLiteral("empty") << false;
            QTest::addRow("%s, unreadable, read-only folder", p)
                << QString::fromLatin1(p) << QStringLiteral("unreadable") << false;
        }
    }

    void aLockThatHoldsNothingAndCannotBeReplaced()
    {
        QFETCH(QString, program);
        QFETCH(QString, kind);
        QFETCH(bool, full);
        TempProgramFolder folder;
        QByteArray lock = folderWithLockOfAKilledProgram(folder, program);
        QVERIFY2(!lock.isEmpty(), "the program did not come up");
        const QString lockPath = folder.file(lockName(program));
        const QString holder = program == QLatin1String("duvalon-calc") ? QStringLiteral("Duvalon") : program;
        const bool editor = program == QLatin1String("KANALDEX") || program == QLatin1String("Kryons");
        QString cause = QStringLiteral("was left by %1 (process %2), which has stopped")
                            .arg(holder, QString::fromLatin1(lock.left(lock.indexOf('\n'))));
        // The program running on another folder, whose lock is copied here.
        TempProgramFolder otherFolder;
        std::unique_ptr<Program> other;
        if (kind == QLatin1String("copied")) {
            other = std::make_unique<Program>(otherFolder, holder, Disk::Room);
            QVERIFY2(waitForLockOf(otherFolder.file(lockName(program)), other->pid()), qPrintable(other->shown()));
            lock = FileBytes(otherFolder.file(lockName(program)));
            QVERIFY(QFile::remove(lockPath));
            QVERIFY(folder.write(lockName(program), lock));
            cause = QStringLiteral("names %1 (process %2), which runs but does not hold this lock: the lock was copied "
                                   "here from another program folder, whose program holds its own")
                        .arg(holder)
                        .arg(other->pid());
        } else if (kind == QLatin1String("link")) {
            QVERIFY(QFile::remove(lockPath));
            QVERIFY(QFile::link(QStringLiteral("/nonexistent/lock"), lockPath));
            cause = QStringLiteral("is a link to /nonexistent/lock, which does not exist: it holds no lock");
        } else if (kind == QLatin1String("empty") || kind == QLatin1String("unreadable")) {
            // Left by a start that stopped before writing it, an hour ago; or one that only its
            // owner (root, for a run as another user) may read.
            lock.clear();
            QFile empty(lockPath);
            QVERIFY(empty.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(empty.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
            empty.close();
            cause = QStringLiteral("is empty or damaged: the program of the suite that made it stopped before writing "
                                   "it whole");
            if (kind == QLatin1String("unreadable")) {
                QVERIFY(QFile::setPermissions(lockPath, QFileDevice::Permissions()));
                cause = QStringLiteral("cannot be read (%1): no program holds it")
                            .arg(QString::fromLocal8Bit(std::strerror(EACCES)));
            }
        }
        const QString why = full ? QStringLiteral("nothing more may be written on its disk (%1)").arg(kTooLarge)
                                 : QStringLiteral("the folder is read-only (%1)").arg(QString::fromLocal8Bit(std::strerror(EACCES)));
        const QString remedy = full ? QStringLiteral("Free some space on that disk, or lift the limit on the size of files")
                                    : editor ? QStringLiteral("Give yourself the right to write in it")
                                             : QStringLiteral("Give yourself the right to write in it, or set "
                                                              "DUVALON_APP_FOLDER to a folder that can be written");
        const QString said1 = QStringLiteral("The lock file %1 %2, and it cannot be replaced: %3. Until it is, a second "
                                             "instance of the program on this folder would not be noticed. %4%5")
                                  .arg(lockPath, cause, why, remedy,
                                       editor ? QStringLiteral(": the first command that writes after that takes the lock.")
                                              : QStringLiteral(", then start again."));
        const QString project = folder.file(QStringLiteral("P.DVF"));
        QVERIFY(folder.write(QStringLiteral("P.DVF"), FileBytes(QStringLiteral(DUVALON_TEST_DATA "/engine/sample404a.dvf"))));
        // Read-only: the folder's own permissions (root's, for a run as another user).
        const QFileDevice::Permissions open = QFileInfo(folder.path()).permissions();
        if (!full)
            QVERIFY(QFile::setPermissions(folder.path(), ::geteuid() == 0 ? QFileDevice::Permissions(0x7555)
                                                                         : QFileDevice::Permissions(0x5500)));
        QString said;
        {
            Program started(folder, program, full ? Disk::Full : Disk::ReadOnly,
                            program == QLatin1String("duvalon-calc") ? QStringList{project} : QStringList{});
            if (program == QLatin1String("duvalon-calc")) {
                const int status = started.finish(&said);
                if (status == 121 || status == -1)
                    said += QStringLiteral("(not run as another user)");
            } else {
                said = started.logUntil(QStringLiteral("and it cannot be replaced"));
                if (editor)
                    said = started.logUntil(QStringLiteral("for reading only: it stores"));
            }
        }
        QFile::setPermissions(folder.path(), open);
        if (said.contains(QStringLiteral("(not run as another user)")))
            QSKIP("run as root, the programs cannot be run as the user nobody here");
        QVERIFY2(said.contains(said1), qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("already RUNNING")), qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("is running on the program folder")), qPrintable(said));
        QVERIFY2(!editor || !said.contains(QStringLiteral("Projects")), qPrintable(said));
        if (kind == QLatin1String("link"))
            QCOMPARE(QFileInfo(lockPath).symLinkTarget(), QStringLiteral("/nonexistent/lock"));
        else
            QCOMPARE(FileBytes(lockPath), lock);
    }

    // A lock that a program holds, on a folder where no lock can be made (a full disk, a
    // read-only folder) or on one with room: held by a copy that runs (Duvalon's for
    // duvalon-calc), or empty and an hour old but held (flocked) by a process that runs, as a
    // lock whose holder has not written it or could not. A second copy of each program is
    // refused and ends, and the lock stays as it was: a held lock is never taken for one
    // that holds nothing, however its file looks.
    void aHeldLockRefusesASecondCopyWhateverTheFolder_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<int>("disk");
        for (const char* p : {"KANALDEX", "Kryons", "Duvalon", "duvalon-calc"}) {
            for (const bool empty : {false, true}) {
                const char* held = empty ? "empty lock held" : "held by a running copy";
                QTest::addRow("%s, %s, full disk", p, held) << QString::fromLatin1(p) << empty << false << int(Disk::Full);
                QTest::addRow("%s, %s, read-only folder", p, held)
                    << QString::fromLatin1(p) << empty << false << int(Disk::ReadOnly);
                if (empty)
                    QTest::addRow("%s, %s, room", p, held) << QString::fromLatin1(p) << empty << false << int(Disk::Room);
            }
            // One the second copy may not read (nor open to look at its lock).
            QTest::addRow("%s, unreadable empty lock held, room", p)
                << QString::fromLatin1(p) << true << true << int(Disk::AnotherUser);
        }
    }

    void aHeldLockRefusesASecondCopyWhateverTheFolder()
    {
        QFETCH(QString, program);
        QFETCH(bool, empty);
        QFETCH(bool, unreadable);
        QFETCH(int, disk);
        TempProgramFolder folder;
        QVERIFY2(!folderWithLockOfAKilledProgram(folder, program).isEmpty(), "the program did not come up");
        const QString lockPath = folder.file(lockName(program));
        QVERIFY(QFile::remove(lockPath));
        const QString holder = program == QLatin1String("duvalon-calc") ? QStringLiteral("Duvalon") : program;
        std::unique_ptr<Program> first;
        struct HeldFile {
            int fd = -1;
            ~HeldFile()
            {
                if (fd >= 0)
                    ::close(fd);
            }
        } held;
        if (empty) {
            held.fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
            QVERIFY(held.fd >= 0);
            QCOMPARE(::flock(held.fd, LOCK_EX | LOCK_NB), 0);
            const timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
            QCOMPARE(::futimens(held.fd, anHourAgo), 0);
            if (unreadable)
                QCOMPARE(::fchmod(held.fd, 0), 0);
        } else {
            first = std::make_unique<Program>(folder, holder, Disk::Room);
            QVERIFY(waitForLockOf(lockPath, first->pid()));
        }
        const QByteArray lock = FileBytes(lockPath);
        const QString project = folder.file(QStringLiteral("P.DVF"));
        QVERIFY(folder.write(QStringLiteral("P.DVF"), FileBytes(QStringLiteral(DUVALON_TEST_DATA "/engine/sample404a.dvf"))));
        const QFileDevice::Permissions open = QFileInfo(folder.path()).permissions();
        if (Disk(disk) == Disk::ReadOnly)
            QVERIFY(QFile::setPermissions(folder.path(), ::geteuid() == 0 ? QFileDevice::Permissions(0x7555)
                                                                         : QFileDevice::Permissions(0x5500)));
        if (Disk(disk) == Disk::AnotherUser)
            QVERIFY(QFile::setPermissions(folder.path(), QFileDevice::Permissions(0x7777)));
        const QString refused = program == QLatin1String("duvalon-calc") ? QStringLiteral("is running on the program folder")
                                : program == QLatin1String("Duvalon")   ? QStringLiteral("< Duvalon Pro > is already RUNNING !")
                                    : QStringLiteral("< %1 > is already RUNNING on this program folder !").arg(program);
        QString said;
        int status = 0;
        {
            Program second(folder, program, Disk(disk),
                           program == QLatin1String("duvalon-calc") ? QStringList{project} : QStringList{});
            // With room, the boxes are logged into the folder.
            if (program != QLatin1String("duvalon-calc") && Disk(disk) != Disk::Room) {
                said = second.logUntil(refused);
                if (!said.contains(refused))
                    second.kill(); // it runs beside the holder
            }
            QString err;
            status = second.finish(&err);
            said += err + QString::fromUtf8(FileBytes(folder.file(QStringLiteral("messages.log"))));
        }
        QFile::setPermissions(folder.path(), open);
        if (status == 121)
            QSKIP("run as root, the programs cannot be run as the user nobody here");
        QVERIFY2(said.contains(refused), qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("cannot be replaced")), qPrintable(said));
        QCOMPARE(status, 1);
        QCOMPARE(FileBytes(lockPath), lock);
    }

    // A lock that no program holds, in a folder that can be written: left by a copy that was
    // killed, empty (just made, as a start that stopped before writing it leaves it), damaged,
    // or one the user may not read. Each of the four programs takes it over and runs (a lock
    // just made once a start would have locked it); none takes it for a copy that runs.
    void aLockThatNoProgramHoldsIsTakenOver_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("kind");
        for (const char* p : {"KANALDEX", "Kryons", "Duvalon", "duvalon-calc"})
            for (const char* kind : {"killed", "empty, just made", "damaged, an hour old", "unreadable, an hour old"})
                QTest::addRow("%s, %s", p, kind) << QString::fromLatin1(p) << QString::fromLatin1(kind);
    }

    void aLockThatNoProgramHoldsIsTakenOver()
    {
        QFETCH(QString, program);
        QFETCH(QString, kind);
        TempProgramFolder folder;
        QVERIFY2(!folderWithLockOfAKilledProgram(folder, program).isEmpty(), "the program did not come up");
        const QString lockPath = folder.file(lockName(program));
        if (kind != QLatin1String("killed")) {
            QVERIFY(QFile::remove(lockPath));
            QVERIFY(folder.write(lockName(program), kind.startsWith(QLatin1String("damaged")) ? "\x01\x02 no lock\n" : ""));
        }
        const bool unreadable = kind.startsWith(QLatin1String("unreadable"));
        if (kind.endsWith(QLatin1String("an hour old"))) {
            QFile old(lockPath);
            QVERIFY(old.open(QIODevice::ReadWrite));
            QVERIFY(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }
        if (unreadable)
            QVERIFY(QFile::setPermissions(lockPath, QFileDevice::Permissions()));
        const QString project = folder.file(QStringLiteral("P.DVF"));
        QVERIFY(folder.write(QStringLiteral("P.DVF"), FileBytes(QStringLiteral(DUVALON_TEST_DATA "/engine/sample404a.dvf"))));
        // The user "nobody" may write the folder, not read root's lock.
        const QFileDevice::Permissions open = QFileInfo(folder.path()).permissions();
        if (unreadable)
            QVERIFY(QFile::setPermissions(folder.path(), QFileDevice::Permissions(0x7777)));
        QString said;
        int status = 0;
        bool locked = false;
        {
            Program started(folder, program, unreadable ? Disk::AnotherUser : Disk::Room,
                            program == QLatin1String("duvalon-calc") ? QStringList{project} : QStringList{});
            if (program == QLatin1String("duvalon-calc")) {
                status = started.finish(&said);
                locked = status == 0;
            } else {
                const QByteArray mine = QByteArray::number(started.pid()) + '\n';
                const bool settled =
                    QTest::qWaitFor([&] { return FileBytes(lockPath).startsWith(mine) || !started.running(); }, 60000);
                locked = settled && FileBytes(lockPath).startsWith(mine);
                said = started.logged();
            }
        }
        QFile::setPermissions(folder.path(), open);
        if (status == 121)
            QSKIP("run as root, the programs cannot be run as the user nobody here");
        said += QString::fromUtf8(FileBytes(folder.file(QStringLiteral("messages.log"))));
        QVERIFY2(locked, qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("RUNNING")), qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("is running on the program folder")), qPrintable(said));
    }

    // A lock the user may not read, where nothing tells whether a program holds it (the
    // system's table of file locks cannot be read either): each of the four programs names it
    // with its reason and what to do, and ends; none takes it for a copy that runs, nor starts
    // beside one, and the lock stays.
    void aLockNothingCanJudgeIsNamedAndKept_data()
    {
        QTest::addColumn<QString>("program");
        for (const char* p : {"KANALDEX", "Kryons", "Duvalon", "duvalon-calc"})
            QTest::newRow(p) << QString::fromLatin1(p);
    }

    void aLockNothingCanJudgeIsNamedAndKept()
    {
        QFETCH(QString, program);
        if (::geteuid() != 0)
            QSKIP("only the superuser can hide the table of locks from a program");
        TempProgramFolder folder;
        QVERIFY2(!folderWithLockOfAKilledProgram(folder, program).isEmpty(), "the program did not come up");
        const QString lockPath = folder.file(lockName(program));
        QVERIFY(QFile::remove(lockPath));
        QVERIFY(folder.write(lockName(program), ""));
        QFile old(lockPath);
        QVERIFY(old.open(QIODevice::ReadWrite));
        QVERIFY(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        old.close();
        QVERIFY(QFile::setPermissions(lockPath, QFileDevice::Permissions()));
        const QString project = folder.file(QStringLiteral("P.DVF"));
        QVERIFY(folder.write(QStringLiteral("P.DVF"), FileBytes(QStringLiteral(DUVALON_TEST_DATA "/engine/sample404a.dvf"))));
        const QFileDevice::Permissions open = QFileInfo(folder.path()).permissions();
        QVERIFY(QFile::setPermissions(folder.path(), QFileDevice::Permissions(0x7777)));
        const QString named = QStringLiteral("The lock file %1 cannot be read (%2), and nothing here tells whether a "
                                             "program holds it. If no copy of the program runs on this folder, remove "
                                             "the lock file and start again.")
                                  .arg(lockPath, QString::fromLocal8Bit(std::strerror(EACCES)));
        QString said;
        int status = 0;
        {
            Program started(folder, program, Disk::AnotherUserNoLockTable,
                            program == QLatin1String("duvalon-calc") ? QStringList{project} : QStringList{});
            if (program != QLatin1String("duvalon-calc"))
                said = started.logUntil(named);
            QString err;
            status = started.finish(&err);
            said += err;
        }
        QFile::setPermissions(folder.path(), open);
        if (status == 122)
            QSKIP("the table of locks cannot be hidden from the program here (no mount namespace of its own)");
        if (status == 121)
            QSKIP("run as root, the programs cannot be run as the user nobody here");
        QVERIFY2(said.contains(named), qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("RUNNING")), qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("is running on the program folder")), qPrintable(said));
        QCOMPARE(status, 1);
        QVERIFY(QFileInfo::exists(lockPath));
        QCOMPARE(FileBytes(lockPath), QByteArray());
    }

    // A run of duvalon-calc that fails after an earlier one sized a project in the folder: on a
    // folder that takes no file it stops before it clears anything, and the earlier run's
    // calculation files stay as they were; one that fails after clearing them (a project that
    // cannot be read) names those it removed. A project that Duvalon left unfinished (its work
    // file in the folder, no program holding the lock) stops the run before anything, on a
    // folder with room too: the run would replace it and remove it at its end. A run that says
    // nothing was written stops before it writes anything, a shipped table the folder lacks too.
    void aFailedRunKeepsOrNamesTheEarlierRunsFiles_data()
    {
        QTest::addColumn<int>("disk");
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<bool>("unfinished");
        QTest::addColumn<bool>("tableMissing");
        QTest::newRow("full disk") << int(Disk::Full) << false << false << false;
        QTest::newRow("read-only folder") << int(Disk::ReadOnly) << false << false << false;
        QTest::newRow("damaged project") << int(Disk::Room) << true << false << false;
        QTest::newRow("unfinished project") << int(Disk::Room) << false << true << false;
        QTest::newRow("unfinished project, a shipped table missing") << int(Disk::Room) << false << true << true;
        QTest::newRow("unfinished project, full disk") << int(Disk::Full) << false << true << false;
    }

    void aFailedRunKeepsOrNamesTheEarlierRunsFiles()
    {
        QFETCH(int, disk);
        QFETCH(bool, damaged);
        QFETCH(bool, unfinished);
        QFETCH(bool, tableMissing);
        TempProgramFolder folder;
        const QString project = folder.file(QStringLiteral("P.DVF"));
        QVERIFY(folder.write(QStringLiteral("P.DVF"), FileBytes(QStringLiteral(DUVALON_TEST_DATA "/engine/sample404a.dvf"))));
        {
            Program earlier(folder, QStringLiteral("duvalon-calc"), Disk::Room, {project});
            QCOMPARE(earlier.finish(), 0);
        }
        QVERIFY(QFileInfo::exists(folder.file(QStringLiteral("ANAROF.DAT"))));
        QVERIFY(QFileInfo::exists(folder.file(QStringLiteral("DATAFILE.IDR"))));
        if (damaged)
            QVERIFY(folder.write(QStringLiteral("P.DVF"), QByteArray(500, 'x')));
        if (unfinished)
            QVERIFY(folder.write(QStringLiteral("PRNFILE.TMP"), FileBytes(QStringLiteral(DUVALON_TEST_DATA "/engine/sample404a.dvf"))));
        // A table the first run was given, deleted since: a run that goes on copies it back.
        if (tableMissing)
            QVERIFY(QFile::remove(folder.file(QStringLiteral("R0003.tbl"))));
        const QMap<QString, QByteArray> before = folderFiles(folder);
        const QFileDevice::Permissions open = QFileInfo(folder.path()).permissions();
        if (Disk(disk) == Disk::ReadOnly)
            QVERIFY(QFile::setPermissions(folder.path(), ::geteuid() == 0 ? QFileDevice::Permissions(0x7555)
                                                                         : QFileDevice::Permissions(0x5500)));
        QString said;
        int status = 0;
        {
            Program failing(folder, QStringLiteral("duvalon-calc"), Disk(disk), {project});
            status = failing.finish(&said);
        }
        QFile::setPermissions(folder.path(), open);
        if (status == 121)
            QSKIP("run as root, the programs cannot be run as the user nobody here");
        QCOMPARE(status, 1);
        if (unfinished) {
            QVERIFY2(said.contains(QStringLiteral("holds \"PRNFILE.TMP\", the work file of a project that Duvalon left "
                                                  "unfinished")),
                     qPrintable(said));
            QVERIFY2(said.contains(QStringLiteral("nothing was removed or written there")), qPrintable(said));
            QCOMPARE(folderFiles(folder), before);
        } else if (damaged) {
            QVERIFY2(said.contains(QStringLiteral("the files of the earlier run that this run removed: ")), qPrintable(said));
            for (const QString& name : before.keys())
                if (!QFileInfo::exists(folder.file(name)))
                    QVERIFY2(said.contains(name), qPrintable(name + QStringLiteral(": ") + said));
            QVERIFY2(said.contains(QStringLiteral("ANAROF.DAT")) && said.contains(QStringLiteral("DATAFILE.IDR")),
                     qPrintable(said));
        } else {
            QVERIFY2(said.contains(QStringLiteral("Nothing was removed or written there: the files of the earlier run "
                                                  "stay as they were.")),
                     qPrintable(said));
            QCOMPARE(folderFiles(folder), before);
        }
    }

    // Two starts of an editor on one folder, the first held up between making its lock and
    // locking it past the watch of an empty lock: the second takes the lock over meanwhile, and
    // the first, once it locks its file, finds it gone and is refused.
    void aStartHeldPastTheWatchIsRefused_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("KANALDEX") << QStringLiteral("KANALDEX");
        QTest::newRow("Kryons") << QStringLiteral("Kryons");
    }

    void aStartHeldPastTheWatchIsRefused()
    {
        QFETCH(QString, program);
        twoStartsRunOneCopy(program, "made:" + QByteArray::number(kLockWriteGraceMs + 2000), QByteArray(), false);
    }

    // The same, held within the watch (the second start waits for it), or held while the
    // second start looks at its lock (held up there as long): the first start keeps its lock.
    void aStartHeldWithinTheWatchKeepsItsLock_data()
    {
        QTest::addColumn<QByteArray>("firstPause");
        QTest::addColumn<QByteArray>("secondPause");
        QTest::newRow("waited for") << QByteArray("made:3000") << QByteArray();
        // The second start given most of the watch to come up to its look.
        QTest::newRow("looked at as it locks") << QByteArray("made:4500") << QByteArray("probed:5000");
    }

    void aStartHeldWithinTheWatchKeepsItsLock()
    {
        QFETCH(QByteArray, firstPause);
        QFETCH(QByteArray, secondPause);
        twoStartsRunOneCopy(QStringLiteral("Kryons"), firstPause, secondPause, true);
    }

    // Twenty starts of an editor at once on a folder with no lock, an empty or a damaged one
    // left an hour ago: one copy runs, holding the lock; the others say that a copy runs and end.
    void twentyStartsAtOnceRunOneCopy_data()
    {
        QTest::addColumn<QByteArray>("lock"); // "-": none
        QTest::newRow("no lock") << QByteArray("-");
        QTest::newRow("empty lock") << QByteArray();
        QTest::newRow("damaged lock") << QByteArray("\x01\x02 no lock\n");
    }

    void twentyStartsAtOnceRunOneCopy()
    {
        QFETCH(QByteArray, lock);
        const QString program = QStringLiteral("Kryons");
        TempProgramFolder folder;
        const QString lockPath = folderWithoutLock(folder, program);
        QVERIFY2(!lockPath.isEmpty(), "the editor did not come up");
        if (lock != "-") {
            QVERIFY(folder.write(lockName(program), lock));
            QFile old(lockPath);
            QVERIFY(old.open(QIODevice::ReadWrite));
            QVERIFY(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }
        std::vector<std::unique_ptr<Program>> starts;
        for (int i = 0; i < 20; ++i)
            starts.push_back(std::make_unique<Program>(folder, program, Disk::Room));
        auto running = [&] {
            return int(std::count_if(starts.begin(), starts.end(), [](const auto& p) { return p->running(); }));
        };
        auto shown = [&] {
            QString all;
            for (const auto& p : starts)
                if (p->running())
                    all += p->shown() + QLatin1Char('\n');
            return all;
        };
        QVERIFY2(QTest::qWaitFor([&] { return running() <= 1; }, kProgramWaitMs), qPrintable(shown()));
        QCOMPARE(running(), 1);
        const auto runs = std::find_if(starts.begin(), starts.end(), [](const auto& p) { return p->running(); });
        QVERIFY2(waitForLockOf(lockPath, (*runs)->pid()), qPrintable(shown()));
        for (const auto& p : starts)
            if (p != *runs)
                QCOMPARE(p->finish(), 1);
    }

    // A program folder copied while its program runs: the program started on the copy, which
    // can be written, takes the copied lock over (it names a process that holds the lock of the
    // folder it was copied from) and runs; the program on the first folder keeps its own.
    void aLockCopiedWithTheFolderIsTakenOver()
    {
        TempProgramFolder first;
        QVERIFY2(!folderWithLockOfAKilledProgram(first, QStringLiteral("KANALDEX")).isEmpty(), "the editor did not come up");
        Program running(first, QStringLiteral("KANALDEX"), Disk::Room);
        QVERIFY2(waitForLockOf(first.file(QStringLiteral("KANALDEX.lock")), running.pid()), qPrintable(running.shown()));
        TempProgramFolder copy;
        QVERIFY(CopyShippedTables(copy));
        QVERIFY(copy.write(QStringLiteral("KANALDEX.lock"), FileBytes(first.file(QStringLiteral("KANALDEX.lock")))));
        Program onCopy(copy, QStringLiteral("KANALDEX"), Disk::Room);
        QVERIFY2(waitForLockOf(copy.file(QStringLiteral("KANALDEX.lock")), onCopy.pid()), qPrintable(onCopy.shown()));
        QVERIFY(FileBytes(first.file(QStringLiteral("KANALDEX.lock"))).startsWith(QByteArray::number(running.pid()) + '\n'));
        QVERIFY(!FileBytes(copy.file(QStringLiteral("messages.log"))).contains("already RUNNING"));
    }
private:
    // Starts `program` twice on one folder, the second once the first has made its lock, each
    // held at a step of taking it (DUVALON_TEST_LOCK_PAUSE): exactly one copy runs, holding
    // the file at the lock's path, and the other says that a copy runs and ends.
    void twoStartsRunOneCopy(const QString& program, const QByteArray& firstPause, const QByteArray& secondPause,
                             bool firstRuns)
    {
        TempProgramFolder folder;
        const QString lockPath = folderWithoutLock(folder, program);
        QVERIFY2(!lockPath.isEmpty(), "the editor did not come up");
        qputenv("DUVALON_TEST_LOCK_PAUSE", firstPause);
        Program first(folder, program, Disk::Room);
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(lockPath) || !first.running(); }, kProgramWaitMs));
        qputenv("DUVALON_TEST_LOCK_PAUSE", secondPause);
        Program second(folder, program, Disk::Room);
        qunsetenv("DUVALON_TEST_LOCK_PAUSE");
        const bool oneEnded = QTest::qWaitFor([&] { return !first.running() || !second.running(); }, kProgramWaitMs);
        const QString shown = first.shown() + QStringLiteral("; ") + second.shown();
        QVERIFY2(oneEnded, qPrintable(shown));
        Program& runs = first.running() ? first : second;
        Program& ended = first.running() ? second : first;
        QVERIFY2(runs.running() && ended.finish() == 1, qPrintable(shown));
        QVERIFY2(waitForLockOf(lockPath, runs.pid()), qPrintable(shown));
        QVERIFY2(FileBytes(folder.file(QStringLiteral("messages.log")))
                     .contains(QStringLiteral("< %1 > is already RUNNING").arg(program).toUtf8()),
                 qPrintable(shown));
        if (firstRuns)
            QVERIFY2(&runs == &first, qPrintable(shown));
    }
};

QTEST_MAIN(TestLocks)
#include "test_locks.moc"
