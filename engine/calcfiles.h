#pragma once
// Staging of the work file into the per-line calculation files, and the project file
// "DATAFILE.IDR" of the run.

#include "engine/enginecontext.h"

#include <initializer_list>

// "            ": the blank text of a 12-character size field, one shared copy.
const QString& BlankSizeText();

// A text cut or blank-padded on the right to `width` characters.
QString FitText(const QString& s, int width);

// The calculation record of a section record: its own fitting counts, or its riser's.
CalcRecord CalcRecordFromSection(const SectionRecord& rec, qint16 number, bool riserFittings);

// Splits ctx.Work into ctx.Sdr ... ctx.Llr and the index lines ctx.Sdx / ctx.Ldx, writes
// "DATAFILE.IDR", the calculation files and the index files to disk and the work file
// back (temperatures of the run and the liquid air-cooler marks). Capacities of the
// calculation records are in kW.
void MakeCalcFiles(EngineContext& ctx);

// Makes "DATAFILE.IDR" again from the project state (in ctx.IdrFile, for the disk at the
// next WriteIdrFileToDisk); `line10Value` is the second item of line 10.
void WriteIdrFile(EngineContext& ctx, float line10Value);
// Writes the run's "DATAFILE.IDR" to disk when the disk does not hold its last version yet.
void WriteIdrFileToDisk(EngineContext& ctx);
// Reads the eleven lines of "DATAFILE.IDR" back into the project state: the run's own
// version, or the file when the run has made none.
void ReadIdrFile(EngineContext& ctx);

// Writes an index file ("DATAFILE.SDX" / "DATAFILE.LDX") from its lines.
void WriteIndexFile(EngineContext& ctx, const char* name, const QVector<IndexLine>& lines);
// Writes "INDEXFL.@@@" from ctx.IndexFl.
void WriteIndexFlFile(EngineContext& ctx);

// Capacity conversion of the calculation: the factor from a unit code (1 RT, 2 Kcal/h,
// 3 Kw, 4 Btu/h) to kW; throws CalcFailure for any other code.
double CapacityToKwFactor(int unitCode);

// Deletes a file of the program folder; a missing file is no error.
void RemoveWorkFile(EngineContext& ctx, const char* name);
// Deletes several files of the program folder, each as RemoveWorkFile does (the exact
// spelling first, else the first other spelling of the name in sorted order), from the
// run's one listing of the folder (EngineContext::existingSpelling).
void RemoveWorkFiles(EngineContext& ctx, std::initializer_list<const char*> names);
