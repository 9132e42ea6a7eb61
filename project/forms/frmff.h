#pragma once
// Changing the default folder in which projects are opened and saved. Choosing a folder
// makes the folder tree (the folder, "DVFILES", "DVFILES/ASCII") and records its
// "DVFILES/" in the settings file. Modeless.

#include "project/forms/services.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class FrmFF : public QDialog
{
    Q_OBJECT
public:
    explicit FrmFF(const Services& sv, QWidget* parent = nullptr);

    QString newFolderText() const;
    void setNewFolderText(const QString& text);
    void browse();
    // "!! Go !!": makes the folders and records the new default; closes on success.
    void go();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void setTyping(bool on);

    QLabel* Label1 = nullptr;
    QPlainTextEdit* Txt_OldFolder = nullptr;
    QLabel* Label2 = nullptr;
    QPlainTextEdit* Txt_NewFolder = nullptr;
    QPushButton* Cmd_NewFolder = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* Cmd_Go = nullptr;
    Services m_sv;
};
