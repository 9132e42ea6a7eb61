#pragma once
// The results of the calculation files back into the work file.

#include "engine/enginecontext.h"

// Reads "DATAFILE.IDR" back into the project state, copies the results of every section
// (suction, discharge, liquid, in work-file order) into its work-file record, deletes the
// per-line files, stamps the total charge into every record and writes the work file.
void MergeResults(EngineContext& ctx);
