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

void BudgetFromRoute(int kind, const CalcRecord& rec, ProjectState& st, float& budget, const SectionIndexTable& index,
                     const QVector<CalcRecord>& lineRecords)
{
    const int n = rec.ownNumber();
    if (kind == 1)
        st.SectionCount = static_cast<qint16>(lineRecords.size());
    for (const QStringList& row : index) {
        if (row.size() < 3 || OwnSectionNumber(row[2]) != n)
            continue;
        if (n == 1) {
            BudgetFromDesignDrop(kind, st, budget);
            return;
        }
        const QString pattern = QLatin1Char('-') + QString::number(n).rightJustified(3, QLatin1Char(' '))
            + QLatin1Char('-');
        const QString route = row.size() >= 7 ? row[6] : QString();
        const int at = route.indexOf(pattern);
        const int m = at < 0 ? 0 : static_cast<int>(CalcTextToNumber(route.mid(at + 5, 3)));
        if (m <= 0)
            continue;
        for (const CalcRecord& r : lineRecords) {
            if (r.ownNumber() == m) {
                budget = r.AvaiTemp;
                st.StatusCode = 0;
                return;
            }
        }
    }
}
