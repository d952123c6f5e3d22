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

#include "store/record.h"
#include "store/sheet_reader.h"

namespace varokan {

inline constexpr const char* CUSTOMER_NAME_MISSING = "Faylda \"Ad\" sütunu tapılmadı";
inline constexpr const char* NO_CUSTOMERS = "Faylda müştəri tapılmadı";
// The refusal of a file with debts to a user who is no administrator: its debts would
// replace the customers' opening debts, which only an administrator sets.
inline constexpr const char* DEBTS_ADMIN_ONLY =
    "Faylda borc sütunu var — ilkin borcu yalnız administrator yaza bilər.\n"
    "Borc sütunu olmayan faylı yükləyin və ya administratora müraciət edin.";
// The refusal of plan rows that no reading of a sheet makes (a LAN client sent them).
inline constexpr const char* BAD_IMPORT_ROWS = "Müştəri sətirləri düzgün deyil — faylı yenidən seçin";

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

// Whether writing the plan sets any customer's opening debt (also to zero).
bool plan_carries_debts(const CustomerImportPlan& plan);

// The plan as the store operation that writes it takes it: `rows` a list of
// {line, name, phone, wholesale, has_group, debt (null when the file gives none)}, `errors`
// the reading's own row errors.
struct CustomerImportRecords {
    Record rows;
    Record errors;
};
CustomerImportRecords customer_import_records(const CustomerImportPlan& plan);
// The plan those records hold, checked as a reading of a sheet makes it: a line number, a
// trimmed name, a phone of 7 to 12 digits or none, a finite debt or none, and texts for the
// errors. Anything else raises ValidationError with BAD_IMPORT_ROWS.
CustomerImportPlan customer_import_plan_of(const Record& rows, const Record& errors);

// The one line a row that was not written gets: "Sətir N: "name" — why".
std::string customer_row_error(size_t line, const std::string& name, const std::string& why);

}  // namespace varokan
