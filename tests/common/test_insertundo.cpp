// The reader of the library editors' undo files, fuzzed: undo files mutated from one a real
// insertion wrote (bits flipped, bytes changed, put in or taken out, the file cut, header
// lines swapped or replaced) are met by the start as KANALDEX and Kryons meet them. It either
// puts the table back as it was (only from the file as written), or writes nothing, keeps the
// undo file aside as it was and says so: it never removes the undo file while the table keeps
// the inserted row. UNDO_TEST_MUTATIONS sets the number of random mutations (600 each).

#include "common/insertundo.h"
#include "platform/tablenumber.h"
#include "support/testsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// One editor's names: its undo file, its tables ("0001.rpt" … or "R0001.tbl" …) and rows.
struct Editor {
    QString program, undoName, kind, prefix, suffix;
    int rowSize;
    std::function<bool(const QString&)> isOwnTable;
    QString table(int n) const { return TableFileName(prefix, n, suffix); }
    QString recover(const QString& folder) const
    {
        return RecoverPendingInsertion(folder, undoName, program, isOwnTable, kind);
    }
};

const Editor kEditors[] = {
    {"KANALDEX", "KANALDEX.UND", "tube table of KANALDEX", "", ".rpt", 146, IsTubeTableName},
    {"Kryons", "KRYONS.UND", "refrigerant table of Kryons", "R", ".tbl", 133, IsRefrigerantTableName},
};

// A table of `rows` rows, each its own bytes.
QByteArray tableBytes(int table, int rows, int rowSize)
{
    QByteArray b;
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i < rowSize; ++i)
            b += char((table * 31 + r * 7 + i) & 0xFF);
    return b;
}

// A mutation of an undo file: bits flipped, bytes overwritten, put in, taken out, the file cut,
// a header line swapped with another or replaced.
QByteArray mutated(const QByteArray& undo, QRandomGenerator& rng, qsizetype headerSize)
{
    QByteArray m = undo;
    auto pos = [&](qsizetype size) { return qsizetype(rng.bounded(quint32(qMax<qsizetype>(size, 1)))); };
    // Most mutations land in the header, where they are least likely to be caught.
    auto where = [&] { return rng.bounded(4) == 0 ? pos(m.size()) : pos(qMin(headerSize, m.size())); };
    auto replaceLines = [&](const std::function<void(QList<QByteArray>&)>& change) {
        QList<QByteArray> lines = m.left(headerSize).split('\n');
        if (lines.size() > 2)
            change(lines);
        m = lines.join('\n') + m.mid(headerSize);
    };
    const int kinds = 1 + int(rng.bounded(3));
    for (int k = 0; k < kinds && !m.isEmpty(); ++k) {
        switch (rng.bounded(7)) {
        case 0: {
            const qsizetype at = where();
            m[at] = char(m[at] ^ char(1 << rng.bounded(8)));
            break;
        }
        case 1:
            m[where()] = char(rng.bounded(256));
            break;
        case 2:
            m.insert(where(), char(rng.bounded(256)));
            break;
        case 3:
            m.remove(where(), 1 + rng.bounded(8));
            break;
        case 4:
            m.truncate(where());
            break;
        case 5:
            replaceLines([&](QList<QByteArray>& lines) {
                lines.swapItemsAt(pos(lines.size() - 1), pos(lines.size() - 1));
            });
            break;
        default: {
            static const QByteArray kLines[] = {"", "0", "-1", "99999999999999999999", "4788078", "0001.rpt",
                                                "R0001.tbl", "../0004.rpt", "DUVALON INSERTION UNDO 2",
                                                QByteArray(64, 'f'), QByteArray(5000, 'x')};
            replaceLines([&](QList<QByteArray>& lines) {
                lines[pos(lines.size() - 1)] = kLines[rng.bounded(int(std::size(kLines)))];
            });
        }
        }
    }
    return m;
}

// Every file of the folder but the undo file and its copies kept aside.
QMap<QString, QByteArray> tableFiles(const TempProgramFolder& folder, const Editor& e)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
        if (!name.startsWith(e.undoName))
            files.insert(name, FileBytes(folder.file(name)));
    return files;
}

} // namespace

class TestInsertUndo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void mutatedUndoFilesNeverLoseTheTable_data()
    {
        QTest::addColumn<int>("editor");
        QTest::newRow("KANALDEX") << 0;
        QTest::newRow("Kryons") << 1;
    }

    void mutatedUndoFilesNeverLoseTheTable()
    {
        QFETCH(int, editor);
        const Editor& e = kEditors[editor];
        const int randomMutations = qEnvironmentVariableIntValue("UNDO_TEST_MUTATIONS") > 0
            ? qEnvironmentVariableIntValue("UNDO_TEST_MUTATIONS")
            : 600;
        TempProgramFolder folder;
        for (int n = 1; n <= 4; ++n)
            QVERIFY(folder.write(e.table(n), tableBytes(n, 20 + n, e.rowSize)));
        const QString table = folder.file(e.table(4));
        const QByteArray original = FileBytes(table);
        // A row inserted at 2 as the editors do: a copy of the row before it.
        PendingInsertion pending;
        QString error;
        QVERIFY2(InsertWithUndo(folder.path(), e.undoName, table,
                                [&](const QByteArray& before, QByteArray& inserted, QString*) {
                                    inserted = before;
                                    inserted.insert(e.rowSize, before.left(e.rowSize));
                                    return true;
                                },
                                pending, &error),
                 qPrintable(error));
        const QByteArray undo = FileBytes(folder.file(e.undoName));
        const QByteArray left = FileBytes(table);
        const QMap<QString, QByteArray> leftFiles = tableFiles(folder, e);
        const qsizetype headerSize = undo.size() - original.size();
        QVERIFY(undo.endsWith(original));
        const QString putBack = QStringLiteral("An insertion into the table \"%1\" was left unfinished when %2 last "
                                               "stopped: the table is as it was before the insertion.")
                                    .arg(e.table(4), e.program);
        QCOMPARE(e.recover(folder.path()), putBack);
        QCOMPARE(FileBytes(table), original);

        QList<QByteArray> cases;
        // Every bit of the first two lines (the form and the table's name), one bit of each byte
        // of the digests and length after them (the sanitizer run keeps within its time).
        const qsizetype nameEnd = undo.indexOf('\n', undo.indexOf('\n') + 1) + 1;
        for (qsizetype i = 0; i < headerSize; ++i)
            for (int bit = i < nameEnd ? 0 : int(i % 8); bit < (i < nameEnd ? 8 : int(i % 8) + 1); ++bit) {
                QByteArray m = undo;
                m[i] = char(m[i] ^ char(1 << bit));
                cases << m;
            }
        for (qsizetype cut = 0; cut < undo.size(); cut += cut < headerSize ? 1 : 97)
            cases << undo.left(cut);
        QRandomGenerator rng(quint32(62 + editor));
        for (int i = 0; i < randomMutations; ++i)
            cases << mutated(undo, rng, headerSize);

        // The table is written again only after a case put it back: a case that keeps the undo
        // file aside is checked to leave every table as it was. (Writing a table over itself
        // for every case made most of the test's time: the file system flushes a file cut to
        // nothing and written again when it is closed.)
        bool tableLeft = false; // the put-back above
        for (int i = 0; i < cases.size(); ++i) {
            const QByteArray& m = cases[i];
            if (!tableLeft)
                QVERIFY(folder.write(e.table(4), left));
            tableLeft = true;
            QVERIFY(folder.write(e.undoName, m));
            const QString text = e.recover(folder.path());
            const QString what = QStringLiteral("case %1 (%2): %3")
                                     .arg(i)
                                     .arg(QString::fromLatin1(
                                              QCryptographicHash::hash(m, QCryptographicHash::Sha256).toHex().left(12)),
                                          text);
            if (!QFile::exists(folder.file(e.undoName + ".kept"))) {
                // Taken back: only by an undo file the mutation left as it was.
                QVERIFY2(m == undo, qPrintable(what));
                QVERIFY2(text == putBack, qPrintable(what));
                QVERIFY2(FileBytes(table) == original, qPrintable(what));
                QVERIFY2(!QFile::exists(folder.file(e.undoName)), qPrintable(what));
                tableLeft = false;
                continue;
            }
            QVERIFY2(text.contains(e.undoName + QStringLiteral(".kept")), qPrintable(what));
            QVERIFY2(!QFile::exists(folder.file(e.undoName)), qPrintable(what));
            QVERIFY2(FileBytes(folder.file(e.undoName + ".kept")) == m, qPrintable(what));
            QVERIFY2(tableFiles(folder, e) == leftFiles, qPrintable(what));
            QVERIFY(QFile::remove(folder.file(e.undoName + ".kept")));
        }
    }
};

QTEST_GUILESS_MAIN(TestInsertUndo)
#include "test_insertundo.moc"
