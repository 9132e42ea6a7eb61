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
#include <array>
#include <functional>

struct ProjectState;

// The refrigerant's state in one line kind at the temperatures it was computed for (the
// tube selection's density, viscosity, pressure and design temperature of the line).
struct LineStateMemo {
    bool Valid = false;
    float EvapTemperature = 0;
    float CondTemperature = 0;
    float DischargeRatio = 0;
    float Density = 0;
    double Viscosity = 0;
    float Pressure = 0;
    double DesignT = 0;
    int StartRow = -1; // SaturationStartRow of DesignT, -1 when there is none
    bool holds(float evap, float cond, float ratio) const
    {
        return Valid && evap == EvapTemperature && cond == CondTemperature && ratio == DischargeRatio;
    }
};

struct CalcTables {
    QString TubeFile;                 // "0005.RPT"
    QVector<TubeRecord> Tubes;        // in file order
    RefrigerantTable Refrigerant;
    FittingsTable Fittings;
    OilEntrainmentTable SuctionOil;   // kind 1 (may be absent: see OilEntrainmentTable)
    OilEntrainmentTable DischargeOil; // kind 2
    ViscosityTable Viscosity;         // of the refrigerant; no rows = typical values
    QString ViscosityNotice;          // what to tell the user when typical values are used
    QString OilNotice;                // the oil-return minimum capacities were worked out (WorkOutOilTable)

    // Looked up once when the tables load (IndexCalcTables), for the inner loops of the
    // tube selection and the riser sizing: the fittings row of each tube of Tubes (-1:
    // none) and the tube of each riser size code (its index in Tubes, RiserTubeIndex).
    QVector<int> TubeFittingsRow;
    QHash<int, int> RiserTube;
    // Kept as the run goes, for the same tables: the friction factor last computed for each
    // tube of Tubes, and the state of each line kind (1..3) at the temperatures last met.
    mutable QVector<FrictionFactorMemo> TubeFriction;
    mutable std::array<LineStateMemo, 4> LineStates;

    // The lookups above were made for the tubes held (IndexCalcTables).
    bool indexed() const { return TubeFittingsRow.size() == Tubes.size() && !RiserTube.isEmpty(); }
    // The fittings row of tube i: the one looked up when the tables loaded, or looked up
    // now when the tables were put together without IndexCalcTables.
    int fittingsRowOfTube(int i) const
    {
        return indexed() ? TubeFittingsRow[i] : FindFittingsRow(Fittings, Tubes[i].NomiDiameter, Tubes[i].Indiameter);
    }
    // The tube a riser of size `code` takes: the one found when the tables loaded, or
    // found now (RiserTubeIndex). -1 when the tube table is empty.
    int riserTubeOfSize(int code) const;
    // The friction-factor memo of tube i.
    FrictionFactorMemo* frictionMemoOfTube(int i) const
    {
        if (TubeFriction.size() != Tubes.size())
            TubeFriction.fill(FrictionFactorMemo(), Tubes.size());
        return &TubeFriction[i];
    }
};

// Fills the lookups of `tables` from its tube and fittings tables and clears what was kept
// of a run; called again whenever a table changes.
void IndexCalcTables(CalcTables& tables);

// Loads every table of the project: the tube table TubeTableFileName(st.PipeFileNumber),
// the refrigerant table st.RefrigerantFile (found beforehand by FindRefrigerantFile),
// the fittings table of the tube system, and the oil-return tables of st.RefrigerantName.
// A missing, unreadable or empty tube, refrigerant or fittings table: false, message in
// *error naming the table. An oil-return table that cannot be read is not an error here:
// it is reported by the riser sizing when a riser needs it. The viscosities come from
// "Viscosity.csv"; a refrigerant without rows there (or a missing file) is no error:
// typical values are used and ViscosityNotice says so. A damaged "Viscosity.csv" is an
// error (LoadViscosityTable).
// The tables are found by `file` (the path of a table of the program folder by its name),
// AppFile when none is given.
using TableFileLookup = std::function<QString(const QString& name)>;
bool LoadCalcTables(const ProjectState& st, CalcTables& tables, QString* error = nullptr,
                    const TableFileLookup& file = {});
