// What the library editors leave for the calculation, run as a user runs them on the shipped
// tables: a tube system whose material KANALDEX renames sizes as before (duvalon-calc's output
// unchanged); a material of no known kind is refused by the calculation; an insertion still
// pending when an editor is killed (its table and undo file as the kill leaves them) is named
// by the calculation as a repeated row and taken back at the editor's next start; an undo file
// made by hand or damaged is never written into a table: the start names it and keeps it aside.

#include "reflib/frmrefri.h"
#include "reflib/refedits.h"
#include "reflib/reftables.h"
#include "support/modalguard.h"
#include "support/testsupport.h"
#include "tubelib/frmnewmat.h"
#include "tubelib/frmtube.h"
#include "tubelib/tubeedits.h"
#include "tubelib/tubetables.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

const QString kProgramDir = QStringLiteral(DUVALON_PROGRAM_DIR);
const QString kSample = QStringLiteral(DUVALON_TEST_DATA) + QStringLiteral("/engine/sample404a.dvf");

struct Run {
    int exitCode = -1;
    QString out, err;
};

Run runCalc(const TempProgramFolder& folder)
{
    QProcess p;
    QProcessEnvironment env = ProgramEnvironment(folder);
    env.insert(QStringLiteral("DUVALON_SHIPPED_FOLDER"), folder.path());
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("DUVALON_MESSAGE_LOG"));
    p.setProcessEnvironment(env);
    p.start(kProgramDir + QStringLiteral("/duvalon-calc"), {kSample});
    Run r;
    if (!p.waitForFinished(120000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

using modalguard::OnNextModal;

void showActive(QWidget& w)
{
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// The material of the tube system shown in KANALDEX changed through "Material Change".
void changeMaterial(FrmTube& w, MessageCapture& messages, const QString& material)
{
    OnNextModal<FrmNewMat>([material](FrmNewMat* d) {
        for (const QChar c : material)
            QTest::sendKeyEvent(QTest::Click, d->TxtNewMat, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::mouseClick(d->CmdOK, Qt::LeftButton);
    });
    messages.answerNext(AnswerYes); // the confirmation
    QTest::mouseClick(w.CmdChangeMaterial, Qt::LeftButton);
    w.activateWindow();
}

void openTubeSystem(FrmTube& w, const QString& file)
{
    const QString title = [&] {
        QVector<TubeRecord> recs;
        return LoadTubeFile(file, recs) && !recs.isEmpty() ? recs.first().PipeType.trimmed() : QString();
    }();
    const int i = w.CboKind->findText(title);
    QVERIFY2(i >= 0, qPrintable(title));
    w.CboKind->setCurrentIndex(i);
    Q_EMIT w.CboKind->activated(i);
}

// The folder as a kill during an insertion leaves it (the table with the inserted row, the
// undo file): the calculation refuses the table naming the repeated row (`refusal`); the
// editor's next start (Editor constructed) puts the table back as `original` and says so.
template <class Editor>
void killedDuringInsertion(const TempProgramFolder& folder, const QString& tableName, const QByteArray& original,
                           const QByteArray& leftTable, const QString& undoName, const QByteArray& leftUndo,
                           const QString& refusal, const QString& program)
{
    QVERIFY(leftTable.size() > original.size());
    QVERIFY(!leftUndo.isEmpty());
    QVERIFY(folder.write(tableName, leftTable));
    QVERIFY(folder.write(undoName, leftUndo));

    const Run refused = runCalc(folder);
    QVERIFY(refused.exitCode != 0);
    QVERIFY2(refused.err.contains(refusal), qPrintable(refused.err));

    MessageCapture messages;
    Editor again;
    QCOMPARE(FileBytes(folder.file(tableName)), original);
    QVERIFY(!QFile::exists(folder.file(undoName)));
    QCOMPARE(messages.boxes().size(), 1);
    QCOMPARE(messages.boxes()[0].text, QStringLiteral("An insertion into the table \"%1\" was left unfinished when %2 "
                                                      "last stopped: the table is as it was before the insertion.")
                                           .arg(tableName, program));
    const Run after = runCalc(folder);
    QVERIFY2(after.exitCode == 0, qPrintable(after.err));
}

QByteArray sha256Hex(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Every file of the folder but those named, with its bytes.
QMap<QString, QByteArray> folderFiles(const TempProgramFolder& folder, const QStringList& except)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
        if (!except.contains(name))
            files.insert(name, FileBytes(folder.file(name)));
    return files;
}

} // namespace

class TestLibraryChanges : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(kProgramDir + QStringLiteral("/duvalon-calc")), "duvalon-calc is not built");
    }

    // The sample sizes in copper system 1: renamed to another copper name, the same output,
    // figure for figure; renamed to a name of no known kind, refused with the name.
    void renamedMaterialSizesAsBefore()
    {
        TempProgramFolder folder;
        QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
        const Run before = runCalc(folder);
        QVERIFY2(before.exitCode == 0, qPrintable(before.err));

        MessageCapture messages;
        FrmTube w;
        showActive(w);
        openTubeSystem(w, folder.file(QStringLiteral("0001.RPT")));
        QString previous = QStringLiteral("ΧΑΛΚΟΣ");
        for (const char* name : {"COPPER", "Cu-DHP"}) {
            const QString stored = QString::fromLatin1(name).toUpper();
            changeMaterial(w, messages, QString::fromLatin1(name));
            // The kind stays: the confirmation is the plain one.
            QCOMPARE(messages.boxes().last().text, QStringLiteral("... Tubes' MATERIAL CHANGE ...\rfrom : %1\rto :\r%2\r"
                                                                  "... DO YOU AGREE ???...")
                                                       .arg(previous, stored));
            previous = stored;
            QVector<TubeRecord> recs;
            QVERIFY(LoadTubeFile(folder.file(QStringLiteral("0001.RPT")), recs));
            QCOMPARE(recs.first().Material.trimmed(), stored);
            const Run after = runCalc(folder);
            QVERIFY2(after.exitCode == 0, qPrintable(after.err));
            QCOMPARE(after.out, before.out);
        }

        changeMaterial(w, messages, QStringLiteral("ΑΛΦΑ"));
        const Run unknown = runCalc(folder);
        QVERIFY(unknown.exitCode != 0);
        QVERIFY2(unknown.err.contains(QStringLiteral("is of the material \"ΑΛΦΑ\", which is known neither as copper "
                                                     "nor as steel")),
                 qPrintable(unknown.err));
        QVERIFY(unknown.out.trimmed().isEmpty());
    }

    // KANALDEX killed with an insertion pending in tube system 1: the calculation names the
    // repeated row; the next start puts the table back and says so.
    void tubeInsertionPendingAtAKill()
    {
        TempProgramFolder folder;
        QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
        const QString table = folder.file(QStringLiteral("0001.RPT"));
        const QByteArray original = FileBytes(table);
        QByteArray leftTable, leftUndo;
        {
            MessageCapture messages;
            FrmTube w;
            showActive(w);
            openTubeSystem(w, table);
            QTest::mouseClick(w.CmdIns, Qt::LeftButton); // at record 1, "3/8"
            leftTable = FileBytes(table);
            leftUndo = FileBytes(folder.file(TubeUndoFileName()));
        }
        killedDuringInsertion<FrmTube>(folder, QStringLiteral("0001.RPT"), original, leftTable, TubeUndoFileName(),
                                       leftUndo,
                                       QStringLiteral("rows 1 and 2 hold the same tube \"3/8\": the row is repeated"),
                                       QStringLiteral("KANALDEX"));
    }

    // Kryons killed with an insertion pending in the sample's R-404A table: the same.
    void refrigerantInsertionPendingAtAKill()
    {
        TempProgramFolder folder;
        QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
        const QString table = folder.file(QStringLiteral("R0003.tbl"));
        const QByteArray original = FileBytes(table);
        QVERIFY(!original.isEmpty());
        QByteArray leftTable, leftUndo;
        {
            MessageCapture messages;
            FrmRefri w;
            showActive(w);
            const int i = w.CboKryon->findText(QStringLiteral("R-404A"));
            QVERIFY(i >= 0);
            w.CboKryon->setCurrentIndex(i);
            Q_EMIT w.CboKryon->activated(i);
            QTest::mouseClick(w.CmdNext, Qt::LeftButton); // row 2
            QCOMPARE(w.currentRecord(), 2);
            QTest::mouseClick(w.CmdIns, Qt::LeftButton);
            leftTable = FileBytes(table);
            leftUndo = FileBytes(folder.file(RefUndoFileName()));
        }
        killedDuringInsertion<FrmRefri>(folder, QStringLiteral("R0003.tbl"), original, leftTable, RefUndoFileName(),
                                        leftUndo, QStringLiteral("of the refrigerant table \"R0003.tbl\" both hold"),
                                        QStringLiteral("Kryons"));
    }

    // A row deleted in Kryons between two others (R-404A at -21 °C) leaves a gap: the deletion
    // says so, naming the refrigerant and the temperature, and the calculation of the sample
    // (which reads R-404A above the gap) names the table and the missing degree.
    void deletedRowLeavesAGapNamedByTheCalculation()
    {
        TempProgramFolder folder;
        QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
        const QString table = folder.file(QStringLiteral("R0003.tbl"));
        QVector<RefrigerantRecord> rows;
        QVERIFY(LoadRefTable(table, rows));
        int at = -1; // the row of -21 °C, from 1
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].SatTemp == -21)
                at = i + 1;
        QVERIFY(at > 1 && at < rows.size());
        {
            MessageCapture messages;
            FrmRefri w;
            showActive(w);
            const int i = w.CboKryon->findText(QStringLiteral("R-404A"));
            QVERIFY(i >= 0);
            w.CboKryon->setCurrentIndex(i);
            Q_EMIT w.CboKryon->activated(i);
            QTest::mouseClick(w.CmdGoTo, Qt::LeftButton);
            w.CboGoTo->setCurrentIndex(at - 1);
            QCOMPARE(w.currentRecord(), at);
            messages.clear();
            messages.answerNext(AnswerYes);
            QTest::mouseClick(w.CmdDel, Qt::LeftButton);
            QCOMPARE(messages.boxes().size(), 2);
            QVERIFY2(messages.boxes()[1].text.startsWith(
                         QStringLiteral("The table of < R-404A > now has no row for -21 °C: its row %1 holds -22 °C and "
                                        "row %2 -20 °C.")
                             .arg(at - 1)
                             .arg(at)),
                     qPrintable(messages.boxes()[1].text));
            messages.answerNext(AnswerNo); // the builder offered on leaving: not now
            w.close();
        }
        QVERIFY(LoadRefTable(table, rows));
        QCOMPARE(int(rows[at - 1].SatTemp), -20);
        const Run refused = runCalc(folder);
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(QStringLiteral("R-404A in the refrigerant table \"R0003.tbl\" has no row for "
                                                     "-21 °C (its row %1 holds -22 °C, row %2 -20 °C): the table must hold every whole degree")
                                          .arg(at - 1)
                                          .arg(at)),
                 qPrintable(refused.err));
        QVERIFY2(!refused.err.contains(QStringLiteral("was looked for")), qPrintable(refused.err));
    }

    // Undo files left by hand or damaged, in the form written before the copy carried its own
    // digest ("1") and in today's ("2"): the editor's start writes none of them into a table,
    // names the undo file and keeps it aside.
    void untrustedUndoFilesAreNeverWrittenBack_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("named");  // the table the header names
        QTest::addColumn<QString>("source"); // the table the copy is taken from
        QTest::addColumn<int>("cut");        // the copy's length (-1 whole)
        QTest::addColumn<bool>("inserted");  // the header holds the digest of the named table
        QTest::addColumn<int>("form");
        QTest::newRow("tube copy cut") << "KANALDEX" << "0001.RPT" << "0001.RPT" << 1000 << true << 1;
        QTest::newRow("tube copy empty") << "KANALDEX" << "0001.RPT" << "0001.RPT" << 0 << true << 1;
        QTest::newRow("another file named") << "KANALDEX" << "Viscosity.csv" << "0001.RPT" << 1 << false << 1;
        QTest::newRow("another table's copy") << "KANALDEX" << "0002.RPT" << "0001.RPT" << -1 << false << 1;
        QTest::newRow("a name with a folder") << "KANALDEX" << "../0001.RPT" << "0001.RPT" << -1 << true << 2;
        QTest::newRow("today's form, copy cut") << "KANALDEX" << "0001.RPT" << "0001.RPT" << 1000 << true << 2;
        QTest::newRow("refrigerant copy cut") << "Kryons" << "R0003.tbl" << "R0003.tbl" << 500 << true << 1;
        QTest::newRow("refrigerant, another file") << "Kryons" << "0001.RPT" << "0001.RPT" << 10 << true << 2;
    }

    void untrustedUndoFilesAreNeverWrittenBack()
    {
        QFETCH(QString, program);
        QFETCH(QString, named);
        QFETCH(QString, source);
        QFETCH(int, cut);
        QFETCH(bool, inserted);
        QFETCH(int, form);
        TempProgramFolder folder;
        QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
        const bool tubes = program == QLatin1String("KANALDEX");
        const QString undoName = tubes ? TubeUndoFileName() : RefUndoFileName();
        const QByteArray whole = FileBytes(folder.file(source));
        QVERIFY(!whole.isEmpty());
        const QByteArray copy = cut < 0 ? whole : whole.left(cut);
        const QByteArray insertedDigest = inserted ? sha256Hex(FileBytes(folder.file(QFileInfo(named).fileName()))) : "";
        // A header as the editor writes it; today's form vouches for the whole copy.
        QByteArray undo = "DUVALON INSERTION UNDO " + QByteArray::number(form) + '\n' + named.toUtf8() + '\n'
            + insertedDigest + '\n';
        if (form == 2)
            undo += sha256Hex(whole) + '\n' + QByteArray::number(whole.size()) + '\n';
        undo += copy;
        QVERIFY(folder.write(undoName, undo));
        const QMap<QString, QByteArray> before = folderFiles(folder, {undoName});

        MessageCapture messages;
        if (tubes)
            FrmTube w;
        else
            FrmRefri w;
        QCOMPARE(folderFiles(folder, {undoName, undoName + ".kept"}), before);
        QCOMPARE(messages.boxes().size(), 1);
        QVERIFY2(messages.boxes()[0].text.contains(undoName), qPrintable(messages.boxes()[0].text));
        QVERIFY(!QFile::exists(folder.file(undoName)));
        QCOMPARE(FileBytes(folder.file(undoName + ".kept")), undo);
    }
};

QTEST_MAIN(TestLibraryChanges)
#include "test_librarychanges.moc"
