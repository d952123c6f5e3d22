/*
 * Builds the weather window in one pass from a single cache entry, which may be null. The opener
 * takes the entry and the colours, creates the window over the main one, then packs today's card
 * and the week beneath it. No widget callback keeps the entry; the city button holds the host's
 * path instead and looks the host up again when pressed. Numbers and dates become text through the
 * wx_ functions at the end, which touch no widget.
 */
#include "app/screens/home/weather_window.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "app/app_context.h"
#include "app/fixed_tables/tables.h"
#include "app/kits/text_format.h"
#include "app/list_tables/list_tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/home/weather_icons.h"
#include "app/screens/pos/font_spec.h"
#include "app/shell/screen_memory.h"
#include "app/screens/home/home_info_text.h"
#include "app/shell/window_places.h"
#include "store/clock.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/progress_bar.h"
#include "ui/widget.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr const char* WX_TITLE = "Hava proqnozu";
constexpr const char* WX_PLACE_KEY = "weather2";
constexpr const char* WX_DEFAULT_SIZE = "960x540";
constexpr const char* WX_SOURCE_DOMAIN = "open-meteo.com";
constexpr const char* WX_NO_WEEK = "Həftəlik proqnoz yüklənmədi — internet bağlantısını yoxlayın.";
constexpr const char* WX_EMOJI_FAMILY = "Segoe UI Emoji";
constexpr const char* WX_RAIN = "#3BA0FF";
constexpr const char* WX_MIN = "#60A5FA";
constexpr const char* WX_WINDY = "#2DD4BF";
constexpr size_t WX_MAX_DAYS = 7;
// Monday comes first, so `weekday_index` has to give 0 for Monday and 6 for Sunday to pick the
// right name.
const char* const WX_WEEKDAYS[7] = {"B.e.", "Ç.a.", "Çərş.", "C.a.", "Cümə", "Şənbə", "Bazar"};

// The colours fixed when the window opens.
struct WxColors {
    // `accent` and `tint` follow today's weather code; a day card takes `text` and `muted` from
    // here but works out its own accent and tint from its own code.
    std::string text, muted, accent, tint;
};

Record emoji_font(int size) { return Record{{"family", WX_EMOJI_FAMILY}, {"size", size}}; }

ui::Label* wx_label(ui::Widget* parent, const std::string& text, const Record& font,
                    const std::string& color) {
    return parent->make<ui::Label>(Record{{"text", text}, {"font", font}, {"text_color", color}});
}

// The weather picture of `code` packed with `image_pack`, or its emoji packed with
// `emoji_pack` when no picture can be made.
void wx_picture(AppContext& ctx, ui::Widget* parent, std::optional<int> code, int size, bool night,
                int emoji_size, const Record& image_pack, const Record& emoji_pack) {
    const ui::ThemedImage img = _wx_img(ctx, code, size, night);
    if (img) {
        parent->make<ui::Label>(Record{{"text", ""}, {"image", img.option_for(*parent)}})
            ->pack(image_pack);
        return;
    }
    // Without a code `wmo` is not asked and the thermometer stands in, so a missing entry still
    // fills the picture's place.
    const std::string emoji = code ? wmo(*code).symbol : "🌡";
    parent->make<ui::Label>(Record{{"text", emoji}, {"font", emoji_font(emoji_size)}})
        ->pack(emoji_pack);
}

// The program's main window: the top of the widget tree `host` lives in.
ui::Widget& main_of(AppContext& ctx, ui::Widget* host) {
    if (!host) return ctx.tables().root();
    ui::Widget* w = host;
    while (w->parent()) w = w->parent();
    return *w;
}

// The window becomes a child of the topmost widget, not of `host`; `city_button` relies on this
// when it takes the window's parent as the place to search for the chips.
ui::Toplevel* open_window(AppContext& ctx, ui::Widget* host) {
    ui::Widget& main = main_of(ctx, host);
    auto* win = main.make<ui::Toplevel>(Record{{"fg_color", ctx.look()._bg()}});
    win->title(WX_TITLE);
    win->transient(main);
    win_remember(ctx, win, WX_PLACE_KEY, WX_DEFAULT_SIZE);
    return win;
}

// The chips the window was opened for while they still live; null once they have ended (the
// page was left meanwhile), so that the picker never repaints a widget that is gone.
ui::Widget* live_host(ui::Widget& main, ui::Widget* host, const std::string& path) {
    // The pointer is compared and not followed, because the widget may be gone by now. The lookup
    // goes by the saved path, and a different widget found under that path fails the comparison
    // and counts as gone.
    return host && ui::find_live_widget(main, path) == host ? host : nullptr;
}

// The name on the button is read from the stored `home_city` setting, not from the weather entry,
// so it does not depend on weather having been loaded.
void city_button(AppContext& ctx, ui::Widget* card, ui::Toplevel* win, ui::Widget* host,
                 CityPick city_pick, const WxColors& col) {
    const std::string city = home_city_of(text_of(ctx._get_meta("home_city", ""))).name;
    Look& look = ctx.look();
    ui::Widget* main = win->parent();
    // The path is taken now, while `host` is still alive; asking for it at the press could touch a
    // widget that has ended.
    const std::string host_path = host ? host->path() : "";
    // The button's command is copied before it runs, so what it holds outlives the window.
    auto pick = [win, main, host, host_path, city_pick = std::move(city_pick)] {
        ui::Widget* chips = live_host(*main, host, host_path);
        // From here on `win` is unusable; the picker call below needs nothing but the captured
        // function and the host found above, which is null if the chips have ended.
        win->destroy();
        if (city_pick) city_pick(chips);
    };
    auto* button = card->make<ui::Button>(Record{{"text", "📍  " + city + "  ▾"},
                                                 {"width", 150},
                                                 {"height", 34},
                                                 {"corner_radius", 10},
                                                 {"fg_color", look._card()},
                                                 {"hover_color", look._border()},
                                                 {"text_color", col.text},
                                                 {"border_width", 1},
                                                 {"border_color", col.accent}},
                                          pick);
    button->pack(Record{{"side", "right"}, {"padx", Record::array({0, 16})}});
}

// `w` may be null: the card then shows the thermometer, a dash, an empty details line and the city
// button, so a city can still be chosen without weather.
void today_card(AppContext& ctx, ui::Toplevel* win, const HomeWeather* w, ui::Widget* host,
                CityPick city_pick, const WxColors& col) {
    auto* card = win->make<ui::Frame>(Record{{"fg_color", col.tint},
                                             {"corner_radius", 16},
                                             {"border_width", 1},
                                             {"border_color", col.accent}});
    card->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({16, 10})}});
    const std::optional<int> code = w ? std::optional<int>(w->code) : std::nullopt;
    const Record left{{"side", "left"}, {"padx", Record::array({16, 0})}};
    Record image_pack = left;
    image_pack["pady"] = 10;
    wx_picture(ctx, card, code, 84, w && w->night, 58, image_pack, left);

    auto* column = card->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    column->pack(Record{{"side", "left"}, {"padx", 14}, {"pady", 10}});
    auto* first =
        column->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    first->pack(Record{{"anchor", "w"}});
    wx_label(first, w ? wx_signed_deg(w->t) : "—", font_spec(40, true),
             w ? _wx_tcolor(w->t) : col.text)
        ->pack(Record{{"side", "left"}});
    const std::string desc = code ? wmo(*code).text : "";
    if (!desc.empty())
        wx_label(first, "  " + az_cap(desc), font_spec(22, true), col.accent)
            ->pack(Record{{"side", "left"}, {"padx", Record::array({6, 0})}});
    // The test is for presence, not for value, so a felt temperature of 0 is still shown.
    if (w && w->feel)
        wx_label(first, "   hiss olunur " + wx_signed_deg(*w->feel), font_spec(16), col.muted)
            ->pack(Record{{"side", "left"}, {"padx", Record::array({8, 0})}});
    auto* details = wx_label(column, w ? wx_details_line(*w) : "", font_spec(14), col.muted);
    details->configure(Record{{"justify", "left"}, {"anchor", "w"}});
    details->pack(Record{{"anchor", "w"}});

    city_button(ctx, card, win, host, std::move(city_pick), col);
}

void day_card(AppContext& ctx, ui::Widget* body, const WeatherDay& d, size_t i,
              const WxColors& col) {
    Look& look = ctx.look();
    const auto [accent, tint] = _wx_tint(look, d.code);
    // Position decides this, not the date: the first entry counts as today, so the list must start
    // with the current day.
    const bool today = i == 0;
    auto* card =
        body->make<ui::Frame>(Record{{"fg_color", today ? tint : look._card()},
                                     {"corner_radius", 14},
                                     {"border_width", today ? 2 : 1},
                                     {"border_color", today ? COLOR_EMERALD : look._border()}});
    card->grid(Record{{"row", 0}, {"column", i}, {"sticky", "nsew"}, {"padx", 4}});

    const auto [name, date] = wx_day_title(d.date, today);
    wx_label(card, name, font_spec(14, true), col.text)
        ->pack(Record{{"pady", Record::array({12, 0})}});
    wx_label(card, date, font_spec(11), col.muted)->pack();
    const Record below{{"pady", Record::array({6, 0})}};
    wx_picture(ctx, card, d.code, 52, false, 34, below, below);
    auto* desc = wx_label(card, wmo(d.code).text, font_spec(12, true), accent);
    desc->configure(Record{{"wraplength", 100}});
    desc->pack();

    auto* temps = card->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    temps->pack(Record{{"pady", Record::array({6, 0})}});
    wx_label(temps, d.max ? wx_signed_deg(*d.max) : "—", font_spec(18, true),
             d.max ? _wx_tcolor(d.max) : col.text)
        ->pack(Record{{"side", "left"}, {"padx", Record::array({0, 6})}});
    wx_label(temps, d.min ? wx_signed_deg(*d.min) : "", font_spec(14), WX_MIN)
        ->pack(Record{{"side", "left"}});

    // A missing chance of rain counts as 0, which gives an empty bar and "0%" in the muted colour.
    const double rain = d.rain.value_or(0);
    auto* bar = card->make<ui::ProgressBar>(Record{{"height", 6},
                                                   {"corner_radius", 3},
                                                   {"progress_color", WX_RAIN},
                                                   {"fg_color", look._border()}});
    // The bar takes a share from 0 to 1: 64 percent becomes 0.64, and a value above 100 or below 0
    // is held at the end of the range.
    bar->set(std::clamp(rain / 100, 0.0, 1.0));
    bar->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", Record::array({8, 0})}});

    auto* foot = card->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    foot->pack(Record{{"pady", Record::array({4, 12})}});
    // The limits apply to the unrounded value: 30 brings the rain colour and 50 also makes the
    // text bold, so 49.6 reads "50%" in the rain colour but not bold.
    wx_label(foot, "💧 " + wx_whole(rain) + "%", font_spec(12, rain >= 50),
             rain >= 30 ? WX_RAIN : col.muted)
        ->pack(Record{{"side", "left"}, {"padx", Record::array({0, 6})}});
    // Calm and unknown wind both leave this label out; speeds from 30 up take the windy colour.
    if (d.wind && *d.wind != 0)
        wx_label(foot, "💨 " + wx_whole(*d.wind), font_spec(12),
                 *d.wind >= 30 ? WX_WINDY : col.muted)
            ->pack(Record{{"side", "left"}});
}

void week(AppContext& ctx, ui::Toplevel* win, const HomeWeather* w, const WxColors& col) {
    auto* body = win->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    body->pack(
        Record{{"fill", "both"}, {"expand", true}, {"padx", 16}, {"pady", Record::array({4, 18})}});
    // A missing entry and an entry without days both end here, so the message appears without the
    // source line.
    if (!w || w->days.empty()) {
        wx_label(body, WX_NO_WEEK, font_spec(14), col.muted)->pack(Record{{"pady", 40}});
        return;
    }
    // With 9 days this gives 7 cards, with 4 it gives 4; columns are set up to match, so a short
    // forecast leaves no empty column.
    const size_t n = std::min(w->days.size(), WX_MAX_DAYS);
    body->rowconfigure(0, Record{{"weight", 1}});
    for (size_t i = 0; i < n; ++i) {
        // Columns in one `uniform` group with equal weight keep the same width, whatever the
        // length of the texts in them.
        body->columnconfigure(static_cast<int>(i), Record{{"weight", 1}, {"uniform", "wxday"}});
        day_card(ctx, body, w->days[i], i, col);
    }
    wx_label(win, std::string("Mənbə: ") + WX_SOURCE_DOMAIN + " · külək km/saat · 💧 yağış ehtimalı",
             font_spec(11), col.muted)
        ->pack(Record{{"pady", Record::array({0, 10})}});
}

std::string printed(const char* form, double v) {
    char out[64];
    std::snprintf(out, sizeof out, form, v);
    return out;
}

}  // namespace

std::string wx_signed_deg(double t) { return signed_degrees(t) + "°"; }

// Halves go to the even neighbour under the usual rounding mode: 64.5 gives "64" and 65.5 gives
// "66".
std::string wx_whole(double v) { return printed("%.0f", v); }

std::string wx_details_line(const HomeWeather& w) {
    std::vector<std::string> parts{w.city};
    if (w.hum) parts.push_back("💧 " + wx_whole(*w.hum) + "%");
    if (w.wind) parts.push_back("💨 " + wx_whole(*w.wind) + " km/s");
    if (!w.rise.empty()) parts.push_back("🌅 " + w.rise + " – " + w.set);
    std::string line;
    for (const std::string& p : parts) {
        // An empty city is skipped, and the separator goes in only once the line has text, so it
        // never starts the line: no city, humidity 64.4 and wind 12 give "💧 64%   ·   💨 12 km/s".
        if (p.empty()) continue;
        if (!line.empty()) line += "   ·   ";
        line += p;
    }
    return line;
}

std::pair<std::string, std::string> wx_day_title(const std::optional<std::string>& date,
                                                 bool today) {
    const std::optional<Day> day = date ? iso_day(*date) : std::nullopt;
    // An absent date and an unreadable one both end here: the first gives two empty texts, the
    // second its own text as the name, even for today's card.
    if (!day) return {date.value_or(""), ""};
    char dm[8];
    std::snprintf(dm, sizeof dm, "%02u.%02u", static_cast<unsigned>(day->day()),
                  static_cast<unsigned>(day->month()));
    return {today ? "Bu gün" : WX_WEEKDAYS[weekday_index(*day)], dm};
}

ui::Toplevel* _home_weather_window(AppContext& ctx, ui::Widget* host, CityPick city_pick) {
    // One entry read once: a later fetch puts a new entry in place and leaves this one whole.
    const std::shared_ptr<const HomeWeather> entry = ctx.memory().home.cache.weather;
    // The plain pointer is good while `entry` lives, that is until this function returns, so
    // nothing built from it may keep the pointer.
    const HomeWeather* w = entry.get();
    Look& look = ctx.look();
    const auto [accent, tint] = _wx_tint(look, w ? std::optional<int>(w->code) : std::nullopt);
    const WxColors col{look._text(), look._muted(), accent, tint};
    ui::Toplevel* win = open_window(ctx, host);
    today_card(ctx, win, w, host, std::move(city_pick), col);
    week(ctx, win, w, col);
    return win;
}

}  // namespace varokan::app
