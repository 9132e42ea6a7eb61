#pragma once
// The liquid results screen of the refrigerants with protection against liquid hammer:
// the network totals, and per liquid section the tube and charge with and without the
// protection.

#include "results/resultsscreen.h"

class FrmLRes : public ResultsScreen
{
    Q_OBJECT
public:
    explicit FrmLRes(QWidget* parent = nullptr);

    QGroupBox* SSFrame2 = nullptr;
    QLabel* LblSub = nullptr;

    bool Form_Load(QString* error) override;
    void SetLGridLabels(const results::ResultsGrid& g) { ShowGrid(g); }
};
