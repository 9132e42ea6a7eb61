#pragma once
// The height of the toolbar panel of the main window, in twips (0 without a main window):
// the vertical offset with which the main window's child forms are centred.

#include <QtGlobal>

qint16 ToolbarOffsetTwips();
