#pragma once
// The recalculation of a whole project, the one way every caller runs it (the main
// program's correction commands, the command-line runner): the network totals cleared,
// the separators switched to the dot pair for the run and put back however it ends, the
// capacities converted to kW, the calculation, the capacities put back in the project's
// unit. Outcomes of the calculation itself travel through StatusCode as ever.

#include "common/helpers.h"

#include <QString>
#include <functional>

class EngineUi;
struct ProjectState;

// The dot pair of separators while it lives; the program's own pair again afterwards.
// Guards may nest (a recalculation holds one around the calculation, which holds its
// own): each keeps the pair it found and puts exactly that back.
class DotSeparatorsGuard
{
public:
    DotSeparatorsGuard();
    ~DotSeparatorsGuard();
    DotSeparatorsGuard(const DotSeparatorsGuard&) = delete;
    DotSeparatorsGuard& operator=(const DotSeparatorsGuard&) = delete;

private:
    NumberSeparators m_kept;
};

struct RecalcOutcome
{
    // False when the capacities could not be converted to kW: nothing was calculated.
    bool converted = false;
    // False when they could not be put back afterwards (the work file holds kW).
    bool restored = false;
    // False when the results could not be stamped as current (they then count as not
    // current, CalcState CalcNeeded).
    bool stamped = true;
    QString error; // the message of the failure, naming the file
    bool ok() const { return converted && restored && stamped; }
};

// Runs the recalculation; `calculate` runs CalculateNetwork with the caller's screen `ui`
// (the results button follows a stamp that cannot be written).
RecalcOutcome RecalculateNetwork(ProjectState& st, const std::function<void()>& calculate, EngineUi* ui = nullptr);
// The same with CalculateNetwork(st, ui).
RecalcOutcome RecalculateNetwork(ProjectState& st, EngineUi& ui);
