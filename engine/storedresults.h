#pragma once
// Whether the results a project brings with it are still its results: a project file holds
// the figures of the calculation it was saved after, and the tables of the program folder
// (tube and refrigerant tables, the data files) or the file itself may have changed since.
// They are judged by a fresh calculation of the work file with the tables as they now stand,
// run headless on the side: the stored results count only when the calculation gives them
// again, section by section and figure by figure.

#include <QString>

struct ProjectState;

struct StoredResultsVerdict
{
    bool judged = false;  // false: no record of the work file names a tube (nothing was run)
    bool current = false; // the stored results are what a calculation gives now
    // Why they are not (names the tables read, the section and figure that differ, or the
    // calculation's refusal with its field): what the user is told.
    QString notice;
};

// Judges the results of the work file just loaded from a project file. Current: the work
// file stays byte for byte as loaded, stamped as belonging to its data and to every table
// the calculation read (CalcState CalcDone). Not current: the results are cleared from the
// work file, the stamp and the files worked out from them removed (CalcState CalcNeeded).
// Either way the files the calculation wrote on the side are removed again and st keeps
// its project values.
StoredResultsVerdict JudgeStoredResults(ProjectState& st);
