#include "engine/partialload.h"

#include "engine/auxsizing.h"
#include "engine/calcfiles.h"
#include "engine/enginecontext.h"
#include "engine/charge.h"
#include "engine/tubeselect.h"
#include "engine/units.h"

#include <utility>

PartialLoadConditions ReadPartialLoadConditions(const QVector<SectionRecord>& work, int projectCapacityUnit,
                                                int evapTempUnit, int condTempUnit)
{
    PartialLoadConditions c;
    if (work.isEmpty())
        return c;
    const SectionRecord& first = work.first();
    c.EvapTemp = TemperatureInCelsius(first.MinEvapTemp, evapTempUnit);
    c.CondTemp = TemperatureInCelsius(first.MinCondTemp, condTempUnit);

    const double partial = first.MinCapacity;
    if (!(partial > 0))
        return c; // the partial-load data have not been entered
    if (!IsCapacityUnit(projectCapacityUnit))
        ThrowCalcFailure(CapacityUnitMessage(projectCapacityUnit));

    double total = first.TotalCapacity;
    int totalUnit = IsCapacityUnit(first.UnitsC) ? first.UnitsC : projectCapacityUnit;
    if (!(total > 0)) {
        // The sum of the air coolers of the suction line, each in its own unit.
        total = 0;
        totalUnit = 3;
        for (const SectionRecord& r : work) {
            if (r.LineName.trimmed() != QLatin1String("SUCTION"))
                break;
            if (r.AeroCooler == 0)
                continue;
            const int unit = IsCapacityUnit(r.UnitsC) ? r.UnitsC : projectCapacityUnit;
            double kw = 0;
            CapacityInKw(r.Capacity, unit, kw);
            total += kw;
        }
    }
    float k = 0;
    if (!CapacityRatio(partial, projectCapacityUnit, total, totalUnit, k))
        return c; // no total capacity: nothing to scale by
    if (!(k > 0) || !(k < 1))
        return c; // not below the total: no partial load
    c.Ratio = k;
    c.Active = true;
    return c;
}
