#pragma once
// The partial load of a project. A suction riser must bring the oil back to the compressor
// also when the plant runs at reduced capacity: the riser of every suction air-cooler
// section is sized for oil return at the air cooler's capacity scaled by the ratio of the
// partial-load capacity to the total capacity, at the evaporating temperature under
// partial load (engine/risers.h, SizeRiser), and its section at full load with that riser.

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
