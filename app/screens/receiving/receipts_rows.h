// The receipts list of the "Qaimələr" tab without its widgets: a receipt's row texts and
// tags, the phone mark of a receipt sent from a paired phone, the name a receipt is shown
// by, the period stepped by its own length and the store bounds of a period.
//
// Pure functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "app/list_tables/table_kit.h"
#include "app/periods/date_range.h"
#include "store/record.h"

namespace varokan::app {

// The list's period: the first and the last day, both included; none for all dates.
using ReceiptPeriod = std::optional<std::pair<Day, Day>>;

// The text between the first "[📱" of `note` and the "]" after it, phone sign included
// ("📱 Anarın telefonu"); "" when the note carries no such mark.
std::string phone_marker(const std::string& note);

// The receipt's invoice number, or the first 8 characters of its id in upper case.
std::string receipt_label(const Record& receipt);

// One row of the list for a receipt as the store lists it: the id as the row id; date,
// supplier, number, amount, unpaid rest (only above 0.004 ₼ on a receipt in force) and
// status as texts ("—" for an empty value); the tag "off" on a cancelled receipt, "mob" on
// one in force that came from a phone.
TableRow receipt_list_row(const Record& receipt);

// The period moved by `k` times its own number of days; no period counts as the single
// day `build_day`.
std::pair<Day, Day> stepped_period(const ReceiptPeriod& period, Day build_day, int k);

// The store's bounds of a period: 00:00 of the first day (included) and 00:00 of the day
// after the last (excluded) as local ISO times; null both for all dates.
std::pair<Record, Record> period_bounds(const ReceiptPeriod& period);

}  // namespace varokan::app
