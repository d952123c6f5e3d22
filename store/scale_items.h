// The weighed goods prepared for the shop's label scales: the scale item list (one record
// keyed by SCALE_COLS per weighed product with a PLU), the compact records of the direct
// uploads, and the export files of the scale makers' programs (Rongta text, CSV, XLSX).
//
// Threads: any thread; pure functions of the list given and the program-wide scale format.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "store/record.h"

namespace varokan {

// The scale brands as the brand chooser lists them: key (the value of `scale_brand`) and
// the name shown. Only "rongta" changes the file written.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 4> SCALE_BRANDS = {{
    {"rongta", "Rongta RLS 1100"},
    {"digi", "DIGI SM-100"},
    {"cas", "CAS CL5000"},
    {"generic", "Digər (ümumi Excel)"},
}};

// The keys of a scale item and the header of the CSV file and the XLSX sheet.
inline constexpr std::array<std::string_view, 8> SCALE_COLS = {
    "PLU No", "Item Code", "Name", "Unit Price", "Unit", "Department", "Barcode", "Ad (orijinal)"};

// The last fifteen fields of a Rongta line; its "22" is the weight-barcode prefix.
inline constexpr std::string_view RONGTA_TAIL = "4,22,0,000,15,0,0,000,0,1,0,0,0,0,4";

// The message of an export without weighed goods.
inline constexpr const char* NO_SCALE_GOODS =
    "Çəki malı yoxdur. Məhsulu açıb \"Çəki ilə satılır\" qutusunu işarələyin.";

// The brand key of a stored value: the value when it is a key of SCALE_BRANDS, else "rongta".
std::string scale_brand_key(const Record& stored);

// The fourteen Azerbaijani letters in plain Latin (ə→e, Ş→S ...); everything else as it is.
std::string scale_latin(std::string_view text);

// The scale items of the products given (the active ones), ordered by PLU text compared
// character by character (10 before 9), equal texts in list order: weighed products with a
// PLU only. "PLU No" and "Item Code" are whole numbers when they are digits; "Unit Price" is
// the price as money; "Barcode" the base weight barcode of the scale code.
Records scale_item_list(const Records& products);

// The direct-upload record of an item: `plu` (integer), `code` (text), `name`, `flag` (the
// first prefix, at least two digits) and `price_qepik`. A PLU that is no whole number raises
// ValidationError.
Record scale_plu_of(const Record& item);

// The file texts: Rongta lines (ASCII, CR LF after each) and the CSV (UTF-8 with a byte-order
// mark, ";" between fields, CR LF after each row, header first).
std::string rongta_text(const Records& items);
std::string scale_csv_text(const Records& items);
// Writes the XLSX workbook (sheet "PLU") to `path`, replacing it in one step.
void write_scale_xlsx(const std::string& path, const Records& items);

// Writes `items` to `path` as `brand` asks: the Rongta text for "rongta" whatever the
// extension, else CSV when the path ends in ".csv" (any letter case), else XLSX. Raises
// ValidationError(NO_SCALE_GOODS) before touching any file when `items` is empty; file
// system failures reach the caller. Answers the number of items written.
int64_t write_scale_file(const std::string& path, const std::string& brand, const Records& items);

}  // namespace varokan
