/*
 * Implements the test helpers: a temporary folder that serves as the program folder by setting
 * DUVALON_APP_FOLDER while it lives, file reading and copying into it, a message service that
 * records boxes and answers them, a child-process environment and a sqlite3 runner. Each fixture
 * saves the setting it replaces when it is built and puts it back when it is destroyed, so nested
 * fixtures must end in reverse order of creation.
 */
#include "testsupport.h"

#include "platform/singleinstance.h"

#include <QDir>
#include <QProcess>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>

TempProgramFolder::TempProgramFolder()
{
    // Read before it is replaced; m_hadPrevious tells an unset variable from one set empty, so the
    // destructor can unset rather than empty it.
    m_hadPrevious = qEnvironmentVariableIsSet("DUVALON_APP_FOLDER");
    m_previous = qgetenv("DUVALON_APP_FOLDER");
    // If the temporary folder could not be made, the variable stays as it was and isValid() is
    // false.
    if (m_dir.isValid())
        qputenv("DUVALON_APP_FOLDER", QFile::encodeName(m_dir.path()));
}

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool CopyShippedTables(const TempProgramFolder& folder)
{
    const QDir bin(QStringLiteral(DUVALON_PROGRAM_DIR));
    const QStringList names =
        bin.entryList({QStringLiteral("*.RPT"), QStringLiteral("*.tbl"), QStringLiteral("*.TBL"), QStringLiteral("MTOE*"),
                       QStringLiteral("Material.mtr"), QStringLiteral("Viscosity.csv")},
                      QDir::Files);
    // No matching file means the build's folder holds no tables; this returns false rather than
    // reporting an empty copy as success.
    if (names.isEmpty())
        return false;
    // QFile::copy does not overwrite, so copying twice into one folder fails on the second run.
    for (const QString& n : names)
        if (!QFile::copy(bin.filePath(n), folder.file(n)))
            return false;
    return true;
}

TempProgramFolder::~TempProgramFolder()
{
    // The sockets the programs listened on for later starts: a program the test killed leaves
    // its own in the temporary folder.
    for (const char* program : {"Duvalon", "KANALDEX", "Kryons"})
        QLocalServer::removeServer(LaterInstanceServerName(QString::fromLatin1(program), path()));
    if (m_hadPrevious)
        qputenv("DUVALON_APP_FOLDER", m_previous);
    else
        qunsetenv("DUVALON_APP_FOLDER");
}

QString TempProgramFolder::path() const
{
    return m_dir.path() + QLatin1Char('/');
}

QString TempProgramFolder::file(const QString& name) const
{
    return path() + name;
}

bool TempProgramFolder::write(const QString& name, const QByteArray& data) const
{
    const QString target = file(name);
    // Makes any folders in the name first, so a name such as "sub/x" can be written.
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile f(target);
    // A short write counts as a failure, as does a file that cannot be opened.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

bool TempProgramFolder::copyFixture(const QString& relative, const QString& name) const
{
    // The fixtures folder tests/data, named by the build (a compiler cache may leave
    // __FILE__ relative to the build folder, so it is not used for this).
    const QString data = QStringLiteral(DUVALON_TEST_DATA) + QStringLiteral("/");
    QFile source(QDir::cleanPath(data + relative));
    if (!source.open(QIODevice::ReadOnly))
        return false;
    return write(name, source.readAll());
}

MessageCapture::MessageCapture()
    : m_previous(CurrentMessageService())
{
    // The auto-answer is saved and unset so every box reaches show(); the destructor sets it again
    // only if it was set.
    m_hadAutoAnswer = qEnvironmentVariableIsSet("DUVALON_AUTO_ANSWER");
    m_autoAnswer = qgetenv("DUVALON_AUTO_ANSWER");
    qunsetenv("DUVALON_AUTO_ANSWER");
    SetMessageService(this);
}

MessageCapture::~MessageCapture()
{
    SetMessageService(m_previous);
    if (m_hadAutoAnswer)
        qputenv("DUVALON_AUTO_ANSWER", m_autoAnswer);
}

void MessageCapture::clear()
{
    m_boxes.clear();
    m_beeps = 0;
    m_sounds.clear();
    m_events.clear();
}

int MessageCapture::show(const QString& text, int style, const QString& title)
{
    // Each box is recorded first. A queued answer wins, then m_yesNo for Yes/No styles, then Ok
    // for one-button styles. Example: after answerNext(AnswerYes), the first Yes/No box gets Yes
    // and the next gets m_yesNo.
    m_boxes << Box{text, style, title};
    m_events << QStringLiteral("BOX|%1|%2").arg(title, text);
    if (!m_queue.isEmpty())
        return m_queue.takeFirst();
    if (MessageAsksYesNo(style))
        return m_yesNo;
    return MessageButtons(style) == 1 ? AnswerOk : DefaultAnswerFor(style);
}

void MessageCapture::beep()
{
    ++m_beeps;
    m_events << QStringLiteral("BEEP");
}

void MessageCapture::playSound(const QString& path)
{
    m_sounds << path;
    m_events << QStringLiteral("SOUND|") + path;
}

QProcessEnvironment ProgramEnvironment(const TempProgramFolder& folder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DUVALON_APP_FOLDER"), folder.path());
    env.insert(QStringLiteral("DUVALON_MESSAGE_LOG"), folder.file(QStringLiteral("messages.log")));
    env.insert(QStringLiteral("DUVALON_AUTO_ANSWER"), QStringLiteral("NO"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

QString Sqlite3(const QString& db, const QString& sql)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {db, sql});
    // A timeout after 30 s or a nonzero exit returns the failure text with sqlite3's error output,
    // so a comparison shows the reason.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<sqlite3 failed: %1>").arg(QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}
