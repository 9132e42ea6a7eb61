#pragma once
// The tables a calculation reads, loaded once per run and held in memory: the project's
// tube table and refrigerant table, the fittings table of its tube system, and the
// oil-return tables of its refrigerant.

#include "engine/fittings.h"
#include "engine/friction.h"
#include "engine/properties.h"
#include "engine/risers.h"
#include "engine/viscosity.h"
#include "project/tuberecord.h"

#include <QHash>
#include <QString>
#include <QVector>

struct ProjectState;

struct CalcTables {
    QString TubeFile;                 // "0005.RPT"
    QVector<TubeRecord> Tubes;        // in file order
    RefrigerantTable Refrigerant;
    FittingsTable Fittings;
    OilEntrainmentTable SuctionOil;   // kind 1 (may be absent: see OilEntrainmentTable)
    OilEntrainmentTable DischargeOil; // kind 2
    ViscosityTable Viscosity;         // of the refrigerant; no rows = typical values
    QString ViscosityNotice;          // what to tell the user when typical values are used

    // Looked up once when the tables load (IndexCalcTables), for the inner loops of the
    // tube selection and the riser sizing: the fittings row of each tube of Tubes (-1:
    // none) and the tube of each riser size code (its index in Tubes, RiserTubeIndex).
    QVector<int> TubeFittingsRow;
    QHash<int, int> RiserTube;
    // The friction factor last computed for each tube of Tubes (filled as the tubes are tried).
    mutable QVector<FrictionFactorMemo> TubeFriction;

    // The lookups above were made for the tubes held (IndexCalcTables).
    bool indexed() const;
    // The fittings row of tube i: the one looked up when the tables loaded, or looked up
    // now when the tables were put together without IndexCalcTables.
    int fittingsRowOfTube(int i) const;
    // The tube a riser of size `code` takes: the one found when the tables loaded, or
    // found now (RiserTubeIndex). -1 when the tube table is empty.
    int riserTubeOfSize(int code) const;
    // The friction-factor memo of tube i.
    FrictionFactorMemo* frictionMemoOfTube(int i) const;
};

// Fills the lookups of `tables` from its tube and fittings tables; called again whenever
// either of them changes.
void IndexCalcTables(CalcTables& tables);

// Loads every table of the project: the tube table TubeTableFileName(st.PipeFileNumber),
// the refrigerant table st.RefrigerantFile (found beforehand by FindRefrigerantFile),
// the fittings table of the tube system, and the oil-return tables of st.RefrigerantName.
// A missing, unreadable or empty tube, refrigerant or fittings table: false, message in
// *error naming the table. An oil-return table that cannot be read is not an error here:
// it is reported by the riser sizing when a riser needs it. The viscosities come from
// "Viscosity.csv"; a refrigerant without rows there (or a missing or damaged file) is no
// error: typical values are used and ViscosityNotice says so.
bool LoadCalcTables(const ProjectState& st, CalcTables& tables, QString* error = nullptr);
