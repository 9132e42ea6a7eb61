/*
 * Carries out the file side of Save As. CheckWorkFileForSave tells whether the work file can be
 * saved, and WriteProjectFile copies its bytes whole to the target through WriteFileAtomically.
 * SetSavedProjectIdentity then records the new path in ProjectState and in the recent-files list.
 * WithProjectExtension builds the target name beforehand, OnlyTheFileName cuts the stored path
 * down to the bare name, and ShowSaveFailure reports a failed write.
 */
#include "project/saveproject.h"

#include "common/helpers.h"
#include "platform/filelookup.h"
#include "platform/messages.h"
#include "platform/savefile.h"
#include "project/filedatetime.h"
#include "project/projectstate.h"
#include "project/recentfiles.h"
#include "project/sectionrecord.h"
#include "project/workfile.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QFileInfo>

WorkFileCheck CheckWorkFileForSave()
{
    const QFileInfo info(WorkFilePath());
    if (!info.isFile())
        return WorkFileCheck::Missing;
    if (info.size() == 0 || info.size() % SectionRecord::Size != 0)
        return WorkFileCheck::NoSections;
    return WorkFileCheck::Ok;
}

bool WriteProjectFile(const QString& target, QString* error)
{
    RegularFile work(WorkFilePath());
    if (!work.open(QIODevice::ReadOnly)) {
        if (error)
            *error = work.errorString();
        return false;
    }
    const QByteArray bytes = work.readAll();
    // A read error after a successful open also fails, so a partly read work file is never written
    // out.
    if (work.error() != QFileDevice::NoError) {
        if (error)
            *error = work.errorString();
        return false;
    }
    // The rule of CheckWorkFileForSave, checked again on the bytes actually read.
    if (bytes.isEmpty() || bytes.size() % SectionRecord::Size != 0) {
        if (error)
            *error = QStringLiteral("the work file holds no whole section records");
        return false;
    }
    return WriteFileAtomically(target, bytes, error);
}

void SetSavedProjectIdentity(ProjectState& st, const QString& path)
{
    const QFileInfo info(path);
    st.ProjectPath = path;
    st.ProjectPathCopy = path;
    st.ProjectName = info.completeBaseName();
    st.ProjectFileName = info.fileName();
    st.ProjectFolder = AddBackslash(info.absolutePath());
    GetFileDateTime(path, st.ProjectFileDate, st.ProjectFileTime);
    st.DataModified = 0;
    // The recent-files list is updated last, after every field of st is set.
    AddToRecentFiles(path);
}

void OnlyTheFileName(ProjectState& st)
{
    QString p = st.ProjectPath;
    if (p.isEmpty() || !p.contains(QLatin1Char('/')))
        return;
    const int slash = p.lastIndexOf(QLatin1Char('/'));
    QString name = p.mid(slash + 1);
    // Only a dot fourth from the end counts: "/p/Plant.prj" becomes "Plant", while "Plant.xlsx"
    // and "a.bc" stay whole.
    if (name.size() > 4 && name.at(name.size() - 4) == QLatin1Char('.'))
        name.chop(4);
    st.ProjectPath = name;
    st.ProjectName = name;
}

QString WithProjectExtension(const QString& path, const QString& filePattern)
{
    const QString ext = filePattern.right(4);
    QString candidate = path;
    // Example: pattern "*.prj" gives ".prj"; "Plant" becomes "Plant.prj", while "Plant.PRJ" is
    // left as it is.
    if (candidate.right(4).compare(ext, Qt::CaseInsensitive) != 0)
        candidate += ext;
    // Only when no file has that exact spelling is a case-insensitive match looked for, and only a
    // regular file replaces the name.
    if (!QFileInfo::exists(candidate)) {
        const QString existing = FindFileNoCase(candidate);
        if (!existing.isEmpty() && QFileInfo(existing).isFile())
            candidate = existing;
    }
    return candidate;
}

void ShowSaveFailure(const QString& path, const QString& error)
{
    // QChar(13) separates the lines of the message.
    QString text = QStringLiteral("!! The Project File could not be written !!") + QChar(13) + path;
    if (!error.isEmpty())
        text += QChar(13) + error;
    text += QChar(13) + QStringLiteral("The old file, if any, is unchanged.");
    MsgBox(text, MsgStop, QStringLiteral("!! ATTENTION !!"));
}
