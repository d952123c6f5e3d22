// Rounding of money amounts as the till shows and stores them.
//
// Threads: any thread; pure functions.
#pragma once

#include <string>

#include "store/record.h"
#include "store/rounding/money_rounding.h"

namespace varokan {

// Amounts within this distance of a bound still count as inside it (a part paid, a limit).
inline constexpr double AMOUNT_TOLERANCE = 0.004;

// `money` for a stored value: a number or a numeric text; anything else gives 0.0.
double money(const Record& v);

// Plain rounding of the binary value to `places` decimals (0 to 30), ties to the even
// digit, the way stored quantities were rounded: 2.675 → 2.67 (it is held as
// 2.67499999...), 0.125 → 0.12. The sign of zero is kept. Not for money: use `money`.
double py_round(double v, int places);

// The largest amount of money, and the largest quantity, that one value taken by the store
// may hold: a billion manat (or units) is far beyond any shop's single sale, payment or
// stock line, so anything larger is a typing or transfer fault. Keeping every value this
// small also keeps every sum of them finite.
inline constexpr double MAX_AMOUNT = 1e9;
inline constexpr double MAX_QUANTITY = 1e9;

// An amount as the store keeps it, that is after its rounding: returned as it is when it is
// finite and within ±MAX_AMOUNT, else refused with a ValidationError that names the bound.
// Rounding goes first because it can itself overflow (1e308 scaled to cents is infinite).
double checked_amount(double rounded);
// The same for a quantity, within ±MAX_QUANTITY.
double checked_quantity(double rounded);

// An amount given by a caller: a number, or a text holding one. Anything else (nothing,
// empty text, words, infinities) is refused with "Məbləğ rəqəmlə yazılmalıdır". Neither
// rounded nor bounded: the caller rounds it as its column wants and checks the result.
double read_amount(const Record& v);
// The common case: read_amount, rounded as money (`money`, so 2.675 gives 2.68) as the
// cash operations store it, then checked_amount.
double read_money(const Record& v);

// ---- the money formatter ----
// Every amount shown, printed, sent or stored as text is written here, from the value
// `money` records (so 2.675 reads "2.68", never "2.67"), with two decimals and a point;
// a minus only for an amount below zero (-0.001 reads "0.00").

// How the amount is written: the character put between thousands (none when 0), the
// manat sign after a blank, and whether zero decimals are dropped ("12.50" → "12.5").
struct MoneyForm {
    char group = 0;
    bool manat = false;
    bool trim = false;
};
std::string money_text(double v, const MoneyForm& form);

// For the user: "1,234.50 ₼". A text is read as a number; anything else is 0.
std::string fmt_money(double n);
std::string fmt_money(const Record& n);
// For files, devices, audit rows and messages: "1234.50".
std::string plain_money(double v);
// For printed reports: "1 234.50", thousands apart by a blank, no manat sign.
std::string spaced_money(double v);
// For entry boxes: the shortest form, "12.5", "12", "0.05".
std::string short_money(double v);

}  // namespace varokan
