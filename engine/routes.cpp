/*
 * Fills the sizing's section index and follows a line's sections through their feed links.
 * LoadSectionIndex copies numbers, names and air-cooler flags from the index lines into ctx.Index.
 * TraceRoute walks upward from a section to a target, and CoolersUnder walks the precomputed child
 * tree downward. HighestRiserDownstream combines the two walks to find the tallest climb from an
 * air cooler. Results go back through the shared ProjectState: StatusCode, SectionCount and
 * CoolerCount.
 */
#include "engine/routes.h"

#include "engine/calcfiles.h"
#include "engine/sidefiles.h"

#include <charconv>

namespace {

// A whole number as QString::number writes it, with room for the blank that the line index
// puts after a record number.
QString wholeNumberText(int n)
{
    // Sixteen bytes hold any int's digits and sign. to_chars writes no terminator, so the length
    // comes from the returned end pointer.
    char buf[16];
    const char* const end = std::to_chars(buf, buf + sizeof buf, n).ptr;
    QString text;
    text.reserve(qsizetype(end - buf) + 1);
    text.append(QLatin1String(buf, end - buf));
    return text;
}

// An air-cooler flag's text: the flags 0 and 1 share one text each.
QString flagText(int flag)
{
    static const QString zero = QStringLiteral("0");
    static const QString one = QStringLiteral("1");
    // Flags 0 and 1, the usual ones, return shared static strings instead of formatting a new text
    // each time.
    return flag == 0 ? zero : flag == 1 ? one : wholeNumberText(flag);
}

} // namespace

void LoadSectionIndex(EngineContext& ctx, int kind)
{
    ProjectState& st = ctx.St;
    SectionIndexTable& t = ctx.Index;
    // The discharge line takes only its first record, as row 1, with an empty flag column. Nothing
    // is written when there are no records or the table has no rows.
    if (kind == 2) {
        if (ctx.Ddr.isEmpty() || int(t.size()) < 1)
            return;
        const CalcRecord& d = ctx.Ddr[0];
        IndexCell(t, 1, 1) = QString::number(d.RecordNumber);
        IndexCell(t, 1, 2) = d.LineName;
        IndexCell(t, 1, 3) = d.SectionName;
        IndexCell(t, 1, 4) = QString();
        return;
    }
    const QVector<IndexLine>& lines = kind == 1 ? ctx.Sdx : ctx.Ldx;
    const int n = int(ctx.lineFile(kind).size());
    if (kind == 1)
        st.SectionCount = qint16(n);
    // The loop stops at whichever is smaller, the section count or the table's rows. Too few index
    // lines throws instead.
    for (int i = 1; i <= n && i <= int(t.size()); ++i) {
        if (i > lines.size())
            ThrowCalcFailure(QStringLiteral("The index file %1 has fewer lines than sections.")
                                 .arg(QLatin1String(kind == 1 ? calcfiles::Sdx : calcfiles::Ldx)));
        const IndexLine& l = lines[i - 1];
        IndexCell(t, i, 1) = wholeNumberText(EngineTextToInt(l.Number));
        IndexCell(t, i, 2) = FitText(l.LineName, 9);
        IndexCell(t, i, 3) = FitText(l.SectionName, 7);
        IndexCell(t, i, 4) = flagText(EngineTextToInt(l.Flag));
    }
}

QVector<int> SplitRoute(const QString& routeText)
{
    // "-a-b-c-": a piece after the last dash is not one.
    QVector<int> list;
    ForEachRouteSection(routeText, [&](int number) { list.append(number); });
    return list;
}

bool TraceRoute(EngineContext& ctx, int kind, int target, const CalcRecord& start, QVector<int>& list)
{
    ProjectState& st = ctx.St;
    // The status starts as failure, so every early exit leaves -1. Only reaching the target sets
    // it to 0.
    st.StatusCode = -1;
    if (kind == 1)
        st.SectionCount = qint16(ctx.Sdr.size());
    const QVector<CalcRecord>& f = ctx.lineFile(kind);
    int d = start.linkedNumber();
    bool reached = false;
    // A chain never passes more sections than the line has: a loop ends it there.
    for (int steps = 0; d != 0 && steps <= f.size(); ++steps) {
        const int pos = ctx.sectionPosition(kind, d);
        // Position 0 means the linked number is not in the line. The chain ends without appending
        // it.
        if (pos == 0)
            break;
        list.append(d);
        if (d == target) {
            reached = true;
            break;
        }
        d = f[pos - 1].linkedNumber();
    }
    if (reached)
        st.StatusCode = 0;
    return reached;
}

QVector<int> CoolersUnder(EngineContext& ctx, int kind, int targetPos)
{
    QVector<int> coolers;
    const QVector<CalcRecord>& f = ctx.lineFile(kind);
    if (targetPos < 1 || targetPos > f.size())
        return coolers;
    const EngineContext::LineTree& tree = ctx.lineTree(kind);
    // Every section whose chain passes the target: the target's subtree (a section met
    // twice ends its branch).
    QVector<bool> seen(f.size() + 1, false);
    QVector<int> stack{targetPos};
    seen[targetPos] = true;
    while (!stack.isEmpty()) {
        const int pos = stack.takeLast();
        // Only descendants are examined, so the target itself is never listed as a cooler even
        // when it is one.
        for (int child : tree.Children[pos]) {
            if (seen[child])
                continue;
            seen[child] = true;
            if (f[child - 1].AeroCooler == 1)
                coolers << child;
            stack << child;
        }
    }
    std::sort(coolers.begin(), coolers.end());
    return coolers;
}

float HighestRiserDownstream(EngineContext& ctx, int kind, int own, const CalcRecord& rec)
{
    ProjectState& st = ctx.St;
    // On a one-section line the section's own riser is returned, and CoolerCount and StatusCode
    // are left untouched.
    if (ctx.lineFile(kind).size() == 1)
        return rec.RiserLength;
    st.CoolerCount = qint16(ctx.coolerCount(kind));
    st.StatusCode = 0;
    const QVector<CalcRecord>& f = ctx.lineFile(kind);
    const EngineContext::LineTree& tree = ctx.lineTree(kind);
    const int targetPos = ctx.sectionPosition(kind, own);
    float result = 0;
    // The cache is used only while this kind is being routed and it has one slot per position plus
    // slot 0.
    if (ctx.RouteKind == kind && ctx.RouteClimb.size() == f.size() + 1 && targetPos >= 1 && targetPos <= f.size())
        return ctx.RouteClimb[targetPos]; // the line is being sized: its climbs were found once for all
    for (int cooler : CoolersUnder(ctx, kind, targetPos)) {
        float sum = 0;
        // Heights are summed from the cooler's parent up to the target, and the largest sum wins.
        // For example, cooler 5 → 3 (riser 2 m) → target 1 (4 m) gives 6.
        WalkToTarget(tree, cooler, targetPos, f.size(), [&](int pos) { sum += f[pos - 1].RiserLength; });
        if (sum > result)
            result = sum;
    }
    return result;
}

QString IndexRouteText(const EngineContext& ctx, int r)
{
    if (r == 1)
        return QStringLiteral("-  1-");
    const EngineContext::IndexRoutes& routes = ctx.IndexFlRoutes;
    if (r < 1 || r >= routes.Next.size() || r > ctx.IndexFl.size())
        return QString();
    QString route;
    route += QLatin1Char('-');
    // The route opens with the first three characters of column 3, the row's own number.
    route += QStringView(IndexCell(ctx.IndexFl, r, 3)).left(3);
    route += QLatin1Char('-');
    route += routes.StepText[r];
    // The steps follow the Next chain until a 0 link.
    for (int at = routes.Next[r]; at != 0; at = routes.Next[at]) {
        route += QLatin1Char('-');
        route += routes.StepText[at];
    }
    route += QLatin1Char('-');
    return route;
}
