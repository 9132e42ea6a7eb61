/*
 * Keeps the default project folder in a small settings file of quoted lines stored with the
 * application, and makes that folder and its subfolders on disk. The settings text is written in
 * code page 1253 when every character fits and in UTF-8 otherwise; reading tries ASCII, then
 * strict UTF-8, then code page 1253. EnsureDefaultProjectFolder checks or rebuilds the recorded
 * folder. ApplyNewDefaultFolder turns a typed path into a base folder, makes the projects folder
 * and its workbook subfolder under it, and records the projects folder.
 */
#include "project/defaultfolder.h"

#include "common/helpers.h"
#include "platform/appfolder.h"
#include "platform/codepage.h"
#include "platform/filelookup.h"
#include "platform/savefile.h"
#include "platform/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

const QString kSettingsName = QStringLiteral("~navo.dvf");
const QString kProjectsSub = QStringLiteral("DVFILES/");
const QString kWorkbookSub = QStringLiteral("ASCII");

QString DecodeSettingsText(const QByteArray& bytes)
{
    bool ascii = true;
    // Bytes below 0x80 mean the same in Latin-1, UTF-8 and code page 1253, so the cheapest decoder
    // is used.
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return QString::fromLatin1(bytes);
    // Code page 1253 text is almost never valid UTF-8; a UTF-8 file is read as such.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return DecodeCp1253(bytes);
}

} // namespace

QStringList ParseQuotedLines(const QByteArray& bytes)
{
    const QString text = DecodeSettingsText(bytes);
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line end gives no item of its own.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QStringList items;
    items.reserve(lines.size());
    for (QString line : lines) {
        // A file with CRLF line ends leaves a '\r' on each line after the split.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const int first = line.indexOf(QLatin1Char('"'));
        const int last = line.lastIndexOf(QLatin1Char('"'));
        // Takes the text between the first and the last quote, so a line `"C:\Data\"` gives
        // C:\Data\. A line with fewer than two quotes is kept as it is.
        if (first >= 0 && last > first)
            items.append(line.mid(first + 1, last - first - 1));
        else
            items.append(line);
    }
    return items;
}

QByteArray QuotedLinesBytes(const QStringList& items)
{
    QString text;
    for (const QString& item : items)
        text += QLatin1Char('"') + item + QStringLiteral("\"\r\n");
    bool ok = true;
    const QByteArray cp = EncodeCp1253(text, &ok);
    // Each item is written as a quoted line ending in CRLF, which ParseQuotedLines reads back as
    // the same item.
    return ok ? cp : text.toUtf8();
}

bool ReadQuotedLinesFile(const QString& path, QStringList& items)
{
    RegularFile f(path);
    if (path.isEmpty() || !f.exists() || !f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    // A read error returns false and leaves `items` as it was.
    if (f.error() != QFileDevice::NoError)
        return false;
    items = ParseQuotedLines(bytes);
    return true;
}

QString DefaultFolderFilePath()
{
    return AppFile(kSettingsName);
}

QString ReadDefaultFolderItem()
{
    QStringList items;
    // Only the first item is used; an empty or unreadable file gives an empty string.
    if (!ReadQuotedLinesFile(DefaultFolderFilePath(), items) || items.isEmpty())
        return QString();
    return items.first();
}

bool WriteDefaultFolderFile(const QString& folder, QString* error)
{
    return WriteFileAtomically(DefaultFolderFilePath(), QuotedLinesBytes({folder}), error);
}

QString WorkbookFolderPath(const QString& projectFolder)
{
    const QString wanted = QDir::cleanPath(projectFolder) + QLatin1Char('/') + kWorkbookSub;
    // An existing subfolder is matched in any case; the exact name is used only when none exists
    // or the match is not a folder.
    const QString found = FindFileNoCase(wanted);
    return AddBackslash(!found.isEmpty() && QFileInfo(found).isDir() ? found : wanted);
}

QString DefaultProjectFolder()
{
    const QString item = ReadDefaultFolderItem().trimmed();
    return item.isEmpty() ? QString() : AddBackslash(item);
}

DefaultFolderMade EnsureDefaultProjectFolder(QString* folder, QString* error)
{
    const QString recorded = DefaultProjectFolder();
    if (folder)
        *folder = recorded;
    if (recorded.isEmpty())
        return DefaultFolderMade::NoneRecorded;
    const QString path = QDir::cleanPath(recorded);
    // Present only when a case-insensitive match exists and is a folder.
    if (!FindFileNoCase(path).isEmpty() && QFileInfo(FindFileNoCase(path)).isDir())
        return DefaultFolderMade::Present;
    // Only a missing last level is made; a recorded folder whose parent is gone is reported, not
    // built.
    const QString parent = QFileInfo(path).absolutePath();
    if (!QFileInfo(parent).isDir())
        return DefaultFolderMade::NotReachable;
    // mkpath of the workbook subfolder also makes the project folder above it. The step counts as
    // failed only when the project folder still does not exist afterwards.
    if (!QDir().mkpath(WorkbookFolderPath(path)) && !QFileInfo(path).isDir()) {
        if (error) {
            QString cause;
            if (QFileInfo::exists(path))
                cause = QStringLiteral("A file of that name is in the way.");
            else if (!FolderIsWritable(parent, &cause) && cause.isEmpty())
                cause = QStringLiteral("The folder above it cannot be written.");
            *error = cause.isEmpty() ? QStringLiteral("The folder could not be made.") : cause;
        }
        return DefaultFolderMade::Failed;
    }
    return DefaultFolderMade::Created;
}

NewFolderOutcome ApplyNewDefaultFolder(const QString& text)
{
    NewFolderOutcome out;
    // boxText keeps the raw input unless a later step replaces it.
    QString t = text;
    out.boxText = t;
    if (t.trimmed().isEmpty())
        return out; // Nothing

    t = t.trimmed();
    if (t == QLatin1String("~") || t.startsWith(QLatin1String("~/")))
        t = QDir::homePath() + t.mid(1);
    if (!QDir::isAbsolutePath(t)) {
        // A relative name means no folder of its own: it cannot be made.
        out.status = NewFolderStatus::Failed;
        return out;
    }
    t = AddBackslash(QDir::cleanPath(t));
    out.boxText = t;

    // A typed path that already ends in the projects subfolder name, in any case, is cut back to
    // its parent, so it does not get a second one.
    if (t.size() >= kProjectsSub.size() && t.right(kProjectsSub.size()).toUpper() == kProjectsSub) {
        t.chop(kProjectsSub.size());
        out.boxText = t;
    }

    // The settings file holds code page 1253 text: a folder it cannot name is refused.
    bool encodable = true;
    // Only the encodable flag is used; the encoded bytes are thrown away.
    EncodeCp1253(t, &encodable);
    if (!encodable) {
        out.status = NewFolderStatus::Failed;
        return out;
    }

    const QString base = t.trimmed();
    const QString projects = base + QStringLiteral("DVFILES");
    const QString ascii = WorkbookFolderPath(projects);
    QDir dir;
    // All three levels are attempted. Only the projects folder has to exist afterwards, so a
    // missing workbook subfolder does not fail this.
    for (const QString& folder : {base, projects, ascii}) {
        if (!QFileInfo(folder).isDir())
            dir.mkpath(folder); // an existing folder or a refused one: checked below
    }
    if (!QFileInfo(projects).isDir()) {
        out.status = NewFolderStatus::Failed;
        return out;
    }

    out.recorded = AddBackslash(projects);
    // The projects folder, not the base, is recorded. When the write fails, `recorded` is cleared,
    // and boxText still holds the base.
    if (!WriteDefaultFolderFile(out.recorded)) {
        out.status = NewFolderStatus::Failed;
        out.recorded.clear();
        return out;
    }
    out.status = NewFolderStatus::Done;
    return out;
}
