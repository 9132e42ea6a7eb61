#include "engine/linewalk.h"

#include "engine/auxsizing.h"
#include "engine/budgets.h"
#include "engine/charge.h"
#include "engine/lightestline.h"
#include "engine/linenet.h"
#include "engine/routes.h"
#include "engine/scopedvalue.h"
#include "engine/sizing.h"
#include "engine/tubeselect.h"
#include "project/projectstate.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>

// The walk of a suction or liquid line (SizeLineSections, at the end): its network (netOfLine);
// each section sized from the air coolers toward section 1 for its route (walkFromTheAirCoolers,
// sizeOnItsRoute); the line made never narrower toward section 1 than a section that feeds it
// and every section as narrow as its routes allow (narrowestThatHold); the lightest line that
// holds every route, a suction riser narrowing with its section (LightestThatHold, in
// engine/lightestline.cpp); the drop each section leaves (setDropsLeft).

using namespace linewalk;

namespace linewalk {

int PlaceOfSectionTube(const QVector<TubeRecord>& tubes, const CalcRecord& rec)
{
    for (int i = 0; i < tubes.size(); ++i)
        if (tubes[i].Indiameter == rec.Indiameter && tubes[i].NomiDiameter == rec.NomiDiameter)
            return i;
    return FindSectionTube(tubes, rec.NomiDiameter, rec.Indiameter);
}

} // namespace linewalk

namespace {

qint16 clampCount(qint64 v)
{
    return qint16(std::clamp<qint64>(v, -32768, 32767));
}

// The riser record of liquid section `s` ("DATAFILE.LLR": the riser's own fittings), or
// null when there is none.
const CalcRecord* liquidRiserOf(EngineContext& ctx, int s)
{
    const QVector<CalcRecord>& risers = ctx.riserFile(3);
    return s >= 1 && s <= risers.size() ? &risers[s - 1] : nullptr;
}

// A liquid section's riser is its own tube: the riser's fittings count with the section's.
void addLiquidRiserFittings(EngineContext& ctx, int kind, int s, CalcRecord& rec)
{
    const CalcRecord* r = kind == 3 && rec.RiserLength != 0 ? liquidRiserOf(ctx, s) : nullptr;
    if (!r)
        return;
    for (int i = 0; i < 12; ++i)
        rec.fitting(i) = static_cast<qint16>(rec.fitting(i) + r->fitting(i));
}

// What section `s` adds to a route record of its line: its length and fittings, on the
// liquid line with the riser's own fittings ("DATAFILE.LLR"); the riser's height is part of
// a liquid section's length, in the section's own tube.
EngineContext::RouteTerm RouteTermOf(EngineContext& ctx, int kind, int s)
{
    const CalcRecord& sec = ctx.lineRecord(kind, s);
    EngineContext::RouteTerm term;
    term.Riser = sec.RiserLength;
    if (kind == 3) {
        term.Length = sec.Length;
        const CalcRecord* r = liquidRiserOf(ctx, s);
        for (int i = 0; i < 12; ++i)
            term.Fittings[i] = sec.fitting(i) + (r ? r->fitting(i) : 0);
    } else {
        term.Length = sec.Length;
        for (int i = 0; i < 12; ++i)
            term.Fittings[i] = sec.fitting(i);
    }
    return term;
}

void addTerm(EngineContext::RouteTotals& totals, const EngineContext::RouteTerm& term)
{
    totals.Length += term.Length;
    for (int i = 0; i < 12; ++i)
        totals.Fittings[i] += term.Fittings[i];
    totals.Riser += term.Riser;
}

// The greatest height the risers of a route climb from an air cooler up to and with each
// position (element 0 unused; 0 where no air cooler is under it): the risers of the sections
// between the air cooler and the position, the position's own included, the air cooler's own
// left out. One pass from the air coolers up, each section once its feeders are done. Empty
// when the line is no tree from section 1 (a loop), whose routes are then walked one by one.
QVector<float> HighestClimbOfEach(EngineContext& ctx, int kind)
{
    const QVector<CalcRecord>& f = ctx.lineFile(kind);
    const EngineContext::LineTree& tree = ctx.lineTree(kind);
    const int n = int(f.size());
    // The positions from the first sections outward, each after the one it feeds.
    QVector<int> outward;
    outward.reserve(n);
    for (int pos = 1; pos <= n; ++pos)
        if (tree.Parent[pos] == 0)
            outward << pos;
    for (int i = 0; i < outward.size(); ++i)
        for (int child : tree.Children[outward[i]])
            outward << child;
    if (outward.size() != n)
        return {};
    QVector<float> climb(n + 1, 0.0f);
    QVector<bool> reached(n + 1, false); // an air cooler under the position
    for (int i = n - 1; i >= 0; --i) {
        const int pos = outward[i];
        float most = 0;
        bool any = false;
        for (int child : tree.Children[pos]) {
            if (f[child - 1].AeroCooler == 1)
                any = true; // its own riser is not counted
            if (reached[child]) {
                most = std::max(most, climb[child]); // with the child's own riser
                any = true;
            }
        }
        reached[pos] = any;
        climb[pos] = any ? most + f[pos - 1].RiserLength : 0.0f;
    }
    return climb;
}

} // namespace

namespace linewalk {

double ClimbHead(double climb, const LineFigures& line)
{
    return climb * double(line.Density) / 100.0;
}

TubeTrial LossIn(EngineContext& ctx, int kind, const CalcRecord& own, const TubeRecord& tube)
{
    TubeTrial trial;
    QString err;
    if (!EvaluateTube(kind, own, tube, ctx.St, ctx.Tables, trial, &err))
        ThrowCalcFailure(err);
    return trial;
}

CalcRecord OwnRecordOf(EngineContext& ctx, int kind, int q)
{
    CalcRecord rec = ctx.lineRecord(kind, q);
    addLiquidRiserFittings(ctx, kind, q, rec);
    return rec;
}

TubeTrial SectionTakesTube(EngineContext& ctx, int kind, int q, const TubeRecord& tube)
{
    const TubeTrial trial = LossIn(ctx, kind, OwnRecordOf(ctx, kind, q), tube);
    CalcRecord& f = ctx.lineRecord(kind, q);
    TakeTube(kind, tube, trial, 0.0f, f);
    if (kind == 3 && (f.RiserLength != 0 || f.RiserInDiameter > 0)) {
        f.RiserNomiDiameter = tube.NomiDiameter;
        f.RiserInDiameter = tube.Indiameter;
    }
    f.KryonWeight = ComputeSectionCharge(f, ctx.chargeDensity(kind));
    return trial;
}

} // namespace linewalk

// The route lookups of a line, made once before its sections are sized: the lengths and
// fittings do not change while the line is sized, nor do the names and routes.
void PrepareRouteLookups(EngineContext& ctx, int kind)
{
    ctx.RouteKind = 0;
    const int n = ctx.lineFile(kind).size();
    ctx.RouteTerms.resize(n + 1);
    for (int s = 1; s <= n; ++s)
        ctx.RouteTerms[s] = RouteTermOf(ctx, kind, s);
    ctx.coolerCount(kind); // the liquid line takes its air-cooler marks from the suction line first
    ctx.RouteClimb = HighestClimbOfEach(ctx, kind);
    ctx.RouteKind = kind;
}

void ForgetRouteLookups(EngineContext& ctx)
{
    ctx.RouteKind = 0;
    ctx.RouteTerms.clear();
    ctx.RouteClimb.clear();
}

void SetRouteRecord(EngineContext& ctx, int kind, int q, const EngineContext::RouteTotals& totals, CalcRecord& rec)
{
    AssignCalcRecord(rec, ctx.lineRecord(kind, q));
    rec.RecordNumber = qint16(q);
    rec.Length = float(totals.Length);
    rec.RiserLength = float(totals.Riser);
    for (int i = 0; i < 12; ++i)
        rec.fitting(i) = clampCount(totals.Fittings[i]);
    if (q == 1)
        rec.AvaiTemp = 0;
}

CalcRecord RouteRecordOf(EngineContext& ctx, int kind, int q, const EngineContext::RouteTotals& totals)
{
    CalcRecord rec;
    SetRouteRecord(ctx, kind, q, totals, rec);
    return rec;
}

CalcRecord BuildRouteRecord(EngineContext& ctx, int kind, int q, const QVector<int>& route)
{
    ctx.lineRecord(kind, q); // a section that is not there fails before its route is summed
    const bool prepared = ctx.RouteKind == kind;
    EngineContext::RouteTotals totals;
    for (int s : route) {
        if (prepared && s >= 1 && s < ctx.RouteTerms.size())
            addTerm(totals, ctx.RouteTerms.at(s));
        else
            addTerm(totals, RouteTermOf(ctx, kind, s));
    }
    return RouteRecordOf(ctx, kind, q, totals);
}

namespace {

// The budget less the drops of the risers on the route; `rec` holds the budget left.
void LowerBudgetByRisers(EngineContext& ctx, double riserDrop, CalcRecord& rec)
{
    ctx.DropBudget = static_cast<float>(double(ctx.DropBudget) - riserDrop);
    rec.PresDrop = static_cast<float>(riserDrop);
    rec.AvaiTemp = ctx.DropBudget;
}

// The riser of suction section q takes the size of the tube in `rec` (wider than that
// tube, it would only lose the oil): record q, `rec` and the riser's drop follow.
void RiserTakesTubeSize(EngineContext& ctx, int q, CalcRecord& rec)
{
    CalcRecord own = ctx.lineRecord(1, q);
    {
        const ScopedValue<float> budget(ctx.DropBudget, 0.0f);
        const ScopedValue<qint16> recheck(ctx.RecheckMode, RecheckKeepsTube);
        RunSizeRiser(ctx, 1, own, nullptr, rec.NomiDiameter.trimmed());
    }
    CalcRecord& line = ctx.lineRecord(1, q);
    line.RiserNomiDiameter = rec.RiserNomiDiameter = own.RiserNomiDiameter;
    line.RiserInDiameter = rec.RiserInDiameter = own.RiserInDiameter;
    if (q >= 1 && q < ctx.SuctionRisers.size())
        ctx.SuctionRisers[q].Drop = own.RiserInDiameter > 0 ? own.PresDrop : 0.0f;
}

// A section's riser and its sizing before the riser takes the section's tube size.
struct RiserKept {
    CalcRecord CalcFile;
    float Drop = 0;
};
RiserKept KeepRiser(EngineContext& ctx, int q)
{
    return {ctx.CalcFile, ctx.suctionRiserDrop(q)};
}

// The riser of suction section q gets back the size kept in `kept` (its oil-return riser).
void RiserBackTo(EngineContext& ctx, int q, const RiserKept& kept, CalcRecord& rec)
{
    CalcRecord& line = ctx.lineRecord(1, q);
    line.RiserNomiDiameter = rec.RiserNomiDiameter = kept.CalcFile.RiserNomiDiameter;
    line.RiserInDiameter = rec.RiserInDiameter = kept.CalcFile.RiserInDiameter;
    if (q >= 1 && q < ctx.SuctionRisers.size())
        ctx.SuctionRisers[q].Drop = kept.Drop;
}

// The riser of suction section q came out wider than the tube its route takes with it
// (`ctx.CalcFile`, allowed `budget` before the risers of the route, of which the others lose
// `otherRisers`). The section and its riser are sized together: for each tube from that one
// up, the riser is the oil-return riser or, where the tube is narrower, the tube's size, and
// the section takes the first tube that keeps its route within the budget with that riser.
// When none does, the oil-return riser and its tube stay (the route is then over its budget
// and gets a double riser, or the run names it).
void RiserWithinItsTube(EngineContext& ctx, int q, float budget, double otherRisers)
{
    ProjectState& st = ctx.St;
    const QVector<TubeRecord>& tubes = ctx.Tables.Tubes;
    const RiserKept kept = KeepRiser(ctx, q);
    const CalcRecord route = ctx.CalcFile;
    const int first = PlaceOfSectionTube(tubes, route);
    if (first < 0)
        return;
    for (int t = first; t < tubes.size(); ++t) {
        const TubeRecord& tube = tubes[t];
        if (tube.Indiameter < route.Indiameter)
            continue;
        ctx.CalcFile = route;
        if (tube.Indiameter >= kept.CalcFile.RiserInDiameter) {
            RiserBackTo(ctx, q, kept, ctx.CalcFile);
        } else {
            ctx.CalcFile.NomiDiameter = tube.NomiDiameter;
            RiserTakesTubeSize(ctx, q, ctx.CalcFile);
        }
        ctx.DropBudget = budget;
        LowerBudgetByRisers(ctx, otherRisers + ctx.suctionRiserDrop(q), ctx.CalcFile);
        st.CurrentRecord = qint16(q);
        RunSelectTube(ctx, 1, ctx.CalcFile);
        if (!(ctx.CalcFile.AvaiTemp >= 0) || ctx.CalcFile.Indiameter > tube.Indiameter)
            continue;
        if (ctx.CalcFile.Indiameter < ctx.CalcFile.RiserInDiameter) {
            // A narrower tube holds with this riser, which it cannot carry: the pair is
            // this tube and its riser.
            TubeTrial trial;
            QString err;
            if (!EvaluateTube(1, ctx.CalcFile, tube, st, ctx.Tables, trial, &err))
                ThrowCalcFailure(err);
            TakeTube(1, tube, trial, ctx.DropBudget, ctx.CalcFile);
            ctx.CalcFile.KryonWeight = ComputeSectionCharge(ctx.CalcFile, ctx.chargeDensity(1));
        }
        return;
    }
    ctx.CalcFile = kept.CalcFile;
    RiserBackTo(ctx, q, kept, ctx.CalcFile);
}

// The double riser of suction section q stands in the section: where the section's tube (in
// `ctx.CalcFile`, its route record) came out narrower than the wider tube of the pair (a
// section that is all riser, with a fitting or two of its own and no run, needs next to
// nothing), it takes the narrowest tube as wide, which loses less. `budget`: what its route
// allows it and the sections toward the compressor, its riser's drop taken off.
void PairWithinItsTube(EngineContext& ctx, int q, double budget)
{
    const float pair = std::max(ctx.CalcFile.RiserInDiameter, ctx.SuctionRisers[q].SecondInside);
    if (!(ctx.CalcFile.Indiameter < pair))
        return;
    const QVector<TubeRecord>& tubes = ctx.Tables.Tubes;
    int fits = -1;
    for (int t = 0; t < tubes.size(); ++t)
        if (tubes[t].Indiameter >= pair && (fits < 0 || tubes[t].Indiameter < tubes[fits].Indiameter))
            fits = t;
    if (fits < 0)
        return;
    TakeTube(1, tubes[fits], LossIn(ctx, 1, ctx.CalcFile, tubes[fits]), static_cast<float>(budget), ctx.CalcFile);
    ctx.CalcFile.KryonWeight = ComputeSectionCharge(ctx.CalcFile, ctx.chargeDensity(1));
}

} // namespace

// ---------------------------------------------------------------------------
// The walk

namespace {

struct RouteStanding {
    bool Any = false;
    // Suction: the least drop the routes have left (K).
    float Left = 0;
    // Liquid: the least any route has left of its allowance so far (the static head of its
    // risers and 45.25 kPa per 100 m of the sections sized, less what they lose; kPa), and the
    // most any route has spent of the plant's pressure (the head of its risers and what its
    // sections sized lose; kPa).
    double AllowanceLeft = 0;
    double Spent = 0;

    void take(const RouteStanding& o)
    {
        if (!o.Any)
            return;
        Left = Any ? std::min(Left, o.Left) : o.Left;
        AllowanceLeft = Any ? std::min(AllowanceLeft, o.AllowanceLeft) : o.AllowanceLeft;
        Spent = Any ? std::max(Spent, o.Spent) : o.Spent;
        Any = true;
    }
};

// The tube of the table a sized section has.
const TubeRecord& tubeOfSection(EngineContext& ctx, const CalcRecord& rec)
{
    const int row = PlaceOfSectionTube(ctx.Tables.Tubes, rec);
    if (row < 0)
        ThrowCalcFailure(QStringLiteral("The tube table %1 has no tube %2.").arg(ctx.Tables.TubeFile, rec.NomiDiameter.trimmed()));
    return ctx.Tables.Tubes[row];
}

// The suction section q in ctx.CalcFile (its route record with the tube taken) leaves the
// sections between it and the compressor `budget` less its own drop; they need at least
// `aboveAtWidest`, what they lose in the widest tube of the table. Where the section leaves
// less, it takes the first wider tube that leaves enough (else the widest): a route that the
// widest tubes hold is never lost to a narrow tube below.
void leaveEnoughForTheSectionsAbove(EngineContext& ctx, int q, double budget, double aboveAtWidest)
{
    if (!(aboveAtWidest > 0))
        return;
    const QVector<TubeRecord>& tubes = ctx.Tables.Tubes;
    const CalcRecord own = OwnRecordOf(ctx, 1, q);
    const int first = PlaceOfSectionTube(tubes, ctx.CalcFile);
    if (first < 0 || budget - LossIn(ctx, 1, own, tubes[first]).Drop >= aboveAtWidest)
        return;
    for (int t = first + 1; t < tubes.size(); ++t) {
        const TubeRecord& tube = tubes[t];
        if (!(tube.Indiameter > ctx.CalcFile.Indiameter))
            continue;
        if (budget - LossIn(ctx, 1, own, tube).Drop < aboveAtWidest && t + 1 < tubes.size())
            continue;
        TakeTube(1, tube, LossIn(ctx, 1, ctx.CalcFile, tube), static_cast<float>(budget), ctx.CalcFile);
        ctx.CalcFile.KryonWeight = ComputeSectionCharge(ctx.CalcFile, ctx.chargeDensity(1));
        return;
    }
}

// Section q sized for its route to the first section of its line: q and every section between
// it and the compressor (or the receiver), taken in the tube tried and at q's flow, against
// what the sections between q and its air coolers have left of their routes' budgets
// (`below`), leaving the sections nearer section 1 at least `aboveAtWidest`. A section
// carries the flows of the air coolers under it and is sized after the sections between it
// and them. On return ctx.CalcFile holds the route record with the tube taken.
void sizeOnItsRoute(EngineContext& ctx, int kind, int q, const EngineContext::RouteTotals& up,
                    const RouteStanding& below, double aboveAtWidest)
{
    ProjectState& st = ctx.St;
    SetRouteRecord(ctx, kind, q, up, ctx.CalcFile);
    ctx.CalcFile.AvaiTemp = 0;
    ctx.HasCalcFile = true;
    st.CurrentRecord = qint16(q);
    if (kind == 1) {
        ctx.DropBudget = below.Left;
        LowerBudgetByRisers(ctx, ctx.suctionRiserDrop(q), ctx.CalcFile);
        RunSelectTube(ctx, 1, ctx.CalcFile);
        if (st.StatusCode == StatusNoTubeLargeEnough)
            return;
        if (ctx.CalcFile.Indiameter < ctx.CalcFile.RiserInDiameter && !ctx.hasSecondRiser(q)) {
            // The section's riser came out wider than its tube.
            RiserWithinItsTube(ctx, q, below.Left, 0.0);
        }
        if (ctx.hasSecondRiser(q))
            PairWithinItsTube(ctx, q, double(below.Left) - ctx.suctionRiserDrop(q));
        leaveEnoughForTheSectionsAbove(ctx, q, double(below.Left) - ctx.suctionRiserDrop(q), aboveAtWidest);
        return;
    }
    // The liquid line's riser height is the greatest climb from an air cooler up to q.
    ctx.CalcFile.RiserLength = HighestRiserDownstream(ctx, kind, q, ctx.lineRecord(kind, q));
    ctx.DropBudget = 0;
    LiquidRoute route;
    if (ctx.LiquidBoundByThePlant) {
        route.Climb = 0; // the climbs are in what the routes have spent
        route.DropAbove = static_cast<float>(below.Spent);
    }
    RunSelectTube(ctx, 3, ctx.CalcFile, route, below.AllowanceLeft);
}


// The network of the line in ctx.Index (its route lookups made): a network that does not lead
// every section to section 1 ends the run.
LineNet netOfLine(EngineContext& ctx)
{
    LineNet net;
    const int n = int(ctx.Index.size());
    net.N = n;
    // Rows by section number, and the sections that are not end sections ("FEEDERS.1").
    QHash<int, int>& rowOf = ctx.IndexRowOf;
    rowOf.clear();
    for (int r = 1; r <= n; ++r)
        if (!rowOf.contains(IndexOwnNumber(ctx.Index, r)))
            rowOf.insert(IndexOwnNumber(ctx.Index, r), r);
    QVector<int> feeders, ends;
    for (int r = 1; r <= n; ++r) {
        if (IndexIsFeeder(ctx.Index, r))
            feeders << r;
        else if (IndexIsEndSection(ctx.Index, r))
            ends << r;
    }
    if (n == 1)
        feeders = {1};
    if (feeders.isEmpty())
        SectionNetworkFault(QStringLiteral("no section joins the line to the compressor or the receiver."));

    // The rows from section 1 outward, each after the section it feeds: the sections that are
    // not end sections, then the end sections.
    QVector<bool> placed(n + 1, false);
    QVector<int>& order = net.Order;
    order.reserve(n);
    const int firstRow = feeders.first();
    order << firstRow;
    placed[firstRow] = true;
    if (n > 1) {
        QVector<int> pending = feeders.mid(1);
        while (!pending.isEmpty()) {
            QVector<int> left;
            for (int row : pending) {
                const int fedRow = rowOf.value(IndexLinkedNumber(ctx.Index, row), 0);
                if (fedRow == 0 || !placed[fedRow]) {
                    left << row;
                    continue;
                }
                order << row;
                placed[row] = true;
            }
            if (left.size() == pending.size())
                SectionNetworkFault(QStringLiteral("section %1 cannot be reached from section 1.")
                                        .arg(IndexOwnNumber(ctx.Index, left.first())));
            pending = left;
        }
        for (int row : ends) {
            if (row == firstRow)
                continue;
            const int fedRow = rowOf.value(IndexLinkedNumber(ctx.Index, row), 0);
            if (fedRow == 0 || !placed[fedRow] || !IndexIsFeeder(ctx.Index, fedRow))
                SectionNetworkFault(QStringLiteral("the air-cooler section %1 does not feed a sized section.")
                                        .arg(IndexOwnNumber(ctx.Index, row)));
            order << row;
            placed[row] = true;
        }
    }

    net.Own = QVector<int>(n + 1, 0);
    net.Fed = QVector<int>(n + 1, 0);
    net.Feeders = QVector<QVector<int>>(n + 1);
    net.Start = QVector<bool>(n + 1, false);
    net.Up = QVector<EngineContext::RouteTotals>(n + 1);
    for (int row : order) {
        const int own = EngineTextToInt(IndexCell(ctx.Index, row, 1));
        if (own < 1 || own >= ctx.RouteTerms.size())
            SectionNetworkFault(QStringLiteral("section %1 is not a section of its line.").arg(own));
        net.Own[row] = own;
        net.Start[row] = IndexIsEndSection(ctx.Index, row) || n == 1;
        const int fed = row == firstRow ? 0 : rowOf.value(IndexLinkedNumber(ctx.Index, row), 0);
        net.Fed[row] = fed;
        if (fed != 0) {
            net.Feeders[fed] << row;
            net.Up[row] = net.Up[fed];
        }
        addTerm(net.Up[row], ctx.RouteTerms[own]);
    }
    return net;
}

// What the sections between each row and the compressor lose at the least: in the widest
// tube of the table.
QVector<double> aboveInTheWidestTube(EngineContext& ctx, const LineNet& net)
{
    QVector<double> above(net.N + 1, 0.0);
    if (ctx.Tables.Tubes.isEmpty())
        return above;
    const TubeRecord& widest =
        *std::max_element(ctx.Tables.Tubes.cbegin(), ctx.Tables.Tubes.cend(),
                          [](const TubeRecord& a, const TubeRecord& b) { return a.Indiameter < b.Indiameter; });
    for (int row : net.Order)
        if (const int fed = net.Fed[row])
            above[row] = above[fed] + double(LossIn(ctx, 1, OwnRecordOf(ctx, 1, net.Own[fed]), widest).Drop);
    return above;
}

// From the air coolers toward section 1: each section once the sections it feeds are sized,
// for its route to section 1. `loss` gets what each row's section loses in the tube it takes.
// False when no tube is large enough for a section.
bool walkFromTheAirCoolers(EngineContext& ctx, int kind, const LineNet& net, const LineFigures& line,
                           QVector<TubeTrial>& loss)
{
    ProjectState& st = ctx.St;
    const QVector<double> aboveAtWidest = kind == 1 ? aboveInTheWidestTube(ctx, net) : QVector<double>(net.N + 1, 0.0);
    QVector<RouteStanding> standing(net.N + 1);
    for (int i = int(net.Order.size()) - 1; i >= 0; --i) {
        const int row = net.Order[i];
        const int q = net.Own[row];
        RouteStanding below = standing[row];
        if (net.Start[row]) {
            // An air cooler's section starts its route: the whole design drop, or on the liquid
            // line the static head of the route's risers, and their climb.
            RouteStanding start;
            start.Any = true;
            start.Left = line.Design;
            start.AllowanceLeft = LiquidRiserHead(net.Up[row].Riser, line.Density);
            start.Spent = ClimbHead(net.Up[row].Riser, line);
            below.take(start);
        }
        if (!below.Any)
            SectionNetworkFault(QStringLiteral("no air cooler is connected through section %1.").arg(q));
        // Every section is judged alike, wherever it comes in the walk: a section whose routes
        // not even the widest tube holds ends the line.
        st.TubeAccepted = 0;
        sizeOnItsRoute(ctx, kind, q, net.Up[row], below, aboveAtWidest[row]);
        if (st.StatusCode == StatusNoTubeLargeEnough)
            return false;
        // The riser as the route sized it (the oil-return riser, or the section's tube), then
        // the section's own record in the tube taken.
        CalcRecord& f = ctx.lineRecord(kind, q);
        f.RiserNomiDiameter = ctx.CalcFile.RiserNomiDiameter;
        f.RiserInDiameter = ctx.CalcFile.RiserInDiameter;
        loss[row] = SectionTakesTube(ctx, kind, q, tubeOfSection(ctx, ctx.CalcFile));

        RouteStanding after = below;
        if (kind == 1) {
            after.Left = static_cast<float>(double(below.Left) - ctx.suctionRiserDrop(q) - loss[row].Drop);
        } else {
            after.AllowanceLeft =
                below.AllowanceLeft + loss[row].EquivLength * LiquidAllowancePerMetre - loss[row].PresDrop;
            after.Spent = below.Spent + loss[row].PresDrop;
        }
        if (net.Fed[row] != 0)
            standing[net.Fed[row]].take(after);
    }
    return true;
}

// What a section spends of its routes' budgets in a tube: suction its drop and its riser's
// (K), liquid its pressure drop (kPa); and on the liquid line what it adds to their
// allowance (45.25 kPa per 100 m of its equivalent length).
double spentBy(EngineContext& ctx, int kind, int q, const TubeTrial& t)
{
    return kind == 1 ? double(t.Drop) + ctx.suctionRiserDrop(q) : double(t.PresDrop);
}
double allowedFor(int kind, const TubeTrial& t)
{
    return kind == 3 ? t.EquivLength * LiquidAllowancePerMetre : 0.0;
}

// The least any route through a section has left: of its budget (suction: the design drop;
// liquid: its allowance) and, on the liquid line, of the pressure the plant has.
struct Leeway {
    double Budget = std::numeric_limits<double>::infinity();
    double Plant = std::numeric_limits<double>::infinity();
    void take(const Leeway& o)
    {
        Budget = std::min(Budget, o.Budget);
        Plant = std::min(Plant, o.Plant);
    }
};

// What the route of the air cooler at `row` has left with the sections as they are.
Leeway leewayOfRoute(int kind, const LineNet& net, int row, const LineFigures& line, double spent, double allowed)
{
    Leeway l;
    if (kind == 1) {
        l.Budget = double(line.Design) - spent;
        return l;
    }
    const double climb = net.Up[row].Riser;
    l.Budget = allowed + LiquidRiserHead(climb, line.Density) - spent;
    l.Plant = double(line.Pressure) - ClimbHead(climb, line) - spent;
    return l;
}

// The place in `byBore` of the narrowest tube at least `bore` wide (else the widest).
int placeOf(const QVector<TubeRecord>& tubes, const QVector<int>& byBore, double bore)
{
    int at = 0;
    while (at + 1 < byBore.size() && tubes[byBore[at]].Indiameter < bore)
        ++at;
    return at;
}

// The widest tube of the sections that feed a row (mm; 0 for an air cooler's section).
double widestFeeder(EngineContext& ctx, int kind, const LineNet& net, int row)
{
    double widest = 0;
    for (int feeder : net.Feeders[row])
        widest = std::max(widest, double(ctx.lineRecord(kind, net.Own[feeder]).Indiameter));
    return widest;
}

// From the air coolers toward section 1, each section narrower than a section that feeds it
// takes that one's tube: a wider tube only loses less, so every route keeps within its budget.
void noNarrowerThanItsFeeders(EngineContext& ctx, int kind, const LineNet& net, const QVector<int>& byBore,
                              QVector<TubeTrial>& loss)
{
    const QVector<TubeRecord>& tubes = ctx.Tables.Tubes;
    for (int i = int(net.Order.size()) - 1; i >= 0; --i) {
        const int row = net.Order[i];
        const double widest = widestFeeder(ctx, kind, net, row);
        if (ctx.lineRecord(kind, net.Own[row]).Indiameter < widest)
            loss[row] = SectionTakesTube(ctx, kind, net.Own[row], tubes[byBore[placeOf(tubes, byBore, widest)]]);
    }
}

// After the walk, every section as narrow as its routes allow and the line never narrower
// toward section 1 than a section that feeds it. First, from the air coolers toward section
// 1, each section narrower than a section that feeds it takes that one's tube (a wider tube
// only loses less). Then again from the air coolers, each section once its feeders are final
// takes the next narrower tube of the table (by bore) while every route through it stays
// within its budget (liquid: its allowance and the plant's pressure, with the 2 kPa a section
// that is not an air cooler keeps), no feeder is wider and its riser (both tubes of a double
// riser) still fits it. The sections nearer section 1 only get narrower after a section is
// judged, so what it could not take then it cannot take after, and the order of the sections
// that feed one section does not matter: the answer depends on the network, not on the
// numbering. A protected liquid line keeps the larger tube of its air coolers (liquid hammer).
// The 2 kPa are kept for the sections beyond: an air cooler's own section may spend what the
// section it feeds kept (`spendTheMargin`), but not before the lightest line is found, whose
// routes keep the margin where the line as it stands has it: so the sections that are not air
// coolers keep it in the lightest line too, and only the air coolers' own sections spend it.
void narrowestThatHold(EngineContext& ctx, int kind, const LineNet& net, const LineFigures& line,
                       QVector<TubeTrial>& loss, bool spendTheMargin = true)
{
    const QVector<TubeRecord>& tubes = ctx.Tables.Tubes;
    const QVector<int> byBore = TubesByBore(tubes);
    if (byBore.isEmpty())
        return;
    noNarrowerThanItsFeeders(ctx, kind, net, byBore, loss);
    const int n = net.N;
    // What the route from section 1 spends, and is allowed, up to and with each row.
    QVector<double> spentTo(n + 1, 0.0), allowedTo(n + 1, 0.0);
    for (int row : net.Order) {
        const int fed = net.Fed[row];
        spentTo[row] = (fed ? spentTo[fed] : 0.0) + spentBy(ctx, kind, net.Own[row], loss[row]);
        allowedTo[row] = (fed ? allowedTo[fed] : 0.0) + allowedFor(kind, loss[row]);
    }
    const bool hammer = kind == 3 && ctx.St.HammerMode != 0;
    QVector<Leeway> leeway(n + 1);
    for (int i = int(net.Order.size()) - 1; i >= 0; --i) {
        const int row = net.Order[i];
        const int q = net.Own[row];
        if (net.Start[row])
            leeway[row].take(leewayOfRoute(kind, net, row, line, spentTo[row], allowedTo[row]));
        const CalcRecord& f = ctx.lineRecord(kind, q);
        // The narrowest bore it may take: its widest feeder, and on the suction line its riser.
        double least = widestFeeder(ctx, kind, net, row);
        if (kind == 1 && f.RiserLength != 0 && f.RiserInDiameter > 0) {
            least = std::max(least, double(f.RiserInDiameter));
            if (ctx.hasSecondRiser(q))
                least = std::max(least, double(ctx.SuctionRisers[q].SecondInside));
        }
        const bool keepsTheMargin = f.AeroCooler == 0
            || (!spendTheMargin && net.Fed[row] && ctx.lineRecord(kind, net.Own[net.Fed[row]]).AeroCooler == 0);
        const double margin = kind == 3 && keepsTheMargin ? 2.0 : 0.0;
        // The tube it has, as a place in the bore order.
        int at = placeOf(tubes, byBore, f.Indiameter);
        while (!(hammer && f.AeroCooler == 1) && at > 0 && tubes[byBore[at - 1]].Indiameter >= least
               && tubes[byBore[at - 1]].Indiameter < f.Indiameter) {
            const TubeRecord& narrower = tubes[byBore[at - 1]];
            const TubeTrial trial = LossIn(ctx, kind, OwnRecordOf(ctx, kind, q), narrower);
            const double spent = spentBy(ctx, kind, q, trial) - spentBy(ctx, kind, q, loss[row]);
            const double budget = leeway[row].Budget + allowedFor(kind, trial) - allowedFor(kind, loss[row]) - spent;
            if (!(budget >= margin) || !(leeway[row].Plant - spent >= margin))
                break;
            loss[row] = SectionTakesTube(ctx, kind, q, narrower);
            leeway[row].Budget = budget;
            leeway[row].Plant -= spent;
            --at;
        }
        if (const int fed = net.Fed[row])
            leeway[fed].take(leeway[row]);
    }
}

// The drop each section leaves, from section 1 outward: on the suction line the design drop
// less what the route from the compressor loses up to and with the section (its riser
// included); on the liquid line the least allowance of the routes through the section (45.25
// kPa per 100 m of their equivalent length with the static head of their risers, never more
// than the plant has when the line is held to it) less what the route from the receiver loses
// up to and with the section.
void setDropsLeft(EngineContext& ctx, int kind, const LineNet& net, const LineFigures& line,
                  const QVector<TubeTrial>& loss)
{
    const int n = net.N;
    QVector<double> lost(n + 1, 0.0), length(n + 1, 0.0), allowance(n + 1, 0.0);
    QVector<bool> hasAllowance(n + 1, false);
    for (int row : net.Order) {
        const int fed = net.Fed[row];
        lost[row] = (fed ? lost[fed] : 0.0) + (kind == 1 ? double(loss[row].Drop) : double(loss[row].PresDrop));
        length[row] = (fed ? length[fed] : 0.0) + loss[row].EquivLength;
    }
    if (kind == 3) {
        for (int i = int(net.Order.size()) - 1; i >= 0; --i) {
            const int row = net.Order[i];
            if (net.Start[row]) {
                const double climb = net.Up[row].Riser;
                double a = length[row] * LiquidAllowancePerMetre + LiquidRiserHead(climb, line.Density);
                if (ctx.LiquidBoundByThePlant)
                    a = std::min(a, double(line.Pressure) - ClimbHead(climb, line));
                allowance[row] = hasAllowance[row] ? std::min(allowance[row], a) : a;
                hasAllowance[row] = true;
            }
            const int fed = net.Fed[row];
            if (fed && hasAllowance[row]) {
                allowance[fed] = hasAllowance[fed] ? std::min(allowance[fed], allowance[row]) : allowance[row];
                hasAllowance[fed] = true;
            }
        }
    }
    for (int row : net.Order) {
        const int q = net.Own[row];
        const double left = kind == 1 ? double(line.Design) - lost[row] - ctx.suctionRiserDrop(q)
                                      : allowance[row] - lost[row];
        ctx.lineRecord(kind, q).AvaiTemp = static_cast<float>(left);
    }
}

} // namespace

void SectionNetworkFault(const QString& what)
{
    ThrowCalcFailure(QStringLiteral("The section network cannot be sized: %1 Please check the section names.").arg(what));
}

void SizeLineSections(EngineContext& ctx, int kind)
{
    ProjectState& st = ctx.St;
    const int n = int(ctx.Index.size());
    if (kind == 1) {
        st.SectionCount = qint16(n);
    } else {
        if (ctx.IndexFl.size() < n)
            SectionNetworkFault(QStringLiteral("the liquid line has more sections than the suction line."));
        ctx.Index = ctx.IndexFl.mid(0, n);
    }
    if (n == 0)
        return;

    // The lookups hold while this line is sized, and go with it however it ends.
    PrepareRouteLookups(ctx, kind);
    struct Forget {
        EngineContext& Ctx;
        ~Forget() { ForgetRouteLookups(Ctx); }
    } forget{ctx};
    const LineNet net = netOfLine(ctx);

    LineFigures line;
    if (kind == 1) {
        BudgetFromDesignDrop(1, st, line.Design);
    } else {
        QString err;
        if (!LineDensityAndPressure(3, st, ctx.Tables, line.Density, line.Pressure, &err))
            ThrowCalcFailure(err);
    }

    const QVector<OilRiser> oil = kind == 1 ? OilRisersOf(ctx) : QVector<OilRiser>();
    QVector<TubeTrial> loss(n + 1);
    if (!walkFromTheAirCoolers(ctx, kind, net, line, loss))
        return;
    st.TubeAccepted = -1;
    narrowestThatHold(ctx, kind, net, line, loss, false);
    if (LightestThatHold(ctx, kind, net, line, oil, loss) || kind == 3)
        narrowestThatHold(ctx, kind, net, line, loss);
    setDropsLeft(ctx, kind, net, line, loss);

    ctx.HasCalcFile = false;
    ctx.Index.clear();
    ctx.IndexRowOf.clear();
}

bool LightestAboveTheFloor(EngineContext& ctx, const QVector<float>& floor)
{
    const int n = int(ctx.Index.size());
    if (n == 0 || n != ctx.lineFile(1).size())
        return false;
    PrepareRouteLookups(ctx, 1);
    struct Forget {
        EngineContext& Ctx;
        ~Forget()
        {
            ForgetRouteLookups(Ctx);
            Ctx.IndexRowOf.clear();
        }
    } forget{ctx};
    const LineNet net = netOfLine(ctx);
    LineFigures line;
    BudgetFromDesignDrop(1, ctx.St, line.Design);
    QVector<TubeTrial> loss(n + 1);
    return LightestThatHold(ctx, 1, net, line, OilRisersOf(ctx), loss, &floor);
}

// The tubes of the table by bore, narrowest first (those with a bore).
QVector<int> TubesByBore(const QVector<TubeRecord>& tubes)
{
    QVector<int> byBore;
    for (int t = 0; t < tubes.size(); ++t)
        if (tubes[t].Indiameter > 0)
            byBore << t;
    std::stable_sort(byBore.begin(), byBore.end(),
                     [&](int a, int b) { return tubes[a].Indiameter < tubes[b].Indiameter; });
    return byBore;
}
