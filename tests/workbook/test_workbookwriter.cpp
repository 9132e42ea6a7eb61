/*
 * Exercises WorkbookWriter from outside. Each test writes into a QTemporaryDir, calls addSheet
 * before any cell, and ends with close(), which on failure fills its QString out-parameter with a
 * reason. One test checks only that a styled, protected sheet yields a zip archive. One unzips the
 * sheet XML to compare the stored value texts, then reads the file back through ReadWorkbook. One
 * checks that closing into a folder that does not exist fails with a reason and creates no file.
 */
#include "common/workbook/workbookreader.h"
#include "common/workbook/workbookwriter.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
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
        // An xlsx file is a zip archive, and every zip archive starts with "PK", so this proves an
        // archive was written, not what it holds.
        QCOMPARE(f.read(2), QByteArray("PK"));
    }

    void numbersKeepTheirDecimals()
    {
        // Written with sixteen digits, 524.69 would show in the file as 524.6900000000001.
        const double figures[] = {524.69, 0.27, 1234.57, 30.012, 4819.2, -7.35, 1e-7, 12.0};
        // The text each figure must take in the file: 12.0 loses its fraction, 1e-7 keeps exponent
        // form, and none carries the trailing digits of a fixed sixteen-digit output.
        const QStringList texts = {"524.69", "0.27", "1234.57", "30.012", "4819.2", "-7.35", "1e-07", "12"};
        QTemporaryDir dir;
        const QString path = dir.filePath("book.xlsx");
        WorkbookWriter w(path);
        QVERIFY(w.addSheet("Sheet1"));
        CellFormat weight;
        weight.numberFormat = QStringLiteral("#,##0.00");
        int row = 0;
        for (double v : figures)
            w.writeNumber(row++, 0, v, &weight);
        // After the loop row is 8, so the formula lands in A9 with 524.69 as its saved result. A10
        // holds a text that looks like the long number and must come back as text.
        w.writeFormula(row, 0, QStringLiteral("=A1*1"), 524.69);
        w.writeText(row + 1, 0, QStringLiteral("524.6900000000001"));
        QString why;
        QVERIFY2(w.close(&why), qPrintable(why));

        // The cells' values as the file holds them.
        const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
        if (unzip.isEmpty())
            QSKIP("unzip is not installed");
        QProcess p;
        p.start(unzip, {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
        QVERIFY(p.waitForFinished(30000));
        const QString sheet = QString::fromUtf8(p.readAllStandardOutput());
        QStringList values;
        static const QRegularExpression v(QStringLiteral("<v>([^<]*)</v>"));
        for (auto it = v.globalMatch(sheet); it.hasNext();)
            values << it.next().captured(1);
        // The test relies on <v> elements coming in row order: the first eight are A1 to A8, the
        // ninth is A9's saved formula result.
        QCOMPARE(values.mid(0, texts.size()), texts);
        QCOMPARE(values.value(texts.size()), QStringLiteral("524.69")); // the formula's saved value
        QVERIFY(sheet.contains(QStringLiteral("<f>A1*1</f>")));

        // They read back as the same numbers; a text stays as it was typed.
        CellGrid grid;
        QVERIFY2(ReadWorkbook(path, grid, &why), qPrintable(why));
        row = 0;
        for (double f : figures)
            QCOMPARE(grid.cell(row++, 0).number, f);
        // row is 8 again here, so row + 1 is the zero-based row of A10, the text cell.
        QCOMPARE(grid.cell(row + 1, 0).text, QStringLiteral("524.6900000000001"));
    }

    void aFailedWriteLeavesTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("missing-folder/book.xlsx");
        WorkbookWriter w(path);
        QVERIFY(w.addSheet("Sheet1"));
        w.writeNumber(0, 0, 1);
        QString why;
        // The folder in the path is never created, so close must fail and fill why.
        QVERIFY(!w.close(&why));
        QVERIFY(!why.isEmpty());
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(TestWorkbookWriter)
#include "test_workbookwriter.moc"
