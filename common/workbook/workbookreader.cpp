#include "common/workbook/workbookreader.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QStringList>
#include <QVector>
#include <QXmlStreamReader>

#include <cfloat>
#include <cmath>

#include <freexl.h>
#include <minizip/unzip.h>

#include <cmath>

namespace {

// Limits that keep a damaged or hostile file from taking the machine: the largest part of an
// .xlsx package read (unpacked), and the sheet's size as the spreadsheet programs allow it.
constexpr qint64 kMaxPartBytes = 64 * 1024 * 1024;
constexpr int kMaxRows = 1048576;
constexpr int kMaxCols = 16384;
constexpr qint64 kMaxCells = 4 * 1024 * 1024;

const WorkbookCell kEmptyCell;

quint64 key(int row, int col)
{
    return (quint64(quint32(row)) << 16) | quint64(quint16(col));
}

QString fileLabel(const QString& path)
{
    return QFileInfo(path).fileName();
}

// ---- .xlsx: a zip package of XML parts ----------------------------------------------------

class Package
{
public:
    explicit Package(const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        m_zip = unzOpen64(name.constData());
    }
    ~Package()
    {
        if (m_zip)
            unzClose(m_zip);
    }
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    bool isOpen() const { return m_zip != nullptr; }

    // The unpacked bytes of a part; false when it is missing (*missing set), damaged or too large.
    bool read(const QString& part, QByteArray& out, bool* missing = nullptr)
    {
        out.clear();
        if (missing)
            *missing = false;
        if (unzLocateFile(m_zip, part.toUtf8().constData(), 2) != UNZ_OK) {
            if (missing)
                *missing = true;
            return false;
        }
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return false;
        if (info.uncompressed_size > quint64(kMaxPartBytes))
            return false;
        if (unzOpenCurrentFile(m_zip) != UNZ_OK)
            return false;
        char buf[65536];
        bool ok = true;
        for (;;) {
            const int n = unzReadCurrentFile(m_zip, buf, sizeof buf);
            if (n < 0) {
                ok = false;
                break;
            }
            if (n == 0)
                break;
            if (out.size() + n > kMaxPartBytes) {
                ok = false;
                break;
            }
            out.append(buf, n);
        }
        // The check of the part's CRC happens at the close.
        if (unzCloseCurrentFile(m_zip) != UNZ_OK)
            ok = false;
        if (!ok)
            out.clear();
        return ok;
    }

private:
    unzFile m_zip = nullptr;
};

struct Relationship
{
    QString type;
    QString target; // the part's name inside the package
};

// The folder of a part ("xl/" of "xl/workbook.xml").
QString partFolder(const QString& part)
{
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash + 1);
}

// A target relative to `folder` as a part name: "worksheets/sheet1.xml" from "xl/" gives
// "xl/worksheets/sheet1.xml"; "/xl/x.xml" is taken from the package's root; ".." steps up.
QString resolveTarget(const QString& folder, const QString& target)
{
    QString path = target.startsWith(QLatin1Char('/')) ? target.mid(1) : folder + target;
    QStringList out;
    for (const QString& piece : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (piece == QLatin1String("."))
            continue;
        if (piece == QLatin1String("..")) {
            if (!out.isEmpty())
                out.removeLast();
            continue;
        }
        out << piece;
    }
    return out.join(QLatin1Char('/'));
}

// The relationships of a part, by their id; false when the XML is damaged.
bool readRelationships(const QByteArray& xml, const QString& folder, QHash<QString, Relationship>& out)
{
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("Relationship")) {
            const auto a = r.attributes();
            if (a.value(QLatin1String("TargetMode")) == QLatin1String("External"))
                continue;
            out.insert(a.value(QLatin1String("Id")).toString(),
                       {a.value(QLatin1String("Type")).toString(),
                        resolveTarget(folder, a.value(QLatin1String("Target")).toString())});
        }
    }
    return !r.hasError();
}

// The texts of the <t> elements inside the current element (a shared string or an inline
// one), runs joined; phonetic hints (<rPh>) left out. The reader ends on the element's end.
QString readStringItem(QXmlStreamReader& r)
{
    QString text;
    int phonetic = 0;
    const QString end = r.name().toString();
    int depth = 1;
    while (!r.atEnd() && depth > 0) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (r.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (r.name() == QLatin1String("t") && phonetic == 0) {
                text += r.readElementText(QXmlStreamReader::IncludeChildElements);
                --depth;
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            if (r.name() == QLatin1String("rPh"))
                --phonetic;
            break;
        default:
            break;
        }
    }
    return text;
}

bool readSharedStrings(const QByteArray& xml, QStringList& out)
{
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("si"))
            out << readStringItem(r);
    }
    return !r.hasError();
}

// "BC12" gives row 11, column 54; false when it is no cell reference within the sheet.
bool parseCellRef(QStringView ref, int& row, int& col)
{
    int i = 0;
    qint64 c = 0;
    while (i < ref.size() && ref[i].isLetter() && ref[i].toLatin1() != 0) {
        c = c * 26 + (ref[i].toUpper().toLatin1() - 'A' + 1);
        if (c > kMaxCols)
            return false;
        ++i;
    }
    if (i == 0 || i == ref.size())
        return false;
    qint64 r = 0;
    for (; i < ref.size(); ++i) {
        if (!ref[i].isDigit())
            return false;
        r = r * 10 + ref[i].digitValue();
        if (r > kMaxRows)
            return false;
    }
    if (r < 1)
        return false;
    row = int(r - 1);
    col = int(c - 1);
    return true;
}

bool parseNumber(const QString& s, double& out)
{
    bool ok = false;
    out = s.trimmed().toDouble(&ok);
    return ok && std::isfinite(out);
}

// The cells of one worksheet part. False with a reason when the part is damaged.
bool readSheet(const QByteArray& xml, const QStringList& shared, CellGrid& grid, QString& why)
{
    QXmlStreamReader r(xml);
    int row = -1;
    int col = -1;
    qint64 cells = 0;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (r.name() == QLatin1String("row")) {
            const auto rv = r.attributes().value(QLatin1String("r"));
            bool ok = true;
            const int n = rv.isEmpty() ? row + 2 : rv.toInt(&ok);
            if (!ok || n < 1 || n > kMaxRows) {
                why = QStringLiteral("a row number is out of range");
                return false;
            }
            row = n - 1;
            col = -1;
            continue;
        }
        if (r.name() != QLatin1String("c"))
            continue;
        const auto a = r.attributes();
        const QStringView ref = a.value(QLatin1String("r"));
        if (!ref.isEmpty()) {
            int cr = 0, cc = 0;
            if (!parseCellRef(ref, cr, cc)) {
                why = QStringLiteral("the cell reference \"%1\" is not valid").arg(ref.toString());
                return false;
            }
            row = cr;
            col = cc;
        } else {
            if (row < 0)
                row = 0;
            ++col;
            if (col >= kMaxCols) {
                why = QStringLiteral("a row holds too many cells");
                return false;
            }
        }
        if (++cells > kMaxCells) {
            why = QStringLiteral("the sheet holds too many cells");
            return false;
        }
        const QString type = a.value(QLatin1String("t")).toString();
        QString value;
        bool hasValue = false;
        QString inlineText;
        bool hasInline = false;
        // The children of <c>: <f> (not evaluated), <v>, <is>.
        while (!r.atEnd()) {
            const auto tok = r.readNext();
            if (tok == QXmlStreamReader::EndElement && r.name() == QLatin1String("c"))
                break;
            if (tok != QXmlStreamReader::StartElement)
                continue;
            if (r.name() == QLatin1String("v")) {
                value = r.readElementText(QXmlStreamReader::IncludeChildElements);
                hasValue = true;
            } else if (r.name() == QLatin1String("is")) {
                inlineText = readStringItem(r);
                hasInline = true;
            } else {
                r.skipCurrentElement();
            }
        }
        WorkbookCell c;
        if (type == QLatin1String("inlineStr")) {
            if (hasInline) {
                c.kind = WorkbookCell::Kind::Text;
                c.text = inlineText;
            }
        } else if (!hasValue) {
            // A formula without a saved value, or a cell with a format only: empty.
        } else if (type == QLatin1String("s")) {
            bool ok = false;
            const int idx = value.trimmed().toInt(&ok);
            if (!ok || idx < 0 || idx >= shared.size()) {
                why = QStringLiteral("a cell names a shared string that is not there");
                return false;
            }
            c.kind = WorkbookCell::Kind::Text;
            c.text = shared[idx];
        } else if (type == QLatin1String("str") || type == QLatin1String("d")) {
            c.kind = WorkbookCell::Kind::Text;
            c.text = value;
        } else if (type == QLatin1String("b")) {
            c.kind = WorkbookCell::Kind::Boolean;
            c.number = value.trimmed() == QLatin1String("1") ? 1 : 0;
        } else if (type == QLatin1String("e")) {
            c.kind = WorkbookCell::Kind::Error;
            c.text = value;
        } else {
            double d = 0;
            if (!parseNumber(value, d)) {
                why = QStringLiteral("cell %1 holds the number \"%2\" that cannot be read").arg(CellName(row, col), value);
                return false;
            }
            c.kind = WorkbookCell::Kind::Number;
            c.number = d;
        }
        if (!c.isEmpty())
            grid.set(row, col, c);
    }
    if (r.hasError()) {
        why = QStringLiteral("its sheet is damaged (%1)").arg(r.errorString());
        return false;
    }
    return true;
}

bool readXlsx(const QString& path, CellGrid& grid, QString& why)
{
    Package pkg(path);
    if (!pkg.isOpen()) {
        why = QStringLiteral("it is damaged (its package cannot be opened)");
        return false;
    }
    QByteArray xml;
    bool missing = false;

    // The workbook part: named by the package's relationships, "xl/workbook.xml" by custom.
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    if (pkg.read(QStringLiteral("_rels/.rels"), xml)) {
        QHash<QString, Relationship> rels;
        if (readRelationships(xml, QString(), rels))
            for (const Relationship& rel : std::as_const(rels))
                if (rel.type.endsWith(QLatin1String("/officeDocument"))) {
                    workbookPart = rel.target;
                    break;
                }
    }
    if (!pkg.read(workbookPart, xml, &missing)) {
        why = missing ? QStringLiteral("it holds no workbook") : QStringLiteral("its workbook part is damaged");
        return false;
    }
    struct Sheet {
        QString name, relId;
    };
    QVector<Sheet> sheets;
    int activeTab = 0;
    {
        QXmlStreamReader r(xml);
        while (!r.atEnd()) {
            if (r.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (r.name() == QLatin1String("workbookView")) {
                bool ok = false;
                const int t = r.attributes().value(QLatin1String("activeTab")).toInt(&ok);
                if (ok && t >= 0)
                    activeTab = t;
            } else if (r.name() == QLatin1String("sheet")) {
                Sheet s;
                s.name = r.attributes().value(QLatin1String("name")).toString();
                for (const QXmlStreamAttribute& at : r.attributes())
                    if (at.name() == QLatin1String("id") && !at.namespaceUri().isEmpty())
                        s.relId = at.value().toString();
                sheets << s;
            }
        }
        if (r.hasError()) {
            why = QStringLiteral("its workbook part is damaged (%1)").arg(r.errorString());
            return false;
        }
    }
    if (sheets.isEmpty()) {
        why = QStringLiteral("it holds no worksheet");
        return false;
    }
    if (activeTab >= sheets.size())
        activeTab = 0;

    const QString folder = partFolder(workbookPart);
    const QString relsPart = folder + QStringLiteral("_rels/") + workbookPart.mid(folder.size()) + QStringLiteral(".rels");
    QHash<QString, Relationship> rels;
    if (!pkg.read(relsPart, xml) || !readRelationships(xml, folder, rels)) {
        why = QStringLiteral("the list of its parts is missing or damaged");
        return false;
    }
    const Sheet& sheet = sheets[activeTab];
    const auto it = rels.constFind(sheet.relId);
    if (it == rels.constEnd()) {
        why = QStringLiteral("its worksheet \"%1\" is missing").arg(sheet.name);
        return false;
    }
    if (!it->type.endsWith(QLatin1String("/worksheet"))) {
        why = QStringLiteral("its active sheet \"%1\" is not a worksheet").arg(sheet.name);
        return false;
    }
    const QString sheetPart = it->target;

    QStringList shared;
    QString sharedPart = folder + QStringLiteral("sharedStrings.xml");
    for (const Relationship& rel : std::as_const(rels))
        if (rel.type.endsWith(QLatin1String("/sharedStrings")))
            sharedPart = rel.target;
    if (pkg.read(sharedPart, xml, &missing)) {
        if (!readSharedStrings(xml, shared)) {
            why = QStringLiteral("its shared strings are damaged");
            return false;
        }
    } else if (!missing) {
        why = QStringLiteral("its shared strings are damaged");
        return false;
    }

    if (!pkg.read(sheetPart, xml, &missing)) {
        why = missing ? QStringLiteral("its worksheet \"%1\" is missing").arg(sheet.name)
                      : QStringLiteral("its worksheet \"%1\" is damaged or too large").arg(sheet.name);
        return false;
    }
    grid.sheetName = sheet.name;
    return readSheet(xml, shared, grid, why);
}

// ---- .xls: the legacy binary workbook, through libfreexl ----------------------------------

// An encrypted .xlsx is a compound file holding these streams instead of a workbook.
bool isEncryptedPackage(const QByteArray& head)
{
    const QByteArray name = QByteArray("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32);
    return head.contains(name);
}

bool readXls(const QString& path, CellGrid& grid, QString& why)
{
    const void* handle = nullptr;
    const QByteArray name = QFile::encodeName(path);
    const int rc = freexl_open(name.constData(), &handle);
    struct Closer {
        const void*& h;
        ~Closer()
        {
            if (h)
                freexl_close(h);
        }
    } closer{handle};
    if (rc != FREEXL_OK) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly) && isEncryptedPackage(f.read(kMaxPartBytes)))
            why = QStringLiteral("it is protected by a password");
        else if (rc == FREEXL_BIFF_WORKBOOK_NOT_FOUND)
            why = QStringLiteral("it holds no workbook");
        else
            why = QStringLiteral("it is damaged (code %1)").arg(rc);
        return false;
    }
    unsigned int info = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
        why = QStringLiteral("it is protected by a password");
        return false;
    }
    unsigned int sheetCount = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK || sheetCount == 0) {
        why = QStringLiteral("it holds no worksheet");
        return false;
    }
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK) {
        why = QStringLiteral("its first worksheet cannot be read");
        return false;
    }
    const char* sheetName = nullptr;
    if (freexl_get_worksheet_name(handle, 0, &sheetName) == FREEXL_OK && sheetName)
        grid.sheetName = QString::fromUtf8(sheetName);
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK) {
        why = QStringLiteral("its first worksheet cannot be read");
        return false;
    }
    if (rows > unsigned(kMaxRows) || cols > kMaxCols || qint64(rows) * cols > kMaxCells) {
        why = QStringLiteral("its worksheet is too large");
        return false;
    }
    for (unsigned int r = 0; r < rows; ++r)
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v{};
            if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) {
                why = QStringLiteral("cell %1 cannot be read").arg(CellName(int(r), c));
                return false;
            }
            WorkbookCell cell;
            switch (v.type) {
            case FREEXL_CELL_INT:
                cell.kind = WorkbookCell::Kind::Number;
                cell.number = v.value.int_value;
                break;
            case FREEXL_CELL_DOUBLE:
                if (!std::isfinite(v.value.double_value)) {
                    why = QStringLiteral("cell %1 holds a number that cannot be read").arg(CellName(int(r), c));
                    return false;
                }
                cell.kind = WorkbookCell::Kind::Number;
                cell.number = v.value.double_value;
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                cell.kind = WorkbookCell::Kind::Text;
                cell.text = QString::fromUtf8(v.value.text_value ? v.value.text_value : "");
                break;
            default:
                break;
            }
            if (!cell.isEmpty())
                grid.set(int(r), c, cell);
        }
    return true;
}

} // namespace

const WorkbookCell& CellGrid::cell(int row, int col) const
{
    if (row < 0 || col < 0)
        return kEmptyCell;
    const auto it = m_cells.constFind(key(row, col));
    return it == m_cells.constEnd() ? kEmptyCell : *it;
}

void CellGrid::set(int row, int col, const WorkbookCell& c)
{
    if (row < 0 || col < 0 || row >= kMaxRows || col >= kMaxCols)
        return;
    if (c.isEmpty()) {
        m_cells.remove(key(row, col));
        return;
    }
    m_cells.insert(key(row, col), c);
    m_rows = std::max(m_rows, row + 1);
    m_cols = std::max(m_cols, col + 1);
}

void CellGrid::clear()
{
    m_cells.clear();
    m_rows = m_cols = 0;
    sheetName.clear();
}

QString CellName(int row, int col)
{
    QString letters;
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QLatin1Char(char('A' + (c - 1) % 26)));
    return letters + QString::number(row + 1);
}

bool ReadWorkbook(const QString& path, CellGrid& grid, QString* error)
{
    grid.clear();
    QString why;
    QFile f(path);
    QByteArray head;
    if (!f.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("it cannot be opened (%1)").arg(f.errorString());
    } else {
        head = f.read(8);
        f.close();
        static const QByteArray zipMagic("PK\x03\x04", 4);
        static const QByteArray cfbMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
        bool ok = false;
        if (head.startsWith(zipMagic))
            ok = readXlsx(path, grid, why);
        else if (head.startsWith(cfbMagic))
            ok = readXls(path, grid, why);
        else
            why = QStringLiteral("it is not a workbook");
        if (ok)
            return true;
    }
    grid.clear();
    if (error)
        *error = QStringLiteral("The workbook \"%1\" cannot be read: %2.").arg(fileLabel(path), why);
    return false;
}

std::optional<double> CellNumber(const WorkbookCell& c, QChar decimal)
{
    if (c.kind == WorkbookCell::Kind::Number)
        return std::isfinite(c.number) ? std::optional<double>(c.number) : std::nullopt;
    if (c.kind != WorkbookCell::Kind::Text)
        return std::nullopt;
    QString s = c.text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    // Only a plain number: an optional sign, digits, one decimal character, an exponent.
    if (decimal != QLatin1Char('.')) {
        if (s.contains(QLatin1Char('.')) && s.contains(decimal))
            return std::nullopt;
        s.replace(decimal, QLatin1Char('.'));
    }
    for (QChar ch : s)
        if (!(ch.isDigit() && ch.toLatin1() != 0) && ch != QLatin1Char('.') && ch != QLatin1Char('-')
            && ch != QLatin1Char('+') && ch != QLatin1Char('e') && ch != QLatin1Char('E'))
            return std::nullopt;
    double d = 0;
    if (!parseNumber(s, d))
        return std::nullopt;
    return d;
}

QString CellText(const WorkbookCell& c)
{
    switch (c.kind) {
    case WorkbookCell::Kind::Number:
        return QString::number(c.number, 'g', QLocale::FloatingPointShortest);
    case WorkbookCell::Kind::Boolean:
        return c.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case WorkbookCell::Kind::Text:
    case WorkbookCell::Kind::Error:
        return c.text;
    case WorkbookCell::Kind::Empty:
        break;
    }
    return QString();
}

bool CellIsBlank(const WorkbookCell& c)
{
    return c.isEmpty() || (c.kind == WorkbookCell::Kind::Text && c.text.trimmed().isEmpty());
}

QString WorkbookRefusal(const QString& label, const QString& cell, const QString& what)
{
    return QStringLiteral("The workbook \"%1\" cannot be taken: cell %2 %3.").arg(label, cell, what);
}

bool StoredNumberAt(const CellGrid& g, int row, int col, const QString& label, QChar decimal,
                    std::optional<double> empty, double& out, QString* error)
{
    const WorkbookCell& c = g.cell(row, col);
    if (CellIsBlank(c)) {
        if (empty) {
            out = *empty;
            return true;
        }
        if (error)
            *error = WorkbookRefusal(label, CellName(row, col), QStringLiteral("is empty; it must hold a number"));
        return false;
    }
    const auto v = CellNumber(c, decimal);
    if (!v) {
        if (error)
            *error = WorkbookRefusal(label, CellName(row, col),
                                     QStringLiteral("holds \"%1\", which is not a number").arg(CellText(c)));
        return false;
    }
    if (std::fabs(*v) > double(FLT_MAX)) {
        if (error)
            *error = WorkbookRefusal(label, CellName(row, col), QStringLiteral("holds a number out of range"));
        return false;
    }
    out = *v;
    return true;
}
