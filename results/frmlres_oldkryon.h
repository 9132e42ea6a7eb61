#pragma once
// The liquid results screen of the four older refrigerants "R-22", "R-12", "R-707" and
// "R-502" (no protection against liquid hammer): the network totals and per liquid
// section its tube and charge.

#include "results/liquidscreen.h"

class FrmLRes_OldKryon : public LiquidResultsScreen
{
    Q_OBJECT
public:
    explicit FrmLRes_OldKryon(QWidget* parent = nullptr);
};
