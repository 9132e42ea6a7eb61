#pragma once
// The question whether to revive an unfinished project left in the work file by the last
// run. The answer goes into ReviveOldStudy: -1 revive, 0 not. It cannot be closed
// without an answer.

#include "common/ui/formbase.h"
#include "project/forms/services.h"

#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

class FrmOldStudy : public SunkenDialog
{
    Q_OBJECT
public:
    // The answer goes into the state of the services it is given (the program's by default).
    explicit FrmOldStudy(QWidget* parent = nullptr);
    explicit FrmOldStudy(const Services& sv, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QListWidget* List1 = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Command2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Lbl_Wait = nullptr;
    QLabel* Image1 = nullptr;

    // The five centred lines of the explanation.
    static QStringList ExplanationLines();

    void AnswerYes();
    void AnswerNo();

public Q_SLOTS:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    Services m_sv;
    bool m_answered = false;
};
