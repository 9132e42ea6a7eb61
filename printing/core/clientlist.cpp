/*
 * Stores the project-manager list and its password. Names are kept as fixed-width Cp1253 fields,
 * scrambled by a byte stream seeded from an eight-digit key. The password is kept as a libsodium
 * argon2 verifier string in a separate file. ReadClientList and WriteClientList turn the record
 * file into names and back. ReadClientPassword, VerifyClientListPassword and SetClientListPassword
 * read, check and replace the verifier. The key comes from the suite settings, and the built-in
 * key is used when the setting is not eight digits.
 */
#include "printing/core/clientlist.h"

#include "platform/appfolder.h"
#include "platform/codepage.h"
#include "platform/savefile.h"
#include "platform/settings.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cmath>
#include <mutex>
#include <random>

#include <sodium.h>

namespace {

// The key used when the setting is missing or malformed.
const char kDefaultKey[] = "51972846";

QByteArray Shifted(const QByteArray& key, const QByteArray& text, int direction)
{
    // The same key always seeds the same Mersenne Twister sequence, so shifting by +1 and then by
    // -1 over one key gives back every byte.
    std::mt19937 stream(static_cast<std::uint32_t>(KeyToSeed(key)));
    QByteArray out;
    out.reserve(text.size());
    for (char ch : text) {
        const int r = static_cast<int>(stream() >> 24); // the top eight bits of each draw
        const int c = static_cast<unsigned char>(ch);
        // Adding 256 keeps the sum positive when direction is -1: byte 10 with r 200 unscrambles
        // to (10 - 200 + 256) % 256 = 66, and scrambling 66 gives (66 + 200 + 256) % 256 = 10.
        out.append(static_cast<char>((c + direction * r + 256) % 256));
    }
    return out;
}

QByteArray TrimBlanks(const QByteArray& b)
{
    // Only spaces are stripped, unlike QByteArray::trimmed, which also removes tabs and line ends.
    int start = 0, end = b.size();
    while (start < end && b.at(start) == ' ')
        ++start;
    while (end > start && b.at(end - 1) == ' ')
        --end;
    return b.mid(start, end - start);
}

// The whole of the file at `path`. *exists tells whether anything is there under that name
// (a link that leads nowhere counts); false with *error when it is not there or cannot be
// read whole.
bool ReadWholeFile(const QString& path, bool* exists, QByteArray* bytes, QString* error)
{
    const QFileInfo info(path);
    *exists = info.exists() || info.isSymLink();
    if (!*exists)
        return false;
    RegularFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    *bytes = file.readAll();
    // A read error after a successful open is also a failure, so a partly read file is never taken
    // as whole.
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return false;
    }
    return true;
}

bool SodiumReady()
{
    // sodium_init runs once, on first use; a function-local static is initialised once, even with
    // several threads.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

qint32 KeyToSeed(const QByteArray& key)
{
    // Each byte is XORed in at two shifts that cycle through 0 to 18 (from 7) and 0 to 22 (from
    // 13); with at most 22 as a shift, no bit of a byte leaves the 32-bit seed.
    int a = 0, b = 0;
    quint32 seed = 0;
    for (char ch : key) {
        const quint32 c = static_cast<unsigned char>(ch);
        a = (a + 7) % 19;
        b = (b + 13) % 23;
        seed ^= c << a;
        seed ^= c << b;
    }
    return static_cast<qint32>(seed);
}

QByteArray ScrambleWithKey(const QByteArray& key, const QByteArray& text)
{
    return Shifted(key, text, +1);
}

QByteArray UnscrambleWithKey(const QByteArray& key, const QByteArray& text)
{
    return Shifted(key, text, -1);
}

QByteArray DefaultClientListKey()
{
    return QByteArray(kDefaultKey);
}

QByteArray ClientListKey()
{
    const QByteArray key =
        SuiteSettings().value(QStringLiteral("Printing/ClientListKey"), QString::fromLatin1(kDefaultKey)).toString().toLatin1();
    // A setting that is not exactly eight decimal digits falls back to the built-in key rather
    // than seeding a different stream.
    if (key.size() != 8)
        return DefaultClientListKey();
    for (char c : key)
        if (c < '0' || c > '9')
            return DefaultClientListKey();
    return key;
}

QByteArray ScrambleText(const QByteArray& text)
{
    return ScrambleWithKey(ClientListKey(), text);
}

QByteArray UnscrambleText(const QByteArray& text)
{
    return UnscrambleWithKey(ClientListKey(), text);
}

QByteArray StoredField(const QString& value, int width, const QByteArray& key)
{
    // The value is trimmed, cut to width bytes after encoding and padded with spaces, so every
    // stored field is exactly width bytes before scrambling.
    QByteArray plain = TrimBlanks(EncodeCp1253(value));
    plain = plain.left(width);
    plain.append(QByteArray(width - plain.size(), ' '));
    return ScrambleWithKey(key, plain);
}

QString FieldValue(const QByteArray& stored, const QByteArray& key)
{
    return DecodeCp1253(TrimBlanks(UnscrambleWithKey(key, stored)));
}

QString ClientListPath()
{
    return AppFile(QStringLiteral("CLIENTS.NAV"));
}

QString ClientPasswordPath()
{
    return AppFile(QStringLiteral("CLIENTS.PWD"));
}

int ClientRecordCount(qint64 bytes)
{
    if (bytes <= 0)
        return 0;
    // With record length L, a file of 2.5 L bytes gives 2 records and 3.5 L gives 4; a trailing
    // piece longer than half a record counts as one.
    return static_cast<int>(std::nearbyint(static_cast<double>(bytes) / kClientRecordLength)); // halves to even
}

ClientListRead ReadClientList(const QString& path, const QByteArray& key)
{
    ClientListRead out;
    QByteArray all;
    if (!ReadWholeFile(path, &out.exists, &all, &out.error))
        return out;
    const int count = ClientRecordCount(all.size());
    const QByteArray blankName = StoredField(QString(), kClientNameWidth, key);
    for (int i = 0; i < count; ++i) {
        // Each record starts with a two-byte number, then the name field; the password field after
        // it is not read here.
        QByteArray record = all.mid(i * kClientRecordLength, kClientRecordLength);
        QByteArray name = record.mid(2, kClientNameWidth);
        // A short last record is completed with the scrambled blanks of the same offsets, so it
        // unscrambles to trailing spaces that FieldValue trims.
        if (name.size() < kClientNameWidth)
            name.append(blankName.mid(name.size()));
        out.names.append(FieldValue(name, key));
    }
    out.ok = true;
    return out;
}

bool WriteClientList(const QString& path, const QStringList& names, const QByteArray& key, QString* error)
{
    QByteArray data;
    data.reserve(names.size() * kClientRecordLength);
    const QByteArray blankPassword = StoredField(QString(), kClientPasswordWidth, key);
    for (int i = 0; i < names.size(); ++i) {
        char number[2];
        // Records are numbered from 1 as little-endian 16-bit values, and each carries a blank
        // password field.
        qToLittleEndian<qint16>(static_cast<qint16>(i + 1), number);
        data.append(number, 2);
        data.append(StoredField(names.at(i), kClientNameWidth, key));
        data.append(blankPassword);
    }
    return WriteFileAtomically(path, data, error);
}

ClientPasswordRead ReadClientPassword(const QString& verifierPath)
{
    ClientPasswordRead out;
    QByteArray all;
    if (!ReadWholeFile(verifierPath, &out.exists, &all, &out.error))
        return out;
    out.verifier = all.trimmed();
    // The verifier must start like an argon2 string and leave room for the terminating zero within
    // crypto_pwhash_STRBYTES, since crypto_pwhash_str_verify reads it as a C string.
    if (!out.verifier.startsWith("$argon2") || out.verifier.size() >= crypto_pwhash_STRBYTES) {
        out.error = out.verifier.isEmpty() ? QStringLiteral("the file is empty")
                                           : QStringLiteral("the file holds no password verifier");
        out.verifier.clear();
        return out;
    }
    out.ok = true;
    return out;
}

bool ClientListHasPassword(const QString& verifierPath)
{
    // Only the file's presence counts, so an unreadable or damaged verifier still means that a
    // password is set.
    return ReadClientPassword(verifierPath).exists;
}

bool VerifyClientListPassword(const QString& verifierPath, const QString& typed, PasswordMatch how)
{
    const ClientPasswordRead read = ReadClientPassword(verifierPath);
    // With no verifier file, Trimmed matching accepts any typed text and Exact accepts only an
    // empty one.
    if (!read.exists)
        return how == PasswordMatch::Trimmed || typed.isEmpty();
    if (!read.ok || !SodiumReady())
        return false;
    if (how == PasswordMatch::Exact && typed != typed.trimmed())
        return false; // the stored password never has blanks at its ends
    // The typed text is trimmed, as MakePasswordVerifier trims before hashing, so both sides hash
    // the same bytes.
    const QByteArray pw = typed.trimmed().toUtf8();
    return crypto_pwhash_str_verify(read.verifier.constData(), pw.constData(), static_cast<unsigned long long>(pw.size()))
           == 0;
}

QByteArray MakePasswordVerifier(const QString& password)
{
    if (!SodiumReady())
        return {};
    const QByteArray pw = password.trimmed().toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return {};
    // crypto_pwhash_str writes a zero-terminated string, so the QByteArray ends at that zero.
    return QByteArray(out);
}

bool SetClientListPassword(const QString& verifierPath, const QString& password, QString* error)
{
    if (password.trimmed().isEmpty()) {
        // An empty or all-blank password removes the verifier, which leaves the list without a
        // password; a file that is already absent is that same state.
        if (QFileInfo::exists(verifierPath) && !QFile::remove(verifierPath)) {
            if (error)
                *error = QStringLiteral("the password file could not be removed");
            return false;
        }
        return true;
    }
    const QByteArray verifier = MakePasswordVerifier(password);
    if (verifier.isEmpty()) {
        if (error)
            *error = QStringLiteral("the password could not be prepared");
        return false;
    }
    // The trailing newline is stripped again by trimmed() when the verifier is read.
    return WriteFileAtomically(verifierPath, verifier + '\n', error);
}

ClientChoice& TheClientChoice()
{
    // One choice shared for the whole run, made on first use.
    static ClientChoice choice;
    return choice;
}

QString DefaultClientName()
{
    return DefaultOwnerName();
}

QString ResolveClientName(const ClientChoice& choice)
{
    return choice.SelectedClient.isEmpty() ? DefaultClientName() : choice.SelectedClient;
}
