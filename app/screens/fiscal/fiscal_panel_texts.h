// The texts of the fiscal panel: the register line, the unsent count, and the two lines of a
// journal record's row; the receipt number and the description of receipts to be deleted.
// Pure functions of the settings and journal records, safe on any thread.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan::app {

// The receipt number of a journal record: the first 8 characters of its sale id, upper-cased.
std::string receipt_number(const Record& rec);
// The record's amount in manat: 0 when missing, empty or not a number.
double record_total(const Record& rec);

// "AzSmart • ip:port" or "Omnitech / WizarPOS • ip:port" when sending is on (the register's
// default port when none is set), else the line that points to the settings.
std::string register_line(const Record& cfg);

// The time of a record as "YYYY-MM-DD HH:MM": of `updated_at`, else of `created_at`, else "".
std::string record_time(const Record& rec);
// The kind as the panel names it ("Satış", "Qaytarma", "Qalan mallar"), else the kind itself.
std::string kind_word(const std::string& kind);
// "✓  time  •  kind  •  çek NUMBER  •  amount" (✗ for a record not accepted).
std::string row_head(const Record& rec);
// An accepted record: its fiscal id and document number ("—" when empty); an unsent one:
// its error cut to 150 characters and its attempts.
std::string row_detail(const Record& rec);

// What a deletion names: one receipt with its amount, or all of them with their count and sum.
std::string deletion_text(const Records& recs);

}  // namespace varokan::app
