#pragma once
// The partial-load point of a project without widgets: the suggestions, the checks and
// storing the three values into every record of the work file.

#include <QString>

struct ProjectState;

struct PartialValues
{
    float capacity = 0;
    float evap = 0;
    float cond = 0;
};

// A value as the form shows it: the shortest text, a leading blank when it is not
// negative, the program's decimal character (" 50", "-20", " 12,5").
QString PartialValueText(float value);

// The suggestions of the entry way: half the design capacity, the evaporating temperature
// less 10 K (18 °F) and the condensing temperature less 5 K (9 °F).
PartialValues PartialSuggestions(const ProjectState& st);

// The first value that fails: 1 capacity not below the design capacity, 2 evaporating
// temperature not below the design one, 3 condensing temperature not below the design
// one; 0 when all three pass, and for a capacity of 0 (no partial load).
int CheckPartialLoad(const ProjectState& st, const PartialValues& v);

// The message of a failed check (four beeps and the box of the failing value).
void PartialLoadMessage(int failed);

// The three values into the state and into MinCapacity, MinEvapTemp and MinCondTemp of
// every record of the work file (a capacity of 0: three zeros, no partial load);
// DesignCapacityText refreshed. False (message in *error,
// nothing changed) when the work file cannot be read or written.
bool StorePartialLoad(ProjectState& st, const PartialValues& v, QString* error = nullptr);
