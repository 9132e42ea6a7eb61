#pragma once
// The riser fittings dialog "FrmRiser": the twelve fitting counts of the shown section's
// riser. Opened modally by the section editor's riser button when the section has a
// riser length; it shows the counts the section holds (RisersArray), and its button hands
// them back and, in correction, writes them into the section's record at once.

#include <QDialog>
#include <QString>
#include <array>

class QLabel;
class NumberEdit;
class QLineEdit;
class QPushButton;

// What the dialog shows of its section, as the editor shows it.
struct RiserSection
{
    QString number; // the section's number within its line
    QString own;    // own number
    QString fed;    // fed number, or "COM"/"REC"
    QString length; // section length in m
    QString riser;  // riser length in m
};

class FrmRiser : public QDialog
{
    Q_OBJECT
public:
    FrmRiser(const RiserSection& section, QWidget* parent = nullptr);

    QLineEdit* Text31 = nullptr; // caption "Current Section Number : "
    QLineEdit* Text32 = nullptr; // the section's number within its line
    QLineEdit* Text1 = nullptr;  // caption of the name row
    QLineEdit* Text2 = nullptr;  // the section's name, own/fed
    QLineEdit* Text3 = nullptr;  // caption of the length row
    QLineEdit* Text4 = nullptr;  // the section's length
    QLineEdit* Text5 = nullptr;  // caption of the riser row
    QLineEdit* Text6 = nullptr;  // the riser's length
    std::array<QLineEdit*, 12> CountLabels{}; // Text7, Text9 ... Text29
    std::array<NumberEdit*, 12> CountBoxes{}; // Text8, Text10 ... Text30
    QPushButton* SSCmd1 = nullptr;    // "Close Form & Return": keeps the counts
    QLabel* LblLineKind = nullptr;    // the line-kind badge
    QLabel* Image1 = nullptr;  // the banner picture
    QLineEdit* Text33 = nullptr; // the foot line

    // The snapshot of the counts shown at opening.
    void UpdateRisersCheckArray();
    // Accept: the counts into RisersArray (and, in correction, into the record) and close.
    void SSCmd1_Click();

    const std::array<float, 12>& RisersCheckArray() const { return m_check; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    // Esc and the close box: changed counts are dropped only after a question.
    void reject() override;

private:
    std::array<float, 12> readCounts() const;
    std::array<float, 12> m_check{};
};
