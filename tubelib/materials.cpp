/*
 * Reads and extends the material list in a program folder. MaterialListPath finds the list under
 * any letter case, readList counts a missing file as an empty list, and namesOf turns the bytes
 * into names. AddMaterialIfNew checks for the name once without the lock, then asks MayWriteTables
 * and ShownFileChange, reads the list again and appends a quoted line through an atomic write.
 * NormaliseMaterialName and MaterialKindChangeLine prepare the material-change dialog's value and
 * its confirmation line.
 */
#include "tubelib/materials.h"

#include "common/showntables.h"
#include "platform/codepage.h"
#include "project/tubematerial.h"
#include "platform/filelookup.h"
#include "platform/savefile.h"
#include "platform/singleinstance.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QFileInfo>

QString MaterialListFileName()
{
    return QStringLiteral("Material.mtr");
}

QString MaterialListPath(const QString& folder)
{
    // FindFileNoCase gives the file as spelt on disk; when nothing is found, the plain name in
    // `folder` is used, so a new list gets that spelling.
    const QString found = FindFileNoCase(folder + MaterialListFileName());
    return found.isEmpty() ? folder + MaterialListFileName() : found;
}

namespace {

bool readList(const QString& path, QByteArray& bytes, QString* error)
{
    RegularFile f(path);
    // A missing list is an empty list and a success, so the first AddMaterialIfNew creates the
    // file.
    if (!f.exists()) {
        bytes.clear();
        return true;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("The list of tube materials \"%1\" cannot be read.").arg(MaterialListFileName());
        return false;
    }
    bytes = f.readAll();
    return true;
}

QStringList namesOf(const QByteArray& bytes)
{
    QStringList names;
    for (const QByteArray& raw : bytes.split('\n')) {
        QByteArray line = raw.trimmed();
        if (line.isEmpty())
            continue;
        // A quoted line keeps only the text up to the next quote ("\"CU\" old" gives CU); an
        // unclosed quote keeps the rest of the line, and an unquoted line is kept whole.
        if (line.startsWith('"')) {
            const int end = line.indexOf('"', 1);
            line = end < 0 ? line.mid(1) : line.mid(1, end - 1);
        }
        names << DecodeCp1253(line).trimmed();
    }
    return names;
}

} // namespace

QStringList ReadMaterialList(const QString& folder, QString* error)
{
    QByteArray bytes;
    if (!readList(MaterialListPath(folder), bytes, error))
        return {};
    return namesOf(bytes);
}

bool AddMaterialIfNew(const QString& folder, const QString& name, QString* error)
{
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return false;
    const QString path = MaterialListPath(folder);
    QByteArray bytes;
    if (!readList(path, bytes, error))
        return false;
    // The match is exact, so a name already listed returns true with no lock taken and nothing
    // written.
    if (namesOf(bytes).contains(wanted))
        return true;
    if (!MayWriteTables(error))
        return false;
    // A non-empty text means the list changed since it was shown; that text becomes *error and
    // nothing is written.
    if (const QString changed = ShownFileChange(
            QStringLiteral("The list of tube materials \"%1\"").arg(QFileInfo(path).fileName()), path,
            QStringLiteral("The list is shown anew, as it is now: choose or type the material again."));
        !changed.isEmpty()) {
        if (error)
            *error = changed;
        return false;
    }
    // Read again with the lock held: what is appended to is what no other copy can change now.
    if (!readList(path, bytes, error))
        return false;
    if (namesOf(bytes).contains(wanted))
        return true;
    // A last line without a newline first gets CR LF, so the new name starts its own line.
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes += "\r\n";
    bytes += '"' + EncodeCp1253(wanted) + "\"\r\n";
    if (!WriteFileAtomically(path, bytes, error))
        return false;
    NoteTableWritten(path);
    return true;
}

QString NormaliseMaterialName(const QString& typed)
{
    static const struct {
        char16_t from[2];
        char16_t to;
    } kTonos[] = {
        {{u'ά', u'Ά'}, u'Α'}, {{u'έ', u'Έ'}, u'Ε'}, {{u'ή', u'Ή'}, u'Η'}, {{u'ί', u'Ί'}, u'Ι'},
        {{u'ό', u'Ό'}, u'Ο'}, {{u'ύ', u'Ύ'}, u'Υ'}, {{u'ώ', u'Ώ'}, u'Ω'},
    };
    QString s = typed.trimmed();
    // Both the small and the capital vowel with tonos become the capital without it, before
    // toUpper; "ή" gives "Η".
    for (QChar& c : s)
        for (const auto& t : kTonos)
            if (c.unicode() == t.from[0] || c.unicode() == t.from[1])
                c = QChar(t.to);
    return s.toUpper().trimmed();
}

QString MaterialKindChangeLine(const QString& oldMaterial, const QString& newMaterial)
{
    const TubeKind was = TubeMaterialKind(oldMaterial);
    const TubeKind now = TubeMaterialKind(newMaterial);
    // The same kind gives no line, including when both materials are Unknown.
    if (now == was)
        return QString();
    if (now == TubeKind::Unknown)
        return QStringLiteral("(Duvalon knows %1 neither as copper nor as steel: it will not size this system until "
                              "its material says which.)")
            .arg(newMaterial);
    return QStringLiteral("(Duvalon will size this system as %1, with the %1 fittings and oil-return tables.)")
        .arg(now == TubeKind::Copper ? QStringLiteral("copper") : QStringLiteral("steel"));
}
