#pragma once
// The roads through the section editor: the three correction commands (the editor, then
// the carry question, the air-cooler review and the recalculation once it has closed),
// the data-entry sequence of a new project (AdvanceLineKind), and the two recalculation
// variants. The road owns the sequence: it opens the editor, reads its outcome, recalculates
// and goes on; the editor only edits and reports (its outcome, and in a new project's
// entry its signals lineKindStored and entryCalculationWanted).

#include "entry/frmlines.h"

struct ProjectState;

// The correction commands, after the command layer has set EntryMode -1, CurrentLineKind,
// the section counts and CurrentRecord: shows the editor modally, then the follow-up
// forms and the recalculation the edits call for, and the menu form. True when shown.
bool RunLinesCorrection();

// What follows once the editor has left correction of `lineKind`: the carry question
// (suction and liquid lines with RecalcNeeded), the air-cooler review (CoolersReviewNeeded),
// the recalculation (RecalcNeeded and a work file), then the menu form.
void LeaveCorrectionFollowUps(ProjectState& st, int lineKind);

// The recalculation after a correction: totals and CoolerCount cleared, the sections
// normalized, the calculation, then by its status: -300 leaves RecalcNeeded set and hides
// the wait labels, StatusNoTubeLargeEnough gives the "! FATAL PROBLEM !" answer, anything else clears
// RecalcNeeded. "INDEXFL.@@@" is deleted and the introductory form closed.
void RecalculateAfterCorrection(ProjectState& st);

// The calculation that ends a new project's entry (the editor shows its wait box around
// it); StatusCode is left as the calculation set it. "INDEXFL.@@@" is deleted.
void RecalculateAfterEntry(ProjectState& st);

// The step between the stages of a new project's entry: CurrentLineKind moved on by one,
// the suction names taken and the air coolers asked for after the suction line, the
// open editor set up for the new line kind; the first run shows the editor (the road
// answering its signals) and returns when the entry has ended. Reports status StatusNoTubeLargeEnough at
// the end of every run.
void AdvanceLineKind();

// A new project's entry revived after the program stopped in it: goes on with line kind
// `kind` (2 the discharge line, after the air coolers and the partial load; 3 the liquid
// line, from its first section, the liquid sections already there dropped) as the entry
// would have, up to its closing calculation.
void ContinueUnfinishedEntry(int kind);
