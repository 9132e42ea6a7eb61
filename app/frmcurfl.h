#pragma once
// "Current File Data": the folder, name, date and time of the project file the open
// project came from, as they were when it was opened or saved.

#include "common/ui/formbase.h"
#include "project/forms/services.h"

class QTextEdit;

class FrmCurFL : public SunkenDialog
{
    Q_OBJECT
public:
    // The box shows the project of the services it is given (the program's by default).
    explicit FrmCurFL(QWidget* parent = nullptr);
    explicit FrmCurFL(const Services& sv, QWidget* parent = nullptr);

    QTextEdit* Text1 = nullptr;
    QTextEdit* Text2 = nullptr;
    QTextEdit* Text3 = nullptr;
    QTextEdit* Text4 = nullptr;
    QTextEdit* Text5 = nullptr;
    QTextEdit* Text6 = nullptr;
    QTextEdit* Text7 = nullptr;
    QTextEdit* Text8 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    Services m_sv;
};

// The double-click on the picture of most forms: shows the box of the program's project
// (ProgramServices()) modally when a project file is open and the work file exists;
// otherwise nothing happens.
void ShowCurrentFileData();
