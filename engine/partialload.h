#pragma once
// Partial-load riser sizing. A suction riser must bring the oil back to the compressor
// also when the plant runs at reduced capacity: after the three lines are sized, the
// riser of every suction air-cooler section is sized again as a section of its own (its
// length the riser's, its fittings the riser's) for the capacity and flows scaled by the
// ratio of the partial-load capacity to the total capacity, at the evaporating
// temperature under partial load; that tube becomes the riser's size.

#include "engine/calcrecord.h"
#include "project/sectionrecord.h"

#include <QVector>

struct EngineContext;

// The partial-load conditions of the project, read from record 1 of the work file.
struct PartialLoadConditions {
    // False when there is no partial load: no partial-load capacity (0), no total
    // capacity, or a partial-load capacity not below the total. The full-load risers stay.
    bool Active = false;
    float Ratio = 0;      // partial-load capacity / total capacity
    float EvapTemp = 0;   // evaporating temperature under partial load, °C
    float CondTemp = 0;   // condensing temperature under partial load, °C (not used by the sizing)
};

// `MinCapacity` is in the project's capacity unit (`projectCapacityUnit`, whatever command
// started the run), `TotalCapacity` in the record's `UnitsC`; when `TotalCapacity` is 0 the
// total is the sum of the capacities of the suction air-cooler sections. The temperatures
// are converted from the project's units (`evapTempUnit`, `condTempUnit`) to °C.
// Throws CalcFailure when a capacity unit needed is not one of 1..4.
PartialLoadConditions ReadPartialLoadConditions(const QVector<SectionRecord>& work, int projectCapacityUnit,
                                                int evapTempUnit, int condTempUnit);

// The riser of a section as a section of its own ("SpecialCALCFILE"): number, names,
// tube and result fields of the work-file record `section`; Capacity × k (work file),
// MassFlow and VolumeFlow × k (the staged record `staged`); Length and RiserLength the
// riser's length (so the straight length is 0); the twelve fitting counts the riser's;
// no riser size.
CalcRecord PartialLoadRecord(const SectionRecord& section, const CalcRecord& staged, float k);

// Sizes `rec` as a suction section at the evaporating temperature `evapTemp` (°C) within
// the engine's drop budget as it stands: the first tube whose drop fits, else the last tube of the
// table. Changes no status (StatusCode, TubeAccepted) and no other value of the run.
// The capacity and condensing temperature are not used.
void SelectTubeAtPartialLoad(EngineContext& ctx, CalcRecord& rec, float capacity, float evapTemp, float condTemp);

// Sizes the partial-load riser of suction section `staged` (a record of ctx.Sdr): the
// work-file record of the section gets the riser's size, and the flows of the staged
// record when it had none. Answers false (nothing done) for a section that is not an
// air-cooler section, has no riser, or when there is no partial load.
bool SizePartialLoadRiser(EngineContext& ctx, const CalcRecord& staged, const PartialLoadConditions& c,
                          QString& riserNominal, float& riserInside);

// The step of the network driver: every suction air-cooler section with a riser gets its
// partial-load riser size in ctx.Sdr and ctx.Work; every other riser keeps its full-load
// size. ctx.SpecialCalcFile holds the last riser sized. Throws CalcFailure on a table
// edge (a partial-load temperature outside the refrigerant table) or a bad unit code.
void PartialLoadRisers(EngineContext& ctx);
