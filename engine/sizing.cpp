#include "engine/sizing.h"

#include "engine/calcfiles.h"
#include "engine/charge.h"
#include "engine/conversions.h"
#include "engine/flows.h"
#include "engine/linewalk.h"
#include "engine/oilminimum.h"
#include "engine/partialload.h"
#include "engine/pseudorisers.h"
#include "engine/risers.h"
#include "engine/routes.h"
#include "engine/scopedvalue.h"
#include "engine/sidefiles.h"
#include "engine/totals.h"
#include "engine/tubeselect.h"
#include "engine/auxsizing.h"
#include "engine/budgets.h"
#include "engine/engineui.h"
#include "platform/messages.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

QString padLeft3(const QString& s)
{
    return s.size() >= 3 ? s : QString(3 - s.size(), QLatin1Char(' ')) + s;
}

} // namespace

// ---------------------------------------------------------------------------
// Wrappers of the tube selection and the riser sizing

void RunSelectTube(EngineContext& ctx, int kind, CalcRecord& rec, const LiquidRoute& route,
                   std::optional<double> allowanceBase)
{
    SelectionContext sc;
    sc.Tables = &ctx.Tables;
    sc.Index = &ctx.Index;
    sc.LineRecords = &ctx.lineFile(kind);
    sc.Charge = [&ctx](const CalcRecord& r, int k) { return ComputeSectionCharge(r, ctx.chargeDensity(k)); };
    sc.RiserMode = ctx.RiserMode;
    sc.RecheckMode = ctx.RecheckMode;
    sc.DropBudget = &ctx.DropBudget;
    sc.Route = route;
    sc.RouteAllowance = allowanceBase.has_value();
    sc.AllowanceBase = allowanceBase.value_or(0.0);
    QString err;
    if (!SelectTube(kind, rec, ctx.St, sc, &err))
        ThrowCalcFailure(err);
}

namespace {

// What the riser sizing reads of the run; `index` the index table of the suction line.
RiserContext RiserContextOf(EngineContext& ctx, const SectionIndexTable& index)
{
    RiserContext rc;
    rc.Tables = &ctx.Tables;
    rc.Units = &ctx.Units;
    rc.Index = &index;
    rc.Suction = &ctx.Sdr;
    rc.SuctionRisers = &ctx.Slr;
    rc.PartialRatio = ctx.PartialRatio;
    rc.PartialEvapTempC = ctx.PartialEvapTempC;
    return rc;
}

} // namespace

void RunSizeRiser(EngineContext& ctx, int kind, CalcRecord& rec, bool* oilNotAssured, const QString& recheckNominal)
{
    RiserContext rc = RiserContextOf(ctx, ctx.Index);
    rc.OilNotAssured = oilNotAssured;
    rc.RecheckNominal = recheckNominal;
    rc.RecheckMode = ctx.RecheckMode;
    rc.PartialRatio = ctx.PartialRatio;
    rc.PartialEvapTempC = ctx.PartialEvapTempC;
    rc.DropBudget = &ctx.DropBudget;
    QString err;
    if (!SizeRiser(kind, rec, ctx.St, rc, &err))
        ThrowCalcFailure(err);
}

// ---------------------------------------------------------------------------
// Driver

namespace {

void rewriteLineIndex(EngineContext& ctx, int kind)
{
    QVector<IndexLine>& lines = kind == 1 ? ctx.Sdx : ctx.Ldx;
    lines.clear();
    lines.reserve(ctx.Index.size());
    for (int r = 1; r <= ctx.Index.size(); ++r) {
        IndexCell(ctx.Index, r, 1) += QLatin1Char(' ');
        lines.append(IndexLine{IndexCell(ctx.Index, r, 1), IndexCell(ctx.Index, r, 2), IndexCell(ctx.Index, r, 3),
                               IndexCell(ctx.Index, r, 4)});
    }
}

void buildRoutes(EngineContext& ctx)
{
    SectionIndexTable& t = ctx.Index;
    const int n = int(t.size());
    QHash<int, int> rowByNumber;
    for (int r = 1; r <= n; ++r) {
        const int num = EngineTextToInt(IndexCell(t, r, 1));
        if (!rowByNumber.contains(num))
            rowByNumber.insert(num, r);
    }
    // Each row's step on a route: the section it feeds, as the route writes it (three
    // characters), and read as a number.
    QVector<QString> stepText(n + 1);
    QVector<int> stepNumber(n + 1, 0);
    for (int r = 1; r <= n; ++r) {
        stepText[r] = padLeft3(QStringView(IndexCell(t, r, 3)).right(3).trimmed().toString());
        stepNumber[r] = EngineTextToInt(stepText[r]);
    }
    // Where a route goes on after the step of a row: the row of the section it feeds, unless
    // that is section 1. Every row's way to section 1 is followed once (made: 0 not yet, 1 on
    // the chain being followed, 2 done); a row met again on it is a loop.
    const auto endsAtOne = [&](int at) { return stepText[at] == QLatin1String("  1") || stepNumber[at] == 1; };
    EngineContext::IndexRoutes& routes = ctx.IndexFlRoutes;
    routes.Own = QVector<int>(n + 1, 0);
    routes.StepText = stepText;
    routes.Step = stepNumber;
    routes.Next = QVector<int>(n + 1, 0);
    QVector<char> made(n + 1, 0);
    QVector<int> chain;
    for (int r = 1; r <= n; ++r) {
        IndexCell(t, r, 7).clear();
        if (r == 1)
            continue;
        const QString& name = IndexCell(t, r, 3);
        const QStringView own = QStringView(name).left(3);
        routes.Own[r] = EngineTextToInt(own);
        if (QStringView(name).right(3) == QLatin1String("1  "))
            continue;
        chain.clear();
        int at = r;
        while (!endsAtOne(at) && made[at] != 2) {
            const int row = rowByNumber.value(stepNumber[at], 0);
            if (row == 0 || made[at] == 1)
                SectionNetworkFault(QStringLiteral("section %1 does not lead to section 1.").arg(own.trimmed()));
            made[at] = 1;
            routes.Next[at] = row;
            chain << at;
            at = row;
        }
        for (int row : chain)
            made[row] = 2;
    }
}

// A drop of the run (kelvin) as the user reads it: its text and unit.
QString userDropText(const EngineContext& ctx, double kelvin)
{
    const bool fahrenheit = ctx.St.TempDropUnit == 2;
    return QString::number(kelvin * (fahrenheit ? 1.8 : 1.0), 'f', 3)
        + (fahrenheit ? QStringLiteral(" [ °F ]") : QStringLiteral(" [ °C ]"));
}

// A capacity of the run (TR) as the user reads it: in the project's capacity unit.
QString userCapacityText(const EngineContext& ctx, double tr)
{
    return CapacityText(tr, ctx.Units.ProjectUnit ? ctx.Units.ProjectUnit : ctx.St.CapacityUnit);
}

// The design capacity as the project gives it.
QString userDesignCapacityText(const EngineContext& ctx)
{
    if (!ctx.Units.Converted)
        return userCapacityText(ctx, ctx.St.DesignCapacity);
    double perUnit = 0;
    CapacityToTr(1.0, ctx.Units.ProjectUnit, perUnit);
    return userCapacityText(ctx, double(ctx.Units.DesignCapacity) * perUnit);
}

QString hotGasRiserName(const CalcRecord& discharge)
{
    return QStringLiteral("The hot-gas riser of the discharge section %1 (%2 m)")
        .arg(discharge.SectionName.trimmed(), QString::number(discharge.RiserLength, 'f', 2));
}

// What lifting the oil asks of a hot-gas riser of `tube` at `share` of the design capacity,
// and what it gets: the two halves of a message.
QString hotGasLiftText(const EngineContext& ctx, const HotGasRiserRule& rule, const TubeRecord& tube, double share)
{
    if (!rule.byTable(tube, ctx.Tables.Tubes))
        return QStringLiteral("the hot gas moves at %1 m/s in it, and a riser of that bore needs %2 m/s")
            .arg(QString::number(rule.velocityIn(tube.Indiameter) * share, 'f', 2),
                 QString::number(HotGasRiserMinimumVelocity(tube.Indiameter), 'f', 2));
    const int code = RiserCodeFromNominal(tube.NomiDiameter, ctx.Tables.Tubes);
    return QStringLiteral("it carries %1, and the oil-return table asks %2 for that size")
        .arg(userCapacityText(ctx, rule.CapacityTr * share), userCapacityText(ctx, RiserOilMinimumTr(code, rule.Row)));
}

// The discharge record with the tube and riser of `pair`: the tube's data, its velocity and
// friction, the Pressure drop of the rest of the line, the drop left after both, its charge.
CalcRecord dischargeWithPair(EngineContext& ctx, const CalcRecord& discharge, const HotGasPair& pair, float design)
{
    const QVector<TubeRecord>& tubes = ctx.Tables.Tubes;
    CalcRecord rec = discharge;
    TakeTubeData(tubes[pair.Tube], rec);
    rec.Velocity = pair.Rest.Velocity;
    rec.Reynolds = pair.Rest.Reynolds;
    rec.LamdaCoef = pair.Rest.LamdaCoef;
    rec.PresDrop = pair.Rest.PresDrop;
    rec.AvaiTemp = static_cast<float>(double(design) - pair.RiserDrop - pair.Rest.Drop);
    if (pair.Riser >= 0) {
        rec.RiserNomiDiameter = tubes[pair.Riser].NomiDiameter;
        rec.RiserInDiameter = tubes[pair.Riser].Indiameter;
    }
    rec.KryonWeight = ComputeSectionCharge(rec, ctx.chargeDensity(2));
    return rec;
}

// Ends the run as not sized, saying by name that the hot-gas riser that lifts the oil leaves
// no tube for the rest of the discharge line within the design drop.
[[noreturn]] void refuseHotGasRiserOverTheDesignDrop(EngineContext& ctx, const CalcRecord& discharge,
                                                     const HotGasPair& widest, float design)
{
    const float excess = static_cast<float>(double(widest.RiserDrop) + widest.Rest.Drop - design);
    const QString text =
        hotGasRiserName(discharge)
        + QStringLiteral(" cannot be kept within the design drop of %1: the widest riser that lifts the oil at the "
                         "design capacity of %2, %3, loses %4 on its own, and with the widest tube of the table on "
                         "the rest of the line the discharge line exceeds the design drop by %5.\n"
                         "A wider riser would not lift the oil. A larger design drop, a lower riser, fewer riser "
                         "fittings or a double hot-gas riser would help.")
              .arg(userDropText(ctx, design), userDesignCapacityText(ctx),
                   ctx.Tables.Tubes[widest.Riser].NomiDiameter.trimmed(), userDropText(ctx, widest.RiserDrop),
                   userDropText(ctx, excess));
    ThrowCalcFailure(text, StatusDesignDropNotHeld);
}

// The messages of a sized hot-gas riser: one that no tube of the table lifts the oil at the
// design capacity; at a partial load, one that the riser does not lift it at the partial
// load's share of the flow.
void noteHotGasRiser(EngineContext& ctx, const CalcRecord& discharge, const HotGasRiserRule& rule, int riser)
{
    if (!ctx.Ui)
        return;
    const TubeRecord& tube = ctx.Tables.Tubes[riser];
    const QString name = hotGasRiserName(discharge);
    const QString title = QStringLiteral("Hot-gas riser");
    if (!rule.lifts(tube, ctx.Tables.Tubes)) {
        ctx.Ui->showMessage(name
                                + QStringLiteral(" is the narrowest tube of the table, %1, and does not lift the oil at "
                                                 "the design capacity: %2.")
                                      .arg(tube.NomiDiameter.trimmed(), hotGasLiftText(ctx, rule, tube, 1.0)),
                            MsgInformation, title);
        return;
    }
    if (!(ctx.PartialRatio > 0))
        return;
    // At a partial load the riser carries that share of the design capacity, at the
    // evaporating temperature under it where a table gives the minimum (by the velocity below
    // the table's first row).
    HotGasRiserRule partial = rule;
    if (rule.basis == HotGasRiserRule::Basis::Table
        && !OilRowAt(ctx.Tables.DischargeOil, FahrenheitOf(ctx.PartialEvapTempC), 2, partial.Row))
        partial.basis = HotGasRiserRule::Basis::Velocity;
    if (partial.lifts(tube, ctx.Tables.Tubes, ctx.PartialRatio))
        return;
    ctx.Ui->showMessage(name
                            + QStringLiteral(", %1, does not lift the oil at the partial load: %2. A double hot-gas "
                                             "riser lifts it at both loads.")
                                  .arg(tube.NomiDiameter.trimmed(), hotGasLiftText(ctx, partial, tube, ctx.PartialRatio)),
                        MsgInformation, title);
}

// The discharge line. Its hot-gas riser and the rest of the line are sized together
// (ChooseHotGasPair): the riser lifts the oil at the design capacity and is never wider
// than the discharge tube, the riser's own drop and the rest's keep within the design drop.
// A line that no pair keeps within it is not sized: with a riser that lifts the oil the run
// ends naming the riser; else no tube of the table is large enough (StatusNoTubeLargeEnough).
void sizeDischarge(EngineContext& ctx)
{
    ProjectState& st = ctx.St;
    if (ctx.Ddr.isEmpty())
        SectionNetworkFault(QStringLiteral("the project has no discharge section."));
    const CalcRecord discharge = ctx.Ddr[0];
    float design = 0;
    BudgetFromDesignDrop(2, st, design);
    ctx.DropBudget = design;
    st.CurrentRecord = 0;
    HotGasRiserRule rule;
    QString err;
    if (discharge.RiserLength != 0 && !HotGasRiserRuleOf(st, ctx.Tables, discharge.VolumeFlow, rule, &err))
        ThrowCalcFailure(err);
    if (ctx.Tables.Tubes.isEmpty())
        ThrowCalcFailure(QStringLiteral("The tube table \"%1\" holds no tube.").arg(ctx.Tables.TubeFile));
    HotGasPair pair;
    bool held = false;
    if (!ChooseHotGasPair(discharge, ctx.Dlr.isEmpty() ? discharge : ctx.Dlr[0], rule, design, st, ctx.Tables, pair,
                          held, &err))
        ThrowCalcFailure(err);
    if (!held) {
        // The riser is to blame where the rest of the line alone would keep within the design
        // drop in the widest tube; else no tube of the table is large enough for the line.
        if (pair.Riser >= 0 && rule.lifts(ctx.Tables.Tubes[pair.Riser], ctx.Tables.Tubes) && pair.Rest.Drop <= design)
            refuseHotGasRiserOverTheDesignDrop(ctx, discharge, pair, design);
        st.StatusCode = StatusNoTubeLargeEnough;
        return;
    }
    st.TubeAccepted = -1;
    ctx.CalcFile = dischargeWithPair(ctx, discharge, pair, design);
    ctx.HasCalcFile = true;
    ctx.DropBudget = ctx.CalcFile.AvaiTemp;
    ctx.Ddr[0] = ctx.CalcFile;
    if (pair.Riser >= 0)
        noteHotGasRiser(ctx, discharge, rule, pair.Riser);
}

// The first riser of every suction section, before the line is sized: its size for oil
// return (at the partial load, for an air cooler's riser when one was entered) and its drop
// at full load. Every route through the section counts that drop.
void sizeSuctionRisers(EngineContext& ctx)
{
    const int n = ctx.Sdr.size();
    ctx.SuctionRisers = QVector<EngineContext::SuctionRiser>(n + 1);
    for (int p = 1; p <= n; ++p) {
        CalcRecord rec = ctx.Sdr[p - 1];
        if (rec.RiserLength == 0)
            continue;
        {
            const ScopedValue<float> budget(ctx.DropBudget, 0.0f);
            RunSizeRiser(ctx, 1, rec);
        }
        ctx.Sdr[p - 1].RiserNomiDiameter = rec.RiserNomiDiameter;
        ctx.Sdr[p - 1].RiserInDiameter = rec.RiserInDiameter;
        ctx.SuctionRisers[p].Drop = rec.RiserInDiameter > 0 ? rec.PresDrop : 0.0f;
    }
}

// The second tube beside the first riser `first` whose pair loses no more than `allowedDrop`
// (else the pair that loses least; tried nearest `targetArea` first when given), kept in
// `riser` when the pair loses less than `current`, the riser's drop now. True when it was kept.
bool takeSecondRiser(EngineContext& ctx, const CalcRecord& first, const RiserContext& rc, float allowedDrop,
                     float current, EngineContext::SuctionRiser& riser, double targetArea = 0)
{
    SecondRiser second;
    QString err;
    if (!SizeSecondRiser(first, ctx.St, rc, allowedDrop, second, &err, targetArea))
        ThrowCalcFailure(err);
    if (second.Code == 0 || !(second.Drop < current))
        return false;
    riser.Drop = second.Drop;
    riser.SecondNominal = second.Nominal;
    riser.SecondInside = second.Inside;
    return true;
}

// A double riser whose first tube is `rec`'s riser or a narrower riser tube (`strictly`: only a
// narrower one), tried from the widest down, each tube once, beside the second tube that
// `second(small, pair)` finds for it (true when that pair keeps within what it allows): the first
// pair that keeps within, else the one that loses least. False when no second tube returns the
// oil beside any of them.
template <typename SecondTube>
bool pairOverNarrowerFirstTubes(EngineContext& ctx, const CalcRecord& rec, bool strictly, SecondTube second,
                                CalcRecord& first, SecondRiser& pair)
{
    const QVector<TubeRecord>& tubes = ctx.Tables.Tubes;
    const QVector<int> codes = RiserSizeCodes();
    const int rank = RiserSizeRank(RiserCodeFromNominal(rec.RiserNomiDiameter, tubes));
    bool found = false;
    int lastTube = -1;
    for (int i = std::min(rank, int(codes.size()) - 1); i >= 0; --i) {
        const int tube = ctx.Tables.riserTubeOfSize(codes[i]);
        if (tube < 0 || tube == lastTube)
            continue;
        const float bore = tubes[tube].Indiameter;
        if (strictly ? !(bore < rec.RiserInDiameter) : bore > rec.RiserInDiameter)
            continue;
        lastTube = tube;
        CalcRecord small = rec;
        small.RiserNomiDiameter = tubes[tube].NomiDiameter;
        small.RiserInDiameter = bore;
        SecondRiser candidate;
        const bool within = second(small, candidate);
        if (candidate.Code == 0)
            continue;
        if (!found || within || candidate.Drop < pair.Drop) {
            found = true;
            first = small;
            pair = candidate;
        }
        if (within)
            break;
    }
    return found;
}

// The pair for `first` (an air cooler's record with its oil-return riser) with a narrower first
// tube: each narrower riser tube beside the second tube that makes the pair return the oil at full
// load (each tube at its share) and keep within `allowedDrop`. A narrower first tube leaves room
// for a wider second one, so a pair of two middling tubes can lose less than the oil-return riser
// beside a small one.
bool pairWithANarrowerFirstTube(EngineContext& ctx, const CalcRecord& first, const RiserContext& rc, float allowedDrop,
                                CalcRecord& narrower, SecondRiser& pair)
{
    return pairOverNarrowerFirstTubes(
        ctx, first, true,
        [&](const CalcRecord& small, SecondRiser& second) {
            QString err;
            if (!SizeSecondRiser(small, ctx.St, rc, allowedDrop, second, &err))
                ThrowCalcFailure(err);
            return second.Code != 0 && second.Drop <= allowedDrop;
        },
        narrower, pair);
}

// An air cooler's riser whose route ends over its budget at full load (the drop left at the
// section below 0) gets a second tube, or a larger one: the pair loses the drop the route
// has left for it. Where no second tube beside its riser does, a narrower first tube with a
// wider second one is taken when that pair does, and the first tube in `staged` follows.
// `staged` holds the records as the line was staged, with the first risers. True when a riser
// changed: the line is then sized again.
bool sizeDoubleRisers(EngineContext& ctx, QVector<CalcRecord>& staged, QVector<EngineContext::SuctionRiser>& risers)
{
    bool changed = false;
    for (int p = 1; p <= ctx.Sdr.size() && p <= staged.size() && p < risers.size(); ++p) {
        const CalcRecord& sized = ctx.Sdr[p - 1];
        CalcRecord& first = staged[p - 1];
        if (sized.AeroCooler == 0 || first.RiserLength == 0 || !(first.RiserInDiameter > 0) || !(sized.AvaiTemp < 0))
            continue;
        const float now = ctx.suctionRiserDrop(p);
        const float allowed = static_cast<float>(double(now) + sized.AvaiTemp);
        const RiserContext rc = RiserContextOf(ctx, ctx.IndexFl);
        EngineContext::SuctionRiser riser = risers[p];
        bool took = takeSecondRiser(ctx, first, rc, allowed, now, riser);
        if (!took || riser.Drop > allowed) {
            CalcRecord narrower;
            SecondRiser pair;
            if (pairWithANarrowerFirstTube(ctx, first, rc, allowed, narrower, pair) && pair.Drop <= allowed) {
                first.RiserNomiDiameter = narrower.RiserNomiDiameter;
                first.RiserInDiameter = narrower.RiserInDiameter;
                riser.Drop = pair.Drop;
                riser.SecondNominal = pair.Nominal;
                riser.SecondInside = pair.Inside;
                took = true;
            }
        }
        if (took) {
            risers[p] = riser;
            changed = true;
        }
    }
    return changed;
}

// A line that ended without a tube for its first section: each air cooler's riser that alone
// loses more than the design drop gets the second tube whose pair keeps within it (else the
// pair that loses least). True when one did.
bool pairRisersOverTheDesignDrop(EngineContext& ctx, const QVector<CalcRecord>& staged,
                                 QVector<EngineContext::SuctionRiser>& risers)
{
    float design = 0;
    BudgetFromDesignDrop(1, ctx.St, design);
    bool changed = false;
    for (int p = 1; p <= staged.size() && p < risers.size(); ++p) {
        const CalcRecord& first = staged[p - 1];
        if (first.AeroCooler == 0 || first.RiserLength == 0 || !(first.RiserInDiameter > 0)
            || !(risers[p].Drop > design))
            continue;
        changed |= takeSecondRiser(ctx, first, RiserContextOf(ctx, ctx.IndexFl), design, risers[p].Drop, risers[p]);
    }
    return changed;
}

// The riser that returns the oil at the partial load is narrower than the full-load riser
// and costs every route through it more at full load: each such air cooler gets the double
// riser of the handbooks, the partial-load riser beside a second tube whose cross-section
// makes up the full-load riser's (the size nearest to it that lets both return the oil at
// full load and loses about what the full-load riser lost), so the rest of the line is sized
// as at full load. `full` and `fullRisers` hold the risers of the line sized at full load,
// `staged` the partial-load ones. True when one did.
bool pairPartialLoadRisers(EngineContext& ctx, const QVector<CalcRecord>& full,
                           const QVector<EngineContext::SuctionRiser>& fullRisers, const QVector<CalcRecord>& staged,
                           QVector<EngineContext::SuctionRiser>& risers)
{
    bool changed = false;
    for (int p = 1; p <= staged.size() && p <= full.size() && p < risers.size() && p < fullRisers.size(); ++p) {
        const CalcRecord& first = staged[p - 1];
        if (first.AeroCooler == 0 || first.RiserLength == 0 || !(first.RiserInDiameter > 0)
            || !(full[p - 1].RiserInDiameter > first.RiserInDiameter))
            continue;
        const PairAim aim = PartialLoadPairAim(full[p - 1].RiserInDiameter, fullRisers[p].SecondInside,
                                               first.RiserInDiameter, fullRisers[p].Drop, full[p - 1].AvaiTemp);
        changed |= takeSecondRiser(ctx, first, RiserContextOf(ctx, ctx.IndexFl), aim.Allowed, risers[p].Drop,
                                   risers[p], aim.Area);
    }
    return changed;
}

// An air cooler's section that is all riser, without fittings of its own.
bool isAllRiser(const CalcRecord& r)
{
    if (r.AeroCooler != 1 || !(r.RiserLength > 0) || double(r.Length) - double(r.RiserLength) > 0)
        return false;
    for (int i = 0; i < 12; ++i)
        if (r.fitting(i) != 0)
            return false;
    return true;
}

// The tube of the table that is the wider of a riser's tubes (a single riser's own): -1 where
// the riser has none.
int widerTubeOfTheRiser(const EngineContext& ctx, const CalcRecord& r, const EngineContext::SuctionRiser* second)
{
    const QVector<TubeRecord>& tubes = ctx.Tables.Tubes;
    int row = FindSectionTube(tubes, r.RiserNomiDiameter, r.RiserInDiameter);
    if (second && second->SecondInside > 0)
        if (const int other = FindSectionTube(tubes, second->SecondNominal, second->SecondInside);
            other >= 0 && (row < 0 || tubes[other].Indiameter > tubes[row].Indiameter))
            row = other;
    return row;
}

// An air cooler's section that is all riser (no straight length and no fittings of its own)
// has no run of its own to size a tube for: every tube passes its empty run, and the smallest
// of the table would show as its tube, with a velocity it never has. Its tube is its riser's,
// the wider tube of a double riser, and its velocity the flow's mean velocity in the riser. So
// with a partial load too: the pair it rises as is the whole section, and a tube its riser has
// without the partial load is no tube of it.
void allRiserSectionsTakeTheirRiser(EngineContext& ctx)
{
    const QVector<TubeRecord>& tubes = ctx.Tables.Tubes;
    for (int p = 1; p <= ctx.Sdr.size(); ++p) {
        CalcRecord& r = ctx.Sdr[p - 1];
        if (!isAllRiser(r) || !(r.RiserInDiameter > 0))
            continue;
        const int first = FindSectionTube(tubes, r.RiserNomiDiameter, r.RiserInDiameter);
        const int row = widerTubeOfTheRiser(ctx, r, ctx.hasSecondRiser(p) ? &ctx.SuctionRisers[p] : nullptr);
        if (first < 0 || row < 0)
            continue;
        const TubeRecord* riser = &tubes[first];
        TubeTrial trial;
        QString err;
        if (!EvaluateTube(1, r, *riser, ctx.St, ctx.Tables, trial, &err))
            ThrowCalcFailure(err);
        TakeTubeData(tubes[row], r);
        r.Velocity = trial.Velocity;
        if (ctx.hasSecondRiser(p)) {
            // The flow shares the two tubes: its mean velocity over both bores.
            const double d1 = riser->Indiameter, d2 = ctx.SuctionRisers[p].SecondInside;
            const double v = trial.ExactVelocity * d1 * d1 / (d1 * d1 + d2 * d2);
            r.Velocity = static_cast<float>(std::floor(v * 100.0 + 0.5) / 100.0);
        }
        r.Reynolds = trial.Reynolds;
        r.LamdaCoef = trial.LamdaCoef;
        r.PresDrop = trial.PresDrop;
    }
}

// A load (TR) as the user reads it, in the project's capacity unit, to three figures at least:
// the loads of small air coolers are a few hundredths of a kW.
QString userLoadText(const EngineContext& ctx, double tr)
{
    const int unit = ctx.Units.ProjectUnit ? ctx.Units.ProjectUnit : ctx.St.CapacityUnit;
    double perUnit = 0;
    if (!CapacityToTr(1.0, unit, perUnit) || !(perUnit > 0))
        return userCapacityText(ctx, tr);
    static const char* const kNames[] = {"", "TR", "kcal/h", "kW", "Btu/h"};
    const double value = tr / perUnit;
    const int decimals = value > 0 ? std::clamp(2 - int(std::floor(std::log10(value))), 0, 5) : 2;
    return QString::number(value, 'f', decimals) + QLatin1Char(' ') + QLatin1String(kNames[unit]);
}

// The air coolers whose riser, as sized, lifts no oil at full load or at the partial load (no
// tube of the table does, and the riser is the narrowest): one message names each, its load
// and the least load its riser lifts the oil at. The plant is sized all the same.
void noteRisersThatLiftNothing(EngineContext& ctx)
{
    if (!ctx.Ui)
        return;
    const RiserContext rc = RiserContextOf(ctx, ctx.IndexFl);
    QStringList lines;
    for (int p = 1; p <= ctx.Sdr.size(); ++p) {
        const CalcRecord& r = ctx.Sdr[p - 1];
        RiserShortfall shortfall;
        QString err;
        if (!RiserLiftShortfallOf(r, ctx.hasSecondRiser(p), ctx.St, rc, shortfall, &err))
            ThrowCalcFailure(err);
        if (!shortfall.AtFullLoad && !shortfall.AtPartialLoad)
            continue;
        // A pair's small tube carries the whole partial load.
        const QString tube = r.RiserNomiDiameter.trimmed();
        const QString riser = ctx.hasSecondRiser(p)
            ? QStringLiteral("riser %1 + %2, whose %1").arg(tube, ctx.SuctionRisers[p].SecondNominal.trimmed())
            : QStringLiteral("riser ") + tube;
        lines << QStringLiteral("Air cooler %1 (%2 at %3): %4 lifts the oil %5only from %6.")
                     .arg(r.SectionName.trimmed(), userLoadText(ctx, shortfall.LoadTr),
                          shortfall.AtFullLoad ? QStringLiteral("full load") : QStringLiteral("the partial load"), riser,
                          shortfall.AtFullLoad ? QString() : QStringLiteral("there "), userLoadText(ctx, shortfall.LeastTr));
    }
    if (lines.isEmpty())
        return;
    lines.prepend(QStringLiteral("No tube of the tube table lifts the oil up the risers of these air coolers at the "
                                 "load named: each takes the narrowest tube, and oil return at that load is not "
                                 "assured:"));
    ctx.Ui->showMessage(lines.join(QLatin1Char('\n')), MsgExclamation, QStringLiteral("Suction risers"));
}

// Routes the sizing could not keep within the design drop, even with double risers: the
// run ends without results, and one message names each air cooler, its riser, the riser's
// own drop and by how much its route is over (when the line was sized at all), and what
// would help. `noTube`: the first section found no tube, so only the risers that alone lose
// so much that no tube could make up for it are named. A route over by no more than 1 % of
// the design drop (what the walk's section-by-section budgets can leave) is not refused: one
// message says by how much. Whether a route is over, and by more than that, is judged in
// kelvin on the drops as they are, alike whatever the unit of the design drop; the figure a
// message shows has the digits to agree with it. Returns when every route holds.
void refuseRoutesOverTheDesignDrop(EngineContext& ctx, bool noTube)
{
    const QString unit = ctx.St.TempDropUnit == 2 ? QStringLiteral("[ °F ]") : QStringLiteral("[ °C ]");
    float design = 0;
    BudgetFromDesignDrop(1, ctx.St, design);
    // The widest tube by its bore, as the walk finds it (the table's order is the user's).
    const auto widestTube = std::max_element(ctx.Tables.Tubes.cbegin(), ctx.Tables.Tubes.cend(),
                                             [](const TubeRecord& a, const TubeRecord& b) { return a.Indiameter < b.Indiameter; });
    const float widest = widestTube == ctx.Tables.Tubes.cend() ? 0.0f : widestTube->Indiameter;
    const auto excessOf = [&](double kelvin) { return JudgeRouteExcess(kelvin, design, ctx.St.TempDropUnit); };
    QStringList lines, slight;
    // A route over its budget that has no riser, or whose risers together lose less than the
    // route is over (no shorter riser would bring it within the design drop), is over because
    // no tube of the table is large enough for it, whatever risers other routes have.
    bool tubeTooSmall = false;
    const EngineContext::LineTree& tree = ctx.lineTree(1);
    // The positions of the sections from the air cooler at p to section 1.
    const auto routeOf = [&](int p) {
        QVector<int> route;
        for (int pos = p, steps = 0; pos >= 1 && pos < tree.Parent.size() && steps <= ctx.Sdr.size();
             pos = tree.Parent[pos], ++steps)
            route << pos;
        return route;
    };
    // Whether the route of the air cooler at p keeps within the design drop with every section
    // in the widest tube and the risers as they are: a route the sizing left over only because
    // the sections it shares with a route that nothing holds were sized against that one's
    // budget is not named among the routes that cannot be held.
    const auto heldInTheWidestTubes = [&](int p) {
        if (widestTube == ctx.Tables.Tubes.cend())
            return false;
        const TubeRecord& tube = *widestTube;
        double lost = 0;
        for (const int pos : routeOf(p)) {
            TubeTrial trial;
            QString err;
            if (!EvaluateTube(1, ctx.Sdr[pos - 1], tube, ctx.St, ctx.Tables, trial, &err))
                return false;
            lost += double(trial.Drop) + ctx.suctionRiserDrop(pos);
        }
        return !excessOf(lost - double(design)).Over;
    };
    QStringList heldLines; // the refused routes that the widest tubes would hold
    for (int p = 1; p <= ctx.Sdr.size(); ++p) {
        const CalcRecord& r = ctx.Sdr[p - 1];
        const float riserDrop = ctx.suctionRiserDrop(p);
        const RouteExcess excess = excessOf(-double(r.AvaiTemp));
        if (!noTube && r.AeroCooler != 0 && excess.Refused) {
            double risersOnRoute = 0;
            for (const int pos : routeOf(p))
                if (ctx.Sdr[pos - 1].RiserLength > 0)
                    risersOnRoute += ctx.suctionRiserDrop(pos);
            if (!(risersOnRoute > 0) || excessOf(-(risersOnRoute + double(r.AvaiTemp))).Refused)
                tubeTooSmall = true;
        }
        // Without a tube for section 1, a riser is to blame where it alone loses more than the
        // miss the tube selection allows (1 K over the budget) and the table holds a wider
        // tube; else the table itself is too small.
        const bool over = noTube ? r.RiserLength > 0 && riserDrop > design + 1.0f && r.RiserInDiameter < widest
                                 : excess.Over;
        if (r.AeroCooler == 0 || !over)
            continue;
        QString line = QStringLiteral("Air cooler %1: ").arg(r.SectionName.trimmed());
        if (r.RiserLength > 0 && r.RiserInDiameter > 0) {
            line += QStringLiteral("riser ") + r.RiserNomiDiameter.trimmed();
            if (ctx.hasSecondRiser(p))
                line += QStringLiteral(" + ") + ctx.SuctionRisers[p].SecondNominal.trimmed();
            line += QStringLiteral(" of %1 m loses %2 on its own").arg(QString::number(r.RiserLength, 'f', 1),
                                                                    userDropText(ctx, riserDrop));
            if (!noTube)
                line += QStringLiteral(", and ");
        }
        if (!noTube)
            line += QStringLiteral("the route exceeds the design drop by %1").arg(excess.Text);
        if (!noTube && excess.Refused && heldInTheWidestTubes(p))
            heldLines << line;
        (noTube || excess.Refused ? lines : slight) << line;
    }
    // Where other routes cannot be held, those the widest tubes hold are left out of the refusal.
    if (heldLines.size() < lines.size())
        for (const QString& held : std::as_const(heldLines))
            lines.removeOne(held);
    const QString designText = QString::number(ctx.Units.DesignTempDrop, 'f', 2) + QLatin1Char(' ') + unit;
    if (!lines.isEmpty() && tubeTooSmall) {
        // No riser to blame: no tube of the table is large enough for the line.
        ctx.St.StatusCode = StatusNoTubeLargeEnough;
        return;
    }
    if (!lines.isEmpty()) {
        lines.prepend(QStringLiteral("The suction routes of these air coolers cannot be kept within the design drop "
                                     "of %1, even with double risers:")
                          .arg(designText));
        lines << (ctx.PartialRatio > 0 ? QStringLiteral("A larger design drop, shorter risers or a larger partial load "
                                                        "would let the project be sized.")
                                       : QStringLiteral("A larger design drop or shorter risers would let the project "
                                                        "be sized."));
        ThrowCalcFailure(lines.join(QLatin1Char('\n')), StatusDesignDropNotHeld);
    }
    if (!slight.isEmpty() && ctx.Ui) {
        slight.prepend(QStringLiteral("These suction routes lose slightly more than the design drop of %1; the results "
                                      "carry these drops:")
                           .arg(designText));
        ctx.Ui->showMessage(slight.join(QLatin1Char('\n')), MsgInformation, QStringLiteral("Suction risers"));
    }
}

// The suction line sized with the first risers of `staged` and the risers `risers` (drops,
// second tubes), and again with the double risers its routes need (their first tubes left in
// `staged`). `index` is the line's index table before the sizing. StatusCode is
// StatusNoTubeLargeEnough when no tube was large enough.
void sizeWithDoubleRisers(EngineContext& ctx, QVector<CalcRecord>& staged, const SectionIndexTable& index,
                          QVector<EngineContext::SuctionRiser>& risers)
{
    ctx.Sdr = staged;
    ctx.Index = index;
    ctx.SuctionRisers = risers;
    SizeLineSections(ctx, 1);
    if (ctx.St.StatusCode == StatusNoTubeLargeEnough && pairRisersOverTheDesignDrop(ctx, staged, risers)) {
        ctx.St.StatusCode = 0;
        ctx.Sdr = staged;
        ctx.Index = index;
        ctx.SuctionRisers = risers;
        SizeLineSections(ctx, 1);
    }
    // Each pass only gives a route over its budget a pair that loses less, so a few passes
    // settle every riser.
    for (int pass = 0; pass < 4 && ctx.St.StatusCode != StatusNoTubeLargeEnough; ++pass) {
        if (!sizeDoubleRisers(ctx, staged, risers))
            break;
        ctx.Sdr = staged;
        ctx.Index = index;
        ctx.SuctionRisers = risers;
        SizeLineSections(ctx, 1);
    }
}

// The suction line sized at full load from the first risers `staged` and `risers`: the records
// and risers it gives each section (the staged ones where no tube was large enough). The run's
// working values are as they were before once it is done.
bool sizeAtFullLoad(EngineContext& ctx, const QVector<CalcRecord>& staged, const SectionIndexTable& index,
                    const QVector<EngineContext::SuctionRiser>& risers, QVector<CalcRecord>& full,
                    QVector<EngineContext::SuctionRiser>& fullRisers)
{
    ProjectState& st = ctx.St;
    const ScopedValue<float> ratio(ctx.PartialRatio, 0.0f);
    const ScopedValue<qint16> status(st.StatusCode, st.StatusCode);
    const ScopedValue<qint16> accepted(st.TubeAccepted, st.TubeAccepted);
    const ScopedValue<SectionIndexTable> keptIndex(ctx.Index, index);
    QVector<EngineContext::SuctionRiser> sized = risers;
    QVector<CalcRecord> firsts = staged;
    sizeWithDoubleRisers(ctx, firsts, index, sized);
    const bool any = st.StatusCode != StatusNoTubeLargeEnough;
    full = any ? ctx.Sdr : firsts;
    fullRisers = any ? ctx.SuctionRisers : sized;
    return any;
}

// The double riser of an air cooler whose partial-load riser (`atPartial`) is narrower than its
// riser on the line sized at full load (`full`, `fullRiser`): the small tube returns the oil at
// the partial load (the partial-load riser, or a narrower tube where only a narrower one finds
// a partner), the large one at its share of the full load, neither wider than the section's
// tube, and the pair loses about what the full-load riser lost, else no more than the route has
// left for it. The first small tube (widest first) whose pair keeps within that is taken; else
// the pair that loses least, whichever its small tube (the route is then over its budget and
// the run names it, or notes it when it is over by no more than the walk can leave). With a larger partial load every pair of a smaller one is still a
// candidate: a plant sized at one partial load is sized at every larger one. A section that is
// all riser has no tube of its own to keep the pair within: where no pair within its full-load
// riser keeps the route within what it has left (a full-load pair has more cross-section than
// its wider tube), a wider large tube is tried. False when no second tube returns the oil.
bool partialLoadPair(EngineContext& ctx, const CalcRecord& atPartial, const CalcRecord& full,
                     const EngineContext::SuctionRiser& fullRiser, CalcRecord& first, SecondRiser& pair)
{
    const RiserContext rc = RiserContextOf(ctx, ctx.IndexFl);
    const PairAim aim = PartialLoadPairAim(full.RiserInDiameter, fullRiser.SecondInside, atPartial.RiserInDiameter,
                                           fullRiser.Drop, full.AvaiTemp);
    // A section that is all riser has the tube of its riser: its pair is no wider than the
    // widest tube of its full-load riser.
    const float widest = isAllRiser(full) ? std::max(full.RiserInDiameter, fullRiser.SecondInside) : full.Indiameter;
    // What the route has left for the pair: more than the full-load riser lost where the route
    // had drop to spare, less where it was over.
    const float routeAllowed = static_cast<float>(double(fullRiser.Drop) + double(full.AvaiTemp));
    const auto pairWithin = [&](float widestInside, CalcRecord& small, SecondRiser& large) {
        return pairOverNarrowerFirstTubes(
            ctx, atPartial, false,
            [&](const CalcRecord& tried, SecondRiser& second) {
                const double area = BoreArea(full.RiserInDiameter) + BoreArea(fullRiser.SecondInside)
                    - BoreArea(tried.RiserInDiameter);
                // About what the full-load riser lost first; else what the route has left for it.
                for (const float allowed : {std::min(aim.Allowed, routeAllowed), routeAllowed}) {
                    QString err;
                    if (!SizeSecondRiser(tried, ctx.St, rc, allowed, second, &err, area, widestInside))
                        ThrowCalcFailure(err);
                    if (second.Code == 0)
                        return false;
                    if (second.Drop <= allowed)
                        return true;
                }
                return false;
            },
            small, large);
    };
    bool found = pairWithin(widest, first, pair);
    if (isAllRiser(full) && !(found && pair.Drop <= routeAllowed)) {
        CalcRecord wider;
        SecondRiser widerPair;
        if (pairWithin(0.0f, wider, widerPair) && (!found || widerPair.Drop < pair.Drop)) {
            first = wider;
            pair = widerPair;
            found = true;
        }
    }
    return found;
}

// With a partial load the line keeps the sizes it has at full load (`full`, `fullRisers`): only
// the risers change. An air cooler whose riser must be narrower to return the oil at the
// partial load (`atPartial`, `partialRisers`) gets a double riser (partialLoadPair), its drop
// left moving by what its riser loses more or less than the full-load riser.
void keepTheFullLoadLine(EngineContext& ctx, const QVector<CalcRecord>& full,
                         const QVector<EngineContext::SuctionRiser>& fullRisers, const QVector<CalcRecord>& atPartial,
                         const QVector<EngineContext::SuctionRiser>& partialRisers)
{
    ctx.Sdr = full;
    ctx.SuctionRisers = fullRisers;
    for (int p = 1; p <= full.size() && p <= atPartial.size() && p < fullRisers.size(); ++p) {
        const CalcRecord& section = full[p - 1];
        const CalcRecord& partial = atPartial[p - 1];
        if (section.AeroCooler == 0 || section.RiserLength == 0 || !(partial.RiserInDiameter > 0)
            || !(section.RiserInDiameter > 0))
            continue;
        // A riser as narrow at the partial load as at full load stays as the full-load line has
        // it, unless that leaves its route over the design drop: a double riser whose small
        // tube returns the oil at the partial load (not at its share of the full load) may hold.
        const bool narrower = partial.RiserInDiameter < section.RiserInDiameter;
        if (!narrower && !(section.AvaiTemp < 0))
            continue;
        CalcRecord first;
        SecondRiser second;
        EngineContext::SuctionRiser riser;
        const bool paired = partialLoadPair(ctx, partial, section, fullRisers[p], first, second);
        if (!narrower && !(paired && second.Drop < fullRisers[p].Drop))
            continue;
        if (paired) {
            riser.Drop = second.Drop;
            riser.SecondNominal = second.Nominal;
            riser.SecondInside = second.Inside;
        } else {
            // No tube returns the oil beside it: the partial-load riser alone.
            first = partial;
            riser.Drop = p < partialRisers.size() ? partialRisers[p].Drop : 0.0f;
        }
        CalcRecord& line = ctx.Sdr[p - 1];
        line.RiserNomiDiameter = first.RiserNomiDiameter;
        line.RiserInDiameter = first.RiserInDiameter;
        line.AvaiTemp = static_cast<float>(double(section.AvaiTemp) + fullRisers[p].Drop - riser.Drop);
        ctx.SuctionRisers[p] = riser;
    }
}

// A double riser for the partial load may lose more at full load than the full-load riser did
// and leave its route over the design drop. The sections of such a route then take wider tubes
// where wider ones hold it, as little as they can: from the full-load line (`fullLeft`, the drop
// each section's route had left in it), each step widens by one tube the section (with any
// section between it and the compressor that would be narrower than it) that buys the most of
// what the routes lack per kilogram of tube; then each section widened goes back as far toward
// its full-load tube as every route through it allows, and the line is made the lightest that
// holds with no section narrower than at full load (`index`: the line's index table). A route is
// held when it has left at least as much as at full load, or nothing is lacking. Where not even the widest tubes hold a
// route, the line stays as it is (and the run names the route). The risers stay as they are.
void widenRoutesOverTheDesignDrop(EngineContext& ctx, const QVector<CalcRecord>& full, const SectionIndexTable& index)
{
    const int n = int(ctx.Sdr.size());
    const EngineContext::LineTree& tree = ctx.lineTree(1);
    if (n == 0 || full.size() != n || tree.Parent.size() != n + 1)
        return;
    float design = 0;
    BudgetFromDesignDrop(1, ctx.St, design);
    // What each air cooler's route must keep, and its route from the air cooler toward section 1
    // (followed only when a route lacks).
    QVector<int> coolers;
    QVector<double> target(n + 1, 0.0);
    bool lacking = false;
    for (int p = 1; p <= n; ++p) {
        const CalcRecord& r = ctx.Sdr[p - 1];
        if (r.AeroCooler == 0)
            continue;
        coolers << p;
        target[p] = std::min(0.0, double(full[p - 1].AvaiTemp));
        lacking = lacking || double(r.AvaiTemp) < target[p];
    }
    if (!lacking)
        return;
    QVector<QVector<int>> routeOf(n + 1);
    QVector<QSet<int>> onRoute(n + 1);
    for (int p : std::as_const(coolers)) {
        for (int pos = p, steps = 0; pos >= 1 && steps <= n; pos = tree.Parent[pos], ++steps)
            routeOf[p] << pos;
        onRoute[p] = QSet<int>(routeOf[p].cbegin(), routeOf[p].cend());
    }

    const QVector<TubeRecord>& tubes = ctx.Tables.Tubes;
    const QVector<int> byBore = TubesByBore(tubes);
    if (byBore.isEmpty())
        return;
    // Each section's place in the bore order now, and what it loses in a place (worked out once).
    QVector<int> at(n + 1, -1), fullAt(n + 1, -1);
    QVector<QHash<int, double>> dropAt(n + 1);
    QVector<double> length(n + 1, 0.0), leastBore(n + 1, 0.0);
    const auto placeOf = [&](const CalcRecord& r) {
        for (int i = 0; i < byBore.size(); ++i)
            if (tubes[byBore[i]].Indiameter >= r.Indiameter)
                return i;
        return int(byBore.size()) - 1;
    };
    const auto drop = [&](int pos, int place) -> double {
        const auto found = dropAt[pos].constFind(place);
        if (found != dropAt[pos].constEnd())
            return *found;
        TubeTrial trial;
        QString err;
        if (!EvaluateTube(1, ctx.Sdr[pos - 1], tubes[byBore[place]], ctx.St, ctx.Tables, trial, &err))
            ThrowCalcFailure(err);
        dropAt[pos].insert(place, double(trial.Drop));
        return double(trial.Drop);
    };
    for (int pos = 1; pos <= n; ++pos) {
        const CalcRecord& r = ctx.Sdr[pos - 1];
        at[pos] = fullAt[pos] = placeOf(r);
        length[pos] = std::max(0.0, double(r.Length) - double(r.RiserLength));
        if (r.RiserLength > 0 && r.RiserInDiameter > 0)
            leastBore[pos] = std::max(double(r.RiserInDiameter), double(ctx.SuctionRisers.value(pos).SecondInside));
    }
    const auto routeLeft = [&](int c) {
        double left = double(design) - ctx.suctionRiserDrop(c);
        for (int pos : routeOf[c])
            left -= drop(pos, at[pos]);
        return left;
    };
    const auto weightOf = [&](int pos, int place) { return double(tubes[byBore[place]].PipeWeight) * length[pos]; };

    // Widening: the sections a step at `pos` changes (it and those toward section 1 that would
    // be narrower), each to `place`.
    const auto stepAt = [&](int pos) {
        QVector<int> changed;
        const int place = at[pos] + 1;
        for (int q = pos, steps = 0; q >= 1 && steps <= n && at[q] < place; q = tree.Parent[q], ++steps)
            changed << q;
        return qMakePair(changed, place);
    };
    const QVector<int> kept = at;
    for (int round = 0; round < n * int(byBore.size()) + 1; ++round) {
        QVector<QPair<int, double>> lacking; // the air coolers whose routes lack, and by how much
        QSet<int> onLacking;
        for (int c : coolers)
            if (const double l = target[c] - routeLeft(c); l > 1e-9) {
                lacking << qMakePair(c, l);
                for (int pos : routeOf[c])
                    onLacking.insert(pos);
            }
        if (onLacking.isEmpty())
            break;
        int best = -1;
        double bestWorth = 0;
        for (int pos : std::as_const(onLacking)) {
            if (at[pos] + 1 >= byBore.size())
                continue;
            const auto [changed, place] = stepAt(pos);
            QVector<double> gain;
            double weight = 0;
            for (int q : changed) {
                gain << drop(q, at[q]) - drop(q, place);
                weight += weightOf(q, place) - weightOf(q, at[q]);
            }
            double bought = 0;
            for (const auto& [c, lack] : std::as_const(lacking)) {
                double g = 0;
                for (int i = 0; i < changed.size(); ++i)
                    if (onRoute[c].contains(changed[i]))
                        g += gain[i];
                bought += std::min(lack, g);
            }
            const double worth = bought / std::max(weight, 1e-9);
            if (bought > 1e-12 && (best < 0 || worth > bestWorth || (worth == bestWorth && pos < best))) {
                best = pos;
                bestWorth = worth;
            }
        }
        if (best < 0) {
            // Not even the widest tubes hold the route: the line stays.
            return;
        }
        const auto [changed, place] = stepAt(best);
        for (int q : changed)
            at[q] = place;
    }
    // Back toward the full-load tubes where every route through a section still holds, its
    // feeders no wider and its riser within it.
    for (bool moved = true; moved;) {
        moved = false;
        for (int pos = 1; pos <= n; ++pos) {
            while (at[pos] > fullAt[pos]) {
                const int place = at[pos] - 1;
                bool fits = tubes[byBore[place]].Indiameter >= leastBore[pos];
                for (int child : tree.Children.value(pos))
                    fits = fits && at[child] <= place;
                const int was = at[pos];
                at[pos] = place;
                for (int c : coolers)
                    if (fits && onRoute[c].contains(pos) && routeLeft(c) < target[c] - 1e-9)
                        fits = false;
                if (!fits) {
                    at[pos] = was;
                    break;
                }
                moved = true;
            }
        }
    }
    if (at == kept)
        return;
    for (int pos = 1; pos <= n; ++pos) {
        if (at[pos] == kept[pos])
            continue;
        CalcRecord& r = ctx.Sdr[pos - 1];
        const TubeRecord& tube = tubes[byBore[at[pos]]];
        TubeTrial trial;
        QString err;
        if (!EvaluateTube(1, r, tube, ctx.St, ctx.Tables, trial, &err))
            ThrowCalcFailure(err);
        TakeTube(1, tube, trial, 0.0f, r);
        r.KryonWeight = ComputeSectionCharge(r, ctx.chargeDensity(1));
    }
    // One step at a time can widen where another section would have bought the routes' drop
    // for less: the lightest line that holds, no section narrower than at full load.
    QVector<float> floor(n + 1, 0.0f);
    for (int pos = 1; pos <= n; ++pos)
        floor[pos] = full[pos - 1].Indiameter;
    {
        const ScopedValue<SectionIndexTable> lineIndex(ctx.Index, index);
        if (LightestAboveTheFloor(ctx, floor))
            for (int pos = 1; pos <= n; ++pos)
                at[pos] = placeOf(ctx.Sdr[pos - 1]);
    }
    // The drop each section leaves: the design drop less its route's sections up to and with it,
    // and its riser.
    for (int pos = 1; pos <= n; ++pos) {
        double lost = 0;
        for (int q = pos, steps = 0; q >= 1 && steps <= n; q = tree.Parent[q], ++steps)
            lost += drop(q, at[q]);
        ctx.Sdr[pos - 1].AvaiTemp = static_cast<float>(double(design) - lost - ctx.suctionRiserDrop(pos));
    }
}

// The suction line: its first risers (at full load, and at the partial load where one was
// entered, with the double risers the partial load needs), its sections, and again with the
// double risers its routes need.
void sizeSuctionLine(EngineContext& ctx)
{
    ProjectState& st = ctx.St;
    const PartialLoadConditions partial =
        ReadPartialLoadConditions(ctx.Work, ctx.Units.ProjectUnit, st.EvapTempUnit, st.CondTempUnit);
    const float ratio = partial.Active ? partial.Ratio : 0.0f;
    ctx.PartialEvapTempC = partial.EvapTemp;
    ctx.PartialRatio = 0;
    const SectionIndexTable index = ctx.Index;
    // The records as staged, for the partial load's own riser sizing (kept only when there
    // is one: a copy kept makes the first change of ctx.Sdr copy every record).
    const QVector<CalcRecord> unsized = ratio > 0 ? ctx.Sdr : QVector<CalcRecord>();
    sizeSuctionRisers(ctx);
    QVector<CalcRecord> staged = ctx.Sdr;
    QVector<EngineContext::SuctionRiser> risers = ctx.SuctionRisers;
    QVector<CalcRecord> atPartial;
    QVector<EngineContext::SuctionRiser> partialRisers;
    if (ratio > 0) {
        ctx.PartialRatio = ratio;
        ctx.Sdr = unsized;
        sizeSuctionRisers(ctx);
        atPartial = ctx.Sdr;
        partialRisers = ctx.SuctionRisers;
    }
    if (ratio > 0) {
        // The line as it is sized at full load gives each section its tube and the riser it
        // would have then (the largest that returns the oil, never wider than the section's
        // tube, with the second tube its route needs) and that riser's drop; the partial load
        // changes only the risers.
        QVector<CalcRecord> full;
        QVector<EngineContext::SuctionRiser> fullRisers;
        if (sizeAtFullLoad(ctx, staged, index, risers, full, fullRisers)) {
            keepTheFullLoadLine(ctx, full, fullRisers, atPartial, partialRisers);
            widenRoutesOverTheDesignDrop(ctx, full, index);
            st.TubeAccepted = -1; // the line has its tubes
            refuseRoutesOverTheDesignDrop(ctx, false);
            allRiserSectionsTakeTheirRiser(ctx);
            noteRisersThatLiftNothing(ctx);
            return;
        }
        // No tube is large enough at full load: the line is tried with the partial-load risers,
        // for the message that names them.
        staged = atPartial;
        risers = partialRisers;
        pairPartialLoadRisers(ctx, full, fullRisers, staged, risers);
    }
    sizeWithDoubleRisers(ctx, staged, index, risers);
    const bool noTube = st.StatusCode == StatusNoTubeLargeEnough;
    if (noTube)
        ctx.Sdr = staged; // the risers as they were built, for the message
    refuseRoutesOverTheDesignDrop(ctx, noTube);
    if (noTube || st.StatusCode == StatusNoTubeLargeEnough)
        return;
    allRiserSectionsTakeTheirRiser(ctx);
    noteRisersThatLiftNothing(ctx);
}

} // namespace

namespace {

// The liquid line. Its allowance grows with the length of a route; a line whose routes would
// then lose more than the plant has is sized again with each route held to the pressure the
// plant has, taking wider tubes where it must. A line that not even the widest tubes hold is
// refused with the totals.
void sizeLiquidLine(EngineContext& ctx)
{
    const QVector<CalcRecord> staged = ctx.Ldr;
    const SectionIndexTable index = ctx.Index;
    SizeLineSections(ctx, 3);
    if (ctx.St.StatusCode == StatusNoTubeLargeEnough || LiquidRoutesWithinThePlant(ctx))
        return;
    ctx.Ldr = staged;
    ctx.Index = index;
    const ScopedValue<bool> bound(ctx.LiquidBoundByThePlant, true);
    SizeLineSections(ctx, 3);
}

} // namespace

void SizeAllLines(EngineContext& ctx)
{
    ProjectState& st = ctx.St;
    QString err;
    if (!ConvertUnitsForCalc(st, 1, ctx.Units, &err))
        ThrowCalcFailure(err);

    // Risers on suction sections without an air cooler are part of their section from the
    // start, as every later run of the corrected project finds them.
    const QVector<int> folded = FoldPseudoRisersBeforeSizing(ctx.Sdr, ctx.Slr);
    for (int kind = 1; kind <= 3; ++kind) {
        st.CurrentLineKind = qint16(kind);
        QVector<CalcRecord>& line = ctx.lineFile(kind);
        const int n = int(line.size());
        if (kind == 1)
            st.SectionCount = qint16(n);
        ResetIndexTable(ctx.Index, n);
        if (kind == 2) {
            LoadSectionIndex(ctx, 2);
            sizeDischarge(ctx);
        } else {
            LoadSectionIndex(ctx, kind);
            if (!SumCarriedCapacities(kind, ctx.Index, line, ctx.Sdr, &err, &ctx.LastCarried))
                ThrowCalcFailure(err);
            rewriteLineIndex(ctx, kind);
            if (kind == 1) {
                if (ctx.Ddr.isEmpty())
                    SectionNetworkFault(QStringLiteral("the project has no discharge section."));
                if (!ComputeFlows(st, ctx.Tables, ctx.Units, ctx.Sdr, ctx.Ldr, ctx.Ddr[0], &err))
                    ThrowCalcFailure(err);
                buildRoutes(ctx);
                ctx.IndexFl = ctx.Index;
            }
            if (kind == 1) {
                sizeSuctionLine(ctx);
                if (st.StatusCode != StatusNoTubeLargeEnough)
                    NotePseudoRisersWithoutOilReturn(ctx, folded);
            } else {
                sizeLiquidLine(ctx);
            }
        }
        if (st.StatusCode == StatusNoTubeLargeEnough)
            return;
    }

    ComputeLiquidTotals(ctx);
    ComputeSuctionPenalty(ctx);
    if (const QString unchecked = UncheckedOilReturnNotice(ctx.Tables, st.EvapTemperature, ctx.Sdr, st.RefrigerantName);
        ctx.Ui && !unchecked.isEmpty())
        ctx.Ui->showMessage(unchecked, MsgInformation, QStringLiteral("Oil return"));
    // The densities of the charge, while the temperatures are in °C.
    for (int kind = 1; kind <= 3; ++kind)
        ctx.chargeDensity(kind);
    if (!ConvertUnitsForCalc(st, -1, ctx.Units, &err))
        ThrowCalcFailure(err);
    // The suction line is the last one the run looked at.
    st.SectionCount = qint16(ctx.Sdr.size());
    st.CurrentLineKind = 1;
    st.CurrentRecord = qint16(ctx.Sdr.size() + 1);
    ComputeNetworkCharge(ctx);
    MakePseudoRisers(ctx);
    st.DataModified = -1;
}
