// Stand-in until the readers are built: every file is refused as unreadable.
#include "store/sheet_reader.h"

namespace varokan {

std::string CellValue::as_text() const { return text; }

std::vector<Sheet> _read_sheets(const std::string&) {
    throw ComponentMissing("Excel faylları hələ oxunmur");
}

std::string _xlsx_repair(const std::string&, const std::string&, const std::string&) {
    throw ComponentMissing("Excel faylları hələ oxunmur");
}

}  // namespace varokan
