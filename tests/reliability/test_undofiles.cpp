// The undo file of an insertion in the library editors, as the editors' next start meets it
// in a program folder made of the shipped tables: an insertion stopped at any step of its
// writes (this test program run again as a child process and killed there) is taken back;
// an undo file that names another table, a table that cannot be read, or is too long, damaged
// or mutated, is never written into a table nor removed: the start keeps it aside and names
// the table the insertion went into. KANALDEX and Kryons alike. (Mutated undo files:
// tests/common/test_insertundo.cpp.)

#include "common/insertundo.h"
#include "reflib/frmrefri.h"
#include "reflib/refedits.h"
#include "reflib/reftables.h"
#include "support/fulldisk.h"
#include "support/testsupport.h"
#include "tubelib/frmtube.h"
#include "tubelib/tubeedits.h"
#include "tubelib/tubetables.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What the tests need of one editor: its undo file, the table an insertion is made in, and
// another table of the folder that the insertion never touches.
struct Editor {
    bool tubes = true;
    QString program() const { return tubes ? QStringLiteral("KANALDEX") : QStringLiteral("Kryons"); }
    QString undoName() const { return tubes ? TubeUndoFileName() : RefUndoFileName(); }
    QString table() const { return tubes ? QStringLiteral("0004.rpt") : QStringLiteral("R0003.tbl"); }
    QString otherTable() const { return tubes ? QStringLiteral("0001.RPT") : QStringLiteral("R0001.tbl"); }
    QString recover(const QString& folder) const
    {
        return tubes ? RecoverTubeInsertion(folder) : RecoverRefInsertion(folder);
    }
};

Editor editorNamed(const QString& program)
{
    return Editor{program == QLatin1String("KANALDEX")};
}

// The shipped tables, and a tube system of the user's: "METRIC COPPER" in "0004.rpt" (the
// tubes of 0001.RPT under that name).
bool makeFolder(const TempProgramFolder& folder)
{
    if (!CopyShippedTables(folder))
        return false;
    QVector<TubeRecord> recs;
    if (!LoadTubeFile(folder.file(QStringLiteral("0001.RPT")), recs))
        return false;
    for (TubeRecord& r : recs)
        r.PipeType = QStringLiteral("METRIC COPPER");
    return SaveTubeFile(folder.file(QStringLiteral("0004.rpt")), recs);
}

// The editor's window started on the folder as the user starts it: what its start said.
QStringList startEditor(const Editor& e)
{
    MessageCapture messages;
    if (e.tubes)
        FrmTube w;
    else
        FrmRefri w;
    QStringList said;
    for (const auto& box : messages.boxes())
        said << box.text;
    return said;
}

const QString kFull = FullDisk::cause();

// The editor's window, its table (the one insertAndKill inserts into) open on the row an
// insertion goes before; null when the table is not listed.
std::unique_ptr<QWidget> openEditorOnTable(const Editor& e)
{
    if (e.tubes) {
        auto w = std::make_unique<FrmTube>();
        const int i = w->CboKind->findText(QStringLiteral("METRIC COPPER"));
        if (i < 0)
            return nullptr;
        w->CboKind->setCurrentIndex(i);
        Q_EMIT w->CboKind->activated(i);
        return w;
    }
    auto w = std::make_unique<FrmRefri>();
    const int i = w->CboKryon->findText(QStringLiteral("R-404A"));
    if (i < 0)
        return nullptr;
    w->CboKryon->setCurrentIndex(i);
    Q_EMIT w->CboKryon->activated(i);
    QTest::mouseClick(w->CmdNext, Qt::LeftButton);
    return w;
}

QPushButton* button(QWidget* w, const char* name)
{
    return w->findChild<QPushButton*>(QLatin1String(name));
}

// The folder as a kill right after an Insert click in the editor's window leaves it: the
// table with the inserted row and the undo file. Returns the undo file's bytes.
QByteArray insertAndKill(const TempProgramFolder& folder, const Editor& e)
{
    QByteArray leftTable, leftUndo;
    {
        MessageCapture messages;
        if (e.tubes) {
            FrmTube w;
            const int i = w.CboKind->findText(QStringLiteral("METRIC COPPER"));
            if (i < 0)
                return QByteArray();
            w.CboKind->setCurrentIndex(i);
            Q_EMIT w.CboKind->activated(i);
            QTest::mouseClick(w.CmdIns, Qt::LeftButton);
            leftTable = FileBytes(folder.file(e.table()));
            leftUndo = FileBytes(folder.file(e.undoName()));
        } else {
            FrmRefri w;
            const int i = w.CboKryon->findText(QStringLiteral("R-404A"));
            if (i < 0)
                return QByteArray();
            w.CboKryon->setCurrentIndex(i);
            Q_EMIT w.CboKryon->activated(i);
            QTest::mouseClick(w.CmdNext, Qt::LeftButton);
            QTest::mouseClick(w.CmdIns, Qt::LeftButton);
            leftTable = FileBytes(folder.file(e.table()));
            leftUndo = FileBytes(folder.file(e.undoName()));
        }
    } // the window closes keeping the insertion: the kill comes before that
    if (!folder.write(e.table(), leftTable) || !folder.write(e.undoName(), leftUndo))
        return QByteArray();
    return leftUndo;
}

// The undo file's header lines (without their LF) and the copy after them.
QList<QByteArray> undoLines(const QByteArray& undo, int count, QByteArray* copy = nullptr)
{
    QList<QByteArray> lines;
    qsizetype at = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype end = undo.indexOf('\n', at);
        lines << undo.mid(at, end - at);
        at = end + 1;
    }
    if (copy)
        *copy = undo.mid(at);
    return lines;
}

// Every file of the folder but the undo file and the copies kept aside, with its bytes.
QMap<QString, QByteArray> tableFiles(const TempProgramFolder& folder, const Editor& e)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
        if (!name.startsWith(e.undoName()) && name != QLatin1String("messages.log"))
            files.insert(name, FileBytes(folder.file(name)));
    return files;
}

// The table's name with one bit of its number flipped: "0004.rpt" becomes "0005.rpt" (no such
// table), "R0003.tbl" becomes "R0002.tbl" (another table).
QByteArray flippedName(const Editor& e)
{
    QByteArray name = e.table().toUtf8();
    const qsizetype at = name.indexOf('.') - 1;
    name[at] = char(name[at] ^ 1);
    return name;
}

QString putBack(const Editor& e)
{
    return QStringLiteral("An insertion into the table \"%1\" was left unfinished when %2 last stopped: the table is "
                          "as it was before the insertion.")
        .arg(e.table(), e.program());
}

// The child process of everyStopOfAnInsertionIsSettled: inserts a row as the editor does (and
// takes it back when asked), killed by SIGKILL right after write step `stopAt`. Exit 0 when it
// ran through every step before that (the undo file then stays, as at a kill just after).
int insertAndStop(int stopAt)
{
    const Editor e{qgetenv("UNDO_TEST_PROGRAM") == "KANALDEX"};
    const QString folder = qEnvironmentVariable("UNDO_TEST_FOLDER");
    const QString table = folder + e.table();
    int steps = 0;
    SetInsertionStepHook([&](InsertionStep) {
        if (++steps == stopAt)
            ::kill(::getpid(), SIGKILL);
    });
    PendingInsertion pending;
    bool ok = false;
    if (e.tubes) {
        ok = InsertTubeRecord(folder, table, 1, pending);
    } else {
        QVector<RefrigerantRecord> rows;
        ok = LoadRefTable(table, rows) && InsertRefRow(folder, table, 2, rows[1], rows[0].RefKind, pending);
    }
    if (ok && qEnvironmentVariableIsSet("UNDO_TEST_CANCEL"))
        ok = e.tubes ? CancelTubeInsertion(folder, table, pending) : CancelRefInsertion(folder, table, pending);
    return ok ? 0 : 2;
}

} // namespace

class TestUndoFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // An undo file whose table cannot be checked: it names another table of the folder (the
    // name edited, or one bit of it flipped), a table that is gone or cannot be read. Nothing
    // is written, the undo file is kept aside as it was, and the start names the table that
    // holds what the insertion wrote (or says it is unknown) and why.
    void undoWhoseTableCannotBeCheckedIsKeptAside_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("said"); // what the message says besides where the insertion went
        QTest::addColumn<bool>("found");   // the message names the table that holds the insertion
        for (const char* p : {"KANALDEX", "Kryons"}) {
            const Editor e = editorNamed(QString::fromLatin1(p));
            QTest::addRow("%s: another table named", p)
                << e.program() << "other" << QStringLiteral("is damaged (its header, which names the table \"%1\", is "
                                                             "not the one written): no table was changed.")
                                                  .arg(e.otherTable())
                << true;
            QTest::addRow("%s: another table named, the earlier form", p)
                << e.program() << "other, form 2"
                << QStringLiteral("names the table \"%1\", which holds neither what the insertion wrote nor the table "
                                  "from before it (changed since, or not the table of the insertion): nothing was "
                                  "written.")
                       .arg(e.otherTable())
                << true;
            QTest::addRow("%s: a bit of the name flipped", p)
                << e.program() << "flip" << QStringLiteral("is damaged (its header, which names the table \"%1\", is "
                                                           "not the one written): no table was changed.")
                                                .arg(QString::fromLatin1(flippedName(e)))
                << true;
            QTest::addRow("%s: the table is gone", p)
                << e.program() << "gone"
                << QStringLiteral("names the table \"%1\", which does not exist: nothing was written").arg(e.table())
                << false;
            QTest::addRow("%s: the table is a named pipe", p)
                << e.program() << "pipe"
                << QStringLiteral("names the table \"%1\", which is not a regular file (it is a named pipe): nothing "
                                  "was written")
                       .arg(e.table())
                << false;
            QTest::addRow("%s: the table is not readable", p)
                << e.program() << "mode 000"
                << QStringLiteral("names the table \"%1\", which cannot be read").arg(e.table()) << false;
        }
    }

    void undoWhoseTableCannotBeCheckedIsKeptAside()
    {
        QFETCH(QString, program);
        QFETCH(QString, change);
        QFETCH(QString, said);
        QFETCH(bool, found);
        const Editor e = editorNamed(program);
        TempProgramFolder folder;
        QVERIFY2(makeFolder(folder), "the shipped tables are not built");
        QByteArray undo = insertAndKill(folder, e);
        QVERIFY(undo.startsWith("DUVALON INSERTION UNDO "));
        QCOMPARE(undoLines(undo, 2)[1], e.table().toUtf8());
        if (change.startsWith(QLatin1String("other"))) {
            undo.replace('\n' + e.table().toUtf8() + '\n', '\n' + e.otherTable().toUtf8() + '\n');
            if (change.endsWith(QLatin1String("form 2"))) { // no digest of the header
                QByteArray copy;
                const QList<QByteArray> lines = undoLines(undo, 6, &copy);
                undo = "DUVALON INSERTION UNDO 2\n" + lines.mid(1, 4).join('\n') + '\n' + copy;
            }
        } else if (change == QLatin1String("flip")) {
            undo.replace('\n' + e.table().toUtf8() + '\n', '\n' + flippedName(e) + '\n');
        } else if (change == QLatin1String("gone")) {
            QVERIFY(QFile::remove(folder.file(e.table())));
        } else if (change == QLatin1String("pipe")) {
            QVERIFY(QFile::remove(folder.file(e.table())));
            QCOMPARE(::mkfifo(QFile::encodeName(folder.file(e.table())).constData(), 0600), 0);
        } else {
            if (::geteuid() == 0)
                QSKIP("the superuser reads a file of mode 000");
            QVERIFY(QFile::setPermissions(folder.file(e.table()), {}));
        }
        QVERIFY(folder.write(e.undoName(), undo));
        const QMap<QString, QByteArray> before = change == QLatin1String("pipe") ? QMap<QString, QByteArray>()
                                                                                  : tableFiles(folder, e);

        const QStringList shown = startEditor(e);
        QCOMPARE(shown.size(), 1);
        const QString text = shown[0];
        QVERIFY2(text.contains(said), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("The undo file is kept as \"%1.kept\" for you to look at.").arg(e.undoName())),
                 qPrintable(text));
        if (found)
            QVERIFY2(text.contains(QStringLiteral("The insertion went into the table \"%1\", which holds what it "
                                                  "wrote: check it for a repeated row.")
                                       .arg(e.table())),
                     qPrintable(text));
        else
            QVERIFY2(text.contains(QStringLiteral("The table the insertion went into is unknown: no %1 that can be "
                                                  "read holds what it wrote.")
                                       .arg(e.tubes ? "tube table of KANALDEX" : "refrigerant table of Kryons")),
                     qPrintable(text));
        QVERIFY(!QFile::exists(folder.file(e.undoName())));
        QCOMPARE(FileBytes(folder.file(e.undoName() + ".kept")), undo);
        if (change != QLatin1String("pipe"))
            QCOMPARE(tableFiles(folder, e), before);
        if (change == QLatin1String("mode 000"))
            QVERIFY(QFile::setPermissions(folder.file(e.table()), QFile::ReadOwner | QFile::WriteOwner));
    }

    // An undo file the start cannot settle stays where it is, as the message says: its table
    // cannot be written (a full disk), or it cannot be moved aside (".kept" to ".kept99" all
    // taken). While it is there no insertion writes over it; the next start with room takes
    // the insertion back.
    void startKeepsTheUndoFileItCannotSettle_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("fullDisk");
        for (const char* p : {"KANALDEX", "Kryons"}) {
            QTest::addRow("%s: full disk", p) << QString::fromLatin1(p) << true;
            QTest::addRow("%s: no name to keep it aside", p) << QString::fromLatin1(p) << false;
        }
    }

    void startKeepsTheUndoFileItCannotSettle()
    {
        QFETCH(QString, program);
        QFETCH(bool, fullDisk);
        const Editor e = editorNamed(program);
        TempProgramFolder folder;
        QVERIFY2(makeFolder(folder), "the shipped tables are not built");
        const QByteArray original = FileBytes(folder.file(e.table()));
        QByteArray undo = insertAndKill(folder, e);
        QVERIFY(!undo.isEmpty());
        if (!fullDisk) {
            undo[undo.size() - 1] = char(undo[undo.size() - 1] ^ 1); // its copy damaged: kept aside
            QVERIFY(folder.write(e.undoName(), undo));
            for (int n = 1; n < 100; ++n)
                QVERIFY(folder.write(e.undoName() + ".kept" + (n == 1 ? QString() : QString::number(n)), "x"));
        }
        const QMap<QString, QByteArray> left = tableFiles(folder, e);
        QVERIFY(original.size() > 1024 && left[e.table()] != original);

        MessageCapture messages;
        std::optional<FullDisk> disk;
        if (fullDisk) {
            disk.emplace(1024);
            QVERIFY(disk->isValid());
        }
        std::unique_ptr<QWidget> w = openEditorOnTable(e);
        disk.reset();
        QVERIFY(w);
        // Where the undo file is damaged, the insertion stays in the table with nothing left to
        // take it back: Kryons' opening check then names the repeated row the message asks the
        // user to look for.
        const bool rowNamed = program == QLatin1String("Kryons") && !fullDisk;
        QCOMPARE(messages.boxes().size(), rowNamed ? 2 : 1);
        if (rowNamed)
            QVERIFY2(messages.boxes()[1].text.startsWith(QStringLiteral("Rows 1 and 2 of the refrigerant table \"%1\" both hold")
                                                             .arg(e.table())),
                     qPrintable(messages.boxes()[1].text));
        const QString said = messages.boxes()[0].text;
        QVERIFY2(said.contains(fullDisk ? QStringLiteral("cannot be put back as it was: %1. The copy \"%2\" is kept for "
                                                         "the next start.")
                                              .arg(kFull, e.undoName())
                                        : QStringLiteral("The undo file \"%1\" cannot be moved aside; remove it once "
                                                         "you have looked at it.")
                                              .arg(e.undoName())),
                 qPrintable(said));
        QCOMPARE(FileBytes(folder.file(e.undoName())), undo);
        QCOMPARE(tableFiles(folder, e), left);

        // With room again, an insertion in the same window would write over the only copy.
        messages.clear();
        QTest::mouseClick(button(w.get(), "CmdIns"), Qt::LeftButton);
        QCOMPARE(messages.boxes().size(), 1);
        QVERIFY2(messages.boxes()[0].text.startsWith(
                     QStringLiteral("No row was inserted: the undo file \"%1\" of an earlier insertion").arg(e.undoName())),
                 qPrintable(messages.boxes()[0].text));
        // Closed: the table still holds the insertion's row, which the next start takes back; no
        // word on that row's temperature (Kryons warns of a table whose temperatures do not
        // rise, and this placeholder repeats the row before it).
        messages.clear();
        w->close();
        w.reset();
        QCOMPARE(FileBytes(folder.file(e.undoName())), undo);
        QCOMPARE(tableFiles(folder, e), left);
        if (fullDisk && !e.tubes) {
            QCOMPARE(messages.boxes().size(), 1);
            QCOMPARE(messages.boxes()[0].text,
                     QStringLiteral("The table of < R-404A > (\"%1\") still holds the new row of an insertion that "
                                    "could not be taken back: its copy \"%2\" is kept, and the next start of Kryons "
                                    "takes the insertion back, before anything else.")
                         .arg(e.table(), e.undoName()));
        } else if (fullDisk) {
            QVERIFY2(messages.boxes().isEmpty(), qPrintable(messages.boxes().value(0).text));
        }

        if (fullDisk) {
            QCOMPARE(startEditor(e), QStringList{putBack(e)});
            QCOMPARE(FileBytes(folder.file(e.table())), original);
            QVERIFY(!QFile::exists(folder.file(e.undoName())));
        }
    }

    // An insertion whose taking back fails on a full disk (its button, a move off the new
    // row, the window's close) stays pending with its undo file, and says so: the next try,
    // or the next start after the close, takes it back. It never ends as stored.
    void failedTakingBackKeepsTheInsertionPending_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("how");
        for (const char* p : {"KANALDEX", "Kryons"})
            for (const char* how : {"CmdIns", "CmdNext", "close"})
                QTest::addRow("%s: %s", p, how) << QString::fromLatin1(p) << QString::fromLatin1(how);
    }

    void failedTakingBackKeepsTheInsertionPending()
    {
        QFETCH(QString, program);
        QFETCH(QString, how);
        const Editor e = editorNamed(program);
        TempProgramFolder folder;
        QVERIFY2(makeFolder(folder), "the shipped tables are not built");
        const QByteArray original = FileBytes(folder.file(e.table()));
        QVERIFY(original.size() > 1024);
        MessageCapture messages;
        std::unique_ptr<QWidget> w = openEditorOnTable(e);
        QVERIFY(w);
        w->show();
        QPushButton* ins = button(w.get(), "CmdIns");
        const QString insertCaption = ins->text();
        QTest::mouseClick(ins, Qt::LeftButton);
        const QString cancelCaption = ins->text();
        QVERIFY(cancelCaption != insertCaption);
        const QByteArray inserted = FileBytes(folder.file(e.table()));
        const QByteArray undo = FileBytes(folder.file(e.undoName()));
        QVERIFY(inserted != original && !undo.isEmpty());
        messages.clear();

        auto act = [&] {
            if (how == QLatin1String("close"))
                w->close();
            else
                QTest::mouseClick(button(w.get(), qPrintable(how)), Qt::LeftButton);
        };
        {
            FullDisk disk(1024);
            QVERIFY(disk.isValid());
            act();
        }
        QCOMPARE(messages.boxes().size(), 1);
        const QString said = messages.boxes()[0].text;
        // Closed, the window has no next try: the next start is named.
        const QString later = how == QLatin1String("close")
            ? QStringLiteral("the next start of %1 takes the insertion back, before anything else.").arg(program)
            : QStringLiteral("the next try, or the editor's next start, takes the insertion back.");
        QVERIFY2(said == QStringLiteral("The insertion into the table \"%1\" cannot be taken back now: %2. The table "
                                        "keeps the new row until it is: the copy \"%3\" is kept, and %4")
                             .arg(e.table(), kFull, e.undoName(), later),
                 qPrintable(said));
        QCOMPARE(FileBytes(folder.file(e.undoName())), undo);
        QCOMPARE(FileBytes(folder.file(e.table())), inserted);
        // The pending row shows nothing of its own: its boxes stay empty, never the copy of the
        // row before it that the table holds for now.
        if (how != QLatin1String("close")) {
            QStringList boxes{"Text2", "Text4", "Text6", "Text8", "Text10", "Text12"};
            if (!e.tubes) {
                boxes.clear();
                for (int k = 1; k <= 12; ++k)
                    boxes << QStringLiteral("Txt%1").arg(2 * k);
            }
            for (const QString& name : boxes) {
                auto* box = w->findChild<QLineEdit*>(name);
                QVERIFY2(box && box->text().isEmpty(), qPrintable(name + QLatin1String(": ") + (box ? box->text() : QString())));
            }
        }

        if (how == QLatin1String("close")) {
            QVERIFY(!w->isVisible());
            w.reset();
            QCOMPARE(FileBytes(folder.file(e.undoName())), undo);
            QCOMPARE(startEditor(e), QStringList{putBack(e)});
        } else {
            QCOMPARE(ins->text(), cancelCaption); // still pending, on the new row
            messages.clear();
            act();
            QVERIFY2(messages.boxes().isEmpty(), qPrintable(messages.boxes().value(0).text));
            QVERIFY(ins->text() != cancelCaption);
        }
        QCOMPARE(FileBytes(folder.file(e.table())), original);
        QVERIFY(!QFile::exists(folder.file(e.undoName())));
    }

    // An undo file in the form written before its header had a digest is taken back only when
    // the table it names holds exactly what the insertion wrote (or is as it was before).
    void earlierFormIsTakenBackWhenItsTableVouchesForIt()
    {
        for (const bool tubes : {true, false}) {
            const Editor e{tubes};
            TempProgramFolder folder;
            QVERIFY2(makeFolder(folder), "the shipped tables are not built");
            const QByteArray original = FileBytes(folder.file(e.table()));
            QByteArray copy;
            const QList<QByteArray> lines = undoLines(insertAndKill(folder, e), 6, &copy);
            QCOMPARE(copy, original);
            QVERIFY(folder.write(e.undoName(), "DUVALON INSERTION UNDO 2\n" + lines.mid(1, 4).join('\n') + '\n' + copy));
            QCOMPARE(startEditor(e), QStringList{putBack(e)});
            QCOMPARE(FileBytes(folder.file(e.table())), original);
            QVERIFY(!QFile::exists(folder.file(e.undoName())));
            QVERIFY(!QFile::exists(folder.file(e.undoName() + ".kept")));
        }
    }

    // An undo file longer than a table's copy and its header can be is kept aside unread (a
    // valid header, then zeros, as a damaged disk or a filled file leaves it).
    void undoTooLongIsKeptAsideUnread()
    {
        for (const bool tubes : {true, false}) {
            const Editor e{tubes};
            TempProgramFolder folder;
            QVERIFY2(makeFolder(folder), "the shipped tables are not built");
            insertAndKill(folder, e);
            const QMap<QString, QByteArray> before = tableFiles(folder, e);
            const qint64 length = kMaxUndoTableBytes + kMaxUndoHeaderBytes + 1;
            QVERIFY(QFile::resize(folder.file(e.undoName()), length));
            const QStringList shown = startEditor(e);
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown[0].startsWith(QStringLiteral("The undo file \"%1\" left by %2 is too long (%3 bytes; at most "
                                                        "%4), so it was not read: no table was changed.")
                                             .arg(e.undoName(), e.program())
                                             .arg(length)
                                             .arg(length - 1)),
                     qPrintable(shown[0]));
            QVERIFY(!QFile::exists(folder.file(e.undoName())));
            QCOMPARE(QFileInfo(folder.file(e.undoName() + ".kept")).size(), length);
            QCOMPARE(tableFiles(folder, e), before);
        }
    }

    // The insertion (and its taking back) stopped by SIGKILL right after each of its writes:
    // the next start leaves every table as it was before the insertion, the undo file gone.
    void everyStopOfAnInsertionIsSettled_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("KANALDEX insertion") << "KANALDEX" << false;
        QTest::newRow("KANALDEX insertion taken back") << "KANALDEX" << true;
        QTest::newRow("Kryons insertion") << "Kryons" << false;
        QTest::newRow("Kryons insertion taken back") << "Kryons" << true;
    }

    void everyStopOfAnInsertionIsSettled()
    {
        QFETCH(QString, program);
        QFETCH(bool, cancel);
        const Editor e = editorNamed(program);
        int kills = 0, takenBack = 0;
        for (int stopAt = 1;; ++stopAt) {
            QVERIFY(stopAt < 20);
            TempProgramFolder folder;
            QVERIFY2(makeFolder(folder), "the shipped tables are not built");
            const QMap<QString, QByteArray> before = tableFiles(folder, e);
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("UNDO_TEST_STOP_AT"), QString::number(stopAt));
            env.insert(QStringLiteral("UNDO_TEST_PROGRAM"), program);
            env.insert(QStringLiteral("UNDO_TEST_FOLDER"), folder.path());
            if (cancel)
                env.insert(QStringLiteral("UNDO_TEST_CANCEL"), QStringLiteral("1"));
            child.setProcessEnvironment(env);
            child.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(child.waitForFinished(60000));
            const bool killed = child.exitStatus() == QProcess::CrashExit;
            QVERIFY2(killed || child.exitCode() == 0, qPrintable(child.readAllStandardError()));
            kills += killed;

            const QStringList shown = startEditor(e);
            const QString at = QStringLiteral("stopped after step %1").arg(stopAt);
            QVERIFY2(shown.isEmpty() || shown == QStringList{putBack(e)}, qPrintable(at + ": " + shown.join('|')));
            takenBack += !shown.isEmpty();
            QVERIFY2(tableFiles(folder, e) == before, qPrintable(at));
            QVERIFY2(!QFile::exists(folder.file(e.undoName())), qPrintable(at));
            QVERIFY2(!QFile::exists(folder.file(e.undoName() + ".kept")), qPrintable(at));
            if (!killed)
                break;
        }
        // The undo file and the table, each a temporary file made whole then put in place;
        // taking back puts the table back.
        QCOMPARE(kills, cancel ? 5 : 4);
        QVERIFY(takenBack >= 1);
    }
};

int main(int argc, char** argv)
{
    if (const int stopAt = qEnvironmentVariableIntValue("UNDO_TEST_STOP_AT"); stopAt > 0)
        return insertAndStop(stopAt);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestUndoFiles t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "test_undofiles.moc"
