#pragma once
#include <QtGlobal>

// The notice that a workbook or report output cannot be produced on this machine, shown by
// the main program's reports and the tube editor's workbook export: with code 1, two beeps
// and the Greek information box; any other code gives the two beeps only.
void ExcelMissingNotice(qint16 code);
