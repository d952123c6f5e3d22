// The figures a restaurant terminal builds itself from its own payments while the server
// cannot be reached: the journal entry of one payment, the front-office fields of the
// preliminary shift report, and today's paid bills with the ones paid here added. Pure
// functions over records; the terminal store takes its lock and reads its box around them.
//
// Threads: any thread; no shared state.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan::net {

// The waiter name of a payment recorded without one.
inline constexpr const char* NO_WAITER = "—";

// The journal entry of one paid bill (the server's bill, or the view of a local copy): keyed
// by the bill's sale id (its id when it has none), under its shift (empty: no shift), at its
// closing time (`now` when it has none), with the figures the shift summary and the
// preliminary report read. Values are copied as the bill holds them; a missing or empty one
// gives 0, empty text or (for the method) null.
Record rs_journal_entry(const Record& paid, const std::string& now);

// The preliminary report of `shift`: `summary` (the terminal's local summary of that shift)
// with the front-office fields set from `payments` (the shift's journal entries, oldest
// first; only "completed" ones count) and `local_orders` (the terminal's local copies, an
// object keyed by order id, in stored order), marked `offline` 1, with no closing time and
// no Z number.
Record preliminary_report(Record summary, const Records& payments, const Record& local_orders,
                          const Record& shift);

// `listed` (the server's remembered list of today's paid bills) with `local_paid` (views of
// this terminal's paid local copies) that it lacks added, newest `closed_at` first; bills
// with the same time keep their order, bills without one come last.
Records merged_today_paid(Records listed, const Records& local_paid);

}  // namespace varokan::net
