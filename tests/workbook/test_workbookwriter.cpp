#include "common/workbook/workbookwriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestWorkbookWriter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void writesACompleteWorkbook()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("book.xlsx");
        WorkbookWriter w(path);
        QVERIFY(w.addSheet("Sheet1"));
        CellFormat bold;
        bold.bold = true;
        bold.bottom = CellFormat::Border::Thin;
        w.writeText(0, 0, QStringLiteral("ΧΑΛΚΟΣ"), &bold);
        w.writeNumber(1, 5, 5.0);
        w.setPageBreaksBefore({35, 70});
        w.protectSheet();
        QString why;
        QVERIFY2(w.close(&why), qPrintable(why));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.read(2), QByteArray("PK"));
    }

    void aFailedWriteLeavesTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("missing-folder/book.xlsx");
        WorkbookWriter w(path);
        QVERIFY(w.addSheet("Sheet1"));
        w.writeNumber(0, 0, 1);
        QString why;
        QVERIFY(!w.close(&why));
        QVERIFY(!why.isEmpty());
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(TestWorkbookWriter)
#include "test_workbookwriter.moc"
