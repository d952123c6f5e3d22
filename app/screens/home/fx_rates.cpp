/*
 * Finds one currency's manat rate, in the home cache or through a background job that reads the
 * daily files. On the slow path a RateLookup is shared by the timer calls, and poll_rate hands
 * over the result once the job has stopped. An empty optional means that no rate was found.
 */
#include "app/screens/home/fx_rates.h"

#include <memory>
#include <pugixml.hpp>

#include "app/app_context.h"
#include "app/background/background_work.h"
#include "app/screens/home/home_fetch.h"
#include "app/screens/home/rates_file.h"
#include "app/shell/screen_memory.h"
#include "net/web_get.h"
#include "ui/tcl.h"

namespace varokan::app {

namespace {

constexpr int FX_POLL_MS = 50;
// Counted inclusively from 0, which makes five files.
constexpr int FX_DAYS_BACK = 4;

struct RateLookup {
    // Held weakly, so a waiting lookup does not prolong it; once it expires, polling ends without
    // calling `done`.
    std::weak_ptr<int> life;
    std::shared_ptr<BackgroundJob> job;
    std::shared_ptr<std::optional<double>> rate;  // written by the worker before its job ends
    FxRateDone done;
};

// The timer's copy of `q` keeps the lookup alive between polls. The worker's result is read only
// after running() turns false, so the two threads do not share it at the same time.
void poll_rate(std::shared_ptr<RateLookup> q) {
    if (q->life.expired()) return;
    if (q->job->running()) {
        ui::Tk::get().after(FX_POLL_MS, [q] { poll_rate(q); });
        return;
    }
    if (q->done) q->done(*q->rate);
}

std::optional<double> cached_rate(AppContext& ctx, const std::string& code) {
    const auto& rates = ctx.memory().home.cache.rates;
    if (!rates) return std::nullopt;
    // Written as a negated "greater than" so that a NaN is refused along with zero and negatives.
    const auto it = rates->rates.find(code);
    if (it == rates->rates.end() || !(it->second > 0))
        return std::nullopt;  // a cached 0 is no rate
    return it->second;
}

}  // namespace

std::optional<double> fx_rate_from_files(const std::string& pattern, const std::string& user_agent,
                                         const std::string& code, Day today) {
    for (int back = 0; back <= FX_DAYS_BACK; ++back) {
        const net::WebReply r =
            net::web_get({fx_rates_address(pattern, day_text(add_days(today, -back))), user_agent,
                          FX_RATE_LIMIT});
        if (r.outcome != net::WebReply::Outcome::Body) continue;
        pugi::xml_document doc;
        if (!read_rates_file(r.body, doc)) continue;
        // A file without the currency, or without a usable rate for it, moves on a day.
        if (const std::optional<double> rate = rate_in_rates_file(doc, code)) return rate;
    }
    return std::nullopt;
}

void _fx_rate(AppContext& ctx, const std::string& code, FxRateDone done) {
    if (code.empty() || code == "AZN") {
        if (done) done(1.0);
        return;
    }
    if (const std::optional<double> cached = cached_rate(ctx, code)) {
        if (done) done(cached);
        return;
    }
    std::string pattern = text_of(ctx._get_meta(FX_RATES_URL_KEY, FX_RATES_URL_DEFAULT));
    // A setting stored as empty text also falls back to the default address.
    if (pattern.empty()) pattern = FX_RATES_URL_DEFAULT;
    auto q = std::make_shared<RateLookup>();
    q->life = ctx.memory().home.life;
    q->rate = std::make_shared<std::optional<double>>();
    q->done = std::move(done);
    // Settings and date are read here, on the window thread; the worker gets copies and the shared
    // result slot, and does not touch `ctx`.
    q->job = std::make_shared<BackgroundJob>([pattern, ua = home_user_agent(ctx), code,
                                              today = local_today(), rate = q->rate]() -> Record {
        *rate = fx_rate_from_files(pattern, ua, code, today);
        return Record{{"ok", true}};
    });
    poll_rate(q);
}

}  // namespace varokan::app
