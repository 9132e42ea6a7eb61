#include "app/shell.h"

#include <QCoreApplication>

namespace {

std::function<void()>& EndHandler()
{
    static std::function<void()> handler;
    return handler;
}

QString& CommandLine()
{
    static QString text;
    return text;
}

} // namespace

ShellForms& Forms()
{
    static ShellForms forms;
    return forms;
}

void EndProgram()
{
    if (EndHandler())
        EndHandler()();
    else
        QCoreApplication::exit(0);
}

void SetEndProgramHandler(std::function<void()> handler)
{
    EndHandler() = std::move(handler);
}

void SetCommandLineText(const QString& text)
{
    CommandLine() = text;
}

QString CommandLineText()
{
    return CommandLine();
}

QString ShellVersionText()
{
    return QStringLiteral("2024.02.12");
}
