/*
 * Builds the suction results screen and draws a picture for its partial-load button. On load it
 * fills the screen and stores the design capacity and the tube title in the program state. Its
 * buttons lead to the discharge and liquid screens and, through the results host, to the
 * partial-load view.
 */
#include "results/frmsres.h"

#include "platform/messages.h"
#include "project/projectstate.h"
#include "results/resultshost.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

using CK = ControlKind;
constexpr FontSpec kBold = SansSerif(8.25, true);
constexpr Qt::Alignment kCentre = Qt::AlignCenter;

const ScreenLayout kLayout{9375, 8880, "  SUCTION LINES  (GENERAL DATA)  ", {180, 120, 8775, 2535},
                           HeaderLayout{120, 5475, 5700, 2892, 1572, 7380, 1212, 120, 2355, 2580, 6012, true},
                           "REFRIGERANT ", {780, 3480, 7935, 2895}};

const ControlSpec kControls[] = {
    {"LblTotalKryon", CK::Label, "", {120, 2760, 9135, 255}, kBold, kResultsYellow, kResultsGreen, nullptr, kCentre, BoxFrame},
    {"LblDrop", CK::Label, "", {120, 3120, 9135, 255}, kBold, kResultsYellow, kResultsNavy, nullptr, kCentre, BoxFrame},
    {"SSCommand1", CK::Button, "Discharge Line", {780, 6540, 2175, 675}, Arial(10, true)},
    {"SSCommand2", CK::Button, "Liquid Line", {3660, 6540, 2175, 675}, Arial(10, true)},
    {"SSCommand3", CK::Button, "", {6540, 6540, 2175, 675}},
    // Narrowed so that it stays clear of the picture beside it.
    {"CmdPartial", CK::Button, "", {120, 7380, 1815, 795}, {}, kNoColour, kNoColour, nullptr, {}, 0,
     " See Partial Load Data ... "},
    {"Image1", CK::Label, "", {1980, 7560, 5415, 915}, {}, kNoColour, kNoColour, nullptr, {}, BoxFrame},
    {"LblWait", CK::Label, "... PLEASE WAIT FOR A WHILE ...", {120, 7320, 9135, 255}, SansSerif(9.75, true),
     kResultsYellow, kResultsRed, nullptr, kCentre, Hidden},
    {"TxtProg(1)", CK::LineEdit, kResultsBanner, {120, 8520, 9135, 288}, kBold, kResultsYellow, kResultsNavy, nullptr,
     kCentre, ReadOnly},
};

// The picture of the partial-load button: a gauge at part load.
QPixmap PartialPicture(const QSize& size)
{
    // Draws on a transparent pixmap of the given size. A square of the full height holds the dial,
    // inset 4 pixels each side, with a red needle from its centre up and to the left; the label
    // fills the rest of the width. For a 100×40 size, the dial is 32 pixels across and the text
    // sits in the 60 pixels to its right.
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
    p.setFont(ArialFont(8, true));
    p.setPen(Qt::black);
    p.drawText(QRectF(h, 0, size.width() - h, h), Qt::AlignCenter, QStringLiteral("Partial\nLoad"));
    return pm;
}

} // namespace

FrmSRes::FrmSRes(QWidget* parent)
    : ResultsScreen("FrmSRes", parent)
{
    const ControlMap map = BuildScreen(kLayout, kControls);
    TakeControl(map, CmdPartial, "CmdPartial");
    // The picture is 10 pixels smaller than the button each way, and the icon size is set to match
    // so that it is drawn at the size it was painted.
    const QSize pic(CmdPartial->width() - 10, CmdPartial->height() - 10);
    CmdPartial->setIcon(QIcon(PartialPicture(pic)));
    CmdPartial->setIconSize(pic);
    connect(SSCommand1, &QPushButton::clicked, this, &FrmSRes::SSCommand1_Click);
    connect(SSCommand2, &QPushButton::clicked, this, &FrmSRes::SSCommand2_Click);
    connect(CmdPartial, &QPushButton::clicked, this, &FrmSRes::CmdPartial_Click);
}

bool FrmSRes::Form_Load(QString* error)
{
    ProjectState& st = TheState();
    OpeningSteps();
    results::SuctionResults r;
    // A failed load returns before the state or any label is changed.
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
    // The partial-load button is shown only when the loaded results say so.
    CmdPartial->setVisible(r.PartialButton);
    HideMenuFormAfterLoading();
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
    // The flag is -1 only while the partial-load call runs, and it is put back to 0 whether or not
    // a view was available.
    st.PartialFromResults = -1;
    // The view is an optional callback of the results host; when it is not set, a message is shown
    // instead.
    if (TheResultsHost().ShowPartialLoadView)
        TheResultsHost().ShowPartialLoadView(this);
    else
        MsgBox(QStringLiteral("This function is not available in this version."), MsgInformation, QString());
    st.PartialFromResults = 0;
}
