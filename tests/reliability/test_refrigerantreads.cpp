// Refrigerant tables as they are read. A table as a handbook prints it: every value rounded to
// the digits printed (four or five significant digits, enthalpies to 0.1 or 0.01 kJ/kg), the
// latent heat rounded from the unrounded difference and the gauge pressure from the unrounded
// absolute pressure, so that neither is the difference of the printed figures. Made here from
// real values: the source CSVs of the shipped tables (data/tables) and rows up to near the
// critical point (tests/data/reliability/near_critical.csv, from make_near_critical.py). Each
// must be read by the table check the calculation, Kryons' opening and the workbook import
// share; one each also through duvalon-calc, Kryons and the import. Rows typed into Kryons'
// entry in every unit it offers, with the values it works out, and tables its one-degree
// builder fills out, are read too. A damaged value in the first, a middle or the last row:
// refused by row and column on Kryons' opening and by cell in the import (the same values
// through duvalon-calc are in tests/data/reliability/cases.tsv), and by its box when Kryons
// would store it.
#include "common/helpers.h"
#include "common/workbook/workbookreader.h"
#include "project/refrigerantrecord.h"
#include "project/tablecheck.h"
#include "reflib/frmrefri.h"
#include "reflib/refedits.h"
#include "reflib/refimport.h"
#include "reflib/reffields.h"
#include "support/testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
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

// The shipped R-404A table (-60 ... 60 °C) as the build wrote it.
QVector<RefrigerantRecord> shippedR404A()
{
    QVector<RefrigerantRecord> rows;
    ReadRefrigerantTable(QStringLiteral(DUVALON_PROGRAM_DIR "/R0003.tbl"), rows);
    return rows;
}

// A damaged value in a row of R-404A: an absolute pressure (its gauge pressure worked out from
// it, as the editor does) or a gauge pressure, and what the refusal names.
void damagedRows()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("gauge");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("cell");
    QTest::newRow("first pressure 1e-40") << 0 << false << 1e-40f << "row 1 (-60 °C), column AbsPres: 9.999946e-41 is off"
                                          << "cell B5 gives 9.999946e-41, which is off";
    QTest::newRow("middle pressure 1e29") << 60 << false << 1e29f << "row 61 (0 °C), column AbsPres: 1e+29 is off"
                                          << "cell B65 gives 1e+29, which is off";
    QTest::newRow("last pressure 30 % high") << 120 << false << 3733.5f
                                             << "row 121 (60 °C), column AbsPres: 3733.5 is off"
                                             << "cell B125 gives 3733.5, which is off";
    // (The import refuses 1e30 by its range, naming the cell.)
    QTest::newRow("first gauge 1e30") << 0 << true << 1e30f
                                      << "row 1 (-60 °C), column GaugePres: 1e+30 is not the absolute pressure 47.457 less"
                                      << "cell C5 holds 1e+30";
    QTest::newRow("last gauge sign flipped") << 120 << true << -2773.1525f
                                             << "row 121 (60 °C), column GaugePres: -2773.153 is not the absolute"
                                             << "cell C125 gives -2773.153, which is not the absolute";
}

QVector<RefrigerantRecord> damaged(int row, bool gauge, float value)
{
    QVector<RefrigerantRecord> rows = shippedR404A();
    if (rows.size() != 121)
        return {};
    if (gauge) {
        rows[row].GaugePres = value;
    } else {
        rows[row].AbsPres = value;
        rows[row].GaugePres = float(double(value) - 98.0665);
    }
    return rows;
}

CellGrid workbookOf(const QVector<RefrigerantRecord>& rows, const QString& name)
{
    CellGrid g;
    g.set(0, 0, {WorkbookCell::Kind::Text, 0, name});
    for (int i = 0; i < rows.size(); ++i) {
        const RefrigerantRecord& r = rows[i];
        const double v[12] = {double(r.SatTemp), r.AbsPres,    r.GaugePres,  r.LiqSpecVol, r.VapSpecVol, r.LiqDensity,
                              r.VapDensity,      r.LiqEnthalpy, r.VapEnthalpy, r.LatentHeat, r.LiqEntropy, r.VapEntropy};
        for (int c = 0; c < 12; ++c)
            g.set(4 + i, c, {WorkbookCell::Kind::Number, v[c], {}});
    }
    return g;
}

// Shows Kryons' window and chooses the refrigerant `name` in its list, as a click does; false
// when the list does not hold it.
bool openIn(FrmRefri& w, const QString& name)
{
    w.show();
    const int i = w.CboKryon->findText(name);
    if (i < 0)
        return false;
    w.CboKryon->setCurrentIndex(i);
    emit w.CboKryon->activated(i);
    return true;
}

} // namespace

class TestRefrigerantReads : public QObject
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
                          QStringLiteral("%1 %2…%3 °C, %4 digits")
                              .arg(QLatin1String(s.name))
                              .arg(range[0])
                              .arg(range[1])
                              .arg(d.significant));
        }
        QCOMPARE(tables, 42);
        const QString nearCritical = QStringLiteral(DUVALON_TEST_DATA "/reliability/near_critical.csv");
        for (const char* fluid : {"R134a", "R407C"})
            for (const Digits& d : {kFour, kFive})
                check(handbookTable(readStates(nearCritical, QLatin1String(fluid)), QLatin1String(fluid), -60, 200, d),
                      QStringLiteral("%1 to near critical, %2 digits").arg(QLatin1String(fluid)).arg(d.significant));
        QVERIFY2(latentOff > 500, qPrintable(QString::number(latentOff)));
    }

    // R-22 typed into the entry of a new refrigerant as a handbook in each unit prints it (five
    // significant digits), in every unit of pressure, gauge pressure, volume, density and
    // enthalpy, volumes or densities typed: with the gauge pressure, the partner of each volume
    // and the latent heat worked out as the entry's boxes work them out, every table is read.
    void rowsTypedInEveryUnitAreRead()
    {
        Separators().DecimalChar = '.';
        Separators().ThousandsChar = ',';
        const float pressure[] = {1, 98.0665f, 0.00980665f, 6.894757f};
        const float volume[] = {1, 0.06242796f};
        const float density[] = {1, 16.018463f};
        const float enthalpy[] = {1, 4.186833f, 2.326f};
        const QVector<State> states = shippedStates(kShipped[0]);
        auto typed = [](double v, float factor) { return NumberToText(significant(v / double(factor), 5)); };
        int tables = 0;
        for (float fa : pressure)
            for (float fg : pressure)
                for (float fv : volume)
                    for (float fd : density)
                        for (float fh : enthalpy)
                            for (bool volumesTyped : {true, false}) {
#ifdef DUVALON_SANITIZED_BUILD
                                // Under the sanitizers every third combination: the optimised
                                // pass reads them all.
                                if (tables++ % 3 != 0)
                                    continue;
#else
                                ++tables;
#endif
                                const RefInputFactors f{1, fa, fg, fv, fv, fd, fd, fh, fh, fh, 1, 1};
                                QVector<RefrigerantRecord> rows;
                                for (const State& st : states) {
                                    RefBoxTexts t;
                                    t[0] = QString::number(st.t);
                                    t[1] = typed(st.p, fa);
                                    t[2] = GaugeTextFor(t[1], fa, fg);
                                    if (volumesTyped) {
                                        t[3] = typed(1 / st.rhoL, fv);
                                        t[4] = typed(1 / st.rhoV, fv);
                                        QVERIFY(ReciprocalTextFor(t[3], t[5], fv, fd));
                                        QVERIFY(ReciprocalTextFor(t[4], t[6], fv, fd));
                                    } else {
                                        t[5] = typed(st.rhoL, fd);
                                        t[6] = typed(st.rhoV, fd);
                                        QVERIFY(ReciprocalTextFor(t[5], t[3], fd, fv));
                                        QVERIFY(ReciprocalTextFor(t[6], t[4], fd, fv));
                                    }
                                    t[7] = typed(st.hL, fh);
                                    t[8] = typed(st.hV, fh);
                                    t[9] = LatentTextFor(t[7], t[8], true);
                                    t[10] = typed(st.sL, 1);
                                    t[11] = typed(st.sV, 1);
                                    RefrigerantRecord r;
                                    QVERIFY(ReadRefTexts(t, int(rows.size()) + 1, QStringLiteral("R-TYPED"), f, r));
                                    rows << r;
                                }
                                const QString label = QStringLiteral("R0009.tbl (factors %1 %2 %3 %4 %5, %6 typed)")
                                                          .arg(fa).arg(fg).arg(fv).arg(fd).arg(fh)
                                                          .arg(volumesTyped ? QStringLiteral("volumes")
                                                                            : QStringLiteral("densities"));
                                QCOMPARE(CheckRefrigerantTableAsRead(label, rows), QString());
                            }
        QCOMPARE(tables, 384);
    }

    // A table typed every 5 … 60 K (the shipped values at those degrees) and filled out to whole
    // degrees by the one-degree builder, whose straight lines bend where two meet: read, for
    // every shipped refrigerant.
    void tablesFilledOutByTheBuilderAreRead()
    {
        for (const Shipped& s : kShipped)
            for (int step : {5, 10, 20, 30, 60}) {
                const QVector<RefrigerantRecord> shipped =
                    handbookTable(shippedStates(s), QLatin1String(s.name), -60, 60, Digits{7, 3, 98.0665});
                QVector<RefrigerantRecord> typed;
                for (const RefrigerantRecord& r : shipped)
                    if ((r.SatTemp + 60) % step == 0)
                        typed << r;
                const QVector<RefrigerantRecord> filled = OneDegreeRows(typed);
                QCOMPARE(filled.size(), 121);
                const QString label = QStringLiteral("%1 every %2 K").arg(QLatin1String(s.name)).arg(step);
                QCOMPARE(CheckRefrigerantTableAsRead(label, filled), QString());
            }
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
        QVERIFY(openIn(w, QStringLiteral("R-22")));
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.boxes().value(0).text));
        QCOMPARE(w.openTablePath(), dir.file(QLatin1String(r22.file)));
    }

    // The workbook import takes R-407C as a handbook prints it, row for row.
    void theWorkbookImportTakesAHandbookTable()
    {
        const Shipped& r407c = kShipped[5];
        const QVector<RefrigerantRecord> printed =
            handbookTable(shippedStates(r407c), QLatin1String(r407c.name), -60, 60, kFour);
        const CellGrid g = workbookOf(printed, QStringLiteral("R-407C"));
        QVector<RefrigerantRecord> rows;
        QString why;
        QVERIFY2(RefrigerantRowsFromWorkbook(g, QStringLiteral("r407c.xlsx"), rows, nullptr, &why), qPrintable(why));
        QCOMPARE(rows.size(), printed.size());
        QCOMPARE(rows.last().LatentHeat, printed.last().LatentHeat);
    }

    // Kryons opening a table with a damaged value says it by row and column, shows the table as
    // it is, and writes nothing.
    void kryonsSaysADamagedRow_data() { damagedRows(); }
    void kryonsSaysADamagedRow()
    {
        QFETCH(int, row);
        QFETCH(bool, gauge);
        QFETCH(float, value);
        QFETCH(QString, named);
        TempProgramFolder dir;
        MessageCapture msgs;
        const QString path = dir.file(QStringLiteral("R0003.tbl"));
        QVERIFY(WriteRefrigerantTable(path, damaged(row, gauge, value)));
        const QByteArray before = FileBytes(path);
        FrmRefri w;
        QVERIFY(openIn(w, QStringLiteral("R-404A")));
        QCOMPARE(msgs.boxes().size(), 1);
        const QString said = msgs.boxes().first().text;
        QVERIFY2(said.startsWith(QStringLiteral("The table \"R0003.tbl\", ") + named), qPrintable(said));
        QVERIFY(said.contains(QStringLiteral("nothing in it was changed")));
        QCOMPARE(w.openTablePath(), path);
        w.close();
        QCOMPARE(FileBytes(path), before);
    }

    // A first-row pressure typed a tenth of what it is is refused as the row is stored, by its
    // box, and the table keeps its row.
    void kryonsRefusesStoringAPressureOffTheCurve()
    {
        TempProgramFolder dir;
        MessageCapture msgs;
        const QString path = dir.file(QStringLiteral("R0001.tbl"));
        QVERIFY(QFile::copy(QStringLiteral(DUVALON_PROGRAM_DIR "/R0001.tbl"), path));
        const QByteArray before = FileBytes(path);
        FrmRefri w;
        QVERIFY(openIn(w, QStringLiteral("R-22")));
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.boxes().value(0).text));
        w.ChkAutoSave->setChecked(true);
        w.Box[1]->setFocus();
        w.Box[1]->selectAll();
        QTest::keyClicks(w.Box[1], QStringLiteral("3.75"));
        QTest::mouseClick(w.CmdNext, Qt::LeftButton);
        QCOMPARE(msgs.boxes().size(), 1);
        const QString said = msgs.boxes().first().text;
        QVERIFY2(said.startsWith(QStringLiteral("The table \"R0001.tbl\", row 1, \"")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral(": 3.75 is off the curve of the saturation pressures after it")), qPrintable(said));
        QVERIFY(said.contains(QStringLiteral("The row is not stored.")));
        QCOMPARE(FileBytes(path), before);
    }

    // The workbook import refuses the same values by their cells, and keeps no rows.
    void theImportRefusesADamagedRowByCell_data() { damagedRows(); }
    void theImportRefusesADamagedRowByCell()
    {
        QFETCH(int, row);
        QFETCH(bool, gauge);
        QFETCH(float, value);
        QFETCH(QString, cell);
        QVector<RefrigerantRecord> rows;
        QString why;
        QVERIFY(!RefrigerantRowsFromWorkbook(workbookOf(damaged(row, gauge, value), QStringLiteral("R-404X")),
                                             QStringLiteral("r404x.xlsx"), rows, nullptr, &why));
        QVERIFY2(why.contains(cell), qPrintable(why));
        QVERIFY(rows.isEmpty());
    }
};

QTEST_MAIN(TestRefrigerantReads)
#include "test_refrigerantreads.moc"
