#include "engine/viscosity.h"

#include "engine/friction.h"
#include "platform/regularfile.h"
#include "project/tablecheck.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMutex>

#include <cmath>

namespace {

// The shipped table holds about 30 kB (every degree from -60 to +60 for seven refrigerants);
// a megabyte leaves room for many more refrigerants.
constexpr qint64 kMaxViscosityTableBytes = qint64(1) << 20;

// The names under which a refrigerant's rows may stand.
QStringList namesOf(const QString& refrigerant)
{
    const QString name = refrigerant.trimmed();
    QStringList names{name};
    if (name == QLatin1String("C-134a"))
        names << QStringLiteral("R-134a");
    else if (name == QLatin1String("R-134a"))
        names << QStringLiteral("C-134a");
    return names;
}

// A field without its blanks and quotes (UTF-8 bytes: the rows are read without making a
// text of every field).
QByteArray unquoted(const QByteArray& field)
{
    QByteArray s = field.trimmed();
    if (s.size() >= 2 && s.startsWith('"') && s.endsWith('"'))
        s = s.mid(1, s.size() - 2).trimmed();
    return s;
}

double interpolate(const QVector<ViscosityRow>& rows, double t, double ViscosityRow::*column)
{
    // Beyond the end rows the end row's value (a temperature that is not a number too);
    // between them t - first is below the span of the rows, which a checked table keeps
    // within an int.
    if (!(t > rows.first().Temperature))
        return rows.first().*column;
    if (t >= rows.last().Temperature)
        return rows.last().*column;
    // Rows stand every whole degree as a rule: start at the expected row, then step.
    int i = int(std::floor(t - rows.first().Temperature));
    i = qBound(0, i, int(rows.size()) - 2);
    while (i > 0 && rows[i].Temperature > t)
        --i;
    while (i + 2 < rows.size() && rows[i + 1].Temperature <= t)
        ++i;
    const ViscosityRow& a = rows[i];
    const ViscosityRow& b = rows[i + 1];
    return a.*column + (b.*column - a.*column) * (t - a.Temperature) / (b.Temperature - a.Temperature);
}

} // namespace

double ViscosityTable::liquidAt(double t) const
{
    return Rows.isEmpty() ? kTypicalLiquidViscosity : interpolate(Rows, t, &ViscosityRow::Liquid);
}

double ViscosityTable::vapourAt(double t) const
{
    return Rows.isEmpty() ? kTypicalVapourViscosity : interpolate(Rows, t, &ViscosityRow::Vapour);
}

QString NoViscosityDataText(const QString& refrigerant)
{
    return QStringLiteral("No viscosity data for refrigerant %1: typical values are used for the friction factor.")
        .arg(refrigerant.trimmed());
}

bool ParseViscosityTable(const QByteArray& text, const QString& fileName, const QString& refrigerant,
                         ViscosityTable& table, QString* error)
{
    table = ViscosityTable();
    table.Refrigerant = refrigerant.trimmed();
    auto fail = [&](const QString& text) {
        table.Rows.clear();
        if (error)
            *error = text;
        return false;
    };
    // Rows are counted as the lines of the file, the header being row 1.
    auto rowFault = [&](int row, const QString& why) {
        return fail(QStringLiteral("The table \"%1\", row %2: %3.").arg(fileName).arg(row).arg(why));
    };
    QList<QByteArray> names;
    for (const QString& n : namesOf(refrigerant))
        names << n.toUtf8();
    // A byte-order mark left by an editor is no part of the header.
    const QList<QByteArray> lines = (text.startsWith("\xEF\xBB\xBF") ? text.mid(3) : text).split('\n');
    bool header = false;
    QByteArray rowsOf;                // the name whose rows were taken (the first name found)
    QHash<QByteArray, double> lastOf; // the last temperature of each refrigerant met
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        if (!header) {
            if (line != QByteArray(kViscosityHeader))
                return rowFault(i + 1, QStringLiteral("the header must read \"%1\"").arg(QLatin1String(kViscosityHeader)));
            header = true;
            continue;
        }
        const QList<QByteArray> fields = line.split(',');
        if (fields.size() != 4)
            return rowFault(i + 1, QStringLiteral("%1 fields where 4 are expected").arg(fields.size()));
        // Every row is checked, whichever refrigerant it belongs to: the table is one file.
        const QByteArray name = unquoted(fields[0]);
        ViscosityRow row;
        double ViscosityRow::*const columns[3] = {&ViscosityRow::Temperature, &ViscosityRow::Liquid,
                                                  &ViscosityRow::Vapour};
        static const char* const columnNames[3] = {"temperature_c", "liquid_uPa_s", "vapour_uPa_s"};
        for (int c = 0; c < 3; ++c) {
            const QByteArray field = unquoted(fields[c + 1]);
            bool ok = false;
            row.*columns[c] = field.toDouble(&ok);
            if (!ok)
                return fail(QStringLiteral("The table \"%1\", row %2, column %3: \"%4\" is not a number.")
                                .arg(fileName)
                                .arg(i + 1)
                                .arg(QLatin1String(columnNames[c]), QString::fromUtf8(field)));
        }
        if (const QString bad = CheckViscosityRow(fileName, i + 1, row.Temperature, row.Liquid, row.Vapour);
            !bad.isEmpty())
            return fail(bad);
        const auto last = lastOf.constFind(name);
        if (last != lastOf.cend() && !(row.Temperature > *last))
            return fail(QStringLiteral("The table \"%1\", row %2, column temperature_c: %3 does not rise above the "
                                       "%4 of the row of %5 before it.")
                            .arg(fileName)
                            .arg(i + 1)
                            .arg(row.Temperature)
                            .arg(*last)
                            .arg(QString::fromUtf8(name)));
        lastOf.insert(name, row.Temperature);
        if (!names.contains(name) || (!rowsOf.isEmpty() && name != rowsOf))
            continue;
        rowsOf = name;
        table.Rows.append(row);
    }
    if (!header)
        return fail(QStringLiteral("The table \"%1\" is empty: its header must read \"%2\".")
                        .arg(fileName, QLatin1String(kViscosityHeader)));
    return true;
}

bool LoadViscosityTable(const QString& path, const QString& refrigerant, ViscosityTable& table, QString& notice,
                        QString* error)
{
    notice.clear();
    table = ViscosityTable();
    table.Refrigerant = refrigerant.trimmed();
    RegularFile f(path);
    if (!f.exists()) {
        notice = NoViscosityDataText(refrigerant);
        return true;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("The table \"%1\" cannot be read: %2.").arg(QFileInfo(path).fileName(), f.errorString());
        return false;
    }
    // The table is text of a few tens of kilobytes: a file far larger is refused before it is read.
    if (f.size() > kMaxViscosityTableBytes) {
        if (error)
            *error = QStringLiteral("The table \"%1\" is damaged: its length (%2 bytes) is more than the %3 bytes "
                                    "the table may hold.")
                         .arg(QFileInfo(path).fileName())
                         .arg(f.size())
                         .arg(kMaxViscosityTableBytes);
        return false;
    }
    const QByteArray text = f.readAll();
    const QString fileName = QFileInfo(path).fileName();
    {
        // Every calculation reads the table again; the same bytes read for the same refrigerant
        // give the same rows, so the last rows parsed are kept (the bytes are compared whole).
        static QMutex lock;
        static QByteArray lastText;
        static QString lastName, lastRefrigerant;
        static ViscosityTable lastTable;
        const QMutexLocker locked(&lock);
        if (!lastText.isNull() && text == lastText && fileName == lastName && refrigerant == lastRefrigerant) {
            table = lastTable;
        } else {
            if (!ParseViscosityTable(text, fileName, refrigerant, table, error))
                return false;
            lastText = text;
            lastName = fileName;
            lastRefrigerant = refrigerant;
            lastTable = table;
        }
    }
    if (table.typical())
        notice = NoViscosityDataText(refrigerant);
    return true;
}
