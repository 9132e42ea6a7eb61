#pragma once
// The list of the projects of the default project folder by their subject titles.
// Picking a title opens that project; a second button leads to the classic open dialog.

#include "project/projectlist.h"

#include <QDialog>
#include <QVector>
#include "project/forms/services.h"

struct ProjectState;
class QLabel;
class QListWidget;
class QPushButton;

class FrmOpenSave : public QDialog
{
    Q_OBJECT
public:
    enum class Outcome { Closed, Loaded, LoadFailed, Classic };

    FrmOpenSave(const Services& sv, QWidget* parent = nullptr);

    Outcome outcome() const { return m_outcome; }
    QString listedFolder() const { return m_folder; }
    const QVector<StudyEntry>& entries() const { return m_entries; }
    // True once a chosen project could not be opened (its file deleted since the list was
    // made, or no project file): the open project was left as it was, and stays open.
    bool keptOpenProject() const { return m_keptOpenProject; }

    // Selects entry `index` (from 0) as a click does.
    void selectEntry(int index);
    // The open button: loads the selected project and closes the list. A file that is no
    // longer there is said, and its entry taken off the list, which stays open.
    void openSelected();
    // The classic button: closes the list and asks for the classic dialog.
    void classic();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void showDetails(int index);
    void fillList();

    Services m_sv;
    ProjectState& m_st;
    Outcome m_outcome = Outcome::Closed;
    bool m_keptOpenProject = false;
    QString m_folder;
    QVector<StudyEntry> m_entries;

    QListWidget* LstStudies = nullptr;
    QPushButton* CmdOpenSave = nullptr;
    QPushButton* CmdClassic = nullptr;
    QLabel* LblNumber = nullptr;
    QLabel* LblFilePath = nullptr;
    QLabel* LblFileName = nullptr;
    QLabel* LblFileDate = nullptr;
    QLabel* LblFileTime = nullptr;
};
