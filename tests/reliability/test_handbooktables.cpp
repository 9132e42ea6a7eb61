// Refrigerant tables as a handbook prints them: every value rounded to the digits printed (four
// or five significant digits, enthalpies to 0.1 or 0.01 kJ/kg), the latent heat rounded from the
// unrounded difference and the gauge pressure from the unrounded absolute pressure, so that
// neither is the difference of the printed figures. Made here from real values: the source CSVs
// of the shipped tables (data/tables) and rows up to near the critical point
// (tests/data/reliability/near_critical.csv, from make_near_critical.py). Each must be read by
// the table check the calculation, Kryons' opening and the workbook import share; one each
// also through duvalon-calc, Kryons and the import.
#include "common/workbook/workbookreader.h"
#include "project/refrigerantrecord.h"
#include "project/tablecheck.h"
#include "reflib/frmrefri.h"
#include "reflib/refimport.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <cmath>

namespace {

const QString kSample = QStringLiteral(DUVALON_TEST_DATA) + QStringLiteral("/engine/sample404a.dvf");

struct Digits {
    int significant;     // pressures, volumes, densities
    int enthalpyDecimals; // enthalpies and latent heat
    double atmosphere;   // kPa, of the gauge pressure
};
const Digits kFour{4, 1, 101.325};
const Digits kFive{5, 2, 98.0665};

double significant(double v, int n)
{
    return v == 0 ? 0 : QString::number(v, 'g', n).toDouble();
}
double decimals(double v, int n)
{
    return QString::number(v, 'f', n).toDouble();
}

// One saturated state, unrounded: °C, kPa, kg/m³, kJ/kg, kJ/(kg·K).
struct State {
    int t;
    double p, rhoL, rhoV, hL, hV, sL, sV;
};

QVector<State> readStates(const QString& path, const QString& fluid = QString())
{
    QVector<State> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList head = lines.value(0).split(QLatin1Char(','));
    auto col = [&](const char* name) { return head.indexOf(QLatin1String(name)); };
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList c = lines[i].split(QLatin1Char(','));
        if (!fluid.isEmpty() && c.value(col("fluid")) != fluid)
            continue;
        const bool shipped = col("SatTemp_C") >= 0;
        auto num = [&](const char* shippedName, const char* sourceName) {
            return c.value(col(shipped ? shippedName : sourceName)).toDouble();
        };
        out << State{int(num("SatTemp_C", "t_C")),          num("AbsPres_kPa", "p_kPa"),
                     num("LiqDensity_kg_m3", "rho_liq_kg_m3"), num("VapDensity_kg_m3", "rho_vap_kg_m3"),
                     num("LiqEnthalpy_kJ_kg", "h_liq_kJ_kg"),  num("VapEnthalpy_kJ_kg", "h_vap_kJ_kg"),
                     num("LiqEntropy_kJ_kgK", "s_liq_kJ_kgK"), num("VapEntropy_kJ_kgK", "s_vap_kJ_kgK")};
    }
    return out;
}

QVector<RefrigerantRecord> handbookTable(const QVector<State>& states, const QString& name, int first, int last,
                                         const Digits& d)
{
    QVector<RefrigerantRecord> rows;
    for (const State& s : states) {
        if (s.t < first || s.t > last)
            continue;
        RefrigerantRecord r;
        r.TableTitle = name + QStringLiteral(" HANDBOOK");
        r.RefKind = name;
        r.RecordID = qint16(rows.size() + 1);
        r.SatTemp = qint16(s.t);
        r.AbsPres = float(significant(s.p, d.significant));
        r.GaugePres = float(significant(s.p - d.atmosphere, d.significant));
        r.LiqSpecVol = float(significant(1 / s.rhoL, d.significant));
        r.VapSpecVol = float(significant(1 / s.rhoV, d.significant));
        r.LiqDensity = float(significant(s.rhoL, d.significant));
        r.VapDensity = float(significant(s.rhoV, d.significant));
        r.LiqEnthalpy = float(decimals(s.hL, d.enthalpyDecimals));
        r.VapEnthalpy = float(decimals(s.hV, d.enthalpyDecimals));
        r.LatentHeat = float(decimals(s.hV - s.hL, d.enthalpyDecimals));
        r.LiqEntropy = float(decimals(s.sL, 4));
        r.VapEntropy = float(decimals(s.sV, 4));
        rows << r;
    }
    return rows;
}

struct Shipped {
    const char* file;
    const char* csv;
    const char* name;
};
const Shipped kShipped[] = {{"R0001.tbl", "refrigerant_R0001_R22.csv", "R-22"},
                            {"R0002.tbl", "refrigerant_R0002_R134a.csv", "R-134a"},
                            {"R0003.tbl", "refrigerant_R0003_R404A.csv", "R-404A"},
                            {"R0004.tbl", "refrigerant_R0004_R507A.csv", "R-507A"},
                            {"R0005.tbl", "refrigerant_R0005_R410A.csv", "R-410A"},
                            {"R0006.tbl", "refrigerant_R0006_R407C.csv", "R-407C"},
                            {"R0007.tbl", "refrigerant_R0007_R717.csv", "R-717"}};

QVector<State> shippedStates(const Shipped& s)
{
    return readStates(QStringLiteral(DUVALON_SOURCE_DIR "/data/tables/") + QLatin1String(s.csv));
}

} // namespace

class TestHandbookTables : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Seven refrigerants, three ranges, two precisions, and two fluids up to near their
    // critical points: every table read. The tables hold what the check must allow: latent
    // heats one unit of their last digit off the difference of the printed enthalpies.
    void everyHandbookTableIsRead()
    {
        int tables = 0, latentOff = 0;
        auto check = [&](const QVector<RefrigerantRecord>& rows, const QString& label) {
            QVERIFY2(rows.size() > 30, qPrintable(label));
            QCOMPARE(CheckRefrigerantTableAsRead(label, rows), QString());
            for (const RefrigerantRecord& r : rows)
                latentOff += std::fabs(double(r.LatentHeat) - (double(r.VapEnthalpy) - double(r.LiqEnthalpy))) > 0.002;
            ++tables;
        };
        const int ranges[3][2] = {{-60, 60}, {-50, 0}, {-20, 50}};
        for (const Shipped& s : kShipped) {
            const QVector<State> states = shippedStates(s);
            for (const auto& range : ranges)
                for (const Digits& d : {kFour, kFive})
                    check(handbookTable(states, QLatin1String(s.name), range[0], range[1], d),
                          QStringLiteral("%1 %2…%3 °C, %4 digits").arg(QLatin1String(s.name)).arg(range[0]).arg(range[1]).arg(d.significant));
        }
        QCOMPARE(tables, 42);
        const QString nearCritical = QStringLiteral(DUVALON_TEST_DATA "/reliability/near_critical.csv");
        for (const char* fluid : {"R134a", "R407C"})
            for (const Digits& d : {kFour, kFive})
                check(handbookTable(readStates(nearCritical, QLatin1String(fluid)), QLatin1String(fluid), -60, 200, d),
                      QStringLiteral("%1 to near critical, %2 digits").arg(QLatin1String(fluid)).arg(d.significant));
        QVERIFY2(latentOff > 500, qPrintable(QString::number(latentOff)));
    }

    // duvalon-calc sizes the sample on R-404A as a handbook prints it, in both precisions.
    void duvalonCalcSizesOnAHandbookTable()
    {
        for (const Digits& d : {kFour, kFive}) {
            TempProgramFolder folder;
            QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
            const Shipped& r404a = kShipped[2];
            QVERIFY(WriteRefrigerantTable(folder.file(QLatin1String(r404a.file)),
                                          handbookTable(shippedStates(r404a), QLatin1String(r404a.name), -60, 60, d)));
            const QString copy = folder.file(QStringLiteral("CASE.DVF"));
            QVERIFY(QFile::copy(kSample, copy));
            QProcess p;
            p.setProcessEnvironment(ProgramEnvironment(folder));
            p.start(QStringLiteral(DUVALON_PROGRAM_DIR "/duvalon-calc"), {copy});
            QVERIFY(p.waitForFinished(120000));
            const QString err = QString::fromUtf8(p.readAllStandardError());
            QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, qPrintable(err));
            QVERIFY2(!p.readAllStandardOutput().isEmpty(), qPrintable(err));
        }
    }

    // Kryons opens R-22 as a handbook prints it without a word.
    void kryonsOpensAHandbookTableWithoutAWord()
    {
        TempProgramFolder dir;
        MessageCapture msgs;
        const Shipped& r22 = kShipped[0];
        QVERIFY(WriteRefrigerantTable(dir.file(QLatin1String(r22.file)),
                                      handbookTable(shippedStates(r22), QLatin1String(r22.name), -60, 60, kFour)));
        FrmRefri w;
        w.show();
        const int i = w.CboKryon->findText(QStringLiteral("R-22"));
        QVERIFY(i >= 0);
        w.CboKryon->setCurrentIndex(i);
        emit w.CboKryon->activated(i);
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.boxes().value(0).text));
        QCOMPARE(w.openTablePath(), dir.file(QLatin1String(r22.file)));
    }

    // The workbook import takes R-407C as a handbook prints it, row for row.
    void theWorkbookImportTakesAHandbookTable()
    {
        const Shipped& r407c = kShipped[5];
        const QVector<RefrigerantRecord> printed =
            handbookTable(shippedStates(r407c), QLatin1String(r407c.name), -60, 60, kFour);
        CellGrid g;
        g.set(0, 0, {WorkbookCell::Kind::Text, 0, QStringLiteral("R-407C")});
        for (int i = 0; i < printed.size(); ++i) {
            const RefrigerantRecord& r = printed[i];
            const double v[12] = {double(r.SatTemp), r.AbsPres,     r.GaugePres,   r.LiqSpecVol,
                                  r.VapSpecVol,      r.LiqDensity,  r.VapDensity,  r.LiqEnthalpy,
                                  r.VapEnthalpy,     r.LatentHeat,  r.LiqEntropy,  r.VapEntropy};
            for (int c = 0; c < 12; ++c)
                g.set(4 + i, c, {WorkbookCell::Kind::Number, v[c], {}});
        }
        QVector<RefrigerantRecord> rows;
        QString why;
        QVERIFY2(RefrigerantRowsFromWorkbook(g, QStringLiteral("r407c.xlsx"), rows, nullptr, &why), qPrintable(why));
        QCOMPARE(rows.size(), printed.size());
        QCOMPARE(rows.last().LatentHeat, printed.last().LatentHeat);
    }
};

QTEST_MAIN(TestHandbookTables)
#include "test_handbooktables.moc"
