#include "engine/totals.h"

#include "engine/calcfiles.h"
#include "engine/properties.h"
#include "engine/routes.h"

#include <QStringList>

#include <cmath>

namespace {

double round3(double v)
{
    return std::floor(1000.0 * v + 0.5) / 1000.0;
}

void requireIndexRows(EngineContext& ctx, int n)
{
    if (ctx.IndexFl.size() < n)
        ThrowCalcFailure(QStringLiteral("The index INDEXFL.@@@ of the run has %1 lines for %2 sections.")
                             .arg(ctx.IndexFl.size())
                             .arg(n));
}

} // namespace

namespace {

// The liquid at the receiver: its pressure above the atmosphere G (kPa), F the metres of
// liquid per kPa × ρ/100, and what the line may lose at most: the liquid must still reach the
// expansion valve above the evaporating pressure.
struct LiquidAtTheReceiver {
    double G = 0, F = 1, Available = 0;
};

LiquidAtTheReceiver liquidAtTheReceiver(EngineContext& ctx)
{
    const ProjectState& st = ctx.St;
    const RefrigerantTable& table = ctx.Tables.Refrigerant;
    float rho = 0, pc = 0, pe = 0;
    QString err;
    if (!InterpolateAtTemperature(table, RefrigerantColumn::LiqDensity, st.CondTemperature, rho, &err)
        || !InterpolateAtTemperature(table, RefrigerantColumn::AbsPres, st.CondTemperature, pc, &err)
        || !InterpolateAtTemperature(table, RefrigerantColumn::AbsPres, st.EvapTemperature, pe, &err))
        ThrowCalcFailure(err);
    if (rho <= 0)
        ThrowCalcFailure(QStringLiteral("The refrigerant table %1 gives no liquid density at %2 °C.")
                             .arg(table.FileName)
                             .arg(double(st.CondTemperature)));
    return {double(pc) - 98.0665, 100.0 / double(rho), double(pc) - double(pe)};
}

// Every route from the receiver to an air cooler: `visit(route, D, R, liquid)` with its
// sections, their pressure drop D and the static head R of their risers (kPa).
template <class Visit>
void forEachLiquidRoute(EngineContext& ctx, Visit&& visit)
{
    const int n = int(ctx.Ldr.size());
    requireIndexRows(ctx, n);
    LiquidAtTheReceiver liquid;
    bool first = true;
    for (int r = 1; r <= n; ++r) {
        if (!IndexIsEndSection(ctx.IndexFl, r))
            continue;
        double D = 0, R = 0;
        const QVector<int> route = SplitRoute(IndexCell(ctx.IndexFl, r, 7));
        for (int m : route) {
            const CalcRecord& rec = ctx.lineRecord(3, m);
            D += rec.PresDrop;
            R += rec.RiserLength;
        }
        if (first)
            liquid = liquidAtTheReceiver(ctx);
        first = false;
        if (R != 0)
            R = R / liquid.F;
        visit(route, D, R, liquid);
    }
}

} // namespace

bool LiquidRoutesWithinThePlant(EngineContext& ctx)
{
    bool within = true;
    forEachLiquidRoute(ctx, [&](const QVector<int>&, double D, double R, const LiquidAtTheReceiver& liquid) {
        within = within && D + R <= liquid.Available;
    });
    return within;
}

void ComputeLiquidTotals(EngineContext& ctx)
{
    ProjectState& st = ctx.St;
    st.NetworkSubCooling = 0;
    st.NetworkPresDrop = 0;
    const RefrigerantTable& table = ctx.Tables.Refrigerant;
    double available = 0;
    QStringList overLines;
    forEachLiquidRoute(ctx, [&](const QVector<int>& route, double D, double R, const LiquidAtTheReceiver& liquid) {
        available = liquid.Available;
        if (!(D + R <= available)) {
            QStringList names;
            for (int m : route)
                names << ctx.lineRecord(3, m).SectionName.trimmed();
            overLines << QStringLiteral("Air cooler %1 (sections %2): the liquid loses %3 kPa, %4 kPa of it the "
                                        "static head of its risers")
                             .arg(names.value(0), names.join(QStringLiteral(", ")), QString::number(D + R, 'f', 1),
                                  QString::number(R, 'f', 1));
            return;
        }
        const double p2 = liquid.G - (D + R);
        const double pa = p2 + 98.0665;
        float t2 = 0;
        QString err;
        if (!TemperatureAtPressure(table, pa, st.CondTemperature, t2, &err))
            ThrowCalcFailure(err);
        const double T2 = round3(t2);
        double sub = round3(double(st.CondTemperature) - T2);
        if (st.CondTempUnit == 2)
            sub = sub * 9.0 / 5.0;
        if (st.NetworkSubCooling < float(sub))
            st.NetworkSubCooling = float(sub);
        if (st.NetworkPresDrop < float(D))
            st.NetworkPresDrop = float(D);
    });
    if (!overLines.isEmpty()) {
        // No expansion is left at the air cooler: the line is not sized.
        overLines.prepend(QStringLiteral("The liquid line cannot be sized: these liquid routes lose more than the "
                                         "%1 kPa between the condensing and the evaporating pressure, and no pressure "
                                         "is left for the expansion:")
                              .arg(QString::number(available, 'f', 1)));
        overLines << QStringLiteral("Shorter liquid lines or lower liquid risers would let the project be sized.");
        ThrowCalcFailure(overLines.join(QLatin1Char('\n')), StatusNoTubeLargeEnough);
    }
    WriteIdrFile(ctx, ctx.SecondRiserInside);
}

void ComputeSuctionPenalty(EngineContext& ctx)
{
    ProjectState& st = ctx.St;
    st.NetworkPenalty = 0;
    float& worst = ctx.DropBudget; // the least drop left at an air-cooler section
    worst = 0;
    const int n = int(ctx.Sdr.size());
    st.SectionCount = qint16(n);
    requireIndexRows(ctx, n);
    int k = 0;
    for (int r = 1; r <= n; ++r) {
        if (!IndexIsEndSection(ctx.IndexFl, r))
            continue;
        ++k;
        const CalcRecord& rec = ctx.lineRecord(1, EngineTextToInt(IndexCell(ctx.IndexFl, r, 1)));
        if (k == 1)
            worst = rec.AvaiTemp;
        if (worst > rec.AvaiTemp)
            worst = rec.AvaiTemp;
    }
    // The design drop is in kelvin while the run lasts, whatever unit it was entered in.
    st.NetworkPenalty = st.DesignTempDrop - worst;
    WriteIdrFile(ctx, ctx.SecondRiserInside);
}
