// The texts of the receipt window's rows, made from the sale record and the shop settings
// alone, so that the window only places them.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan::app::receipt_rows {

// A field counts when it is present and neither empty text, zero nor false.
bool is_set(const Record& v);
// A deduction in screen form: "−" and the amount ("−1.50 ₼"); a negative amount (a return
// gives its discount back) keeps its own single minus ("-0.20 ₼"), never two.
std::string minus_money(const Record& v);
// The shop's name, "Varokan" when none is set.
std::string shop_name(const Record& shop);
// The address, the phone and "VÖEN: " with the tax number, the empty ones left out,
// joined by three spaces; "" when none is set.
std::string shop_details(const Record& shop);
// The closing line: `receipt_footer`, "Təşəkkür edirik!" when empty.
std::string footer(const Record& shop);
// A local ISO timestamp as "dd.mm.yyyy HH:MM"; a text that is no ISO timestamp as it is.
std::string shown_date(const Record& iso);
// The date, "   •   № " and the first 8 characters of the upper-cased id.
std::string date_and_number(const Record& sale);
// "Kassir: " and the cashier, then "   •   Satıcı: " and the seller when one is set.
std::string cashier_line(const Record& sale);
// An item's name, " × " and its quantity as a plain number ("Çörək × 2", "Alma × 1.5").
std::string item_text(const Record& item);
// The line's amount before its discount: price × quantity, money-rounded.
double line_amount(const Record& item);
// The totals block shows when the sale has a discount or was paid with bonus.
bool has_totals_block(const Record& sale);
// "👤 " and the customer's name ("—" without one), the bonus earned when there is some,
// and the customer's balance when `customer` (what the store answered) is a record.
std::string customer_line(const Record& sale, const Record& customer);
// "Qaytarıldı: " and the refund time, "Kim: " and who refunded, and "Səbəb: " with the
// reason when one was given, one a line.
std::string refund_lines(const Record& sale);

}  // namespace varokan::app::receipt_rows
