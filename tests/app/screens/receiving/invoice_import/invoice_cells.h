// Cells of an invoice sheet as the tests of the import write them.
#pragma once

#include <cstdint>
#include <string>

#include "store/sheet_reader.h"

namespace varokan::app::invoice_cells {

inline CellValue text(const std::string& t) { return {CellValue::Kind::Text, t}; }
inline CellValue integer(int64_t v) { return {CellValue::Kind::Integer, "", v}; }
inline CellValue decimal(double v) { return {CellValue::Kind::Decimal, "", 0, v}; }

}  // namespace varokan::app::invoice_cells
