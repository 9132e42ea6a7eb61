#include "engine/budgets.h"

#include "engine/units.h"
#include "project/projectstate.h"

void BudgetFromDesignDrop(int kind, ProjectState& st, float& budget)
{
    if (kind == 1 || kind == 2) {
        // ConvertUnitsForCalc has brought a drop entered in °F to kelvin; a drop entered in
        // °C is one already.
        budget = st.DesignTempDrop;
        if (kind == 1)
            st.CurrentRecord = 0;
    } else if (kind == 3) {
        budget = 0;
    }
}

RouteBudgetLookup MakeRouteBudgetLookup(const SectionIndexTable& index, const QVector<CalcRecord>& lineRecords)
{
    RouteBudgetLookup lookup;
    lookup.FirstRowOfSection.reserve(index.size());
    lookup.NextRowOfSection.fill(-1, index.size());
    // Chained from the last row up, so that each number's rows come in row order.
    for (int r = int(index.size()) - 1; r >= 0; --r) {
        if (index[r].size() < 3)
            continue;
        const int own = OwnSectionNumber(index[r][2]);
        const auto first = lookup.FirstRowOfSection.find(own);
        if (first == lookup.FirstRowOfSection.end()) {
            lookup.FirstRowOfSection.insert(own, r);
        } else {
            lookup.NextRowOfSection[r] = *first;
            *first = r;
        }
    }
    lookup.RecordOfSection.reserve(lineRecords.size());
    for (int i = lineRecords.size() - 1; i >= 0; --i) // the first record of a number stays
        lookup.RecordOfSection[lineRecords[i].ownNumber()] = i;
    return lookup;
}

namespace {

// The section downstream of section `n` on the route of an index row (column 7), or 0.
int NextOnRoute(const QStringList& row, int n)
{
    const QString pattern = QLatin1Char('-') + QString::number(n).rightJustified(3, QLatin1Char(' '))
        + QLatin1Char('-');
    const QString route = row.size() >= 7 ? row[6] : QString();
    const int at = route.indexOf(pattern);
    return at < 0 ? 0 : static_cast<int>(CalcTextToNumber(route.mid(at + 5, 3)));
}

} // namespace

void BudgetFromRoute(int kind, const CalcRecord& rec, ProjectState& st, float& budget, const SectionIndexTable& index,
                     const QVector<CalcRecord>& lineRecords, const RouteBudgetLookup* lookup)
{
    const int n = rec.ownNumber();
    if (kind == 1)
        st.SectionCount = static_cast<qint16>(lineRecords.size());
    const RouteBudgetLookup made = lookup ? RouteBudgetLookup() : MakeRouteBudgetLookup(index, lineRecords);
    const RouteBudgetLookup& l = lookup ? *lookup : made;
    const auto first = l.FirstRowOfSection.constFind(n);
    for (int r = first == l.FirstRowOfSection.cend() ? -1 : *first; r >= 0; r = l.NextRowOfSection[r]) {
        if (n == 1) {
            BudgetFromDesignDrop(kind, st, budget);
            return;
        }
        const int m = NextOnRoute(index[r], n);
        if (m <= 0)
            continue;
        const auto found = l.RecordOfSection.constFind(m);
        if (found != l.RecordOfSection.cend()) {
            budget = lineRecords[*found].AvaiTemp;
            st.StatusCode = 0;
            return;
        }
    }
}
