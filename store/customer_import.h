// Loading customers from a spreadsheet another program exported: a customer list (name,
// group, mobile and debt columns; a group that says wholesale marks wholesale customers) or
// a settlement report of the accounting program (a counterparty column and the two debt
// columns, with document rows under each counterparty). The plan is made from the rows
// before anything is written; rows it cannot take are listed with their sheet row number.
//
// Uses no store and no database.
//
// Threads: any thread; no shared state.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "store/sheet_reader.h"

namespace varokan {

inline constexpr const char* CUSTOMER_NAME_MISSING = "Faylda \"Ad\" sütunu tapılmadı";
inline constexpr const char* NO_CUSTOMERS = "Faylda müştəri tapılmadı";

// One customer row to write.
struct CustomerImportRow {
    size_t line = 0;     // the sheet's own row number (1 is the first)
    std::string name;    // trimmed
    std::string phone;   // the digits, "" when the file gives none
    bool wholesale = false;
    bool has_group = false;      // the file has a group column: wholesale is known
    std::optional<double> debt;  // the customer owes the shop (negative: the shop owes)
};

struct CustomerImportPlan {
    std::vector<CustomerImportRow> rows;
    std::vector<std::string> errors;  // "Sətir 7: \"Əli\" — telefon səhvdir (050-1), yazılmadı"
};

// The plan of importing `rows`. Raises ValidationError with CUSTOMER_NAME_MISSING when no
// name column is found in the first 25 rows.
CustomerImportPlan plan_customer_import(const std::vector<SheetRow>& rows);

// The one line a row that was not written gets: "Sətir N: "name" — why".
std::string customer_row_error(size_t line, const std::string& name, const std::string& why);

}  // namespace varokan
