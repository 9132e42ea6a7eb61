#include "app/frmtitle.h"

#include "common/ui/formhelpers.h"
#include "common/ui/formbase.h"
#include "app/shell.h"
#include "app/shellart.h"
#include "common/helpers.h"
#include "common/systemhelpers.h"
#include "project/forms/services.h"
#include "project/forms/shellview.h"
#include "project/programfolder.h"
#include "platform/messages.h"
#include "platform/singleinstance.h"

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

void BringProgramForward()
{
    QWidget* window = ProgramServices().shell().mainWindow();
    if (!window)
        window = Forms().Title;
    if (QWidget* modal = QApplication::activeModalWidget())
        window = modal;
    if (!window)
        return;
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

FrmTitle::FrmTitle(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmTitle"));
    setWindowTitle(QStringLiteral("Duvalon"));
    setWindowIcon(ProgramIcon());
    FixSizeTwips(this, 8505, 5445);

    Cmd_Graphic = new QPushButton(this);
    Cmd_Graphic->setObjectName(QStringLiteral("Cmd_Graphic"));
    Cmd_Graphic->setGeometry(rect().adjusted(1, 1, -1, -1));
    Cmd_Graphic->setFocusPolicy(Qt::NoFocus);
    const QSize pictureSize = Cmd_Graphic->size() - QSize(8, 8);
    Cmd_Graphic->setIcon(QIcon(SplashPicture(pictureSize)));
    Cmd_Graphic->setIconSize(pictureSize);
    connect(Cmd_Graphic, &QPushButton::clicked, this, &FrmTitle::setClicked);
}

void FrmTitle::setClicked()
{
    Clicked = -1;
    Q_EMIT clicked();
}

void FrmTitle::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        setClicked();
    QWidget::mouseReleaseEvent(e);
}

void FrmTitle::paintEvent(QPaintEvent*)
{
    // The fixed single border of the form.
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool FrmTitle::Form_Load()
{
    // The program folder: shipped tables it lacks copied in; a folder that cannot be
    // written is said once here, with its name and the cause.
    const ProgramFolderReport folder = PrepareSuiteProgramFolder();
    TellProgramFolderProblems(folder);
    QString lockProblem;
    bool stopped = false;
    const bool locked = AcquireSingleInstance(QStringLiteral("Duvalon"), &lockProblem, nullptr, &stopped);
    // A file in the lock's place that is no lock, a lock of a program that stopped that cannot
    // be replaced, or a lock that cannot be made in a folder that can be written (a folder that
    // cannot is said already): said with the file's name.
    if (!lockProblem.isEmpty() && (!locked || stopped || folder.writable))
        MsgBox(lockProblem, locked ? MsgExclamation : MsgStop, QStringLiteral("A T T E N T I O N"));
    if (!locked && !lockProblem.isEmpty())
        return false;
    if (!locked) {
        // The running instance comes to the front, and this one says why it ends.
        CallRunningInstance(QStringLiteral("Duvalon"));
        MsgBox(QStringLiteral("< Duvalon Pro > is already RUNNING !"), MsgStop, QStringLiteral("A T T E N T I O N"));
        return false;
    }
    ListenForLaterInstances(QStringLiteral("Duvalon"), QCoreApplication::instance(), BringProgramForward);
    CenterFormWithOffsets(this);
    LearnSeparators();
    return true;
}

bool FrmTitle::WaitForClick(int milliseconds)
{
    if (Clicked != -1 && milliseconds > 0) {
        QEventLoop loop;
        QTimer timeout;
        timeout.setSingleShot(true);
        connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
        const auto c = connect(this, &FrmTitle::clicked, &loop, &QEventLoop::quit);
        timeout.start(milliseconds);
        loop.exec();
        disconnect(c);
    }
    const bool byClick = Clicked == -1;
    Clicked = 0;
    return byClick;
}

void FrmTitle::Form_Activate()
{
    WaitForClick();
    QString logProblem;
    if (!LogInstalledProgram(QStringLiteral("Duvalon"), QStringLiteral("DUVALON.EXE"), &logProblem)
        && !logProblem.isEmpty())
        MsgBox(logProblem, MsgExclamation, QStringLiteral("A T T E N T I O N"));
    Q_EMIT finished();
}
