#pragma once
// The start form: a child of the main window with one command, which brings up the
// "Basic Selections MENU" form, and the Exit command.

#include "common/ui/formbase.h"
#include "app/mdichild.h"
#include "project/forms/services.h"

class QAction;
class QLabel;
class QMenu;

class FrmStart : public SunkenForm, public MdiChildForm
{
    Q_OBJECT
public:
    // The form works on the services it is given (the program's by default).
    explicit FrmStart(QWidget* parent = nullptr);
    explicit FrmStart(const Services& sv, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Image1 = nullptr;

    QMenu* Mnu_Projects = nullptr;
    QAction* Mnu_Projects_New = nullptr;
    QMenu* Mnu_Nothing = nullptr;
    QMenu* Mnu_Quit = nullptr;
    QAction* Mnu_Quit_Exit = nullptr;

    QList<QMenu*> barMenus() const override;

    // Centres the form, then unloads the splash form.
    void Form_Load();

    // "... Please Wait ..." on a dark red label, drawn at once.
    void ShowPleaseWait();

    // "&New Project / Retrieve an Existing Project".
    void NewProjectCommand();
    // "&Exit": ends the program at once; the work files stay for a revival at the next start.
    void ExitCommand();

Q_SIGNALS:
    // The menu form is asked for (the program's start-up road brings it up).
    void menuFormWanted();

private:
    Services m_sv;
};
