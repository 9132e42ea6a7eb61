// duvalon_printdb SCHEMA.sql OUT.sqlite: the shipped master print database. Runs the
// statements of SCHEMA.sql (separated by ";", "--" comments to the end of the line) in a
// fresh SQLite database written under a temporary name and renamed over OUT.sqlite.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <cstdio>

namespace {

// Strips from each line everything from "--" on, then splits what is left at ";". For "CREATE
// TABLE a(x); -- note" followed by a line ";" the result is the single statement "CREATE TABLE
// a(x)", because empty pieces are dropped.
QStringList Statements(const QString& schema)
{
    QString code;
    for (const QString& line : schema.split(QLatin1Char('\n'))) {
        const qsizetype comment = line.indexOf(QStringLiteral("--"));
        QString kept = comment < 0 ? line : line.left(comment);
        while (!kept.isEmpty() && kept.back().isSpace())
            kept.chop(1);
        code += kept + QLatin1Char('\n');
    }
    QStringList out;
    for (const QString& s : code.split(QLatin1Char(';')))
        if (!s.trimmed().isEmpty())
            out << s.trimmed();
    return out;
}

int Fail(const QString& why)
{
    std::fprintf(stderr, "duvalon_printdb: %s\n", qPrintable(why));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return Fail(QStringLiteral("usage: duvalon_printdb SCHEMA.sql OUT.sqlite"));
    QFile in(args.at(1));
    if (!in.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("cannot read %1: %2").arg(args.at(1), in.errorString()));
    const QStringList statements = Statements(QString::fromUtf8(in.readAll()));
    if (statements.isEmpty())
        return Fail(QStringLiteral("%1 holds no statement").arg(args.at(1)));

    const QString out = args.at(2);
    const QString temp = out + QStringLiteral(".part");
    // A ".part" file left by an earlier run would be opened as an existing database and not a
    // fresh one, so it is removed first.
    QFile::remove(temp);
    QString error;
    {
        // The named connection is created inside this block so that `db` and `q` are destroyed
        // before removeDatabase releases the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("master"));
        db.setDatabaseName(temp);
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery q(db);
            // Statements run in file order, and the first failure stops the run. The error quotes
            // the first 60 characters of the failing statement.
            for (const QString& s : statements) {
                if (!q.exec(s)) {
                    error = q.lastError().text() + QStringLiteral(" in: ") + s.left(60);
                    break;
                }
            }
            // The query is released before the close, so nothing still uses the connection when it
            // closes.
            q = QSqlQuery();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("master"));
    if (!error.isEmpty()) {
        QFile::remove(temp);
        return Fail(error);
    }
    // QFile::rename does not replace an existing file, so the old output is removed first. On any
    // earlier error, `out` is left untouched.
    QFile::remove(out);
    if (!QFile::rename(temp, out))
        return Fail(QStringLiteral("cannot write %1").arg(out));
    return 0;
}
