/*
 * Keeps the home displays current: _home_info_load paints what the cache holds, decides whether
 * weather or rates are stale, and starts at most one background fetch at a time. The worker fills
 * a shared result while a timer on the window thread polls the job. When the job ends, the result
 * is merged into the cache and the display is painted again. The `fetching` flag and the failure
 * time in HomeMemory hold back further fetches.
 */
#include "app/screens/home/home_fetch.h"

#include <memory>

#include "app/app_context.h"
#include "app/background/background_work.h"
#include "app/fixed_tables/tables.h"
#include "app/screens/home/home_info_text.h"
#include "app/screens/home/rates_file.h"
#include "app/shell/screen_memory.h"
#include "store/clock.h"
#include "store/editions.h"
#include "ui/tcl.h"
#include "ui/widget.h"

namespace varokan::app {

namespace {

constexpr int HOME_FETCH_POLL_MS = 50;

// The widget a reference names while its Tk window lives. Tk paths are never given twice
// in a process, so a live path is still the object that made it.
ui::Widget* live_home_widget(const WidgetRef& ref) {
    // `ref.page` may point to a destroyed widget, so Tk is asked about the path first and the
    // pointer is followed only when the path is still alive.
    if (!ref.page || ref.path.empty() || !ui::Tk::exists()) return nullptr;
    if (ui::Tk::get().call({"winfo", "exists", ref.path}) != "1") return nullptr;
    return ref.page->exists() ? ref.page : nullptr;
}

std::string home_setting(AppContext& ctx, const char* key, const char* fallback) {
    const std::string v = text_of(ctx._get_meta(key, fallback));
    return v.empty() ? fallback : v;
}

// One running fetch. The pending timer's closure keeps it alive between polls, and `ctx` is a
// plain pointer that may be used only after `life` was found unexpired.
struct HomeFetchRun {
    std::weak_ptr<int> life;
    AppContext* ctx;
    std::shared_ptr<BackgroundJob> job;
    std::shared_ptr<HomeFetchOut> out;  // written by the worker before its job ends
    HomeFetchInputs in;
    HomeInfoTarget target;
};

// The life check must stay first, since everything after it may reach the window's context. `out`
// is read only once the job has stopped running, so the worker and the window thread do not use it
// at the same time.
void poll_home_fetch(std::shared_ptr<HomeFetchRun> f) {
    if (f->life.expired()) return;  // the window closed while the worker ran
    if (f->job->running()) {
        ui::Tk::get().after(HOME_FETCH_POLL_MS, [f] { poll_home_fetch(f); });
        return;
    }
    home_repaint(*f->ctx, *f->out, f->in, f->target);
}

}  // namespace

double home_now_s() { return std::chrono::duration<double>(now().time_since_epoch()).count(); }

std::string home_user_agent(AppContext& ctx) { return "Varokan/" + app_version(ctx.mode()); }

void _home_info_set(AppContext& ctx, const HomeInfoTarget& target) {
    try {
        ui::Widget* host = live_home_widget(target.holder);
        if (!host) return;
        // A chips host is rebuilt as a whole and has no text of its own to set, so the text path
        // below is skipped for it.
        if (target.rebuild_chips) {
            target.rebuild_chips();
            return;
        }
        const HomeInfoText parts =
            _home_info_text(ctx, target.currs ? target.currs() : std::vector<std::string>{});
        host->configure(Record{{"text", parts.weather}});
        if (ui::Widget* rates = live_home_widget(target.rates))
            rates->configure(Record{{"text", parts.rates}});
    } catch (...) {
        // The host keeps what it showed; the next repaint tries again.
    }
}

// A part the fetch did not bring leaves the older cache entry in place. If yesterday's rates are
// held and their refresh fails, they stay on show and `fail_ts` is not set, so the next load may
// try again without waiting.
void store_home_fetch(HomeMemory& home, const HomeFetchOut& out, bool need_weather, bool need_rates,
                      double now_s) {
    HomeCache& cache = home.cache;
    if (out.weather) cache.weather = out.weather;
    if (out.rates) cache.rates = out.rates;
    if ((need_weather && !cache.weather) || (need_rates && !cache.rates)) cache.fail_ts = now_s;
    home.fetching = false;
}

// Storing comes first, because _home_info_set draws from the cache and not from `out`.
void home_repaint(AppContext& ctx, const HomeFetchOut& out, const HomeFetchInputs& in,
                  const HomeInfoTarget& target) {
    store_home_fetch(ctx.memory().home, out, in.need_weather, in.need_rates, home_now_s());
    _home_info_set(ctx, target);
}

void _home_info_load(AppContext& ctx, HomeInfoTarget target) {
    HomeMemory& home = ctx.memory().home;
    _home_info_set(ctx, target);
    const double now_s = home_now_s();
    const City& city = home_city_of(text_of(ctx._get_meta("home_city", "")));
    const HomeCache& cache = home.cache;
    // Weather for another city counts as missing however recent it is.
    const bool need_weather = !cache.weather || cache.weather->city != city.name ||
                              now_s - cache.weather->ts > WEATHER_FRESH_S;
    // Rates are compared by day and not by age, so a record fetched late in the evening is due for
    // renewal after midnight.
    const std::string today = day_text(local_today());
    const bool need_rates = !cache.rates || cache.rates->date != today;
    // A call made while a fetch runs gets only the paint above: the running fetch repaints the
    // target it was started with.
    if (home.fetching || (!need_weather && !need_rates)) return;
    // Without a recorded failure the subtraction is from 0 and gives the full epoch time, far
    // beyond the waiting period.
    if (now_s - cache.fail_ts.value_or(0) < FETCH_BACKOFF_S) return;

    auto f = std::make_shared<HomeFetchRun>();
    f->life = home.life;
    f->ctx = &ctx;
    f->out = std::make_shared<HomeFetchOut>();
    // Settings are read here on the window thread and copied, so the worker needs neither the
    // context nor the store.
    f->in = HomeFetchInputs{city.name,
                            city.lat,
                            city.lon,
                            today,
                            need_weather,
                            need_rates,
                            home_user_agent(ctx),
                            home_setting(ctx, WEATHER_URL_KEY, WEATHER_URL_DEFAULT),
                            home_setting(ctx, FX_RATES_URL_KEY, FX_RATES_URL_DEFAULT)};
    f->target = std::move(target);
    // Stays set until store_home_fetch clears it, whether or not the fetch brought anything.
    home.fetching = true;
    f->job = std::make_shared<BackgroundJob>([in = f->in, out = f->out]() -> Record {
        *out = home_fetch_work(in);
        return Record{{"ok", true}};
    });
    poll_home_fetch(f);
}

}  // namespace varokan::app
