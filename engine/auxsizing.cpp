#include "engine/auxsizing.h"

#include <cmath>

float TemperatureInCelsius(float t, int unitCode)
{
    if (unitCode != 2)
        return t;
    const float c = static_cast<float>((double(t) - 32.0) * 5.0 / 9.0);
    return static_cast<float>(std::floor(double(c) * 10.0 + 0.5) / 10.0);
}

bool CapacityInKw(double capacity, int unitCode, double& kw)
{
    // 1 TR = 3.517 kW; 1 kW = 859.8554965 kcal/h; 1 TR = 12000 Btu/h.
    switch (unitCode) {
    case 1: kw = capacity * 3.517; return true;
    case 2: kw = capacity / 859.8554965; return true;
    case 3: kw = capacity; return true;
    case 4: kw = capacity * 3.517 / 12000.0; return true;
    default: kw = 0; return false;
    }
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
