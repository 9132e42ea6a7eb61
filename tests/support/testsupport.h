#pragma once
// Small headless helpers for the tests: a temporary program folder and a message
// service that records every box, beep and sound and answers as told.
#include "platform/messages.h"

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A fresh temporary folder made the program folder (DUVALON_APP_FOLDER) for the
// fixture's lifetime; the previous setting is put back afterwards.
class TempProgramFolder
{
public:
    TempProgramFolder();
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    // The folder with a trailing "/".
    QString path() const;
    // The path of `name` in the folder.
    QString file(const QString& name) const;
    // Writes a file into the folder (folders on the way are made); false on failure.
    bool write(const QString& name, const QByteArray& data) const;
    // Copies the fixture tests/data/<relative> into the folder under `name`.
    bool copyFixture(const QString& relative, const QString& name) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};

// The whole content of a file, or empty when it cannot be read.
QByteArray FileBytes(const QString& path);

// Copies the shipped data of the build's program folder (tube, refrigerant, fittings and
// oil-return tables, "Material.mtr", "Viscosity.csv") into `folder`; false when there are
// none or a copy fails.
bool CopyShippedTables(const TempProgramFolder& folder);

// The environment of one of the suite's programs started by a test on `folder`: the folder as
// its program folder, every message box logged to "messages.log" there and answered No, the
// offscreen platform.
QProcessEnvironment ProgramEnvironment(const TempProgramFolder& folder);

// Runs the sqlite3 shell on `db` (a reader of the file independent of the program): its
// output, trimmed, or a text starting "<sqlite3 failed" when it could not run.
QString Sqlite3(const QString& db, const QString& sql);

// Records every box, beep and sound. Boxes are answered from the queue given by
// answerNext(), else with the default answer (AnswerYes / AnswerNo / AnswerOk as set).
// Installed for its lifetime; the previous service comes back afterwards. While it is
// installed, DUVALON_AUTO_ANSWER is unset so that every box reaches it.
class MessageCapture : public MessageService
{
public:
    struct Box {
        QString text;
        int style = 0;
        QString title;
    };

    MessageCapture();
    ~MessageCapture() override;
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    // Answers the next boxes in this order.
    void answerNext(int answer) { m_queue << answer; }
    // The answer of a Yes/No box when the queue is empty (AnswerNo unless set).
    void setYesNoAnswer(int answer) { m_yesNo = answer; }

    const QList<Box>& boxes() const { return m_boxes; }
    int beeps() const { return m_beeps; }
    const QStringList& sounds() const { return m_sounds; }
    // Everything in order: "BOX|title|text", "BEEP", "SOUND|path".
    const QStringList& events() const { return m_events; }
    void clear();

    int show(const QString& text, int style, const QString& title) override;
    void beep() override;
    void playSound(const QString& path) override;

private:
    MessageService* m_previous = nullptr;
    QByteArray m_autoAnswer;
    bool m_hadAutoAnswer = false;
    QList<int> m_queue;
    int m_yesNo = AnswerNo;
    QList<Box> m_boxes;
    int m_beeps = 0;
    QStringList m_sounds;
    QStringList m_events;
};
