#pragma once
// FrmPart: the partial-load point (lowest capacity with its evaporating and condensing
// temperatures), entered after the air-cooler capacities or shown view-only from the
// suction results.

#include "entry/entrykit.h"
#include "entry/partialdata.h"
#include "project/projectstate.h"

#include <QStringList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FrmPart : public EntryDialog
{
    Q_OBJECT
public:
    FrmPart(bool viewOnly, const Services& sv, QWidget* parent = nullptr);

    bool viewOnly() const { return m_viewOnly; }
    // The values in the boxes.
    PartialValues values() const;
    // The accept (SSCommand1): view-only closes; the entry way checks, and stores and
    // closes when the values pass. True when the form has closed.
    bool AcceptData();
    // True once values have been stored.
    bool stored() const { return m_stored; }

    QGroupBox* Frame1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    NumberEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr;
    QLineEdit *Text4 = nullptr, *Text5 = nullptr, *Text6 = nullptr;
    QPushButton* SSCommand1 = nullptr;

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void finish();

    bool m_viewOnly;
    Services m_sv;
    bool m_finished = false;
    bool m_stored = false;
    // The point the project held when the form opened; offered as it stands when it holds
    // one the checks pass (m_hadPoint), else the suggestions are offered. m_heldRefused: it
    // holds one that the checks now refuse.
    PartialValues m_held;
    bool m_hadPoint = false;
    bool m_heldRefused = false;
    QStringList m_offered;
};

// The entry way (after the air-cooler capacities), modal. True when values were stored.
bool EnterPartialLoad(QWidget* parent, const Services& sv = Services(TheState()));
// View-only, modal: the stored partial-load values; PartialFromResults is -1 while it is
// shown. Nothing is stored.
void ShowPartialLoadViewOnly(QWidget* parent, const Services& sv = Services(TheState()));
