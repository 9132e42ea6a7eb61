#include "common/workbook/workbookreader.h"
#include "platform/codepage.h"
#include "platform/regularfile.h"

#include <QCoreApplication>
#include <QDate>
#include <QTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QProcess>
#include <QThread>
#include <QStringList>
#include <QVector>
#include <QXmlStreamReader>

#include <cfloat>
#include <cmath>

#include <minizip/unzip.h>

#include <cmath>

namespace {

// Limits that keep a damaged or hostile file from taking the machine, checked while a part is
// read so that nothing is built past them. The exchange workbooks are small: the largest
// shipped refrigerant table is about 120 rows of 12 cells and a tube table a few dozen rows of
// 9, so 1,500 cells; the longest refrigerant table the import takes (9,999 rows of 12 cells
// with the headings) is 120,000. 200,000 cells (and as many shared strings) leave room for
// that and for sheets with notes beside the table, and are still read in a fraction of a
// second; 16 MB of unpacked XML hold them many times over.
constexpr qint64 kMaxPartBytes = 16 * 1024 * 1024;
constexpr int kMaxRows = 1048576;
constexpr int kMaxCols = 16384;
constexpr int kMaxLegacyRows = 65536;
constexpr int kMaxLegacyCols = 256;
constexpr qint64 kMaxCells = 200000;
constexpr qint64 kMaxSharedStrings = 200000;
// No workbook nests its elements more than a handful of levels inside a cell's text.
constexpr int kMaxTextDepth = 64;
// The legacy .xls reader runs in a process of its own (a damaged file may crash the
// library it uses): at most this long, and at most this much output.
constexpr int kLegacyReaderMs = 15000;
constexpr qint64 kMaxLegacyOutput = 32 * 1024 * 1024;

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

// The text of the current element with the texts of all elements inside it, read with a
// loop rather than recursion; false (the reader past the point) when the elements nest
// deeper than kMaxTextDepth. The reader ends on the element's end (or on an error of the XML,
// which the caller's check of the reader reports).
bool readText(QXmlStreamReader& r, QString& out, int depth = 1)
{
    out.clear();
    while (!r.atEnd() && depth > 0) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > kMaxTextDepth)
                return false;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            out += r.text();
            break;
        default:
            break;
        }
    }
    return true; // damaged XML: the reader's error ends the caller's loop and is reported there
}

// A text as a workbook part holds it, with the characters XML cannot carry written as
// "_xHHHH_" (a NUL as "_x0000_", a tab may be "_x0009_"), and "_x005F_" for an underscore
// that would otherwise start such a code: the text as it was typed into the cell.
QString decodedText(const QString& text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    auto hexDigit = [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
               || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
    };
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('_') && i + 6 < text.size() && text[i + 1] == QLatin1Char('x')
            && text[i + 6] == QLatin1Char('_') && hexDigit(text[i + 2]) && hexDigit(text[i + 3])
            && hexDigit(text[i + 4]) && hexDigit(text[i + 5])) {
            out += QChar(char16_t(QStringView(text).mid(i + 2, 4).toUInt(nullptr, 16)));
            i += 6;
            continue;
        }
        out += text[i];
    }
    return out;
}

// The texts of the <t> elements inside the current element (a shared string or an inline
// one), runs joined; phonetic hints (<rPh>) left out. The reader ends on the element's end.
// False when the elements nest too deep.
bool readStringItem(QXmlStreamReader& r, QString& text)
{
    text.clear();
    int phonetic = 0;
    int depth = 1;
    while (!r.atEnd() && depth > 0) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > kMaxTextDepth)
                return false;
            if (r.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (r.name() == QLatin1String("t") && phonetic == 0) {
                QString run;
                if (!readText(r, run, 1))
                    return false;
                text += decodedText(run);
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
    return true;
}

const QString kTooDeep = QStringLiteral("its elements are nested deeper than in any workbook (more than %1 levels)")
                             .arg(kMaxTextDepth);

bool readSharedStrings(const QByteArray& xml, QStringList& out, QString& why)
{
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("si")) {
            if (out.size() >= kMaxSharedStrings) {
                why = QStringLiteral("it holds more than %1 different texts, more than any tube or refrigerant "
                                     "workbook").arg(kMaxSharedStrings);
                return false;
            }
            QString text;
            if (!readStringItem(r, text)) {
                why = kTooDeep;
                return false;
            }
            out << text;
        }
    }
    if (r.hasError()) {
        why = QStringLiteral("its shared strings are damaged");
        return false;
    }
    return true;
}

// A number format that shows a date or a time: one of the built-in date formats, or a format
// code with a letter of a date or a time outside its quoted texts, escaped characters and
// bracketed colours or conditions ("[h]:mm", elapsed hours, is a time).
bool isDateFormat(int id, const QString& code)
{
    if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58))
        return true;
    if (code.isEmpty())
        return false;
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar ch = code[i];
        if (quoted) {
            quoted = ch != QLatin1Char('"');
            continue;
        }
        if (ch == QLatin1Char('"')) {
            quoted = true;
        } else if (ch == QLatin1Char('\\') || ch == QLatin1Char('_') || ch == QLatin1Char('*')) {
            ++i; // the next character is shown as it stands (or fills)
        } else if (ch == QLatin1Char('[')) {
            const qsizetype end = code.indexOf(QLatin1Char(']'), i);
            if (end < 0)
                return false;
            const QString inside = code.mid(i + 1, end - i - 1).toLower();
            if (!inside.isEmpty() && inside.count(inside[0]) == inside.size()
                && (inside[0] == QLatin1Char('h') || inside[0] == QLatin1Char('m') || inside[0] == QLatin1Char('s')))
                return true;
            i = end;
        } else if (QStringLiteral("dDmMyYhHsS").contains(ch)) {
            return true;
        }
    }
    return false;
}

// The formats of a workbook's cells (its styles part): for each index a cell's "s" names,
// whether the cell shows a date.
bool readDateStyles(const QByteArray& xml, QVector<bool>& dateStyle)
{
    QHash<int, QString> codes;
    QXmlStreamReader r(xml);
    bool inCellXfs = false;
    while (!r.atEnd()) {
        const auto tok = r.readNext();
        if (tok == QXmlStreamReader::EndElement && r.name() == QLatin1String("cellXfs"))
            inCellXfs = false;
        if (tok != QXmlStreamReader::StartElement)
            continue;
        const auto a = r.attributes();
        if (r.name() == QLatin1String("numFmt")) {
            codes.insert(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("formatCode")).toString());
        } else if (r.name() == QLatin1String("cellXfs")) {
            inCellXfs = true;
        } else if (inCellXfs && r.name() == QLatin1String("xf")) {
            if (dateStyle.size() >= kMaxCells)
                return false;
            const int id = a.value(QLatin1String("numFmtId")).toInt();
            dateStyle << isDateFormat(id, codes.value(id));
            r.skipCurrentElement();
        }
    }
    return !r.hasError();
}

// "BC12" gives row 11, column 54; false when it is no cell reference within the sheet.
bool parseCellRef(QStringView ref, int& row, int& col)
{
    int i = 0;
    qint64 c = 0;
    // Only the letters A to Z name a column ("É" is no column letter).
    auto asciiLetter = [](QChar ch) {
        return (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')) || (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'));
    };
    while (i < ref.size() && asciiLetter(ref[i])) {
        c = c * 26 + (ref[i].toUpper().toLatin1() - 'A' + 1);
        if (c > kMaxCols)
            return false;
        ++i;
    }
    if (i == 0 || i == ref.size())
        return false;
    qint64 r = 0;
    for (; i < ref.size(); ++i) {
        if (ref[i] < QLatin1Char('0') || ref[i] > QLatin1Char('9'))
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
bool readSheet(const QByteArray& xml, const QStringList& shared, const QVector<bool>& dateStyle, CellGrid& grid,
               QString& why)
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
            why = QStringLiteral("its sheet holds more than %1 cells, more than any tube or refrigerant workbook")
                      .arg(kMaxCells);
            return false;
        }
        const QString type = a.value(QLatin1String("t")).toString();
        bool styled = false;
        const int style = a.value(QLatin1String("s")).toInt(&styled);
        QString value;
        bool hasValue = false;
        QString inlineText;
        bool hasInline = false;
        bool hasFormula = false;
        // The children of <c>: <f> (not evaluated), <v>, <is>.
        while (!r.atEnd()) {
            const auto tok = r.readNext();
            if (tok == QXmlStreamReader::EndElement && r.name() == QLatin1String("c"))
                break;
            if (tok != QXmlStreamReader::StartElement)
                continue;
            if (r.name() == QLatin1String("v")) {
                if (!readText(r, value)) {
                    why = kTooDeep;
                    return false;
                }
                hasValue = true;
            } else if (r.name() == QLatin1String("is")) {
                if (!readStringItem(r, inlineText)) {
                    why = kTooDeep;
                    return false;
                }
                hasInline = true;
            } else {
                if (r.name() == QLatin1String("f"))
                    hasFormula = true;
                r.skipCurrentElement();
            }
        }
        WorkbookCell c;
        if (type == QLatin1String("inlineStr")) {
            if (hasInline) {
                c.kind = WorkbookCell::Kind::Text;
                c.text = inlineText;
            }
        } else if (!hasValue || (value.trimmed().isEmpty() && type != QLatin1String("str"))) {
            // A formula without a saved value (some tools write it as an empty <v>), or a
            // cell with a format only: empty. The import then works the value out or says
            // that the cell is empty.
            if (hasFormula)
                grid.setFormulaWithoutValue(row, col);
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
            c.text = decodedText(value);
        } else if (type == QLatin1String("b")) {
            // 0 (FALSE) or 1 (TRUE), as every writer saves one; "2" or "TRUE" is no truth value
            // a writer saves, never taken for FALSE.
            const QString truth = value.trimmed();
            if (truth != QLatin1String("0") && truth != QLatin1String("1")) {
                why = QStringLiteral("%1 holds the truth value \"%2\", which is neither 0 (FALSE) nor 1 (TRUE), so "
                                     "the workbook is damaged")
                          .arg(CellPlace(grid, CellName(row, col)), value);
                return false;
            }
            c.kind = WorkbookCell::Kind::Boolean;
            c.number = truth == QLatin1String("1") ? 1 : 0;
        } else if (type == QLatin1String("e")) {
            c.kind = WorkbookCell::Kind::Error;
            c.text = value;
        } else {
            double d = 0;
            if (!parseNumber(value, d)) {
                why = QStringLiteral("%1 holds the number \"%2\" that cannot be read")
                          .arg(CellPlace(grid, CellName(row, col)), value);
                return false;
            }
            c.kind = WorkbookCell::Kind::Number;
            c.number = d;
            c.date = styled && style >= 0 && style < dateStyle.size() && dateStyle[style];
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
    {
        QXmlStreamReader r(xml);
        while (!r.atEnd()) {
            if (r.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (r.name() == QLatin1String("sheet")) {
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

    const QString folder = partFolder(workbookPart);
    const QString relsPart = folder + QStringLiteral("_rels/") + workbookPart.mid(folder.size()) + QStringLiteral(".rels");
    QHash<QString, Relationship> rels;
    if (!pkg.read(relsPart, xml) || !readRelationships(xml, folder, rels)) {
        why = QStringLiteral("the list of its parts is missing or damaged");
        return false;
    }
    // The first worksheet in the order of the tabs, as the exports write the table and the
    // legacy reader takes it: a sheet of notes made active before the workbook was saved, or
    // a chart sheet in front, is not read in its place.
    const Sheet* sheetFound = nullptr;
    QHash<QString, Relationship>::const_iterator it;
    for (const Sheet& candidate : std::as_const(sheets)) {
        it = rels.constFind(candidate.relId);
        if (it == rels.constEnd()) {
            why = QStringLiteral("its worksheet \"%1\" is missing").arg(candidate.name);
            return false;
        }
        if (it->type.endsWith(QLatin1String("/worksheet"))) {
            sheetFound = &candidate;
            break;
        }
    }
    if (!sheetFound) {
        why = QStringLiteral("it holds no worksheet, only sheets of other kinds (charts)");
        return false;
    }
    const Sheet& sheet = *sheetFound;
    const QString sheetPart = it->target;

    QStringList shared;
    QString sharedPart = folder + QStringLiteral("sharedStrings.xml");
    for (const Relationship& rel : std::as_const(rels))
        if (rel.type.endsWith(QLatin1String("/sharedStrings")))
            sharedPart = rel.target;
    if (pkg.read(sharedPart, xml, &missing)) {
        if (!readSharedStrings(xml, shared, why))
            return false;
    } else if (!missing) {
        why = QStringLiteral("its shared strings are damaged");
        return false;
    }

    // The formats tell a date from a number: a damaged or missing styles part leaves every
    // number a number.
    QVector<bool> dateStyle;
    for (const Relationship& rel : std::as_const(rels))
        if (rel.type.endsWith(QLatin1String("/styles")) && pkg.read(rel.target, xml) && !readDateStyles(xml, dateStyle))
            dateStyle.clear();

    if (!pkg.read(sheetPart, xml, &missing)) {
        why = missing ? QStringLiteral("its worksheet \"%1\" is missing").arg(sheet.name)
                      : QStringLiteral("its worksheet \"%1\" is damaged or too large").arg(sheet.name);
        return false;
    }
    grid.sheetName = sheet.name;
    return readSheet(xml, shared, dateStyle, grid, why);
}

// ---- .xls: the legacy binary workbook, through libfreexl ----------------------------------

// An encrypted .xlsx is a compound file holding these streams instead of a workbook.
bool isEncryptedPackage(const QByteArray& head)
{
    const QByteArray name = QByteArray("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32);
    return head.contains(name);
}

// A legacy workbook protected by a password: its workbook globals start with the BIFF8 BOF
// record (09 08, length 16, version 0600, kind 0005) and the FILEPASS record (2F 00) follows it
// at once; every record after it is encrypted, so the legacy reader finds no worksheet in it.
bool hasFilePassRecord(const QByteArray& bytes)
{
    static const QByteArray bof = QByteArray::fromHex("0908100000060500");
    for (qsizetype at = bytes.indexOf(bof); at >= 0; at = bytes.indexOf(bof, at + 1))
        if (bytes.mid(at + 20, 2) == QByteArray::fromHex("2f00"))
            return true;
    return false;
}

QString legacyReaderPath()
{
    const QString name = QStringLiteral("duvalon-xlsread");
    const QString folder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    // Beside the program, as built into the program folder and as installed; a test program
    // of the build tree finds it in the program folder "bin" beside its own folder.
    for (const QString& candidate : {folder + QLatin1Char('/') + name, folder + QStringLiteral("/../bin/") + name}) {
        const QFileInfo fi(candidate);
        if (fi.isFile() && fi.isExecutable())
            return fi.absoluteFilePath();
    }
    return QString();
}

QString unescaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\\') || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const QChar next = text[++i];
        out += next == QLatin1Char('t') ? QChar(QLatin1Char('\t'))
             : next == QLatin1Char('n') ? QChar(QLatin1Char('\n'))
             : next == QLatin1Char('r') ? QChar(QLatin1Char('\r'))
             : next == QLatin1Char('0') ? QChar(u'\0')
                                        : next;
    }
    return out;
}

// The .xls workbook through the separate reader duvalon-xlsread (the library it uses can be
// crashed by a damaged file): its crash, time-out, excess output or refusal is a refusal here.
bool readXls(const QString& path, CellGrid& grid, QString& why)
{
    const QString saveAsXlsx = QStringLiteral("; open it in a spreadsheet program, save it as .xlsx and import that");
    const QString protectedText = QStringLiteral("it is protected by a password, and a protected workbook cannot be "
                                                 "read here; open it in a spreadsheet program, save it without the "
                                                 "password (or as an .xlsx without one) and import that");
    {
        RegularFile f(path);
        const QByteArray head = f.open(QIODevice::ReadOnly) ? f.read(kMaxPartBytes) : QByteArray();
        if (isEncryptedPackage(head) || hasFilePassRecord(head)) {
            why = protectedText;
            return false;
        }
    }
    const QString reader = legacyReaderPath();
    if (reader.isEmpty()) {
        why = QStringLiteral("the reader of legacy .xls workbooks (duvalon-xlsread) is not installed beside the "
                             "program") + saveAsXlsx;
        return false;
    }
    QProcess p;
    p.setStandardErrorFile(QProcess::nullDevice());
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(reader, {QFileInfo(path).absoluteFilePath(), QString::number(kMaxCells)});
    if (!p.waitForStarted(kLegacyReaderMs)) {
        why = QStringLiteral("the reader of legacy .xls workbooks cannot be started (%1)").arg(p.errorString())
              + saveAsXlsx;
        return false;
    }
    QByteArray output;
    QElapsedTimer clock;
    clock.start();
    bool timedOut = false, tooLarge = false;
    while (p.state() != QProcess::NotRunning) {
        const qint64 left = kLegacyReaderMs - clock.elapsed();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        p.waitForReadyRead(int(std::min<qint64>(left, 100)));
        output += p.readAllStandardOutput();
        // A window waiting on the reader keeps drawing itself (the user's input waits).
        if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (output.size() > kMaxLegacyOutput) {
            tooLarge = true;
            break;
        }
    }
    if (timedOut || tooLarge) {
        p.kill();
        p.waitForFinished(5000);
        why = (timedOut ? QStringLiteral("it could not be read within %1 seconds").arg(kLegacyReaderMs / 1000)
                        : QStringLiteral("its worksheet is larger than any tube or refrigerant workbook"))
              + saveAsXlsx;
        return false;
    }
    output += p.readAllStandardOutput();
    const QList<QByteArray> lines = output.split('\n');
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 2 && !lines.isEmpty()
        && lines.front().startsWith("refused\t")) {
        const QList<QByteArray> f = lines.front().split('\t');
        const QByteArray reason = f.value(1);
        const QString cell = f.size() >= 4 ? CellName(f[2].toInt(), f[3].toInt()) : QString();
        if (reason == "password")
            why = protectedText;
        else if (reason == "noworkbook")
            why = QStringLiteral("it holds no workbook the legacy reader can find") + saveAsXlsx;
        else if (reason == "noworksheet")
            why = QStringLiteral("it holds no worksheet the legacy reader can find") + saveAsXlsx;
        else if (reason == "toolarge")
            why = QStringLiteral("its worksheet holds more than %1 cells, more than any tube or refrigerant workbook")
                      .arg(kMaxCells);
        else if (reason == "cell")
            why = QStringLiteral("%1 cannot be read").arg(CellPlace(CellGrid(), cell)) + saveAsXlsx;
        else if (reason == "twice")
            why = QStringLiteral("%1 is given twice, by two records that may hold different values, so the workbook is "
                                 "damaged; open it in a spreadsheet program, check that cell, save it as .xlsx and "
                                 "import that")
                      .arg(CellPlace(CellGrid(), cell));
        else if (reason == "number")
            why = QStringLiteral("%1 holds a number that cannot be read").arg(CellPlace(CellGrid(), cell));
        else if (reason == "unreadable")
            why = QStringLiteral("its first worksheet cannot be read") + saveAsXlsx;
        else
            why = QStringLiteral("it is damaged") + saveAsXlsx;
        return false;
    }
    const bool complete = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && lines.size() >= 2
                          && lines[lines.size() - 2] == "end";
    auto damaged = [&] {
        grid.clear();
        why = QStringLiteral("it is damaged (the reader of legacy .xls workbooks stopped on it)") + saveAsXlsx;
        return false;
    };
    if (!complete)
        return damaged();
    for (qsizetype i = 0; i + 2 < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines[i]);
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() == 2 && f[0] == QLatin1String("sheet")) {
            grid.sheetName = unescaped(f[1]);
            continue;
        }
        if (f.size() < 4)
            return damaged();
        bool okRow = false, okCol = false;
        const int row = f[1].toInt(&okRow);
        const int col = f[2].toInt(&okCol);
        // A legacy sheet has 65536 rows and 256 columns (A to IV).
        if (!okRow || !okCol || row < 0 || col < 0 || row >= kMaxLegacyRows || col >= kMaxLegacyCols)
            return damaged();
        WorkbookCell cell;
        if (f[0] == QLatin1String("N") || f[0] == QLatin1String("D")) {
            if (!parseNumber(f[3], cell.number))
                return damaged();
            cell.kind = WorkbookCell::Kind::Number;
            cell.date = f[0] == QLatin1String("D");
        } else if (f[0] == QLatin1String("B")) {
            if (f[3] != QLatin1String("0") && f[3] != QLatin1String("1"))
                return damaged();
            cell.kind = WorkbookCell::Kind::Boolean;
            cell.number = f[3] == QLatin1String("1") ? 1 : 0;
        } else if (f[0] == QLatin1String("T") || f[0] == QLatin1String("E")) {
            cell.kind = f[0] == QLatin1String("T") ? WorkbookCell::Kind::Text : WorkbookCell::Kind::Error;
            cell.text = unescaped(line.section(QLatin1Char('\t'), 3));
        } else {
            return damaged();
        }
        grid.set(row, col, cell);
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

void CellGrid::setFormulaWithoutValue(int row, int col)
{
    if (row >= 0 && col >= 0 && row < kMaxRows && col < kMaxCols) {
        m_formulas.insert(key(row, col));
        m_rows = std::max(m_rows, row + 1);
        m_cols = std::max(m_cols, col + 1);
    }
}

bool CellGrid::isFormulaWithoutValue(int row, int col) const
{
    return row >= 0 && col >= 0 && cell(row, col).isEmpty() && m_formulas.contains(key(row, col));
}

void CellGrid::clear()
{
    m_cells.clear();
    m_formulas.clear();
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
    RegularFile f(path);
    QByteArray head;
    if (const QString cause = NotRegularFileCause(path); !cause.isEmpty()) {
        why = QStringLiteral("it ") + cause;
    } else if (!f.open(QIODevice::ReadOnly)) {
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

QString CellDateText(const WorkbookCell& c)
{
    // Day 0 is 30 December 1899, as both kinds of workbook count (the 1900 date system);
    // the fraction is the time of day.
    // Beyond the year 9999 no spreadsheet shows a date: the number as it stands.
    if (!(std::fabs(c.number) < 2958466))
        return QString::number(c.number, 'g', QLocale::FloatingPointShortest);
    const double days = std::floor(c.number);
    const qint64 seconds = qint64(std::llround((c.number - days) * 86400.0));
    const QDate day = QDate(1899, 12, 30).addDays(qint64(days) + seconds / 86400);
    const QTime time = QTime(0, 0).addSecs(int(seconds % 86400));
    if (days == 0 && seconds % 86400 != 0)
        return time.toString(QStringLiteral("HH:mm:ss"));
    if (seconds % 86400 == 0)
        return day.toString(Qt::ISODate);
    return day.toString(Qt::ISODate) + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm"));
}

QString DateCellRefusal(const WorkbookCell& c)
{
    return QStringLiteral("holds the date %1 (the number %2), which a spreadsheet program made of what was typed")
        .arg(CellDateText(c), QString::number(c.number, 'g', QLocale::FloatingPointShortest));
}

bool CellIsBlank(const WorkbookCell& c)
{
    return c.isEmpty() || (c.kind == WorkbookCell::Kind::Text && c.text.trimmed().isEmpty());
}

QString UntypableTextRefusal(const QString& text)
{
    const QString what = ControlCharacterPlace(text);
    if (what.isEmpty())
        return QString();
    return QStringLiteral("holds %1, which cannot be typed into the window's box: delete it and save the workbook again")
        .arg(what);
}

QString ControlCharacterPlace(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u >= 0x20 && !(u >= 0x7F && u <= 0x9F))
            continue;
        const QString what = u == 0      ? QStringLiteral("a NUL character")
                             : u == '\t' ? QStringLiteral("a tab")
                             : u == '\n' ? QStringLiteral("a line break")
                             : u == '\r' ? QStringLiteral("a carriage return")
                                         : QStringLiteral("the control character U+%1")
                                               .arg(QString::number(uint(u), 16).toUpper().rightJustified(4, u'0'));
        const QString before = text.left(i).trimmed();
        const QString where = before.isEmpty() ? QStringLiteral("at the start of its text")
                                               : QStringLiteral("after \"%1\"").arg(before);
        return what + QLatin1Char(' ') + where;
    }
    return QString();
}

QString CellPlace(const CellGrid& g, const QString& cell)
{
    if (g.sheetName.isEmpty())
        return QStringLiteral("on its first sheet, cell %1").arg(cell);
    return QStringLiteral("on its sheet \"%1\", cell %2").arg(g.sheetName, cell);
}

bool TableEndsAt(const CellGrid& g, int row, int lastCol, const QString& value, const QString& table,
                 QString* refusal)
{
    if (refusal)
        refusal->clear();
    if (!CellIsBlank(g.cell(row, 0)) || g.isFormulaWithoutValue(row, 0))
        return false;
    for (int below = row; below < g.rowCount(); ++below)
        for (int col = 0; col <= lastCol; ++col)
            if (!CellIsBlank(g.cell(below, col)) || g.isFormulaWithoutValue(below, col)) {
                if (refusal)
                    *refusal = QStringLiteral("is empty while cell %1 %2 it holds %3: %4 ends at its first empty "
                                              "row, so fill the row or delete it")
                                   .arg(CellName(below, col),
                                        below == row ? QStringLiteral("beside") : QStringLiteral("below"), value,
                                        table);
                return true;
            }
    return true;
}

QString WorkbookRefusal(const QString& label, const CellGrid& g, const QString& cell, const QString& what)
{
    return QStringLiteral("The workbook \"%1\" cannot be taken: %2 %3.").arg(label, CellPlace(g, cell), what);
}

QString TableTextRefusal(const QString& text, int width, const QString& what)
{
    // Characters, not UTF-16 units: a character beyond the basic plane counts once.
    const QList<uint> codes = text.toUcs4();
    const bool tooLong = codes.size() > width;
    QString badCharacter;
    for (uint code : codes) {
        if (code <= 0xFFFF && Cp1253Code(QChar(char16_t(code))) >= 0)
            continue;
        const char32_t c = char32_t(code);
        badCharacter = QStringLiteral("the character \"%1\" (U+%2), which a table cannot hold (a table keeps its "
                                      "texts in the Greek code page windows-1253)")
                           .arg(QString::fromUcs4(&c, 1),
                                QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0')));
        break;
    }
    const QString length = QStringLiteral("%1 of %2 characters, and a table holds at most %3")
                               .arg(what)
                               .arg(codes.size())
                               .arg(width);
    if (tooLong && !badCharacter.isEmpty())
        return QStringLiteral("holds %1, and with %2: shorten it, replace the character and save the workbook again")
            .arg(length, badCharacter);
    if (tooLong)
        return QStringLiteral("holds %1: shorten it and save the workbook again").arg(length);
    if (!badCharacter.isEmpty())
        return QStringLiteral("holds %1 with %2: replace it and save the workbook again").arg(what, badCharacter);
    return QString();
}

QString ValueKindRefusal(const WorkbookCell& c, const QString& wanted)
{
    if (c.kind == WorkbookCell::Kind::Error)
        return QStringLiteral("holds the error value %1 where %2 is read: correct the formula that gave it, or type "
                              "the value, and save the workbook again")
            .arg(c.text, wanted);
    if (c.kind == WorkbookCell::Kind::Boolean)
        return QStringLiteral("holds the truth value %1 where %2 is read (a spreadsheet program makes one of TRUE or "
                              "FALSE typed into a cell): type the value, as text with an apostrophe before it where "
                              "text is read, and save the workbook again")
            .arg(CellText(c), wanted);
    return QString();
}

bool StoredNumberAt(const CellGrid& g, int row, int col, const QString& label, QChar decimal,
                    std::optional<double> empty, double& out, QString* error)
{
    const WorkbookCell& c = g.cell(row, col);
    if (g.isFormulaWithoutValue(row, col)) {
        if (error)
            *error = WorkbookRefusal(label, g, CellName(row, col),
                                     QStringLiteral("holds a formula saved without its value; open the workbook in a "
                                                    "spreadsheet program that works the formulas out, save it and "
                                                    "import it again"));
        return false;
    }
    if (const QString why = ValueKindRefusal(c, QStringLiteral("a number")); !why.isEmpty()) {
        if (error)
            *error = WorkbookRefusal(label, g, CellName(row, col), why);
        return false;
    }
    if (CellIsBlank(c)) {
        if (empty) {
            out = *empty;
            return true;
        }
        if (error)
            *error = WorkbookRefusal(label, g, CellName(row, col), QStringLiteral("is empty; it must hold a number"));
        return false;
    }
    if (c.date) {
        if (error)
            *error = WorkbookRefusal(label, g, CellName(row, col),
                                     DateCellRefusal(c) + QStringLiteral(": type the value as a plain number and save "
                                                                         "the workbook again"));
        return false;
    }
    const auto v = CellNumber(c, decimal);
    if (!v) {
        if (error)
            *error = WorkbookRefusal(label, g, CellName(row, col),
                                     QStringLiteral("holds \"%1\", which is not a number").arg(CellText(c)));
        return false;
    }
    if (std::fabs(*v) > double(FLT_MAX)) {
        if (error)
            *error = WorkbookRefusal(label, g, CellName(row, col), QStringLiteral("holds a number out of range"));
        return false;
    }
    out = *v;
    return true;
}
