// Sizing with the data a project brings, as duvalon-calc runs it on the shipped tables: the
// oil-return tables of every shipped refrigerant, a refrigerant made by the user (its minimum
// capacities worked out, or no oil check at all), a user's oil table without 7/8 minimums,
// liquid risers in their section's drop, and tube systems whose sizes carry other names.
// Each figure is worked out here from the CSV tables of data/tables.

#include "calcruns.h"

#include "engine/oilminimum.h"
#include "engine/risers.h"
#include "engine/properties.h"
#include "project/refrigerantrecord.h"
#include "project/tuberecord.h"

#include <QtTest>

using namespace calcruns;

namespace {

// The oil table and refrigerant table of a shipped refrigerant.
struct Shipped {
    const char* Name;
    const char* RefFile;
    const char* OilFile;
};
const Shipped kShipped[] = {
    {"R-404A", "refrigerant_R0003_R404A.csv", "oilreturn_MTOESVRF_404.csv"},
    {"R-507A", "refrigerant_R0004_R507A.csv", "oilreturn_MTOESVRF_507.csv"},
    {"R-410A", "refrigerant_R0005_R410A.csv", "oilreturn_MTOESVRF_410.csv"},
    {"R-407C", "refrigerant_R0006_R407C.csv", "oilreturn_MTOESVRF_407.csv"},
};
const Shipped& shipped(const QString& name)
{
    for (const Shipped& s : kShipped)
        if (name == QLatin1String(s.Name))
            return s;
    return kShipped[0];
}

} // namespace

class TestSizingData : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void workedOutMinimumsMatchTheDerivedTables_data();
    void workedOutMinimumsMatchTheDerivedTables();
    void everyShippedRefrigerantSizesItsRiser_data();
    void everyShippedRefrigerantSizesItsRiser();
    void userRefrigerantWorksOutItsMinimums();
    void userRefrigerantBeyondItsTableIsNotChecked();
    void oilTableWithout78Minimum_data();
    void oilTableWithout78Minimum();
    void liquidRiserFrictionInSectionDrop_data();
    void liquidRiserFrictionInSectionDrop();
    void renamedSizesSizeAsTheirBores_data();
    void renamedSizesSizeAsTheirBores();

private:
    TempProgramFolder m_folder;
    int m_projects = 0;
    QString writeProject(const QVector<SectionRecord>& recs)
    {
        return writeNumberedProject(m_folder, QStringLiteral("DATA"), m_projects, recs);
    }
    bool writeUserRefrigerant(const QString& from, const QString& name, int first, int last, const QString& file)
    {
        return calcruns::writeUserRefrigerant(m_folder, from, name, first, last, file);
    }
};

void TestSizingData::initTestCase()
{
    QVERIFY2(QFile::exists(programDir() + QStringLiteral("/duvalon-calc")), "duvalon-calc is not built");
    QVERIFY2(CopyShippedTables(m_folder), "the shipped tables are not built");
}

void TestSizingData::workedOutMinimumsMatchTheDerivedTables_data()
{
    QTest::addColumn<QString>("refrigerant");
    QTest::addColumn<QString>("tubes");
    QTest::addColumn<QString>("derived");
    QTest::newRow("R-507A, copper") << "R0004.tbl" << "0001.RPT" << "oilreturn_MTOESVRF_507.csv";
    QTest::newRow("R-22, copper") << "R0001.tbl" << "0001.RPT" << "oilreturn_MTOESVRC_022.csv";
    QTest::newRow("R-717, steel") << "R0007.tbl" << "0003.RPT" << "oilreturn_MTOESVRF_717.csv";
    QTest::newRow("R-22, steel") << "R0001.tbl" << "0003.RPT" << "oilreturn_MTOESVRF_022.csv";
}

void TestSizingData::workedOutMinimumsMatchTheDerivedTables()
{
    // The minimum capacities the calculation works out for a refrigerant without a table are
    // those the derivation script (data/derive) wrote into the shipped tables from the same
    // refrigerant and tube tables: every row, every size.
    QFETCH(QString, refrigerant);
    QFETCH(QString, tubes);
    QFETCH(QString, derived);
    RefrigerantTable ref;
    QVERIFY(LoadRefrigerantTable(m_folder.file(refrigerant), ref));
    QVector<TubeRecord> tubeTable;
    QVERIFY(ReadTubeTable(m_folder.file(tubes), tubeTable));
    OilEntrainmentTable worked;
    QVERIFY(WorkOutOilTable(ref, tubeTable, worked));
    const Csv oil(derived);
    QCOMPARE(worked.Rows.size(), oil.Rows.size());
    for (int r = 0; r < oil.Rows.size(); ++r) {
        QCOMPARE(double(worked.Rows[r][2]), oil.Rows[r][1].toDouble());
        for (int k = 0; k < 12; ++k) {
            const double want = oil.Rows[r][2 + 2 * k].toDouble(), got = worked.Rows[r][3 + 2 * k];
            QVERIFY2(std::fabs(got / want - 1) < 2e-4,
                     qPrintable(QStringLiteral("%1 °F, size %2: %3 TR against %4").arg(oil.Rows[r][1]).arg(k).arg(got).arg(want)));
        }
    }
}

void TestSizingData::everyShippedRefrigerantSizesItsRiser_data()
{
    QTest::addColumn<QString>("refrigerant");
    QTest::addColumn<double>("kw");
    QTest::addColumn<double>("riser");
    QTest::addColumn<int>("evap");
    // One air cooler at −30/+40 °C with an 8 m riser, 1 K: before the tables shipped the riser
    // was left out and the route lost 1.32 K where 0.573 K was printed.
    QTest::newRow("R-507A 20 kW, 8 m") << "R-507A" << 20.0 << 8.0 << -30;
    QTest::newRow("R-410A 30 kW, 10 m") << "R-410A" << 30.0 << 10.0 << -10;
    QTest::newRow("R-407C 12 kW, 6 m") << "R-407C" << 12.0 << 6.0 << -10;
    QTest::newRow("R-404A 20 kW, 8 m") << "R-404A" << 20.0 << 8.0 << -30;
}

void TestSizingData::everyShippedRefrigerantSizesItsRiser()
{
    QFETCH(QString, refrigerant);
    QFETCH(double, kw);
    QFETCH(double, riser);
    QFETCH(int, evap);
    const Shipped& s = shipped(refrigerant);
    const Figures fig(refrigerant, QLatin1String(s.RefFile));
    const Csv oil{QLatin1String(s.OilFile)};
    Project p;
    p.Refrigerant = refrigerant;
    p.Evap = float(evap);
    p.Suction = {{1, QStringLiteral("COM"), float(kw), true, float(riser + 4), float(riser)}};
    const Output out = runCalc(m_folder, writeProject(workRecords(p)));
    QVERIFY2(out.ExitCode == 0, qPrintable(out.Err));
    const Printed* c = out.line(QStringLiteral("SUCTION"), QStringLiteral("1/COM"));
    QVERIFY(c);
    QVERIFY2(!c->Riser.isEmpty(), "the riser is left unsized");
    // The whole route, the riser in its own tube, within the design drop; the drop left
    // printed is the real remainder.
    const double q = fig.flow(kw, evap, 40);
    const double route = fig.drop(q, c->Tube, 4, evap) + fig.drop(q, c->Riser, riser, evap);
    QVERIFY2(route <= 1.0 + 2e-3, qPrintable(describe(c->Tube + QStringLiteral(" / ") + c->Riser, route)));
    QVERIFY2(std::fabs((1.0 - route) - c->DropLeft) <= 3e-3, qPrintable(describe(QStringLiteral("left"), c->DropLeft)));
    QVERIFY2(std::fabs(out.Totals.at(QStringLiteral("Suction penalty (K)")) - route) <= 3e-3,
             qPrintable(describe(QStringLiteral("penalty"), out.Totals.at(QStringLiteral("Suction penalty (K)")))));
    // It returns the oil at full load by the refrigerant's own table.
    const double tF = evap * 9.0 / 5 + 32;
    QVERIFY2(trOf(kw) >= Figures::oilMinimum(oil, c->Riser, tF) - 1e-6, qPrintable(c->Riser));
}

void TestSizingData::userRefrigerantWorksOutItsMinimums()
{
    // The R-507A table under another name, as a user would make it: no oil table by name.
    // Its minimum capacities, worked out from its own table, are those of the shipped
    // R-507A table (derived from the same values), so the riser is the same.
    QVERIFY(writeUserRefrigerant(QStringLiteral("R0004.tbl"), QStringLiteral("R-507X"), -60, 60,
                                 QStringLiteral("R0021.TBL")));
    for (double kw : {6.0, 20.0, 45.0}) {
        QString risers[2];
        for (int k = 0; k < 2; ++k) {
            Project p;
            p.Refrigerant = k == 0 ? QStringLiteral("R-507A") : QStringLiteral("R-507X");
            p.Evap = -30;
            p.Suction = {{1, QStringLiteral("COM"), float(kw), true, 12, 8}};
            const Output out = runCalc(m_folder, writeProject(workRecords(p)));
            QVERIFY2(out.ExitCode == 0, qPrintable(out.Err));
            const Printed* c = out.line(QStringLiteral("SUCTION"), QStringLiteral("1/COM"));
            QVERIFY(c);
            risers[k] = c->Riser;
            QVERIFY2(c->DropLeft >= -0.0005, qPrintable(describe(c->Riser, c->DropLeft)));
            if (k == 1)
                QVERIFY2(!out.Texts.filter(QStringLiteral("has no oil-return table: the minimum capacities")).isEmpty(),
                         qPrintable(out.Texts.join(QLatin1Char('\n'))));
        }
        QVERIFY2(!risers[1].isEmpty(), "the riser is left unsized");
        QCOMPARE(risers[1], risers[0]);
    }
}

void TestSizingData::userRefrigerantBeyondItsTableIsNotChecked()
{
    // A user's table that stops at +30 °C cannot give the liquid at 32 °C the minimum
    // capacities are worked out with: the riser is a plain tube of the section, never wider
    // than the section's tube, its drop counts, and the run says that its oil return was
    // not checked.
    QVERIFY(writeUserRefrigerant(QStringLiteral("R0004.tbl"), QStringLiteral("R-507S"), -60, 30,
                                 QStringLiteral("R0022.TBL")));
    const Figures fig(QStringLiteral("R-507A"), QStringLiteral("refrigerant_R0004_R507A.csv"));
    Project p;
    p.Refrigerant = QStringLiteral("R-507S");
    p.Evap = -30;
    p.Cond = 25;
    p.Suction = {{1, QStringLiteral("COM"), 20, true, 12, 8}};
    const Output out = runCalc(m_folder, writeProject(workRecords(p)));
    QVERIFY2(out.ExitCode == 0, qPrintable(out.Err));
    const Printed* c = out.line(QStringLiteral("SUCTION"), QStringLiteral("1/COM"));
    QVERIFY(c);
    QVERIFY2(!c->Riser.isEmpty() && fig.bore(c->Riser) <= fig.bore(c->Tube), qPrintable(c->Riser));
    const QStringList said = out.Texts.filter(QStringLiteral("was not checked"));
    QVERIFY2(said.size() == 1 && said[0].contains(QStringLiteral("1/COM")), qPrintable(out.Texts.join(QLatin1Char('\n'))));
    // The route with the riser in that tube, by its own figures (vapour viscosity: the
    // typical 11 µPa·s the sizing takes for a refrigerant without rows).
    auto drop = [&](const QString& tube, double L) {
        const double dp = fig.pressureDrop(fig.flow(20, -30, 25), tube, L, fig.at(-30, "VapDensity_kg_m3"), 11.0);
        return -30 - fig.satTemp(fig.at(-30, "AbsPres_kPa") - dp);
    };
    const double route = drop(c->Tube, 4) + drop(c->Riser, 8);
    QVERIFY2(route <= 1.0 + 2e-3, qPrintable(describe(c->Tube, route)));
    QVERIFY2(std::fabs((1.0 - route) - c->DropLeft) <= 3e-3, qPrintable(describe(QStringLiteral("left"), c->DropLeft)));
}

void TestSizingData::oilTableWithout78Minimum_data()
{
    QTest::addColumn<double>("kw");
    QTest::addColumn<QString>("riser");
    // R-404A at −10 °C (14 °F): 1 1/8 from 1.339 TR; without a 7/8 minimum the 7/8 and the
    // smaller risers are judged by their own bores, the 1 1/8 minimum carried over by the
    // published minimum velocities (u_min · ID²: 600 ft/min × 19.939² mm², 560 × 16.916²,
    // over 700 × 26.035²): 7/8 from 0.673 TR, 3/4 from 0.452 TR (no longer the fixed
    // 1.1 TR and 0.9 TR).
    QTest::newRow("1.19 TR: 7/8 by its own bore") << 4.2 << "7/8";
    QTest::newRow("0.99 TR: 7/8 by its own bore") << 3.5 << "7/8";
    QTest::newRow("0.57 TR: 3/4 by its own bore") << 2.0 << "3/4";
    QTest::newRow("1.71 TR: 1 1/8 by the table") << 6.0 << "1 1/8";
}

void TestSizingData::oilTableWithout78Minimum()
{
    // The user's R-404A oil table holds no 7/8 minimum in any row.
    QFETCH(double, kw);
    QFETCH(QString, riser);
    TempProgramFolder folder;
    QVERIFY(CopyShippedTables(folder));
    QFile f(folder.file(QStringLiteral("MTOESVRF.404")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QByteArray table = f.readAll();
    f.close();
    QVERIFY(!table.isEmpty() && table.size() % 104 == 0);
    for (int off = 0; off < table.size(); off += 104)
        recordio::putSingle(table.data() + off, 8, 0.0f); // V3, the 7/8 minimum
    QVERIFY(folder.write(QStringLiteral("MTOESVRF.404"), table));
    // A long section at a tight design drop: its tube is wider than the riser.
    Project p;
    p.Drop = 0.3f;
    p.Suction = {{1, QStringLiteral("COM"), float(kw), true, 40, 3}};
    const QString path = folder.file(QStringLiteral("NO78.DVF"));
    QVERIFY(WriteSectionFile(path, workRecords(p)));
    const Output out = runCalc(folder, path);
    QVERIFY2(out.ExitCode == 0, qPrintable(out.Err));
    const Printed* c = out.line(QStringLiteral("SUCTION"), QStringLiteral("1/COM"));
    QVERIFY(c);
    QCOMPARE(c->Riser, riser);
    QVERIFY2(c->Tube != riser, qPrintable(c->Tube));
}

void TestSizingData::liquidRiserFrictionInSectionDrop_data()
{
    QTest::addColumn<bool>("branched");
    QTest::newRow("one section, 14 m with a 4 m riser") << false;
    QTest::newRow("main line and two branches, one with a 5 m riser") << true;
}

void TestSizingData::liquidRiserFrictionInSectionDrop()
{
    // R-404A −10/+40 °C. A liquid section's riser is its own tube: the section loses its
    // whole length (the riser's height in it) and its own and its riser's fittings; the
    // line's liquid pressure drop is the largest sum along a path.
    QFETCH(bool, branched);
    const Figures fig(QStringLiteral("R-404A"), QStringLiteral("refrigerant_R0003_R404A.csv"));
    Project p;
    if (branched)
        p.Suction = {{1, QStringLiteral("COM"), 0, false, 10, 0, 2},
                     {2, QStringLiteral("1"), 12, true, 12, 5, 2},
                     {3, QStringLiteral("1"), 8, true, 6, 0, 2}};
    else
        p.Suction = {{1, QStringLiteral("COM"), 20, true, 14, 4, 2}};
    QVector<SectionRecord> recs = workRecords(p);
    for (SectionRecord& r : recs)
        if (r.LineName == QLatin1String("LIQUID") && r.RiserLength > 0)
            r.RCorners90 = 3;
    const Output out = runCalc(m_folder, writeProject(recs));
    QVERIFY2(out.ExitCode == 0, qPrintable(out.Err));

    struct Expect {
        QString Name;
        double Kw, Length;
        int Bends;
    };
    const QVector<Expect> sections = branched
        ? QVector<Expect>{{QStringLiteral("1/REC"), 20, 10, 2}, {QStringLiteral("2/1"), 12, 12, 2 + 3},
                          {QStringLiteral("3/1"), 8, 6, 2}}
        : QVector<Expect>{{QStringLiteral("1/REC"), 20, 14, 2 + 3}};
    std::map<QString, double> drops;
    for (const Expect& e : sections) {
        const Printed* c = out.line(QStringLiteral("LIQUID"), e.Name);
        QVERIFY2(c, qPrintable(e.Name));
        const double L = e.Length + fig.bendsM(c->Tube, e.Bends);
        const double dp = fig.liquidDrop(fig.liquidFlow(e.Kw, -10, 40), c->Tube, L, 40);
        QVERIFY2(std::fabs(c->PresDrop - dp) <= 0.002 + 1e-3 * dp,
                 qPrintable(describe(e.Name + QStringLiteral(" ") + c->Tube + QStringLiteral(" printed ")
                                         + QString::number(c->PresDrop, 'f', 3) + QStringLiteral(", real"),
                                     dp)));
        drops[e.Name] = c->PresDrop;
    }
    const double network = branched ? drops[QStringLiteral("1/REC")] + std::max(drops[QStringLiteral("2/1")], drops[QStringLiteral("3/1")])
                                    : drops[QStringLiteral("1/REC")];
    QVERIFY2(std::fabs(out.Totals.at(QStringLiteral("Liquid pressure drop (kPa)")) - network) <= 0.003,
             qPrintable(describe(QStringLiteral("network"), network)));
}

void TestSizingData::renamedSizesSizeAsTheirBores_data()
{
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("refrigerant");
    QTest::addColumn<QStringList>("names"); // the new names, tube by tube
    QTest::newRow("steel by DN") << "0003.RPT" << "R-22"
                                 << QStringList{"DN8",  "DN10", "DN15", "DN20",  "DN25",  "DN32",  "DN40",  "DN50",
                                                "DN65", "DN80", "DN100", "DN125", "DN150", "DN200", "DN250", "DN300"};
    QTest::newRow("copper renamed") << "0001.RPT" << "R-404A"
                                    << QStringList{"Cu 10x1", "Cu 12", "Cu 15", "Cu 18", "Cu 22", "Cu 28",
                                                   "Cu 35",   "Cu 42", "Cu 54", "Cu 64", "Cu 76", "Cu 89",
                                                   "Cu 105",  "Cu 130", "Cu 156", "Cu 206"};
}

void TestSizingData::renamedSizesSizeAsTheirBores()
{
    // A copy of a shipped tube system whose sizes carry other names sizes as the system it
    // copies: the same tubes, risers and drops, the names aside.
    QFETCH(QString, system);
    QFETCH(QString, refrigerant);
    QFETCH(QStringList, names);
    QVector<TubeRecord> tubes;
    QVERIFY(ReadTubeTable(m_folder.file(system), tubes));
    QCOMPARE(tubes.size(), names.size());
    QHash<QString, QString> inch;
    for (int i = 0; i < tubes.size(); ++i) {
        inch.insert(names[i], tubes[i].NomiDiameter.trimmed());
        tubes[i].NomiDiameter = names[i];
    }
    const qint16 renamed = system == QLatin1String("0003.RPT") ? 9 : 2; // copper systems are 1 and 2
    QVERIFY(WriteTubeTable(m_folder.file(QStringLiteral("%1.RPT").arg(renamed, 4, 10, QLatin1Char('0'))), tubes));

    // Main line, two air coolers with risers and fittings on every section.
    Output runs[2];
    for (int k = 0; k < 2; ++k) {
        Project p;
        p.Refrigerant = refrigerant;
        p.PipeFile = k == 0 ? qint16(system.left(4).toInt()) : renamed;
        p.Suction = {{1, QStringLiteral("COM"), 0, false, 20, 0, 4, 1},
                     {2, QStringLiteral("1"), 25, true, 15, 6, 3},
                     {3, QStringLiteral("1"), 9, true, 8, 3, 2}};
        QVector<SectionRecord> recs = workRecords(p);
        for (SectionRecord& r : recs)
            if (r.RiserLength > 0)
                r.RCorners90 = 2;
        runs[k] = runCalc(m_folder, writeProject(recs));
        QVERIFY2(runs[k].ExitCode == 0, qPrintable(runs[k].Err));
    }
    QCOMPARE(runs[1].Lines.size(), runs[0].Lines.size());
    for (const auto& [key, a] : runs[0].Lines) {
        const auto it = runs[1].Lines.find(key);
        QVERIFY2(it != runs[1].Lines.end(), qPrintable(key));
        const Printed& b = it->second;
        const QString where = key + QStringLiteral(": ") + a.Tube + QStringLiteral(" / ") + b.Tube;
        QVERIFY2(inch.value(b.Tube) == a.Tube, qPrintable(where));
        QVERIFY2(inch.value(b.Riser, b.Riser) == a.Riser, qPrintable(where + QStringLiteral(" riser ") + a.Riser
                                                                      + QStringLiteral(" / ") + b.Riser));
        QVERIFY2(inch.value(b.Second, b.Second) == a.Second, qPrintable(where));
        QCOMPARE(b.PresDrop, a.PresDrop);
        QCOMPARE(b.DropLeft, a.DropLeft);
        QCOMPARE(b.Velocity, a.Velocity);
    }
    for (const auto& [name, value] : runs[0].Totals)
        if (name != QLatin1String("Condenser-receiver line"))
            QCOMPARE(runs[1].Totals.at(name), value);
}

QTEST_GUILESS_MAIN(TestSizingData)
#include "test_sizingdata.moc"
