#include "common/ui/editorlock.h"

#include "platform/messages.h"
#include "platform/singleinstance.h"

#include <QApplication>
#include <QWidget>

bool TakeEditorLock(const QString& name)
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
    ListenForLaterInstances(name, QCoreApplication::instance(), [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) {
                w->showNormal();
                w->raise();
                w->activateWindow();
            }
    });
    return true;
}
