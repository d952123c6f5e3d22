// The owner's cabinet summary: what the shop sends to the owner's web cabinet on the
// maker's site. Figures only: no copy of the database, no customer's phone, no secret.
//
// Threads: any thread; pure functions of their arguments and the clock.
#pragma once

#include <cstddef>
#include <string>

#include "store/record.h"

namespace varokan {

// Days of a routine summary: yesterday and today.
inline constexpr int CABINET_DAYS = 2;
// The most days one summary may cover (the first upload asks for 60).
inline constexpr int CABINET_MAX_DAYS = 366;

// The stock state over `products` (the caller has left out what does not count): their
// number, the stock above 0 valued at `cost` and at `price`, and how many
// are low, used up or below zero. The sums are rounded to 2 decimals, ties to the even
// digit; a missing cost, price or minimum counts 0.
Record cabinet_stock(const Records& products);

// The top products of one day's product report (`rows`, highest revenue first): its first
// `n` rows, then the first `n` by quantity that are not among them, each name once, with
// `name`, `category`, `qty`, `revenue` and `profit`.
Record cabinet_top(const Records& rows, size_t n = 40);

// The calendar days of a summary of `days` days, oldest first, today last, as
// "YYYY-MM-DD" texts. Refuses a count outside 0 to CABINET_MAX_DAYS.
Texts cabinet_day_texts(int64_t days);

// The local date-time text that opens day `day` ("YYYY-MM-DD"), and the one that opens the
// day after it. Refuses a text that is not a real date.
std::string day_start_text(const std::string& day);
std::string next_day_start_text(const std::string& day);

}  // namespace varokan
