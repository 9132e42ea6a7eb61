#pragma once
// The version box, shown modally by a double-click on most forms; Esc closes it.

#include "common/ui/formbase.h"

class QLabel;

class FrmVers : public SunkenDialog
{
    Q_OBJECT
public:
    explicit FrmVers(QWidget* parent = nullptr);
    QLabel* Label1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
};

// Shows the version box modally.
void ShowVersionBox(QWidget* parent);
