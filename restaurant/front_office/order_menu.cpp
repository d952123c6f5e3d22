/*
 * Turns the store's product list into category chips and dish tiles, reading the products again at
 * every redraw, so nothing here goes stale. The tiles follow from two pieces of state: the
 * category kept in FrontOffice and the text in the search entry, where the text wins. A chip tap
 * changes both and redraws chips and tiles, while typing redraws the tiles alone. A tile tap hands
 * the product's id to the store and lets the order screen redraw the order; the menu stays as it
 * is. Until attach() has given the frames, the redraws return without doing anything.
 */
#include "restaurant/front_office/order_menu.h"

#include <algorithm>

#include "restaurant/front_office/front_office.h"
#include "restaurant/front_office/order_screen.h"
#include "restaurant/front_office/refusal_box.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/store/product_kinds.h"
#include "restaurant/store/restoran_interface.h"
#include "restaurant/zidezizadev.h"
#include "store/editions.h"
#include "store/reading_order.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::restaurant::fo {

namespace {

constexpr size_t CHIPS_PER_ROW = 7;
constexpr int TILE_COLUMNS = 4;

// The menu flag of a product: set unless the product says 0; a record without it takes the
// column's default, shown.
bool on_menu(const Record& p) { return !p.contains("rs_menu") || truth_of(p["rs_menu"]); }

// Ends only because destroy() takes the child out of its parent's list; the list is read again on
// every round, so no iterator is held across a removal.
void clear(ui::Widget* w) {
    while (!w->children().empty()) w->children().back()->destroy();
}

}  // namespace

void OrderMenu::attach(ui::Entry* q, ui::Widget* cats, ui::Widget* grid) {
    q_ = q;
    cats_ = cats;
    grid_ = grid;
}

Records OrderMenu::_fo_menu_products() {
    Record kinds = Record::array();
    for (const std::string& kind : RS_SELLABLE) kinds.push_back(kind);
    Records out;
    for (Record& p : fo_.rs().rs_products(kinds))
        if (on_menu(p)) out.push_back(std::move(p));
    return out;
}

Texts OrderMenu::menu_categories(const Records& products) {
    Texts cats;
    for (const Record& p : products) {
        // The linear search keeps one copy of each category; products of kinds RS_SELLABLE but
        // with the same category share a chip.
        const std::string cat = text_of(member(p, "category"));
        if (std::find(cats.begin(), cats.end(), cat) == cats.end()) cats.push_back(cat);
    }
    sort_for_reading(cats);
    return cats;
}

void OrderMenu::_fo_menu_cats() {
    if (!cats_) return;
    clear(cats_);
    const Texts cats = menu_categories(_fo_menu_products());
    // A reference into FrontOffice, so the correction below is stored there and the choice
    // outlives this redraw. An empty menu leaves no choice at all.
    auto& chosen = fo_._fo_menu_cat;
    if (!chosen || std::find(cats.begin(), cats.end(), *chosen) == cats.end())
        chosen = cats.empty() ? std::nullopt : std::optional<std::string>(cats.front());
    ui::Widget* row = nullptr;
    for (size_t i = 0; i < cats.size(); ++i) {
        // Seven chips fill a row: with 9 categories new rows start at i = 0 and i = 7, holding 7
        // and 2 chips. Only rows after the first get the gap above.
        if (i % CHIPS_PER_ROW == 0) {
            row = cats_->make<ui::Frame>(Record{{"fg_color", "transparent"}});
            row->pack(i == 0 ? Record{{"fill", "x"}}
                             : Record{{"fill", "x"}, {"pady", Record::array({6, 0})}});
        }
        chip(row, cats[i]);
    }
    _fo_menu_items();
}

void OrderMenu::chip(ui::Widget* row, const std::string& cat) {
    ZidezizaDev& w = fo_.window();
    const bool selected = fo_._fo_menu_cat == cat;
    Record look{{"text", cat},
                {"width", 10},
                {"height", 36},
                {"corner_radius", 18},
                {"border_color", w._border()}};
    if (selected) {
        look.update(Record{{"font", F(13, "bold")},
                           {"fg_color", ACCENT},
                           {"hover_color", ACCENT_HOVER},
                           {"text_color", "#FFFFFF"},
                           {"border_width", 0}});
    } else {
        look.update(Record{{"font", F(13)},
                           {"fg_color", w._card()},
                           {"hover_color", w._raise()},
                           {"text_color", w._text()},
                           {"border_width", 1}});
    }
    // The query is erased because shown_products() would otherwise ignore the category just
    // chosen. The redraw comes last: it destroys this chip too, and nothing captured is used after
    // it.
    auto* b = row->make<ui::Button>(look, [this, cat] {
        fo_._fo_menu_cat = cat;
        if (q_) q_->erase("0", "end");
        _fo_menu_cats();
    });
    b->pack(Record{{"side", "left"}, {"padx", Record::array({0, 6})}});
}

Records OrderMenu::shown_products() {
    // Trimmed, so an entry holding only spaces counts as no query and the tiles stay with the
    // chosen category.
    const std::string q = pylower(trim(q_ ? q_->get() : ""));
    Records shown;
    for (Record& p : _fo_menu_products()) {
        const bool pass = q.empty() ? fo_._fo_menu_cat == text_of(member(p, "category"))
                                    : nmatch(q, member(p, "name"));
        if (pass) shown.push_back(std::move(p));
    }
    sort_for_reading(shown, [](const Record& p) { return text_of(member(p, "name")); });
    return shown;
}

void OrderMenu::_fo_menu_items() {
    if (!grid_) return;
    clear(grid_);
    // Trimmed the same way as in shown_products(), so the text for an empty result matches the
    // filter that produced it.
    const bool query = !trim(q_ ? q_->get() : "").empty();
    const Records shown = shown_products();
    ZidezizaDev& w = fo_.window();
    if (shown.empty()) {
        grid_
            ->make<ui::Label>(Record{{"text", query ? "Tapılmadı" : "Menyuda məhsul yoxdur"},
                                     {"font", F(14)},
                                     {"text_color", w._muted()}})
            ->pack(Record{{"pady", 40}});
        return;
    }
    for (int c = 0; c < TILE_COLUMNS; ++c)
        grid_->columnconfigure(c, Record{{"weight", 1}, {"uniform", "menu"}});
    for (size_t i = 0; i < shown.size(); ++i) {
        const Record& p = shown[i];
        // The callback holds its own copy of the product, since `shown` ends with this method
        // while the tile lives on.
        auto* tile = grid_->make<ui::Button>(
            Record{{"text", text_of(member(p, "name")) + "\n" + fmt_money(member(p, "price"))},
                   {"height", 84},
                   {"corner_radius", 12},
                   {"font", F(14)},
                   {"fg_color", w._card()},
                   {"hover_color", w._raise()},
                   {"border_width", 1},
                   {"border_color", w._border()},
                   {"text_color", w._text()}},
            [this, p] { _fo_add(p); });
        // Tiles fill row by row: i = 5 lands in row 1, column 1.
        tile->grid(Record{{"row", static_cast<int>(i) / TILE_COLUMNS},
                          {"column", static_cast<int>(i) % TILE_COLUMNS},
                          {"sticky", "ew"},
                          {"padx", 5},
                          {"pady", 5}});
    }
}

void OrderMenu::_fo_add(const Record& p) {
    const bool added = passed_or_warned(fo_, "Front office", [&] {
        fo_.rs().rs_add_item(fo_._fo_oid, text_of(member(p, "id")), fo_._fo_actor());
    });
    if (!added) return;
    // The old selection is dropped, and the refresh with true picks the last line that is not
    // void.
    fo_._fo_sel_item.reset();
    fo_.order_screen()._fo_refresh_order(true);
}

}  // namespace varokan::restaurant::fo
