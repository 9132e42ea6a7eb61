#pragma once
// What the two liquid results screens share: the three totals (charge, drop, subcooling),
// the grid of the liquid sections and the buttons to the suction and discharge screens.
// They differ in their layout and in the results they load: with protection against liquid
// hammer (FrmLRes) or without it (FrmLRes_OldKryon, the four older refrigerants).

#include "results/resultsscreen.h"

struct ProjectState;

class LiquidResultsScreen : public ResultsScreen
{
    Q_OBJECT
public:
    QLabel* LblSub = nullptr;

    bool Form_Load(QString* error) override;
    void SetLGridLabels(const results::ResultsGrid& g) { ShowGrid(g); }

protected:
    using ResultsLoader = bool (*)(const ProjectState&, results::LiquidResults&, QString*);
    // Builds the screen from its layout and its own controls (LblSub and the two buttons
    // among them) and keeps the loader of its results.
    LiquidResultsScreen(const char* name, const ScreenLayout& layout, std::span<const ControlSpec> own,
                        ResultsLoader load, QWidget* parent);
    // The screen's controls by name, as its table built them.
    const ControlMap& Controls() const { return m_controls; }

private:
    ControlMap m_controls;
    ResultsLoader m_load;
};
