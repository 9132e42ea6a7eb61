#pragma once
#include <QString>
#include <functional>

class QObject;

// Takes the lock "<name>.lock" in the program folder for the rest of the run. A lock left
// by a process that has ended (or an empty one its holder never wrote) is taken over.
// False when another running instance holds it (*problem then ""), or when a file that is
// no lock of the suite (a named pipe, a device, a huge file) has the lock's name (*problem
// names it). True when the lock is taken, and also when no lock can be made in the folder
// (a read-only folder does not keep the program from starting; *problem says so).
// When a running instance holds it, *holder names the program and its process as the lock
// records them ("duvalon-calc (process 4711)"), or is "" when the lock does not say.
bool AcquireSingleInstance(const QString& name, QString* problem = nullptr, QString* holder = nullptr);

// Gives the lock back (tests; the program keeps it until it ends).
void ReleaseSingleInstance();

// True while this process holds the lock of AcquireSingleInstance.
bool HoldsSingleInstance();

// The instance that holds the lock listens for later starts in the same program folder:
// `onCall` runs (in the event loop of `context`'s thread) each time a later instance calls.
// False when nothing could be listened on (the later instances then simply say no).
bool ListenForLaterInstances(const QString& name, QObject* context, std::function<void()> onCall);
// A later instance asks the running one (same name, same program folder) to come to the
// front. False when no running instance answered.
bool CallRunningInstance(const QString& name);
