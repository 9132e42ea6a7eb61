#pragma once
// Small helpers of the report fillers.

#include "printing/sheet/reportsheetmodel.h"

#include <QString>

// A single-precision value of a record as the number it was typed as: its shortest
// decimal form (1.2f gives 1.2, not 1.2000000476837158), so sheets and workbooks show and
// hold the value the user entered.
double SingleValue(float value);
