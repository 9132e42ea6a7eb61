#include "engine/recalculate.h"

#include "engine/calculate.h"
#include "engine/conversions.h"
#include "project/projectstate.h"

DotSeparatorsGuard::DotSeparatorsGuard() : m_kept(Separators())
{
    SetDotSeparators();
}

DotSeparatorsGuard::~DotSeparatorsGuard()
{
    Separators() = m_kept;
}

RecalcOutcome RecalculateNetwork(ProjectState& st, const std::function<void()>& calculate, EngineUi* ui)
{
    RecalcOutcome out;
    st.NetworkWeight = 0;
    st.NetworkPresDrop = 0;
    st.NetworkSubCooling = 0;
    {
        DotSeparatorsGuard dots;
        if (!ConvertCapacitiesToKw(st, &out.error))
            return out;
        out.converted = true;
        st.TubeAccepted = 0;
        st.StatusCode = 0;
        if (calculate)
            calculate();
    }
    out.restored = ConvertCapacitiesBack(st, &out.error);
    // The stamp of the results is taken over the work file as the user keeps it (and as a
    // later start finds it): capacities in the user's unit.
    if (out.restored && st.CalcState == CalcDone && st.StatusCode == 0)
        out.stamped = StampCalculation(st, ui, &out.error);
    else if (!out.restored)
        st.CalcState = CalcNeeded;
    else if (st.CalcState != CalcDone)
        ClearResults(st); // the capacities back in the user's unit: none an earlier run summed stays

    return out;
}

RecalcOutcome RecalculateNetwork(ProjectState& st, EngineUi& ui)
{
    return RecalculateNetwork(st, [&st, &ui] { CalculateNetwork(st, ui); }, &ui);
}
