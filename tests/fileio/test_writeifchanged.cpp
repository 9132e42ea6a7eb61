// A file written again with the same content is left alone; any other content replaces it.
#include "platform/savefile.h"
#include "support/testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Gives the path's inode number, or 0 when stat fails, so the test can tell a file left in place
// (same inode) from one replaced by another (new inode).
ino_t inodeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

class TestWriteIfChanged : public QObject
{
    Q_OBJECT
private slots:
    void sameContentLeftAloneOtherReplaced()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ANAROF.DAT"));
        QString err;
        QVERIFY2(WriteFileAtomicallyIfChanged(path, "1,2\r\n", &err), qPrintable(err)); // missing: made
        QCOMPARE(FileBytes(path), QByteArray("1,2\r\n"));
        const ino_t first = inodeOf(path);

        // Identical bytes: the inode stays the one from the first write.
        QVERIFY(WriteFileAtomicallyIfChanged(path, "1,2\r\n", &err));
        QCOMPARE(inodeOf(path), first); // not replaced

        // Each of these differs from the file then on disk: one changed byte, extra lines, and
        // empty content. Empty content must still replace the file, not count as "unchanged".
        for (const QByteArray& other : {QByteArray("1,3\r\n"), QByteArray("1,2\r\n3\r\n"), QByteArray()}) {
            const ino_t before = inodeOf(path);
            QVERIFY(WriteFileAtomicallyIfChanged(path, other, &err));
            QCOMPARE(FileBytes(path), other);
            QVERIFY(inodeOf(path) != before); // a new file renamed over the old one
        }
    }

    // A directory holding the target name makes the call return false with a non-empty error
    // message.
    void folderInTheWayRefused()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("ANAROF.DAT")));
        QString err;
        QVERIFY(!WriteFileAtomicallyIfChanged(dir.filePath(QStringLiteral("ANAROF.DAT")), QByteArray(), &err));
        QVERIFY(!err.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestWriteIfChanged)
#include "test_writeifchanged.moc"
