// The sales race's settings (meta `race_cfg`) and its ranking rows: which races run,
// whether the till shows its line and for which period, whether administrators take part,
// and the prize of the month's winner. The settings are read afresh on every call; nothing
// is kept in memory.
//
// Window thread only (the store is the window's).
#pragma once

#include <functional>
#include <string>

#include "store/record.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::app {

struct RaceSettings {
    bool pos = true;            // the race line on the till
    std::string period = "day";  // a key of RACE_PERIODS
    std::string prize;          // at most 60 characters; "" for none
    bool admins = false;        // administrators take part in the cashiers' race
    bool cashiers = true;
    bool sellers = false;
};

inline constexpr size_t RACE_PRIZE_CHARS = 60;

// The stored text read forgivingly: text that is no JSON object gives every default.
RaceSettings race_settings_of(const std::string& stored);
// The stored form: the six keys in their order, non-ASCII letters as they are.
std::string race_settings_text(const RaceSettings& s);

class RaceData {
  public:
    // `invalidate_views` drops the window's kept screens after a save, so that the screens
    // that show the race are built again with the new settings.
    RaceData(StoreInterface& store, std::function<void()> invalidate_views);

    RaceSettings _race_cfg();
    // Applies the keys of `changes` (any of the six) over the stored settings and saves
    // them; a failure of the write reaches the caller.
    void _race_set(const Record& changes);
    // Whether the race of `kind` ("seller", else the cashiers') runs.
    bool _race_on(const std::string& kind = "cashier");
    // The ranking of `kind` for `period` ("" for the settings' period), or for the window
    // from `start` up to `end` when they are given (ISO dates or date-times). Administrators
    // are left out of the cashiers' race unless the settings count them. Never raises: a
    // store that cannot answer gives an empty ranking.
    Records _race_rows(const std::string& period = "", const Record& start = nullptr,
                       const Record& end = nullptr, const std::string& kind = "cashier");

  private:
    StoreInterface& store_;
    std::function<void()> invalidate_views_;
};

}  // namespace varokan::app
