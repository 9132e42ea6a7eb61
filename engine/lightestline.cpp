#include "engine/lightestline.h"

#include "engine/auxsizing.h"
#include "engine/linewalk.h"
#include "engine/scopedvalue.h"
#include "engine/sizing.h"
#include "engine/tubeselect.h"
#include "project/projectstate.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The lightest line that holds every route (manual 6.4), the last step of a suction or liquid
// line's walk, in the order of the manual: each section where it stands and what each tube weighs
// over its run (weighEachTube), what it spends where it stands and each route's bound
// (tryWhereItStands, boundEachRoute), the tubes worth trying (tryTheWidest, tryNarrowerTubes,
// tryWiderTubesThatMayPay), the fronts of the combinations that nothing beats, from the air
// coolers toward section 1 (frontsFromTheAirCoolers, thinned to a step of the budget that
// stepOfTheFronts sets; a line of long routes searched a second time with finer fronts,
// lightestAssignment), the lightest that holds from section 1 outward (lightestFromSectionOne),
// and the line taken where it is lighter than the line as it stands (takeWhereLighter).

using namespace linewalk;

namespace {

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

// The `size` points of a front at `f`, each spending `shift` more than what its feeders spend,
// thinned in place to at most two in each step of `step` of their values (the count kept is
// returned): the one that spends least there and the lightest. Every point kept is a choice that
// holds, and for every point left out one that spends no more is kept, so whatever held still
// holds; what is left out is only a choice a little lighter than the one kept below it.
template <typename Point>
std::size_t thin(Point* f, std::size_t size, double shift, double step)
{
    if (size < 3 || !(step > 0))
        return size;
    std::size_t kept = 0;
    double cell = 0;
    bool second = false; // the step's lightest kept beside its first
    for (std::size_t i = 0; i < size; ++i) {
        const double at = std::floor((f[i].Below + shift) / step);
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
    std::vector<int> FirstOfBore; // the first place of each place's bore: a section fed by one
                                  // in tube k is no narrower than that
    double Step = 0;             // the fronts are thinned to two points in each step of their values
    double FineStep = 0;         // and, where finer, then to this with what the first found to weigh
    std::vector<char> FineOnly;  // by row and place: a tube tried only with the finer fronts
    std::vector<double> Bore;    // of each place
    qint64 Ceiling = 0;          // the weight of the line as it stands: no heavier choice is kept
    bool Exact = false;          // nothing left out that could be in a lighter line (no bound,
                                 // no ceiling, no thinning): the reference of the measurements
};

// A point of a front as it is kept until the line is taken: what the sections it feeds spend at
// the most (the point spends that and its own section's tube) and its weight.
struct StoredPoint {
    double Below = 0;
    qint64 Weight = 0;
};

// The union of a front and the `nb` kept points at `b`, each spending `shift` more than what its
// feeders spend, without the points the other beats, into `out`.
void unionOf(const Front& a, const StoredPoint* b, std::size_t nb, double shift, Front& out)
{
    out.clear();
    out.reserve(a.size() + nb);
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < nb) {
        const double bValue = j < nb ? b[j].Below + shift : 0.0;
        const bool fromA = j >= nb
            || (i < a.size() && (a[i].Value < bValue || (a[i].Value == bValue && a[i].Weight <= b[j].Weight)));
        const FrontPoint p = fromA ? a[i++] : FrontPoint{bValue, b[j].Weight, b[j].Below};
        if (!fromA)
            ++j;
        if (out.empty() || p.Weight < out.back().Weight)
            out.push_back(p);
    }
}

// Where the fronts of a line are kept: blocks that are filled one after another and never move,
// each front in one block, so that keeping more takes no copy; the blocks are used again by the
// next search of the same line.
class FrontStore {
public:
    // Room for a front of up to `most` points: where it is to be written.
    StoredPoint* room(std::size_t most)
    {
        if (m_block == m_blocks.size() || m_used + most > m_sizes[m_block]) {
            if (m_block < m_blocks.size() && m_used > 0)
                ++m_block;
            while (m_block < m_blocks.size() && m_sizes[m_block] < most)
                ++m_block;
            if (m_block == m_blocks.size()) {
                const std::size_t size = std::max(kBlock, most);
                m_blocks.push_back(std::make_unique<StoredPoint[]>(size));
                m_sizes.push_back(size);
            }
            m_used = 0;
        }
        return m_blocks[m_block].get() + m_used;
    }
    // The front at `room(…)` is `count` points long.
    void keep(std::size_t count) { m_used += count; }
    // Everything kept is let go; the blocks stay for the next search.
    void clear()
    {
        m_block = 0;
        m_used = 0;
    }

private:
    static constexpr std::size_t kBlock = 8192; // points (128 kB)
    std::vector<std::unique_ptr<StoredPoint[]>> m_blocks;
    std::vector<std::size_t> m_sizes;
    std::size_t m_block = 0, m_used = 0;
};

// The fronts of a line's combinations, by row and place: for each row and each tube it may take,
// the combinations of the sections under it (the row in that tube, those it feeds in tubes no
// wider) that no other beats both on the most any of their routes spends and on weight.
struct LineFronts {
    struct Span {
        const StoredPoint* First = nullptr;
        std::size_t Count = 0;
    };
    FrontStore Store;
    std::vector<Span> Spans; // by row and place
    double Tolerance = 0;    // a route holds within this
    const Span& of(int row, int k, int places) const { return Spans[std::size_t(row) * places + k]; }
};

// The least the sections outside a row's subtree can weigh with the sections between the row
// and section 1 spending no more than they may: for a few multipliers λ, what the sections
// between the row and section 1 weigh with λ times what they spend added, each in the tube that
// makes that least (so that their weight is at least that less λ times what they spend), and what
// the other sections outside weigh at the least. A combination whose weight with this exceeds
// the line as it stands can be in no line that is taken, and is left out of the fronts.
class OutsideBound {
public:
    static constexpr int kMultipliers = 12;

    OutsideBound(const LineNet& net, const LineChoices& c, const std::vector<qint64>& lightest,
                 const std::vector<qint64>& subtree, qint64 everything, double scale)
        : m_net(net), m_c(c), m_lightest(lightest), m_subtree(subtree), m_everything(everything),
          m_rest(net.N + 1, 0), m_path(std::size_t(net.N + 1) * kMultipliers, 0.0), m_done(net.N + 1, 0)
    {
        // From a thousandth of the line's weight per step of the bounds to twice the line's
        // weight per bound: the slopes of the fronts lie between.
        for (int m = 0; m < kMultipliers; ++m)
            m_lambda[m] = double(c.Ceiling) / scale / 1024.0 * std::ldexp(1.0, m);
    }

    // Works out the bound of a row (and of the rows between it and section 1) when first asked.
    void prepare(int row)
    {
        constexpr double inf = std::numeric_limits<double>::infinity();
        std::vector<int> chain;
        for (int at = row; at && !m_done[at]; at = m_net.Fed[at])
            chain.push_back(at);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const int at = *it, fed = m_net.Fed[at];
            m_done[at] = 1;
            double* mine = path(at);
            if (!fed) {
                m_rest[at] = m_everything - m_subtree[at];
                continue;
            }
            // What the sections between it and section 1 weigh at the least (their lightest
            // tubes) is left out of the rest: the multipliers' sums hold it.
            m_rest[at] = m_rest[fed] - m_subtree[at] + m_subtree[fed] - m_lightest[fed];
            const double* cost = m_c.Cost[fed].data();
            const qint64* weight = m_c.Weight[fed].data();
            std::fill(mine, mine + kMultipliers, inf);
            for (int k = 0; k < m_c.Places; ++k) {
                if (!(cost[k] < inf))
                    continue;
                for (int m = 0; m < kMultipliers; ++m)
                    mine[m] = std::min(mine[m], double(weight[k]) + m_lambda[m] * cost[k]);
            }
            const double* theirs = path(fed);
            for (int m = 0; m < kMultipliers; ++m)
                mine[m] += theirs[m];
        }
    }

    // The bound for the points of one row, in rising value (start() before each run of them).
    class Walk {
    public:
        Walk(const OutsideBound& b, int row) : m_b(b), m_row(row)
        {
            // The upper envelope of the lines λ_m · v + path_m, the slopes rising.
            const double* path = b.m_path.data() + std::size_t(row) * kMultipliers;
            for (int m = 0; m < kMultipliers; ++m) {
                while (m_count >= 2 && hidden(m_lines[m_count - 2], m_lines[m_count - 1], m, path))
                    --m_count;
                m_lines[m_count++] = m;
            }
        }
        void start() { m_at = 0; }
        // The least the whole line weighs with a combination of the row's subtree that spends
        // `value` and weighs `weight`; the values asked for since start() do not fall.
        double least(double value, double weight)
        {
            const double* path = m_b.m_path.data() + std::size_t(m_row) * kMultipliers;
            const auto at = [&](int i) { return path[m_lines[i]] + m_b.m_lambda[m_lines[i]] * value; };
            while (m_at + 1 < m_count && at(m_at + 1) >= at(m_at))
                ++m_at;
            return weight + double(m_b.m_rest[m_row]) + at(m_at);
        }

    private:
        // Line j lies under the others wherever i or m is higher.
        bool hidden(int i, int j, int m, const double* path) const
        {
            const double* l = m_b.m_lambda;
            return (path[m] - path[i]) * (l[j] - l[i]) >= (path[j] - path[i]) * (l[m] - l[i]);
        }
        const OutsideBound& m_b;
        const int m_row;
        int m_lines[kMultipliers] = {};
        int m_count = 0, m_at = 0;
    };

private:
    double* path(int row) { return m_path.data() + std::size_t(row) * kMultipliers; }
    const LineNet& m_net;
    const LineChoices& m_c;
    const std::vector<qint64>& m_lightest;
    const std::vector<qint64>& m_subtree;
    const qint64 m_everything;
    std::vector<qint64> m_rest;   // what the sections outside weigh at the least, those between
                                  // the row and section 1 left out
    std::vector<double> m_path;   // by row and multiplier
    std::vector<char> m_done;
    double m_lambda[kMultipliers] = {};
};

// From the air coolers toward section 1: each section's front of (the most its routes spend,
// weight) for each of its tubes, made of the fronts of the sections that feed it in tubes no
// wider, thinned to two points in each `step` of the values, and leaving out what cannot hold
// or cannot make the line lighter than `ceiling`.
void frontsFromTheAirCoolers(const LineNet& net, const LineChoices& c, double step, qint64 ceiling, bool fine,
                             LineFronts& fronts)
{
    constexpr std::size_t kBoundFrom = 32; // points of a front
    const int n = net.N, places = c.Places;
    constexpr double inf = std::numeric_limits<double>::infinity();
    // The least the sections between each row and section 1 can spend.
    std::vector<double> above(n + 1, 0.0);
    for (int row : net.Order)
        if (const int fed = net.Fed[row])
            above[row] = above[fed] + *std::min_element(c.Cost[fed].cbegin(), c.Cost[fed].cend());
    double scale = 1;
    for (double b : c.Bound)
        scale = std::max(scale, std::fabs(b));
    fronts.Tolerance = 1e-9 * scale;
    const double tolerance = fronts.Tolerance;
    // The least the sections outside each row's subtree weigh with the row in tube k: every
    // section in its lightest tube, those between the row and section 1 in tubes no narrower.
    constexpr qint64 none = std::numeric_limits<qint64>::max() / 4;
    const std::vector<int>& from = c.FirstOfBore;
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
    std::optional<OutsideBound> bound;
    std::optional<OutsideBound::Walk> walk;
    int walkRow = 0;
    // Every front kept in the store, by row and place.
    fronts.Store.clear();
    fronts.Spans.assign(std::size_t(n + 1) * places, LineFronts::Span());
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
        const char* fineOnly = c.FineOnly.empty() || fine ? nullptr : c.FineOnly.data() + std::size_t(row) * places;
        for (int k = 0; k < places; ++k) {
            if (!(cost[k] < inf) || (fineOnly && fineOnly[k]))
                continue;
            for (int f = 0; f < feeders.size(); ++f) {
                const int feeder = feeders[f];
                for (; added[f] <= c.UpTo[k]; ++added[f]) {
                    const LineFronts::Span& theirs = fronts.of(feeder, added[f], places);
                    if (theirs.Count == 0)
                        continue;
                    unionOf(prefix[f], theirs.First, theirs.Count, c.Cost[feeder][added[f]], merged);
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
            // The row's front in tube k: what holds, may be in a lighter line, and is not beaten.
            // The bound of what lies outside is worth its work only on a front of some length.
            const qint64 most = c.Exact ? std::numeric_limits<qint64>::max() : ceiling - outsideOf[k] - weight[k];
            const bool bounded = !c.Exact && together->size() > kBoundFrom;
            if (bounded) {
                if (!bound)
                    bound.emplace(net, c, lightest, subtree, everything, scale);
                if (!walk || walkRow != row) {
                    bound->prepare(row);
                    walk.emplace(*bound, row);
                    walkRow = row;
                }
                walk->start();
            }
            StoredPoint* to = fronts.Store.room(together->size());
            std::size_t count = 0;
            for (const FrontPoint& p : *together) {
                const double value = p.Value + cost[k];
                if (value + above[row] > tolerance)
                    break;
                if (p.Weight > most || (bounded && walk->least(value, double(p.Weight + weight[k])) > double(ceiling)))
                    continue;
                to[count++] = {p.Value, p.Weight + weight[k]};
            }
            count = thin(to, count, cost[k], step);
            fronts.Store.keep(count);
            fronts.Spans[std::size_t(row) * places + k] = {to, count};
        }
    }
}

// From section 1 outward, the lightest choice that holds (places in the bore order, by row):
// section 1's lightest within its routes' bounds, then each section's lightest within what the
// choice of the section it feeds left it. The weight of the choice, or -1 when no assignment
// holds.
qint64 lightestFromSectionOne(const LineNet& net, const LineChoices& c, const LineFronts& fronts, QVector<int>& chosen)
{
    const int n = net.N, places = c.Places;
    // The lightest of a row's fronts within `most` over its tubes up to place `last`: the
    // lighter, then the lower value, then the narrower tube. Its place and what the sections it
    // feeds spend at the most.
    struct Pick {
        const StoredPoint* Point = nullptr;
        double Value = 0;
        int Place = -1;
    };
    const auto pick = [&](int row, int last, double most) {
        Pick best;
        for (int k = 0; k <= last; ++k) {
            const LineFronts::Span& span = fronts.of(row, k, places);
            const double shift = c.Cost[row][k];
            const StoredPoint* it = std::upper_bound(span.First, span.First + span.Count, most,
                                                     [&](double v, const StoredPoint& p) { return v < p.Below + shift; });
            if (it == span.First)
                continue;
            const StoredPoint& p = *(it - 1);
            const double value = p.Below + shift;
            if (!best.Point || p.Weight < best.Point->Weight || (p.Weight == best.Point->Weight && value < best.Value))
                best = {&p, value, k};
        }
        return best;
    };
    chosen = QVector<int>(n + 1, -1);
    const int root = net.Order.first();
    const Pick top = pick(root, places - 1, fronts.Tolerance);
    if (!top.Point)
        return -1;
    chosen[root] = top.Place;
    qint64 weight = top.Point->Weight;
    QVector<double> within(n + 1, 0.0);
    within[root] = top.Point->Below;
    for (int row : net.Order) {
        for (int feeder : net.Feeders[row]) {
            const Pick p = pick(feeder, c.UpTo[chosen[row]], within[row]);
            if (!p.Point)
                return -1;
            chosen[feeder] = p.Place;
            within[feeder] = p.Point->Below;
        }
    }
    return weight;
}

// The lightest tubes (places in the bore order, by row) that keep every route within its bound
// with no section narrower than one that feeds it, its fronts thinned to c.Step (the tubes tried
// only with finer fronts left out); where c.FineStep is finer, the search is made again with
// every tube tried and the fronts thinned to that, keeping only what can be lighter than the line
// first found, and the lighter of the two is taken. False when no assignment holds.
// Only a choice that `accepts` (where given) counts: on the liquid line the other bound, so that
// the finer search never leaves a heavier line than the first.
bool lightestAssignment(const LineNet& net, const LineChoices& c, QVector<int>& chosen,
                        const std::function<bool(const QVector<int>&)>& accepts = {})
{
    LineFronts fronts;
    frontsFromTheAirCoolers(net, c, c.Step, c.Ceiling, false, fronts);
    qint64 first = lightestFromSectionOne(net, c, fronts, chosen);
    if (first >= 0 && accepts && !accepts(chosen))
        first = -1;
    if (!(c.FineStep > 0 && c.FineStep < c.Step))
        return first >= 0;
    QVector<int> finer;
    frontsFromTheAirCoolers(net, c, c.FineStep, first >= 0 ? std::min(c.Ceiling, first) : c.Ceiling, true, fronts);
    qint64 second = lightestFromSectionOne(net, c, fronts, finer);
    if (second >= 0 && accepts && !accepts(finer))
        second = -1;
    if (second >= 0 && (first < 0 || second < first))
        chosen = finer;
    return first >= 0 || second >= 0;
}

// The widest place (in the bore order) worth trying for each row of a line whose rows stand at
// `now` and can be no narrower than `narrowest` (see LightestLine): the last place k at which
// what the row's tube adds over its own does not exceed what the sections under it can save
// (each down to its lightest tube at or above its least place) plus what the sections between
// it and section 1 can save while no narrower than k.
QVector<int> widerWorthTrying(const LineNet& net, const LineChoices& c, const QVector<int>& now,
                              const QVector<int>& narrowest)
{
    const int n = net.N, places = c.Places;
    const std::vector<int>& from = c.FirstOfBore;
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
    if (!(inside > 0))
        return 0.0;
    for (const TubeRecord& t : tubes)
        if (t.Indiameter == inside && t.NomiDiameter == nominal)
            return double(t.PipeWeight);
    const int t = FindSectionTube(tubes, nominal, inside);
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

// The lightest line of a suction or liquid line, step by step (LightestThatHold).
class LightestLine {
public:
    LightestLine(EngineContext& ctx, int kind, const LineNet& net, const LineFigures& line, const QVector<OilRiser>& oil,
                 const QVector<float>* floor)
        : ctx(ctx), kind(kind), net(net), line(line), oil(oil), floor(floor), tubes(ctx.Tables.Tubes),
          byBore(TubesByBore(tubes)), n(net.N), places(int(byBore.size())), hammer(kind == 3 && ctx.St.HammerMode != 0)
    {
    }

    bool take(QVector<TubeTrial>& loss)
    {
        if (places == 0 || n == 0)
            return false;
        if (!weighEachTube())
            return false;
        tryWhereItStands();
        boundEachRoute();
        tryTheWidest();
        tryNarrowerTubes();
        stepOfTheFronts();
        tryWiderTubesThatMayPay();
        QVector<int> at;
        if (!lightestOfTheChoices(at))
            return false;
        return takeWhereLighter(at, loss);
    }

private:
    static constexpr double inf = std::numeric_limits<double>::infinity();
    // The fronts keep a point in each 1/kSteps of the routes' bounds (and what they spend);
    // lines of longer routes are searched again with finer fronts (stepOfTheFronts): a line
    // whose longest route passes more than kDeep sections (or, on a line of at most kSmall
    // sections, where a second search costs little, more than kDeepSmall), with
    // 1/(kStepsPerSection × those sections), at the finest 1/kFinest. A random tree of 999
    // sections is 17 deep.
    static constexpr double kSteps = 64;
    static constexpr int kDeep = 20;
    static constexpr int kDeepSmall = 8;
    static constexpr int kSmall = 250;
    static constexpr double kStepsPerSection = 8;
    static constexpr double kFinest = 512;
    // Near what a section may spend at the most, a route has little left, and the drop bought
    // there is dear: a wider tube is tried where it leaves the section an eighth more leeway.
    static constexpr double kCloser = 1.0 / 8;
    static double leeway(double most, double cost) { return std::max(0.0, most - cost); }

    EngineContext& ctx;
    const int kind;
    const LineNet& net;
    const LineFigures& line;
    const QVector<OilRiser>& oil;
    const QVector<float>* floor; // the risers stay as they are, no section narrower than its floor
    const QVector<TubeRecord>& tubes;
    const QVector<int> byBore;
    const int n, places;
    const bool hammer;

    LineChoices c;
    QVector<std::vector<double>> plant; // liquid: the pressure spent
    QVector<QVector<OilRiser>> risers;  // suction: a single riser within each tube tried
    QVector<int> now;                   // the place each row's section stands at
    QVector<double> least;              // the narrowest bore it may take
    QVector<bool> fixed;                // it keeps its tube and riser
    QVector<CalcRecord> own;            // its own record as it is evaluated in a tube
    QVector<double> plantBound, spent, plantSpent;
    QVector<int> widest, narrowest;
    QVector<double> cap, plantCap;      // what each section may spend at the most (capsOf)
    qint64 lightestAll = 0;
    QVector<qint64> lightestOwn;
    double scale = 0, plantScale = 0;
    double fineSteps = kSteps;
    double finer = 1;                   // DUVALON_LIGHTEST_FRONTS
    QVector<std::vector<int>> fineOnly; // the wider tubes tried only with the finer fronts

    // The places in the bore order, their bores, the last place no wider than each and the first
    // of each bore; each section where it stands, the narrowest bore it may take, and what it
    // weighs in each tube; the weight of the line as it stands. False when a section's tube is
    // not in the table.
    bool weighEachTube()
    {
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
        c.FirstOfBore.resize(places);
        for (int k = 0; k < places; ++k)
            c.FirstOfBore[k] = k > 0 && !(c.Bore[k] > c.Bore[k - 1]) ? c.FirstOfBore[k - 1] : k;
        c.Cost = QVector<std::vector<double>>(n + 1);
        c.Weight = QVector<std::vector<qint64>>(n + 1);
        c.Bound = QVector<double>(n + 1, 0.0);
        plant = QVector<std::vector<double>>(kind == 3 ? n + 1 : 0);
        risers = QVector<QVector<OilRiser>>(kind == 1 ? n + 1 : 0);
        now = QVector<int>(n + 1, -1);
        least = QVector<double>(n + 1, 0.0);
        fixed = QVector<bool>(n + 1, false);
        for (int row : net.Order) {
            const int q = net.Own[row];
            const CalcRecord& f = ctx.lineRecord(kind, q);
            now[row] = int(byBore.indexOf(PlaceOfSectionTube(tubes, f)));
            if (now[row] < 0)
                return false;
            // A double riser stays as it is and fits its tube; a single one fits by its rule (or,
            // with a floor, stays as it is too).
            if (kind == 1 && f.RiserLength != 0 && (ctx.hasSecondRiser(q) || floor))
                least[row] = std::max(double(f.RiserInDiameter), double(ctx.SuctionRisers.value(q).SecondInside));
            if (floor)
                least[row] = std::max(least[row], double(floor->value(q)));
            // A riser the walk left wider than its tube (its route over the budget, for a double
            // riser): the section keeps its tube and riser.
            fixed[row] = kind == 1 && f.RiserLength != 0 && !ctx.hasSecondRiser(q) && f.RiserInDiameter > f.Indiameter;
            if ((hammer && f.AeroCooler == 1) || fixed[row])
                least[row] = f.Indiameter;
            // The riser weighs as the tube it is: a single riser by its rule, else as it stands.
            const bool single = kind == 1 && f.RiserLength != 0 && !ctx.hasSecondRiser(q) && !fixed[row] && !floor;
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
        return true;
    }

    // What the section of `row` spends in tube k (its riser within it).
    void evaluate(int row, int k)
    {
        const int q = net.Own[row];
        const TubeRecord& tube = tubes[byBore[k]];
        const TubeTrial t = LossIn(ctx, kind, own[row], tube);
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
    }

    // The tube is left out of the section's choices.
    void leaveOut(int row, int k)
    {
        c.Cost[row][k] = inf;
        if (kind == 3)
            plant[row][k] = inf;
    }

    // What each section spends in the tube it stands in; the other tubes are not tried yet.
    void tryWhereItStands()
    {
        own = QVector<CalcRecord>(n + 1);
        for (int row : net.Order) {
            const int q = net.Own[row];
            const CalcRecord& f = ctx.lineRecord(kind, q);
            own[row] = OwnRecordOf(ctx, kind, q);
            c.Cost[row].assign(places, inf);
            if (kind == 3)
                plant[row].assign(places, inf);
            if (kind == 1 && f.RiserLength != 0 && !ctx.hasSecondRiser(q) && !fixed[row] && !floor)
                risers[row] = QVector<OilRiser>(places);
            evaluate(row, now[row]);
        }
    }

    // Each air cooler's route: its bound, or what it spends as the line stands where that is more.
    void boundEachRoute()
    {
        QVector<bool> throughFeeder(n + 1, false); // a section that is not an air cooler on the route
        for (int row : net.Order)
            throughFeeder[row] = (net.Fed[row] && throughFeeder[net.Fed[row]])
                || ctx.lineRecord(kind, net.Own[row]).AeroCooler == 0;
        spent = routeSums(net, c.Cost, now);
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
    }

    // The other tubes. Each section's widest first: with the sections around it in theirs, what
    // it may spend at the most (on the liquid line also of what the plant has).
    void tryTheWidest()
    {
        widest = QVector<int>(n + 1, places - 1);
        for (int row : net.Order) {
            if (c.Bore[places - 1] < least[row] || fixed[row])
                widest[row] = now[row];
            else if (widest[row] != now[row])
                evaluate(row, widest[row]);
        }
    }

    // What each section may spend at the most of a criterion: with the sections around it in
    // the widest tubes they may take.
    QVector<double> capsOf(const QVector<std::vector<double>>& cost, const QVector<double>& bound) const
    {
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
    }

    // The narrower tubes, down to the first that spends more than the section may (a narrower
    // tube only spends more); the lightest each section may weigh, and the line.
    void tryNarrowerTubes()
    {
        cap = capsOf(c.Cost, c.Bound);
        plantCap = kind == 3 ? capsOf(plant, plantBound) : QVector<double>();
        const auto over = [](double v, double most) { return v > most + 1e-9 * std::max(1.0, std::fabs(most)); };
        lightestAll = 0;
        lightestOwn = QVector<qint64>(n + 1, 0);
        narrowest = now;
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
    }

    // The step the fronts are thinned to: 1/kSteps of the routes' bounds (and what they spend).
    void stepOfTheFronts()
    {
        scale = 0;
        plantScale = 0;
        for (int row : net.Order)
            if (net.Start[row]) {
                scale = std::max({scale, std::fabs(c.Bound[row]), std::fabs(spent[row])});
                if (kind == 3)
                    plantScale = std::max({plantScale, std::fabs(plantBound[row]), std::fabs(plantSpent[row])});
            }
        c.Step = scale / kSteps;
        // The longest route, in sections.
        QVector<int> sections(n + 1, 0);
        int deepest = 0;
        for (int row : net.Order) {
            sections[row] = (net.Fed[row] ? sections[net.Fed[row]] : 0) + 1;
            deepest = std::max(deepest, sections[row]);
        }
        // Each section of a route thinned over may cost a little weight, so lines whose longest
        // route passes more than kDeep sections (kDeepSmall on a small line) are searched again
        // with fronts thinned to 1/(kStepsPerSection × its sections) of the bounds (at the
        // finest 1/kFinest).
        const bool again = deepest > kDeep || (deepest > kDeepSmall && n <= kSmall);
        double steps = again ? std::clamp(kStepsPerSection * deepest, kSteps, kFinest) : kSteps;
        // DUVALON_LIGHTEST_FRONTS=F (measuring what the thinning costs): fronts F times finer,
        // and every wider tube that could pay for itself tried.
        finer = std::max(1.0, qEnvironmentVariable("DUVALON_LIGHTEST_FRONTS").toDouble());
        steps *= finer;
        fineSteps = steps;
        c.FineStep = steps > kSteps ? scale / steps : 0.0;
        // DUVALON_LIGHTEST_EXACT=1 (the reference the thinning is measured against): one search,
        // nothing thinned, bounded or left out that could be in a lighter line.
        c.Exact = qEnvironmentVariableIntValue("DUVALON_LIGHTEST_EXACT") != 0;
        if (c.Exact) {
            c.Step = 0;
            c.FineStep = 0;
        }
    }

    // The wider tubes, while they can leave the line lighter than it stands. A wider tube than
    // a section has is tried only where it could pay for itself (widerWorthTrying), and only
    // where it spends less than the last tube kept below it by an eighth of the fronts' step at
    // least: values that close stand in one step of the fronts anyway, and the wide tubes of a
    // small flow, which spend next to nothing, are not each tried in turn. Two kinds of tube are
    // tried all the same: one that weighs no more than the last kept, and one near what the
    // section may spend at the most (capsOf) that leaves it an eighth more leeway, where a route
    // with next to nothing left can buy its drop cheaply there or dearly in the sections it
    // shares. The widest worth trying is always kept.
    void tryWiderTubesThatMayPay()
    {
        if (c.Exact) {
            tryEveryWiderTube();
            return;
        }
        const double gain = finer > 1 ? 0.0 : scale / fineSteps / 8;
        const double plantGain = finer > 1 ? 0.0 : plantScale / fineSteps / 8;
        const double coarseGain = scale / kSteps / 8, coarsePlantGain = plantScale / kSteps / 8;
        const QVector<int> worth = widerWorthTrying(net, c, now, narrowest);
        fineOnly = QVector<std::vector<int>>(n + 1);
        std::vector<char> known(places), fine(places), coarse(places);
        // The widest tried of each row: no section is wider than the widest tried of the
        // section it feeds (which comes first in the order).
        QVector<int> tops(n + 1, places - 1);
        for (int row : net.Order) {
            const int fed = net.Fed[row];
            const int top = std::max(now[row], std::min({widest[row], worth[row], fed ? c.UpTo[tops[fed]] : places - 1}));
            tops[row] = top;
            if (top < widest[row]) {
                leaveOut(row, widest[row]);
                if (top > now[row])
                    evaluate(row, top);
            }
            std::fill(known.begin(), known.end(), 0);
            known[now[row]] = known[top] = 1;
            const auto costOf = [&](int k) {
                if (!known[k]) {
                    evaluate(row, k);
                    known[k] = 1;
                }
            };
            // The row's figures (evaluate() writes into them, never moves them).
            const double* cost = c.Cost[row].data();
            const double* spends = kind == 3 ? plant[row].data() : nullptr;
            const qint64* weight = c.Weight[row].data();
            const double most = cap.at(row), plantMost = kind == 3 ? plantCap.at(row) : 0.0;
            const auto keep = [&](double g, double pg, std::vector<char>& kept) {
                std::fill(kept.begin(), kept.end(), 0);
                const auto saves = [&](int from, int to) {
                    const double by = cost[from] - cost[to];
                    const double plantBy = spends ? spends[from] - spends[to] : 0.0;
                    // A tube that weighs no more than the last kept and spends less is always
                    // worth its trial (an air cooler's section that is all riser weighs as its
                    // riser in every tube at least as wide): where the section it feeds is
                    // narrower than the wider ones, it alone buys that drop at no weight.
                    if (weight[to] <= weight[from] && !(by < 0) && !(plantBy < 0)
                        && (by > 0 || plantBy > 0 || weight[to] < weight[from]))
                        return true;
                    if (!(by > 0) && !(plantBy > 0))
                        return false;
                    // Else where it spends less by the gain, or, near what the section may spend
                    // at the most, by an eighth of the leeway it had.
                    return by >= std::min(g, kCloser * leeway(most, cost[from]))
                        || (spends && plantBy >= std::min(pg, kCloser * leeway(plantMost, spends[from])));
                };
                int last = now[row];
                for (int k = now[row] + 1; k < top; ++k) {
                    if (!saves(last, top) || weight[k] - lightestOwn[row] > c.Ceiling - lightestAll)
                        continue;
                    costOf(k);
                    if (saves(last, k)) {
                        last = k;
                        kept[k] = 1;
                    }
                }
            };
            keep(gain, plantGain, fine);
            if (fineSteps > kSteps)
                keep(coarseGain, coarsePlantGain, coarse);
            else
                coarse = fine;
            for (int k = now[row] + 1; k < top; ++k) {
                if (!fine[k] && !coarse[k])
                    leaveOut(row, k);
                else if (!coarse[k])
                    fineOnly[row].push_back(k);
            }
            for (int k = top + 1; k < places; ++k)
                leaveOut(row, k);
        }
    }

    // Every tube between the section's and the widest it may take, each weighed by the riser
    // it was evaluated with (the single riser within each tube as evaluate() found it, not by
    // the rule weighOf() weighs with): the reference shares no shortcut with the search.
    void tryEveryWiderTube()
    {
        for (int row : net.Order) {
            for (int k = now[row] + 1; k <= widest[row]; ++k)
                if (k != widest[row] || !(c.Cost[row][k] < inf))
                    evaluate(row, k);
            for (int k = widest[row] + 1; k < places; ++k)
                leaveOut(row, k);
        }
        if (kind != 1)
            return;
        c.Ceiling = 0;
        for (int row : net.Order) {
            const CalcRecord& f = ctx.lineRecord(1, net.Own[row]);
            if (!risers[row].isEmpty())
                for (int k = 0; k < places; ++k)
                    if (c.Cost[row][k] < inf) {
                        const OilRiser& r = risers[row][k];
                        const double riserPerMetre = r.Inside > 0 ? weightPerMetreOf(tubes, r.Nominal, r.Inside)
                                                                  : double(tubes[byBore[k]].PipeWeight);
                        c.Weight[row][k] = milligrams(double(tubes[byBore[k]].PipeWeight),
                                                      double(f.Length) - double(f.RiserLength))
                            + milligrams(riserPerMetre, double(f.RiserLength));
                    }
            c.Ceiling += c.Weight[row][now[row]];
        }
    }

    // The lightest assignment of the choices. On the liquid line both bounds hold: the lightest
    // line by the allowance that keeps within the plant's pressure, else the lightest by the
    // plant's pressure that keeps within the allowance (the reference takes the lighter of both).
    bool lightestOfTheChoices(QVector<int>& at)
    {
        if (fineSteps > kSteps && !c.Exact) {
            c.FineOnly.assign(std::size_t(n + 1) * places, 0);
            for (int row : net.Order)
                for (int k : fineOnly[row])
                    c.FineOnly[std::size_t(row) * places + k] = 1;
        }
        if (kind != 3)
            return lightestAssignment(net, c, at);
        const auto weightOfLine = [&](const QVector<int>& line) {
            qint64 w = 0;
            for (int row : net.Order)
                w += c.Weight[row][line[row]];
            return w;
        };
        bool found = lightestAssignment(net, c, at, [&](const QVector<int>& line) {
            return withinBounds(net, routeSums(net, plant, line), plantBound);
        });
        if (found && !c.Exact)
            return true;
        LineChoices byPlant = c;
        byPlant.Cost = plant;
        byPlant.Bound = plantBound;
        byPlant.Step = c.Exact ? 0.0 : plantScale / kSteps;
        byPlant.FineStep = fineSteps > kSteps && !c.Exact ? plantScale / fineSteps : 0.0;
        QVector<int> other;
        if (lightestAssignment(net, byPlant, other, [&](const QVector<int>& line) {
                return withinBounds(net, routeSums(net, c.Cost, line), c.Bound);
            })
            && (!found || weightOfLine(other) < weightOfLine(at))) {
            at = other;
            found = true;
        }
        return found;
    }

    // The line of `at` is taken where it is lighter than the line as it stands: each section
    // its tube, a single suction riser narrowing with it.
    bool takeWhereLighter(const QVector<int>& at, QVector<TubeTrial>& loss)
    {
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
            loss[row] = SectionTakesTube(ctx, kind, q, tube);
        }
        return true;
    }
};

} // namespace

QVector<OilRiser> OilRisersOf(EngineContext& ctx)
{
    const int n = ctx.lineFile(1).size();
    QVector<OilRiser> risers(n + 1);
    for (int q = 1; q <= n; ++q) {
        const CalcRecord& f = ctx.lineRecord(1, q);
        risers[q] = {f.RiserNomiDiameter, f.RiserInDiameter, ctx.suctionRiserDrop(q)};
    }
    return risers;
}

bool LightestThatHold(EngineContext& ctx, int kind, const LineNet& net, const LineFigures& line,
                      const QVector<OilRiser>& oil, QVector<TubeTrial>& loss, const QVector<float>* floor)
{
    return LightestLine(ctx, kind, net, line, oil, floor).take(loss);
}
