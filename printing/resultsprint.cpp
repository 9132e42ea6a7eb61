#include "printing/reports.h"

// The results print is not built yet: the print run reports it as unavailable.
std::unique_ptr<ReportFiller> MakeResultsFiller(ProjectState&)
{
    return nullptr;
}
