#pragma once
// Carried capacities and refrigerant flows of the network driver.

#include "engine/calcrecord.h"
#include "engine/sectionindex.h"
#include "project/sectionrecord.h"

#include <QString>
#include <QStringList>
#include <QVector>

struct ProjectState;
struct CalcTables;
struct CalcUnits;

// A sum of carried capacities with what it read of the sections (each row's own and fed
// number, whether it joins the plant, its column 4) and of the end sections' capacities
// (carried, and written): sections that read the same with the same capacities give the
// same texts and capacities.
struct CarriedCapacities {
    QVector<int> Own, Feeds;
    QVector<bool> Joined, HasFlag, EndSection;
    QStringList Flags;                 // column 4 (empty where a row has none)
    QVector<quint32> Carried, Written; // each end section's capacities (bits)
    QStringList Texts;                 // column 5 of each row
    QVector<float> Capacities;         // each record's capacity
};

// Carried capacities, kind 1 on the suction records, kind 3 on the liquid records.
// `index` has columns 1..4 filled (one row per record of `line`). Every section that is
// not an end section gets the sum of the capacities of the end sections whose feed chain
// passes through it (index column 5 and the record's Capacity); end sections keep their
// own capacity (kind 3: the capacity of their paired suction record). A feed chain that
// does not reach section 1 (a number that is no section, a loop, a second section joined
// to the compressor or the receiver) is refused: false with a message; nothing changed.
// With `last`, a sum whose sections and capacities read as those of `last` takes its texts
// and capacities from there, and a sum worked out is kept in it.
bool SumCarriedCapacities(int kind, SectionIndexTable& index, QVector<CalcRecord>& line,
                          const QVector<CalcRecord>& suction, QString* error = nullptr,
                          CarriedCapacities* last = nullptr);

// The records of a project as an output without current results holds them: every result
// field cleared (WithoutResultFigures), and every capacity a calculation sums as the network
// as it now stands carries it, summed from the typed air-cooler capacities as a calculation
// sums them. An air cooler keeps its own capacity; a suction section that is no air cooler
// carries the air coolers whose feed chain passes through it to section 1, and none (0) when
// no such chain does (a section fed by nothing, one cut from section 1 or in a loop); a liquid
// section that is no air cooler carries what the suction section of its row carries, and the
// discharge section what suction section 1 carries. So no capacity summed by an earlier
// calculation outlives a change of the network.
QVector<SectionRecord> WithoutResultsAsTheNetworkStands(QVector<SectionRecord> recs);

// Mass and volume flows of every suction and liquid section (liquid Capacity := suction
// Capacity), the discharge capacity (what suction section 1 carries) and volume flow and
// st.DischargeRatio, from the refrigerant table at st.EvapTemperature and
// st.CondTemperature (°C). Capacities in units.SectionUnit.
// Writes "ANAROF.DAT" into the program folder (a failure to write it is ignored).
// False (st.StatusCode -1, message, records unchanged) on a table edge or a degenerate
// table, or when the suction line carries no flow.
bool ComputeFlows(ProjectState& st, const CalcTables& tables, const CalcUnits& units,
                  QVector<CalcRecord>& suction, QVector<CalcRecord>& liquid, CalcRecord& discharge,
                  QString* error = nullptr);
