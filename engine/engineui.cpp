/*
 * HeadlessEngineUi stands in for the calculation's display without any window. Each call is
 * counted or recorded in public fields that a caller reads back afterwards. The error file is read
 * into ErrorLines through ReadErrorFile and then removed.
 */
#include "engine/engineui.h"

#include "engine/textfiles.h"
#include "platform/messages.h"

#include <QFile>

QStringList ReadErrorFile(const QString& path)
{
    QStringList out;
    QVector<QStringList> lines;
    if (!ReadSeqFile(path, lines))
        return out;
    for (const QStringList& items : lines)
        out << (items.isEmpty() ? QString() : items.first());
    return out;
}

void HeadlessEngineUi::setWaitLabelsVisible(bool visible)
{
    WaitLabelsVisible = visible;
    ++WaitLabelChanges;
}

void HeadlessEngineUi::beep(int times)
{
    for (int i = 0; i < times; ++i) {
        ++Beeps;
        if (ForwardToMessageService)
            Beep();
    }
}

void HeadlessEngineUi::showErrorList(const QString& errorFilePath)
{
    ++ErrorListsShown;
    ErrorLines = ReadErrorFile(errorFilePath);
    // Removed after it is read; a later call with the same path finds no file and gives an empty
    // list.
    QFile::remove(errorFilePath);
}

int HeadlessEngineUi::showMessage(const QString& text, int style, const QString& title)
{
    Messages << title + QLatin1Char('|') + text;
    if (MessageIcon(style) == MsgInformation)
        Notices << text;
    else
        Warnings << Messages.last();
    if (ForwardToMessageService)
        return MsgBox(text, style, title);
    // The low four bits of style are compared with MsgYesNo: yes/no boxes answer No, and every
    // other box answers Ok.
    return (style & 0x0F) == MsgYesNo ? AnswerNo : AnswerOk;
}

void HeadlessEngineUi::openReport(const QString& path)
{
    Reports << path;
}

void HeadlessEngineUi::setResultsButtonVisible(bool visible)
{
    ResultsButtonVisible = visible;
}
