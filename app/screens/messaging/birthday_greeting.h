// Sending one birthday greeting: the customer's birthday coupon when the greeting kind calls
// for one, the filled template, then WhatsApp opened with the text ready, or the text
// copied when WhatsApp sending is off; the customer marked as greeted and the greeting
// written to the audit journal.
//
// Window thread only (the store is the window's).
#pragma once

#include "store/record.h"

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class AppContext;

// The text of the greeting to `c` (`name`, `next`, `in_days`) with the coupon `code` valid
// until `until` (YYYY-MM-DD; both "" without a coupon) at `pct` percent. The placeholders
// are filled in one pass: a name holding "{kod}" is not filled again.
std::string birthday_text(AppContext& ctx, const Record& c, double pct, const std::string& code,
                          const std::string& until);

// Greets `c` (a row of the birthdays list: `id`, `name`, `phone`, `next`, `in_days`) over
// `parent`: true when the chat was opened or the text copied, and the customer marked and
// audited; false when WhatsApp is on and the phone gives no usable number. A repeated
// greeting carries the customer's unused coupon of this kind and percent again.
bool _bday_send(AppContext& ctx, const Record& c, const ui::Widget* parent);

}  // namespace varokan::app
