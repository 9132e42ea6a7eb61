// duvalon_clientnav NAMES.txt OUT.NAV: the shipped project-manager list, one record per
// non-empty line of NAMES.txt (UTF-8), stored with the built-in list key and no password.
#include "printing/core/clientlist.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // args.at(0) is the program itself, so exactly two operands are needed; any other count prints
    // the usage and exits with 1.
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: duvalon_clientnav NAMES.txt OUT.NAV\n");
        return 1;
    }
    QFile in(args.at(1));
    // Text mode turns CR LF into LF, so readLine returns lines without a stray carriage return.
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    QStringList names;
    QTextStream text(&in);
    while (!text.atEnd()) {
        const QString line = text.readLine().trimmed();
        // Lines are trimmed first, so blank lines and lines whose first non-space character is #
        // are dropped; each kept name is cut to kClientNameWidth characters.
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            names.append(line.left(kClientNameWidth));
    }
    if (names.isEmpty()) {
        std::fprintf(stderr, "%s holds no name\n", qPrintable(args.at(1)));
        return 1;
    }
    QString error;
    if (!WriteClientList(args.at(2), names, DefaultClientListKey(), &error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(args.at(2)), qPrintable(error));
        return 1;
    }
    return 0;
}
