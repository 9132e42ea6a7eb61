#include "app/mdifrm.h"

#include "app/frmbsmnu.h"
#include "app/frmoldstudy.h"
#include "app/frmstart.h"
#include "app/mdichild.h"
#include "app/commandtable.h"
#include "app/shell.h"
#include "app/shellart.h"
#include "common/helpers.h"
#include "common/ui/formhelpers.h"
#include "platform/messages.h"
#include "platform/settings.h"
#include "common/ui/twips.h"
#include "engine/calculate.h"
#include "engine/engineui.h"
#include "project/forms/projectcommands.h"
#include "project/forms/services.h"
#include "project/forms/shellview.h"
#include "project/projectstate.h"
#include "project/workfile.h"
#include "platform/regularfile.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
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

QString MainWindowCaption()
{
    QString caption =
        QStringLiteral("< Duvalon Professional > - SOFTWARE FOR THE CALCULATION OF REGRIGERANT PIPING SYSTEM");
    const QString publisher = SuiteSettings().value(QStringLiteral("Shell/Publisher")).toString().trimmed();
    if (!publisher.isEmpty())
        caption += QStringLiteral(" - ") + publisher;
    return caption;
}

namespace {

// The shell's intents, carried out on the main window and the forms it holds.
class MainWindowShellView : public ShellView
{
public:
    explicit MainWindowShellView(MDIFrm* main) : m_main(main) {}

    void setToolbarVisible(bool v) override { m_main->ShowToolbar(v); }
    void dockToolbar(bool bottom) override { m_main->DockToolbar(bottom); }
    double toolbarHeightTwips() const override { return m_main->ToolbarHeightTwips(); }
    void setToolbarEnabled(bool enabled) override { m_main->SSPanelD->setEnabled(enabled); }
    QWidget* mainWindow() const override { return m_main; }
    void addChildForm(QWidget* form) override { m_main->AddChildForm(form, true); }
    void unloadStartForm() override { m_main->UnloadStartForm(); }
    bool hasMenuForm() const override { return Forms().Menu; }
    void showMenuForm() override { onMenu([](FrmBsMnu* m) { m->ShowAgain(); }); }
    void setMenuFormVisible(bool v) override { onMenu([v](FrmBsMnu* m) { m->SetShown(v); }); }
    void setResultsButtonVisible(bool v) override { onMenu([v](FrmBsMnu* m) { m->SetResultsButtonVisible(v); }); }
    void setProblemLabelVisible(bool v) override { onMenu([v](FrmBsMnu* m) { m->SetProblemLabelVisible(v); }); }
    bool problemLabelVisible() const override { return Forms().Menu && Forms().Menu->ProblemLabelShown(); }
    void showCalcButtonForState() override { onMenu([](FrmBsMnu* m) { m->ShowCalcButtonForState(); }); }
    void showProjectState() override { onMenu([](FrmBsMnu* m) { m->ShowProjectState(); }); }
    void setWaitLabelsVisible(bool v) override { onMenu([v](FrmBsMnu* m) { m->SetWaitLabelsVisible(v); }); }
    void hideTitleBoxes() override { onMenu([](FrmBsMnu* m) { m->HideTitleBoxes(); }); }
    void hideTitleLabel() override { onMenu([](FrmBsMnu* m) { m->HideTitleLabel(); }); }
    void hideTitleButton() override { onMenu([](FrmBsMnu* m) { m->HideTitleButton(); }); }
    void lockTitleBox() override { onMenu([](FrmBsMnu* m) { m->LockTitleBox(); }); }
    QString titleBoxText() const override { return Forms().Menu ? Forms().Menu->TitleBoxText() : QString(); }
    void setTitleBoxText(const QString& text) override { onMenu([&text](FrmBsMnu* m) { m->SetTitleBoxText(text); }); }
    void openTitleForTyping() override { onMenu([](FrmBsMnu* m) { m->OpenTitleForTyping(); }); }
    std::optional<QPoint> menuFormTopLeft() const override
    {
        FrmBsMnu* m = Forms().Menu;
        if (!m || !m->isVisible())
            return std::nullopt;
        return m->mapToGlobal(QPoint(0, 0));
    }
    void closeMenuForm() override { onMenu([](FrmBsMnu* m) { m->Unload(true); }); }
    void calculateNetwork(ProjectState& st) override
    {
        if (FrmBsMnu* m = Forms().Menu) {
            m->RunCalculation(st);
            return;
        }
        HeadlessEngineUi ui;
        CalculateNetwork(st, ui);
    }

private:
    template <class F>
    void onMenu(F f)
    {
        if (FrmBsMnu* m = Forms().Menu)
            f(m);
    }

    MDIFrm* m_main;
};

} // namespace

MDIFrm::MDIFrm(QWidget* parent) : QMainWindow(parent), m_view(std::make_unique<MainWindowShellView>(this))
{
    setObjectName(QStringLiteral("MDIFrm"));
    setWindowTitle(MainWindowCaption());
    setWindowIcon(ProgramIcon());
    setContextMenuPolicy(Qt::NoContextMenu);

    MdiArea = new QMdiArea(this);
    MdiArea->setObjectName(QStringLiteral("MDIClient"));
    MdiArea->setBackground(QGuiApplication::palette().brush(QPalette::Dark));
    MdiArea->viewport()->installEventFilter(this);
    setCentralWidget(MdiArea);
    connect(MdiArea, &QMdiArea::subWindowActivated, this, &MDIFrm::childActivated);

    buildToolbar();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, [this] { LblWatch_D->setText(QTime::currentTime().toString()); });

    Forms().Main = this;
    SetProgramShellView(m_view.get());
}

MDIFrm::~MDIFrm()
{
    // The area deactivates its children while it is destroyed: no menu bar of this
    // half-destroyed window may be rebuilt then.
    if (MdiArea)
        disconnect(MdiArea, nullptr, this, nullptr);
    RemoveProgramShellView(m_view.get());
}

double MDIFrm::ToolbarHeightTwips() const
{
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
    connect(ChkSound, &QCheckBox::clicked, this,
            [this] { ProgramServices().state().SoundOn = ChkSound->isChecked() ? qint16(-1) : qint16(0); });
    SSPanelD->addWidget(ChkSound);

    SSCmd_Center = qobject_cast<QToolButton*>(AddToolbarButtons(SSPanelD, {Item(CenterForm)}, this).value(CenterForm));
    connect(SSCmd_Center, &QToolButton::clicked, this, [this] { SSCmd_Center_Click(); });

    LblWatch_D = new QLabel(SSPanelD);
    LblWatch_D->setObjectName(QStringLiteral("LblWatch_D"));
    LblWatch_D->hide();

    SSPanelD->hide();
}

void MDIFrm::Form_Load()
{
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
    Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (closeBox)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    QMdiSubWindow* sub = MdiArea->addSubWindow(form, flags);
    if (auto* start = qobject_cast<FrmStart*>(form))
        connect(start, &FrmStart::menuFormWanted, this, &MDIFrm::OpenMenuForm);
    sub->setObjectName(form->objectName() + QStringLiteral("_Frame"));
    sub->setWindowIcon(ProgramIcon());
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setOption(QMdiSubWindow::RubberBandResize, false);
    sub->adjustSize();
    sub->setFixedSize(sub->sizeHint());
    return sub;
}

void MDIFrm::OpenMenuForm()
{
    const Services& sv = ProgramServices();
    ProjectState& st = sv.state();
    if (st.MenuShown != 0 || Forms().Menu)
        return;
    if (FrmStart* start = Forms().Start)
        start->ShowPleaseWait();

    RefreshAppFolder(st);
    const QString path = WorkFilePath();
    if (CheckFileExists(path) == -1) {
        const qint64 length = QFileInfo(path).size();
        qint64 records = length / 470;
        if (length == 0)
            QFile::remove(path);
        if (length % 470 != 0)
            records = 0;
        if (records != 0) {
            RegularFile probe(path);
            if (probe.open(QIODevice::ReadOnly)) {
                probe.close();
                FrmOldStudy question(sv, this);
                question.exec();
            } else {
                MsgBox(QStringLiteral("!! An unfinished Project was found, but its Work File cannot be read !!")
                           + QLatin1Char('\r') + QFileInfo(path).fileName() + QLatin1String(": ") + probe.errorString(),
                       MsgStop, QStringLiteral("!! ATTENTION !!"));
                st.ReviveOldStudy = 0;
            }
        }
    }

    auto* menu = new FrmBsMnu(sv);
    QMdiSubWindow* sub = AddChildForm(menu, true);
    menu->Form_Load();
    sub->show();
    MdiArea->setActiveSubWindow(sub);
}

void MDIFrm::UnloadStartForm()
{
    FrmStart* start = Forms().Start;
    if (!start)
        return;
    Forms().Start = nullptr;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(start->parentWidget())) {
        sub->hide();
        sub->deleteLater();
    } else {
        start->hide();
        start->deleteLater();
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
    const qint16 offset = qint16(qRound(ToolbarHeightTwips()));
    QWidget* active = QApplication::activeWindow();
    if (active && active != this) {
        CenterFormWithOffsets(active, offset);
        return;
    }
    if (QMdiSubWindow* sub = MdiArea->activeSubWindow())
        CenterFormWithOffsets(sub->widget(), offset);
}

void MDIFrm::refreshMenus()
{
    menuBar()->clear();
    QMdiSubWindow* sub = MdiArea->activeSubWindow();
    if (!sub)
        return;
    if (auto* owner = dynamic_cast<MdiMenuOwner*>(sub->widget()))
        for (QMenu* m : owner->barMenus())
            menuBar()->addMenu(m);
}

void MDIFrm::childActivated(QMdiSubWindow* sub)
{
    refreshMenus();
    if (!sub)
        return;
    if (auto* menu = qobject_cast<FrmBsMnu*>(sub->widget()))
        menu->Form_Activate();
}

bool MDIFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MdiArea->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton && !MdiArea->viewport()->childAt(me->position().toPoint())) {
            OpenMenuForm();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MDIFrm::closeEvent(QCloseEvent* e)
{
    if (FrmBsMnu* menu = Forms().Menu) {
        if (menu->Unload(false))
            e->accept();
        else
            e->ignore();
        return;
    }
    // Only the start form is up: the program simply ends, leaving the work files.
    e->accept();
    EndProgram();
}
