#include "engine/auxsizing.h"

#include "engine/conversions.h"
#include "project/temperatureunits.h"

#include <cmath>

float TemperatureInCelsius(float t, int unitCode)
{
    return temperatureunits::CalcCelsius(t, unitCode);
}

bool CapacityInKw(double capacity, int unitCode, double& kw)
{
    // The factors that brought the capacities of the work file into kW for the run, so
    // that a capacity kept in the user's unit and one converted before the run compare
    // alike.
    kw = 0;
    if (unitCode < 1 || unitCode > 4)
        return false;
    kw = capacity * double(CapacityFactor(unitCode, 3));
    return true;
}

bool CapacityRatio(double a, int unitA, double b, int unitB, float& ratio)
{
    ratio = 0;
    double ka = 0;
    double kb = 0;
    if (!CapacityInKw(a, unitA, ka) || !CapacityInKw(b, unitB, kb))
        return false;
    if (unitA == unitB) {
        ka = a;
        kb = b;
    }
    if (!(kb > 0))
        return false;
    ratio = static_cast<float>(ka / kb);
    return true;
}

int FindSectionTube(const QVector<TubeRecord>& tubes, const QString& nominal, float indiameter)
{
    const QString key = nominal.trimmed();
    int best = -1;
    double bestGap = 0;
    auto consider = [&](int i) {
        const double gap = std::fabs(double(tubes[i].Indiameter) - double(indiameter));
        if (best < 0 || gap < bestGap) {
            best = i;
            bestGap = gap;
        }
    };
    if (!key.isEmpty()) {
        for (int i = 0; i < tubes.size(); ++i)
            if (tubes[i].NomiDiameter.trimmed() == key)
                consider(i);
        if (best >= 0)
            return best;
    }
    if (!(indiameter > 0))
        return -1;
    for (int i = 0; i < tubes.size(); ++i)
        consider(i);
    return best;
}
