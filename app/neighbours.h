#pragma once
// The forms of other parts of the program that the shell's commands open. A form that is not part of this
// version yet shows "This function is not available in this version." and answers false.

void NotAvailableMessage();

// FrmIntro, modal (presenting and correcting) or modeless (entering a new project).
bool ShowIntroForm(bool modal);
// FrmLines, modal.
bool ShowLinesForm();
// FrmCoolers, modal.
bool ShowCoolersForm();
// FrmPRNR1, modal.
bool ShowPrintForm();
// FrmSRes, modeless child of the main window.
bool ShowSuctionResults();
