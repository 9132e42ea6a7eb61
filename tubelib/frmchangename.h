#pragma once
// The rename dialog of the tube editor: renames the system chosen in its own list.

#include "tubelib/tubetables.h"

#include "common/ui/formbase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FrmChangeName : public SunkenDialog
{
    Q_OBJECT
public:
    // `listIndex`: the system chosen in the editor's list; the dialog starts on it.
    FrmChangeName(const QString& folder, int listIndex, QWidget* parent = nullptr);

    // The table the next rename writes ("0005.rpt").
    QString renameFileName() const { return m_fileName; }

    QComboBox* CboKind = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* TxtOldName = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* TxtNewName = nullptr;
    QPushButton* CmdOK = nullptr;
    QLabel* LblWhat = nullptr;

private:
    void findThisTubeFiles();
    void choose(int index);
    void accept() override;

    QString m_folder;
    TubeFileListing m_listing;
    QString m_fileName;
    int m_index = -1;
};
