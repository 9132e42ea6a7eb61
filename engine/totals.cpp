#include "engine/totals.h"

#include "engine/calcfiles.h"
#include "engine/properties.h"
#include "engine/routes.h"

#include <QStringList>

#include <algorithm>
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

LiquidAtTheReceiver liquidAtTheReceiver(const RefrigerantTable& table, const ProjectState& st)
{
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

// Every route of the run's liquid line from an air cooler to the receiver (the saved suction
// index "INDEXFL.@@@" serves the liquid line). The sections' names only with `named`: only a
// message asks for them.
QVector<LiquidRouteLoss> liquidRoutesOfTheRun(EngineContext& ctx, bool named)
{
    const int n = int(ctx.Ldr.size());
    requireIndexRows(ctx, n);
    QVector<LiquidRouteLoss> routes;
    for (int r = 1; r <= n; ++r) {
        if (!IndexIsEndSection(ctx.IndexFl, r))
            continue;
        LiquidRouteLoss route;
        ForEachIndexRouteSection(ctx, r, [&](int m) {
            const CalcRecord& rec = ctx.lineRecord(3, m);
            route.PresDrop += rec.PresDrop;
            route.RiserLength += rec.RiserLength;
            if (named)
                route.Names << rec.SectionName.trimmed();
        });
        routes << route;
    }
    return routes;
}

// The route loses more than the plant has between the condensing and the evaporating pressure.
bool overThePlant(const LiquidRouteLoss& route, const LiquidAtTheReceiver& liquid)
{
    return !(route.PresDrop + route.RiserLength / liquid.F <= liquid.Available);
}

// Some route of `routes` loses more than the plant has.
bool anyOverThePlant(EngineContext& ctx, const QVector<LiquidRouteLoss>& routes)
{
    if (routes.isEmpty())
        return false;
    const LiquidAtTheReceiver liquid = liquidAtTheReceiver(ctx.Tables.Refrigerant, ctx.St);
    return std::any_of(routes.cbegin(), routes.cend(),
                       [&](const LiquidRouteLoss& route) { return overThePlant(route, liquid); });
}

} // namespace

LiquidTotals LiquidTotalsOfRoutes(const RefrigerantTable& table, const ProjectState& st,
                                  const QVector<LiquidRouteLoss>& routes)
{
    LiquidTotals out;
    if (routes.isEmpty())
        return out;
    const LiquidAtTheReceiver liquid = liquidAtTheReceiver(table, st);
    QStringList overLines;
    for (const LiquidRouteLoss& route : routes) {
        const double D = route.PresDrop;
        const double R = route.RiserLength / liquid.F;
        if (overThePlant(route, liquid)) {
            overLines << QStringLiteral("Air cooler %1 (sections %2): the liquid loses %3 kPa, %4 kPa of it the "
                                        "static head of its risers")
                             .arg(route.Names.value(0), route.Names.join(QStringLiteral(", ")),
                                  QString::number(D + R, 'f', 1), QString::number(R, 'f', 1));
            continue;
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
        if (out.SubCooling < float(sub))
            out.SubCooling = float(sub);
        if (out.PresDrop < float(D))
            out.PresDrop = float(D);
    }
    if (!overLines.isEmpty()) {
        // No expansion is left at the air cooler: the line is not sized.
        overLines.prepend(QStringLiteral("The liquid line cannot be sized: these liquid routes lose more than the "
                                         "%1 kPa between the condensing and the evaporating pressure, and no pressure "
                                         "is left for the expansion:")
                              .arg(QString::number(liquid.Available, 'f', 1)));
        overLines << QStringLiteral("Shorter liquid lines or lower liquid risers would let the project be sized.");
        ThrowCalcFailure(overLines.join(QLatin1Char('\n')), StatusNoTubeLargeEnough);
    }
    return out;
}

bool LiquidRoutesWithinThePlant(EngineContext& ctx)
{
    return !anyOverThePlant(ctx, liquidRoutesOfTheRun(ctx, false));
}

void ComputeLiquidTotals(EngineContext& ctx)
{
    ProjectState& st = ctx.St;
    st.NetworkSubCooling = 0;
    st.NetworkPresDrop = 0;
    QVector<LiquidRouteLoss> routes = liquidRoutesOfTheRun(ctx, false);
    // The routes the refusal names are walked again for their sections' names.
    if (anyOverThePlant(ctx, routes))
        routes = liquidRoutesOfTheRun(ctx, true);
    const LiquidTotals totals = LiquidTotalsOfRoutes(ctx.Tables.Refrigerant, st, routes);
    st.NetworkSubCooling = totals.SubCooling;
    st.NetworkPresDrop = totals.PresDrop;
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
