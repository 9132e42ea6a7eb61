#pragma once
// The one entry of the calculation: recalculates the open project held in the work file.

#include "engine/engineui.h"

struct ProjectState;

// Sets st.StatusCode: 0 (or what the caller left) on success, -300 after the error list,
// StatusNoTubeLargeEnough when no tube of the table is large enough, StatusDesignDropNotHeld when suction routes cannot be kept
// within the design drop even with double risers (the user was told why), -1 when the run
// failed (missing or damaged table or file; the user was told through ui). The run holds the dot pair of
// separators (DotSeparatorsGuard) and puts the caller's pair back, so its numbers never
// depend on the user's locale; the capacities stay in each record's own unit.
void CalculateNetwork(ProjectState& st, EngineUi& ui);

// Clears the result fields of every record of the work file, and puts into it the capacities
// its network as it now stands carries (WithoutResultsAsTheNetworkStands), and removes the
// results stamp and the files worked out from the results (RemoveResultFiles). False when the
// work file cannot be read or written (its records unchanged then).
bool ClearResults(ProjectState& st, QString* error = nullptr);

// Stamps the results of a finished calculation as belonging to the work file's data as it
// now stands and to the tables the run read (st.CalcTablesRead). When the stamp cannot be
// written the results count as not current (CalcState CalcNeeded, the results button
// hidden): false, and what to tell the user in *error.
// `stamp`, when given, is the stamp (WorkFileStamp) of the work file as the run has just
// written it, over those tables.
bool StampCalculation(ProjectState& st, EngineUi* ui, QString* error, const QByteArray* stamp = nullptr);
