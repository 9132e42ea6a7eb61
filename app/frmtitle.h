#pragma once
// The splash form of the main program: refuses a second running instance, learns the
// number separators of the user's locale, waits for a click or four seconds, records
// the program in the installed-programs log and brings up the start form.

#include <QWidget>

class QPushButton;

class FrmTitle : public QWidget
{
    Q_OBJECT
public:
    explicit FrmTitle(QWidget* parent = nullptr);

    // The splash picture; covers the whole form.
    QPushButton* Cmd_Graphic = nullptr;

    // -1 after a click on the form or its picture, 0 otherwise.
    qint16 Clicked = 0;

    // Single-instance test, centring, separators. False when another instance is running:
    // the user has been told and this instance must end.
    bool Form_Load();

    // Lets window events run until a click (true; the flag is set back to 0) or until
    // `milliseconds` have passed (false).
    bool WaitForClick(int milliseconds = 4000);

    // The wait, the log entry, then the start form inside the main window.
    void Form_Activate();

Q_SIGNALS:
    void clicked();
    // The splash has done its part: the start form may follow.
    void finished();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void setClicked();
};
