#pragma once
// The forms of the other parts of the program that the shell's commands open, and the services the
// shell gives them (recalculation, the menu form, the toolbar, the print run).

// FrmIntro, modal (presenting and correcting) or modeless (entering a new project).
bool ShowIntroForm(bool modal);
// FrmLines, modal (the correction commands), with what follows it.
bool ShowLinesForm();
// Gives the data-entry road the shell's services (recalculation, menu form, new project).
void InstallEntryShell();
// FrmCoolers, modal.
bool ShowCoolersForm();
// The report routines behind the print dialog (the data and the results print).
void InstallReportPrinting();
// FrmPRNR1, modal.
bool ShowPrintForm();
// FrmSRes, modeless child of the main window.
bool ShowSuctionResults();
