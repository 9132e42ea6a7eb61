#pragma once
// "PROJECT MANAGER's Name": the small password window of the project-manager list. It asks
// for the existing password (or, as "AUTHENTICATION", for the password that opens the
// report route), or for a new password and its repetition. It checks nothing itself: the
// typed text goes to the caller in ClientChoice::TypedPassword, and the caller verifies it.

#include "common/ui/formbase.h"

struct ClientChoice;
class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;

class FrmCLPass : public SunkenDialog
{
    Q_OBJECT
public:
    enum class Mode {
        ExistingPassword,
        NewPassword,
        Authentication,
    };

    FrmCLPass(Mode mode, ClientChoice& choice, QWidget* parent = nullptr);

    // Four beeps and one box: 1 the two new boxes differ; 2 confirm an unprotected list.
    static int Messages_Pass(int code);

    QLabel* Label1 = nullptr;
    QLineEdit* TxtPass = nullptr;
    QFrame* SSPanel1 = nullptr;
    QLabel* LblOK = nullptr;
    QLineEdit* TxtPassOK = nullptr;
    QPushButton* CmdOK = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;

private:
    void onOK();

    Mode m_mode;
    ClientChoice& m_choice;
    bool m_okPressed = false;
};
