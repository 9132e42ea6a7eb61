// duvalon-bench-shell PROJECT.DVF
//
// The main program's start-up and the opening of one project, as duvalon-bench times
// them (run with the offscreen platform, in a program folder of the bench's own):
//   menu MS   from main() to the menu form shown: program folder, splash form, main
//             window, start form, menu form (the splash form's wait for a click aside)
//   open MS   the project opened as the open command does once its file is chosen:
//             work files cleared, the load into the work file, the menu form's title and
//             buttons
//   rss MB    resident memory with the project open
// Exit status 1 when a step fails (its message on stderr).

#include "app/frmbsmnu.h"
#include "app/frmtitle.h"
#include "app/mdifrm.h"
#include "app/shell.h"
#include "app/startup.h"
#include "platform/ui/widgetmessages.h"
#include "project/forms/projectcommands.h"
#include "project/forms/services.h"
#include "project/forms/shellview.h"
#include "project/projectload.h"
#include "project/projectstate.h"
#include "project/workfile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

double residentMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

double ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = QApplication::arguments();
    if (args.size() != 2) {
        err << "usage: duvalon-bench-shell PROJECT.DVF\n";
        return 1;
    }
    const QString project = QFileInfo(args[1]).absoluteFilePath();

    // Start-up as RunMainProgram does it, with the splash form's wait left out.
    QApplication::setApplicationName(QStringLiteral("Duvalon"));
    QApplication::setApplicationVersion(QStringLiteral(DUVALON_VERSION));
    InstallWidgetMessageService();
    SetCommandLineText(QString());
    auto* title = new FrmTitle;
    title->setAttribute(Qt::WA_DeleteOnClose);
    Forms().Title = title;
    if (!title->Form_Load()) {
        err << "duvalon-bench-shell: the program did not start (is another Duvalon running?)\n";
        return 1;
    }
    title->show();
    ShowStartForm();
    OpenMenuForm();
    QApplication::processEvents();
    if (!Forms().Menu || !Forms().Menu->isVisible()) {
        err << "duvalon-bench-shell: the menu form did not show\n";
        return 1;
    }
    out << "menu " << ms(sinceMain) << "\n";
    out.flush();

    // The open command once its dialog has named the file.
    QElapsedTimer open;
    open.start();
    const Services& sv = ProgramServices();
    ProjectState& st = sv.state();
    DeleteWorkFiles(st);
    ResetProjectGlobals(st);
    st.FilePattern = QStringLiteral("*.DVF");
    st.ProjectPath = project;
    st.OpenedFromRecent = -1; // the bench leaves the recent-files list alone
    const ProjectFileProbe probe = ProbeProjectFile(project);
    if (probe.layout == ProjectFileLayout::Invalid) {
        err << "duvalon-bench-shell: " << probe.error << "\n";
        return 1;
    }
    const LoadOutcome loaded = LoadProjectCore(st, OpenRoad::Classic);
    if (!loaded.ok) {
        err << "duvalon-bench-shell: the project cannot be loaded: " << loaded.error << "\n";
        return 1;
    }
    ApplyLoadOutcome(sv.shell(), st, loaded);
    Q_EMIT sv.events().projectLoaded();
    sv.shell().showProjectState();
    QApplication::processEvents();
    out << "open " << ms(open) << "\n";
    out << "rss " << residentMb() << "\n";
    out.flush();

    DeleteWorkFiles(st);
    delete Forms().Main.data();
    return 0;
}
