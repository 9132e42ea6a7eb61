/*
 * Sets up the liquid results screen for refrigerants with liquid-hammer protection. The shared
 * liquid screen builds it from the layout and control table below and loads it through
 * LoadHammerLiquidResults.
 */
#include "results/frmlres.h"

#include <QGroupBox>

namespace {

using CK = ControlKind;
constexpr FontSpec kBold = SansSerif(8.25, true);
constexpr Qt::Alignment kCentre = Qt::AlignCenter;

const ScreenLayout kLayout{10470, 9900, " LIQUID LINES  (GENERAL DATA) ", {1140, 120, 8175, 2595},
                           HeaderLayout{120, 4932, 5160, 2892, 1572, 6840, 1212, 60, 1395, 1560, 6495, false},
                           "REFRIGERANT :", {180, 4140, 10155, 3555}};

// The three totals, yellow on navy, in a frame of their own.
const ControlSpec kControls[] = {
    {"SSFrame2", CK::GroupBox, "", {2040, 2760, 6435, 1275}},
    {"LblTotalKryon", CK::Label, "", {120, 180, 6195, 255}, kBold, kResultsYellow, kResultsNavy, "SSFrame2", kCentre, BoxFrame},
    {"LblDrop", CK::Label, "", {120, 540, 6195, 255}, kBold, kResultsYellow, kResultsNavy, "SSFrame2", kCentre, BoxFrame},
    {"LblSub", CK::Label, "", {120, 900, 6195, 255}, kBold, kResultsYellow, kResultsNavy, "SSFrame2", kCentre, BoxFrame},
    {"SSCommand1", CK::Button, "Suction Line", {180, 7800, 2175, 675}, Arial(10, true)},
    {"SSCommand2", CK::Button, "Discharge Line", {4140, 7800, 2175, 675}, Arial(10, true)},
    {"SSCommand3", CK::Button, "", {8160, 7800, 2175, 675}},
    {"Image1", CK::Label, "", {2580, 8580, 5295, 915}, {}, kNoColour, kNoColour, nullptr, {}, BoxFrame},
    {"TxtProg(1)", CK::LineEdit, kResultsBanner, {120, 9540, 10215, 288}, kBold, kResultsYellow, kResultsNavy, nullptr,
     kCentre, ReadOnly},
};

} // namespace

// Differs from the older refrigerants' screen in its layout, its controls and the loader passed
// here.
FrmLRes::FrmLRes(QWidget* parent)
    : LiquidResultsScreen("FrmLRes", kLayout, kControls, results::LoadHammerLiquidResults, parent)
{
    // The three total labels name SSFrame2 as their parent, so their places lie inside that frame;
    // the frame itself is then taken out of the built controls by name.
    TakeControl(Controls(), SSFrame2, "SSFrame2");
}
