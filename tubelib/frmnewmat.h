#pragma once
// The new-material dialog of the tube editor: the material typed is accepted trimmed, the
// Greek vowels without tonos, in upper case. Closing it by its close box accepts nothing.

#include "common/ui/formbase.h"

class QLabel;
class QLineEdit;
class QPushButton;

class FrmNewMat : public SunkenDialog
{
    Q_OBJECT
public:
    FrmNewMat(const QString& oldMaterial, QWidget* parent = nullptr);

    // The accepted material; "" when none was accepted.
    QString newMaterial() const { return m_newMaterial; }

    QLabel* Label1 = nullptr;
    QLabel* LblOldMat = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* TxtNewMat = nullptr;
    QPushButton* CmdOK = nullptr;

private:
    void accept() override;

    QString m_newMaterial;
};
