// The data files that the build writes into the program folder: whole records, row
// order, values against the CSV tables and published reference points, the riser
// tables against their derivation, and the generator's refusal of broken tables.

#include "datagen.h"

#include "engine/friction.h"
#include "engine/properties.h"
#include "engine/viscosity.h"
#include "platform/codepage.h"
#include "project/recordio.h"
#include "project/refrigerantrecord.h"
#include "project/tuberecord.h"

#include <QtTest>

#include <cmath>

namespace {

const QString kProgramDir = QStringLiteral(DUVALON_PROGRAM_DIR);
const QString kTablesDir = QStringLiteral(DUVALON_SOURCE_DIR "/data/tables");

// Every generated file is looked up under the program folder from the build, and every source CSV
// under data/tables of the source tree.
QString programFile(const QString& name) { return kProgramDir + QLatin1Char('/') + name; }

QByteArray fileBytes(const QString& name)
{
    // A file that cannot be opened yields an empty array rather than a failure, so the record
    // readers below simply see zero records. The existence checks in everyFileIsWholeRecords
    // report that case.
    QFile f(programFile(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

CsvTable csv(const QString& name)
{
    CsvTable t;
    QString error;
    // Any parse failure aborts the whole test binary through qFatal, so no later comparison runs
    // against a half-read source table.
    if (!ReadCsv(kTablesDir + QLatin1Char('/') + name, t, &error))
        qFatal("%s", qPrintable(error));
    return t;
}

// One manifest entry: kind, output, input, name, title, material.
QList<QStringList> manifest(const QString& kind = QString())
{
    QList<QStringList> out;
    // Entries are indexed by position: e[0] kind, e[1] output file in the program folder, e[2]
    // source CSV, e[3] name, e[4] title, e[5] material. An empty kind returns every entry.
    for (const QStringList& e : csv(QStringLiteral("manifest.csv")).rows)
        if (kind.isEmpty() || e[0] == kind)
            out << e;
    return out;
}

int recordSize(const QString& kind, const QString& name)
{
    // Byte length of one record per manifest kind. Fittings records are 14 bytes of lead and text
    // plus 4 per single: copper with 12 columns gives 14 + 48 = 62, steel with 16 gives 14 + 64 =
    // 78. Oil return is 26 singles = 104. Any other kind returns 0, which everyFileIsWholeRecords
    // reads as having no record structure to check.
    if (kind == QLatin1String("tube"))
        return TubeRecord::Size;
    if (kind == QLatin1String("refrigerant"))
        return RefrigerantRecord::Size;
    if (kind == QLatin1String("fittings"))
        return name == QLatin1String("copper") ? 62 : 78;
    if (kind == QLatin1String("oilreturn"))
        return 104;
    return 0;
}

// The fittings tables as the sizing reads them: row text at offset 9 (5 bytes), then singles.
struct FittingRow
{
    QString size;
    QList<float> v; // v[0] is V1
};

QList<FittingRow> readFittings(const QString& name, int columns)
{
    const QByteArray b = fileBytes(name);
    // The file is walked in strides of 14 + 4·columns bytes. A trailing partial record is skipped
    // because the loop needs a whole record to fit. The text is trimmed so that it compares equal
    // to the CSV size cells.
    const int size = 14 + 4 * columns;
    QList<FittingRow> rows;
    for (int off = 0; off + size <= b.size(); off += size) {
        FittingRow r;
        r.size = recordio::getText(b.constData() + off, 9, 5).trimmed();
        for (int c = 0; c < columns; ++c)
            r.v << recordio::getSingle(b.constData() + off, 14 + 4 * c);
        rows << r;
    }
    return rows;
}

// The first row whose text occurs within the key: the sizing's lookup.
int findFittingRow(const QList<FittingRow>& rows, const QString& key)
{
    for (int i = 0; i < rows.size(); ++i)
        if (key.trimmed().contains(rows[i].size))
            return i;
    return -1;
}

QList<QList<float>> readOilTable(const QString& name)
{
    const QByteArray b = fileBytes(name);
    QList<QList<float>> rows;
    // An oil-return record is 26 consecutive singles with no text. Column 0 is the Celsius
    // temperature and column 1 the Fahrenheit one, as oilRow builds them. The remaining 24 columns
    // are 12 pairs of minimum capacity and drop value.
    for (int off = 0; off + 104 <= b.size(); off += 104) {
        QList<float> row;
        for (int c = 0; c < 26; ++c)
            row << recordio::getSingle(b.constData() + off, 4 * c);
        rows << row;
    }
    return rows;
}

QVector<RefrigerantRecord> refrigerantTable(const QString& refKind)
{
    for (const QStringList& e : manifest(QStringLiteral("refrigerant"))) {
        // The table is chosen by the name column e[3], not by file name. qFatal does not return,
        // so the return after the loop is never reached.
        if (e[3] == refKind) {
            QVector<RefrigerantRecord> rows;
            QString error;
            if (!ReadRefrigerantTable(programFile(e[1]), rows, &error))
                qFatal("%s", qPrintable(error));
            return rows;
        }
    }
    qFatal("no table for %s", qPrintable(refKind));
    return {};
}

QVector<TubeRecord> tubeTable(const QString& file)
{
    QVector<TubeRecord> rows;
    QString error;
    if (!ReadTubeTable(programFile(file), rows, &error))
        qFatal("%s", qPrintable(error));
    return rows;
}

// A column of the refrigerant table at a fractional temperature, on the straight line
// between the two whole-degree rows around it.
double at(const QVector<RefrigerantRecord>& t, float RefrigerantRecord::*col, double temp)
{
    // The row index assumes consecutive whole degrees from t[0].SatTemp, which
    // refrigerantTablesAreWholeDegreesWithRisingPressure checks. Example: rows from -60 and temp
    // -6.67 floor to -7, so i = 53. The result is row 53 plus 0.33 of the step to row 54.
    int i = int(std::floor(temp)) - t[0].SatTemp;
    // Clamping to the last pair makes temperatures outside the table extrapolate along the first
    // or last segment instead of indexing out of range. The table needs at least two rows.
    i = qBound(0, i, int(t.size()) - 2);
    const double a = t[i].*col, b = t[i + 1].*col;
    return a + (b - a) * (temp - t[i].SatTemp);
}

// The saturation temperature of pressure p, on the straight lines between rows.
double tempAtPressure(const QVector<RefrigerantRecord>& t, double p)
{
    // A linear search finds the bracketing pair. Because each row is one degree apart, the
    // fraction of the pressure step is added to SatTemp directly as degrees. A pressure outside
    // the table gives NaN, and every tolerance check made with it then fails.
    for (int i = 0; i + 1 < t.size(); ++i)
        if (t[i].AbsPres <= p && p <= t[i + 1].AbsPres)
            return t[i].SatTemp + (p - t[i].AbsPres) / (t[i + 1].AbsPres - t[i].AbsPres);
    return NAN;
}

const TubeRecord& tubeOf(const QVector<TubeRecord>& tubes, const QString& size)
{
    // The comparison uses the trimmed size text, so "7/8" matches a padded record. An unknown size
    // aborts through qFatal, which never returns.
    for (const TubeRecord& t : tubes)
        if (t.NomiDiameter.trimmed() == size)
            return t;
    qFatal("no tube %s", qPrintable(size));
    return tubes.first();
}

double boreOf(const QVector<TubeRecord>& tubes, const QString& size)
{
    return tubeOf(tubes, size).Indiameter;
}

// The rows of one refrigerant in the shipped "Viscosity.csv", as the sizing reads them.
ViscosityTable viscosityOf(const QString& refKind)
{
    ViscosityTable t;
    QString error;
    // The copy in the program folder is parsed, not the source table, so the tests see the file
    // the program ships and read it through the sizing's own parser.
    if (!ParseViscosityTable(fileBytes(QStringLiteral("Viscosity.csv")), QStringLiteral("Viscosity.csv"), refKind, t,
                             &error))
        qFatal("%s", qPrintable(error));
    return t;
}

// The riser derivation of data/README.md for one cell: minimum capacity (TR) at the
// velocity u (ft/min) in a bore d (mm), and the drop value that the riser formula turns
// back into the saturation drop of 100 ft of riser.
struct RiserCell
{
    // Minimum capacity in tons of refrigeration at the cell's velocity.
    double minTr;
    // The value stored beside the capacity, chosen so that the riser formula at C = Vmin over 100
    // ft returns the saturation drop in kelvin.
    double dropValue;
};

RiserCell deriveCell(const QVector<RefrigerantRecord>& r, const ViscosityTable& visc, const TubeRecord& tube,
                     double uFpm, double rowTempF, bool discharge)
{
    const double boreMm = tube.Indiameter;
    // The oil tables are keyed in °F, while the refrigerant and viscosity tables are keyed in °C.
    const double rowC = (rowTempF - 32) * 5 / 9;
    // Hot-gas (discharge) cells take gas properties at a fixed 40 °C whatever the row temperature.
    // Suction cells use the row's own saturation temperature.
    const double gasC = discharge ? 40.0 : rowC;
    // ft/min to m/s: 980 ft/min · 0.3048 / 60 ≈ 4.978 m/s.
    const double u = uFpm * 0.3048 / 60;
    const double d = boreMm / 1000;
    const double rho = at(r, &RefrigerantRecord::VapDensity, gasC);
    // Refrigerating effect per kg: saturated vapour enthalpy at the row temperature less liquid
    // enthalpy at 32 °C. This is the same for suction and discharge cells.
    const double effect = at(r, &RefrigerantRecord::VapEnthalpy, rowC) - at(r, &RefrigerantRecord::LiqEnthalpy, 32.0);
    // Mass flow u·πd²/4·ρ in kg/s times the effect in kJ/kg gives kW. Dividing by 3.51685 kW per
    // ton of refrigeration gives TR.
    const double minTr = u * M_PI * d * d / 4 * rho * effect / 3.51685;
    // friction of 100 ft as a section is sized: the sizing's own Darcy–Weisbach routine,
    // saturated vapour viscosity at the gas temperature, the tube's roughness
    const double dp = PipeFriction(u, boreMm, 30.48, rho, visc.vapourAt(gasC), tube.Roughness).PressureDrop;
    // Pressure change over one kelvin centred on the gas temperature. Dividing the friction drop
    // by it turns the drop into kelvin of saturation temperature.
    const double slope = at(r, &RefrigerantRecord::AbsPres, gasC + 0.5) - at(r, &RefrigerantRecord::AbsPres, gasC - 0.5);
    const double dropK = dp / slope;
    // Inverts the riser formula at C = Vmin and L = 100 ft, where the /100·L cancels: D =
    // (1/200)^1.8·3.5·0.55·Vdrop, so Vdrop = D / (3.5·0.55·(1/200)^1.8).
    return {minTr, dropK / (3.5 * 0.55 * std::pow(1.0 / 200, 1.8))};
}

} // namespace

// Each slot reads the generated program files and compares them with the source CSVs, with fixed
// reference values or with an independent recalculation. The *_data slots feed rows to their
// same-named test.
class TestDataFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyFileIsWholeRecords();
    void tubeTablesMatchTheirSources();
    void refrigerantTablesAreWholeDegreesWithRisingPressure();
    void refrigerantTablesPassTheCalculationsCheck();
    void refrigerantTablesMeetPublishedPoints_data();
    void refrigerantTablesMeetPublishedPoints();
    void fittingsRowsAreFoundByEveryTubeSize();
    void fittingsValuesFollowTheHandbookTable();
    void oilReturnTablesRiseInTemperatureAndSize();
    void riserCellsFollowTheirDerivation_data();
    void riserCellsFollowTheirDerivation();
    void riserDropValueGivesTheDropOf100ftAtMinimumCapacity();
    void viscosityTableHoldsEveryDegreeOfTheRefrigerantTables();
    void materialListHoldsTheTubeMaterials();
    void generatorRefusesBrokenTables_data();
    void generatorRefusesBrokenTables();
};

void TestDataFiles::everyFileIsWholeRecords()
{
    // The count is a lower bound of 20, so a manifest that still parses but has lost entries fails
    // here.
    const QList<QStringList> entries = manifest();
    QVERIFY(entries.size() >= 20);
    for (const QStringList& e : entries) {
        const QFileInfo info(programFile(e[1]));
        QVERIFY2(info.exists(), qPrintable(e[1]));
        const int size = recordSize(e[0], e[3]);
        // Kinds without a known record size only get the existence check.
        if (size == 0)
            continue;
        QVERIFY2(info.size() > 0 && info.size() % size == 0, qPrintable(e[1]));
        // The number of records in the file must equal the number of data rows in its source CSV.
        QCOMPARE(int(info.size() / size), int(csv(e[2]).rows.size()));
    }
    // The files the main program expects by name.
    for (const char* name : {"COPPER.TBL", "FERROUS.TBL", "MTOESVRC.022", "MTOESVRF.022", "MTOEDVRC.022", "MTOESVRF.502",
                             "MTOESVRF.717", "MTOESVRF.134", "MTOESVRF.404", "MTOESVRF.507", "MTOESVRF.410", "MTOESVRF.407", "Material.mtr", "0001.RPT", "0003.RPT"})
        QVERIFY2(QFileInfo::exists(programFile(QLatin1String(name))), name);
}

void TestDataFiles::tubeTablesMatchTheirSources()
{
    for (const QStringList& e : manifest(QStringLiteral("tube"))) {
        const QVector<TubeRecord> tubes = tubeTable(e[1]);
        const CsvTable src = csv(e[2]);
        QCOMPARE(tubes.size(), src.rows.size());
        for (int i = 0; i < tubes.size(); ++i) {
            const TubeRecord& t = tubes[i];
            // PipeType and Material come from the manifest's title and material columns and are
            // repeated in every record. RecordNumber counts from 1.
            QCOMPARE(t.PipeType.trimmed(), e[4]);
            QCOMPARE(t.Material.trimmed(), e[5]);
            QCOMPARE(t.RecordNumber, qint16(i + 1));
            QCOMPARE(t.NomiDiameter.trimmed(), src.rows[i][0]);
            // The CSV columns follow the tube header: 0 size, 2 bore, 4 weight per metre.
            QCOMPARE(t.Indiameter, src.rows[i][2].toFloat());
            QCOMPARE(t.PipeWeight, src.rows[i][4].toFloat());
            // Bores must rise strictly from row to row; the generator's "bore not rising" case
            // must be refused for breaking this.
            if (i > 0)
                QVERIFY2(t.Indiameter > tubes[i - 1].Indiameter, qPrintable(e[1] + QLatin1Char(' ') + t.NomiDiameter));
            // The area must be the circular area of the bore in mm² to within 0.01. Example: the
            // 7/8 Type L bore of 19.939 gives π·19.939²/4 ≈ 312.25, the area used in the generator
            // test's tube row.
            QVERIFY(std::fabs(t.PipeArea - M_PI * t.Indiameter * t.Indiameter / 4) < 0.01);
        }
    }
    // Systems 1 and 2 copper, 3 steel; spot values of the standards.
    const QVector<TubeRecord> l = tubeTable(QStringLiteral("0001.RPT"));
    const QVector<TubeRecord> k = tubeTable(QStringLiteral("0002.RPT"));
    const QVector<TubeRecord> s = tubeTable(QStringLiteral("0003.RPT"));
    QCOMPARE(l[0].Material.trimmed(), QStringLiteral("ΧΑΛΚΟΣ"));
    QCOMPARE(k[0].Material.trimmed(), QStringLiteral("ΧΑΛΚΟΣ"));
    QVERIFY(s[0].Material.trimmed() != QStringLiteral("ΧΑΛΚΟΣ"));
    QCOMPARE(l[0].NomiDiameter.trimmed(), QStringLiteral("3/8"));
    QCOMPARE(l[4].NomiDiameter.trimmed(), QStringLiteral("7/8"));
    QCOMPARE(l[4].OutDiameter, 22.225f);                 // 0.875 in
    QCOMPARE(l[4].Indiameter, 19.939f);                  // wall 0.045 in (Type L)
    QCOMPARE(k[4].Indiameter, 18.923f);                  // wall 0.065 in (Type K)
    QCOMPARE(l.last().NomiDiameter.trimmed(), QStringLiteral("8 1/8"));
    QCOMPARE(s[0].NomiDiameter.trimmed(), QStringLiteral("1/4"));
    QCOMPARE(float(boreOf(s, QStringLiteral("1 1/4"))), 35.052f);   // NPS 1 1/4 schedule 40: 1.380 in
    // Roughness is in mm and SpecGrav in kg/m³, as the tube CSV header names them. The copper
    // value 0.0015 mm is the one the hand friction calculation uses.
    QCOMPARE(l[0].Roughness, 0.0015f);
    QCOMPARE(s[0].Roughness, 0.045f);
    QCOMPARE(l[0].SpecGrav, 8940.0f);
    QCOMPARE(s[0].SpecGrav, 7850.0f);
}

void TestDataFiles::refrigerantTablesAreWholeDegreesWithRisingPressure()
{
    QStringList names;
    for (const QStringList& e : manifest(QStringLiteral("refrigerant"))) {
        QVector<RefrigerantRecord> rows;
        QString error;
        QVERIFY2(ReadRefrigerantTable(programFile(e[1]), rows, &error), qPrintable(error));
        const CsvTable src = csv(e[2]);
        // 121 rows cover -60 to 60 °C in one-degree steps, the layout at(), tempAtPressure and the
        // row-index rule all depend on.
        QCOMPARE(rows.size(), 121);
        QCOMPARE(rows.first().SatTemp, qint16(-60));
        QCOMPARE(rows.last().SatTemp, qint16(60));
        // The refrigerant name is taken from the first row only; every row's name is then compared
        // with the manifest inside the loop.
        names << rows[0].RefKind.trimmed();
        // The blends hold the dew-point pressure, and R-502 is an unchecked estimate: the
        // title of every row says so.
        const QString title = rows[0].TableTitle.trimmed();
        if (QStringList{"R-404A", "R-507A", "R-410A", "R-407C", "R-502"}.contains(e[3]))
            QVERIFY2(title.contains(QLatin1String("P = DEW POINT")), qPrintable(title));
        if (e[3] == QLatin1String("R-502"))
            QVERIFY2(title.startsWith(QLatin1String("R-502 ESTIMATE")) && title.contains(QLatin1String("UNCHECKED"))
                         && title.contains(QLatin1String("LOW TRUST")),
                     qPrintable(title));
        for (int i = 0; i < rows.size(); ++i) {
            const RefrigerantRecord& r = rows[i];
            QCOMPARE(r.RefKind.trimmed(), e[3]);
            QCOMPARE(r.RecordID, qint16(i + 1));
            // The CSV columns follow the refrigerant header: 1 absolute pressure, 6 vapour
            // density, 7 liquid enthalpy.
            QCOMPARE(r.AbsPres, src.rows[i][1].toFloat());
            QCOMPARE(r.VapDensity, src.rows[i][6].toFloat());
            QCOMPARE(r.LiqEnthalpy, src.rows[i][7].toFloat());
            // The gauge pressure must be the absolute pressure less 98.0665 kPa. The "gauge not
            // derived" generator case gives gauge = absolute and must be refused.
            QVERIFY(std::fabs(r.GaugePres - (r.AbsPres - 98.0665f)) < 1e-3f);
            // The latent heat must be vapour minus liquid enthalpy, and the specific volume the
            // reciprocal of the density.
            QVERIFY(std::fabs(r.LatentHeat - (r.VapEnthalpy - r.LiqEnthalpy)) < 2e-3f);
            QVERIFY(std::fabs(r.VapSpecVol * r.VapDensity - 1) < 1e-5f);
            if (i > 0) {
                QCOMPARE(r.SatTemp, qint16(rows[i - 1].SatTemp + 1));
                // Strictly rising pressure lets tempAtPressure find a single bracketing pair for
                // any pressure inside the table.
                QVERIFY(r.AbsPres > rows[i - 1].AbsPres);
            }
        }
    }
    // Seven names are required; the eighth manifest entry, R-502, is not among them.
    for (const char* n : {"R-22", "R-134a", "R-404A", "R-507A", "R-410A", "R-407C", "R-717"})
        QVERIFY2(names.contains(QLatin1String(n)), n);
}

// Every shipped refrigerant table passes the check the calculation and Kryons read a table
// with, every row against what its columns can physically hold.
void TestDataFiles::refrigerantTablesPassTheCalculationsCheck()
{
    const QList<QStringList> tables = manifest(QStringLiteral("refrigerant"));
    // Exactly eight refrigerant entries are expected in the manifest.
    QCOMPARE(tables.size(), 8);
    for (const QStringList& e : tables) {
        RefrigerantTable table;
        QString error;
        // LoadRefrigerantTable applies the physical-range check on top of reading, so this fails
        // where ReadRefrigerantTable alone would pass.
        QVERIFY2(LoadRefrigerantTable(programFile(e[1]), table, &error), qPrintable(e[1] + QLatin1String(": ") + error));
        QCOMPARE(table.Rows.size(), 121);
    }
}

void TestDataFiles::refrigerantTablesMeetPublishedPoints_data()
{
    QTest::addColumn<QString>("refKind");
    QTest::addColumn<int>("tempC");
    QTest::addColumn<double>("pressure");   // kPa absolute
    QTest::addColumn<double>("tolerance");  // relative
    // Saturation pressures of the usual published tables (normal boiling points below).
    QTest::newRow("R-134a 0 C") << "R-134a" << 0 << 292.8 << 0.001;
    QTest::newRow("R-22 0 C") << "R-22" << 0 << 497.6 << 0.002;    // older tables; the EOS gives 0.08 % more
    QTest::newRow("R-717 -10 C") << "R-717" << -10 << 290.8 << 0.002;
}

void TestDataFiles::refrigerantTablesMeetPublishedPoints()
{
    QFETCH(QString, refKind);
    QFETCH(int, tempC);
    QFETCH(double, pressure);
    QFETCH(double, tolerance);
    const QVector<RefrigerantRecord> t = refrigerantTable(refKind);
    // The row is indexed by its offset from the first temperature: tempC 0 in a table starting at
    // -60 gives row 60.
    const RefrigerantRecord& row = t[tempC - t[0].SatTemp];   // the row rule of the sizing
    QCOMPARE(int(row.SatTemp), tempC);
    // The tolerance is relative: for R-134a at 0 °C, 292.8 kPa ± 0.1 % allows about 292.51 to
    // 293.09 kPa.
    QVERIFY2(std::fabs(row.AbsPres / pressure - 1) < tolerance,
             qPrintable(QStringLiteral("%1 kPa against %2 kPa").arg(row.AbsPres).arg(pressure)));

    if (refKind == QLatin1String("R-134a") && tempC == 0) {
        QVERIFY(std::fabs(row.VapDensity - 14.428f) < 0.01f);
        QVERIFY(std::fabs(row.VapEnthalpy - 398.60f) < 0.05f);
        QVERIFY(std::fabs(row.LiqEnthalpy - 200.0f) < 1e-3f);   // IIR reference
        // The normal boiling point is found by inverting the pressure column at one standard
        // atmosphere, 101.325 kPa.
        QVERIFY(std::fabs(tempAtPressure(t, 101.325) - (-26.07)) < 0.02);   // normal boiling point
    }
    if (refKind == QLatin1String("R-717"))
        QVERIFY(std::fabs(tempAtPressure(t, 101.325) - (-33.33)) < 0.05);
    if (refKind == QLatin1String("R-22"))
        QVERIFY(std::fabs(tempAtPressure(t, 101.325) - (-40.81)) < 0.02);
}

void TestDataFiles::fittingsRowsAreFoundByEveryTubeSize()
{
    // Copper records carry 12 singles and steel 16, the same widths recordSize assumes for the
    // file-size check.
    const QList<FittingRow> copper = readFittings(QStringLiteral("COPPER.TBL"), 12);
    const QList<FittingRow> steel = readFittings(QStringLiteral("FERROUS.TBL"), 16);
    QVERIFY(!copper.isEmpty() && !steel.isEmpty());

    // "1 3/8" must land on its own row, not on "3/8", which containment matching would return if
    // "3/8" came first.
    const int row = findFittingRow(copper, QStringLiteral("1 3/8"));
    QVERIFY(row >= 0);
    QCOMPARE(copper[row].size, QStringLiteral("1 3/8"));

    // Every tube of every system finds its own row in the table of its material.
    for (const QString& file : {QStringLiteral("0001.RPT"), QStringLiteral("0002.RPT"), QStringLiteral("0003.RPT")}) {
        // System 3 is the steel system and reads FERROUS.TBL; systems 1 and 2 read COPPER.TBL.
        const QList<FittingRow>& table = file == QLatin1String("0003.RPT") ? steel : copper;
        for (const TubeRecord& t : tubeTable(file)) {
            const int i = findFittingRow(table, t.NomiDiameter);
            // Finding some row is not enough: the first containing row must be the exact size, so
            // no earlier, shorter text shadows the tube.
            QVERIFY2(i >= 0 && table[i].size == t.NomiDiameter.trimmed(), qPrintable(file + QLatin1Char(' ') + t.NomiDiameter));
        }
    }
    // The riser sizing looks its size text up among the tubes, an equal name first: every
    // size text of the program names one tube exactly (copper has no 1/4 OD tube and steel
    // no NPS 5/8; those codes take the next size up).
    const auto names = [](const QString& file) {
        QStringList out;
        for (const TubeRecord& t : tubeTable(file))
            out << t.NomiDiameter.trimmed();
        return out;
    };
    for (const QString& file : {QStringLiteral("0001.RPT"), QStringLiteral("0002.RPT")})
        for (const char* s : {"3/8", "1/2", "5/8", "3/4", "7/8", "1 1/8", "1 3/8", "1 5/8", "2 1/8", "2 5/8", "3 1/8",
                              "3 5/8", "4 1/8", "5 1/8", "6 1/8", "8 1/8"})
            QVERIFY2(names(file).contains(QLatin1String(s)), qPrintable(file + QLatin1Char(' ') + QLatin1String(s)));
    for (const char* s : {"1/4", "3/8", "1/2", "3/4", "1", "1 1/4", "1 1/2", "2", "2 1/2", "3", "4", "5", "6", "8"})
        QVERIFY2(names(QStringLiteral("0003.RPT")).contains(QLatin1String(s)), s);

    // The size texts of the riser codes, copper and steel, each find their own row.
    for (const char* s : {"7/8", "1 1/8", "1 3/8", "1 5/8", "2 1/8", "2 5/8", "3 1/8", "3 5/8", "4 1/8", "5 1/8", "6 1/8", "8 1/8"})
        QCOMPARE(copper[findFittingRow(copper, QLatin1String(s))].size, QLatin1String(s));
    for (const char* s : {"1/4", "3/8", "1/2", "3/4", "1", "1 1/4", "1 1/2", "2", "2 1/2", "3", "4", "5", "6", "8"})
        QCOMPARE(steel[findFittingRow(steel, QLatin1String(s))].size, QLatin1String(s));
}

void TestDataFiles::fittingsValuesFollowTheHandbookTable()
{
    const QList<FittingRow> copper = readFittings(QStringLiteral("COPPER.TBL"), 12);
    const QList<FittingRow> steel = readFittings(QStringLiteral("FERROUS.TBL"), 16);
    // Copper 7/8 OD (3/4 nominal, 20 mm row): long radius 0.4 m, standard 0.6 m, tee
    // through 0.4 m, branch 1.2 m; globe and swing check from L/D 340 and 135 at 0.785 in.
    const FittingRow& c = copper[findFittingRow(copper, QStringLiteral("7/8"))];
    // Lengths are in feet: 0.4 m → 1.31, 0.6 m → 1.97, 1.2 m → 3.94. The indices are zero-based,
    // so v[5] is V6.
    QCOMPARE(c.v[5], 1.31f);    // V6
    QCOMPARE(c.v[7], 1.97f);    // V8
    QCOMPARE(c.v[9], 1.31f);    // V10
    QCOMPARE(c.v[11], 3.94f);   // V12
    QCOMPARE(c.v[1], 22.24f);   // V2: 340 x 0.785 / 12
    QCOMPARE(c.v[3], 8.83f);    // V4: 135 x 0.785 / 12
    // Steel 2 in (50 mm row): standard 1.5 m (V5..V7), long radius 1.0 m (V8..V10),
    // tee through 1.0 m (V11..V13), branch 3.0 m (V14..V16); globe at 2.067 in.
    const FittingRow& s = steel[findFittingRow(steel, QStringLiteral("2"))];
    QCOMPARE(s.size, QStringLiteral("2"));
    // Zero-based: v[4..6] are V5..V7, v[7..12] are V8..V13, and v[13..15] are V14..V16.
    for (int k : {4, 5, 6})
        QCOMPARE(s.v[k], 4.92f);
    for (int k : {7, 8, 9, 10, 11, 12})
        QCOMPARE(s.v[k], 3.28f);
    for (int k : {13, 14, 15})
        QCOMPARE(s.v[k], 9.84f);
    // The steel globe valve V2 is 340 × 2.067 / 12 = 58.57 ft, built the same way as the copper
    // globe value.
    QCOMPARE(s.v[1], 58.57f);
    // Spot values against the CSV tables, every cell.
    for (const auto& [file, name, columns] : {std::tuple{"COPPER.TBL", "fittings_copper.csv", 12},
                                              std::tuple{"FERROUS.TBL", "fittings_steel.csv", 16}}) {
        const QList<FittingRow> rows = readFittings(QLatin1String(file), columns);
        const CsvTable src = csv(QLatin1String(name));
        QCOMPARE(rows.size(), src.rows.size());
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows[i].size, src.rows[i][2]);
            for (int k = 0; k < columns; ++k)
                QCOMPARE(rows[i].v[k], src.rows[i][3 + k].toFloat());
        }
    }
}

void TestDataFiles::oilReturnTablesRiseInTemperatureAndSize()
{
    for (const QStringList& e : manifest(QStringLiteral("oilreturn"))) {
        const QList<QList<float>> rows = readOilTable(e[1]);
        const CsvTable src = csv(e[2]);
        QCOMPARE(rows.size(), src.rows.size());
        // Each oil table must reach from at most -40 °F up to at least 50 °F.
        QVERIFY2(rows.first()[1] <= -40 && rows.last()[1] >= 50, qPrintable(e[1]));
        bool has32 = false;
        for (int i = 0; i < rows.size(); ++i) {
            const QList<float>& r = rows[i];
            // At least one row must sit exactly at 32 °F.
            has32 = has32 || r[1] == 32.0f;
            if (i > 0) {
                QVERIFY(r[1] > rows[i - 1][1]);
                // The Fahrenheit column must rise strictly, in steps of no more than 5 °F.
                QVERIFY2(r[1] - rows[i - 1][1] <= 5.0f, qPrintable(e[1]));
            }
            // The capacity and drop pairs start at index 2. Both values must be positive, and a
            // capacity must not fall from one size column to the next.
            for (int c = 2; c < 26; c += 2) {
                QVERIFY(r[c] > 0 && r[c + 1] > 0);
                if (c > 2)
                    QVERIFY2(r[c] >= r[c - 2], qPrintable(e[1]));
            }
            for (int c = 0; c < 26; ++c)
                QCOMPARE(r[c], src.rows[i][c].toFloat());
        }
        QVERIFY2(has32, qPrintable(e[1]));
    }
}

void TestDataFiles::riserCellsFollowTheirDerivation_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("refKind");
    QTest::addColumn<QString>("tubeFile");
    QTest::addColumn<QString>("size");
    // A column is a 1-based V number. The capacity sits at index column−1 of the row and its drop
    // value right after it, at index column.
    QTest::addColumn<int>("column");      // V number of the minimum capacity
    QTest::addColumn<double>("velocity"); // ft/min
    QTest::addColumn<double>("tempF");
    QTest::addColumn<bool>("discharge");
    // Copper columns take the published minimum riser velocity of their size.
    QTest::newRow("R-22 suction 2 1/8 at 20 F") << "MTOESVRC.022" << "R-22" << "0001.RPT" << "2 1/8" << 11 << 980.0 << 20.0 << false;
    QTest::newRow("R-134a suction 7/8 at 32 F") << "MTOESVRF.134" << "R-134a" << "0001.RPT" << "7/8" << 3 << 600.0 << 32.0 << false;
    QTest::newRow("R-404A suction 4 1/8 at -40 F") << "MTOESVRF.404" << "R-404A" << "0001.RPT" << "4 1/8" << 19 << 1360.0 << -40.0 << false;
    QTest::newRow("R-507A suction 1 3/8 at -20 F") << "MTOESVRF.507" << "R-507A" << "0001.RPT" << "1 3/8" << 7 << 780.0 << -20.0 << false;
    QTest::newRow("R-410A suction 2 5/8 at 40 F") << "MTOESVRF.410" << "R-410A" << "0001.RPT" << "2 5/8" << 13 << 1080.0 << 40.0 << false;
    QTest::newRow("R-407C suction 3 1/8 at -75 F") << "MTOESVRF.407" << "R-407C" << "0001.RPT" << "3 1/8" << 15 << 1180.0 << -75.0 << false;
    QTest::newRow("R-22 hot gas 1 1/8 at 0 F") << "MTOEDVRC.022" << "R-22" << "0001.RPT" << "1 1/8" << 5 << 430.0 << 0.0 << true;
    // Steel: NPS 2 (2.067 in bore) lies between the 2 1/8 (1.985 in, 980) and 2 5/8
    // (2.465 in, 1080) points; past 4 1/8 the velocity grows with the root of the bore.
    QTest::newRow("R-717 suction NPS 2 at -20 F") << "MTOESVRF.717" << "R-717" << "0003.RPT" << "2" << 11
                                                  << 980 + 100 * (2.067 - 1.985) / (2.465 - 1.985) << -20.0 << false;
    QTest::newRow("R-22 steel NPS 6 at 10 F") << "MTOESVRF.022" << "R-22" << "0003.RPT" << "6" << 23
                                              << 1360 * std::sqrt(6.065 / 3.905) << 10.0 << false;
}

void TestDataFiles::riserCellsFollowTheirDerivation()
{
    QFETCH(QString, file);
    QFETCH(QString, refKind);
    QFETCH(QString, tubeFile);
    QFETCH(QString, size);
    QFETCH(int, column);
    QFETCH(double, velocity);
    QFETCH(double, tempF);
    QFETCH(bool, discharge);
    const QList<QList<float>> rows = readOilTable(file);
    const QList<float>* row = nullptr;
    // The row is matched by exact float equality on the Fahrenheit column. This works because the
    // test temperatures are whole degrees stored in the file, and a temperature with no row leaves
    // row null and fails the check below.
    for (const QList<float>& r : rows)
        if (r[1] == float(tempF))
            row = &r;
    QVERIFY(row);
    const RiserCell cell = deriveCell(refrigerantTable(refKind), viscosityOf(refKind), tubeOf(tubeTable(tubeFile), size),
                                      velocity, tempF, discharge);
    // Example: V11 reads index 10 as the capacity and index 11 as the drop value.
    const double minTr = (*row)[column - 1], drop = (*row)[column];
    // Both capacity and drop value must match the recalculation to within 0.02 % relative.
    QVERIFY2(std::fabs(minTr / cell.minTr - 1) < 2e-4, qPrintable(QStringLiteral("%1 TR against %2").arg(minTr).arg(cell.minTr)));
    QVERIFY2(std::fabs(drop / cell.dropValue - 1) < 2e-4, qPrintable(QStringLiteral("%1 against %2").arg(drop).arg(cell.dropValue)));
}

void TestDataFiles::riserDropValueGivesTheDropOf100ftAtMinimumCapacity()
{
    // The riser sizing's drop: D = ((C / Vmin) / 200)^1.8 * 3.5 * Vdrop / 100 * L * 0.55.
    // At C = Vmin over 100 ft it must give the saturation drop of that riser: R-22 at
    // 20 F (-6.67 C) in 2 1/8 Type L at 980 ft/min.
    const QList<QList<float>> rows = readOilTable(QStringLiteral("MTOESVRC.022"));
    const QList<float>* row = nullptr;
    for (const QList<float>& r : rows)
        if (r[1] == 20.0f)
            row = &r;
    QVERIFY(row);
    // Indices 10 and 11 are V11 and V12, the 2 1/8 capacity and drop value, as in the first riser
    // data row.
    const double vmin = (*row)[10], vdrop = (*row)[11];
    // With C = Vmin the ratio is 1, and L = 100 cancels the /100. This leaves
    // (1/200)^1.8·3.5·0.55·Vdrop, the formula's drop for 100 ft of riser at minimum load.
    const double d = std::pow((vmin / vmin) / 200, 1.8) * 3.5 * vdrop / 100 * 100 * 0.55;

    const QVector<RefrigerantRecord> r22 = refrigerantTable(QStringLiteral("R-22"));
    // t ≈ -6.67 °C and u ≈ 4.978 m/s. The bore is the 2 1/8 Type L bore from system 1.
    const double t = (20.0 - 32) * 5 / 9, u = 980 * 0.3048 / 60, bore = boreOf(tubeTable(QStringLiteral("0001.RPT")), QStringLiteral("2 1/8"));
    const double rho = at(r22, &RefrigerantRecord::VapDensity, t);
    // Darcy–Weisbach by hand: R-22 vapour at -6.67 C, mu = 11.108 uPa s (Viscosity.csv),
    // Re = rho u d / mu, Churchill's f with eps/D = 0.0015 / 50.42.
    const double mu = viscosityOf(QStringLiteral("R-22")).vapourAt(t);
    QVERIFY(std::fabs(mu - 11.108) < 0.001);
    // Reynolds number with the bore converted from mm to m and the viscosity from µPa·s to Pa·s.
    const double re = rho * u * bore / 1000 / (mu * 1e-6);
    const double A = std::pow(-2.457 * std::log(std::pow(7 / re, 0.9) + 0.27 * 0.0015 / bore), 16);
    const double B = std::pow(37530 / re, 16);
    // The factor 8 in this form gives the Darcy friction factor used directly in the
    // Darcy–Weisbach line below.
    const double f = 8 * std::pow(std::pow(8 / re, 12) + std::pow(A + B, -1.5), 1.0 / 12);
    // Darcy–Weisbach over 30.48 m (100 ft), divided by 1000 to give kPa, the unit of the pressure
    // column.
    const double dp = f * 30.48 / (bore / 1000) * rho * u * u / 2 / 1000;
    // Saturation drop: the temperature at the inlet pressure less the temperature at the pressure
    // lowered by dp, both read from the R-22 table.
    const double drop = t - tempAtPressure(r22, at(r22, &RefrigerantRecord::AbsPres, t) - dp);
    // Agreement within 2 % relative is required between the formula's drop and this independent
    // calculation.
    QVERIFY2(std::fabs(d / drop - 1) < 0.02, qPrintable(QStringLiteral("%1 K against %2 K").arg(d).arg(drop)));
    QVERIFY(drop > 0.05 && drop < 0.3);   // about a tenth of a kelvin per 100 ft at minimum load
}

void TestDataFiles::viscosityTableHoldsEveryDegreeOfTheRefrigerantTables()
{
    const QByteArray text = fileBytes(QStringLiteral("Viscosity.csv"));
    // The header must match exactly, with a bare LF line end. The generator refuses any other
    // header (the "viscosity header" case).
    QVERIFY(text.startsWith("refrigerant,temperature_c,liquid_uPa_s,vapour_uPa_s\n"));
    for (const QStringList& e : manifest(QStringLiteral("refrigerant"))) {
        const ViscosityTable v = viscosityOf(e[3]);
        if (e[3] == QLatin1String("R-502")) {
            // For R-502 the parsed table reports itself as typical, so its row count and
            // temperature range are not compared.
            QVERIFY(v.typical()); // no sourced viscosity for R-502
            continue;
        }
        const QVector<RefrigerantRecord> r = refrigerantTable(e[3]);
        // Viscosity must be given for every degree the refrigerant table holds: the same number of
        // rows and the same first and last temperature.
        QCOMPARE(v.Rows.size(), r.size());
        QCOMPARE(v.Rows.first().Temperature, double(r.first().SatTemp));
        QCOMPARE(v.Rows.last().Temperature, double(r.last().SatTemp));
    }
    // The sources' values (gen_viscosity.py): R-134a at 0 °C, R-717 at -40 °C; "C-134a"
    // finds the R-134a rows.
    const ViscosityTable r134a = viscosityOf(QStringLiteral("C-134a"));
    QCOMPARE(r134a.liquidAt(0), 266.53);
    QCOMPARE(r134a.vapourAt(0), 10.7261);
    QCOMPARE(viscosityOf(QStringLiteral("R-717")).liquidAt(-40), 280.18);
}

void TestDataFiles::materialListHoldsTheTubeMaterials()
{
    const QByteArray bytes = fileBytes(QStringLiteral("Material.mtr"));
    // The file must be exactly two quoted lines, each ending in CRLF, in code page 1253.
    QCOMPARE(bytes, EncodeCp1253(QStringLiteral("\"ΧΑΛΚΟΣ\"\r\n\"ΧΑΛΥΒΑΣ\"\r\n")));
    const QStringList lines = DecodeCp1253(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QStringList& e : manifest(QStringLiteral("tube")))
        QVERIFY2(lines.contains(QLatin1Char('"') + e[5] + QLatin1Char('"')), qPrintable(e[1]));
}

void TestDataFiles::generatorRefusesBrokenTables_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("fault");   // expected in the message, after "file:line: "
    const QString ref = QStringLiteral(
        "SatTemp_C,AbsPres_kPa,GaugePres_kPa,LiqSpecVol_m3_kg,VapSpecVol_m3_kg,LiqDensity_kg_m3,VapDensity_kg_m3,"
        "LiqEnthalpy_kJ_kg,LatentHeat_kJ_kg,VapEnthalpy_kJ_kg,LiqEntropy_kJ_kgK,VapEntropy_kJ_kgK\n"
        "0,292.803,194.7365,0.0007723338,0.06930871,1294.777,14.4282,200.000,198.603,398.603,1.00000,1.72709\n");
    // The temperature jumps from 0 to 2 instead of stepping by one degree.
    QTest::newRow("temperature gap") << "refrigerant" << ref + "2,339.0,240.9335,0.0007723338,0.06930871,1294.777,14.4282,200.000,198.603,398.603,1.00000,1.72709\n"
                                     << "table.csv:3: the temperature 2";
    // 290 kPa at 1 °C is below the 292.803 kPa of 0 °C, so the pressure falls.
    QTest::newRow("falling pressure") << "refrigerant" << ref + "1,290.0,191.9335,0.0007723338,0.06930871,1294.777,14.4282,200.000,198.603,398.603,1.00000,1.72709\n"
                                      << "table.csv:3: the pressure 290";
    QTest::newRow("gauge not derived") << "refrigerant" << ref.left(ref.indexOf(QLatin1Char('\n')) + 1)
                                                              + "0,292.803,292.803,0.0007723338,0.06930871,1294.777,14.4282,200.000,198.603,398.603,1.00000,1.72709\n"
                                       << "table.csv:2: gauge pressure";
    QTest::newRow("text in a number") << "refrigerant" << ref + "1,abc,1,1,1,1,1,1,1,1,1,1\n" << "table.csv:3: column \"AbsPres_kPa\" holds \"abc\"";
    const QString tube = QStringLiteral("NomiDiameter,OutDiameter_mm,Indiameter_mm,PipeArea_mm2,PipeWeight_kg_m,Roughness_mm,SpecGrav_kg_m3\n"
                                        "7/8,22.225,19.939,312.25,0.677,0.0015,8940\n");
    // A 3/4 bore of 16.916 mm after 19.939 mm breaks the rising-bore rule.
    QTest::newRow("bore not rising") << "tube" << tube + "3/4,19.050,16.916,224.75,0.539,0.0015,8940\n" << "table.csv:3: the bore";
    // 600 mm² differs from π·26.035²/4 ≈ 532.36 mm², the area given in the "size too long" row.
    QTest::newRow("area not of the bore") << "tube" << tube + "1 1/8,28.575,26.035,600.00,0.975,0.0015,8940\n" << "table.csv:3: the area";
    // The size text is refused for its length, while the numbers in the row are otherwise
    // consistent.
    QTest::newRow("size too long") << "tube" << tube + "1 1/8 inch OD tube,28.575,26.035,532.36,0.975,0.0015,8940\n" << "table.csv:3: the size";
    const QString fit = QStringLiteral("row,label,size,V1,V2,V3,V4,V5,V6,V7,V8,V9,V10,V11,V12\n");
    // The earlier "3/8" row would shadow "1 3/8" under the containment lookup of findFittingRow.
    QTest::newRow("short text first") << "fittings" << fit + "1,DN10,3/8,1,1,1,1,1,1,1,1,1,1,1,1\n2,DN32,1 3/8,1,1,1,1,1,1,1,1,1,1,1,1\n"
                                      << "table.csv:3: the size \"1 3/8\" would be found as the earlier row \"3/8\"";
    // The row has 14 fields against the header's 15.
    QTest::newRow("missing column") << "fittings" << fit + "1,DN10,3/8,1,1,1,1,1,1,1,1,1,1,1\n" << "table.csv:2: 14 fields";
    // The oil header names V1 to V26, one for each single of a 104-byte record.
    QString oil = QStringLiteral("V1,V2");
    for (int c = 3; c <= 26; ++c)
        oil += QStringLiteral(",V%1").arg(c);
    const auto oilRow = [](double f, double firstCapacity) {
        // Each row is the Celsius value, the Fahrenheit value, then 12 pairs (firstCapacity + k,
        // 100). The capacities rise by one per size column and every drop value is 100.
        QString s = QString::number((f - 32) * 5 / 9, 'g', 10) + QLatin1Char(',') + QString::number(f);
        for (int k = 0; k < 12; ++k)
            s += QStringLiteral(",%1,100").arg(firstCapacity + k);
        return s + QLatin1Char('\n');
    };
    const QString visc = QStringLiteral("refrigerant,temperature_c,liquid_uPa_s,vapour_uPa_s\nR-22,0,222.33,11.384\n");
    QTest::newRow("viscosity gap") << "viscosity" << visc + "R-22,2,210,11.8\n" << "table.csv:3: the temperature 2";
    QTest::newRow("viscosity not positive") << "viscosity" << visc + "R-22,1,-5,11.4\n" << "table.csv:3: viscosities";
    QTest::newRow("viscosity header") << "viscosity" << QStringLiteral("refrigerant,t,liquid,vapour\nR-22,0,222.33,11.384\n")
                                      << "table.csv: the header";
    QTest::newRow("oil rows not rising") << "oilreturn" << oil + "\n" + oilRow(40, 1) + oilRow(35, 1) << "table.csv:3: the temperature 35";
    QTest::newRow("oil capacity falls with size") << "oilreturn" << oil + "\n" + oilRow(40, 1).replace(QStringLiteral(",2,100"), QStringLiteral(",0.5,100"))
                                                  << "table.csv:2: the minimum capacity of column V5";
}

void TestDataFiles::generatorRefusesBrokenTables()
{
    QFETCH(QString, kind);
    QFETCH(QString, table);
    QFETCH(QString, fault);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const auto write = [&](const QString& name, const QString& text) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    };
    // Refrigerant entries need a refrigerant name. "copper" selects the copper fittings layout,
    // whose width is 62 bytes according to recordSize. Other kinds get an empty name.
    const QString name = kind == QLatin1String("refrigerant") ? QStringLiteral("R-134a")
                         : kind == QLatin1String("fittings")  ? QStringLiteral("copper")
                                                              : QString();
    // A one-entry manifest is built in the temporary folder, pointing at table.csv as its input
    // and naming OUT.BIN as its output.
    write(QStringLiteral("manifest.csv"), QStringLiteral("kind,output,input,name,title,material\n%1,OUT.BIN,table.csv,%2,TITLE,ΧΑΛΚΟΣ\n")
                                              .arg(kind, name));
    write(QStringLiteral("table.csv"), table);
    QList<GeneratedFile> files;
    QString error;
    // The generator must fail, its message must begin with the expected "file:line: " fault, and
    // no output files may be returned.
    QVERIFY(!PrepareDataFiles(dir.path(), files, &error));
    QVERIFY2(error.startsWith(fault), qPrintable(error));
    QVERIFY(files.isEmpty());
}

// QTEST_GUILESS_MAIN runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestDataFiles)
#include "test_datafiles.moc"
