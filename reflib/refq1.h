#pragma once
// The change dialog of the refrigerant window ("FrmQ1"): lists the values changed in the
// shown row and asks whether to store them (the editors' common dialog with the
// refrigerant window's texts).

#include "common/ui/changesdialog.h"

using RefFrmQ1 = ChangesDialog;

// The refrigerant window's texts and places.
const ChangesDialogLooks& RefChangesLooks();

// Four beeps, then the dialog modally; the answer "SAVEIT" or "DON'T SAVEIT".
QString ShowRefChangesDialog(const QStringList& lines, QWidget* parent);
