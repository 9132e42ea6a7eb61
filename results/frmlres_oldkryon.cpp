/*
 * Sets up the liquid results screen for the four older refrigerants on the shared liquid screen,
 * with its own layout and controls and LoadOldLiquidResults as the loader.
 */
#include "results/frmlres_oldkryon.h"

namespace {

using CK = ControlKind;
constexpr FontSpec kBold = SansSerif(8.25, true);
constexpr Qt::Alignment kCentre = Qt::AlignCenter;

const ScreenLayout kLayout{8505, 8745, " LIQUID LINES  (GENERAL DATA) ", {180, 120, 8175, 2535},
                           HeaderLayout{120, 4932, 5160, 2892, 1572, 6840, 1212, 120, 1812, 2040, 6012, false},
                           "REFRIGERANT :", {720, 3840, 7095, 2655}};

// Unlike the protected refrigerants' screen, the three totals sit straight on the screen without a
// frame, so their places are measured from the screen itself; the first and third are green rather
// than navy.
const ControlSpec kControls[] = {
    {"LblTotalKryon", CK::Label, "", {120, 2760, 8295, 255}, kBold, kResultsYellow, kResultsGreen, nullptr, kCentre, BoxFrame},
    {"LblDrop", CK::Label, "", {120, 3120, 8295, 255}, kBold, kResultsYellow, kResultsNavy, nullptr, kCentre, BoxFrame},
    {"LblSub", CK::Label, "", {120, 3480, 8295, 255}, kBold, kResultsYellow, kResultsGreen, nullptr, kCentre, BoxFrame},
    {"SSCommand1", CK::Button, "Suction Line", {720, 6600, 2175, 735}, Arial(10, true)},
    {"SSCommand2", CK::Button, "Discharge Line", {3180, 6600, 2175, 735}, Arial(10, true)},
    {"SSCommand3", CK::Button, "", {5640, 6600, 2175, 735}},
    {"Image1", CK::Label, "", {1680, 7440, 5295, 915}, {}, kNoColour, kNoColour, nullptr, {}, BoxFrame},
    {"TxtProg(1)", CK::LineEdit, kResultsBanner, {180, 8400, 8295, 288}, kBold, kResultsYellow, kResultsNavy, nullptr,
     kCentre, ReadOnly},
};

} // namespace

// Nothing beyond the base setup is done; no control is taken out by name.
FrmLRes_OldKryon::FrmLRes_OldKryon(QWidget* parent)
    : LiquidResultsScreen("FrmLRes_OldKryon", kLayout, kControls, results::LoadOldLiquidResults, parent)
{
}
