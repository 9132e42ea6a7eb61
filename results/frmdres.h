#pragma once
// The discharge results screen: the header block, the total refrigerant charge, the
// equivalent temperature drop the discharge line uses, its one grid row, and the size of
// the liquid line between condenser and receiver.

#include "results/resultsscreen.h"

class FrmDRes : public ResultsScreen
{
    Q_OBJECT
public:
    explicit FrmDRes(QWidget* parent = nullptr);

    QLabel* LblConRec = nullptr;

    bool Form_Load(QString* error) override;
    void SetDGridLabels(const results::ResultsGrid& g) { ShowGrid(g); }

    void SSCommand1_Click();
    void SSCommand2_Click();
};
