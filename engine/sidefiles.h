#pragma once
// Side files of the calculation and the table lookups of the project.

#include "engine/enginecontext.h"

// The refrigerant table of the project's refrigerant into st.RefrigerantFile: the first
// table (in the order of ListTblFiles) whose row 1 names RefrigerantName; tables whose
// length is not a whole number of rows are skipped. "" when none holds it.
void FindRefrigerantFile(ProjectState& st);
// Every table that FindRefrigerantFile would take, in that order (more than one only when
// tables were copied or renamed by hand: the refrigerant library editor gives no two tables
// one refrigerant).
QStringList RefrigerantFilesOf(ProjectState& st);

// The air-cooler sections of a line (kind 1 suction, 3 liquid) into ctx.CoolerSections
// ("TMP.@@@"), in record order. Kind 3 first marks the liquid twins of suction air
// coolers in ctx.Ldr. Kind 1 and 3 set SectionCount to the number of suction sections.
void MakeCoolerSectionsFile(EngineContext& ctx, int kind);
// The same marks and SectionCount without the list: the number of air-cooler sections.
int CountCoolerSections(EngineContext& ctx, int kind);

// The routes from every air cooler to the section `target` into ctx.RouteLists, each as
// the section numbers from the air cooler to the target ({12, 7, 3}), in the air coolers'
// record order. Sets CoolerCount. Starts from an empty list.
void MakeRoadsFile(EngineContext& ctx, int kind, int target);

// Writes "OLDGENERALS.TMP": the total charge in kg, the liquid network's pressure drop
// in the display unit and the subcooling. False (message in *error) when it cannot be written.
bool MakeOldGeneralsFile(ProjectState& st, QString* error = nullptr);
// The three texts of "OLDGENERALS.TMP", without quotes.
QStringList OldGeneralsTexts(const ProjectState& st);

// Refreshes Indiameter of the work-file records from the project's tube table (exact
// 12-character match of NomiDiameter). False (message in *error) when the work file or
// the tube table cannot be read or written; nothing changes then.
bool UpdateInnerDiameters(ProjectState& st, QString* error = nullptr);
