/*
 * Reads the rows of one sheet of a workbook, given by path or as sent bytes that are first put in
 * a file, so both sources share one sheet choice.
 */
#include "store/import_sheet.h"

#include "store/sent_file.h"
#include "store/table_file.h"

namespace varokan {
namespace {

std::vector<SheetRow> rows_of(const std::string& path, SheetPick pick) {
    std::vector<Sheet> sheets = _read_sheets(path);
    if (pick == SheetPick::Fullest) return fullest_sheet(std::move(sheets));
    return sheets.empty() ? std::vector<SheetRow>{} : std::move(sheets.front().rows);
}

}  // namespace

std::vector<SheetRow> import_sheet_rows(const std::string& path, const std::string& sent,
                                        const std::string& filename, SheetPick pick) {
    if (!path.empty()) return rows_of(path, pick);
    // A named variable, because the file must last until rows_of returns.
    const SentFile file(sent, filename, SHEET_ENDINGS, NOT_A_SHEET_FILE);
    return rows_of(file.path(), pick);
}

}  // namespace varokan
