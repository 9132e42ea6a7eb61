// The table of damaged workbooks (tests/data/reliability/workbooks.tsv) through both library
// editors' imports, as KANALDEX and Kryons run them: each is refused with its message, naming
// the workbook, and nothing is written into the program folder. Also: a workbook saved by a
// tool that keeps formulas without their values, and one whose stored areas belong to an
// older bore.

#include "common/workbook/workbookreader.h"
#include "common/workbook/workbookwriter.h"
#include "project/tuberecord.h"
#include "reflib/refimport.h"
#include "reflib/reftables.h"
#include "support/testsupport.h"
#include "support/tubeimportwindow.h"
#include "tubelib/tubetables.h"
#include "tubelib/tubexchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <cmath>

namespace {

const QString kData = QStringLiteral(DUVALON_TEST_DATA) + QStringLiteral("/reliability/");
const QString kProgramDir = QStringLiteral(DUVALON_PROGRAM_DIR);
constexpr int kFirstTubeRow = 5;     // row 6 of the sheet
constexpr float kEditedBore = 196.0f; // the last tube's inner diameter in the edited workbooks (make_workbooks.py)

QStringList folderFiles(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QString runCalc(const TempProgramFolder& folder, const QString& project, int* exitCode)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DUVALON_APP_FOLDER"), folder.path());
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(kProgramDir + QStringLiteral("/duvalon-calc"), {project});
    p.waitForFinished(120000);
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

// Line, section, tube and riser tube of each section of a run's table (the areas worked out
// from the bores may differ from the published ones in the last digit, the tubes not).
QStringList chosenTubes(const QString& output)
{
    QStringList out;
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() == 10 && f[0] != QLatin1String("Line")) // a section line, the header left out
            out << (QStringList{f[0], f[1], f[3], f[7]}.join(QLatin1Char(' ')));
    }
    return out;
}

} // namespace

class TestWorkbooks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void damagedWorkbooks_data()
    {
        QTest::addColumn<QString>("workbook");
        QTest::addColumn<QString>("message");
        QFile f(kData + QStringLiteral("workbooks.tsv"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        for (const QByteArray& raw : f.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw);
            if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList c = line.split(QLatin1Char('\t'));
            QVERIFY2(c.size() == 3, qPrintable(line));
            QTest::newRow(qPrintable(c[0])) << c[1] << c[2];
        }
    }
    void damagedWorkbooks()
    {
        QFETCH(QString, workbook);
        QFETCH(QString, message);
        const QString path = kData + workbook;
        QVERIFY2(QFile::exists(path), qPrintable(path));
        const QString named = QStringLiteral("\"%1\"").arg(QFileInfo(workbook).fileName());

        TempProgramFolder tubes;
        QString file, why;
        QVERIFY(!ImportTubeWorkbook(tubes.path(), path, &file, &why));
        QVERIFY2(why.contains(message) && why.contains(named), qPrintable(why));
        QVERIFY(folderFiles(tubes.path()).isEmpty());

        TempProgramFolder refrigerants;
        RefImport result;
        why.clear();
        QVERIFY(!ImportRefrigerantWorkbook(refrigerants.path(), path, ListRefrigerantTables(refrigerants.path()), result,
                                           &why));
        QVERIFY2(why.contains(message) && why.contains(named), qPrintable(why));
        QVERIFY(folderFiles(refrigerants.path()).isEmpty());
    }

    // An error value (a formula's "#N/A", "#REF!", "#DIV/0!") or a truth value (TRUE, FALSE)
    // where a text or a number is read: refused by its cell in both kinds of workbook, never
    // taken as the text the sheet shows ("#N/A" as a tube system's name, "TRUE" as a size), and
    // nothing is written.
    void errorAndTruthCellsAreRefusedByCell_data()
    {
        QTest::addColumn<QString>("workbook");
        QTest::addColumn<bool>("tubes");
        QTest::addColumn<QString>("message");
        const struct {
            const char* name;
            bool tubes;
            const char* message;
        } cases[] = {
            {"error-name", true, "cell A1 holds the error value #N/A where the name of the tube system is read"},
            {"error-material", true, "cell C2 holds the error value #REF! where the material of the tubes is read"},
            {"error-size", true, "cell B6 holds the error value #DIV/0! where a nominal diameter is read"},
            {"true-size", true, "cell B6 holds the truth value TRUE where a nominal diameter is read"},
            {"error-bore", true, "cell D7 holds the error value #N/A where a number is read"},
            {"refrigerant-true-name", false, "cell A1 holds the truth value FALSE where the name of the refrigerant is read"},
            {"refrigerant-error-value", false, "cell E6 holds the error value #DIV/0! where a number is read"},
        };
        for (const auto& c : cases)
            for (const char* kind : {".xls", ".xlsx"})
                QTest::newRow((QByteArray(c.name) + kind).constData())
                    << QStringLiteral("../workbook/") + QLatin1String(c.name) + QLatin1String(kind) << c.tubes
                    << QString::fromUtf8(c.message);
    }
    void errorAndTruthCellsAreRefusedByCell()
    {
        QFETCH(QString, workbook);
        QFETCH(bool, tubes);
        QFETCH(QString, message);
        TempProgramFolder folder;
        QString why;
        if (tubes) {
            QString file;
            QVERIFY(!ImportTubeWorkbook(folder.path(), kData + workbook, &file, &why));
        } else {
            RefImport result;
            QVERIFY(!ImportRefrigerantWorkbook(folder.path(), kData + workbook, ListRefrigerantTables(folder.path()),
                                               result, &why));
        }
        QVERIFY2(why.startsWith(QStringLiteral("The workbook \"%1\" cannot be taken: on its ")
                                    .arg(QFileInfo(workbook).fileName()))
                     && why.contains(message),
                 qPrintable(why));
        QVERIFY(folderFiles(folder.path()).isEmpty());
    }

    // The same through KANALDEX's window, as a user imports a legacy workbook: the import says
    // why the workbook is refused (the cell, or that the workbook is damaged), never that it was
    // read into a new table, and the program folder is as it was.
    void theWindowSaysWhyALegacyWorkbookIsRefused_data()
    {
        QTest::addColumn<QString>("workbook");
        QTest::addColumn<QString>("message");
        QTest::newRow("an error at A1") << QStringLiteral("error-name.xls")
                                        << QStringLiteral("cell A1 holds the error value #N/A where the name of the "
                                                          "tube system is read");
        QTest::newRow("TRUE as a size") << QStringLiteral("true-size.xls")
                                        << QStringLiteral("cell B6 holds the truth value TRUE where a nominal diameter "
                                                          "is read");
        QTest::newRow("a record's id changed") << QStringLiteral("damaged-record-id.xls")
                                               << QStringLiteral("cannot be read: it is damaged");
    }
    void theWindowSaysWhyALegacyWorkbookIsRefused()
    {
        QFETCH(QString, workbook);
        QFETCH(QString, message);
        TempProgramFolder folder;
        QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
        QVERIFY(QDir().mkpath(folder.file(QStringLiteral("XLFiles"))));
        const QString chosen = folder.file(QStringLiteral("XLFiles/") + workbook);
        QVERIFY(QFile::copy(QStringLiteral(DUVALON_TEST_DATA "/workbook/") + workbook, chosen));
        const QStringList before = folderFiles(folder.path());
        MessageCapture messages;
        FrmTube w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ImportThroughTubeWindow(w, chosen);
        QCOMPARE(messages.boxes().size(), 1);
        const QString said = messages.boxes()[0].text;
        QVERIFY2(said.contains(QStringLiteral("\"%1\"").arg(workbook)) && said.contains(message)
                     && !said.contains(QStringLiteral("was read into")),
                 qPrintable(said));
        QCOMPARE(folderFiles(folder.path()), before);
    }

    // A tube system exported by KANALDEX (the shipped 0001.RPT), a bore changed and saved by
    // openpyxl, which keeps the formulas of the areas but writes them with empty values: the
    // areas are worked out from the bores, and the table sizes the sample project as the
    // shipped one does (the changed tube is the largest, which the sample never needs).
    void aWorkbookSavedWithoutFormulaValuesImports()
    {
        TempProgramFolder folder;
        QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
        QVector<TubeRecord> shipped;
        QVERIFY(LoadTubeFile(folder.file(QStringLiteral("0001.RPT")), shipped));
        const QString project = folder.file(QStringLiteral("CASE.DVF"));
        QVERIFY(QFile::copy(QStringLiteral(DUVALON_TEST_DATA "/engine/sample404a.dvf"), project));
        int exitCode = -1;
        const QString before = runCalc(folder, project, &exitCode);
        QCOMPARE(exitCode, 0);
        QVERIFY(chosenTubes(before).size() > 5);

        // The export as KANALDEX wrote it gives the shipped table back byte for byte.
        QVERIFY(QFile::remove(folder.file(QStringLiteral("0001.RPT"))));
        QString file, why, notice;
        QVERIFY2(ImportTubeWorkbook(folder.path(), kData + QStringLiteral("tube-export-0001.xlsx"), &file, &why, &notice),
                 qPrintable(why));
        QVERIFY(notice.isEmpty());
        QVector<TubeRecord> back;
        QVERIFY(LoadTubeFile(folder.file(file), back));
        QCOMPARE(TubeFileBytes(back), TubeFileBytes(shipped));
        QVERIFY(QFile::remove(folder.file(file)));

        // The same after openpyxl: the formula cells hold <v></v>.
        const QString edited = kData + QStringLiteral("tube-export-0001-openpyxl.xlsx");
        CellGrid g;
        QVERIFY2(ReadWorkbook(edited, g, &why), qPrintable(why));
        const int last = kFirstTubeRow + int(shipped.size()) - 1;
        QVERIFY(g.isFormulaWithoutValue(last, 5));
        QVERIFY2(ImportTubeWorkbook(folder.path(), edited, &file, &why, &notice), qPrintable(why));
        QCOMPARE(file, QStringLiteral("0001.rpt"));
        QVERIFY(notice.isEmpty());
        QVERIFY(LoadTubeFile(folder.file(file), back));
        QCOMPARE(back.size(), shipped.size());
        // The editor's area of a bore (to 0.001, then to 0.01 mm²) may differ from the published one
        // by the last rounding step.
        for (int i = 0; i < back.size() - 1; ++i)
            QVERIFY2(std::fabs(back[i].PipeArea - shipped[i].PipeArea) <= 0.0101f,
                     qPrintable(QStringLiteral("tube %1: %2 for %3").arg(i + 1).arg(back[i].PipeArea).arg(shipped[i].PipeArea)));
        QCOMPARE(back.last().Indiameter, kEditedBore);
        QCOMPARE(back.last().PipeArea, TubeAreaForInner(kEditedBore));
        QVERIFY(back.last().PipeArea != shipped.last().PipeArea);
        const QString after = runCalc(folder, project, &exitCode);
        QCOMPARE(exitCode, 0);
        QCOMPARE(chosenTubes(after), chosenTubes(before));

        // A program that does not work formulas out but keeps the old values: the areas that
        // belong to the old bore are replaced, and the import says so.
        QVERIFY(QFile::remove(folder.file(file)));
        const QString stale = kData + QStringLiteral("tube-export-0001-stale-area.xlsx");
        QVERIFY2(ImportTubeWorkbook(folder.path(), stale, &file, &why, &notice), qPrintable(why));
        QVERIFY2(notice.contains(QStringLiteral("F%1").arg(last + 1)) && notice.contains(QStringLiteral("inner diameter")),
                 qPrintable(notice));
        QVERIFY(LoadTubeFile(folder.file(file), back));
        QCOMPARE(back.last().PipeArea, TubeAreaForInner(kEditedBore));

        // A required number that is truly missing says that the cell is empty; a formula of a
        // refrigerant column without its value says what to do.
        const QString missing = kData + QStringLiteral("tube-export-0001-bore-missing.xlsx");
        QVERIFY(!ImportTubeWorkbook(folder.path(), missing, &file, &why));
        QVERIFY2(why.contains(QStringLiteral("cell D7 is empty")), qPrintable(why));
    }

    // A refrigerant workbook whose specific volumes are formulas saved without their values
    // (openpyxl): refused at the first such cell with what to do; with the values, read.
    void aRefrigerantFormulaColumnWithoutValuesIsNamed()
    {
        TempProgramFolder folder;
        RefImport result;
        QString why;
        QVERIFY(!ImportRefrigerantWorkbook(folder.path(), kData + QStringLiteral("refrigerant-formulas-openpyxl.xlsx"),
                                           ListRefrigerantTables(folder.path()), result, &why));
        QVERIFY2(why.contains(QStringLiteral("cell D5 holds a formula saved without its value")), qPrintable(why));
        QVERIFY(folderFiles(folder.path()).isEmpty());
        QVERIFY2(ImportRefrigerantWorkbook(folder.path(), kData + QStringLiteral("refrigerant-formulas.xlsx"),
                                           ListRefrigerantTables(folder.path()), result, &why),
                 qPrintable(why));
        QCOMPARE(result.Rows, 3);
    }

    // A value beyond what a table holds is refused at its cell; the bound itself (1e30, which
    // a single stores as 1.0000000150e30) is no "1e+30 is above 1e+30".
    void aValueBeyondATableIsNamedByItsCell()
    {
        for (double pressure : {2e30, 1e30}) {
            TempProgramFolder folder;
            const QString path = folder.file(QStringLiteral("big.xlsx"));
            WorkbookWriter w(path);
            QVERIFY(w.addSheet(QStringLiteral("Sheet1")));
            w.writeText(0, 0, QStringLiteral("R-BIG"));
            const double row[12] = {-40, pressure, 33.4, 0.000777, 0.1441, 1287, 6.94, 148.4, 336.9, 188.5, 0.7956, 1.6042};
            for (int c = 0; c < 12; ++c)
                w.writeNumber(4, c, row[c]);
            QString why;
            QVERIFY2(w.close(&why), qPrintable(why));
            RefImport result;
            const bool ok = ImportRefrigerantWorkbook(folder.path(), path, ListRefrigerantTables(folder.path()), result, &why);
            if (pressure > 1e30) {
                QVERIFY(!ok);
                QCOMPARE(why, QStringLiteral("The workbook \"big.xlsx\" cannot be taken: on its sheet \"Sheet1\", cell B5 holds 2e+30, beyond the "
                                             "largest value a table holds (1e+30)."));
            } else {
                // The largest value is taken as a number; its row is then judged as a refrigerant's
                // row, and no saturated vapour at 1e30 kPa is as light as 6.94 kg/m³.
                QVERIFY(!ok);
                QVERIFY2(why.contains(QStringLiteral("cell G5")) && !why.contains(QStringLiteral("beyond the largest")),
                         qPrintable(why));
            }
        }
    }
};

QTEST_MAIN(TestWorkbooks)
#include "test_workbooks.moc"
