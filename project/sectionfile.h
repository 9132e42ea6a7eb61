#pragma once
// Files of section records: the work file "PRNFILE.TMP", project files and the
// calculation's section-record files. No header; record n at (n - 1) x 470.

#include "project/sectionrecord.h"

#include <QString>
#include <QVector>

// Reads every record. Refuses (false, message in *error) a missing or unreadable file
// and a length that is not a whole multiple of 470; `out` is left unchanged then.
bool ReadSectionFile(const QString& path, QVector<SectionRecord>& out, QString* error = nullptr);
// The bytes of a file of `recs`.
QByteArray SectionFileBytes(const QVector<SectionRecord>& recs);
// Writes the records as a new file through a temporary file renamed over the old one.
bool WriteSectionFile(const QString& path, const QVector<SectionRecord>& recs, QString* error = nullptr);
// Record n (from 1). False when the file or the record is not there.
bool ReadSectionRecord(const QString& path, int n, SectionRecord& rec);
// Writes record n (from 1) in place; n may be one past the last record (append).
bool WriteSectionRecord(const QString& path, int n, const SectionRecord& rec, QString* error = nullptr);
// Number of whole records; -1 when the file is missing or its length is not a whole multiple.
int SectionRecordCount(const QString& path);
