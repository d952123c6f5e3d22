// The texts the reservation windows show, worked out without a window: the days left of a
// reservation, the lines of the reserved-goods warning, the cells and the summary of the
// reservations panel, the new reservation dialog's suggestion rows and its stock line, and
// the wish list's cells. Dates are the "YYYY-MM-DD" texts the store keeps.
#pragma once

#include <optional>
#include <string>

#include "store/clock.h"
#include "store/record.h"

namespace varokan::app {

// Whole days from `today` to the end day `until`; 0 for an end day that cannot be read.
long res_days_left(const std::string& until, Day today);
// "bu gün bitir" when the end day is today or past, else the days left and " gün qalıb".
std::string res_days_text(const std::string& until, Day today);

// ----- The reserved-goods warning -----
// The product, the stock word in lower case, the sellable quantity and the unit.
std::string warn_product_line(const Record& product, const std::string& where, double sellable);
// The customer's name and, when the reservation has one, "  ·  " and the phone.
std::string warn_customer_line(const Record& res);
// Quantity and unit, the deposit, the end day and the days text.
std::string warn_detail_line(const Record& res, const std::string& unit, Day today);
// The caption of the button that sells with this reservation.
std::string warn_pick_text(const Record& res);
// The details of the audit row of an approved sale to another buyer.
std::string warn_audit_details(const Record& product, const Record& open);

// ----- The reservations panel -----
// The status filter of a segment ("Aktiv", "Vaxtı keçib", "Bağlanıb").
std::string panel_filter(const std::string& segment);
// The "Vəziyyət" cell of a reservation.
std::string panel_state_text(const Record& res, Day today);
// The "Beh" cell: the money text, with " (kart)" for a card deposit above 0.
std::string panel_deposit_text(const Record& res);
// The line under the table.
std::string panel_summary(size_t shown, size_t expired);

// ----- The new reservation dialog -----
// The end day `days` days after `today`, as "YYYY-MM-DD".
std::string reserve_until(Day today, int days);
// A typed quantity or amount as the till reads one (read_typed_decimal), an empty text 0;
// none when it is no number.
std::optional<double> typed_amount(const std::string& text);
// The suggestion row of a product.
std::string product_suggest_label(const Record& product, double sellable);
// The suggestion row of a customer.
std::string customer_suggest_label(const Record& customer);
// The stock line under the form: the stock, what is already reserved, the end day.
std::string reserve_info_line(const Record& product, const std::string& where, double sellable,
                              double reserved, const std::string& until);

// ----- The wish list -----
// "dd.mm.yyyy HH:MM" of a stored local time text.
std::string wish_time_cell(const std::string& at);
// The till search text the entry dialog starts with: trimmed, and empty for digits only.
std::string wish_prefill(const std::string& search);

}  // namespace varokan::app
