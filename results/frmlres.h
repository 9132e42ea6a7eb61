#pragma once
// The liquid results screen of the refrigerants with protection against liquid hammer:
// the network totals, and per liquid section the tube and charge with and without the
// protection.

#include "results/liquidscreen.h"

class FrmLRes : public LiquidResultsScreen
{
    Q_OBJECT
public:
    explicit FrmLRes(QWidget* parent = nullptr);

    QGroupBox* SSFrame2 = nullptr;
};
