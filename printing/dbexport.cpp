#include "printing/dbexport.h"

#include "common/helpers.h"
#include "engine/condreceiver.h"
#include "engine/flows.h"
#include "platform/appfolder.h"
#include "platform/codepage.h"
#include "platform/filelookup.h"
#include "platform/messages.h"
#include "project/projectstate.h"
#include "project/sectionfile.h"
#include "project/workfile.h"
#include "platform/regularfile.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

QVariant ColumnValue(qint16 v)
{
    return QVariant(int(v));
}

QVariant ColumnValue(float v)
{
    if (!std::isfinite(v))
        return QVariant(QMetaType(QMetaType::Double)); // NULL
    char text[32];
    const auto done = std::to_chars(text, text + sizeof text - 1, v);
    *done.ptr = '\0';
    return QVariant(std::strtod(text, nullptr));
}

// A text as every other output shows a name (VisibleName): a NUL, an ESC or a byte code page
// 1253 leaves undefined written as "\x00", "\x1B", "\x81", so that no reader of the database
// finds a name cut at a NUL or an escape sequence in its dump.
QVariant ColumnValue(const QString& v)
{
    return QVariant(VisibleName(v));
}

QString Quoted(const QString& identifier)
{
    QString q = identifier;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// The INSERT of one row: column names from the record layout, every value a parameter.
QString InsertStatement()
{
    const QStringList columns = PrintDatabaseColumns();
    QStringList names, marks;
    for (const QString& c : columns) {
        names << Quoted(c);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(Quoted(QLatin1String(PrintDatabaseTable)), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
}

QString DriverError(const QString& what, const QSqlError& e)
{
    const QString detail = e.text().trimmed();
    return detail.isEmpty() ? what : what + QStringLiteral(": ") + detail;
}

// Writes the rows into the open database `db` (a copy of the master) in one transaction.
// Empty on success, else the reason.
QString FillRows(QSqlDatabase& db, const QVector<SectionRecord>& records, const QString& clientName,
                 const PrintExportProgress& progress)
{
    QSqlQuery q(db);
    // The master must hold the table with its columns in their order.
    QStringList found;
    if (q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(Quoted(QLatin1String(PrintDatabaseTable)))))
        while (q.next())
            found << q.value(1).toString();
    q.finish();
    if (found != PrintDatabaseColumns())
        return QStringLiteral("The master \"%1\" does not hold the table \"%2\" with its %3 columns.")
            .arg(QLatin1String(PrintDatabaseMasterFile), QLatin1String(PrintDatabaseTable))
            .arg(PrintDatabaseColumns().size());
    if (!db.transaction())
        return DriverError(QStringLiteral("The database cannot be written"), db.lastError());

    QString error;
    // A fresh copy holds no rows; any the master may have got are not this export's.
    if (!q.exec(QStringLiteral("DELETE FROM %1").arg(Quoted(QLatin1String(PrintDatabaseTable)))))
        error = DriverError(QStringLiteral("The database cannot be written"), q.lastError());
    else if (!q.prepare(InsertStatement()))
        error = DriverError(QStringLiteral("The database cannot be written"), q.lastError());
    for (int i = 0; error.isEmpty() && i < records.size(); ++i) {
        const QVariantList row = PrintDatabaseRow(records.at(i), clientName);
        for (int c = 0; c < row.size(); ++c)
            q.bindValue(c, row.at(c));
        if (!q.exec())
            error = DriverError(QStringLiteral("Record %1 cannot be written").arg(i + 1), q.lastError());
        else if (progress)
            progress(i + 1, int(records.size()));
    }
    q.finish();
    if (error.isEmpty() && !db.commit())
        error = DriverError(QStringLiteral("The database cannot be written"), db.lastError());
    if (!error.isEmpty())
        db.rollback();
    return error;
}

// Fills the database file `path` through a connection of its own. Empty on success.
QString FillDatabase(const QString& path, const QVector<SectionRecord>& records, const QString& clientName,
                     const PrintExportProgress& progress)
{
    static QAtomicInt serial;
    const QString connection = QStringLiteral("duvalon-print-export-%1").arg(serial.fetchAndAddRelaxed(1));
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (!db.open())
            error = DriverError(QStringLiteral("The database cannot be opened"), db.lastError());
        else
            error = FillRows(db, records, clientName, progress);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return error;
}

} // namespace

QStringList PrintDatabaseColumns()
{
    int count = 0;
    const SectionFieldInfo* fields = SectionFieldTable(&count);
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QLatin1String(fields[i].name);
    return names;
}

QVariantList PrintDatabaseRow(const SectionRecord& rec, const QString& clientName)
{
    QVariantList row;
#define DV_ROW_VALUE(kind, name, off, oldOff, width) row << ColumnValue(rec.name);
    DV_SECTION_FIELDS(DV_ROW_VALUE)
#undef DV_ROW_VALUE
    row[1] = ColumnValue(clientName);
    return row;
}

PrintExportResult WritePrintDatabase(const QString& master, const QString& target, const QVector<SectionRecord>& records,
                                     const QString& clientName, const PrintExportProgress& progress)
{
    PrintExportResult result;
    result.file = target;
    auto fail = [&](const QString& why) {
        result.error = why;
        return result;
    };

    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        return fail(QStringLiteral("The SQLite driver of Qt is not installed (package libqt6sql6-sqlite)."));
    RegularFile in(master);
    if (!QFileInfo(master).isFile()) {
        result.masterMissing = true;
        return fail(QStringLiteral("\"%1\" is missing.").arg(QFileInfo(master).fileName()));
    }
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("\"%1\" cannot be read: %2").arg(QFileInfo(master).fileName(), in.errorString()));
    const QByteArray masterBytes = in.readAll();
    in.close();
    const QFileInfo targetInfo(target);
    if (targetInfo.exists() && !targetInfo.isFile())
        return fail(QStringLiteral("\"%1\" is not a plain file.").arg(target));

    // A copy left by an export that was cut short (the program killed half-way) goes first.
    QDir folder(targetInfo.absolutePath());
    for (const QString& stale : folder.entryList({QStringLiteral("PRNFILE.??????.part*")}, QDir::Files | QDir::Hidden))
        folder.remove(stale);
    // The copy of the master, filled under a temporary name beside the database.
    QTemporaryFile temp(targetInfo.absolutePath() + QStringLiteral("/PRNFILE.XXXXXX.part"));
    if (!temp.open())
        return fail(QStringLiteral("No file can be created in \"%1\": %2").arg(targetInfo.absolutePath(), temp.errorString()));
    const QString tempPath = temp.fileName();
    if (temp.write(masterBytes) != masterBytes.size() || !temp.flush()) {
        // Qt names a failed buffered write "Unknown error": the system's cause says more.
        const int cause = errno;
        QString why = temp.errorString();
        if (why.isEmpty() || why == QLatin1String("Unknown error"))
            why = cause != 0 ? QString::fromLocal8Bit(std::strerror(cause)) : QStringLiteral("the write failed");
        return fail(QStringLiteral("The copy of \"%1\" cannot be written into the folder \"%2\": %3 (the disk may be "
                                   "full).")
                        .arg(QFileInfo(master).fileName(), QDir::toNativeSeparators(targetInfo.absolutePath()), why));
    }
    temp.close();

    const QString why = FillDatabase(tempPath, records, clientName, progress);
    QFile::remove(tempPath + QStringLiteral("-journal"));
    if (!why.isEmpty())
        return fail(why);

    if (std::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(target).constData()) != 0)
        return fail(QStringLiteral("\"%1\" cannot be replaced: %2").arg(target, QString::fromLocal8Bit(std::strerror(errno))));
    temp.setAutoRemove(false);
    result.ok = true;
    result.rows = int(records.size());
    return result;
}

PrintExportResult ExportPrintDatabase(ProjectState& st, const QString& clientName, const PrintExportProgress& progress)
{
    RefreshAppFolder(st);
    const QString master = AppFile(QLatin1String(PrintDatabaseMasterFile));
    const QString target = AppFile(QLatin1String(PrintDatabaseFile));
    PrintExportResult result;
    result.file = target;
    if (!QFileInfo(master).isFile()) {
        result.masterMissing = true;
        result.error = QStringLiteral("\"%1\" is missing.").arg(QLatin1String(PrintDatabaseMasterFile));
        return result;
    }

    const QString workPath = WorkFilePath();
    QVector<SectionRecord> records;
    QString why;
    if (!ReadSectionFile(workPath, records, &why)) {
        result.error = why;
        return result;
    }
    if (!ResultsCurrent(st, records)) {
        // The project's data without a figure: results that are not current (never
        // calculated, a Calc that failed, results dropped) are no calculation's of it, and
        // neither are the capacities an earlier calculation summed.
        result = WritePrintDatabase(master, target, WithoutResultsAsTheNetworkStands(records), clientName, progress);
        result.withoutResults = true;
        return result;
    }
    // The condenser-to-receiver line, when it has not been sized yet.
    if (!records.isEmpty() && TextToNumber(records.first().CondRecNomi) == 0) {
        if (!SizeCondenserReceiverLine(st, &why) || !ReadSectionFile(workPath, records, &why)) {
            result.error = why;
            return result;
        }
    }
    return WritePrintDatabase(master, target, records, clientName, progress);
}

QString PrintDatabaseMessageTitle()
{
    return QStringLiteral("PRINTING - through Program Facilities - IS NOT POSSIBLE");
}

void ReportPrintExportFailure(const PrintExportResult& result)
{
    if (result.ok)
        return;
    const QString name = QFileInfo(result.file).fileName().isEmpty() ? QLatin1String(PrintDatabaseFile)
                                                                     : QFileInfo(result.file).fileName();
    const QString text = result.masterMissing
                             ? QStringLiteral("... A basic file is missing ...\n< %1 >").arg(QLatin1String(PrintDatabaseMasterFile))
                             : QStringLiteral("... The Print Database < %1 > could not be written ...\n%2").arg(name, result.error);
    MsgBox(text, MsgExclamation, PrintDatabaseMessageTitle());
}
