/*
 * The start form, a sunken child of the main window, shows a logo, a framed title label and three
 * menus that the main window puts in its own menu bar through barMenus. Form_Load centres it and
 * gets rid of the splash form. ShowPleaseWait recolours and redraws the label at once. The
 * Projects command does nothing while MenuShown is -1; otherwise it emits menuFormWanted, which
 * the main window answers. Exit goes through EndProgram. The services are held by value and are
 * the program's unless others are given.
 */
#include "app/frmstart.h"

#include "common/ui/formhelpers.h"
#include "app/frmtitle.h"
#include "app/shell.h"
#include "app/shellart.h"
#include "project/projectstate.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

// Delegates to the main constructor with the program-wide services.
FrmStart::FrmStart(QWidget* parent) : FrmStart(ProgramServices(), parent) {}

FrmStart::FrmStart(const Services& sv, QWidget* parent) : SunkenForm(parent), m_sv(sv)
{
    setObjectName(QStringLiteral("FrmStart"));
    setWindowTitle(QString());
    FixSizeTwips(this, 10965, 3195);
    SetBackColor(this, BgrColor(0x00808000));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    PlaceTwips(Image1, 180, 180, 3000, 2835);
    Image1->setScaledContents(true);
    // The pixmap is made at the label's size, so PlaceTwips has to run first. setScaledContents
    // keeps the picture fitted if the label is resized.
    Image1->setPixmap(LogoPicture(Image1->size()));
    Image1->setFrameShape(QFrame::Box);

    Label1 = new QLabel(QStringLiteral("< Duvalon Professional >"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    PlaceTwips(Label1, 3420, 1020, 7320, 1155);
    Label1->setFont(ArialFont(24, true));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFrameShape(QFrame::Box);
    SetColors(Label1, QColor(255, 255, 0), BgrColor(0x00400000));

    Mnu_Projects = new QMenu(QStringLiteral("&Projects"), this);
    Mnu_Projects->setObjectName(QStringLiteral("Mnu_Projects"));
    Mnu_Projects_New = Mnu_Projects->addAction(QStringLiteral("&New Project / Retrieve an Existing Project"));
    Mnu_Projects_New->setObjectName(QStringLiteral("Mnu_Projects_New"));
    Mnu_Projects_New->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(Mnu_Projects_New, &QAction::triggered, this, &FrmStart::NewProjectCommand);

    // An empty menu between the two, as a spacer.
    Mnu_Nothing = new QMenu(QStringLiteral("     "), this);
    Mnu_Nothing->setObjectName(QStringLiteral("Mnu_Nothing"));
    Mnu_Nothing->setEnabled(false);

    Mnu_Quit = new QMenu(QStringLiteral("&Exit Program"), this);
    Mnu_Quit->setObjectName(QStringLiteral("Mnu_Quit"));
    Mnu_Quit_Exit = Mnu_Quit->addAction(QStringLiteral("&Exit"));
    Mnu_Quit_Exit->setObjectName(QStringLiteral("Mnu_Quit_Exit"));
    Mnu_Quit_Exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    connect(Mnu_Quit_Exit, &QAction::triggered, this, &FrmStart::ExitCommand);
}

QList<QMenu*> FrmStart::barMenus() const
{
    // The order here is the order in the menu bar, with the disabled spacer in the middle.
    return {Mnu_Projects, Mnu_Nothing, Mnu_Quit};
}

void FrmStart::Form_Load()
{
    CenterFormWithOffsets(this);
    // Title may be null if no splash form exists any more; in that case only the centring happens.
    if (FrmTitle* title = Forms().Title) {
        title->close();
        // A title that deletes itself on close needs nothing more. Any other title is only hidden
        // by close, so it is scheduled for deletion here.
        if (!title->testAttribute(Qt::WA_DeleteOnClose))
            title->deleteLater();
    }
}

void FrmStart::ShowPleaseWait()
{
    SetColors(Label1, QColor(255, 255, 0), BgrColor(0x000000C0));
    Label1->setText(QStringLiteral("... Please Wait ..."));
    // repaint draws the label at once instead of waiting for the event loop, so the text shows
    // even while long work keeps the loop busy.
    Label1->repaint();
}

void FrmStart::NewProjectCommand()
{
    // A MenuShown of -1 makes the command a no-op.
    if (m_sv.state().MenuShown == -1)
        return;
    // The same road as a click on the main window's empty background, revive question
    // included: the main window that holds this form answers the request.
    Q_EMIT menuFormWanted();
}

void FrmStart::ExitCommand()
{
    // EndProgram runs the installed end handler if there is one, and otherwise quits the event
    // loop.
    EndProgram();
}
