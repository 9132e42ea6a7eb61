// The library editors' writes on a full disk, as a user meets them in the windows: storing an
// edited tube or refrigerant row, deleting one, inserting one and importing a workbook as a new table each
// say which table could not be written and that it is unchanged (or that no table was made),
// and the program folder holds, byte for byte, what it held before.

#include "common/helpers.h"
#include "common/mainhelpers.h"
#include "common/ui/workbookdialog.h"
#include "common/workbook/workbookreader.h"
#include "common/workbook/workbookwriter.h"
#include "reflib/frmrefri.h"
#include "reflib/refedits.h"
#include "reflib/reftables.h"
#include "support/fulldisk.h"
#include "support/testsupport.h"
#include "tubelib/frmtube.h"
#include "tubelib/frmxl_rw.h"
#include "tubelib/tubeedits.h"
#include "tubelib/tubetables.h"
#include "tubelib/tubexchange.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Every file of the folder with its bytes.
QMap<QString, QByteArray> folderFiles(const TempProgramFolder& folder)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder.path()).entryList(QDir::Files | QDir::Hidden))
        if (name != QLatin1String("messages.log"))
            files.insert(name, FileBytes(folder.file(name)));
    return files;
}

void showActive(QWidget& w)
{
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

void chooseTubeSystem(FrmTube& w, const QString& name)
{
    const int i = w.CboKind->findText(name);
    QVERIFY2(i >= 0, qPrintable(name));
    w.CboKind->setCurrentIndex(i);
    Q_EMIT w.CboKind->activated(i);
}

void chooseRefrigerant(FrmRefri& w, const QString& name)
{
    const int i = w.CboKryon->findText(name);
    QVERIFY2(i >= 0, qPrintable(name));
    w.CboKryon->setCurrentIndex(i);
    Q_EMIT w.CboKryon->activated(i);
}

// Types over the text of a box, as the keyboard does.
void retype(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// Clicks `button` while the disk is full (no file grows past `bytes`); what was said.
QStringList clickOnAFullDisk(QPushButton* button, const MessageCapture& messages, rlim_t bytes = 1024)
{
    {
        FullDisk disk(bytes);
        if (!disk.isValid())
            return {QStringLiteral("(no full disk)")};
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QStringList said;
    for (const auto& box : messages.boxes())
        said << box.text;
    return said;
}

// The words of a table that could not be written on the full disk.
QString notWritten(const QString& kind, const QString& table, const QString& more = QString())
{
    return QStringLiteral("The %1 \"%2\" could not be written: %3. The table is unchanged.%4")
        .arg(kind, table, FullDisk::cause(), more);
}

QString insertRefused(const QString& undo, const QString& table)
{
    return QStringLiteral("No row was inserted: the copy \"%1\" for undoing the insertion could not be written: %2. "
                          "The table \"%3\" is unchanged.")
        .arg(undo, FullDisk::cause(), table);
}

const QString kTypedStay = QStringLiteral(" The values typed stay in the window.");

} // namespace

class TestEditorStores : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        SetDotSeparators();
    }

    // A tube edited and stored (automatic saving), then deleted: each refused by the full disk
    // with the table named and said unchanged; the typed values stay in the window.
    void tubeStoreAndDeleteOnAFullDisk()
    {
        TempProgramFolder folder;
        QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
        const QMap<QString, QByteArray> before = folderFiles(folder);
        MessageCapture messages;
        FrmTube w;
        showActive(w);
        chooseTubeSystem(w, QStringLiteral("COPPER TUBE ASTM B88 TYPE L, HARD DRAWN, SIZES BY OUTSIDE DIAMETER"));
        const QString table = w.TubeFileName;
        QVERIFY(FileBytes(folder.file(table)).size() > 1024);
        QTest::mouseClick(w.ChkAutoSave, Qt::LeftButton);
        QTest::mouseClick(w.CmdNext, Qt::LeftButton);
        QCOMPARE(w.CurrentTubeRecord, 2);
        const QString weight = w.Text10->text();
        retype(w.Text10, QStringLiteral("0.9"));
        messages.clear();
        QCOMPARE(clickOnAFullDisk(w.CmdNext, messages), QStringList{notWritten("tube table", table, kTypedStay)});
        QCOMPARE(folderFiles(folder), before);
        QCOMPARE(w.CurrentTubeRecord, 2);
        QCOMPARE(w.Text10->text(), QStringLiteral("0.9"));

        retype(w.Text10, weight); // as stored: nothing to store before the deletion
        messages.clear();
        messages.answerNext(AnswerYes);
        QCOMPARE(clickOnAFullDisk(w.CmdDel, messages).value(1), notWritten("tube table", table));
        QCOMPARE(folderFiles(folder), before);

        // An insertion: its undo copy cannot be written, so nothing is inserted.
        messages.clear();
        QCOMPARE(clickOnAFullDisk(w.CmdIns, messages), QStringList{insertRefused(TubeUndoFileName(), table)});
        QCOMPARE(folderFiles(folder), before);
    }

    // The same in Kryons: a row edited and stored, then deleted.
    void refrigerantStoreAndDeleteOnAFullDisk()
    {
        TempProgramFolder folder;
        QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
        const QMap<QString, QByteArray> before = folderFiles(folder);
        MessageCapture messages;
        FrmRefri w;
        showActive(w);
        chooseRefrigerant(w, QStringLiteral("R-404A"));
        const QString table = QStringLiteral("R0003.tbl");
        QVERIFY(before.contains(table));
        w.ChkAutoSave->setChecked(true);
        QTest::mouseClick(w.CmdNext, Qt::LeftButton);
        QCOMPARE(w.currentRecord(), 2);
        const QString entropy = w.Box[11]->text();
        const QString typed = QString::number(TextToNumber(entropy) + 0.0001, 'f', 4);
        retype(w.Box[11], typed);
        messages.clear();
        QCOMPARE(clickOnAFullDisk(w.CmdNext, messages), QStringList{notWritten("refrigerant table", table, kTypedStay)});
        QCOMPARE(folderFiles(folder), before);
        QCOMPARE(w.currentRecord(), 2);
        QCOMPARE(w.Box[11]->text(), typed);

        retype(w.Box[11], entropy); // back as stored: nothing to store before the deletion
        messages.clear();
        messages.answerNext(AnswerYes);
        QCOMPARE(clickOnAFullDisk(w.CmdDel, messages).value(1), notWritten("refrigerant table", table));
        QCOMPARE(folderFiles(folder), before);

        messages.clear();
        QCOMPARE(clickOnAFullDisk(w.CmdIns, messages), QStringList{insertRefused(RefUndoFileName(), table)});
        QCOMPARE(folderFiles(folder), before);
        QCOMPARE(w.CmdIns->text(), QStringLiteral("Insertion"));
        QCOMPARE(w.LblTotal->text(), NumberToText(RefRowCount(folder.file(table))));
    }

    // A workbook imported from each editor's window onto a full disk: the new table is named,
    // none is made, and the folder is as it was (no empty table left under the number taken).
    void importsOnAFullDisk()
    {
        TempProgramFolder folder;
        QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
        QVERIFY(QDir().mkpath(folder.file("XLFiles")));
        QVector<TubeRecord> tubes;
        QVERIFY(LoadTubeFile(folder.file("0001.RPT"), tubes));
        for (TubeRecord& t : tubes)
            t.PipeType = QStringLiteral("COPPER FROM A WORKBOOK");
        const QString tubeBook = folder.file("XLFiles/tubes.xlsx");
        QVERIFY(WriteTubeWorkbook(tubeBook, tubes));
        const QMap<QString, QByteArray> before = folderFiles(folder);
        MessageCapture messages;

        QString chosen = tubeBook;
        SetWorkbookChooser([&](WorkbookDialogKind, const QString&, const QString&) { return chosen; });
        InstallTubeExchange();
        {
            FrmTube w;
            showActive(w);
            QTimer::singleShot(0, [&] {
                auto* x = qobject_cast<FrmXL_RW*>(QApplication::activeModalWidget());
                QVERIFY(x);
                QTest::mouseClick(x->Opt2, Qt::LeftButton);
                FullDisk disk(1024);
                QVERIFY(disk.isValid());
                QTest::mouseClick(x->CmdGo, Qt::LeftButton);
            });
            QTest::mouseClick(w.CmdMakeXL, Qt::LeftButton);
            QCOMPARE(messages.boxes().size(), 1);
            const QString said = messages.boxes()[0].text;
            QVERIFY2(said.contains(QStringLiteral("The workbook \"tubes.xlsx\" was not imported. The new tube table "
                                                  "\"%1\" could not be written: %2. No table was made. The tube "
                                                  "tables of the program folder are as they were.")
                                       .arg(FreeTubeFileName(folder.path()), FullDisk::cause())),
                     qPrintable(said));
            QCOMPARE(folderFiles(folder), before);
        }

        // The three rows of the R-404A fixture under a name the folder has not.
        CellGrid rows;
        QVERIFY(ReadWorkbook(QStringLiteral(DUVALON_TEST_DATA "/workbook/refrigerant.xls"), rows));
        chosen = folder.file("XLFiles/refrigerant.xlsx");
        {
            WorkbookWriter book(chosen);
            QVERIFY(book.addSheet(QStringLiteral("Sheet1")));
            book.writeText(0, 0, QStringLiteral("R-TEST"));
            for (int r = 1; r < rows.rowCount(); ++r)
                for (int c = 0; c < rows.columnCount(); ++c)
                    if (const WorkbookCell& x = rows.cell(r, c); x.kind == WorkbookCell::Kind::Number)
                        book.writeNumber(r, c, x.number);
                    else if (x.kind == WorkbookCell::Kind::Text)
                        book.writeText(r, c, x.text);
            QVERIFY(book.close());
        }
        const QMap<QString, QByteArray> withBook = folderFiles(folder);
        messages.clear();
        FrmRefri r;
        showActive(r);
        messages.answerNext(AnswerYes); // a workbook
        clickOnAFullDisk(r.CmdNewKryon, messages, 256); // the three rows take 399 bytes
        SetWorkbookChooser({});
        QCOMPARE(messages.boxes().size(), 2);
        QVERIFY2(messages.boxes()[1].text.startsWith(
                     QStringLiteral("The workbook \"refrigerant.xlsx\" was not imported. The new refrigerant table "
                                    "\"R%1.tbl\" could not be written: %2. No table was made. The refrigerant tables "
                                    "of the program folder are as they were.")
                         .arg(r.CboKryon->count() + 1, 4, 10, QLatin1Char('0'))
                         .arg(FullDisk::cause())),
                 qPrintable(messages.boxes()[1].text));
        QCOMPARE(folderFiles(folder), withBook);
        QVERIFY(r.LblWait->isHidden());
    }
};

QTEST_MAIN(TestEditorStores)
#include "test_editorstores.moc"
