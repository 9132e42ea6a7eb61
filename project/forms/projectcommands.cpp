/*
 * Runs the project-file commands against the ProjectState and ShellView held by Services. Opening
 * goes through FrmOpenSave, whose Classic outcome hands over to OpenProjectClassic, whose
 * title-list answer leads back to the list; the loop in OpenProjectCommand goes between the two
 * until one of them ends in another way. Save As shows FrmFileOS, writes the file, and puts the
 * earlier path and modified flag back when the user escapes or the write fails. ProjectEvents is
 * one shared object whose signals announce loads and saves.
 */
#include "project/forms/projectcommands.h"

#include "common/mainhelpers.h"
#include "project/forms/services.h"
#include "project/forms/shellview.h"
#include "project/forms/frmcopy.h"
#include "project/forms/frmff.h"
#include "project/forms/frmfileos.h"
#include "project/forms/frmopensave.h"
#include "project/forms/frmrecfiles_s.h"
#include "project/projectlist.h"
#include "project/projectload.h"
#include "project/projectstate.h"
#include "project/saveproject.h"
#include "project/workfile.h"

#include <QPointer>
#include <QWidget>

ProjectEvents& ProjectEvents::instance()
{
    // A function-local static: one hub for the program, built on first use; Services built from
    // the state alone uses it too.
    static ProjectEvents hub;
    return hub;
}

// Answers true only when the user asked for the list by title; every other end, a load included,
// answers false. With data present the user is asked first, and a StatusFailed answer is reset to
// 0 and returns before anything is cleared.
bool OpenProjectClassic(QWidget* parent, const Services& sv)
{
    ProjectState& st = sv.state();
    if (st.DataPresent != 0) {
        ConfirmDiscardData(st);
        if (st.StatusCode == StatusFailed) {
            st.StatusCode = 0;
            return false;
        }
    }
    // From here the previous project is gone, whatever the dialog returns.
    DeleteWorkFiles(st);
    ResetProjectGlobals(st);
    ShellView& shell = sv.shell();
    shell.setResultsButtonVisible(false);
    shell.setProblemLabelVisible(false);
    shell.hideTitleBoxes();
    shell.hideTitleButton();
    if (st.SoundOn == -1)
        PlayCommandSound();
    st.DataModified = 0;
    st.DataPresent = 0;
    st.FilePattern = QStringLiteral("*.DVF");

    FrmFileOS dialog(sv, parent);
    dialog.exec();
    // The path is cleared and true returned, so the command's loop shows the list by title again.
    if (dialog.outcome() == FrmFileOS::Outcome::TitleList) {
        st.ProjectPath.clear();
        return true;
    }
    if (st.ProjectPath == QLatin1String("Escape") || dialog.outcome() == FrmFileOS::Outcome::Escape) {
        // The work file is already gone: there is no project.
        st.ProjectPath.clear();
        return false;
    }
    if (const ProjectFileProbe probe = ProbeProjectFile(st.ProjectPath); probe.layout == ProjectFileLayout::Invalid) {
        ShowLoadFailure(OpenRoad::Classic, st.ProjectPath, probe.error);
        st.StatusCode = StatusFailed;
        st.ProjectPath.clear();
        return false;
    }
    const LoadOutcome loaded = LoadProjectCore(st, OpenRoad::Classic);
    if (loaded.ok) {
        ApplyLoadOutcome(sv.shell(), st, loaded);
        Q_EMIT sv.events().projectLoaded();
    }
    // False after a load too, whether it worked or not, so the command's loop ends.
    return false;
}

bool OpenProjectCommand(QWidget* parent, const Services& sv)
{
    ProjectState& st = sv.state();
    // drop is the answer from CheckBeforeOpen; it is acted on only after the list closes, as set
    // out below.
    bool drop = CheckBeforeOpen(st);
    if (st.StatusCode == StatusFailed) {
        st.StatusCode = 0;
        return false;
    }
    // The list by title and the classic dialog may hand over to each other.
    for (;;) {
        FrmOpenSave list(sv, parent);
        list.exec();
        // The open project goes when another opens in its place, or when the list is left
        // without one after the user agreed to drop it; a choice that could not be opened
        // (its file gone since the list was made) leaves it open.
        if (drop && list.outcome() != FrmOpenSave::Outcome::Loaded && !list.keptOpenProject())
            DropOpenProject(st);
        // drop is cleared after the first round, so a later pass through the list, after the
        // classic dialog, drops nothing.
        drop = false;
        if (list.outcome() != FrmOpenSave::Outcome::Classic)
            break;
        if (!OpenProjectClassic(parent, sv))
            break;
    }
    // True once the list has been shown, whatever happened in it.
    return true;
}

void SaveProjectAsCommand(QWidget* parent, const Services& sv)
{
    ProjectState& st = sv.state();
    RefreshAppFolder(st);
    switch (CheckWorkFileForSave()) {
    case WorkFileCheck::Missing:
        NoDataAtAllMessage();
        return;
    case WorkFileCheck::NoSections:
        NoDataPresentMessage();
        return;
    case WorkFileCheck::Ok:
        break;
    }

    // The path and modified flag are kept because the dialog works through the shared state;
    // DataModified is -1 while it runs.
    const QString oldPath = st.ProjectPath;
    const qint16 oldModified = st.DataModified;
    st.FilePattern = QStringLiteral("*.DVF");
    st.DataModified = -1;
    FrmFileOS dialog(sv, parent);
    dialog.exec();
    if (dialog.outcome() != FrmFileOS::Outcome::Chosen || st.ProjectPath == QLatin1String("Escape")) {
        st.ProjectPath = oldPath;
        st.DataModified = oldModified;
        return;
    }
    const QString chosen = st.ProjectPath;
    QString error;
    // A failed write puts the old path and flag back, so the open project keeps its earlier name.
    if (!WriteProjectFile(chosen, &error)) {
        ShowSaveFailure(chosen, error);
        st.ProjectPath = oldPath;
        st.DataModified = oldModified;
        return;
    }
    SetSavedProjectIdentity(st, chosen);
    Q_EMIT sv.events().projectSaved();
}

void RecentFilesCommand(QWidget* parent, const Services& sv)
{
    ShowRecentFiles(parent, sv);
}

void CopyProjectsCommand(QWidget* parent, const Services& sv)
{
    FrmCopy form(sv, parent);
    form.exec();
}

void DefaultFolderCommand(QWidget* parent, const Services& sv)
{
    // The QPointer turns null once the form deletes itself on close (WA_DeleteOnClose), so the
    // next call builds a new one; while it lives, a call only brings it forward.
    static QPointer<FrmFF> open;
    if (open) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto* form = new FrmFF(sv, parent);
    form->setAttribute(Qt::WA_DeleteOnClose);
    open = form;
    form->show();
}
