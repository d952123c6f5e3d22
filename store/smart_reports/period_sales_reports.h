// The smart reports that describe the sales of a period: the summary (sales, profit, refunds,
// expenses, net profit), sales by day, month, hour or weekday, and sales by cashier, payment
// kind or category.
//
// Window thread (the store's connection); they only read. Database errors pass to the caller.
#pragma once

#include <string>

#include "store/smart_reports/smart_helpers.h"

namespace varokan::smart {

// Seven rows (label, value) of the question's period (this month when it names none):
// "Satış", "Çek sayı", "Xeyir (satış − maya)", "Qaytarma", "Qaytarılan çek", "Sair xərclər",
// "Xalis xeyir (xeyir − xərclər)". The engine's narrative reads the labels as they are.
SmartResult rep_summary(DataStore& st, const std::string& q);

// Completed sales per `unit` ("day", the default, "month", "hour", "weekday"): label, count
// and sum, in key order (weekdays Monday first). The period defaults to the last 30 days for
// "day" and this month otherwise; for "month" a period of this month or the last 30 days
// becomes this year.
SmartResult rep_daily(DataStore& st, const std::string& q, const std::string& unit = "day");

// Sales of the question's period (this month when it names none) grouped by `by`: "cashier",
// "payment", or the product's category for "category" and any other value; largest first.
SmartResult rep_group(DataStore& st, const std::string& q, const std::string& by);

}  // namespace varokan::smart
