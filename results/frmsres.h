#pragma once
// The suction results screen: the header block, the total refrigerant charge, the
// network's equivalent temperature drop and one grid row per suction section; the way to
// the discharge and liquid screens and to the partial-load data.

#include "results/resultsscreen.h"

class FrmSRes : public ResultsScreen
{
    Q_OBJECT
public:
    explicit FrmSRes(QWidget* parent = nullptr);

    QPushButton* CmdPartial = nullptr;

    bool Form_Load(QString* error) override;
    void SetSGridLabels(const results::ResultsGrid& g) { ShowGrid(g); }

    void SSCommand1_Click();
    void SSCommand2_Click();
    void CmdPartial_Click();
};
