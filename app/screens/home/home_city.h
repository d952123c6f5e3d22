// The shop's weather city and home currencies, and the dialog that chooses the city.
//
// Both are shop settings kept in `meta` (`home_city`, `home_currs`), so every computer of a
// shop shows the same city and currencies; they are read afresh on each call, never kept.
// Only the city dialog writes `home_city`; only the currency converter writes `home_currs`.
//
// Window thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace varokan::ui {
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

// At most this many home currencies are read (and the converter keeps no more).
constexpr size_t HOME_CURRS_MAX = 8;

// The weather city: meta `home_city` trimmed when it names a city of HOME_CITIES exactly,
// else "Bakı". Always a key of HOME_CITIES.
std::string _home_city(AppContext& ctx);

// The home currency codes as stored (comma separated; blanks, empty items and lower case
// tolerated), trimmed and upper-cased, duplicates kept, at most HOME_CURRS_MAX. Nothing
// stored gives USD, EUR, RUB, TRY; a text of commas and blanks gives an empty list.
std::vector<std::string> _home_currs(AppContext& ctx);

// The stored text read the same way, apart from the store.
std::vector<std::string> home_currs_of(const std::string& stored);

// Opens the city dialog "Hava — şəhər" over the main window and returns at once: one
// button per city of HOME_CITIES, three to a row, the current city in the accent colour.
// A click stores the city in `home_city`, closes the dialog and then runs `after_pick`,
// where the caller reloads the weather line `label` (the dialog itself does not touch
// it). When the store refuses the city the dialog stays open. Closing it stores nothing.
ui::Toplevel* _home_city_pick(AppContext& ctx, ui::Widget* label, std::function<void()> after_pick);

}  // namespace varokan::app
