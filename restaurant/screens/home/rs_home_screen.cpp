#include "restaurant/screens/home/rs_home_screen.h"

#include <map>
#include <memory>

#include "app/look/look.h"
#include "app/screens/placeholder/placeholder_screen.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/screens/products/rs_no_recipe_dialog.h"
#include "restaurant/screens/products/rs_products_screen.h"
#include "restaurant/screens/rs_store_of.h"
#include "restaurant/zidezizadev.h"
#include "store/clock.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"

namespace varokan::restaurant {

namespace {

std::map<const app::AppContext*, RsHomeScreen*>& screens() {
    static std::map<const app::AppContext*, RsHomeScreen*> of;
    return of;
}

int local_hour() { return std::stoi(format_local(now(), "%H")); }

// The quick link's action: the new-product link starts a product in the catalogue, the
// others open their view.
ui::Callback link_action(app::AppContext& ctx, const std::string& view) {
    if (view == "products") return [&ctx] { rs_new_product_from_home(ctx); };
    return [&ctx, view] { ctx._navigate(view); };
}

}  // namespace

RsHomeScreen::RsHomeScreen(app::AppContext& ctx, ZidezizaDev& window)
    : Screen(ctx), window_(window) {}

RsHomeScreen::~RsHomeScreen() {
    auto& of = screens();
    if (const auto it = of.find(&ctx_); it != of.end() && it->second == this) of.erase(it);
}

RsHomeScreen* RsHomeScreen::live(const app::AppContext& ctx) {
    const auto& of = screens();
    const auto it = of.find(&ctx);
    return it == of.end() ? nullptr : it->second;
}

void RsHomeScreen::show_home() {
    // Both store calls come first: a failure (a terminal without its server) leaves the
    // page that stands untouched.
    RestoranInterface& rs = rs_store_of(ctx_);
    rs.rs_recalc_costs();
    const Record overview = rs.rs_overview();
    const RsPage page = window_._page(rs_home_title(local_hour(), ctx_.signed_in_user()),
                                      rs_home_subtitle(now(), window_.settings), true);
    screens()[&ctx_] = this;
    figures(page.page, overview);
    auto* columns = page.page->make<ui::Frame>(TRANSPARENT);
    columns->pack(Record{{"fill", "x"}, {"pady", pad(36, 0)}});
    columns->columnconfigure(0, Record{{"weight", 1}, {"uniform", "home"}});
    columns->columnconfigure(1, Record{{"weight", 1}, {"uniform", "home"}});
    auto* left = columns->make<ui::Frame>(TRANSPARENT);
    left->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nw"}, {"padx", pad(0, COLUMN_GAP)}});
    auto* right = columns->make<ui::Frame>(TRANSPARENT);
    right->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "nwe"}});
    links(left);
    attention(right, overview);
}

void RsHomeScreen::figures(ui::Widget* page, const Record& overview) {
    const RsWidgets w = window_.widgets();
    _home_figures = page->make<ui::Frame>(TRANSPARENT);
    _home_figures->pack(Record{{"anchor", "w"}});
    bool first = true;
    for (const HomeFigure& f : rs_home_figures(overview)) {
        if (!first)
            _home_figures
                ->make<ui::Frame>(Record{{"fg_color", ctx_.look()._border()},
                                         {"width", 1},
                                         {"height", 64},
                                         {"corner_radius", 0}})
                ->pack(Record{{"side", "left"}, {"padx", 28}});
        first = false;
        w._stat(_home_figures, f.value, f.caption,
                f.tone == HomeTone::Text ? "" : tone_colour(f.tone))
            ->pack(Record{{"side", "left"}});
    }
}

void RsHomeScreen::links(ui::Widget* column) {
    const app::Look& look = ctx_.look();
    _home_links = column;
    window_.widgets()._label(column, "Tez keçid")->pack(Record{{"anchor", "w"}, {"pady", pad(0, 10)}});
    for (const HomeLink& link : rs_home_links(ctx_._allowed_views())) {
        column
            ->make<ui::Button>(Record{{"text", link.label},
                                      {"width", LINK_WIDTH},
                                      {"height", LINK_HEIGHT},
                                      {"corner_radius", 0},
                                      {"anchor", "w"},
                                      {"font", S(19)},
                                      {"text_color", look._text()},
                                      {"fg_color", "transparent"},
                                      {"hover_color", window_._raise()}},
                               link_action(ctx_, link.view))
            ->pack(Record{{"anchor", "w"}});
        column
            ->make<ui::Frame>(Record{{"fg_color", look._border()},
                                     {"width", LINK_WIDTH},
                                     {"height", 1},
                                     {"corner_radius", 0}})
            ->pack(Record{{"anchor", "w"}});
    }
}

void RsHomeScreen::attention(ui::Widget* column, const Record& overview) {
    _home_attention = column;
    window_.widgets()._label(column, "Diqqət")->pack(Record{{"anchor", "w"}, {"pady", pad(0, 10)}});
    const std::vector<HomeItem> items = rs_home_attention(overview);
    if (items.empty()) {
        column
            ->make<ui::Label>(Record{{"text", "Hər şey qaydasındadır."},
                                     {"font", S(19)},
                                     {"text_color", ctx_.look()._muted()},
                                     {"anchor", "w"}})
            ->pack(Record{{"anchor", "w"}});
        return;
    }
    for (const HomeItem& item : items) attention_row(column, item);
}

void RsHomeScreen::attention_row(ui::Widget* column, const HomeItem& item) {
    const app::Look& look = ctx_.look();
    // Only the line that opens something shows the hand.
    auto pointing = [&item](Record options) {
        if (item.opens_no_recipe) options["cursor"] = "hand2";
        return options;
    };
    auto* row = column->make<ui::Frame>(pointing(TRANSPARENT));
    row->pack(Record{{"fill", "x"}, {"pady", pad(6, 6)}});
    row->make<ui::Frame>(Record{{"fg_color", tone_colour(item.tone)},
                                {"width", 3},
                                {"height", 34},
                                {"corner_radius", 2}})
        ->pack(Record{{"side", "left"}, {"padx", pad(0, 12)}});
    auto* text = row->make<ui::Frame>(pointing(TRANSPARENT));
    text->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    auto* title = text->make<ui::Label>(pointing(Record{{"text", item.title},
                                                        {"font", F(14, "bold")},
                                                        {"text_color", look._text()},
                                                        {"anchor", "w"}}));
    title->pack(Record{{"anchor", "w"}});
    auto* sub = text->make<ui::Label>(pointing(Record{{"text", item.subtitle},
                                                      {"font", F(12)},
                                                      {"text_color", look._muted()},
                                                      {"anchor", "w"}}));
    sub->pack(Record{{"anchor", "w"}});
    if (!item.opens_no_recipe) return;
    app::AppContext& ctx = ctx_;
    for (ui::Widget* w : std::initializer_list<ui::Widget*>{row, text, title, sub})
        w->bind("<Button-1>", [&ctx](const ui::Event&) {
            rs_no_recipe_dialog(ctx);
            return ui::Flow::Break;
        });
}

std::string RsHomeScreen::tone_colour(HomeTone tone) const {
    switch (tone) {
        case HomeTone::Brick: return BRICK;
        case HomeTone::Ochre: return OCHRE;
        case HomeTone::Muted: return ctx_.look()._muted();
        case HomeTone::Text: break;
    }
    return ctx_.look()._text();
}

void rs_home_rebuild(app::AppContext& ctx) {
    if (ctx.view_now() != "home") return;
    if (RsHomeScreen* s = RsHomeScreen::live(ctx)) s->show_home();
}

app::ScreenFactory rs_home_factory() {
    return [](app::AppContext& ctx) -> std::unique_ptr<app::Screen> {
        auto* window = dynamic_cast<ZidezizaDev*>(&ctx);
        if (!window) return std::make_unique<app::PlaceholderScreen>(ctx, "home");
        return std::make_unique<RsHomeScreen>(ctx, *window);
    };
}

}  // namespace varokan::restaurant
