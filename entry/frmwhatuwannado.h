#pragma once
// "! THERE ARE SOME CHANGES !": after a correction of the suction or the liquid line,
// offers to carry names, lengths and fitting counts to the other line.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class FrmWhatUWannaDo : public QDialog
{
    Q_OBJECT
public:
    explicit FrmWhatUWannaDo(QWidget* parent = nullptr);

    QLabel* LblChangeLine = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QCheckBox* Check3 = nullptr;
    QPushButton* CmdGo = nullptr;
    QPushButton* CmdUnload = nullptr;

    void CmdGo_Click();
    void CmdUnload_Click();

protected:
    void paintEvent(QPaintEvent* e) override;
};
