#pragma once
// The two reports of the print dialog: the data print and the results print. Each is a
// filler for the common print run (printing/sheet/reportfiller.h).

#include "printing/sheet/reportfiller.h"

#include <memory>

struct ProjectState;

std::unique_ptr<ReportFiller> MakeDataFiller(ProjectState& st);
std::unique_ptr<ReportFiller> MakeResultsFiller(ProjectState& st);
