#pragma once
#include <QDateTime>
#include <QString>
#include <QtGlobal>

// File dates and times as texts: the date as day/month/four-digit year ("13/12/2026") and
// the time in 24-hour form without a marker ("22:15:30", the hour without a leading zero).

// The date text and time text of the file's last-write time (local time). False (and
// both texts emptied) when the file does not exist.
bool GetFileDateTime(const QString& path, QString& dateText, QString& timeText);

// Gives the file the date and time of `text` ("5/3/2026 7:08:09") as its last-write and
// last-access time (local time). Changes nothing and answers false when the file does not
// exist or cannot be opened for writing, or when the numbers form no valid date and time.
bool SetFileDateTime(const QString& path, const QString& text);

// Reads a date-time text into its parts. A text without "/" or ":" is completed from the
// file's own date and time. A time that ends with a morning or afternoon marker is turned
// into the 24-hour form. False when the numbers form no valid date and time (the parts
// read are written all the same).
bool ParseDateTimeText(const QString& path, const QString& text, QString& dateText, QString& timeText,
                       qint16& year, qint16& month, qint16& day, qint16& hour, qint16& minute,
                       qint16& second);

// Splits a time stamp text "date time[ marker]" into the date text and the 24-hour time
// text. Afternoon markers "μμ", "mm", "pm"; morning markers "πμ", "am" (compared exactly).
void SplitStampText(const QString& stamp, QString& dateText, QString& timeText);

// The time stamp text of a date and time as this system writes it: "d/M/yyyy H:mm:ss".
QString StampText(const QDateTime& t);
