#include "common/ui/editorlock.h"

#include "platform/appfolder.h"
#include "platform/filelookup.h"
#include "platform/messages.h"
#include "platform/singleinstance.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace {

void raiseWindows()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) {
            w->showNormal();
            w->raise();
            w->activateWindow();
        }
}

// The editor's undo file when one is in the program folder (an insertion not settled yet).
QString waitingUndoFile(const QString& undoName)
{
    const QString plain = QDir(AppFolderPath()).filePath(undoName);
    if (QFileInfo::exists(plain) || QFileInfo(plain).isSymLink())
        return QFileInfo(plain).fileName();
    const QString found = FindFileNoCase(plain);
    return found.isEmpty() ? QString() : QFileInfo(found).fileName();
}

} // namespace

bool TakeEditorLock(const QString& name, const QString& undoName)
{
    QString problem;
    if (!AcquireSingleInstance(name, &problem)) {
        // What is in the lock's place when it is no lock of a copy running here.
        if (!problem.isEmpty()) {
            MsgBox(problem, MsgStop, QStringLiteral("A T T E N T I O N"));
            return false;
        }
        CallRunningInstance(name);
        MsgBox(QStringLiteral("< %1 > is already RUNNING on this program folder !\n\n"
                              "One copy edits the tables at a time: use the window that is open.")
                   .arg(name),
               MsgStop, QStringLiteral("A T T E N T I O N"));
        return false;
    }
    // Taken later, by a command that writes: an undo file there then is of an insertion this
    // run never started (a copy that stopped, or one that ran while this one held no lock).
    // Only a start takes it back, before the window reads any table: until then nothing is
    // written over what it would put back.
    RequireLockToWriteTables(name, [name, undoName]() -> QString {
        ListenForLaterInstances(name, QCoreApplication::instance(), raiseWindows);
        const QString undo = waitingUndoFile(undoName);
        if (undo.isEmpty())
            return QString();
        return QStringLiteral("Nothing was written: %1 holds its lock on the program folder now, but an insertion "
                              "left pending by an earlier run waits to be taken back (the undo file \"%2\"), and "
                              "this window may show its table as it was before. Close %1 and start it again: the "
                              "start takes that insertion back, or says why it cannot, before any table is written.")
            .arg(name, undo);
    });
    if (HoldsSingleInstance()) {
        ListenForLaterInstances(name, QCoreApplication::instance(), raiseWindows);
        return true;
    }
    // No lock to be had: the tables are shown, and nothing is written until it is. No new
    // start is needed for it: the first command that writes once the folder takes files takes
    // the lock, so that is the one thing to do (another program folder would need a new start).
    QString text = AdviceForLaterLock(problem, QStringLiteral(": the first command that writes after that takes the lock."))
        + QStringLiteral("\n\n< %1 > shows the tables for reading only: it stores, inserts, "
                                            "deletes and imports nothing, and takes back no insertion, until it "
                                            "holds its lock.")
                                 .arg(name);
    if (const QString undo = waitingUndoFile(undoName); !undo.isEmpty())
        text += QStringLiteral("\n\nThe undo file \"%1\" of an insertion not settled yet is left as it is: the next "
                               "start of %2 that holds the lock takes that insertion back.")
                    .arg(undo, name);
    MsgBox(text, MsgExclamation, QStringLiteral("A T T E N T I O N"));
    return true;
}
