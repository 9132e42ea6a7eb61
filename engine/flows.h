#pragma once
// Carried capacities and refrigerant flows of the network driver.

#include "engine/calcrecord.h"
#include "engine/sectionindex.h"

#include <QString>
#include <QVector>

struct ProjectState;
struct CalcTables;
struct CalcUnits;

// Carried capacities, kind 1 on the suction records, kind 3 on the liquid records.
// `index` has columns 1..4 filled (one row per record of `line`). Every section that is
// not an end section gets the sum of the capacities of the end sections whose feed chain
// passes through it (index column 5 and the record's Capacity); end sections keep their
// own capacity (kind 3: the capacity of their paired suction record). A feed chain that
// does not reach section 1 (a number that is no section, a loop, a second section joined
// to the compressor or the receiver) is refused: false with a message; nothing changed.
bool SumCarriedCapacities(int kind, SectionIndexTable& index, QVector<CalcRecord>& line,
                          const QVector<CalcRecord>& suction, QString* error = nullptr);

// Mass and volume flows of every suction and liquid section (liquid Capacity := suction
// Capacity), the discharge volume flow and st.DischargeRatio, from the refrigerant table
// at st.EvapTemperature and st.CondTemperature (°C). Capacities in units.SectionUnit.
// Writes "ANAROF.DAT" into the program folder (a failure to write it is ignored).
// False (st.StatusCode -1, message, records unchanged) on a table edge or a degenerate
// table, or when the suction line carries no flow.
bool ComputeFlows(ProjectState& st, const CalcTables& tables, const CalcUnits& units,
                  QVector<CalcRecord>& suction, QVector<CalcRecord>& liquid, CalcRecord& discharge,
                  QString* error = nullptr);
