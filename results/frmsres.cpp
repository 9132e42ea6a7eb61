#include "results/frmsres.h"

#include "platform/messages.h"
#include "platform/ui/twips.h"
#include "project/projectstate.h"
#include "results/resultshost.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// The picture of the partial-load button: a gauge at part load.
QPixmap PartialPicture(const QSize& size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const int h = size.height();
    const QRectF dial(4, 4, h - 8, h - 8);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(255, 255, 230));
    p.drawEllipse(dial);
    p.setPen(QPen(QColor(200, 0, 0), 3));
    p.drawLine(dial.center(), dial.center() + QPointF(-dial.width() * 0.3, -dial.height() * 0.25));
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(8);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRectF(h, 0, size.width() - h, h), Qt::AlignCenter, QStringLiteral("Partial\nLoad"));
    return pm;
}

} // namespace

FrmSRes::FrmSRes(QWidget* parent)
    : ResultsScreen("FrmSRes", parent)
{
    HeaderLayout l;
    l.CaptionLeft = 120;
    l.CaptionWidth = 5475;
    l.ValueLeft = 5700;
    l.UnitLeft = 7380;
    l.Row6CaptionLeft = 120;
    l.Row6CaptionWidth = 2355;
    l.Text6Left = 2580;
    l.Text6Width = 6012;
    l.Label5IsLabel = true;
    BuildWindow(9375, 8880, QStringLiteral("  SUCTION LINES  (GENERAL DATA)  "), 180, 120, 8775, 2535, l,
                QStringLiteral("REFRIGERANT "));
    LblTotalKryon = MakeTotalsLabel(this, "LblTotalKryon", 0x00008000, 120, 2760, 9135, 255);
    LblDrop = MakeTotalsLabel(this, "LblDrop", 0x00800000, 120, 3120, 9135, 255);
    MakeGrid(780, 3480, 7935, 2895);
    const int lefts[3] = {780, 3660, 6540}, widths[3] = {2175, 2175, 2175};
    MakeButtons(6540, 675, lefts, widths, QStringLiteral("Discharge Line"), QStringLiteral("Liquid Line"));
    CmdPartial = new QPushButton(this);
    CmdPartial->setObjectName(QStringLiteral("CmdPartial"));
    CmdPartial->setToolTip(QStringLiteral(" See Partial Load Data ... "));
    CmdPartial->setGeometry(TwipsToPixelsX(120, this), TwipsToPixelsY(7380, this), TwipsToPixelsX(1695, this),
                            TwipsToPixelsY(795, this));
    const QSize pic(CmdPartial->width() - 10, CmdPartial->height() - 10);
    CmdPartial->setIcon(QIcon(PartialPicture(pic)));
    CmdPartial->setIconSize(pic);
    MakeImage(1980, 7560, 5415, 915);
    MakeWaitLabel(120, 7320, 9135, 255);
    MakeBanner(120, 8520, 9135, 288);
    connect(SSCommand1, &QPushButton::clicked, this, &FrmSRes::SSCommand1_Click);
    connect(SSCommand2, &QPushButton::clicked, this, &FrmSRes::SSCommand2_Click);
    connect(CmdPartial, &QPushButton::clicked, this, &FrmSRes::CmdPartial_Click);
}

bool FrmSRes::Form_Load(QString* error)
{
    ProjectState& st = TheState();
    OpeningSteps();
    results::SuctionResults r;
    if (!results::LoadSuctionResults(st, r, error))
        return false;
    // The design capacity and the tube system's title, worked out from the project, stay
    // in the program state for every later screen and command.
    st.DesignCapacity = r.DesignCapacity;
    st.DesignCapacityText = r.DesignCapacityText;
    st.PipeTypeTitle = r.PipeTypeTitle;
    ShowHeader(r.Header);
    LblTotalKryon->setText(r.TotalCharge);
    LblDrop->setText(r.Drop);
    SetSGridLabels(r.Grid);
    CmdPartial->setVisible(r.PartialButton);
    QCoreApplication::processEvents();
    if (TheResultsHost().ShowMenuForm)
        TheResultsHost().ShowMenuForm(false);
    QCoreApplication::processEvents();
    return true;
}

void FrmSRes::SSCommand1_Click()
{
    CommandSound();
    ShowDischargeScreen(this);
}

void FrmSRes::SSCommand2_Click()
{
    ChooseLiquidScreen();
}

void FrmSRes::CmdPartial_Click()
{
    ProjectState& st = TheState();
    st.PartialFromResults = -1;
    if (TheResultsHost().ShowPartialLoadView)
        TheResultsHost().ShowPartialLoadView(this);
    else
        MsgBox(QStringLiteral("This function is not available in this version."), MsgInformation, QString());
    st.PartialFromResults = 0;
}
