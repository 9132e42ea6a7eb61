#pragma once
// Temperature-drop budgets: the drop still allowed for the section being sized
// (`budget`, the engine's drop budget): kelvin for suction and discharge lines, kPa for
// liquid lines.

#include "engine/calcrecord.h"
#include "engine/sectionindex.h"

#include <QHash>
#include <QVector>

struct ProjectState;

// Where BudgetFromRoute finds a section's rows of the index table and the records it reads,
// built once for a line while it is sized (section names and routes do not change then).
struct RouteBudgetLookup {
    QHash<int, int> FirstRowOfSection; // own number -> the first row (0-based) naming it in column 3
    QVector<int> NextRowOfSection;     // row -> the next row naming the same section, or -1
    QHash<int, int> RecordOfSection;   // own number -> the first record (0-based) with it
};
RouteBudgetLookup MakeRouteBudgetLookup(const SectionIndexTable& index, const QVector<CalcRecord>& lineRecords);

// Kinds 1 and 2: the design drop in kelvin (DesignTempDrop as ConvertUnitsForCalc(1)
// left it, whatever unit it was entered in); kind 1 also sets CurrentRecord to 0.
// Kind 3: 0 (the first liquid section's budget is set by the tube selection).
void BudgetFromDesignDrop(int kind, ProjectState& st, float& budget);

// The budget of the section in `rec`: section 1 from the design drop, any other section
// the AvaiTemp of the section downstream of it on its route (index column 7), read from
// `lineRecords` (the suction records for kind 1, the liquid records for kind 3).
// When the route names no downstream section that exists, the budget stays as it was.
// `lookup`, when given, was made from `index` and `lineRecords` and answers the same.
void BudgetFromRoute(int kind, const CalcRecord& rec, ProjectState& st, float& budget, const SectionIndexTable& index,
                     const QVector<CalcRecord>& lineRecords, const RouteBudgetLookup* lookup = nullptr);
