/*
 * Builds the discharge results screen from the constant layout and control table, then fills it on
 * load from the results worked out for the project in the program state. Its two connected buttons
 * lead to the suction screen and to the choice of liquid screen.
 */
#include "results/frmdres.h"

#include "project/projectstate.h"

#include <QLabel>
#include <QPushButton>

namespace {

using CK = ControlKind;
constexpr FontSpec kBold = SansSerif(8.25, true);
constexpr Qt::Alignment kCentre = Qt::AlignCenter;

const ScreenLayout kLayout{8640, 7080, " DISCHARGE Line (GENERAL DATA) ", {120, 120, 8415, 2535},
                           HeaderLayout{360, 4935, 5400, 2892, 1572, 7080, 1212, 180, 1395, 1620, 6675, false},
                           "REFRIGERANT :", {900, 3480, 7035, 1035}};

// Each row names a control and gives its kind, text, place and look; LblWait starts hidden and the
// banner line is read-only.
const ControlSpec kControls[] = {
    {"LblTotalKryon", CK::Label, "", {120, 2760, 8415, 255}, kBold, kResultsYellow, kResultsGreen, nullptr, kCentre, BoxFrame},
    {"LblDrop", CK::Label, "", {120, 3120, 8415, 255}, kBold, kResultsYellow, kResultsNavy, nullptr, kCentre, BoxFrame},
    {"LblConRec", CK::Label, "", {840, 4620, 7035, 255}, kBold, kResultsYellow, kResultsNavy, nullptr, kCentre, BoxFrame},
    {"SSCommand1", CK::Button, "SUCTION Line", {840, 4980, 2175, 675}, Arial(10, true)},
    {"SSCommand2", CK::Button, "LIQUID Line", {3360, 4980, 2055, 675}, Arial(10, true)},
    {"SSCommand3", CK::Button, "", {5700, 4980, 2175, 675}},
    {"Image1", CK::Label, "", {1860, 5760, 4935, 915}, {}, kNoColour, kNoColour, nullptr, {}, BoxFrame},
    {"LblWait", CK::Label, "... PLEASE WAIT FOR A WHILE ...", {120, 4620, 8415, 255}, SansSerif(9.75, true),
     kResultsYellow, kResultsRed, nullptr, kCentre, Hidden},
    {"TxtProg(1)", CK::LineEdit, kResultsBanner, {120, 6720, 8415, 288}, kBold, kResultsYellow, kResultsNavy, nullptr,
     kCentre, ReadOnly},
};

} // namespace

FrmDRes::FrmDRes(QWidget* parent)
    : ResultsScreen("FrmDRes", parent)
{
    const ControlMap map = BuildScreen(kLayout, kControls);
    // BuildScreen creates every control; LblConRec is this screen's own member, so it is picked
    // out of the map by name.
    TakeControl(map, LblConRec, "LblConRec");
    connect(SSCommand1, &QPushButton::clicked, this, &FrmDRes::SSCommand1_Click);
    connect(SSCommand2, &QPushButton::clicked, this, &FrmDRes::SSCommand2_Click);
}

bool FrmDRes::Form_Load(QString* error)
{
    ProjectState& st = TheState();
    // The opening steps run before loading, and a failed load returns false before any label is
    // set.
    OpeningSteps();
    results::DischargeResults r;
    if (!results::LoadDischargeResults(st, r, error))
        return false;
    ShowHeader(r.Header);
    LblTotalKryon->setText(r.TotalCharge);
    SetDGridLabels(r.Grid);
    LblDrop->setText(r.Drop);
    LblConRec->setText(r.CondRec);
    // This is reached only when everything has been shown.
    HideMenuFormAfterLoading();
    return true;
}

void FrmDRes::SSCommand1_Click()
{
    CommandSound();
    ShowSuctionScreen(this);
}

void FrmDRes::SSCommand2_Click()
{
    // Leaves the choice of liquid screen to ChooseLiquidScreen, with no sound here, unlike the
    // other button.
    ChooseLiquidScreen();
}
