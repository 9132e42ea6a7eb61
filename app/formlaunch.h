#pragma once
// The launcher: opens the forms of the other parts of the program for the command layer and
// hands back their outcome (the return value, StatusCode and the flags of the state). It gives
// the forms the shell's intents (the main window, the menu form, the toolbar, the print run);
// it never calls the command layer: what follows a form is the command layer's.

// FrmIntro, modal (presenting and correcting) or modeless (entering a new project).
bool ShowIntroForm(bool modal);
// FrmLines, modal (the correction commands), with what follows it.
bool ShowLinesForm();
// Gives the data-entry road the shell's intents (main window, toolbar, menu form, wait
// labels, the other entry forms); the command layer adds its own steps (InstallEntryShell).
void InstallEntryForms();
// A revived new project's entry goes on with line kind `kind` (2 or 3), up to its end.
void ContinueEntryRoad(int kind);
// FrmCoolers, modal.
bool ShowCoolersForm();
// The report routines behind the print dialog (the data and the results print).
void InstallReportPrinting();
// FrmPRNR1, modal.
bool ShowPrintForm();
// FrmSRes, modeless child of the main window.
bool ShowSuctionResults();
