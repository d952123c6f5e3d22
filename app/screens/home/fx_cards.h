// The currencies of the converter window, one card each: the shop-wide setting `fx_cards`
// (codes joined by ","), read anew on every call so that a change made on another computer
// of the shop shows at the next rebuild.
//
// Window thread only (it reads the store).
#pragma once

#include <cstddef>
#include <string>

#include "app/fixed_tables/tables.h"

namespace varokan::app {

class AppContext;

inline constexpr const char* FX_CARDS_KEY = "fx_cards";
// The most cards the converter shows; a stored code without a rate still counts.
inline constexpr std::size_t FX_CARDS_MAX = 12;

// The card list of a stored value: blanks trimmed; empty gives AZN, USD, EUR, RUB; else the
// pieces between "," trimmed, blank ones dropped, upper-cased, in order (repeats kept), with
// AZN put first when it is missing; at most FX_CARDS_MAX codes.
Texts fx_cards_of(const std::string& stored);

// The card list of the shop's setting, a new list the caller may change.
Texts _fx_cards(AppContext& ctx);

// Codes as the settings keep them: joined by "," with no blanks.
std::string codes_joined(const Texts& codes);

}  // namespace varokan::app
