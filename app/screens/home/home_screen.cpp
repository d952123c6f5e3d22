// The tile home page: the tiles of the user's menu on the left, today's summary, its chart
// and the new-sale button on the right.
#include "app/screens/home/home_screen.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/fixed_tables/tables.h"
#include "app/kits/cards.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/dashboard/kpi_row.h"
#include "app/screens/home/home_host.h"
#include "app/screens/home/home_parts.h"
#include "store/money.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"
#include "ui/scrollable_frame.h"

namespace varokan::app {

namespace {

// A null or other non-number amount counts as 0, so a day without a figure still gets a bar of the
// least height and does not disturb the scale.
double day_amount(const Record& v) { return v.is_number() ? v.get<double>() : 0.0; }

}  // namespace

// ----- The page's rules -----

std::string home_group_header(const std::string& group_key) {
    return pyupper(nav_group_title(group_key));
}

int home_tile_height(const std::string& group_key) {
    // The two heights are told apart by `> 100` in `tiles`, and `tile` writes 122 and 100 again as
    // its sizes. A changed height must be changed there too.
    return group_key == "GÜNDƏLİK" || group_key == "ANBAR" ? 122 : 100;
}

int home_bar_height(double v, double m) {
    // `m` must not be 0; `chart` sees to that by starting its scale at 1. With m = 200, a day of
    // 50 gives 92 × 50 ÷ 200 = 23 px and the best day 92 px. A day of 1 gives 0.46, cut to 0 and
    // raised to 4, and a negative day also ends at 4.
    const double h = 92.0 * v / m;
    return std::max(4, static_cast<int>(std::trunc(h)));
}

const std::string& home_weekday_label(int weekday) {
    static const std::array<std::string, 7> LABELS = {"B.e", "Ç.a", "Ç", "C.a", "C", "Ş", "B"};
    // Takes 0 for Monday to 6 for Sunday. A number outside that range throws `std::out_of_range`;
    // a negative one does too, since the cast turns it into a huge index.
    return LABELS.at(static_cast<size_t>(weekday));
}

// ----- Building -----

void HomeScreen::show() {
    host_.set_view("home");
    host_.rebuild_menu();
    ctx_._clear_content();
    // The area is asked for after the clearing, and `build` counts on finding it empty. With no
    // area to build into, the page is left out, though the view and the menu have already changed.
    if (ui::Widget* area = ctx_.content_parent()) build(area);
}

void HomeScreen::build(ui::Widget* parent) {
    auto* page = parent->make<ui::ScrollableFrame>(
        Record{{"fg_color", "transparent"}, {"corner_radius", 0}, {"border_width", 0}});
    page->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}, {"padx", 22}, {"pady", 16}});
    page->columnconfigure(0, Record{{"weight", 1}});
    // The right column takes no share of spare width but is at least 360 px wide; the left one,
    // with weight 1, gets whatever is left over.
    page->columnconfigure(1, Record{{"weight", 0}, {"minsize", 360}});
    // Read once for the whole page, so the tile figures and today's summary come from the same
    // reading. The record must outlive both calls below, which take it by reference.
    const HomeFigures info = home_parts().home_info(ctx_);

    auto* left = page->make<ui::Frame>(transparent());
    left->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nw"}});
    tiles(left, info);

    auto* right = page->make<ui::Frame>(transparent());
    right->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "nsew"}, {"padx", Record::array({18, 0})}});
    // Today's takings and profit are the dashboard's figures: only for users who may open it.
    if (info.dd.is_object() && ctx_._may_open("dashboard")) summary(right, info.dd);
    // Stands outside the dashboard check: a user who may not see the takings can still get the
    // sale button, which makes its own check. It then becomes the first piece in the column.
    new_sale(right);
}

void HomeScreen::tiles(ui::Widget* column, const HomeFigures& info) {
    Look& look = ctx_.look();
    const std::string acc = look._accent();
    // Each group gets a header and a grid of its own, so tile numbering starts again at 0 and a
    // half-filled row is never continued by the next group.
    for (const MenuSection& group : host_.nav_items()) {
        const std::string color = tile_group_color(group.title, acc);
        column
            ->make<ui::Label>(Record{{"text", home_group_header(group.title)},
                                     {"font", font_spec(11, true)},
                                     {"text_color", color},
                                     {"anchor", "w"}})
            ->pack(Record{{"anchor", "w"}, {"pady", Record::array({6, 6})}});
        auto* grid = column->make<ui::Frame>(transparent());
        grid->pack(Record{{"anchor", "w"}, {"pady", Record::array({0, 8})}});
        // One flag for the whole group, so tiles standing side by side have the same height: 122
        // gives true, 100 gives false.
        const bool tall = home_tile_height(group.title) > 100;
        for (size_t i = 0; i < group.entries.size(); ++i) {
            const MenuEntry& e = group.entries[i];
            // A view without an entry and one with an empty text end up the same: `tile` gets an
            // empty figure and uses its layout without a figure line.
            const auto figure = info.texts.find(e.view);
            tile(grid, static_cast<int>(i), e.view, e.title, color, tall,
                 figure == info.texts.end() ? "" : figure->second);
        }
    }
}

void HomeScreen::tile(ui::Widget* grid, int index, const std::string& view,
                      const std::string& name, const std::string& color, bool tall,
                      const std::string& figure) {
    Look& look = ctx_.look();
    // The click keeps the context and a copy of the view id, not this screen or the caller's
    // strings, so it needs nothing that lives only while the page is being built.
    AppContext* c = &ctx_;
    ClickTile* t = _click_tile(
        grid, [c, view] { c->_navigate(view); }, look._card(), look._tint(color, 0.16),
        look._border(), 16,
        Record{{"width", HOME_TILE_WIDTH}, {"height", tall ? 122 : 100}});
    // Fills the grid row by row, five tiles to a row: index 7 gives row 7 / 5 = 1 and column 7 % 5
    // = 2, the third tile of the second row.
    t->grid(Record{{"row", index / HOME_TILES_A_ROW},
                   {"column", index % HOME_TILES_A_ROW},
                   {"padx", Record::array({0, 10})},
                   {"pady", Record::array({0, 10})}});
    // Without this the tile would shrink or grow to fit the labels packed into it, and the tiles
    // of a row would no longer share the fixed width and height given above.
    t->pack_propagate(false);
    t->make<ui::Frame>(Record{{"height", 4}, {"corner_radius", 2}, {"fg_color", color}})
        ->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", Record::array({8, 0})}});
    Record icon_look{{"text", ""}};
    // A view without an icon still gets the label, with empty text and no image, so the code below
    // can treat both cases alike.
    if (ui::ThemedImage img = host_.ico(view, color, 26)) icon_look["image"] = img.option_for(*t);
    auto* icon = t->make<ui::Label>(icon_look);
    icon->pack(Record{{"anchor", "w"}, {"padx", Record::array({14, 0})}, {"pady", Record::array({8, 0})}});
    auto* label = t->make<ui::Label>(Record{{"text", name},
                                            {"font", font_spec(14, true)},
                                            {"text_color", look._text()},
                                            {"anchor", "w"},
                                            {"wraplength", 140},
                                            {"justify", "left"}});
    t->_vr_bind(icon);
    t->_vr_bind(label);
    // Without a figure the name is packed against the tile's bottom edge. With one it follows the
    // icon from the top, and the figure goes beneath it; the pack order sets that order on screen.
    if (figure.empty()) {
        label->pack(Record{{"side", "bottom"},
                           {"anchor", "w"},
                           {"padx", Record::array({14, 0})},
                           {"pady", Record::array({4, 10})}});
        return;
    }
    label->pack(Record{{"anchor", "w"}, {"padx", Record::array({14, 0})}, {"pady", Record::array({4, 0})}});
    auto* fig = t->make<ui::Label>(Record{
        {"text", figure}, {"font", font_spec(12)}, {"text_color", look._muted()}, {"anchor", "w"}});
    fig->pack(Record{{"anchor", "w"}, {"padx", Record::array({14, 0})}});
    t->_vr_bind(fig);
}

// Expects `dd` to be an object holding today_revenue, today_profit, today_sales, yest_revenue and
// days; `build` checks only that it is an object. The first four become the text lines and `days`
// goes on to the chart.
void HomeScreen::summary(ui::Widget* column, const Record& dd) {
    Look& look = ctx_.look();
    auto* card = column->make<ui::Frame>(Record{{"fg_color", look._card()},
                                                {"corner_radius", 16},
                                                {"border_width", 1},
                                                {"border_color", look._border()}});
    card->pack(Record{{"fill", "x"}, {"pady", Record::array({30, 12})}});
    card->make<ui::Label>(Record{
                              {"text", "Bu gün"}, {"font", font_spec(15, true)}, {"text_color", look._text()}, {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}, {"padx", Record::array({18, 0})}, {"pady", Record::array({14, 4})}});
    struct Row {
        const char* name;
        std::string value, color;
    };
    // The texts are formatted before any line is drawn, and the loop below only lays them out. A
    // new line of the summary needs just another entry here, in the order it should appear.
    const Row rows[] = {
        {"Satış", fmt_money(dd.at("today_revenue")), look._accent()},
        {"Mənfəət", fmt_money(dd.at("today_profit")), look._text()},
        {"Çek sayı", std::to_string(_ncheck(dd.at("today_sales"))), look._text()},
        {"Dünən", fmt_money(dd.at("yest_revenue")), look._muted()},
    };
    for (const Row& r : rows) {
        auto* line = card->make<ui::Frame>(transparent());
        line->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", 3}});
        line->make<ui::Label>(Record{{"text", r.name}, {"font", font_spec(13)}, {"text_color", look._muted()}})
            ->pack(Record{{"side", "left"}});
        line->make<ui::Label>(Record{{"text", r.value}, {"font", font_spec(18, true)}, {"text_color", r.color}})
            ->pack(Record{{"side", "right"}});
    }
    chart(card, dd.at("days"));
}

// Each element of `days` is a pair: the weekday number, 0 for Monday, then the day's amount. The
// elements are drawn left to right in the order given, and an empty list leaves the box without
// bars.
void HomeScreen::chart(ui::Widget* card, const Record& days) {
    Look& look = ctx_.look();
    auto* box = card->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"height", HOME_CHART_HEIGHT}});
    box->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({10, 16})}});
    // Starting at 1 keeps the division in `home_bar_height` from dividing by 0 in a week without
    // sales. For amounts 0, 50 and 200 the scale becomes 200 and the bars 4, 23 and 92 px.
    double m = 1.0;
    for (const Record& d : days) m = std::max(m, day_amount(d.at(1)));
    const std::string acc = look._accent(), soft = look._tint(acc, 0.55);
    for (size_t i = 0; i < days.size(); ++i) {
        const int w = days[i].at(0).get<int>();
        const double v = day_amount(days[i].at(1));
        // Columns in one `uniform` group keep widths in proportion to their weights; as the
        // weights are equal, so are the days, however wide their labels are.
        box->columnconfigure(static_cast<int>(i), Record{{"weight", 1}, {"uniform", "d"}});
        // As narrow as can be: the equal columns give every day its share of the card.
        auto* cell = box->make<ui::Frame>(
            Record{{"fg_color", "transparent"}, {"width", 1}, {"height", HOME_CHART_HEIGHT}});
        cell->grid(Record{{"row", 0}, {"column", static_cast<int>(i)}, {"sticky", "nsew"}, {"padx", 3}});
        // Keeps the cell at its full chart height. Otherwise it would shrink to its label and bar,
        // and cells of differing heights would not give the bars a common base line.
        cell->pack_propagate(false);
        // Packed before the bar, both against the bottom, so the label takes the lowest place and
        // the bar stands on it. The other order would put the label above the bar.
        cell->make<ui::Label>(Record{{"text", home_weekday_label(w)},
                                     {"font", font_spec(10)},
                                     {"text_color", look._muted()},
                                     {"height", 14}})
            ->pack(Record{{"side", "bottom"}});
        // The last element of the list is painted in the full accent and those before it in the
        // softer tint, so the list must end with the day to be stressed.
        cell->make<ui::Frame>(Record{{"corner_radius", 4},
                                     {"height", home_bar_height(v, m)},
                                     {"fg_color", i + 1 == days.size() ? acc : soft}})
            ->pack(Record{{"side", "bottom"}, {"fill", "x"}});
    }
}

void HomeScreen::new_sale(ui::Widget* column) {
    const std::vector<std::string> allowed = ctx_._allowed_views();
    // Users without the till view get no button at all, rather than one that leads nowhere.
    if (std::find(allowed.begin(), allowed.end(), "pos") == allowed.end()) return;
    Record look{{"text", "  Yeni satış"},
                {"height", 64},
                {"corner_radius", 16},
                {"font", font_spec(18, true)},
                {"fg_color", COLOR_EMERALD},
                {"hover_color", COLOR_EMERALD_HOVER}};
    // The image is made against the column, as the button does not exist yet. Without an image the
    // button shows its text alone.
    if (ui::ThemedImage img = host_.ico("pos", "#ffffff", 22)) look["image"] = img.option_for(*column);
    AppContext* c = &ctx_;
    column->make<ui::Button>(look, [c] { c->_navigate("pos"); })->pack(Record{{"fill", "x"}});
}

}  // namespace varokan::app
