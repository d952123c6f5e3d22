// The rules every birthday screen shares: the kind of greeting the shop sends, whether
// birthday reminders are shown, the template a greeting starts from, and the customers due
// for a greeting now.
//
// Window thread only (the store is the window's).
#pragma once

#include <string>

#include "store/record.h"

namespace varokan::app {

class AppContext;

// "gift" when meta `bday_kind` is exactly "gift", else "discount".
std::string _bday_kind(AppContext& ctx);
// Whether birthday reminders are shown: with WhatsApp sending on only when meta
// `bday_enabled` is "1"; with it off unless `bday_enabled` is "0" (the list still serves
// for copying the greeting). An unticked switch is therefore stored as "0".
bool _bday_on(AppContext& ctx);
// The template of `kind` ("" for the shop's kind): the stored text of that kind, else the
// built-in one.
std::string _birthday_template(AppContext& ctx, const std::string& kind = "");
// The customers whose coming birthday falls from today up to `days_ahead` days ahead, in
// the store's order, each with `sent_on` (the greeting that counts for that birthday, as
// `bday_sent_on` answers) and `coupon_code` and `coupon` (as `bday_coupon_of` answers from
// seven days before it). The greetings and the coupon book are read once for the whole
// list, not once per customer.
Records birthday_rows(AppContext& ctx, double days_ahead);
// How many days ahead greetings fall due: meta `bday_advance` as a whole number, 1 when it
// is not stored or no number.
double bday_advance_days(AppContext& ctx);
// The customers of `rows` (birthday_rows of at least `advance` days ahead) due for a
// greeting: within `advance` days and not greeted for that birthday; in their order.
Records bday_due_of(const Records& rows, double advance);
// The customers due for a greeting: their coming birthday from today up to meta
// `bday_advance` days ahead (1 when not stored), not yet greeted for it; in the store's
// order (days to the birthday, then name).
Records _bday_due(AppContext& ctx);

}  // namespace varokan::app
