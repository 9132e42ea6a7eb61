// duvalon_datagen TABLES_DIR OUT_DIR
// Writes the shipped data files named in TABLES_DIR/manifest.csv into OUT_DIR.
// Nothing is written unless every table passes its checks. The list "Shipped.lst" of
// the files written goes beside them.

#include "datagen.h"
#include "platform/appfolder.h"
#include "platform/savefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        err << "usage: duvalon_datagen TABLES_DIR OUT_DIR\n";
        return 2;
    }
    QList<GeneratedFile> files;
    QString error;
    if (!PrepareDataFiles(args[1], files, &error)) {
        err << "duvalon_datagen: " << error << "\n";
        return 1;
    }
    const QDir out(args[2]);
    if (!QDir().mkpath(out.absolutePath())) {
        err << "duvalon_datagen: cannot create " << out.absolutePath() << "\n";
        return 1;
    }
    QByteArray list;
    for (const GeneratedFile& f : files) {
        if (!f.write(out.filePath(f.name), &error)) {
            err << "duvalon_datagen: " << f.name << ": " << error << "\n";
            return 1;
        }
        list += f.name.toUtf8() + "\n";
    }
    // The list of the shipped files: a program folder that lacks one of them is seeded
    // from here when a program starts.
    if (!WriteFileAtomically(out.filePath(QLatin1String(ShippedListName)), list, &error)) {
        err << "duvalon_datagen: " << ShippedListName << ": " << error << "\n";
        return 1;
    }
    return 0;
}
