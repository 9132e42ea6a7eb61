#pragma once
#include <QString>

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

// Copies the shipped data files of `shippedFolder` (plain files: no executables, lock or
// settings files) into `target`, never replacing a file the target already has (whatever
// the case of its name). Used when the per-user data folder becomes the program folder.
void SeedProgramFolder(const QString& shippedFolder, const QString& target);
