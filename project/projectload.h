#pragma once
// Loading a project file ("*.DVF") into the work file "PRNFILE.TMP" and rebuilding the
// project state from it. Three roads share the load core: the project list by title,
// the classic open dialog and the recent-files list.

#include "project/sectionrecord.h"

#include <QString>
#include <QVector>

struct ProjectState;

enum class OpenRoad { ProjectList, Classic, Recent };

enum class ProjectFileLayout {
    Invalid, // missing, unreadable, empty, or a length of neither record size
    Current, // a whole multiple of 470 bytes
    Older    // a whole multiple of 442 bytes and not of 470
};

struct ProjectFileProbe
{
    ProjectFileLayout layout = ProjectFileLayout::Invalid;
    int records = 0;
    QString error;
    // A file of the current layout as read and checked, so that the load reads and parses
    // it once (empty for an older layout, which the load converts).
    QByteArray bytes;
    QVector<SectionRecord> recs;
};

// Looks at a project file without changing it: its length (refused when it is no whole
// number of records or larger than the largest project, before it is read), then what a
// project must hold (CheckProjectRecords). `error` names the cause of a refusal.
ProjectFileProbe ProbeProjectFile(const QString& path);

// What the menu form shows after a load.
struct LoadOutcome
{
    bool ok = false;
    bool hasResults = false;       // results button and its frame shown, problem label hidden
    bool converted = false;        // an older-layout file was rewritten in the current layout
    QString error;
    // What the user is told on opening: the project's tube system found under another number,
    // results dropped because the tube table changed since they were worked out.
    QString resultsNotice;
};

// The failure message of a road (Greek for the list and recent roads, English for the
// classic road), shown with the stop icon.
QString LoadFailureText(OpenRoad road);
QString LoadFailureTitle(OpenRoad road);
// The cause (ProjectFileProbe::error) and the file, when given, follow on lines of their own.
void ShowLoadFailure(OpenRoad road, const QString& path = QString(), const QString& cause = QString());

// The load core, for the file named by st.ProjectPath. The caller has already run
// DeleteWorkFiles and ResetProjectGlobals. On failure: the message, the partly written
// work file and "DATARES.TMP" deleted, StatusCode -1, DataPresent left at 0.
// The project-list road converts an older-layout file in place (keeping its date and
// time); the other roads read it through the same conversion without rewriting it.
LoadOutcome LoadProjectCore(ProjectState& st, OpenRoad road);
// The project-list road.
LoadOutcome LoadProjectFile(ProjectState& st);
// The project file `path` loaded as a run without the open dialog loads it (the command-line
// calculation, the benchmark, the tests): the work files cleared, the state reset, the
// project into the work file by the classic road, the recent-files list left alone.
LoadOutcome LoadProjectForRun(ProjectState& st, const QString& path);

// The older record held in st.OldSectionRec into st.SectionRec; the tube-system title
// comes from record 1 of its tube table when that table exists.
void ConvertOldSectionRecord(ProjectState& st);
// All records of an older-layout file's bytes, converted.
QVector<SectionRecord> ConvertOldRecords(ProjectState& st, const QByteArray& bytes);
// Rewrites an older-layout project file in the current layout through a temporary file
// renamed over it, and gives it the old file's date and time. The original stays
// untouched on any failure.
bool ConvertOldProjectFile(ProjectState& st, const QString& path, QString* error = nullptr);
