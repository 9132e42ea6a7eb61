#include "engine/conversions.h"

#include "project/projectstate.h"
#include "project/sectionfile.h"
#include "project/workfile.h"

#include <QFile>

float CapacityFactor(int from, int to)
{
    if (from < 1 || from > 4 || to < 1 || to > 4)
        return 0;
    if (from == to)
        return 1;
    const double kcalPerRt = 12000.0 / 3.968;
    const double kcalPerKw = 859.8554965;
    static const double table[5][5] = {
        {0, 0, 0, 0, 0},
        {0, 1, kcalPerRt, kcalPerRt / kcalPerKw, kcalPerRt * 3.968},
        {0, 1.0 / kcalPerRt, 1, 1.0 / kcalPerKw, double(3.968f)},
        {0, kcalPerKw / kcalPerRt, double(859.8554965f), 1, 3411.9066101119997},
        {0, 1.0 / 12000.0, 1.0 / 3.968, 1.0 / 3.968 / kcalPerKw, 1},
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

bool convertWorkFile(ProjectState& st, float factor, qint16 unit, QString* error)
{
    const QString path = WorkFilePath();
    if (!QFile::exists(path))
        return true;
    QVector<SectionRecord> recs;
    if (!ReadSectionFile(path, recs, error))
        return false;
    const int n = int(recs.size());
    const int discharge = n / 2 + 1;
    for (int p = 1; p <= n; ++p) {
        SectionRecord& r = recs[p - 1];
        r.TotalCapacity = st.TotalCoolerCapacity;
        if (p == discharge)
            r.Capacity = st.TotalCoolerCapacity;
        else
            r.Capacity = float(double(r.Capacity) * double(factor));
        r.UnitsC = unit;
    }
    return WriteSectionFile(path, recs, error);
}

} // namespace

bool ConvertCapacitiesToKw(ProjectState& st, QString* error)
{
    RefreshAppFolder(st);
    st.SavedCapacityUnit = 0;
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
    if (total != 0 && !convertWorkFile(st, factor, 3, error)) {
        st.TotalCoolerCapacity = oldTotal;
        return false;
    }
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
    const float total = float(double(st.TotalCoolerCapacity) * double(factor));
    const float oldTotal = st.TotalCoolerCapacity;
    st.TotalCoolerCapacity = total;
    if (total != 0 && !convertWorkFile(st, factor, saved, error)) {
        st.TotalCoolerCapacity = oldTotal;
        return false;
    }
    st.CapacityUnit = saved;
    st.SavedCapacityUnit = 0;
    return true;
}
