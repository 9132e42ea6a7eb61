#pragma once
// The change dialog of the refrigerant window ("FrmQ1"): lists the values changed in the
// shown row and asks whether to store them. It answers only through its two buttons.

#include "common/ui/formbase.h"

#include <QString>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

class RefFrmQ1 : public SunkenDialog
{
    Q_OBJECT
public:
    explicit RefFrmQ1(const QStringList& lines, QWidget* parent = nullptr);

    // "SAVEIT", "DON'T SAVEIT", or "" while no button was pressed.
    QString answer() const { return m_answer; }

    QLabel* Label1 = nullptr;
    QListWidget* List1 = nullptr;
    QPushButton* CmdSave = nullptr;
    QPushButton* CmdIgnore = nullptr;

protected:
    void reject() override; // Esc does not answer
    void closeEvent(QCloseEvent* e) override;

private:
    QString m_answer;
};

// Four beeps, then the dialog modally; the answer "SAVEIT" or "DON'T SAVEIT".
QString ShowRefChangesDialog(const QStringList& lines, QWidget* parent);
