// The home screens' weather and rates: the repaint of a host from the home cache, and the
// fetch that keeps the cache filled without the window ever waiting for the network.
//
// `_home_info_load` repaints its host at once from the cache, then, when the weather (older
// than 30 minutes, or of another city) or the rates (not of today) are needed, no fetch
// runs and no attempt failed in the last 600 seconds, starts one `BackgroundJob`. The job
// is handed fixed inputs and hands back finished records (home_fetch_work.h); the window
// thread alone stores them into `ctx.memory().home`, stamps a failure, clears `fetching`
// and repaints the host (`home_repaint`). A host that ended meanwhile is skipped; a window
// that closed meanwhile is never touched: the hand-off finds the home memory gone.
//
// Window thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/kits/widget_ref.h"
#include "app/screens/home/home_fetch_work.h"

namespace varokan::app {

class AppContext;

// Where the home information is shown: a chips holder (`rebuild_chips` set: it redraws the
// chips into the holder from the cache) or a plain label that gets the weather part, with
// `rates` its companion label for the rates part (none: the rates are shown nowhere).
struct HomeInfoTarget {
    WidgetRef holder;
    std::function<void()> rebuild_chips;
    WidgetRef rates;
    // The home currencies in their order, which a label's rates part walks (`_home_currs`).
    std::function<std::vector<std::string>()> currs;
};

// Seconds after a stored weather record that it is still fresh, and after a failed
// attempt that no new one starts.
inline constexpr double WEATHER_FRESH_S = 1800;
inline constexpr double FETCH_BACKOFF_S = 600;

// Repaints `target` from the cache and fetches what is missing or stale (see above).
void _home_info_load(AppContext& ctx, HomeInfoTarget target);
// Repaints `target` from the cache; nothing when its holder no longer lives. Never raises:
// a failure leaves the host as it was.
void _home_info_set(AppContext& ctx, const HomeInfoTarget& target);

// What the window thread does with a finished fetch: stores the records it got, stamps
// `fail_ts` (now) when a needed entry is still wholly absent, and clears `fetching`.
void store_home_fetch(HomeMemory& home, const HomeFetchOut& out, bool need_weather, bool need_rates,
                      double now_s);
// The end of a fetch on the window thread: `store_home_fetch`, then the repaint of the
// host it was started for.
void home_repaint(AppContext& ctx, const HomeFetchOut& out, const HomeFetchInputs& in,
                  const HomeInfoTarget& target);

// The request header's value: "Varokan/" and the edition's version.
std::string home_user_agent(AppContext& ctx);
// The present moment in seconds since the epoch (the pinned clock in tests).
double home_now_s();

}  // namespace varokan::app
