// The data print's page plan and cells, run through the common filling steps against a
// recording sheet: pages per section count, where each section lands, the header cells,
// liquid numbering, risers, and unit codes outside the known ones.
#include "printing/reportrun.h"
#include "printing/reports.h"
#include "printing/sheet/reporttemplate.h"
#include "project/projectstate.h"
#include "reportfixtures.h"

#include <QtTest>

namespace {

RecordingSheet Fill(const QVector<SectionRecord>& recs, const QString& client = QStringLiteral("  J. Smith "))
{
    ProjectState st;
    auto filler = MakeDataFiller(st);
    RecordingSheet sheet(filler->rowsPerPage());
    QString error;
    if (!FillReport(*filler, sheet, recs, client, nullptr, &error))
        qWarning("%s", qPrintable(error));
    return sheet;
}

const QString kSuctionTitle = QStringLiteral("Presenting Data for SUCTION LINES (Gas Suction Lines)");
const QString kDischargeTitle = QStringLiteral("Presenting Data for DISCHARGE LINE (Hot-Gas Discharge Line)");
const QString kLiquidTitle = QStringLiteral("Presenting Data for LIQUID LINES");

} // namespace

class TestDataPrint : public QObject
{
    Q_OBJECT
private slots:
    void filler()
    {
        ProjectState st;
        auto f = MakeDataFiller(st);
        QCOMPARE(f->templateBase(), QStringLiteral("DVLON_DT"));
        QCOMPARE(f->copySuffix(), QStringLiteral("_DVD"));
        QCOMPARE(f->rowsPerPage(), 35);
        QVERIFY(!f->retryFailedPrintOnce());
    }

    void pagePlan_data()
    {
        QTest::addColumn<int>("s");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("lastSuctionPage");
        QTest::addColumn<int>("lastSuctionRow");
        QTest::addColumn<int>("dischargePage");
        QTest::addColumn<int>("lastLiquidPage");
        QTest::addColumn<int>("lastLiquidRow");
        QTest::newRow("S=1") << 1 << 3 << 1 << 17 << 2 << 3 << 17;
        QTest::newRow("S=8") << 8 << 3 << 1 << 24 << 2 << 3 << 24;
        QTest::newRow("S=16") << 16 << 3 << 1 << 32 << 2 << 3 << 32;
        QTest::newRow("S=17") << 17 << 5 << 2 << 17 << 3 << 5 << 17;
        QTest::newRow("S=24") << 24 << 5 << 2 << 24 << 3 << 5 << 24;
        QTest::newRow("S=33") << 33 << 7 << 3 << 17 << 4 << 7 << 17;
    }
    void pagePlan()
    {
        QFETCH(int, s);
        QFETCH(int, pages);
        QFETCH(int, lastSuctionPage);
        QFETCH(int, lastSuctionRow);
        QFETCH(int, dischargePage);
        QFETCH(int, lastLiquidPage);
        QFETCH(int, lastLiquidRow);
        const RecordingSheet sheet = Fill(MakeProject(s));
        QCOMPARE(sheet.pages(), pages);
        QList<int> ks;
        for (int k = 1; k < pages; ++k)
            ks << k;
        QCOMPARE(sheet.copies, ks);
        QCOMPARE(sheet.whereIs(QStringLiteral("S001")), (QPair<int, int>{1, 17}));
        QCOMPARE(sheet.whereIs(QStringLiteral("S%1").arg(s, 3, 10, QLatin1Char('0'))),
                 (QPair<int, int>{lastSuctionPage, lastSuctionRow}));
        QCOMPARE(sheet.whereIs(QStringLiteral("D001")), (QPair<int, int>{dischargePage, 17}));
        QCOMPARE(sheet.whereIs(QStringLiteral("L001")), (QPair<int, int>{dischargePage + 1, 17}));
        QCOMPARE(sheet.whereIs(QStringLiteral("L%1").arg(s, 3, 10, QLatin1Char('0'))),
                 (QPair<int, int>{lastLiquidPage, lastLiquidRow}));
        // The kind of lines heads every page that holds them.
        for (int p = 1; p <= lastSuctionPage; ++p)
            QCOMPARE(sheet.at(p, 6, 1).toString(), kSuctionTitle);
        QCOMPARE(sheet.at(dischargePage, 6, 1).toString(), kDischargeTitle);
        for (int p = dischargePage + 1; p <= pages; ++p)
            QCOMPARE(sheet.at(p, 6, 1).toString(), kLiquidTitle);
    }

    void seventeenthSuctionSectionOpensPageTwo()
    {
        const RecordingSheet sheet = Fill(MakeProject(17));
        QCOMPARE(sheet.at(2, 17, 2).toString(), QStringLiteral("'S017"));
        QCOMPARE(sheet.at(2, 17, 1).toDouble(), 17.0);
        QCOMPARE(sheet.at(2, 18, 2).isValid(), false);
    }

    void sectionRowCells()
    {
        const RecordingSheet sheet = Fill(MakeProject(3));
        // Liquid section i (record S + 1 + i) is numbered i; the discharge section 1.
        QCOMPARE(sheet.at(2, 17, 1), QVariant(1.0));
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(sheet.at(3, 16 + i, 1), QVariant(double(i)));
        // Liquid section 2: length, fittings (the fourth count before the third), riser.
        auto cell = [&](int col) { return sheet.at(3, 18, col); };
        QCOMPARE(cell(2), QVariant(QStringLiteral("'L002")));
        QCOMPARE(cell(6), QVariant(2.25));
        QCOMPARE(cell(14), QVariant(2.0));
        QCOMPARE(cell(15), QVariant(0.0));
        QCOMPARE(cell(16), QVariant(4.0)); // ElbowsRadiusM
        QCOMPARE(cell(20), QVariant(3.0)); // ElbowsRadiusL
        QCOMPARE(cell(28), QVariant(150.0));
        QCOMPARE(cell(29), QVariant(2.0));
        QCOMPARE(cell(11), QVariant(1.0));
        QCOMPARE(cell(46), QVariant(2.0)); // riser check valves
        for (int col : {33, 34, 35, 39, 41, 42, 43, 44, 45, 47, 48})
            QCOMPARE(cell(col), QVariant(0.0)); // zero counts of a riser are written
        // Liquid section 1 has no riser: its riser columns stay as the template has them.
        for (int col : {11, 33, 34, 35, 39, 41, 42, 43, 44, 45, 46, 47, 48})
            QVERIFY2(!sheet.at(3, 17, col).isValid(), qPrintable(QString::number(col)));
        // Columns the print does not write stay untouched.
        for (int col : {3, 4, 5, 7, 12, 17, 21, 30, 31, 32, 36, 40})
            QVERIFY(!sheet.at(3, 18, col).isValid());
    }

    // The template's headings name the elbows as the print fills them and the calculation
    // costs them: column 16 (and the riser's 35) holds ElbowsRadiusM, the normal radius;
    // column 20 (39) ElbowsRadiusL, the big radius.
    void elbowHeadingsFollowTheirFields()
    {
        ReportTemplate t;
        QString error;
        QVERIFY2(LoadReportTemplate(QStringLiteral(DUVALON_SOURCE_DIR "/data/DVLON_DT.dvt"), t, &error),
                 qPrintable(error));
        auto heading = [&](int col) {
            for (const ReportTemplate::FixedText& f : t.texts)
                if (f.row == 15 && f.col == col)
                    return f.text;
            return QString();
        };
        QCOMPARE(heading(16), QStringLiteral("Elbows norm. radius"));
        QCOMPARE(heading(20), QStringLiteral("Elbows big radius"));
        QCOMPARE(heading(35), QStringLiteral("Elbows norm. radius"));
        QCOMPARE(heading(39), QStringLiteral("Elbows big radius"));
    }

    void headerCells()
    {
        QVector<SectionRecord> recs = MakeProject(2);
        const RecordingSheet sheet = Fill(recs);
        QCOMPARE(sheet.at(1, 1, 1), QVariant(QStringLiteral("Project Manager : J. Smith")));
        QCOMPARE(sheet.at(1, 4, 1), QVariant(QStringLiteral("Cold store Αθήνα")));
        QCOMPARE(sheet.at(1, 8, 28), QVariant(QStringLiteral("R404A  "))); // as stored
        QCOMPARE(sheet.at(1, 9, 28), QVariant(-10.0));
        QCOMPARE(sheet.at(1, 10, 28), QVariant(40.0));
        QCOMPARE(sheet.at(1, 12, 28), QVariant(1.2)); // the typed value, not the float's
        QCOMPARE(sheet.at(1, 13, 28), QVariant(QStringLiteral("COPPER TUBE TYPE L")));
        for (int row : {9, 10, 12})
            QCOMPARE(sheet.at(1, row, 29), QVariant(QStringLiteral(" [ °C ]")));
        const QString cap = sheet.at(1, 11, 28).toString();
        QVERIFY2(cap.endsWith(QStringLiteral(" [ Kw ]")) && cap.startsWith(QLocale().toString(12345.6, 'f', 1)),
                 qPrintable(cap));
        // The header goes into page 1 before the copies are made.
        QVERIFY(sheet.cells.contains({1, 1}) && !sheet.cells.contains({36, 1}));
    }

    void unitCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("capacity");
        QTest::addColumn<QString>("temperature");
        QTest::newRow("1") << 1 << " [ RT ]" << " [ °C ]";
        QTest::newRow("2") << 2 << " [ Kcal/h ]" << " [ °F ]";
        QTest::newRow("4") << 4 << " [ Btu/h ]" << "";
        QTest::newRow("0") << 0 << "" << "";
        QTest::newRow("5") << 5 << "" << "";
    }
    void unitCodes()
    {
        QFETCH(int, code);
        QFETCH(QString, capacity);
        QFETCH(QString, temperature);
        QVector<SectionRecord> recs = MakeProject(1);
        recs[0].UnitsC = recs[0].GradEv = recs[0].GradCon = recs[0].GradDrop = qint16(code);
        const RecordingSheet sheet = Fill(recs, QString());
        QCOMPARE(sheet.at(1, 1, 1), QVariant(QStringLiteral("Project Manager : ")));
        const QVariant cap = sheet.at(1, 11, 28);
        QCOMPARE(cap.isValid(), !capacity.isEmpty());
        if (cap.isValid())
            QVERIFY(cap.toString().endsWith(capacity));
        for (int row : {9, 10, 12})
            QCOMPARE(sheet.at(1, row, 29).toString(), temperature);
        QCOMPARE(sheet.at(1, 9, 28), QVariant(-10.0)); // the other header cells are written
    }

    void anEmptyWorkFileStops()
    {
        ProjectState st;
        auto filler = MakeDataFiller(st);
        RecordingSheet sheet(35);
        QString error;
        QVERIFY(!FillReport(*filler, sheet, {}, QString(), nullptr, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(sheet.writes, 0);
    }
};

QTEST_GUILESS_MAIN(TestDataPrint)
#include "test_dataprint.moc"
