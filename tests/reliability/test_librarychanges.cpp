// What the library editors leave for the calculation, run as a user runs them on the shipped
// tables: a tube system whose material KANALDEX renames sizes as before (duvalon-calc's output
// unchanged); a material of no known kind is refused by the calculation; an insertion still
// pending when an editor is killed (its table and undo file as the kill leaves them) is named
// by the calculation as a repeated row and taken back at the editor's next start.

#include "reflib/frmrefri.h"
#include "reflib/refedits.h"
#include "support/testsupport.h"
#include "tubelib/frmnewmat.h"
#include "tubelib/frmtube.h"
#include "tubelib/tubeedits.h"
#include "tubelib/tubetables.h"

#include <QApplication>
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

// Runs `action` on the next modal dialog of type T once it is up.
template <class T>
void onModal(std::function<void(T*)> action)
{
    QTimer::singleShot(0, [action] {
        auto* t = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!t) {
            onModal<T>(action);
            return;
        }
        action(t);
    });
}

void showActive(QWidget& w)
{
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// The material of the tube system shown in KANALDEX changed through "Material Change".
void changeMaterial(FrmTube& w, MessageCapture& messages, const QString& material)
{
    onModal<FrmNewMat>([material](FrmNewMat* d) {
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
};

QTEST_MAIN(TestLibraryChanges)
#include "test_librarychanges.moc"
