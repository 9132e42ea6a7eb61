#pragma once
// The in-memory state of one calculation run.
//
// The run reads the work file "PRNFILE.TMP" once, stages it into the calculation files
// (held here and mirrored to disk as "DATAFILE.*" while the run lasts), keeps the tables
// it needs in memory, and holds the one-record exchange files ("CALCFILE",
// "TEMPOREC.TMP", "SpecialCALCFILE"), the route list ("ROADS.@@@"), the air-cooler list
// ("TMP.@@@") and the index tables here instead of on disk.
//
// Deep failures (a table edge, a missing table, a network that cannot be walked) are
// thrown as CalcFailure and caught by CalculateNetwork, which tells the user, sets
// StatusCode -1 and ends the run. Nothing is thrown out of the engine.

#include "engine/budgets.h"
#include "engine/calcrecord.h"
#include "engine/calctables.h"
#include "engine/flows.h"
#include "engine/sectionindex.h"
#include "engine/units.h"
#include "project/projectstate.h"
#include "project/sectionrecord.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <optional>

class EngineUi;

// Ends the run with a message to the user (StatusCode -1, or the status given).
struct CalcFailure {
    QString Message;
    qint16 Status = StatusFailed; // the StatusCode the run ends with
};
[[noreturn]] void ThrowCalcFailure(const QString& message, qint16 status = StatusFailed);

// File names of the calculation (program folder).
namespace calcfiles {
inline const char* const Work = "PRNFILE.TMP";
inline const char* const Sdr = "DATAFILE.SDR";
inline const char* const Slr = "DATAFILE.SLR";
inline const char* const Ddr = "DATAFILE.DDR";
inline const char* const Dlr = "DATAFILE.DLR";
inline const char* const Ldr = "DATAFILE.LDR";
inline const char* const Llr = "DATAFILE.LLR";
inline const char* const Sdx = "DATAFILE.SDX";
inline const char* const Ldx = "DATAFILE.LDX";
inline const char* const Idr = "DATAFILE.IDR";
inline const char* const IndexFl = "INDEXFL.@@@";
inline const char* const ErrFile = "ERRFILE.@@@";
inline const char* const Roads = "ROADS.@@@";
inline const char* const Tmp = "TMP.@@@";
inline const char* const CalcFile = "CALCFILE";
inline const char* const SpecialCalcFile = "SpecialCALCFILE";
inline const char* const TempoRec = "TEMPOREC.TMP";
inline const char* const Coolers1 = "COOLERS.1";
inline const char* const Feeders1 = "FEEDERS.1";
inline const char* const OldGenerals = "OLDGENERALS.TMP";
inline const char* const Anarof = "ANAROF.DAT";
} // namespace calcfiles

// One line of "DATAFILE.SDX" / "DATAFILE.LDX": the four items as written.
struct IndexLine {
    QString Number;       // " " + NumberToText(record number), e.g. "  7"
    QString LineName;     // 9 characters
    QString SectionName;  // 7 characters
    QString Flag;         // NumberToText(AeroCooler)
};

// Cells of the index table (engine/sectionindex.h), 1-based row and column.
inline QString& IndexCell(SectionIndexTable& t, int r, int c) { return t[r - 1][c - 1]; }
inline const QString& IndexCell(const SectionIndexTable& t, int r, int c) { return t[r - 1][c - 1]; }
// n rows of seven empty cells.
void ResetIndexTable(SectionIndexTable& t, int n);
// Own number (first 3 characters of column 3) and linked number (last 3; COM/REC 0) of row r.
int IndexOwnNumber(const SectionIndexTable& t, int r);
int IndexLinkedNumber(const SectionIndexTable& t, int r);
// Column 4 reads exactly 1 (an end section with an air cooler) / exactly 0.
bool IndexIsEndSection(const SectionIndexTable& t, int r);
bool IndexIsFeeder(const SectionIndexTable& t, int r);

struct EngineContext {
    EngineContext(ProjectState& state, EngineUi* ui = nullptr);

    ProjectState& St;
    EngineUi* Ui = nullptr;
    QString Folder;                   // program folder with a trailing "/"

    // Path of a file of the program folder (existing spelling found case-insensitively).
    QString path(const QString& name) const;
    // How the file `name` of the program folder is spelled there: `name` itself when that
    // file exists, else the first other spelling in sorted order that exists, or "" when
    // there is none. The other spellings come from one listing of the folder per run: the
    // run creates its files under the spelling path() answers (one that exists, or the
    // name as given), so no other spelling appears while the run lasts.
    QString existingSpelling(const QString& name);
    // Path of a table of the program folder (a file the run reads and never makes): its
    // spelling as existingSpelling finds it, else the name as given.
    // Every table asked for is kept in TablesRead with the digest of its bytes as the run
    // reads them (taken as it is asked for, just before it is read; confirmTablesRead, once
    // the tables are read, marks one replaced in between): the stamp of the results covers
    // them, and a table written afterwards (while the run waits on a message, say) no longer
    // matches it.
    QString tablePath(const QString& name);
    void confirmTablesRead();
    TableDigests TablesRead;

    // The work file, read once per run and written back where the run changes it.
    QVector<SectionRecord> Work;

    // Calculation files. Index 0 of each vector is record 1.
    QVector<CalcRecord> Sdr, Slr, Ddr, Dlr, Ldr, Llr;
    QVector<IndexLine> Sdx, Ldx;
    QVector<CalcRecord>& lineFile(int kind);     // kind 1 Sdr, 2 Ddr, 3 Ldr
    QVector<CalcRecord>& riserFile(int kind);    // kind 1 Slr, 2 Dlr, 3 Llr
    // Record n (1-based) of the line file of the kind; throws CalcFailure when out of range.
    CalcRecord& lineRecord(int kind, int n);
    // Position (1-based) of the first record of the line file whose own number is `own`,
    // or 0. Built once per line file (section names do not change during a run).
    int sectionPosition(int kind, int own);
    void forgetSectionPositions();
    // The feed tree of a line file: for every position (1-based) the position of the
    // section it is linked to (0 for COM/REC or a number that is no section) and the
    // positions linked to it, in record order. Built once per line file.
    struct LineTree {
        QVector<int> Parent;
        QVector<int> Own;       // own number of each position
        QVector<QVector<int>> Children;
    };
    const LineTree& lineTree(int kind);
    // CountCoolerSections of a line kind, counted once per run (the air-cooler marks do
    // not change while the lines are sized); sets SectionCount as the count does.
    int coolerCount(int kind);

    // The index table of the line being sized, and the suction line's index as saved
    // ("INDEXFL.@@@", also written to disk).
    SectionIndexTable Index;
    SectionIndexTable IndexFl;
    // The route of each row of IndexFl (its column 7, "-  5-  3-  1-") as the pieces it is
    // written with: the row's own number, the section it feeds as the route writes it (three
    // characters) and as a number, and the row the route goes on at (0 where it ends there).
    // The texts are written out only with "INDEXFL.@@@" (IndexRouteText): together they are as
    // long as the sections times the depth of the line.
    struct IndexRoutes {
        QVector<int> Own;
        QVector<QString> StepText;
        QVector<int> Step;
        QVector<int> Next;
    };
    IndexRoutes IndexFlRoutes;
    // Row of ctx.Index by own section number, while a line is walked.
    QHash<int, int> IndexRowOf;
    // While a line's sections are sized: each section's share of a route (its lengths and
    // fitting counts), by position.
    struct RouteTerm {
        double Length = 0; // the section's length (a liquid riser's height included)
        float Riser = 0;
        std::array<int, 12> Fittings{}; // on the liquid line with the riser's own
    };
    QVector<RouteTerm> RouteTerms; // element 0 unused
    // What a route adds up to from its air cooler to the section it ends at, summed in
    // route order.
    struct RouteTotals {
        double Length = 0;
        double Riser = 0;
        qint64 Fittings[12] = {};
    };
    // The greatest height the risers of a route climb from an air cooler up to and with each
    // position (element 0 unused; HighestRiserDownstream); empty when the line is no tree.
    QVector<float> RouteClimb;
    int RouteKind = 0;             // the line kind these were made for, 0 none

    // Exchange records held in memory.
    CalcRecord CalcFile;               // "CALCFILE" record 1
    bool HasCalcFile = false;
    CalcRecord SpecialCalcFile;        // "SpecialCALCFILE" record 1
    QVector<QVector<int>> RouteLists;  // the routes of the section in hand ("ROADS.@@@")
    // -1 while a riser is sized (the fittings are then looked up at the riser's size);
    // RecheckKeepsTube while a section keeps its tube and is evaluated again (a recheck).
    qint16 RiserMode = 0;
    qint16 RecheckMode = 0;
    // The liquid line's routes held to the pressure the plant has (a line sized again because
    // its allowance per length went beyond it).
    bool LiquidBoundByThePlant = false;
    // The drop still allowed for the section being sized: kelvin on the suction and
    // discharge lines, kPa on the liquid line.
    float DropBudget = 0;
    // The second riser of the run, carried through "DATAFILE.IDR" (line 10) into every
    // record of the merged work file.
    QString SecondRiserNominal;
    float SecondRiserInside = 0;
    // The suction risers as the run builds them, by record position (element 0 unused): the
    // drop of each at full load (K; of both tubes of a double riser) and the second tube of a
    // double riser (empty, 0 when none). Every route, drop left and charge reads them.
    struct SuctionRiser {
        float Drop = 0;
        QString SecondNominal;
        float SecondInside = 0;
    };
    QVector<SuctionRiser> SuctionRisers;
    float suctionRiserDrop(int pos) const
    {
        return pos >= 1 && pos < SuctionRisers.size() ? SuctionRisers[pos].Drop : 0.0f;
    }
    bool hasSecondRiser(int pos) const
    {
        return pos >= 1 && pos < SuctionRisers.size() && SuctionRisers[pos].SecondInside > 0;
    }
    // A partial load entered for the run: its ratio to the total capacity (0 = none) and the
    // evaporating temperature under it (°C).
    float PartialRatio = 0;
    float PartialEvapTempC = 0;
    QVector<CalcRecord> CoolerSections;// "TMP.@@@"

    // "DATAFILE.IDR" as the run last made it (WriteIdrFile). The run reads it back from
    // here; the file reaches the disk once, at the merge or when the run stops before it
    // (WriteIdrFileToDisk), with the bytes of the last version (a file that already holds
    // them is left as it is).
    QByteArray IdrFile;
    bool IdrFileOnDisk = true;

    // Tables of the project, loaded once per run, and the units of the run.
    CalcTables Tables;
    CalcUnits Units;

    // Capacities: the calculation records hold every section capacity in kW (unit code 3,
    // Units.SectionUnit), converted from the unit each work-file record was in, so that
    // every command that runs the calculation gives the same results. The project's own
    // capacities (DesignCapacity, PartialCapacity) stay in the user's unit (Units.ProjectUnit).
    // Per line kind (index 1..3), for every staged record: the capacity as the work file
    // held it and as staged in kW, so that an unchanged capacity goes back unchanged.
    QVector<float> StagedCapacity[4];
    QVector<float> StagedCapacityKw[4];

    // The last sum of carried capacities: the liquid line and the merge sum the suction
    // line's sections again.
    CarriedCapacities LastCarried;

    // Densities of the refrigerant in each line kind (index 1..3, kg/m³) for the charge,
    // fixed once the flows are known (0 = not yet).
    double ChargeDensity[4] = {0, 0, 0, 0};

private:
    QStringList m_folderEntries;       // the program folder as listed once per run
    QStringList m_tableFiles;          // for each of TablesRead, its file as it was digested
    static QString fileIdentity(const QString& path);
    bool m_folderListed = false;
    QHash<int, int> m_sectionPos[4];
    bool m_sectionPosBuilt[4] = {false, false, false, false};
    LineTree m_tree[4];
    bool m_treeBuilt[4] = {false, false, false, false};
    int m_coolerCount[4] = {-1, -1, -1, -1};
public:

    // Loads the tables of the project (FindRefrigerantFile, then LoadCalcTables);
    // throws CalcFailure naming the table when one is missing or damaged.
    void loadProjectTables();
    // The charge density of a line kind (computed once, while the run's temperatures are in °C).
    double chargeDensity(int kind);

    // Writes the six calculation files and the two index files to disk.
    void writeCalcFilesToDisk();
    void writeIndexFilesToDisk();
    // Writes the work file (atomically). With `stamp` its results stamp over the tables
    // read (WorkFileStamp) is worked out meanwhile and kept in WorkStamp.
    void writeWorkFile(bool stamp = false);
    QByteArray WorkStamp;
    // A run that stops before the merge (error list, no tube large enough, failure) leaves
    // its "DATAFILE.IDR", staged work file, calculation files, index files and "INDEXFL.@@@"
    // on disk.
    void writeStoppedRun();
    bool WorkStaged = false;           // ctx.Work holds the staged (cleared) work file
};

// Number texts of the engine's tables: point as decimal separator, no thousands
// separator, at most 7 significant digits, a leading blank before a value that is not
// negative ("  7" is not this; that is " " + NumberToText).
QString EngineNumberText(double value);
// Reads a number text of the engine's files (point or comma, blanks ignored; 0 when not a number).
double EngineTextToNumber(QStringView text);
double EngineTextToNumber(const QString& text);
// Whole number nearest to a number text.
int EngineTextToInt(QStringView text);
int EngineTextToInt(const QString& text);
