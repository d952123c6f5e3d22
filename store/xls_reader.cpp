/*
 * Reads a legacy workbook with FreeXL in a child process and carries the result back as one JSON
 * string. read_xls_sheets starts the child, in which read_here opens the file and read_worksheet
 * fills one grid per sheet; encoded packs the grids, and decoded rebuilds them for the caller. The
 * two JSON functions mirror each other, so a new kind of cell has to be added to both as well as
 * to xls_value.
 */
#include "store/sheet_readers_built.h"
#if VAROKAN_XLS_READER

#include <freexl.h>

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "store/child_work.h"
#include "store/sheet_dates.h"
#include "store/xls_reader.h"
#include "store/zip_archive.h"

namespace varokan {

namespace {

// The library's handle, closed with the object.
class XlsFile {
  public:
    explicit XlsFile(const std::string& path) {
        int rc = freexl_open(path.c_str(), &handle_);
        // Tested before the general case: not found is also a code other than OK and would
        // otherwise be reported as a damaged file.
        if (rc == FREEXL_FILE_NOT_FOUND) throw std::runtime_error("Fayl tapılmadı: " + path);
        if (rc != FREEXL_OK)
            throw std::runtime_error("Fayl köhnə Excel (.xls) faylı deyil və ya zədəlidir: " +
                                     file_label(path));
    }
    ~XlsFile() {
        if (handle_) freexl_close(handle_);
    }
    // A copy would hold the same handle and close it a second time.
    XlsFile(const XlsFile&) = delete;
    XlsFile& operator=(const XlsFile&) = delete;
    const void* handle() const { return handle_; }

  private:
    const void* handle_ = nullptr;
};

void check(int rc, const std::string& path) {
    if (rc != FREEXL_OK)
        throw std::runtime_error("Köhnə Excel faylı oxunmadı: " + file_label(path));
}

CellValue decimal(double x) {
    CellValue v;
    v.kind = CellValue::Kind::Decimal;
    v.number = x;
    return v;
}

CellValue xls_value(const FreeXL_CellValue& cell, bool date1904) {
    switch (cell.type) {
        case FREEXL_CELL_INT:
            return decimal(cell.value.int_value);
        case FREEXL_CELL_DOUBLE:
            return decimal(cell.value.double_value);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT: {
            CellValue v;
            // A null pointer or a text of no length leaves the cell empty. The characters are
            // copied because the library's pointer is good only while the workbook is open.
            if (cell.value.text_value && *cell.value.text_value) {
                v.kind = CellValue::Kind::Text;
                v.text = cell.value.text_value;
            }
            return v;
        }
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME: {
            // The library hands dates over as ISO text; the caller gets the stored serial.
            auto serial = iso_serial(cell.value.text_value ? cell.value.text_value : "", date1904);
            return serial ? decimal(*serial) : CellValue{};
        }
        default:
            return {};
    }
}

Sheet read_worksheet(const void* xls, unsigned short index, bool date1904,
                     const std::string& path) {
    Sheet sheet;
    const char* name = nullptr;
    check(freexl_get_worksheet_name(xls, index, &name), path);
    sheet.name = name ? name : "";
    // The size and cell calls below take no sheet index: they work on the sheet selected here, so
    // this has to come first.
    check(freexl_select_active_worksheet(xls, index), path);
    unsigned int rows = 0;
    unsigned short cols = 0;
    check(freexl_worksheet_dimensions(xls, &rows, &cols), path);

    // The declared size may count cells that carry formatting alone: find the extent of
    // the cells that hold a value.
    std::vector<std::vector<CellValue>> values(rows);
    // Both are counts, one past the last index used, and stay 0 when no cell is filled, which
    // gives a sheet without rows.
    size_t last_row = 0, width = 0;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue cell;
            check(freexl_get_cell_value(xls, r, c, &cell), path);
            if (cell.type == FREEXL_CELL_NULL) continue;
            if (values[r].size() <= c) values[r].resize(c + 1u);
            values[r][c] = xls_value(cell, date1904);
            // Rows are visited in rising order, so the latest is the greatest; columns start over
            // with each row and need the maximum. Values at row 0, column 3 and at row 2, column 1
            // give last_row 3 and width 4, thus three rows of four cells.
            last_row = r + 1;
            width = std::max<size_t>(width, c + 1u);
        }
    }
    // Cutting the trailing rows first leaves only kept rows to pad. No row is longer than width,
    // so the padding drops no cell.
    values.resize(last_row);
    for (auto& row : values) row.resize(width);
    sheet.rows = std::move(values);
    return sheet;
}

std::vector<Sheet> read_here(const std::string& path) {
    XlsFile file(path);
    unsigned int count = 0, date_mode = 0;
    check(freexl_get_info(file.handle(), FREEXL_BIFF_SHEET_COUNT, &count), path);
    check(freexl_get_info(file.handle(), FREEXL_BIFF_DATEMODE, &date_mode), path);
    unsigned int protection = 0;
    // If the library can't answer this query, reading goes on; only a definite answer stops it,
    // before any sheet is read.
    if (freexl_get_info(file.handle(), FREEXL_BIFF_PASSWORD, &protection) == FREEXL_OK &&
        protection == FREEXL_BIFF_OBFUSCATED)
        throw std::runtime_error("Köhnə Excel faylı parolla qorunur: " + file_label(path) +
                                 " — faylı Excel-də açıb parolsuz \"Farklı saxla → .xlsx\" edin");
    std::vector<Sheet> sheets;
    for (unsigned int i = 0; i < count; ++i)
        sheets.push_back(read_worksheet(file.handle(), static_cast<unsigned short>(i),
                                        date_mode == FREEXL_BIFF_DATEMODE_1904, path));
    return sheets;
}

// The sheets as the child hands them over: a cell is null (empty), a text or a decimal.
std::string encoded(const std::vector<Sheet>& sheets) {
    nlohmann::json out = nlohmann::json::array();
    for (const Sheet& sheet : sheets) {
        nlohmann::json rows = nlohmann::json::array();
        for (const SheetRow& row : sheet.rows) {
            nlohmann::json cells = nlohmann::json::array();
            for (const CellValue& v : row) {
                if (v.kind == CellValue::Kind::Text)
                    cells.push_back(v.text);
                else if (v.kind == CellValue::Kind::Decimal)
                    cells.push_back(v.number);
                else
                    cells.push_back(nullptr);
            }
            rows.push_back(std::move(cells));
        }
        out.push_back({{"name", sheet.name}, {"rows", std::move(rows)}});
    }
    // Text that is not valid UTF-8 gets replacement characters; the default handler would throw
    // and lose the whole workbook.
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::vector<Sheet> decoded(const std::string& bytes) {
    std::vector<Sheet> sheets;
    for (const auto& s : nlohmann::json::parse(bytes)) {
        Sheet sheet;
        // The keys have to match those encoded writes: operator[] on a const object requires that
        // the key exists.
        sheet.name = s["name"].get<std::string>();
        for (const auto& r : s["rows"]) {
            SheetRow row;
            row.reserve(r.size());
            for (const auto& c : r) {
                if (c.is_string()) {
                    CellValue v;
                    v.kind = CellValue::Kind::Text;
                    v.text = c.get<std::string>();
                    row.push_back(std::move(v));
                } else {
                    row.push_back(c.is_number() ? decimal(c.get<double>()) : CellValue{});
                }
            }
            sheet.rows.push_back(std::move(row));
        }
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

// A workbook is read in a child process: the legacy reader can read past its buffers on a
// damaged file, and a file a LAN client sent must never crash or hang the program.
constexpr int READ_TIMEOUT_S = 120;
// The grids and their JSON text are in the child's memory together, so this limit has to cover
// both.
constexpr long READ_MEMORY_MB = 2048;

}  // namespace

// The lambda's returned string is all that decoded gets to work with. A ChildWorkFailed is
// reworded for the user; other exceptions pass through unchanged.
std::vector<Sheet> read_xls_sheets(const std::string& path) {
    try {
        return decoded(run_in_child([&] { return encoded(read_here(path)); }, READ_TIMEOUT_S,
                                    READ_MEMORY_MB));
    } catch (const ChildWorkFailed&) {
        throw std::runtime_error("Köhnə Excel faylı oxunmadı (zədəlidir): " + file_label(path) +
                                 " — faylı Excel-də açıb \"Farklı saxla → .xlsx\" edin");
    }
}

}  // namespace varokan

#endif  // VAROKAN_XLS_READER
