#include "common/ui/editorlock.h"
#include "common/ui/lettertile.h"
#include "platform/ui/widgetmessages.h"
#include "project/programfolder.h"
#include "tubelib/tubeedits.h"
#include "tubelib/frmtube.h"
#include "tubelib/frmxl_rw.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

// KANALDEX: the tube library editor. Its one window is the tube window; closing it ends
// the program. "--version" prints the version and ends.
int main(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("KANALDEX %s\n", DUVALON_VERSION);
            return 0;
        }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KANALDEX"));
    QApplication::setApplicationVersion(QStringLiteral(DUVALON_VERSION));
    QApplication::setWindowIcon(LetterIcon(QStringLiteral("K"), QColor(170, 95, 40)));
    InstallWidgetMessageService();
    // The program folder prepared as every program of the suite prepares it.
    TellProgramFolderProblems(PrepareSuiteProgramFolder());
    if (!TakeEditorLock(QStringLiteral("KANALDEX"), TubeUndoFileName()))
        return 1;
    InstallTubeExchange();
    FrmTube window;
    window.show();
    return app.exec();
}
