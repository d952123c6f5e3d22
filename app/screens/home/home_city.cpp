/*
 * Reads the shop's weather city and home currencies from meta and offers the dialog that changes
 * the city. Stored text goes through one reader that turns a non-string value into empty text, and
 * the parsers then supply defaults. The dialog marks the city that the same reading gives, and a
 * click stores the new name, closes the window and runs the caller's callback, in that order.
 */
#include "app/screens/home/home_city.h"

#include <exception>
#include <utility>

#include "app/app_context.h"
#include "app/fixed_tables/tables.h"
#include "app/list_tables/list_tables.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr int CITY_COLUMNS = 3;
constexpr int CITY_GRAB_MS = 100;

// A value of another type counts as nothing stored, so callers fall back to their defaults instead
// of failing on the conversion.
std::string stored_text(AppContext& ctx, const std::string& key) {
    const Record v = ctx._get_meta(key, "");
    return v.is_string() ? v.get<std::string>() : std::string();
}

}  // namespace

std::string _home_city(AppContext& ctx) { return home_city_of(stored_text(ctx, "home_city")).name; }

// Only a text that is blank as a whole gives the four defaults. " usd,,eur " is trimmed, split
// into "usd", "" and "eur", and returned as USD, EUR.
std::vector<std::string> home_currs_of(const std::string& stored) {
    const std::string text = trim(stored);
    if (text.empty()) return {"USD", "EUR", "RUB", "TRY"};
    std::vector<std::string> codes;
    size_t from = 0;
    // `from` may equal the length after a trailing comma: for "USD," it becomes 4, substr gives an
    // empty item, which is dropped, and the loop ends. Empty items do not count towards
    // HOME_CURRS_MAX.
    while (from <= text.size() && codes.size() < HOME_CURRS_MAX) {
        const size_t comma = text.find(',', from);
        const std::string code =
            trim(text.substr(from, comma == std::string::npos ? comma : comma - from));
        if (!code.empty()) codes.push_back(pyupper(code));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return codes;
}

std::vector<std::string> _home_currs(AppContext& ctx) {
    return home_currs_of(stored_text(ctx, "home_currs"));
}

ui::Toplevel* _home_city_pick(AppContext& ctx, ui::Widget* label,
                              std::function<void()> after_pick) {
    (void)label;  // the caller's reload in `after_pick` repaints it
    Look& look = ctx.look();
    ui::Widget& main = ctx.tables().root();
    auto* win = main.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    win->title("Hava — şəhər");
    win->geometry("420x460");
    win->transient(main);
    win->protocol_close([win] { win->release_and_destroy(); });
    // Tk refuses a grab on a window that is not yet viewable, so it is tried a little later and
    // not straight after creation.
    win->after(CITY_GRAB_MS, [win] {
        try {
            win->grab_set();
        } catch (const std::exception&) {
            // Not viewable yet: the dialog works without the grab.
        }
    });
    win->make<ui::Label>(Record{{"text", "Hava hansı şəhər üçün göstərilsin?"},
                                {"font", font_spec(15, true)},
                                {"text_color", look._text()}})
        ->pack(Record{{"pady", Record::array({16, 8})}});
    auto* grid = win->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    grid->pack(
        Record{{"fill", "both"}, {"expand", true}, {"padx", 16}, {"pady", Record::array({0, 16})}});
    for (int c = 0; c < CITY_COLUMNS; ++c) grid->columnconfigure(c, Record{{"weight", 1}});
    // This is the resolved city, not the raw setting, so the default city is highlighted when the
    // stored text is empty or unknown.
    const std::string current = _home_city(ctx);
    AppContext* c = &ctx;
    // The buttons share one copy of the callback, which may be empty and is checked before it is
    // run.
    auto after = std::make_shared<std::function<void()>>(std::move(after_pick));
    const std::vector<City>& cities = HOME_CITIES();
    for (size_t i = 0; i < cities.size(); ++i) {
        const std::string name = cities[i].name;
        const bool chosen = name == current;
        auto* button = grid->make<ui::Button>(
            Record{{"text", name},
                   {"height", 34},
                   {"corner_radius", 8},
                   {"fg_color", chosen ? look._accent() : look._card()},
                   {"text_color", chosen ? std::string("white") : look._text()},
                   {"hover_color", look._border()}});
        // Cities fill the grid row by row: index 7 lands in row 2, column 1.
        button->grid(Record{{"row", static_cast<int>(i) / CITY_COLUMNS},
                            {"column", static_cast<int>(i) % CITY_COLUMNS},
                            {"sticky", "ew"},
                            {"padx", 4},
                            {"pady", 4}});
        button->set_command([c, win, name, after] {
            // Stored first: a refused city leaves the dialog open.
            c->_set_meta("home_city", name);
            // The callback comes last because a reload such as _home_info_load reads `home_city`
            // from meta again and must find the new name there.
            win->release_and_destroy();
            if (*after) (*after)();
        });
    }
    return win;
}

}  // namespace varokan::app
