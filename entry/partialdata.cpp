/*
 * Suggests, checks and stores a project's partial-load point. CheckPartialLoad returns a code that
 * PartialLoadMessage turns into its message, so a caller checks before it stores. StorePartialLoad
 * reads the whole work file, gives every record the same three minimum values and writes the file
 * back. The state is changed only after both the read and the write have succeeded.
 */
#include "entry/partialdata.h"

#include "common/helpers.h"
#include "common/mainhelpers.h"
#include "project/projectcheck.h"
#include "project/projectstate.h"
#include "project/sectionfile.h"
#include "project/workfile.h"

QString PartialValueText(float value)
{
    return (value < 0 ? QString() : QStringLiteral(" ")) + BoxNumberText(value);
}

PartialValues PartialSuggestions(const ProjectState& st)
{
    PartialValues v;
    v.capacity = st.DesignCapacity / 2;
    // EvapTempUnit 2 takes the larger differences (18, and 9 for condensing) and any other unit
    // takes 10 and 5. For example, an evaporating temperature of -10 in another unit is suggested
    // as -20.
    v.evap = st.EvapTemperature - (st.EvapTempUnit == 2 ? 18.0f : 10.0f);
    v.cond = st.CondTemperature - (st.CondTempUnit == 2 ? 9.0f : 5.0f);
    return v;
}

int CheckPartialLoad(const ProjectState& st, const PartialValues& v)
{
    if (v.capacity == 0)
        return 0; // no partial load: its temperatures are not used
    // Both capacities are passed with the project's CapacityUnit, so the comparison stays in one
    // unit.
    if (!PartialCapacityBelowDesign(v.capacity, st.CapacityUnit, st.DesignCapacity, st.CapacityUnit))
        return 1;
    // The temperatures are compared only when a capacity is given, and a value equal to the design
    // one fails.
    if (v.evap >= st.EvapTemperature)
        return 2;
    if (v.cond >= st.CondTemperature)
        return 3;
    return 0;
}

void PartialLoadMessage(int failed)
{
    if (failed == 1)
        PartialCapacityMessage();
    else if (failed == 2)
        PartialEvapMessage();
    else if (failed == 3)
        PartialCondMessage();
}

bool StorePartialLoad(ProjectState& st, const PartialValues& v, QString* error)
{
    // A capacity of 0 is no partial load: stored as three zeros, whatever the temperatures.
    const PartialValues stored = v.capacity == 0 ? PartialValues{} : v;
    QVector<SectionRecord> recs;
    const QString path = WorkFilePath();
    if (!ReadSectionFile(path, recs, error))
        return false;
    for (SectionRecord& r : recs) {
        r.MinCapacity = stored.capacity;
        r.MinEvapTemp = stored.evap;
        r.MinCondTemp = stored.cond;
    }
    if (!WriteSectionFile(path, recs, error))
        return false;
    st.DesignCapacityText = NumberToText(st.DesignCapacity);
    st.PartialCapacity = stored.capacity;
    st.PartialEvapTemp = stored.evap;
    st.PartialCondTemp = stored.cond;
    return true;
}
