#include "common/ui/editorlock.h"
#include "common/ui/lettertile.h"
#include "platform/ui/widgetmessages.h"
#include "project/programfolder.h"
#include "reflib/refedits.h"
#include "reflib/frmrefri.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

// Kryons: the refrigerant library editor. Its one window is the refrigerant window; closing
// it ends the program. "--version" prints the version and ends.
int main(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Kryons %s\n", DUVALON_VERSION);
            return 0;
        }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kryons"));
    QApplication::setApplicationVersion(QStringLiteral(DUVALON_VERSION));
    QApplication::setWindowIcon(LetterIcon(QStringLiteral("Kr"), QColor(0, 115, 125)));
    InstallWidgetMessageService();
    // The program folder prepared as every program of the suite prepares it.
    TellProgramFolderProblems(PrepareSuiteProgramFolder());
    if (!TakeEditorLock(QStringLiteral("Kryons"), RefUndoFileName()))
        return 1;
    FrmRefri window;
    window.show();
    return app.exec();
}
