// The atomic save under write failures: a full device, a write that fails part-way (the
// file-size limit of the process stands in for a disk that fills up during the write),
// and the single records written in place in the work file.

#include "platform/savefile.h"
#include "project/saveproject.h"
#include "project/sectionfile.h"
#include "project/workfile.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Writes beyond `bytes` fail with EFBIG for the lifetime of the guard (SIGXFSZ ignored).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = m_old;
        lim.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &lim) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};

QStringList tempFilesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.removeAll(QStringLiteral("OLD.DVF"));
    names.removeAll(QStringLiteral("PRNFILE.TMP"));
    return names;
}

} // namespace

class TestSaveFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void writesAndReplaces()
    {
        TempProgramFolder app;
        const QString path = app.file(QStringLiteral("OLD.DVF"));
        QVERIFY(WriteFileAtomically(path, "first"));
        QVERIFY(WriteFileAtomically(path, "second"));
        QCOMPARE(FileBytes(path), QByteArray("second"));
        QVERIFY(tempFilesIn(app.path()).isEmpty());
    }

    void deviceTargetRefusedUntouched()
    {
        struct stat before{};
        QCOMPARE(::stat("/dev/full", &before), 0);
        QString error;
        QVERIFY(!WriteFileAtomically(QStringLiteral("/dev/full"), QByteArray(470, 'x'), &error));
        QVERIFY2(error.contains(QStringLiteral("/dev/full")), qPrintable(error));
        struct stat after{};
        QCOMPARE(::stat("/dev/full", &after), 0);
        QVERIFY(S_ISCHR(after.st_mode));
        QCOMPARE(after.st_rdev, before.st_rdev);
        QCOMPARE(after.st_ino, before.st_ino);
    }

    void emptyNameRefused()
    {
        QString error;
        QVERIFY(!WriteFileAtomically(QString(), "x", &error));
        QVERIFY(!error.isEmpty());
    }

    // The cases of a disk that fills up: at the first byte (a small buffered write whose
    // failure only shows at the flush) and part-way through a large write.
    void writeFailureKeepsOldFile_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("size");
        QTest::newRow("full before the first byte, small buffered write") << 0 << 4700;
        QTest::newRow("full at the first byte of a record") << 100 << 470;
        QTest::newRow("fails part-way through a large write") << 65536 << (1 << 20);
    }
    void writeFailureKeepsOldFile()
    {
        QFETCH(int, limit);
        QFETCH(int, size);
        TempProgramFolder app;
        const QString path = app.file(QStringLiteral("OLD.DVF"));
        const QByteArray old(4 * 470, 'o');
        QVERIFY(WriteFileAtomically(path, old));
        QString error;
        bool written = true;
        {
            FileSizeLimit guard(rlim_t(limit) + 0);
            QVERIFY(guard.ok());
            written = WriteFileAtomically(path, QByteArray(size, 'n'), &error);
        }
        QVERIFY(!written);
        QVERIFY(!error.isEmpty());
        QCOMPARE(FileBytes(path), old);
        QVERIFY2(tempFilesIn(app.path()).isEmpty(), qPrintable(tempFilesIn(app.path()).join(',')));
    }

    void piecewiseWriterCancelsOnFailure()
    {
        TempProgramFolder app;
        const QString path = app.file(QStringLiteral("OLD.DVF"));
        QVERIFY(WriteFileAtomically(path, "old"));
        {
            FileSizeLimit guard(1000);
            AtomicFileWriter w(path);
            QVERIFY(w.open());
            bool ok = true;
            for (int i = 0; i < 64 && ok; ++i)
                ok = w.write(QByteArray(4096, 'p'));
            ok = ok && w.commit();
            QVERIFY(!ok);
            QVERIFY(!w.errorString().isEmpty());
            QVERIFY(!w.commit()); // nothing is committed after a failure
        }
        QCOMPARE(FileBytes(path), QByteArray("old"));
        QVERIFY(tempFilesIn(app.path()).isEmpty());
    }

    // The project save of the programs and the runner: a failure keeps the old project.
    void projectSaveOnFullDiskKeepsOldProject()
    {
        TempProgramFolder app;
        const QByteArray project = FileBytes(QStringLiteral(DUVALON_TEST_DATA "/engine/sample404a.dvf"));
        QVERIFY(app.write(QStringLiteral("PRNFILE.TMP"), project));
        const QString target = app.file(QStringLiteral("OLD.DVF"));
        const QByteArray old = project.left(3 * 470);
        QVERIFY(WriteFileAtomically(target, old));
        QString error;
        bool saved = true;
        {
            FileSizeLimit guard(0);
            saved = WriteProjectFile(target, &error);
        }
        QVERIFY(!saved);
        QCOMPARE(FileBytes(target), old);
        QVERIFY(WriteProjectFile(target, &error));
        QCOMPARE(FileBytes(target), project);
    }

    // A record written in place: checked and flushed, a failure reported.
    void recordWrittenInPlace()
    {
        TempProgramFolder app;
        const QByteArray project = FileBytes(QStringLiteral(DUVALON_TEST_DATA "/engine/sample404a.dvf"));
        QVERIFY(app.write(QStringLiteral("PRNFILE.TMP"), project));
        SectionRecord rec;
        QVERIFY(ReadSectionRecord(WorkFilePath(), 2, rec));
        rec.Length = 33;
        QString error;
        QVERIFY(WriteSectionRecord(WorkFilePath(), 2, rec, &error));
        SectionRecord back;
        QVERIFY(ReadSectionRecord(WorkFilePath(), 2, back));
        QCOMPARE(back.Length, 33.0f);

        // Appending past the size limit fails and says so; the records before stay.
        {
            FileSizeLimit guard(rlim_t(project.size()));
            QVERIFY(!WriteSectionRecord(WorkFilePath(), 12, rec, &error));
        }
        QVERIFY(!error.isEmpty());
        QCOMPARE(FileBytes(WorkFilePath()).left(470), project.left(470));
        // No record 0, no gap, no file.
        QVERIFY(!WriteSectionRecord(WorkFilePath(), 0, rec, &error));
        QVERIFY(!WriteSectionRecord(WorkFilePath(), 20, rec, &error));
        QVERIFY(!WriteSectionRecord(app.file(QStringLiteral("NONE.TMP")), 1, rec, &error));
        QVERIFY(!QFileInfo::exists(app.file(QStringLiteral("NONE.TMP"))));
    }
};

QTEST_GUILESS_MAIN(TestSaveFile)
#include "test_savefile.moc"
