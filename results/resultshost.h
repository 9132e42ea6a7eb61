#pragma once
// What the results screens need of the main program's shell, which sits above them in
// the link order: the main window that holds them as child windows, its toolbar panel,
// the menu form, the current-file box and the partial-load form. The main program sets
// the hooks once; tests set their own. A hook left empty does nothing (the screen then
// stands as a window of its own), except the partial-load view, which says that the
// function is not available.

#include <QtGlobal>

#include <functional>

class QWidget;

struct ResultsHost
{
    // Places the screen in the main window as a child window with a fixed border and a
    // close box (the screen is shown afterwards).
    std::function<void(QWidget* form)> AddChild;
    // The toolbar panel SSPanelD: enabled and visible (true) or disabled and hidden.
    std::function<void(bool shown)> ShowToolbar;
    // The menu form FrmBsMnu shown (and made the active child) or hidden.
    std::function<void(bool shown)> ShowMenuForm;
    // The height of the toolbar panel in twips: the vertical offset for centring.
    std::function<qint16()> ToolbarOffset;
    // The current file's data box (double click on the picture).
    std::function<void()> ShowCurrentFileData;
    // The partial-load form, modal and view-only (PartialFromResults is -1 meanwhile).
    std::function<void(QWidget* owner)> ShowPartialLoadView;
};

ResultsHost& TheResultsHost();
