#pragma once
#include <QString>
#include <functional>

class QObject;

// The lock "<name>.lock" in the program folder: one copy of each program runs on a folder.
// A start makes the file (exclusively), flocks it, checks that the file at the lock's path is
// still the one it flocked (else it tries again), and writes its process, program and machine
// into it; it holds the flock until it ends. A lock is looked at without a lock of one's own
// (the kernel's table of locks), so that looking never makes another start's lock fail.
// What a start finds at the lock's path, and what it does:
// - held (flocked by a process, whatever the file holds): refused, the holder named;
// - empty or damaged and young (younger than kLockWriteGraceMs, nothing holding it): another
//   start between making and locking it; watched until it is that old, refused if it is
//   locked or written meanwhile;
// - empty or damaged and left (that old, nothing holding it): taken over; a start held up
//   longer than that finds its file gone or replaced once it locks it, and is refused;
// - left by a process of this machine that has ended: taken over;
// - copied from another program folder (names a process that runs, which does not hold it):
//   taken over;
// - unreadable by this user: judged as above through the table of locks;
// - unjudgeable (unreadable, and the table of locks cannot be read either): kept, and named;
// - another machine's (a folder shared over the network): kept, and named;
// - no lock of the suite (a pipe, a device, a huge file, a link to a file): kept, and named;
// - none can be made (a read-only folder, a full disk, a disk that keeps no file locks): the
//   program runs without it, and says so.
// Tests hold a start at a step with DUVALON_TEST_LOCK_PAUSE="<step>:<milliseconds>" (once
// per process): "made" (the file made, not locked yet) or "probed" (another's lock looked at).
inline constexpr qint64 kLockWriteGraceMs = 5000;

// Takes the lock "<name>.lock" in the program folder for the rest of the run. A lock that no
// process holds is taken over: left by a process that has ended, or one whose holder cannot be
// read (empty, damaged, or one this user may not read) once it is older than a start takes
// to lock it (one younger is watched that long). False when another running instance holds it
// (*problem then ""), or when a file that is no lock of the suite (a named pipe, a device, a
// huge file) has the lock's name, or when nothing tells whether a lock that cannot be read is
// held (*problem names it). True when the lock is taken, and also when no lock can be made in the folder:
// the lock cannot be created (a read-only folder, a full disk), or a lock left by a program
// that has stopped cannot be replaced there. *problem then says which, why and what to do,
// and HoldsSingleInstance() stays false (a read-only folder does not keep the program from
// starting).
// When a running instance holds it, *holder names the program and its process as the lock
// records them ("duvalon-calc (process 4711)"), or is "" when the lock does not say.
// *leftByStopped (when given) is true when the lock is one of a program that has stopped and
// could not be replaced.
bool AcquireSingleInstance(const QString& name, QString* problem = nullptr, QString* holder = nullptr,
                           bool* leftByStopped = nullptr);

// Gives the lock back (tests; the program keeps it until it ends).
void ReleaseSingleInstance();

// True while this process holds the lock of AcquireSingleInstance.
bool HoldsSingleInstance();

// The instance that holds the lock listens for later starts in the same program folder:
// `onCall` runs (in the event loop of `context`'s thread) each time a later instance calls.
// False when nothing could be listened on (the later instances then simply say no).
bool ListenForLaterInstances(const QString& name, QObject* context, std::function<void()> onCall);
// The name the instance of `name` on the program folder `folder` (as AppFolderPath() gives
// it, with its trailing "/") listens on: one per program and program folder, the lock's scope.
// Its socket is in the temporary folder, removed when the program ends normally.
QString LaterInstanceServerName(const QString& name, const QString& folder);
// A later instance asks the running one (same name, same program folder) to come to the
// front. False when no running instance answered.
bool CallRunningInstance(const QString& name);

// A program that must hold its lock to write the program folder's tables (a library editor:
// two copies writing one folder's tables would overwrite each other's rows and undo copies).
// From this call on, TableWriteRefusal() is asked before every such write. `onTaken` runs
// once when the lock is taken by such a later try; what it answers ("" or why nothing may be
// written after all) stands for the rest of the run.
void RequireLockToWriteTables(const QString& name, std::function<QString()> onTaken = {});

// "" when the program folder's tables may be written: no lock is required, or the lock is
// held (taken now, when it was not, and can be). Otherwise why nothing is written: the lock
// cannot be made (the cause and what to do), or another copy holds it (which one).
QString TableWriteRefusal();

// A lock's problem as AcquireSingleInstance says it, for a program that takes its lock at a
// command that writes (RequireLockToWriteTables): the advice to start again, and another
// program folder (which would need a new start), give way to `ending` (", then try again.").
QString AdviceForLaterLock(QString problem, const QString& ending);

// The same for a writer that reports through *error: false, with the reason, when refused.
bool MayWriteTables(QString* error = nullptr);

// Why no file can be written into `folder` just now, as a message says it ("the disk is full
// (No space left on device)"), with what the user can do about it in *remedy (a sentence).
// "" when a file can be written there.
QString FolderWriteBlock(const QString& folder, QString* remedy = nullptr);
