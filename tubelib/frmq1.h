#pragma once
// The change dialog of the tube window: lists the values changed in the shown record and
// asks whether to store them (the editors' common dialog with the tube window's texts).

#include "common/ui/changesdialog.h"

using FrmQ1 = ChangesDialog;

// The tube window's texts and places.
const ChangesDialogLooks& TubeChangesLooks();

// Four beeps, then the dialog modally; the answer "SAVEIT" or "DON'T SAVEIT".
QString ShowChangesDialog(const QStringList& lines, QWidget* parent);
