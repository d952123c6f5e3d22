// The start screen's reminders: goods past or near their expiry date, customers who have
// not paid their credit debt for a long time, suppliers who have not been paid for a long
// time, and a shift left open since an earlier day. Each is a record {key, icon, level, n,
// text}; the key tells the screen which section to open.
//
// A step that cannot be read gives one reminder of its own with `n` null and a text that
// says what was not read ("—" in place of the figure), and the failure is logged: an unread
// figure is not "nothing is due".
//
// Threads: any thread; the texts only (the reminders themselves are a store operation).
#pragma once

#include <string>

#include "store/record.h"

namespace varokan {

Record expired_reminder(int64_t n);
Record expiring_reminder(int64_t days, int64_t n);
Record late_customers_reminder(int64_t n, int64_t late_days, double total);
Record late_suppliers_reminder(int64_t n, int64_t late_days, double total);
// `opened_at` is the shift's stored opening time.
Record open_shift_reminder(const std::string& cashier, const std::string& opened_at);
// The reminder of a step that failed: "expiry", "cust_late", "sup_late" or "shift_open".
Record unread_reminder(const std::string& key);

}  // namespace varokan
