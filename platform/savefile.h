#pragma once
#include <QByteArray>
#include <QString>

// Writes `data` to `path` through a complete temporary file renamed over the old one:
// on any failure the old file stays as it was and *error (when given) says why.
bool WriteFileAtomically(const QString& path, const QByteArray& data, QString* error = nullptr);
