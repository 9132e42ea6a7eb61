#include "engine/conversions.h"

#include "project/capacityunits.h"
#include "project/projectstate.h"
#include "project/sectionfile.h"
#include "project/workfile.h"

#include <QFile>

#include <cmath>

float CapacityFactor(int from, int to)
{
    if (from < 1 || from > 4 || to < 1 || to > 4)
        return 0;
    if (from == to)
        return 1;
    using namespace capacityunits;
    // A few factors are the single-precision constants themselves.
    static const double table[5][5] = {
        {0, 0, 0, 0, 0},
        {0, 1, KcalPerTr, KwPerTr, KcalPerTr * BtuPerKcal},
        {0, 1.0 / KcalPerTr, 1, 1.0 / KcalPerKw, double(float(BtuPerKcal))},
        {0, KcalPerKw / KcalPerTr, double(float(KcalPerKw)), 1, BtuPerKw},
        {0, 1.0 / BtuPerTr, 1.0 / BtuPerKcal, 1.0 / BtuPerKcal / KcalPerKw, 1},
    };
    return float(table[from][to]);
}

int ProjectCapacityUnit(const ProjectState& st)
{
    if (st.SavedCapacityUnit >= 1 && st.SavedCapacityUnit <= 4)
        return st.SavedCapacityUnit;
    return st.CapacityUnit;
}

namespace {

// A capacity worked out by the run (a carried sum) in the user's unit: single precision
// holds about seven digits, so the kW round trip is rounded back to six significant ones
// (40 000 Btu/h stays 40 000, not 39 999.996).
float RoundToUnitPrecision(double value)
{
    if (value == 0 || !std::isfinite(value))
        return float(value);
    const int digits = 6 - 1 - int(std::floor(std::log10(std::fabs(value))));
    const double scale = std::pow(10.0, digits);
    return float(std::round(value * scale) / scale);
}

// Converts the work file's capacities: `toKw` keeps every record's capacity (and the kW
// figure it became) in the state; back, a capacity still equal to its kW figure takes its
// kept value again, exactly as the user typed it, and any other is converted and rounded.
bool convertWorkFile(ProjectState& st, float factor, qint16 unit, bool toKw, QString* error)
{
    const QString path = WorkFilePath();
    if (!QFile::exists(path))
        return true;
    QVector<SectionRecord> recs;
    if (!ReadSectionFile(path, recs, error))
        return false;
    const int n = int(recs.size());
    const int discharge = n / 2 + 1;
    QVector<float> kept, keptKw;
    for (int p = 1; p <= n; ++p) {
        SectionRecord& r = recs[p - 1];
        r.TotalCapacity = st.TotalCoolerCapacity;
        // The discharge record takes the total, unless a calculation left on it the capacity its
        // line was sized for (that of suction section 1, with its figure kept beside): that one
        // goes back as section 1's does.
        const bool sized = !toKw && p - 1 < st.KeptCapacitiesKw.size() && st.KeptCapacitiesKw[p - 1] != 0;
        if (p == discharge && !sized) {
            r.Capacity = st.TotalCoolerCapacity;
        } else if (toKw) {
            kept << r.Capacity;
            r.Capacity = float(double(r.Capacity) * double(factor));
            keptKw << r.Capacity;
        } else if (p - 1 < st.KeptCapacities.size() && r.Capacity == st.KeptCapacitiesKw[p - 1]) {
            r.Capacity = st.KeptCapacities[p - 1];
        } else {
            r.Capacity = RoundToUnitPrecision(double(r.Capacity) * double(factor));
        }
        if (toKw && p == discharge) {
            kept << 0;
            keptKw << 0;
        }
        r.UnitsC = unit;
    }
    if (!WriteSectionFile(path, recs, error))
        return false;
    st.KeptCapacities = kept;
    st.KeptCapacitiesKw = keptKw;
    return true;
}

} // namespace

bool ConvertCapacitiesToKw(ProjectState& st, QString* error)
{
    RefreshAppFolder(st);
    st.SavedCapacityUnit = 0;
    st.KeptCapacities.clear();
    st.KeptCapacitiesKw.clear();
    if (st.CapacityUnit < 1 || st.CapacityUnit > 4)
        return true;
    const qint16 user = st.CapacityUnit;
    if (user == 3) {
        st.SavedCapacityUnit = 3;
        return true;
    }
    const float factor = CapacityFactor(user, 3);
    const float total = float(double(st.TotalCoolerCapacity) * double(factor));
    const float oldTotal = st.TotalCoolerCapacity;
    st.TotalCoolerCapacity = total;
    if (total != 0 && !convertWorkFile(st, factor, 3, true, error)) {
        st.TotalCoolerCapacity = oldTotal;
        return false;
    }
    st.KeptTotalCapacity = oldTotal;
    st.KeptTotalCapacityKw = total;
    st.SavedCapacityUnit = user;
    st.CapacityUnit = 3;
    return true;
}

bool ConvertCapacitiesBack(ProjectState& st, QString* error)
{
    RefreshAppFolder(st);
    const qint16 saved = st.SavedCapacityUnit;
    if (saved < 1 || saved > 4 || saved == st.CapacityUnit) {
        st.SavedCapacityUnit = 0;
        return true;
    }
    const float factor = CapacityFactor(st.CapacityUnit, saved);
    const float total = st.TotalCoolerCapacity == st.KeptTotalCapacityKw
                            ? st.KeptTotalCapacity
                            : RoundToUnitPrecision(double(st.TotalCoolerCapacity) * double(factor));
    const float oldTotal = st.TotalCoolerCapacity;
    st.TotalCoolerCapacity = total;
    if (total != 0 && !convertWorkFile(st, factor, saved, false, error)) {
        st.TotalCoolerCapacity = oldTotal;
        return false;
    }
    st.CapacityUnit = saved;
    st.SavedCapacityUnit = 0;
    st.KeptCapacities.clear();
    st.KeptCapacitiesKw.clear();
    return true;
}
