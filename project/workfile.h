#pragma once
// The work file "PRNFILE.TMP": the open project, one section record per section:
// records 1..S suction, S+1 discharge, S+2..2S+1 liquid (liquid i twin of suction i).

#include <QString>

struct ProjectState;
struct SectionRecord;

// "PRNFILE.TMP" in the program folder (existing spelling found regardless of case).
QString WorkFilePath();

// Deletes the work files of the program folder (the open project, the calculation's
// files and reports), ignoring every failure. The network error list is not among them.
void DeleteWorkFiles(ProjectState& st);

// Brings one record into canonical form for position p of n records. `twin` is the
// liquid record's suction twin (ignored for suction and discharge records; null when the
// twin cannot be found, and then the record is no air cooler).
void NormalizeSectionRecord(ProjectState& st, SectionRecord& rec, int p, int n, const SectionRecord* twin);

// Rewrites every record of the work file into canonical form (record numbers, line
// names, air-cooler numbering, liquid twins, project-wide values). The caller sets
// CoolerCount to 0 first; afterwards it holds the number of air coolers.
// A liquid section whose twin number lies outside 1..S is reported in *error (the other
// records are still normalized). False when the work file cannot be read or written.
bool NormalizeSections(ProjectState& st, QString* error = nullptr);
