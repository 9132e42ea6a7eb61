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

RecalcOutcome RecalculateNetwork(ProjectState& st, const std::function<void()>& calculate)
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
    return out;
}

RecalcOutcome RecalculateNetwork(ProjectState& st, EngineUi& ui)
{
    return RecalculateNetwork(st, [&st, &ui] { CalculateNetwork(st, ui); });
}
