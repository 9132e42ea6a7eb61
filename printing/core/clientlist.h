#pragma once
// The project-manager list "CLIENTS.NAV": the names that can be printed at the head of the
// reports, in records of 100 bytes (number, 78-byte name, 20-byte password field), with
// the text fields stored scrambled by a key.
//
// The list password itself is never kept in the list file: a one-way verifier (Argon2id,
// salt and cost inside the string) lives in "CLIENTS.PWD" beside the list. The password
// field of every record holds the scrambled image of 20 blanks, so the record layout stays.
// No verifier file means the list has no password.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

inline constexpr int kClientRecordLength = 100;
inline constexpr int kClientNameWidth = 78;
inline constexpr int kClientPasswordWidth = 20;

// ---- scrambling -----------------------------------------------------------------------

// The key folded into a 32-bit seed: for each character code c, a := (a + 7) mod 19,
// b := (b + 13) mod 23, seed ^= c·2^a, seed ^= c·2^b.
qint32 KeyToSeed(const QByteArray& key);

// Each byte shifted by the next byte of a stream that depends on the key alone and is
// started afresh for every call (std::mt19937 seeded with KeyToSeed, one byte from the
// top eight bits of each draw), so lists travel between builds and machines.
QByteArray ScrambleWithKey(const QByteArray& key, const QByteArray& text);
QByteArray UnscrambleWithKey(const QByteArray& key, const QByteArray& text);

// The list key: the setting "Printing/ClientListKey" (8 decimal digits); a missing or
// malformed setting gives the built-in default.
QByteArray ClientListKey();
QByteArray DefaultClientListKey();

QByteArray ScrambleText(const QByteArray& text);
QByteArray UnscrambleText(const QByteArray& text);

// The stored form of a field of `width` bytes: the value trimmed, in code page 1253, cut or
// padded with blanks to the width, scrambled over the whole width.
QByteArray StoredField(const QString& value, int width, const QByteArray& key);
// The value of a stored field: all bytes unscrambled, then trimmed of blanks.
QString FieldValue(const QByteArray& stored, const QByteArray& key);

// ---- the list file ----------------------------------------------------------------------

// "CLIENTS.NAV" and "CLIENTS.PWD" in the program folder (found without regard to case).
QString ClientListPath();
QString ClientPasswordPath();

// The record count of a list file of `bytes` bytes: the length over 100, rounded, halves
// to the even number (250 bytes count 2 records).
int ClientRecordCount(qint64 bytes);

struct ClientListRead
{
    bool exists = false;   // the file was found
    bool ok = false;       // it was read (an empty file reads as an empty list); a list that
                           // exists but was not read is never written over
    QStringList names;     // in record order
    QString error;         // why it could not be read
};

// Reads the names of the list file at `path`. A record the file holds only in part reads
// with its missing bytes taken as the stored blanks.
ClientListRead ReadClientList(const QString& path, const QByteArray& key);

// Writes `names` as the whole list file at `path`, record i numbered i, every password
// field the stored blanks; through a temporary file renamed over the old one.
bool WriteClientList(const QString& path, const QStringList& names, const QByteArray& key,
                     QString* error = nullptr);

// ---- the list password ------------------------------------------------------------------

// The verifier file as found: missing (the list has no password), read, or there but not
// readable (a folder in its place, no permission, no verifier in it), which keeps the list
// shut.
struct ClientPasswordRead
{
    bool exists = false;  // something is there under the verifier's name
    bool ok = false;      // a verifier was read from it
    QByteArray verifier;  // "$argon2id$..."
    QString error;        // why it could not be read
};
ClientPasswordRead ReadClientPassword(const QString& verifierPath);

// True when the list has a password: a verifier file exists, readable or not.
bool ClientListHasPassword(const QString& verifierPath);

// How a typed password meets the list password: the print dialog's test ignores blanks at
// its ends; the password change's check of the old password takes it exactly as typed.
enum class PasswordMatch { Trimmed, Exact };

// True when `typed` is the list password. A list without a password takes any text when
// trimmed and only the empty text when exact; a verifier that cannot be read takes none.
bool VerifyClientListPassword(const QString& verifierPath, const QString& typed,
                              PasswordMatch how = PasswordMatch::Trimmed);

// Makes `password` (trimmed) the list password; an empty one removes the password. The
// verifier is written through a temporary file. False with *error on failure.
bool SetClientListPassword(const QString& verifierPath, const QString& password, QString* error = nullptr);

// A verifier string for `password` ("$argon2id$..."), or "" on failure.
QByteArray MakePasswordVerifier(const QString& password);

// ---- the program's choice ---------------------------------------------------------------

// What the print roads keep between openings of the list window during one run.
struct ClientChoice
{
    QString SelectedClient; // the name chosen in the list window; empty = none chosen
    QString TypedPassword;  // the text last typed into the password window's first box
};

ClientChoice& TheClientChoice();

// The name used when none has been chosen: the setting "Printing/DefaultOwnerName".
QString DefaultClientName();

// The printed name: the chosen one when there is one, else the default.
QString ResolveClientName(const ClientChoice& choice);
