// The rows a spreadsheet import reads: of a workbook of this computer at `path`, or of the
// bytes a LAN client sent with the name of its file (held in a private temporary folder
// only while they are read, store/sent_file.h). Only .xlsx and .xls files are taken.
//
// Threads: any thread; the bytes of each call get a private folder of their own.
#pragma once

#include <string>
#include <vector>

#include "store/sheet_reader.h"

namespace varokan {

enum class SheetPick { First, Fullest };

// `path` when it is not empty, else the sent bytes. Raises as _read_sheets does, and with
// ValidationError for sent bytes that are missing, too large or of another kind of file.
std::vector<SheetRow> import_sheet_rows(const std::string& path, const std::string& sent,
                                        const std::string& filename, SheetPick pick);

}  // namespace varokan
