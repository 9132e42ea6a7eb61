#pragma once
#include <QString>

// Takes the lock "<name>.lock" in the program folder for the rest of the run.
// False only when another running instance holds it; a folder where no lock can be
// made does not keep the program from starting.
bool AcquireSingleInstance(const QString& name);

// Gives the lock back (tests; the program keeps it until it ends).
void ReleaseSingleInstance();
