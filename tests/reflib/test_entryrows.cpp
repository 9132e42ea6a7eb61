// A new refrigerant entered row by row from a handbook in °F and in other units: the window's
// own judgement of a row replayed over many tables (every shipped refrigerant, rows 1 to 8 °F
// apart, three, four and six digits, SI, psia and kgf/cm², densities or volumes typed) and
// filled out to whole degrees as the end of the entry does; what it still refuses; the values
// it works out against the rule they are read by; and a damaged density named by its own
// column, by the opening of a table and by the workbook import.
#include "common/helpers.h"
#include "project/tablecheck.h"
#include "reflib/refedits.h"
#include "reflib/reffields.h"
#include "reflib/reftables.h"
#include "reflib/handbookrows.h"
#include "support/testsupport.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using namespace handbookrows;

RefBoxNames boxNames()
{
    RefBoxNames names;
    for (int k = 0; k < kRefBoxes; ++k)
        names[k] = QStringLiteral("box %1").arg(k + 1);
    return names;
}

// The rows an entry stores, typed every `step` °F from `from` to `to`, as the window judges
// each before it stores it; `refusal` says the first row refused ("" when every row was stored).
struct Entry {
    QVector<RefrigerantRecord> rows;
    QVector<double> celsius;
    QVector<RefBoxTexts> texts; // the boxes of each row as typed
    QString refusal;
    int box = 0;
};

Entry enter(const QVector<RefrigerantRecord>& source, const RefInputFactors& f, bool volumes, int step, int from,
            int to, int digits, const std::function<void(int, RefBoxTexts&)>& damage = {})
{
    Entry e;
    const QString name = QStringLiteral("R-TYPED");
    for (int t = from; t <= to; t += step) {
        RefBoxTexts x = typedRow(source, f, volumes, t, digits);
        if (damage)
            damage(t, x);
        RefrigerantRecord row;
        double celsius = 0;
        const RefRowCheck c =
            JudgeEntryRow(QStringLiteral("R0009.tbl"), e.rows, e.celsius, x, f, volumes, name, boxNames(), row, celsius);
        if (!c.ok()) {
            e.refusal = QStringLiteral("the row of %1 °F, box %2: %3").arg(t).arg(c.box).arg(c.message);
            e.box = c.box;
            return e;
        }
        row.RefKind = name; // as the row store names it
        e.rows << row;
        e.celsius << celsius;
        e.texts << x;
    }
    return e;
}

} // namespace

class TestEntryRows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Separators().DecimalChar = '.';
        Separators().ThousandsChar = ',';
    }

    // Every table a user types from a handbook in °F, row by row, is stored to its last row and
    // read, filled out to whole degrees, as Kryons and duvalon-calc read a table: each shipped
    // refrigerant, rows 1 to 8 °F apart from -40 to 120 °F, six significant digits (three where
    // the rows are at least 4 °F apart: closer, three digits of a pressure near 300 psia print
    // two rows alike, which no handbook does), in the three families of units, densities or
    // volumes typed. The whole degrees keep the refrigerant's own values.
    void everyTableTypedInFahrenheitIsStoredAndRead()
    {
        int tables = 0, straightLines = 0;
        QStringList faults;
        for (const char* file : kShippedTables) {
            const QVector<RefrigerantRecord> source = shipped(file);
            QVERIFY2(source.size() == 121, file);
            for (const Units& u : kUnits)
                for (bool volumes : {false, true})
                    for (int step = 1; step <= 8; ++step)
                        for (int digits : {3, 4, 6}) {
                            if (digits == 3 && step < 4)
                                continue;
                            ++tables;
                            const QString label = QStringLiteral("%1 (%2) every %3 °F, %4 digits, %5 %6")
                                                      .arg(source.first().RefKind.trimmed(), QLatin1String(file))
                                                      .arg(step)
                                                      .arg(digits)
                                                      .arg(QLatin1String(u.name),
                                                           volumes ? QStringLiteral("volumes") : QStringLiteral("densities"));
                            const RefInputFactors f = factorsOf(u);
                            const Entry e = enter(source, f, volumes, step, -40, 120, digits);
                            if (!e.refusal.isEmpty()) {
                                faults << label + QStringLiteral(": ") + e.refusal;
                                continue;
                            }
                            // Filled out as the end of the entry fills it: the whole degrees
                            // to the digits typed around them, read as every other table.
                            QString bad;
                            bool toTypedDigits = true;
                            const QVector<RefrigerantRecord> filled = FilledEntryRows(
                                QStringLiteral("R0009.tbl"), e.rows, e.celsius, e.texts, f, volumes, &bad, &toTypedDigits);
                            straightLines += toTypedDigits ? 0 : 1;
                            if (!bad.isEmpty()) {
                                faults << label + QStringLiteral(", filled out: ") + bad;
                                continue;
                            }
                            // -40 °F is -40 °C; the last whole degree below the last row typed.
                            const int lastF = -40 + (160 / step) * step;
                            const int last = int(std::floor((lastF - 32) * 5.0 / 9.0));
                            if (filled.first().SatTemp != -40 || filled.last().SatTemp != last) {
                                faults << label + QStringLiteral(": the whole degrees run from %1 to %2 °C")
                                                      .arg(filled.first().SatTemp)
                                                      .arg(filled.last().SatTemp);
                                continue;
                            }
                            // Against the refrigerant's own table: the straight lines of the
                            // builder over 8 °F and three digits stay within 1.5 %.
                            for (const RefrigerantRecord& r : filled) {
                                const RefrigerantRecord& own = source[r.SatTemp - source.first().SatTemp];
                                const double off = std::fabs(double(r.AbsPres) / double(own.AbsPres) - 1);
                                if (off > 0.015) {
                                    faults << label + QStringLiteral(": %1 kPa at %2 °C, the refrigerant's %3 kPa")
                                                          .arg(double(r.AbsPres))
                                                          .arg(r.SatTemp)
                                                          .arg(double(own.AbsPres));
                                    break;
                                }
                            }
                        }
        }
        QCOMPARE(tables, 8 * 3 * 2 * (8 + 8 + 5));
        qInfo("Of %d tables, %d are filled out on the straight lines' six decimals, the rest to the digits typed",
              tables, straightLines);
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 of %2 tables: ").arg(faults.size()).arg(tables)
                                              + faults.mid(0, 5).join(QLatin1String("\n"))));
    }

    // What the entry still refuses in °F: a pressure off the curve of the rows typed before it
    // (named in its box), and a row not 1 °F warmer than the last.
    void damagedRowsTypedInFahrenheitAreRefused()
    {
        const QVector<RefrigerantRecord> r404a = shipped("R0003.tbl");
        const RefInputFactors psia = factorsOf(kUnits[1]);
        const Entry off = enter(r404a, psia, false, 4, -40, 120, 6, [&](int t, RefBoxTexts& x) {
            if (t == 20) {
                x[1] = printed(x[1].toDouble() * 1.03, 6);
                x[2] = GaugeTextFor(x[1], psia[1], psia[2]);
            }
        });
        QCOMPARE(off.box, 2);
        QVERIFY2(off.refusal.startsWith(QStringLiteral("the row of 20 °F")) && off.refusal.contains(QStringLiteral("off the curve")),
                 qPrintable(off.refusal));
        QVERIFY2(off.refusal.contains(QStringLiteral("°C and ")), qPrintable(off.refusal));

        const Entry again = enter(r404a, psia, false, 1, -40, -39, 6, [&](int t, RefBoxTexts& x) {
            if (t == -39)
                x[0] = QStringLiteral("-40");
        });
        QCOMPARE(again.box, 1);
        QVERIFY2(again.refusal.contains(QStringLiteral("The temperature -40 °F does not rise above the -40 °F of the last "
                                                       "row: every row must be at least 1 °F warmer")),
                 qPrintable(again.refusal));
    }

    // Densities typed in lb/ft³ (and volumes in ft³/lb): the partner the entry works out, the
    // gauge pressure and the latent heat pass the rule of a stored row for every row of R-404A,
    // at their own digits.
    void derivedValuesPassTheRuleTheyAreReadBy()
    {
        const QVector<RefrigerantRecord> r404a = shipped("R0003.tbl");
        for (bool volumes : {false, true}) {
            const Entry e = enter(r404a, factorsOf(kUnits[1]), volumes, 2, -40, 120, 7);
            QVERIFY2(e.refusal.isEmpty(), qPrintable(e.refusal));
            for (const RefrigerantRecord& r : e.rows) {
                QCOMPARE(CheckRefrigerantRowAmong(QStringLiteral("R0009.tbl"), r.RecordID, r, nullptr, nullptr), QString());
                QVERIFY(std::fabs(double(r.VapSpecVol) * double(r.VapDensity) - 1) <= 6e-7);
                QVERIFY(std::fabs(double(r.AbsPres) - double(r.GaugePres) - 98.0665) <= 1e-3);
            }
        }
    }

    // A vapour density damaged above its liquid's is named by its own column (the liquid's
    // keeps its order against its neighbours), and a liquid density damaged below its vapour's
    // by its column: by the opening of a table and by the workbook import, for every shipped
    // refrigerant and every tenth row.
    void aDensityOutOfOrderIsNamedByItsOwnColumn()
    {
        int cases = 0;
        for (const char* file : kShippedTables) {
            const QVector<RefrigerantRecord> source = shipped(file);
            for (int i = 0; i < source.size(); i += 10)
                for (bool vapour : {true, false}) {
                    QVector<RefrigerantRecord> rows = source;
                    RefrigerantRecord& r = rows[i];
                    if (vapour)
                        r.VapDensity = r.LiqDensity * 1.5f;
                    else
                        r.LiqDensity = r.VapDensity * 0.5f;
                    const QString column = vapour ? QStringLiteral("VapDensity") : QStringLiteral("LiqDensity");
                    const QString read = CheckRefrigerantTableAsRead(QLatin1String(file), rows);
                    QVERIFY2(read.contains(QStringLiteral("row %1 (%2 °C), column %3: ").arg(i + 1).arg(r.SatTemp).arg(column)),
                             qPrintable(read));
                    // The rule as the import takes a table row by row, naming the cell by its column.
                    QString named;
                    QVERIFY(!CheckRefrigerantRowOfTable(QLatin1String(file), rows, i, &named).isEmpty());
                    QCOMPARE(named, column);
                    ++cases;
                }
        }
        QCOMPARE(cases, 8 * 13 * 2);
    }
};

QTEST_MAIN(TestEntryRows)
#include "test_entryrows.moc"
