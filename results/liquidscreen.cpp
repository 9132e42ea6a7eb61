/*
 * Builds the liquid results screen from a layout and its own control table, and wires its two
 * buttons to the suction and discharge screens. On Load it fills the screen through the loader
 * function given at construction, which alone decides which results are read. Empty drop and
 * subcooling texts are skipped.
 */
#include "results/liquidscreen.h"

#include "project/projectstate.h"

#include <QLabel>
#include <QPushButton>

LiquidResultsScreen::LiquidResultsScreen(const char* name, const ScreenLayout& layout,
                                         std::span<const ControlSpec> own, ResultsLoader load, QWidget* parent)
    : ResultsScreen(name, parent), m_load(load)
{
    m_controls = BuildScreen(layout, own);
    TakeControl(m_controls, LblSub, "LblSub");
    connect(SSCommand1, &QPushButton::clicked, this, [this] {
        CommandSound();
        ShowSuctionScreen(this);
    });
    connect(SSCommand2, &QPushButton::clicked, this, [this] {
        CommandSound();
        ShowDischargeScreen(this);
    });
}

bool LiquidResultsScreen::Form_Load(QString* error)
{
    OpeningSteps();
    results::LiquidResults r;
    // On a failed read the loader has set *error; LoadScreen shows it and closes every screen.
    if (!m_load(TheState(), r, error))
        return false;
    ShowHeader(r.Header);
    // A unit code outside the lists leaves a totals label as it was.
    LblTotalKryon->setText(r.TotalCharge);
    if (!r.Drop.isEmpty())
        LblDrop->setText(r.Drop);
    if (!r.Subcooling.isEmpty())
        LblSub->setText(r.Subcooling);
    SetLGridLabels(r.Grid);
    HideMenuFormAfterLoading();
    return true;
}
