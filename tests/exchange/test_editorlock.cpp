// One copy of each library editor per program folder: a second copy started on a folder
// whose editor is running says so and ends, before it touches any table or work file.
#include "platform/singleinstance.h"
#include "support/testsupport.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

class TestEditorLock : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aSecondCopyIsRefused_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("tube editor") << QStringLiteral("KANALDEX");
        QTest::newRow("refrigerant editor") << QStringLiteral("Kryons");
    }

    void aSecondCopyIsRefused()
    {
        QFETCH(QString, program);
        TempProgramFolder folder;
        // This process stands for the running copy: it holds the editor's lock, and the
        // undo copy of an insertion it has pending lies in the folder.
        QVERIFY(AcquireSingleInstance(program));
        const QString undo = folder.file(program == QLatin1String("Kryons") ? "KRYONS.UND" : "KANALDEX.UND");
        QVERIFY(folder.write(QFileInfo(undo).fileName(), QByteArray("undo copy")));

        QProcess second;
        second.setProcessEnvironment(ProgramEnvironment(folder));
        second.start(QStringLiteral(DUVALON_PROGRAM_DIR "/") + program, {});
        QVERIFY(second.waitForStarted());
        const bool ended = second.waitForFinished(120000);
        if (!ended)
            second.kill();
        ReleaseSingleInstance();
        QVERIFY2(ended, "the second copy kept running");
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 1);
        QFile log(folder.file(QStringLiteral("messages.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString said = QString::fromUtf8(log.readAll());
        QVERIFY2(said.contains(QStringLiteral("< %1 > is already RUNNING on this program folder !").arg(program)),
                 qPrintable(said));
        QCOMPARE(FileBytes(undo), QByteArray("undo copy"));
    }

    // A lock another machine wrote (a program folder shared over the network) is said for
    // what it is, with that machine's name, never as a copy running here.
    void aLockOfAnotherMachineIsSaid()
    {
        TempProgramFolder folder;
        QVERIFY(folder.write(QStringLiteral("KANALDEX.lock"), "4242\nKANALDEX\nelsewhere-host\n"));
        QProcess second;
        second.setProcessEnvironment(ProgramEnvironment(folder));
        second.start(QStringLiteral(DUVALON_PROGRAM_DIR "/KANALDEX"), {});
        QVERIFY(second.waitForStarted());
        const bool ended = second.waitForFinished(120000);
        if (!ended)
            second.kill();
        QVERIFY2(ended, "the editor kept running");
        QCOMPARE(second.exitCode(), 1);
        const QString said = QString::fromUtf8(FileBytes(folder.file(QStringLiteral("messages.log"))));
        QVERIFY2(said.contains(QStringLiteral("KANALDEX.lock was written by KANALDEX (process 4242) on the machine "
                                              "\"elsewhere-host\"")),
                 qPrintable(said));
        QVERIFY(!said.contains(QStringLiteral("already RUNNING")));
        QCOMPARE(FileBytes(folder.file(QStringLiteral("KANALDEX.lock"))), QByteArray("4242\nKANALDEX\nelsewhere-host\n"));
    }
};

QTEST_MAIN(TestEditorLock)
#include "test_editorlock.moc"
