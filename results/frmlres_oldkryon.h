#pragma once
// The liquid results screen of the four older refrigerants "R-22", "R-12", "R-707" and
// "R-502" (no protection against liquid hammer): the network totals and per liquid
// section its tube and charge.

#include "results/resultsscreen.h"

class FrmLRes_OldKryon : public ResultsScreen
{
    Q_OBJECT
public:
    explicit FrmLRes_OldKryon(QWidget* parent = nullptr);

    QLabel* LblSub = nullptr;

    bool Form_Load(QString* error) override;
    void SetLGridLabels(const results::ResultsGrid& g) { ShowGrid(g); }
};
