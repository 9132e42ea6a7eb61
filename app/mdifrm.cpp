/*
 * The main window fills the screen with a QMdiArea that holds the child forms. Whenever the active
 * child changes or a child is removed, the menu bar is rebuilt from that child's barMenus. A left
 * click on the empty area is caught by an event filter and emitted as backgroundClicked. The
 * toolbar is built hidden from the command table. When the window is closed, each child is asked
 * in turn through mainWindowClosing. The window registers itself in Forms().Main, and while it
 * lives it installs its ShellView in the program-wide holder.
 */
#include "app/mdifrm.h"

#include "app/mdichild.h"
#include "app/commandtable.h"
#include "app/shell.h"
#include "app/shellart.h"
#include "common/helpers.h"
#include "common/ui/formhelpers.h"
#include "platform/settings.h"
#include "common/ui/twips.h"
#include "project/forms/services.h"
#include "project/forms/shellview.h"
#include "project/projectstate.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

// The base caption gets " - " and the publisher setting appended, but only when that setting is
// not empty.
QString MainWindowCaption()
{
    QString caption =
        QStringLiteral("< Duvalon Professional > - SOFTWARE FOR THE CALCULATION OF REFRIGERANT PIPING SYSTEM");
    // The value is trimmed, so a setting of blanks only is treated as absent.
    const QString publisher = SuiteSettings().value(QStringLiteral("Shell/Publisher")).toString().trimmed();
    if (!publisher.isEmpty())
        caption += QStringLiteral(" - ") + publisher;
    return caption;
}

MDIFrm::MDIFrm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MDIFrm"));
    setWindowTitle(MainWindowCaption());
    setWindowIcon(ProgramIcon());
    setContextMenuPolicy(Qt::NoContextMenu);
    KeepActivationInProgram(this);

    MdiArea = new QMdiArea(this);
    MdiArea->setObjectName(QStringLiteral("MDIClient"));
    MdiArea->setBackground(QGuiApplication::palette().brush(QPalette::Dark));
    // The filter sits on the viewport because a click on the empty background lands there and not
    // on any child.
    MdiArea->viewport()->installEventFilter(this);
    setCentralWidget(MdiArea);
    // The signal also fires with null when no child is active any more; childActivated handles
    // that case.
    connect(MdiArea, &QMdiArea::subWindowActivated, this, &MDIFrm::childActivated);

    buildToolbar();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Each tick writes the current time into LblWatch_D, which stays hidden.
    connect(Timer1, &QTimer::timeout, this, [this] { LblWatch_D->setText(QTime::currentTime().toString()); });

    // main deletes the window through this pointer after the event loop ends.
    Forms().Main = this;
}

MDIFrm::~MDIFrm()
{
    // The area deactivates its children while it is destroyed: no menu bar of this
    // half-destroyed window may be rebuilt then.
    if (MdiArea)
        disconnect(MdiArea, nullptr, this, nullptr);
    // RemoveProgramShellView clears the holder only if it still points at this view.
    if (m_view)
        RemoveProgramShellView(m_view.get());
}

// The old view is uninstalled before it is destroyed, so the holder never points at freed memory.
// A null view leaves no view installed.
void MDIFrm::SetShellView(std::unique_ptr<ShellView> view)
{
    if (m_view)
        RemoveProgramShellView(m_view.get());
    m_view = std::move(view);
    if (m_view)
        SetProgramShellView(m_view.get());
}

double MDIFrm::ToolbarHeightTwips() const
{
    // A hidden toolbar has no laid-out height, so its size hint stands in until it is shown.
    const int h = SSPanelD->isVisible() ? SSPanelD->height() : SSPanelD->sizeHint().height();
    return PixelsToTwipsY(h, this);
}

void MDIFrm::buildToolbar()
{
    SSPanelD = new QToolBar(this);
    SSPanelD->setObjectName(QStringLiteral("SSPanelD"));
    SSPanelD->setMovable(false);
    SSPanelD->setFloatable(false);
    SSPanelD->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    SSPanelD->setFixedHeight(TwipsToPixelsY(615, this));
    SSPanelD->setIconSize(QSize(28, 28));
    addToolBar(Qt::TopToolBarArea, SSPanelD);

    // The buttons of the command table, in the toolbar's order.
    using enum CommandId;
    // The returned map is keyed by command id. value() gives null for an id that is absent, and
    // qobject_cast gives null for a widget of another type, which is why Title and InsertData are
    // read as push buttons.
    const auto buttons = AddToolbarButtons(
        SSPanelD,
        {Item(NewProjectAndData), Item(Open), Item(SaveAs), Separator("-"), Item(Title), Item(InsertData),
         Separator("-"), Item(IntroData), Item(SuctionLines), Item(DischargeLine), Item(LiquidLines), Item(AirCoolers),
         Separator("-"), Item(PrintData), Item(PrintResults), Separator("-"), Item(Exit), Separator("-")},
        this);
    SSCmdNew = qobject_cast<QToolButton*>(buttons.value(NewProjectAndData));
    SSCmdOpen = qobject_cast<QToolButton*>(buttons.value(Open));
    SSCmdSave = qobject_cast<QToolButton*>(buttons.value(SaveAs));
    CmdThema = qobject_cast<QPushButton*>(buttons.value(Title));
    CmdEnterData = qobject_cast<QPushButton*>(buttons.value(InsertData));
    SSCmdPresG = qobject_cast<QToolButton*>(buttons.value(IntroData));
    SSCmdPresS = qobject_cast<QToolButton*>(buttons.value(SuctionLines));
    SSCmdPresD = qobject_cast<QToolButton*>(buttons.value(DischargeLine));
    SSCmdPresL = qobject_cast<QToolButton*>(buttons.value(LiquidLines));
    SSCmdPresAC = qobject_cast<QToolButton*>(buttons.value(AirCoolers));
    SSCmdPrintD = qobject_cast<QToolButton*>(buttons.value(PrintData));
    SSCmdPrintR = qobject_cast<QToolButton*>(buttons.value(PrintResults));
    SSCmdExit = qobject_cast<QToolButton*>(buttons.value(Exit));

    ChkSound = new QCheckBox(SSPanelD);
    ChkSound->setObjectName(QStringLiteral("ChkSound"));
    ChkSound->setIcon(ButtonIcon(QStringLiteral("sound")));
    ChkSound->setIconSize(QSize(24, 24));
    ChkSound->setToolTip(QStringLiteral(" Sounds On-Off "));
    ChkSound->setChecked(false);
    // A checked box stores -1 in SoundOn, and an unchecked one stores 0.
    connect(ChkSound, &QCheckBox::clicked, this,
            [this] { ProgramServices().state().SoundOn = ChkSound->isChecked() ? qint16(-1) : qint16(0); });
    SSPanelD->addWidget(ChkSound);

    // The centre button is added in its own call so that it comes after the check box, and its
    // click is wired to SSCmd_Center_Click here.
    SSCmd_Center = qobject_cast<QToolButton*>(AddToolbarButtons(SSPanelD, {Item(CenterForm)}, this).value(CenterForm));
    connect(SSCmd_Center, &QToolButton::clicked, this, [this] { SSCmd_Center_Click(); });

    LblWatch_D = new QLabel(SSPanelD);
    LblWatch_D->setObjectName(QStringLiteral("LblWatch_D"));
    LblWatch_D->hide();

    // The toolbar starts hidden and appears only through ShowToolbar.
    SSPanelD->hide();
}

void MDIFrm::Form_Load()
{
    // The clock label is refreshed every 100 ms.
    Timer1->setInterval(100);
    Timer1->start();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    RemoveMaximizeBox(this);
    // The whole screen with the frame inside it: a window manager adds its title bar and
    // borders around the geometry given, so the window is shown maximized, which fits
    // the frame to the screen's free area (the toolbar at the bottom stays on screen).
    showMaximized();
}

QMdiSubWindow* MDIFrm::AddChildForm(QWidget* form, bool closeBox)
{
    // Without closeBox the frame has a title bar only, with no system menu and no close button.
    Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (closeBox)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    QMdiSubWindow* sub = MdiArea->addSubWindow(form, flags);
    sub->setObjectName(form->objectName() + QStringLiteral("_Frame"));
    sub->setWindowIcon(ProgramIcon());
    // Closing the frame deletes it along with the form it holds.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setOption(QMdiSubWindow::RubberBandResize, false);
    sub->adjustSize();
    // The size is fixed at the size hint after adjustSize, and rubber-band resizing is off, so the
    // child cannot be resized.
    sub->setFixedSize(sub->sizeHint());
    return sub;
}

void MDIFrm::RemoveChildForm(QWidget* form)
{
    // When the form sits in a frame, the whole frame goes. deleteLater lets any code still running
    // in the form finish first, and the menu bar is then rebuilt for whichever child is now
    // active.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
        sub->hide();
        sub->deleteLater();
    } else {
        form->hide();
        form->deleteLater();
    }
    refreshMenus();
}

void MDIFrm::ShowToolbar(bool visible)
{
    SSPanelD->setVisible(visible);
}

void MDIFrm::DockToolbar(bool bottom)
{
    const Qt::ToolBarArea area = bottom ? Qt::BottomToolBarArea : Qt::TopToolBarArea;
    // Re-adding a toolbar moves it to the new area. The visibility is saved and restored around
    // the move. isHidden is used instead of isVisible so the saved state is right even before the
    // window is shown.
    if (toolBarArea(SSPanelD) == area)
        return;
    const bool visible = !SSPanelD->isHidden();
    addToolBar(area, SSPanelD);
    SSPanelD->setVisible(visible);
}

bool MDIFrm::ToolbarAtBottom() const
{
    return toolBarArea(SSPanelD) == Qt::BottomToolBarArea;
}

void MDIFrm::SSCmdNew_Click()
{
    RunCommand(CommandId::NewProjectAndData, this);
}

void MDIFrm::SSCmdOpen_Click()
{
    RunCommand(CommandId::Open, this);
}

void MDIFrm::SSCmd_Center_Click()
{
    // The height is rounded to whole twips, so 615.4 becomes 615.
    const qint16 offset = qint16(qRound(ToolbarHeightTwips()));
    QWidget* active = QApplication::activeWindow();
    // A separate active window, such as a dialog, is centred first. Otherwise the active child's
    // form is centred, and nothing happens when there is no active child.
    if (active && active != this) {
        CenterFormWithOffsets(active, offset);
        return;
    }
    if (QMdiSubWindow* sub = MdiArea->activeSubWindow())
        CenterFormWithOffsets(sub->widget(), offset);
}

void MDIFrm::refreshMenus()
{
    // The menus belong to their forms; clearing the bar only drops its entries for them.
    menuBar()->clear();
    QMdiSubWindow* sub = MdiArea->activeSubWindow();
    if (!sub)
        return;
    // A child that is not an MdiChildForm leaves the bar empty.
    if (auto* child = dynamic_cast<MdiChildForm*>(sub->widget()))
        for (QMenu* m : child->barMenus())
            menuBar()->addMenu(m);
}

void MDIFrm::childActivated(QMdiSubWindow* sub)
{
    refreshMenus();
    if (!sub)
        return;
    if (auto* child = dynamic_cast<MdiChildForm*>(sub->widget()))
        child->activatedAsChild();
}

bool MDIFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MdiArea->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        // childAt returns null only over empty background. The release is then consumed so it goes
        // no further.
        if (me->button() == Qt::LeftButton && !MdiArea->viewport()->childAt(me->position().toPoint())) {
            Q_EMIT backgroundClicked();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MDIFrm::closeEvent(QCloseEvent* e)
{
    // Children are asked in subWindowList order. The first Stay or Ended answer decides the
    // outcome, and the remaining children are not asked.
    for (QMdiSubWindow* sub : MdiArea->subWindowList()) {
        auto* child = dynamic_cast<MdiChildForm*>(sub->widget());
        if (!child)
            continue;
        switch (child->mainWindowClosing()) {
        case MdiChildForm::CloseAnswer::Stay:
            e->ignore();
            return;
        case MdiChildForm::CloseAnswer::Ended:
            e->accept();
            return;
        case MdiChildForm::CloseAnswer::NotMine:
            break;
        }
    }
    // No child owns the program's end (only the start form is up): the program simply
    // ends, leaving the work files.
    e->accept();
    // The close is accepted first and then the program is ended through EndProgram.
    EndProgram();
}
