#pragma once
// "! THERE ARE SOME CHANGES !": after a correction of the suction or the liquid line,
// offers to carry to the other line the names, lengths and fitting counts that the
// correction changed, each change listed as the other line will read.

#include "entry/linesdata.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

class FrmWhatUWannaDo : public QDialog
{
    Q_OBJECT
public:
    // A box is ticked, and can be ticked, only where the plan carries something of its kind.
    explicit FrmWhatUWannaDo(const CarryPlan& plan, QWidget* parent = nullptr);

    QLabel* LblChangeLine = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QCheckBox* Check3 = nullptr;
    QListWidget* LstChanges = nullptr; // what would change in the other line
    QPushButton* CmdGo = nullptr;
    QPushButton* CmdUnload = nullptr;

    void CmdGo_Click();
    void CmdUnload_Click();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    CarryPlan m_plan;
};
