#include "engine/linewalk.h"

#include "engine/auxsizing.h"
#include "engine/budgets.h"
#include "engine/charge.h"
#include "engine/routes.h"
#include "engine/scopedvalue.h"
#include "engine/sizing.h"
#include "engine/tubeselect.h"
#include "project/projectstate.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

// The walk of a suction or liquid line (SizeLineSections, at the end): its network (netOfLine);
// each section sized from the air coolers toward section 1 for its route (walkFromTheAirCoolers,
// sizeOnItsRoute); the line made never narrower toward section 1 than a section that feeds it
// and every section as narrow as its routes allow (narrowestThatHold); the lightest line that
// holds every route, a suction riser narrowing with its section (lightestThatHold); the drop
// each section leaves (setDropsLeft).

namespace {

qint16 clampCount(qint64 v)
{
    return qint16(std::clamp<qint64>(v, -32768, 32767));
}

// The place in the table of the tube a sized section has: the tube whose data it took (its
// very size text and bore), else as FindSectionTube finds it.
int placeOfSectionTube(const QVector<TubeRecord>& tubes, const CalcRecord& rec)
{
    for (int i = 0; i < tubes.size(); ++i)
        if (tubes[i].Indiameter == rec.Indiameter && tubes[i].NomiDiameter == rec.NomiDiameter)
            return i;
    return FindSectionTube(tubes, rec.NomiDiameter, rec.Indiameter);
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
    const int first = placeOfSectionTube(tubes, route);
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

// The run's figures of a line that its routes' budgets are worked out with.
struct LineFigures {
    float Design = 0;       // suction: the design drop (K)
    float Density = 0;      // liquid: kg/m³
    float Pressure = 0;     // liquid: the most the line may lose (kPa)
};

// The pressure a liquid route's risers take of what the plant has (kPa), as the bound of the
// plant counts it.
double ClimbHead(double climb, const LineFigures& line)
{
    return climb * double(line.Density) / 100.0;
}

// The tube of the table a sized section has.
const TubeRecord& tubeOfSection(EngineContext& ctx, const CalcRecord& rec)
{
    const int row = placeOfSectionTube(ctx.Tables.Tubes, rec);
    if (row < 0)
        ThrowCalcFailure(QStringLiteral("The tube table %1 has no tube %2.").arg(ctx.Tables.TubeFile, rec.NomiDiameter.trimmed()));
    return ctx.Tables.Tubes[row];
}

// What section q's own record loses in `tube` (K on a gas line, kPa on the liquid line).
TubeTrial lossIn(EngineContext& ctx, int kind, const CalcRecord& own, const TubeRecord& tube)
{
    TubeTrial trial;
    QString err;
    if (!EvaluateTube(kind, own, tube, ctx.St, ctx.Tables, trial, &err))
        ThrowCalcFailure(err);
    return trial;
}

// The section's own record as it is evaluated in a tube: its length, riser and fittings (a
// liquid riser's own fittings with them).
CalcRecord ownRecordOf(EngineContext& ctx, int kind, int q)
{
    CalcRecord rec = ctx.lineRecord(kind, q);
    addLiquidRiserFittings(ctx, kind, q, rec);
    return rec;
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
    const CalcRecord own = ownRecordOf(ctx, 1, q);
    const int first = placeOfSectionTube(tubes, ctx.CalcFile);
    if (first < 0 || budget - lossIn(ctx, 1, own, tubes[first]).Drop >= aboveAtWidest)
        return;
    for (int t = first + 1; t < tubes.size(); ++t) {
        const TubeRecord& tube = tubes[t];
        if (!(tube.Indiameter > ctx.CalcFile.Indiameter))
            continue;
        if (budget - lossIn(ctx, 1, own, tube).Drop < aboveAtWidest && t + 1 < tubes.size())
            continue;
        TakeTube(1, tube, lossIn(ctx, 1, ctx.CalcFile, tube), static_cast<float>(budget), ctx.CalcFile);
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


// The section takes `tube`: its data, what its own record loses in it and its charge (the drop
// left is set once the line is sized). A liquid section's riser, which is its own tube, follows.
TubeTrial takeTube(EngineContext& ctx, int kind, int q, const TubeRecord& tube)
{
    const TubeTrial trial = lossIn(ctx, kind, ownRecordOf(ctx, kind, q), tube);
    CalcRecord& f = ctx.lineRecord(kind, q);
    TakeTube(kind, tube, trial, 0.0f, f);
    if (kind == 3 && (f.RiserLength != 0 || f.RiserInDiameter > 0)) {
        f.RiserNomiDiameter = tube.NomiDiameter;
        f.RiserInDiameter = tube.Indiameter;
    }
    f.KryonWeight = ComputeSectionCharge(f, ctx.chargeDensity(kind));
    return trial;
}

// A line's network as the walk goes over it, by row of ctx.Index.
struct LineNet {
    int N = 0;
    QVector<int> Order;             // from section 1 outward, each row after the row it feeds
    QVector<int> Own;               // the row's own section
    QVector<int> Fed;               // the row it feeds (0 for the first)
    QVector<QVector<int>> Feeders;  // the rows that feed it
    QVector<bool> Start;            // an air cooler's route starts there
    QVector<EngineContext::RouteTotals> Up; // its route to section 1, its own share included
};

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
            above[row] = above[fed] + double(lossIn(ctx, 1, ownRecordOf(ctx, 1, net.Own[fed]), widest).Drop);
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
        loss[row] = takeTube(ctx, kind, q, tubeOfSection(ctx, ctx.CalcFile));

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
            loss[row] = takeTube(ctx, kind, net.Own[row], tubes[byBore[placeOf(tubes, byBore, widest)]]);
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
void narrowestThatHold(EngineContext& ctx, int kind, const LineNet& net, const LineFigures& line,
                       QVector<TubeTrial>& loss)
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
        const double margin = kind == 3 && f.AeroCooler == 0 ? 2.0 : 0.0;
        // The tube it has, as a place in the bore order.
        int at = placeOf(tubes, byBore, f.Indiameter);
        while (!(hammer && f.AeroCooler == 1) && at > 0 && tubes[byBore[at - 1]].Indiameter >= least
               && tubes[byBore[at - 1]].Indiameter < f.Indiameter) {
            const TubeRecord& narrower = tubes[byBore[at - 1]];
            const TubeTrial trial = lossIn(ctx, kind, ownRecordOf(ctx, kind, q), narrower);
            const double spent = spentBy(ctx, kind, q, trial) - spentBy(ctx, kind, q, loss[row]);
            const double budget = leeway[row].Budget + allowedFor(kind, trial) - allowedFor(kind, loss[row]) - spent;
            if (!(budget >= margin) || !(leeway[row].Plant - spent >= margin))
                break;
            loss[row] = takeTube(ctx, kind, q, narrower);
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

// ---------------------------------------------------------------------------
// The lightest line that holds its routes

// One assignment of the sections under a section: the most any of their routes spends (with
// its own bound taken off, so that a route holds where the whole of it comes to 0 or less),
// the weight of their tubes (mg, whole numbers, so that sums do not depend on their order) and
// what the sections it feeds spend at the most (the threshold they were chosen under).
struct FrontPoint {
    double Value = 0;
    qint64 Weight = 0;
    double Below = 0;
};
// The points no other point beats on both: by value rising, weight falling.
using Front = std::vector<FrontPoint>;

// The union of a front and `nb` points at `b`, without the points the other beats, into `out`.
void unionOf(const Front& a, const FrontPoint* b, std::size_t nb, Front& out)
{
    out.clear();
    out.reserve(a.size() + nb);
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < nb) {
        const bool fromA = j >= nb
            || (i < a.size() && (a[i].Value < b[j].Value || (a[i].Value == b[j].Value && a[i].Weight <= b[j].Weight)));
        const FrontPoint& p = fromA ? a[i++] : b[j++];
        if (out.empty() || p.Weight < out.back().Weight)
            out.push_back(p);
    }
}

// The front of two groups of sections taken together: for each value either reaches, the
// lightest choice of each within it. Empty when either has no choice.
void togetherOf(const Front& a, const Front& b, Front& out)
{
    out.clear();
    if (a.empty() || b.empty())
        return;
    std::size_t i = 0, j = 0;
    qint64 wa = -1, wb = -1;
    while (i < a.size() || j < b.size()) {
        double value;
        if (j >= b.size() || (i < a.size() && a[i].Value <= b[j].Value)) {
            value = a[i].Value;
            wa = a[i++].Weight;
        } else {
            value = b[j].Value;
            wb = b[j++].Weight;
        }
        if (wa < 0 || wb < 0)
            continue;
        const qint64 total = wa + wb;
        if (!out.empty() && out.back().Value == value)
            out.back().Weight = std::min(out.back().Weight, total);
        else if (out.empty() || total < out.back().Weight)
            out.push_back({value, total, value});
    }
}

// The `size` points of a front at `f` thinned in place to at most two in each step of `step` of
// their values (the count kept is returned): the one that spends least there and the lightest.
// Every point kept is a choice that holds, and for every
// point left out one that spends no more is kept, so whatever held still holds; what is left
// out is only a choice a little lighter than the one kept below it.
std::size_t thin(FrontPoint* f, std::size_t size, double step)
{
    if (size < 3 || !(step > 0))
        return size;
    std::size_t kept = 0;
    double cell = 0;
    bool second = false; // the step's lightest kept beside its first
    for (std::size_t i = 0; i < size; ++i) {
        const double at = std::floor(f[i].Value / step);
        if (kept > 0 && at == cell) {
            if (second)
                f[kept - 1] = f[i];
            else
                f[kept++] = f[i];
            second = true;
            continue;
        }
        f[kept++] = f[i];
        cell = at;
        second = false;
    }
    return kept;
}

// A line's choices for the lightest assignment: for each row and each tube (a place in the bore
// order) what the section spends of its routes' bounds in it (infinite where it may not take it)
// and what it weighs; each air cooler's route its bound.
struct LineChoices {
    int Places = 0;
    QVector<std::vector<double>> Cost;
    QVector<std::vector<qint64>> Weight;
    QVector<double> Bound;       // by the air cooler's row
    std::vector<int> UpTo;       // the last place no wider than each place
    double Step = 0;             // the fronts are thinned to a point in each step of their values
    std::vector<double> Bore;    // of each place
    qint64 Ceiling = 0;          // the weight of the line as it stands: no heavier choice is kept
};

// The lightest tubes (places in the bore order, by row) that keep every route within its bound
// with no section narrower than one that feeds it: from the air coolers toward section 1, each
// section's front of (the most its routes spend, weight) for each of its tubes, made of the
// fronts of the sections that feed it in tubes no wider; then from section 1 outward the
// lightest choice. False when no assignment holds.
bool lightestAssignment(const LineNet& net, const LineChoices& c, QVector<int>& chosen)
{
    const int n = net.N, places = c.Places;
    constexpr double inf = std::numeric_limits<double>::infinity();
    // The least the sections between each row and section 1 can spend.
    QVector<double> above(n + 1, 0.0);
    for (int row : net.Order)
        if (const int fed = net.Fed[row])
            above[row] = above[fed] + *std::min_element(c.Cost[fed].cbegin(), c.Cost[fed].cend());
    double scale = 1;
    for (double b : c.Bound)
        scale = std::max(scale, std::fabs(b));
    const double tolerance = 1e-9 * scale;
    // The least the sections outside each row's subtree weigh with the row in tube k: every
    // section in its lightest tube, those between the row and section 1 in tubes no narrower.
    constexpr qint64 none = std::numeric_limits<qint64>::max() / 4;
    std::vector<int> from(places);
    for (int k = 0; k < places; ++k)
        from[k] = k > 0 && !(c.Bore[k] > c.Bore[k - 1]) ? from[k - 1] : k;
    // By row and place, flat: the lightest tube of the row at or above each place (among those
    // it may take), and the least the sections outside the row's subtree weigh.
    const std::size_t stride = std::size_t(places) + 1;
    std::vector<qint64> lightest(n + 1, none), subtree(n + 1, 0);
    std::vector<qint64> widerLightest(std::size_t(n + 1) * stride, none);
    for (int row : net.Order) {
        qint64* wider = widerLightest.data() + std::size_t(row) * stride;
        const double* cost = c.Cost[row].data();
        const qint64* weight = c.Weight[row].data();
        for (int k = places - 1; k >= 0; --k)
            wider[k] = std::min(wider[k + 1], cost[k] < inf ? weight[k] : none);
        lightest[row] = wider[0];
    }
    qint64 everything = 0;
    for (int i = int(net.Order.size()) - 1; i >= 0; --i) {
        const int row = net.Order[i];
        subtree[row] += lightest[row];
        if (net.Fed[row])
            subtree[net.Fed[row]] += subtree[row];
        else
            everything += subtree[row];
    }
    std::vector<qint64> outside(std::size_t(n + 1) * places);
    for (int row : net.Order) {
        qint64* mine = outside.data() + std::size_t(row) * places;
        const qint64 rest = everything - subtree[row];
        if (const int fed = net.Fed[row]) {
            const qint64* theirs = outside.data() + std::size_t(fed) * places;
            const qint64* fedWider = widerLightest.data() + std::size_t(fed) * stride;
            const qint64 fedRest = everything - subtree[fed];
            for (int k = 0; k < places; ++k)
                mine[k] = std::min(none, theirs[k] - fedRest + fedWider[from[k]] - lightest[fed] + rest);
        } else {
            std::fill(mine, mine + places, rest);
        }
    }
    // Every front in one store, by row and place.
    std::vector<FrontPoint> store;
    store.reserve(std::size_t(n) * 8);
    std::vector<std::pair<std::size_t, std::size_t>> span(std::size_t(n + 1) * places, {0, 0});
    const auto frontOf = [&](int row, int k) { return span[std::size_t(row) * places + k]; };
    std::vector<Front> prefix;
    std::vector<int> added;
    Front scratch[2], merged;
    Front start(1);
    for (int i = int(net.Order.size()) - 1; i >= 0; --i) {
        const int row = net.Order[i];
        const QVector<int>& feeders = net.Feeders[row];
        const double* cost = c.Cost[row].data();
        const qint64* weight = c.Weight[row].data();
        const qint64* outsideOf = outside.data() + std::size_t(row) * places;
        prefix.resize(std::max(prefix.size(), std::size_t(feeders.size())));
        for (Front& f : prefix)
            f.clear();
        added.assign(feeders.size(), 0);
        start[0] = FrontPoint{-c.Bound[row], 0, -c.Bound[row]};
        // The fronts of the feeders taken together change only where a feeder's grows: between
        // such places the last one stands.
        bool stale = true;
        const Front* together = nullptr;
        for (int k = 0; k < places; ++k) {
            if (!(cost[k] < inf))
                continue;
            for (int f = 0; f < feeders.size(); ++f) {
                for (; added[f] <= c.UpTo[k]; ++added[f]) {
                    const auto [first, last] = frontOf(feeders[f], added[f]);
                    if (first == last)
                        continue;
                    unionOf(prefix[f], store.data() + first, last - first, merged);
                    std::swap(prefix[f], merged);
                    stale = true;
                }
            }
            if (stale) {
                stale = false;
                together = nullptr;
                for (int f = 0; f < feeders.size(); ++f) {
                    if (!together) {
                        together = &prefix[f];
                    } else {
                        togetherOf(*together, prefix[f], scratch[0]);
                        std::swap(scratch[0], scratch[1]);
                        together = &scratch[1];
                    }
                }
                if (net.Start[row]) {
                    if (!together) {
                        together = &start;
                    } else {
                        togetherOf(*together, start, scratch[0]);
                        std::swap(scratch[0], scratch[1]);
                        together = &scratch[1];
                    }
                }
            }
            if (!together)
                continue;
            // The row's front in tube k, built at the end of the store.
            const std::size_t first = store.size();
            const qint64 most = c.Ceiling - outsideOf[k] - weight[k];
            for (const FrontPoint& p : *together) {
                const double value = p.Value + cost[k];
                if (value + above[row] > tolerance)
                    break;
                if (p.Weight <= most)
                    store.push_back({value, p.Weight + weight[k], p.Value});
            }
            store.resize(first + thin(store.data() + first, store.size() - first, c.Step));
            span[std::size_t(row) * places + k] = {first, store.size()};
        }
    }
    // The lightest of a row's fronts within `most` over its tubes up to place `last`: the
    // lighter, then the lower value, then the narrower tube.
    const auto pick = [&](int row, int last, double most, int& place) -> const FrontPoint* {
        const FrontPoint* best = nullptr;
        for (int k = 0; k <= last; ++k) {
            const auto [first, end] = frontOf(row, k);
            const FrontPoint* begin = store.data() + first;
            const FrontPoint* stop = store.data() + end;
            const FrontPoint* it = std::upper_bound(begin, stop, most,
                                                    [](double v, const FrontPoint& p) { return v < p.Value; });
            if (it == begin)
                continue;
            const FrontPoint& p = *(it - 1);
            if (!best || p.Weight < best->Weight || (p.Weight == best->Weight && p.Value < best->Value)) {
                best = &p;
                place = k;
            }
        }
        return best;
    };
    chosen = QVector<int>(n + 1, -1);
    const int root = net.Order.first();
    int place = -1;
    const FrontPoint* top = pick(root, places - 1, tolerance, place);
    if (!top)
        return false;
    chosen[root] = place;
    QVector<double> within(n + 1, 0.0);
    within[root] = top->Below;
    for (int row : net.Order) {
        for (int feeder : net.Feeders[row]) {
            int k = -1;
            const FrontPoint* p = pick(feeder, c.UpTo[chosen[row]], within[row], k);
            if (!p)
                return false;
            chosen[feeder] = k;
            within[feeder] = p->Below;
        }
    }
    return true;
}

// The widest place (in the bore order) worth trying for each row of a line whose rows stand at
// `now` and can be no narrower than `narrowest` (see lightestThatHold): the last place k at which
// what the row's tube adds over its own does not exceed what the sections under it can save
// (each down to its lightest tube at or above its least place) plus what the sections between
// it and section 1 can save while no narrower than k.
QVector<int> widerWorthTrying(const LineNet& net, const LineChoices& c, const QVector<int>& now,
                              const QVector<int>& narrowest)
{
    const int n = net.N, places = c.Places;
    // The first place of each bore: a section fed by one in tube k is no narrower than that.
    std::vector<int> from(places);
    for (int k = 0; k < places; ++k)
        from[k] = k > 0 && !(c.Bore[k] > c.Bore[k - 1]) ? from[k - 1] : k;
    // The least place each row can take: its own narrowest, and no narrower than its feeders'.
    QVector<int> least(n + 1, 0);
    for (int i = int(net.Order.size()) - 1; i >= 0; --i) {
        const int row = net.Order[i];
        int at = narrowest[row];
        for (int feeder : net.Feeders[row])
            at = std::max(at, from[least[feeder]]);
        least[row] = at;
    }
    // The lightest tube of each row at or above each place.
    std::vector<qint64> lightestFrom(std::size_t(n + 1) * (places + 1), std::numeric_limits<qint64>::max());
    const auto lightestAt = [&](int row, int k) -> qint64& { return lightestFrom[std::size_t(row) * (places + 1) + k]; };
    for (int row : net.Order)
        for (int k = places - 1; k >= 0; --k)
            lightestAt(row, k) = std::min(lightestAt(row, k + 1), c.Weight[row][k]);
    const auto saves = [&](int row, int k) {
        return std::max<qint64>(0, c.Weight[row][now[row]] - lightestAt(row, std::max(least[row], k)));
    };
    // What the sections under each row can save, the row left out.
    QVector<qint64> under(n + 1, 0);
    for (int i = int(net.Order.size()) - 1; i >= 0; --i) {
        const int row = net.Order[i];
        if (const int fed = net.Fed[row])
            under[fed] += under[row] + saves(row, 0);
    }
    // What the sections between each row and section 1 can save, no narrower than place k.
    std::vector<qint64> between(std::size_t(n + 1) * places, 0);
    QVector<int> worth(n + 1, 0);
    for (int row : net.Order) {
        qint64* mine = between.data() + std::size_t(row) * places;
        if (const int fed = net.Fed[row]) {
            const qint64* theirs = between.data() + std::size_t(fed) * places;
            for (int k = 0; k < places; ++k)
                mine[k] = theirs[k] + saves(fed, from[k]);
        }
        int last = now[row];
        for (int k = now[row] + 1; k < places; ++k)
            if (!(c.Weight[row][k] - c.Weight[row][now[row]] > under[row] + mine[k]))
                last = k;
        worth[row] = last;
    }
    return worth;
}

// The oil-return riser of each suction section as the line came to its walk (its size for
// oil return, and its drop), by position: in a tube narrower than that riser the riser takes
// the tube's own size.
struct OilRiser {
    QString Nominal;
    float Inside = 0;
    float Drop = 0;
};
QVector<OilRiser> oilRisersOf(EngineContext& ctx)
{
    const int n = ctx.lineFile(1).size();
    QVector<OilRiser> risers(n + 1);
    for (int q = 1; q <= n; ++q) {
        const CalcRecord& f = ctx.lineRecord(1, q);
        risers[q] = {f.RiserNomiDiameter, f.RiserInDiameter, ctx.suctionRiserDrop(q)};
    }
    return risers;
}

// The single riser of suction section q within `tube`: the oil-return riser where the tube is
// as wide, else the tube's own size (which lifts the oil where the wider riser does).
OilRiser riserWithin(EngineContext& ctx, int q, const OilRiser& oil, const TubeRecord& tube)
{
    if (!(oil.Inside > 0) || tube.Indiameter >= oil.Inside)
        return oil;
    CalcRecord own = ctx.lineRecord(1, q);
    const ScopedValue<float> budget(ctx.DropBudget, 0.0f);
    const ScopedValue<qint16> recheck(ctx.RecheckMode, RecheckKeepsTube);
    const ScopedValue<qint16> current(ctx.St.CurrentRecord, ctx.St.CurrentRecord);
    RunSizeRiser(ctx, 1, own, nullptr, tube.NomiDiameter.trimmed());
    return {own.RiserNomiDiameter, own.RiserInDiameter, own.RiserInDiameter > 0 ? own.PresDrop : 0.0f};
}

// A weight in kg over `metres` as the fronts add it up (mg, whole numbers).
qint64 milligrams(double kgPerMetre, double metres)
{
    return qint64(std::llround(kgPerMetre * std::max(0.0, metres) * 1e6));
}

// What a tube of the table named `nominal` with the bore `inside` weighs per metre (kg/m); 0
// for no tube.
double weightPerMetreOf(const QVector<TubeRecord>& tubes, const QString& nominal, float inside)
{
    const int t = inside > 0 ? FindSectionTube(tubes, nominal, inside) : -1;
    return t >= 0 ? double(tubes[t].PipeWeight) : 0.0;
}

// What a section weighs in `tube` (mg): every tube over its run. On the suction line the
// section's tube over its length less its riser, and the riser's height in the riser's tube:
// a single riser's rule (`oil`, the oil-return riser where the tube is as wide, else the tube
// itself), or `riserPerMetre` where the riser does not change with the section (a double
// riser, both tubes; a riser wider than its section). On the liquid line the whole length in
// the section's tube, its riser included.
qint64 weightOf(int kind, const CalcRecord& f, const TubeRecord& tube, const OilRiser* oil, double riserPerMetre,
                double oilPerMetre)
{
    if (kind != 1 || f.RiserLength == 0)
        return milligrams(double(tube.PipeWeight), double(f.Length));
    const double riser = double(f.RiserLength);
    double perMetre = riserPerMetre;
    if (oil)
        perMetre = oil->Inside > 0 && tube.Indiameter >= oil->Inside ? oilPerMetre : double(tube.PipeWeight);
    return milligrams(double(tube.PipeWeight), double(f.Length) - riser) + milligrams(perMetre, riser);
}

// The sums of a criterion over each air cooler's route for an assignment (places by row).
QVector<double> routeSums(const LineNet& net, const QVector<std::vector<double>>& cost, const QVector<int>& at)
{
    QVector<double> to(net.N + 1, 0.0), sums(net.N + 1, 0.0);
    for (int row : net.Order) {
        to[row] = (net.Fed[row] ? to[net.Fed[row]] : 0.0) + cost[row][at[row]];
        if (net.Start[row])
            sums[row] = to[row];
    }
    return sums;
}

bool withinBounds(const LineNet& net, const QVector<double>& sums, const QVector<double>& bound)
{
    for (int row : net.Order)
        if (net.Start[row] && sums[row] > bound[row] + 1e-9 * std::max(1.0, std::fabs(bound[row])))
            return false;
    return true;
}

// After the narrowing, the lightest line that holds: the tubes (by the weight of their runs)
// that keep every route within its budget with no section narrower than one that feeds it, a
// suction section's riser the widest that lifts the oil within its tube (a double riser as it
// is, within the tube), and on the liquid line every route within its allowance and the
// plant's pressure, each less the 2 kPa a route through a section that is not an air cooler
// keeps. A route that the line as it stands leaves over a bound is held to what it has. The
// line is taken where it is lighter than the line as it stands; a protected liquid line keeps
// the tubes of its air coolers or wider ones.
bool lightestThatHold(EngineContext& ctx, int kind, const LineNet& net, const LineFigures& line,
                      const QVector<OilRiser>& oil, QVector<TubeTrial>& loss)
{
    const QVector<TubeRecord>& tubes = ctx.Tables.Tubes;
    const QVector<int> byBore = TubesByBore(tubes);
    const int n = net.N, places = int(byBore.size());
    if (places == 0 || n == 0)
        return false;
    constexpr double inf = std::numeric_limits<double>::infinity();
    const bool hammer = kind == 3 && ctx.St.HammerMode != 0;
    LineChoices c;
    c.Places = places;
    c.UpTo.resize(places);
    for (int k = 0; k < places; ++k) {
        int last = k;
        while (last + 1 < places && !(tubes[byBore[last + 1]].Indiameter > tubes[byBore[k]].Indiameter))
            ++last;
        c.UpTo[k] = last;
    }
    for (int k = 0; k < places; ++k)
        c.Bore.push_back(double(tubes[byBore[k]].Indiameter));
    c.Cost = QVector<std::vector<double>>(n + 1);
    c.Weight = QVector<std::vector<qint64>>(n + 1);
    c.Bound = QVector<double>(n + 1, 0.0);
    QVector<std::vector<double>> plant(kind == 3 ? n + 1 : 0); // liquid: the pressure spent
    QVector<QVector<OilRiser>> risers(kind == 1 ? n + 1 : 0);
    QVector<int> now(n + 1, -1);
    QVector<double> least(n + 1, 0.0);
    QVector<bool> fixed(n + 1, false);
    for (int row : net.Order) {
        const int q = net.Own[row];
        const CalcRecord& f = ctx.lineRecord(kind, q);
        now[row] = int(byBore.indexOf(placeOfSectionTube(tubes, f)));
        if (now[row] < 0)
            return false;
        // A double riser stays as it is and fits its tube; a single one fits by its rule.
        if (kind == 1 && f.RiserLength != 0 && ctx.hasSecondRiser(q))
            least[row] = std::max(double(f.RiserInDiameter), double(ctx.SuctionRisers[q].SecondInside));
        // A riser the walk left wider than its tube (its route over the budget, for a double
        // riser): the section keeps its tube and riser.
        fixed[row] = kind == 1 && f.RiserLength != 0 && !ctx.hasSecondRiser(q) && f.RiserInDiameter > f.Indiameter;
        if ((hammer && f.AeroCooler == 1) || fixed[row])
            least[row] = f.Indiameter;
        // The riser weighs as the tube it is: a single riser by its rule, else as it stands.
        const bool single = kind == 1 && f.RiserLength != 0 && !ctx.hasSecondRiser(q) && !fixed[row];
        const OilRiser* oilRiser = single ? &oil[q] : nullptr;
        double riserPerMetre = 0, oilPerMetre = 0;
        if (kind == 1 && f.RiserLength != 0) {
            if (single)
                oilPerMetre = weightPerMetreOf(tubes, oil[q].Nominal, oil[q].Inside);
            else
                riserPerMetre = weightPerMetreOf(tubes, f.RiserNomiDiameter, f.RiserInDiameter)
                    + (ctx.hasSecondRiser(q) ? weightPerMetreOf(tubes, ctx.SuctionRisers[q].SecondNominal,
                                                                ctx.SuctionRisers[q].SecondInside)
                                             : 0.0);
        }
        c.Weight[row].resize(places);
        for (int k = 0; k < places; ++k)
            c.Weight[row][k] = weightOf(kind, f, tubes[byBore[k]], oilRiser, riserPerMetre, oilPerMetre);
        c.Ceiling += c.Weight[row][now[row]];
    }
    // What each section spends in tube k (its riser within it).
    QVector<CalcRecord> own(n + 1);
    const auto evaluate = [&](int row, int k) {
        const int q = net.Own[row];
        const TubeRecord& tube = tubes[byBore[k]];
        const TubeTrial t = lossIn(ctx, kind, own[row], tube);
        if (kind == 1) {
            double riser = ctx.suctionRiserDrop(q);
            if (!risers[row].isEmpty()) {
                risers[row][k] = riserWithin(ctx, q, oil.value(q), tube);
                riser = risers[row][k].Drop;
            }
            c.Cost[row][k] = double(t.Drop) + riser;
        } else {
            c.Cost[row][k] = double(t.PresDrop) - t.EquivLength * LiquidAllowancePerMetre;
            plant[row][k] = double(t.PresDrop);
        }
    };
    for (int row : net.Order) {
        const int q = net.Own[row];
        const CalcRecord& f = ctx.lineRecord(kind, q);
        own[row] = ownRecordOf(ctx, kind, q);
        c.Cost[row].assign(places, inf);
        if (kind == 3)
            plant[row].assign(places, inf);
        if (kind == 1 && f.RiserLength != 0 && !ctx.hasSecondRiser(q) && !fixed[row])
            risers[row] = QVector<OilRiser>(places);
        evaluate(row, now[row]);
    }
    // Each air cooler's route: its bound, or what it spends as the line stands where that is more.
    QVector<bool> throughFeeder(n + 1, false); // a section that is not an air cooler on the route
    for (int row : net.Order)
        throughFeeder[row] = (net.Fed[row] && throughFeeder[net.Fed[row]])
            || ctx.lineRecord(kind, net.Own[row]).AeroCooler == 0;
    QVector<double> plantBound;
    const QVector<double> spent = routeSums(net, c.Cost, now);
    QVector<double> plantSpent;
    if (kind == 3) {
        plantBound = QVector<double>(n + 1, 0.0);
        plantSpent = routeSums(net, plant, now);
    }
    for (int row : net.Order) {
        if (!net.Start[row])
            continue;
        if (kind == 1) {
            c.Bound[row] = std::max(double(line.Design), spent[row]);
            continue;
        }
        const double climb = net.Up[row].Riser;
        const double margin = throughFeeder[row] ? 2.0 : 0.0;
        c.Bound[row] = std::max(LiquidRiserHead(climb, line.Density) - margin, spent[row]);
        plantBound[row] = std::max(double(line.Pressure) - ClimbHead(climb, line) - margin, plantSpent[row]);
    }
    // The other tubes. Each section's widest first: with the sections around it in theirs, what
    // it may spend at the most (`cap`; on the liquid line of what the plant has). Then narrower
    // tubes down to the first that spends more than that (a narrower tube only spends more),
    // and wider ones while they can leave the line lighter than it stands: their section's
    // narrowest that may hold, with every other section in its own, must weigh less.
    QVector<int> widest(n + 1, places - 1);
    for (int row : net.Order) {
        if (c.Bore[places - 1] < least[row] || fixed[row])
            widest[row] = now[row];
        else if (widest[row] != now[row])
            evaluate(row, widest[row]);
    }
    // What each section may spend at the most (on the liquid line also of what the plant has):
    // with the sections around it in the widest tubes they may take.
    const auto capsOf = [&](const QVector<std::vector<double>>& cost, const QVector<double>& bound) {
        QVector<double> to(n + 1, 0.0), leaves(n + 1, inf), cap(n + 1, inf);
        const auto cheapest = [&](int row) { return std::min(cost[row][widest[row]], cost[row][now[row]]); };
        for (int row : net.Order)
            to[row] = (net.Fed[row] ? to[net.Fed[row]] : 0.0) + cheapest(row);
        for (int i = int(net.Order.size()) - 1; i >= 0; --i) {
            const int row = net.Order[i];
            if (net.Start[row])
                leaves[row] = std::min(leaves[row], bound[row] - to[row]);
            if (net.Fed[row])
                leaves[net.Fed[row]] = std::min(leaves[net.Fed[row]], leaves[row]);
        }
        for (int row : net.Order)
            cap[row] = leaves[row] + cheapest(row);
        return cap;
    };
    const QVector<double> cap = capsOf(c.Cost, c.Bound);
    const QVector<double> plantCap = kind == 3 ? capsOf(plant, plantBound) : QVector<double>();
    const auto over = [](double v, double most) { return v > most + 1e-9 * std::max(1.0, std::fabs(most)); };
    const auto leaveOut = [&](int row, int k) {
        c.Cost[row][k] = inf;
        if (kind == 3)
            plant[row][k] = inf;
    };
    // The narrower tubes, down to the first that spends more than the section may.
    qint64 lightestAll = 0;
    QVector<qint64> lightestOwn(n + 1, 0);
    QVector<int> narrowest = now;
    for (int row : net.Order) {
        for (int k = now[row] - 1; k >= 0 && !(c.Bore[k] < least[row]); --k) {
            evaluate(row, k);
            if (over(c.Cost[row][k], cap[row]) || (kind == 3 && over(plant[row][k], plantCap[row]))) {
                leaveOut(row, k);
                break;
            }
            narrowest[row] = k;
        }
        lightestOwn[row] = c.Weight[row][narrowest[row]];
        lightestAll += lightestOwn[row];
    }
    // The fronts keep a point in each 1/kSteps of the routes' bounds (and what they spend).
    constexpr double kSteps = 64;
    double scale = 0, plantScale = 0;
    for (int row : net.Order)
        if (net.Start[row]) {
            scale = std::max({scale, std::fabs(c.Bound[row]), std::fabs(spent[row])});
            if (kind == 3)
                plantScale = std::max({plantScale, std::fabs(plantBound[row]), std::fabs(plantSpent[row])});
        }
    c.Step = scale / kSteps;
    // The wider tubes. A wider tube than a section has is tried only where it could pay for
    // itself (widerWorthTrying), and only where it spends less than the last tube kept below it
    // by an eighth of the fronts' step at least: values that close stand in one step of the
    // fronts anyway, and the wide tubes of a small flow, which spend next to nothing, are not
    // each tried in turn. The widest worth trying is always kept.
    const double gain = c.Step / 8, plantGain = plantScale / kSteps / 8;
    const QVector<int> worth = widerWorthTrying(net, c, now, narrowest);
    for (int row : net.Order) {
        const int top = std::min(widest[row], worth[row]);
        if (top < widest[row]) {
            leaveOut(row, widest[row]);
            if (top > now[row])
                evaluate(row, top);
        }
        const auto saves = [&](int from, int to) {
            return c.Cost[row][from] - c.Cost[row][to] >= gain
                || (kind == 3 && plant[row][from] - plant[row][to] >= plantGain);
        };
        int kept = now[row];
        for (int k = now[row] + 1; k < top; ++k) {
            if (!saves(kept, top) || c.Weight[row][k] - lightestOwn[row] > c.Ceiling - lightestAll) {
                leaveOut(row, k);
                continue;
            }
            evaluate(row, k);
            if (saves(kept, k))
                kept = k;
            else
                leaveOut(row, k);
        }
        for (int k = top + 1; k < places; ++k)
            leaveOut(row, k);
    }
    QVector<int> at;
    bool found = lightestAssignment(net, c, at);
    if (kind == 3) {
        // Both bounds hold: the lightest line by the allowance where it keeps within the plant's
        // pressure, else by the plant's pressure where it keeps within the allowance.
        if (!found || !withinBounds(net, routeSums(net, plant, at), plantBound)) {
            LineChoices byPlant = c;
            byPlant.Cost = plant;
            byPlant.Bound = plantBound;
            byPlant.Step = plantScale / kSteps;
            found = lightestAssignment(net, byPlant, at) && withinBounds(net, routeSums(net, c.Cost, at), c.Bound);
        }
    }
    if (!found)
        return false;
    qint64 after = 0;
    for (int row : net.Order)
        after += c.Weight[row][at[row]];
    if (!(after < c.Ceiling))
        return false;
    for (int row : net.Order) {
        if (at[row] == now[row])
            continue;
        const int q = net.Own[row];
        const TubeRecord& tube = tubes[byBore[at[row]]];
        if (kind == 1 && !risers[row].isEmpty()) {
            const OilRiser& r = risers[row][at[row]];
            CalcRecord& f = ctx.lineRecord(1, q);
            f.RiserNomiDiameter = r.Nominal;
            f.RiserInDiameter = r.Inside;
            if (q < ctx.SuctionRisers.size())
                ctx.SuctionRisers[q].Drop = r.Drop;
        }
        loss[row] = takeTube(ctx, kind, q, tube);
    }
    return true;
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

    const QVector<OilRiser> oil = kind == 1 ? oilRisersOf(ctx) : QVector<OilRiser>();
    QVector<TubeTrial> loss(n + 1);
    if (!walkFromTheAirCoolers(ctx, kind, net, line, loss))
        return;
    st.TubeAccepted = -1;
    narrowestThatHold(ctx, kind, net, line, loss);
    if (lightestThatHold(ctx, kind, net, line, oil, loss))
        narrowestThatHold(ctx, kind, net, line, loss);
    setDropsLeft(ctx, kind, net, line, loss);

    ctx.HasCalcFile = false;
    ctx.Index.clear();
    ctx.IndexRowOf.clear();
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
