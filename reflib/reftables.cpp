/*
 * Lists, finds, reads and writes a folder's refrigerant tables, each a plain run of fixed-size
 * RefrigerantRecord rows. ListRefrigerantTables builds the listing, whose Names reach their files
 * through NameFile indices into Files. The lookups translate between names, list positions and
 * file names over that listing, and NewRefFileName picks the file of a new table.
 */
#include "reflib/reftables.h"

#include "common/insertundo.h"

#include "platform/filelookup.h"
#include "platform/savefile.h"
#include "platform/singleinstance.h"
#include "platform/tablenumber.h"
#include "platform/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

QString RefFileListing::fileOfName(int index) const
{
    if (index < 0 || index >= NameFile.size())
        return QString();
    return Files.value(NameFile[index]);
}

RefFileListing ListRefrigerantTables(const QString& folder)
{
    RefFileListing l;
    QDir dir(folder);
    QStringList files = dir.entryList({QStringLiteral("*.tbl")}, QDir::Files | QDir::Hidden | QDir::System,
                                      QDir::Name | QDir::IgnoreCase);
    // Only names "R" + digits + ".tbl" are tables; the folder may hold other "*.TBL" files
    // (the fittings tables) which are not refrigerants.
    files.erase(std::remove_if(files.begin(), files.end(),
                               [](const QString& f) {
                                   // Kept only when the name is nine characters long, starts with
                                   // R in either case, and has four characters after the R that
                                   // read as a positive number, so R0000 is dropped.
                                   return !(f.size() == 9 && f.at(0).toUpper() == QLatin1Char('R') &&
                                            f.mid(1, 4).toInt() > 0 && f.mid(1, 4).size() == 4);
                               }),
                files.end());
    l.Files = files;
    for (int i = 0; i < files.size(); ++i) {
        RegularFile f(dir.filePath(files[i]));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const qint64 size = f.size();
        // Files that cannot be opened, are empty, or are not a whole number of rows stay in Files
        // but get no name, which is why Names needs NameFile to find its files.
        if (size == 0 || size % RefrigerantRecord::Size != 0)
            continue;
        const QByteArray row = f.read(RefrigerantRecord::Size);
        if (row.size() != RefrigerantRecord::Size)
            continue;
        // Only the first row is read; its RefKind, trimmed, names the whole table.
        l.Names << RefrigerantRecord::fromBytes(row.constData()).RefKind.trimmed();
        l.NameFile << i;
    }
    return l;
}

QString FindRefrigerantTable(const RefFileListing& listing, const QString& name)
{
    // The first match wins, and the comparison is exact, letter case included.
    for (int i = 0; i < listing.Names.size(); ++i)
        if (listing.Names[i] == name)
            return listing.fileOfName(i);
    return QString();
}

int RefNameIndexOfFile(const RefFileListing& listing, const QString& fileName)
{
    for (int i = 0; i < listing.NameFile.size(); ++i)
        if (listing.Files.value(listing.NameFile[i]).compare(fileName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString NewRefFileName(const QString& folder, int listedTables)
{
    const QString next = TableFileName(QStringLiteral("R"), listedTables + 1, QStringLiteral(".tbl"));
    // With 3 listed tables the number 4 is tried. It is kept only when it lies in 1 to 9999 and no
    // file of that name exists in any case; otherwise the first free number is searched for.
    if (listedTables + 1 >= 1 && listedTables + 1 <= 9999 && FindFileNoCase(folder + next).isEmpty())
        return next;
    return FirstFreeTableName(folder, QStringLiteral("R"), QStringLiteral(".tbl"));
}

bool LoadRefTable(const QString& path, QVector<RefrigerantRecord>& rows, QString* error)
{
    RegularFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("The refrigerant table \"%1\" cannot be read.").arg(QFileInfo(path).fileName());
        return false;
    }
    const QByteArray all = f.readAll();
    if (all.size() % RefrigerantRecord::Size != 0) {
        if (error)
            *error = QStringLiteral("The refrigerant table \"%1\" is damaged: its length is not a whole number of rows.")
                         .arg(QFileInfo(path).fileName());
        return false;
    }
    QVector<RefrigerantRecord> out;
    for (int off = 0; off < all.size(); off += RefrigerantRecord::Size)
        out << RefrigerantRecord::fromBytes(all.constData() + off);
    // The caller's vector is replaced only here, after the whole length checks out, so a refused
    // file leaves it as it was; an empty file gives zero rows and succeeds.
    rows = out;
    return true;
}

QByteArray RefTableBytes(const QVector<RefrigerantRecord>& rows)
{
    QByteArray b;
    b.reserve(rows.size() * RefrigerantRecord::Size);
    for (const RefrigerantRecord& r : rows)
        b += r.toBytes();
    return b;
}

bool SaveRefTable(const QString& path, const QVector<RefrigerantRecord>& rows, QString* error)
{
    return WriteTableFile(QStringLiteral("refrigerant table"), path, RefTableBytes(rows), error);
}

int RefRowCount(const QString& path)
{
    const QFileInfo fi(path);
    // An empty file passes this check and gives 0, like a missing one.
    if (!fi.isFile() || fi.size() % RefrigerantRecord::Size != 0)
        return 0;
    return int(fi.size() / RefrigerantRecord::Size);
}

QString RefFrameTitleNone()
{
    return QStringLiteral("Θερμοδυναμικά Χαρακτηριστικά Ψυκτικού Μέσου");
}

QString RefFrameTitle(const QString& name)
{
    const QString n = name.trimmed();
    const QString longForm = QStringLiteral(" Θερμοδυναμικά Χαρακτηριστικά Ψυκτικού Μέσου < ") + n + QStringLiteral(" > ");
    // The limit also counts the blanks around the trimmed name; past it the shorter heading is
    // used, whatever its length.
    if (longForm.size() <= 54)
        return longForm;
    return QStringLiteral(" Θερμοδυναμικά Χαρ/κά Ψυκτικού Μέσου < ") + n + QStringLiteral(" > ");
}

bool RisesByOneDegree(const QVector<RefrigerantRecord>& rows)
{
    for (int i = 1; i < rows.size(); ++i)
        if (rows[i].SatTemp != rows[i - 1].SatTemp + 1)
            return false;
    return true;
}
