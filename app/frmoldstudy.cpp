/*
 * Builds the modal revive question on a 7200×4680-twip form: a heading, the centred explanation
 * lines, the logo, YES and NO labels each above an icon button, a product label and a hidden wait
 * label. The buttons, and left clicks on the YES and NO labels caught by the event filter, lead to
 * AnswerYes or AnswerNo. These write -1 or 0 into ReviveOldStudy in the services' state, set
 * m_answered and end the dialog. Until m_answered is set, reject and closeEvent refuse to end it.
 * Each time it is shown, the form centres itself and records its left edge in FormLeftPos.
 */
#include "app/frmoldstudy.h"

#include "app/shell.h"
#include "app/shellart.h"
#include "common/ui/formhelpers.h"
#include "common/ui/twips.h"
#include "project/projectstate.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

namespace {

const int kFormWidth = 7200;
const int kFormHeight = 4680;

} // namespace

QStringList FrmOldStudy::ExplanationLines()
{
    const struct
    {
        const char* text;
        int extra;
    } lines[] = {
        {"On the Hard Disk of your System,", 6},
        {"an Old Not Finished Study of < Duvalon >, has been found.", 0},
        {"< Duvalon > can < revive > this Study.", 1},
        {"DO YOU WANT TO DO THIS TASK ?", 10},
        {"... If you chose < NO >, the Study will be lost FOREVER ! ...", 4},
    };
    // w is the length of the longest line, 61 characters for the last one; qstrlen counts bytes,
    // which equals characters for these Latin-1 texts.
    qsizetype w = 0;
    for (const auto& l : lines)
        w = qMax(w, qsizetype(qstrlen(l.text)));
    QStringList out;
    for (const auto& l : lines) {
        const QString text = QString::fromLatin1(l.text);
        // Equal blanks go on both sides, and extra then pushes the text right. For "DO YOU WANT TO
        // DO THIS TASK ?" (29 characters), side is (61-29)/2 = 16, so the line is 16+10 blanks,
        // the text and 16 blanks, 71 characters. An odd difference loses one blank to integer
        // division.
        const QString side((w - text.size()) / 2, QLatin1Char(' '));
        out << side + QString(l.extra, QLatin1Char(' ')) + text + side;
    }
    return out;
}

FrmOldStudy::FrmOldStudy(QWidget* parent) : FrmOldStudy(ProgramServices(), parent) {}

FrmOldStudy::FrmOldStudy(const Services& sv, QWidget* parent)
    : SunkenDialog(parent, TitleBarFlags(TitleBar::NoControlBox)), m_sv(sv)
{
    setObjectName(QStringLiteral("FrmOldStudy"));
    setWindowTitle(QStringLiteral(" ... An Old Project has been found in Hard Disk ..."));
    setModal(true);
    FixSizeTwips(this, kFormWidth, kFormHeight);

    Label1 = new QLabel(QStringLiteral("... ATTENTION : OLD PROJECT IN HARD DISK ..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(ArialFont(12, true));
    Label1->setAlignment(Qt::AlignCenter);
    SetColors(Label1, QColor(255, 255, 0), BgrColor(0x000000C0));
    PlaceTwips(Label1, 120, 120, 6960, 420);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    // A monospace font makes each blank as wide as a letter, so the padding actually centres the
    // lines.
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSizeF(8);
    List1->setFont(mono);
    List1->addItems(ExplanationLines());
    // The list is display only: no selection and no focus, so it never takes keys meant for the
    // buttons.
    List1->setSelectionMode(QAbstractItemView::NoSelection);
    List1->setFocusPolicy(Qt::NoFocus);
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    List1->setTextElideMode(Qt::ElideNone); // the centring blanks may run past the edge
    PlaceTwips(List1, 120, 660, 6960, 1500);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    PlaceTwips(Image1, 120, 2340, 2100, 1500);
    Image1->setScaledContents(true);
    // The pixmap is requested at the size PlaceTwips has just given the label, so this line must
    // follow the placement.
    Image1->setPixmap(LogoPicture(Image1->size()));

    Label2 = new QLabel(QStringLiteral("YES"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(ArialFont(12, true));
    Label2->setAlignment(Qt::AlignCenter);
    // The text keeps its colour while auto-fill is off, so the label shows the form's own
    // background.
    SetColors(Label2, QColor(0, 128, 0), palette().color(QPalette::Window));
    Label2->setAutoFillBackground(false);
    PlaceTwips(Label2, 2880, 2340, 1320, 330);

    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setIcon(ButtonIcon(QStringLiteral("yes")));
    Command1->setIconSize(QSize(40, 40));
    // YES is the default button, so Enter answers yes; NO never becomes the default even when it
    // has the focus.
    Command1->setDefault(true);
    Command1->setAutoDefault(true);
    PlaceTwips(Command1, 2880, 2700, 1320, 900);

    Label3 = new QLabel(QStringLiteral("NO"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(ArialFont(12, true));
    Label3->setAlignment(Qt::AlignCenter);
    SetColors(Label3, QColor(192, 0, 0), palette().color(QPalette::Window));
    Label3->setAutoFillBackground(false);
    PlaceTwips(Label3, 4680, 2340, 1320, 330);

    Command2 = new QPushButton(this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setIcon(ButtonIcon(QStringLiteral("no")));
    Command2->setIconSize(QSize(40, 40));
    Command2->setAutoDefault(false);
    PlaceTwips(Command2, 4680, 2700, 1320, 900);

    Label4 = new QLabel(QStringLiteral("< Duvalon Professional >"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setFont(ArialFont(10, true));
    Label4->setAlignment(Qt::AlignCenter);
    SetColors(Label4, QColor(255, 255, 0), BgrColor(0x00400000));
    PlaceTwips(Label4, 2400, 3720, 4680, 360);

    Lbl_Wait = new QLabel(QStringLiteral("... Please Wait ..."), this);
    Lbl_Wait->setObjectName(QStringLiteral("Lbl_Wait"));
    Lbl_Wait->setFont(ArialFont(10, true));
    Lbl_Wait->setAlignment(Qt::AlignCenter);
    SetColors(Lbl_Wait, QColor(255, 255, 0), BgrColor(0x000000C0));
    PlaceTwips(Lbl_Wait, 2400, 4170, 4680, 330);
    // Stays hidden until AnswerYes shows it.
    Lbl_Wait->hide();

    connect(Command1, &QPushButton::clicked, this, &FrmOldStudy::AnswerYes);
    connect(Command2, &QPushButton::clicked, this, &FrmOldStudy::AnswerNo);
    // The filter turns the YES and NO labels into click targets with the same effect as the
    // buttons below them.
    Label2->installEventFilter(this);
    Label3->installEventFilter(this);
}

void FrmOldStudy::showEvent(QShowEvent* e)
{
    SunkenDialog::showEvent(e);
    // Centred on the screen; the left edge is kept in FormLeftPos (twips).
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect g = screen->geometry();
        // Frame geometry includes the title bar and borders, so the whole window is centred on the
        // screen.
        const int left = (g.width() - frameGeometry().width()) / 2;
        const int top = (g.height() - frameGeometry().height()) / 2;
        move(g.left() + left, g.top() + top);
        // The pixel offset is converted to twips and clamped to the qint16 range before it is
        // stored.
        m_sv.state().FormLeftPos = qint16(qBound(-32768.0, PixelsToTwipsX(left, this), 32767.0));
    }
}

void FrmOldStudy::AnswerYes()
{
    Lbl_Wait->show();
    // repaint paints the wait label at once, before accept hands control back to the caller's next
    // steps.
    Lbl_Wait->repaint();
    m_sv.state().ReviveOldStudy = -1;
    m_answered = true;
    accept();
}

void FrmOldStudy::AnswerNo()
{
    m_sv.state().ReviveOldStudy = 0;
    m_answered = true;
    // done ends the dialog directly with Rejected, without going through the reject override.
    done(QDialog::Rejected);
}

void FrmOldStudy::reject()
{
    // Escape does nothing: the question wants an answer.
    if (m_answered)
        SunkenDialog::reject();
}

void FrmOldStudy::closeEvent(QCloseEvent* e)
{
    // Any close request that comes before an answer is ignored, so the dialog stays open.
    if (m_answered)
        e->accept();
    else
        e->ignore();
}

bool FrmOldStudy::eventFilter(QObject* watched, QEvent* event)
{
    // Only the release of the left button counts, and the event is consumed so the label does
    // nothing else with it.
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Label2) {
            AnswerYes();
            return true;
        }
        if (watched == Label3) {
            AnswerNo();
            return true;
        }
    }
    // All other events and watched objects go to the base filter.
    return SunkenDialog::eventFilter(watched, event);
}
