// The numbers and the currency search of the converter window: how an amount is written on
// a card, how a typed amount is read back, and which currency a text in the picker names.
//
// Pure functions; any thread.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "app/fixed_tables/tables.h"

namespace varokan::app {

// An amount of a foreign currency: four decimals (correctly rounded from the binary value,
// so 0.00015 gives 0.0001), trailing zeros and point dropped, a blank between thousands:
// 1234.5 -> "1 234.5", 1 / 1.7 -> "0.5882", -0.00001 -> "-0". Not a number: "—".
std::string fmtv(double v);

// What a card shows for `amount` units of `code`: manat through the money formatter (two
// decimals, trimmed, a blank between thousands: "1 234.5", "170"), any other currency by fmtv.
std::string fx_card_text(const std::string& code, double amount);

// A typed amount: empty reads as 0; blanks are dropped and a comma is a decimal point, then
// an optional sign, digits with at most one point and an optional exponent must remain.
// "1 500,25" -> 1500.25; "1,234.5", "12a", blanks only and anything not finite -> none.
std::optional<double> fx_amount(const std::string& text);

// One line of the picker's list: the code, " — " and its name.
std::string fx_item(const std::string& code, const std::string& name);

// What a picker text names. `code`: the currency to add (the text up to its first "—" when
// that is one of `codes`, else the only code whose code or name holds the text); `matches`:
// the codes that hold it when there are several; neither: nothing. The search folds case
// the Azerbaijani way, so "isveç" finds "İsveç kronu" and "inr" finds INR.
struct FxPick {
    std::optional<std::string> code;
    Texts matches;
};
FxPick fx_pick(const std::string& text, const Texts& codes,
               const std::map<std::string, std::string>& names);

}  // namespace varokan::app
