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

    // Selects entry `index` (from 0) as a click does.
    void selectEntry(int index);
    // The open button: loads the selected project and closes the list.
    void openSelected();
    // The classic button: closes the list and asks for the classic dialog.
    void classic();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void showDetails(int index);

    Services m_sv;
    ProjectState& m_st;
    Outcome m_outcome = Outcome::Closed;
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
