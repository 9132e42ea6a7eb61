#pragma once
#include <QString>
#include <QStringList>

#include <functional>

// The program folder: every data, settings and work file of the suite lives here.
// Resolved as: the folder named by DUVALON_APP_FOLDER when set; else the folder of the
// executable when it is writable; else the per-user data folder of the suite, created
// and seeded with the shipped data files found beside the executable.
// The answer always ends with "/".
QString AppFolderPath();

// The file `name` in the program folder: its existing spelling found without regard to
// case, else AppFolderPath() + name (the spelling to create it with).
QString AppFile(const QString& name);

// The suite's per-user data folder (the same for its three programs), with a trailing
// "/": "Duvalon" in the user's data folder (~/.local/share/Duvalon/). Not created here.
QString SuiteDataFolder();

// The installation's data: the folder that holds the shipped data files as the build or
// the package placed them. DUVALON_SHIPPED_FOLDER when set, else the executables' folder.
// With a trailing "/".
QString InstallationDataFolder();

// The list of the shipped data files that the data generator writes beside them.
inline constexpr const char* ShippedListName = "Shipped.lst";
// The user's manual, built beside the shipped data.
inline constexpr const char* ManualFileName = "Duvalon.pdf";
// The project-manager list delivered with the program, built beside the shipped data.
inline constexpr const char* ClientListName = "CLIENTS.NAV";
// The master print database delivered with the program, built beside the shipped data.
inline constexpr const char* PrintMasterDatabaseName = "DVLNMSTR.sqlite";

// The names of the shipped data files of `shippedFolder`: those named in its list
// "Shipped.lst" (blank lines and names that are no plain file there skipped), the manual,
// the project-manager list, the master print database and the report templates "*.dvt";
// without a list to go by (ShippedListProblem), the shipped data files this build makes
// (KnownShippedFiles) and any other file of the shipped kinds (tube tables "*.RPT",
// refrigerant tables "R*.TBL", "COPPER.TBL", "FERROUS.TBL", the oil-return tables "MTOE*",
// "Material.mtr") found there, the manual, the project-manager list and the master print
// database. Executables, work, settings and lock files are never among them.
QStringList ShippedDataFiles(const QString& shippedFolder);

// The shipped data files this build makes ("0001.RPT", "Viscosity.csv", "Temper.dat", …).
QStringList KnownShippedFiles();

// What is wrong with the list "Shipped.lst" of `shippedFolder`, as "<path> <what>" ("" when it
// is sound): missing (said only where the folder holds shipped files), no regular file (a
// named pipe, a folder, a link to a device), unreadable, empty, holding bytes that are no
// file names, or naming none of the folder's files. Such a list is not gone by.
QString ShippedListProblem(const QString& shippedFolder);

// Whether the shipped data file `name` is one every calculation reads: the fittings tables,
// the viscosity table and the oil-return tables.
bool IsCalculationDataFile(const QString& name);

// The shipped data files of `shippedFolder` that every calculation reads
// (IsCalculationDataFile) and that `target` lacks (a link to nothing counts as lacking).
// None when both are one folder.
QStringList ShippedCalculationFilesMissing(const QString& shippedFolder, const QString& target);

// What seeding a program folder did.
struct SeedReport
{
    QStringList copied; // names copied in
    QStringList failed; // "name: reason" of the files that could not be copied
    QStringList skipped; // "name cause" of the folder's files under a table's name left unread
    // What a start must say it copied in (KeepShippedTablesAvailable): shipped tube and
    // refrigerant tables the folder had been given before and that were deleted since
    // ("R0003.tbl"), and shipped tables copied under a free number. A first seeding says
    // nothing.
    QStringList restored;
    // What a start must say it kept out: shipped tables that the folder lacks and whose tube
    // system or refrigerant a table of the folder holds under another file name ("0001.RPT,
    // the shipped ...: 0009.RPT holds ..."), each said once.
    QStringList heldBack;
    // The program's lists found damaged, each with what was done ("The list of the shipped
    // files … is empty: …"), said at start.
    QStringList listProblems;
};

// Asked of each shipped file that a folder lacks, before it is copied in: false keeps it
// out (a table whose tube system or refrigerant a table of the folder holds under another
// name: the user's version of it, renamed).
using ShippedFileFilter = std::function<bool(const QString& name)>;

// Copies every shipped data file of `shippedFolder` that `target` lacks into `target`,
// never replacing a file the target already has (whatever the case of its name), and none
// that `mayCopy` (when given) keeps out. Each copy goes through a temporary name, so no
// half-copied table is ever left under its name.
SeedReport SeedProgramFolder(const QString& shippedFolder, const QString& target, const ShippedFileFilter& mayCopy = {});

// True when a file can really be created in `folder` (permission bits alone say nothing
// about read-only mounts); otherwise false with the reason in *cause.
bool FolderIsWritable(const QString& folder, QString* cause = nullptr);

// What a program found at its start in the program folder.
struct ProgramFolderReport
{
    QString folder;        // AppFolderPath()
    bool writable = true;  // a file can be created in it
    QString cause;         // why it cannot be written
    SeedReport seed;       // shipped files copied from the installation's data
};

// The start of every program of the suite: copies the shipped data files that the
// program folder lacks from the installation's data (never over an existing file) and
// checks that the folder can be written. Done once per process and program folder; later
// calls answer the first report again (and ask nothing of their `mayCopy`).
ProgramFolderReport PrepareProgramFolder(const ShippedFileFilter& mayCopy = {});

// The message of a program folder that cannot be written (naming the folder and the
// cause), and its title.
QString ProgramFolderNotWritableText(const ProgramFolderReport& report);
QString ProgramFolderMessageTitle();
