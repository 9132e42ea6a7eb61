#include "engine/viscosity.h"

#include "engine/friction.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cmath>

namespace {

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

QString unquoted(const QByteArray& field)
{
    QString s = QString::fromUtf8(field).trimmed();
    if (s.size() >= 2 && s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"')))
        s = s.mid(1, s.size() - 2).trimmed();
    return s;
}

double interpolate(const QVector<ViscosityRow>& rows, double t, double ViscosityRow::*column)
{
    if (t <= rows.first().Temperature)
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
    auto fail = [&](int line, const QString& why) {
        table.Rows.clear();
        if (error)
            *error = line > 0 ? QStringLiteral("The viscosity table \"%1\" is damaged at line %2: %3.")
                                    .arg(fileName)
                                    .arg(line)
                                    .arg(why)
                              : QStringLiteral("The viscosity table \"%1\" is damaged: %2.").arg(fileName, why);
        return false;
    };
    const QStringList names = namesOf(refrigerant);
    // A byte-order mark left by an editor is no part of the header.
    const QList<QByteArray> lines = (text.startsWith("\xEF\xBB\xBF") ? text.mid(3) : text).split('\n');
    bool header = false;
    QString rowsOf; // the name whose rows were taken (the first name found)
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        if (!header) {
            if (line != QByteArray(kViscosityHeader))
                return fail(i + 1, QStringLiteral("the header must read \"%1\"").arg(QLatin1String(kViscosityHeader)));
            header = true;
            continue;
        }
        const QList<QByteArray> fields = line.split(',');
        if (fields.size() != 4)
            return fail(i + 1, QStringLiteral("%1 fields where 4 are expected").arg(fields.size()));
        const QString name = unquoted(fields[0]);
        if (!names.contains(name) || (!rowsOf.isEmpty() && name != rowsOf))
            continue;
        rowsOf = name;
        ViscosityRow row;
        bool ok[3] = {false, false, false};
        row.Temperature = unquoted(fields[1]).toDouble(&ok[0]);
        row.Liquid = unquoted(fields[2]).toDouble(&ok[1]);
        row.Vapour = unquoted(fields[3]).toDouble(&ok[2]);
        if (!ok[0] || !std::isfinite(row.Temperature) || row.Temperature != std::floor(row.Temperature))
            return fail(i + 1, QStringLiteral("the temperature is not a whole degree"));
        if (!ok[1] || !ok[2] || !(row.Liquid > 0) || !(row.Vapour > 0) || !std::isfinite(row.Liquid)
            || !std::isfinite(row.Vapour))
            return fail(i + 1, QStringLiteral("a viscosity is not a positive number"));
        if (!table.Rows.isEmpty() && !(row.Temperature > table.Rows.last().Temperature))
            return fail(i + 1, QStringLiteral("the temperatures of %1 do not rise").arg(name));
        table.Rows.append(row);
    }
    if (!header)
        return fail(0, QStringLiteral("it is empty"));
    return true;
}

void LoadViscosityTable(const QString& path, const QString& refrigerant, ViscosityTable& table, QString& notice)
{
    notice.clear();
    table = ViscosityTable();
    table.Refrigerant = refrigerant.trimmed();
    RegularFile f(path);
    QString error;
    if (f.open(QIODevice::ReadOnly)) {
        ParseViscosityTable(f.readAll(), QFileInfo(path).fileName(), refrigerant, table, &error);
    }
    if (table.typical())
        notice = error.isEmpty() ? NoViscosityDataText(refrigerant) : error + QLatin1Char(' ') + NoViscosityDataText(refrigerant);
}
