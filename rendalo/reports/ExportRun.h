#pragma once

#include "rendalo/reports/RevenueExport.h"

#include <functional>

// Runs an export as the windows' "Exportar" does: collects the revenue and writes its file under
// the wait cursor, the windows painting meanwhile but taking no input, then says where the file
// went; a failure reaches the user through the standard error box. Returns the file's path,
// empty when nothing was written.
QString runRevenueExport(const std::function<RevenueExport(const ExportProgress&)>& collect);
