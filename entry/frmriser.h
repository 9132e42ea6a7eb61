#pragma once
// The riser fittings dialog "FrmRiser": the twelve fitting counts of the shown section's
// riser. Opened modally by the section editor's riser button when the section has a
// riser length; its button hands the counts to the editor (RisersArray) and, in
// correction, writes them into the section's record at once.

#include <QDialog>
#include <array>

class FrmLines;
class QLabel;
class QLineEdit;
class QPushButton;

class FrmRiser : public QDialog
{
    Q_OBJECT
public:
    explicit FrmRiser(FrmLines* editor);

    QLineEdit* Text31 = nullptr;
    QLineEdit* Text32 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text5 = nullptr;
    QLineEdit* Text6 = nullptr;
    std::array<QLineEdit*, 12> CountLabels{}; // Text7, Text9 ... Text29
    std::array<QLineEdit*, 12> CountBoxes{};  // Text8, Text10 ... Text30
    QPushButton* SSCmd1 = nullptr;
    QLabel* LblLineKind = nullptr;
    QLabel* Image1 = nullptr;
    QLineEdit* Text33 = nullptr;

    // The snapshot of the counts shown at opening.
    void UpdateRisersCheckArray();
    // Accept: the counts into RisersArray (and, in correction, into the record) and close.
    void SSCmd1_Click();

    const std::array<float, 12>& RisersCheckArray() const { return m_check; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    std::array<float, 12> readCounts() const;
    std::array<float, 12> m_check{};
};
