// The dashboard's list line and its shortcut keys.
#include "app/screens/dashboard/dash_line.h"

#include <algorithm>

#include "app/app_context.h"
#include "app/edition.h"
#include "app/look/look.h"
#include "app/screens/inventory/expiry_panel.h"
#include "app/screens/messaging/winback_panel.h"
#include "app/screens/phone_counts/phone_counts_window.h"
#include "app/shell/screen_memory.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

// The stock screen's filter each stock key opens it on.
const char* stock_preset(const std::string& what) {
    // Serves two purposes: the text is the filter handed to the stock screen, and a non-null
    // result marks the key as a stock key, which view_of tests.
    if (what == GO_OUT) return "Tükənmiş";
    if (what == GO_LOW) return "Aşağı stok";
    return nullptr;
}

// The screen a key opens; none for a panel key.
std::optional<std::string> view_of(const std::string& what) {
    // "out" and "low" share one screen and differ only in the preset that _dash_go stores before
    // it navigates.
    if (stock_preset(what)) return std::string("inventory");
    if (what == GO_DEBTORS) return std::string("customers");
    if (what == GO_EXPIRY || what == GO_WINBACK || what == GO_PHONE_COUNTS) return std::nullopt;
    return what;
}

// The first route with this id decides. A route without a `make` function counts as not built, and
// so does an id that has no route.
bool view_built(AppContext& ctx, const std::string& view) {
    for (const ScreenRoute& r : ctx.edition().VIEW_ROUTES)
        if (r.view == view) return static_cast<bool>(r.make);
    return false;
}

}  // namespace

// Panel keys have no view and are ready at once. For the others both conditions must hold: the
// view is among the user's allowed ones and its route can build it.
bool dash_target_ready(AppContext& ctx, const std::string& what) {
    const std::optional<std::string> view = view_of(what);
    if (!view) return true;
    const std::vector<std::string> allowed = ctx._allowed_views();
    return std::find(allowed.begin(), allowed.end(), *view) != allowed.end() && view_built(ctx, *view);
}

void _dash_go(AppContext& ctx, const std::string& what) {
    // Checked again at the press, since the user's views may differ from when the line was drawn.
    // Returning before the presets are set also keeps a refused jump from leaving a filter behind
    // for a later visit.
    if (!dash_target_ready(ctx, what)) return;
    if (what == GO_EXPIRY) {
        ExpiryPanel::_expiry_panel(ctx);
        return;
    }
    if (what == GO_WINBACK) return _winback_panel(ctx);
    if (what == GO_PHONE_COUNTS) {
        open_phone_counts(ctx);
        return;
    }
    // The presets are stored before _navigate so that the screen can find them when it opens:
    // "low" stores "Aşağı stok" and then opens "inventory".
    if (const char* preset = stock_preset(what)) ctx.memory().inv_preset = preset;
    if (what == GO_DEBTORS) ctx.memory().dash.page.cust_preset_debtors = true;
    // The dereference holds because the three keys for which view_of returns nothing have already
    // returned above.
    ctx._navigate(*view_of(what));
}

void _dash_line(AppContext& ctx, ui::Widget* card, const std::string& label, const std::string& value,
                const std::optional<std::string>& dot, const std::optional<std::string>& go, bool link) {
    Look& look = ctx.look();
    auto* line = card->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    line->pack(Record{{"fill", "x"}, {"padx", 18}});
    // The separator is a child of the card, not of the line, and is packed right after it, so it
    // lies under the line and above whatever the caller adds next.
    card->make<ui::Frame>(Record{{"height", 1}, {"corner_radius", 0}, {"fg_color", look._border()}})
        ->pack(Record{{"fill", "x"}, {"padx", 18}});
    // An empty colour counts as no dot, and the label then starts at the left edge.
    if (dot && !dot->empty())
        line->make<ui::Frame>(Record{{"width", 8}, {"height", 8}, {"corner_radius", 4}, {"fg_color", *dot}})
            ->pack(Record{{"side", "left"}, {"padx", Record::array({0, 8})}});
    line->make<ui::Label>(Record{{"text", label},
                                 {"font", Record{{"size", 13}}},
                                 {"text_color", look._text()},
                                 {"anchor", "w"}})
        ->pack(Record{{"side", "left"}, {"pady", 8}});
    Record value_look{{"text", value},
                      {"font", Record{{"size", 13}, {"weight", link ? "normal" : "bold"}}},
                      {"text_color", link ? look._accent() : look._text()}};
    if (go) value_look["cursor"] = "hand2";
    auto* val = line->make<ui::Label>(value_look);
    val->pack(Record{{"side", "right"}});
    if (!go) return;
    // The handler runs long after this call has returned, so it holds its own copy of the key
    // rather than a reference to the argument. The context is held by pointer and must outlive the
    // widgets.
    const std::string key = *go;
    AppContext* c = &ctx;
    for (ui::Widget* w : {static_cast<ui::Widget*>(line), static_cast<ui::Widget*>(val)})
        w->bind("<Button-1>", [c, key](const ui::Event&) {
            _dash_go(*c, key);
            return ui::Flow::Go;
        });
}

}  // namespace varokan::app
