/*
 * Resolves paths and lists files without regard to case, one path component at a time.
 * FindFileNoCase walks the components through MatchEntry, which prefers the exact spelling and
 * otherwise picks the first case-insensitive match in sorted order. ListFilesNoCase uses
 * FindFileNoCase to locate its folder, then matches a wildcard against each whole file name.
 */
#include "platform/filelookup.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace {

// The entry of `folder` named `name` without regard to case, exact spelling first.
QString MatchEntry(const QString& folder, const QString& name)
{
    const QString exact = folder + name;
    if (QFileInfo::exists(exact))
        return exact;
    // An empty folder stands for the current folder, and the returned path then carries no folder
    // prefix.
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                              | QDir::NoDotAndDotDot);
    QStringList hits;
    for (const QString& e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            hits << e;
    }
    if (hits.isEmpty())
        return QString();
    std::sort(hits.begin(), hits.end()); // one fixed answer when several spellings exist
    return folder + hits.first();
}

} // namespace

bool HasWildcard(const QString& text)
{
    return text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?'));
}

QString FindFileNoCase(const QString& path)
{
    if (path.isEmpty())
        return QString();
    if (QFileInfo::exists(path))
        return path;

    // Empty parts are dropped, so repeated slashes collapse, and a leading slash is restored by
    // starting from "/". For "data/Copper.tbl" with only DATA/COPPER.TBL present, "data" matches
    // "DATA", a folder, giving "DATA/"; then "Copper.tbl" gives "DATA/COPPER.TBL".
    const bool absolute = path.startsWith(QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QString();
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        QString next;
        // "." and ".." are kept as written, never matched by case.
        if (part == QLatin1String(".") || part == QLatin1String("..")) {
            next = current + part;
            if (!QFileInfo::exists(next))
                return QString();
        } else {
            next = MatchEntry(current, part);
            if (next.isEmpty())
                return QString();
        }
        current = next;
        // Every part except the last must be a folder to descend into.
        if (i + 1 < parts.size()) {
            if (!QFileInfo(current).isDir())
                return QString();
            current += QLatin1Char('/');
        }
    }
    // A trailing slash of the input is kept in the answer.
    if (path.endsWith(QLatin1Char('/')) && !current.endsWith(QLatin1Char('/')))
        current += QLatin1Char('/');
    return current;
}

QStringList ListFilesNoCase(const QString& folder, const QString& pattern)
{
    QString dirPath = folder.isEmpty() ? QStringLiteral(".") : folder;
    if (!QFileInfo(dirPath).isDir()) {
        dirPath = FindFileNoCase(dirPath);
        if (dirPath.isEmpty() || !QFileInfo(dirPath).isDir())
            return {};
    }
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(
                                    pattern, QRegularExpression::UnanchoredWildcardConversion),
                                QRegularExpression::CaseInsensitiveOption);
    // The unanchored conversion is anchored here so the pattern must cover the whole name: "*.TBL"
    // does not match "A.TBLX".
    const QRegularExpression anchored(QRegularExpression::anchoredPattern(re.pattern()),
                                      QRegularExpression::CaseInsensitiveOption);
    const QDir dir(dirPath);
    QStringList out;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& fi : entries) {
        if (anchored.match(fi.fileName()).hasMatch())
            out << fi.fileName();
    }
    // Ties in the case-insensitive order are broken by exact comparison, so names that differ only
    // in case always come out in the same order.
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return out;
}
