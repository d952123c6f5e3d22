// Writes small test workbooks: each cell a text, a number or nothing.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace varokan::testing {

using WorkbookCell = std::variant<std::monostate, std::string, double>;
using WorkbookRow = std::vector<WorkbookCell>;

// The rows on the first sheet of a new .xlsx at `path`.
void write_workbook(const std::string& path, const std::vector<WorkbookRow>& rows);

}  // namespace varokan::testing
