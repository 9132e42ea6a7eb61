#pragma once
#include <QString>
#include <QStringList>

// File names of the suite are compared without regard to case ("0005.rpt" = "0005.RPT").

// The existing file or folder whose path matches `path` without regard to case (each
// part of the path compared in turn; an exact spelling is preferred), or "" when none.
QString FindFileNoCase(const QString& path);

// The names (no folder) of the files in `folder` that fit the wildcard `pattern`
// ("*.TBL", "0??5.RPT") without regard to case, sorted without regard to case.
// The folder itself is also found without regard to case. Folders are never listed.
QStringList ListFilesNoCase(const QString& folder, const QString& pattern);

// True when `text` holds the wildcard characters "*" or "?".
bool HasWildcard(const QString& text);
