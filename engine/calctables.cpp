/*
 * Loads the tables one calculation reads into a local CalcTables and copies it into the caller's
 * `tables` only when every required table has loaded, so a failed load leaves the caller's tables
 * as they were. The tube table comes first because its material decides the rest: copper or steel
 * picks the fittings table and the oil-return tables, and an ammonia refrigerant on copper is
 * refused. The viscosities are looked up under the refrigerant table's own kind where it names
 * one. IndexCalcTables then fills the per-tube fittings rows and the riser tubes and resets the
 * run's memos. riserTubeOfSize reads those lookups, or searches the tubes when they were never
 * made.
 */
#include "engine/calctables.h"

#include "engine/oilminimum.h"
#include "engine/risers.h"
#include "platform/appfolder.h"
#include "project/projectstate.h"
#include "project/tablecheck.h"
#include "project/tubematerial.h"

#include <QFileInfo>

bool LoadCalcTables(const ProjectState& st, CalcTables& tables, QString* error, const TableFileLookup& file)
{
    // An empty std::function means no lookup was given: the tables are then found in the program
    // folder by AppFile.
    const TableFileLookup tableFile = file ? file : TableFileLookup(AppFile);
    // Every refusal goes through here: the message is stored only when the caller asked for one,
    // and false is returned.
    auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    CalcTables t;

    t.TubeFile = TubeTableFileName(st.PipeFileNumber);
    QString why;
    const QString tubePath = tableFile(t.TubeFile);
    // The tube table's existence is checked before it is read so that the message can name the
    // tube system and, when it is not blank, its title.
    if (!QFileInfo::exists(tubePath))
        return fail(QStringLiteral("The tube table \"%1\" of tube system %2%3 is missing from the program folder.")
                        .arg(t.TubeFile)
                        .arg(st.PipeFileNumber)
                        .arg(st.PipeTypeTitle.trimmed().isEmpty()
                                 ? QString()
                                 : QStringLiteral(" (\"%1\")").arg(st.PipeTypeTitle.trimmed())));
    if (!ReadTubeTable(tubePath, t.Tubes, &why))
        return fail(QStringLiteral("Tube system %1: %2").arg(st.PipeFileNumber).arg(why));
    // An empty table is refused because the checks below read Tubes.first().
    if (t.Tubes.isEmpty())
        return fail(QStringLiteral("The tube table \"%1\" holds no tube.").arg(t.TubeFile));
    if (const QString bad = CheckTubeTable(t.TubeFile, t.Tubes); !bad.isEmpty())
        return fail(bad);

    const QString refrigerantFile = st.RefrigerantFile.trimmed();
    if (refrigerantFile.isEmpty())
        return fail(QStringLiteral("No refrigerant table of \"%1\" was found in the program folder.")
                        .arg(st.RefrigerantName.trimmed()));
    // LoadRefrigerantTable writes its own message into `error`, so false is passed on without
    // going through fail.
    if (!LoadRefrigerantTable(tableFile(refrigerantFile), t.Refrigerant, error))
        return false;

    // An unknown material is refused before the copper test, and the message is built from the
    // first tube's type and material.
    if (TubeSystemKind(t.Tubes) == TubeKind::Unknown)
        return fail(UnknownTubeMaterialText(t.Tubes.first().PipeType, t.Tubes.first().Material));
    const bool copper = IsCopperTubeSystem(t.Tubes);
    // As the introductory form refuses it: a project file can still pair them (a system whose
    // material was renamed since, a file written elsewhere).
    if (copper && IsAmmonia(st.RefrigerantName))
        return fail(AmmoniaOnCopperText(st.RefrigerantName,
                                        t.Tubes.first().PipeType.trimmed().isEmpty() ? t.TubeFile : t.Tubes.first().PipeType,
                                        t.Tubes.first().Material));
    const QString fittings = FittingsTableFileName(copper);
    if (!LoadFittingsTable(tableFile(fittings), !copper, t.Fittings, error))
        return false;

    const QString suctionOil = OilTableFileName(st.RefrigerantName, 1, copper);
    if (!copper && !suctionOil.isEmpty() && !OilTableOfSteelBores(suctionOil)) {
        // A table derived for copper bores says nothing of a steel riser, whose bore is
        // another than the copper size of the same code: the minimum capacities are worked
        // out for the bores of the system's own tubes, by the rule the table was derived with.
        if (WorkOutOilTable(t.Refrigerant, t.Tubes, t.SuctionOil))
            t.SuctionOil.FileName = QStringLiteral("%1 for the bores of %2, worked out").arg(suctionOil, t.TubeFile);
    } else if (!suctionOil.isEmpty()) {
        // The load's result is not checked: an oil-return table that cannot be read does not fail
        // the loading.
        LoadOilTable(tableFile(suctionOil), suctionOil, t.SuctionOil);
    }
    const QString dischargeOil = OilTableFileName(st.RefrigerantName, 2, copper);
    if (!dischargeOil.isEmpty())
        LoadOilTable(tableFile(dischargeOil), dischargeOil, t.DischargeOil);
    // This applies only to a refrigerant with neither a suction nor a hot-gas table by name. If
    // the working out fails, SuctionOil stays as loaded, with no notice.
    if (suctionOil.isEmpty() && dischargeOil.isEmpty() && WorkOutOilTable(t.Refrigerant, t.Tubes, t.SuctionOil)) {
        // A refrigerant without tables by name: the minimum capacities of its suction risers,
        // worked out (its hot-gas risers are judged by the hot-gas velocity).
        t.OilNotice = QStringLiteral("\"%1\" has no oil-return table: the minimum capacities of its suction risers for oil "
                                     "return were worked out from its own table \"%2\" by the minimum riser velocities "
                                     "the shipped oil-return tables are derived from.")
                          .arg(st.RefrigerantName.trimmed(), t.Refrigerant.FileName);
    }

    QString refrigerant = st.RefrigerantName.trimmed();
    // The refrigerant table's first row names its kind, which takes precedence over the project's
    // refrigerant name for the viscosity lookup.
    if (!t.Refrigerant.Rows.isEmpty() && !t.Refrigerant.Rows.first().RefKind.trimmed().isEmpty())
        refrigerant = t.Refrigerant.Rows.first().RefKind.trimmed();
    if (!LoadViscosityTable(tableFile(QLatin1String(kViscosityFileName)), refrigerant, t.Viscosity, t.ViscosityNotice,
                            error))
        return false;

    // The lookups are made on the local copy before the assignment, so the caller never holds
    // tables without them.
    IndexCalcTables(t);
    tables = t;
    return true;
}

void IndexCalcTables(CalcTables& tables)
{
    // The vector is sized to Tubes, which is one of the two conditions indexed() tests; tubes
    // without a fittings row get what FindFittingsRow answers for them.
    tables.TubeFittingsRow.resize(tables.Tubes.size());
    for (int i = 0; i < tables.Tubes.size(); ++i)
        tables.TubeFittingsRow[i] =
            FindFittingsRow(tables.Fittings, tables.Tubes[i].NomiDiameter, tables.Tubes[i].Indiameter);
    tables.RiserTube.clear();
    // One entry per riser size code; if RiserSizeCodes were empty, RiserTube would stay empty and
    // indexed() would be false.
    for (int code : RiserSizeCodes())
        tables.RiserTube.insert(code, RiserTubeIndex(code, tables.Tubes));
    // There is one fresh friction memo per tube, so no factor from tables held earlier is reused.
    tables.TubeFriction.fill(FrictionFactorMemo(), tables.Tubes.size());
    // Every line state is reset to Valid false, so holds() fails until the state is computed again
    // for these tables.
    tables.LineStates.fill(LineStateMemo());
}

int CalcTables::riserTubeOfSize(int code) const
{
    // A code missing from the index, or tables never indexed, falls through to a search of Tubes
    // by RiserTubeIndex.
    if (indexed()) {
        const auto it = RiserTube.constFind(code);
        if (it != RiserTube.cend())
            return *it;
    }
    return RiserTubeIndex(code, Tubes);
}
