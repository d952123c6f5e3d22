// The product column of the sale screen: the category chips holder, the product area of
// the tile grid and the birthday strip's host, and the sash that sets the cart width.
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/messaging/birthday_banner.h"
#include "app/screens/pos/sale_till.h"
#include "app/screens/pos/tile_page.h"
#include "store/store_interface.h"
#include "ui/frame.h"

namespace varokan::app {

namespace {

constexpr int SASH_W = 6;

// The starting chip: the quick-pick list when some product is on it or the category chips
// are off, else all goods.
std::string starting_chip(bool has_quick, bool show_cats) {
    return !has_quick && show_cats ? std::string(ALL_CHIP) : std::string(QUICK_TAB);
}

}  // namespace

void SaleTill::_pos_build_products(ui::Frame* container, const PosGrid& grid) {
    PosPage& p = *page_;
    // The 4 px gap lies on the side that faces the sash.
    const Record gap =
        grid.prod_col < grid.sash_col ? Record::array({0, 4}) : Record::array({4, 0});
    auto* column = container->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    column->grid(Record{
        {"row", grid.body_row}, {"column", grid.prod_col}, {"sticky", "nsew"}, {"padx", gap}});
    column->columnconfigure(0, Record{{"weight", 1}});
    column->rowconfigure(1, Record{{"weight", 1}});

    // The chips and the tiles take the room the page gives them and never widen the
    // column: a long chip row or a large page would push the cart out of the window.
    auto* chips = column->make<ui::Frame>(
        Record{{"fg_color", "transparent"}, {"width", 100}, {"height", 46}});
    chips->grid(
        Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"pady", Record::array({0, 10})}});
    chips->pack_propagate(false);

    const ProductList products = store().products();
    _pos_show_cats = store().get_meta("pos_cats") == Record("1");
    pos_cat_filter = starting_chip(products && has_quick_pick(*products), _pos_show_cats);
    p.pos_chips_frame = chips;
    _pos_build_chips();

    p.product_area = column->make<ui::Frame>(
        Record{{"fg_color", "transparent"}, {"width", 100}, {"height", 100}});
    p.product_area->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "nsew"}});
    p.product_area->grid_propagate(false);

    p._pos_bday_host = column;
    host_.schedule("_pos_bday_refresh", 400, [this] { _pos_bday_refresh(); });

    grid_.pos_page = 0;
    grid_._pos_dims.reset();
    grid_._cancel_grid_job();
    p.product_area->bind(
        "<Configure>",
        [this](const ui::Event&) {
            grid_._pos_resize();
            return ui::Flow::Go;
        },
        true);

    Look& look = ctx_.look();
    auto* sash = container->make<ui::Frame>(Record{{"fg_color", look._border()},
                                                   {"corner_radius", 3},
                                                   {"width", SASH_W},
                                                   {"cursor", "sb_h_double_arrow"}});
    sash->grid(
        Record{{"row", grid.body_row}, {"column", grid.sash_col}, {"sticky", "ns"}, {"padx", 3}});
    sash->bind(
        "<B1-Motion>",
        [this](const ui::Event& e) {
            cart_panel_._sash_drag(e);
            return ui::Flow::Go;
        },
        true);
    sash->bind(
        "<ButtonRelease-1>",
        [this](const ui::Event& e) {
            cart_panel_._sash_release(e);
            return ui::Flow::Go;
        },
        true);
    sash->bind(
        "<Enter>",
        [sash](const ui::Event&) {
            sash->configure(Record{{"fg_color", COLOR_EMERALD}});
            return ui::Flow::Go;
        },
        true);
    // The border colour of the theme in force when the pointer leaves, not at the build.
    sash->bind(
        "<Leave>",
        [this, sash](const ui::Event&) {
            sash->configure(Record{{"fg_color", ctx_.look()._border()}});
            return ui::Flow::Go;
        },
        true);
    p.pos_sash = sash;
}

// The birthday card under the product tiles, for the customers due for a greeting.
void SaleTill::_pos_bday_refresh(int idx) {
    PosPage* p = live_page();
    if (!_pos_bday_banner)
        _pos_bday_banner = std::make_unique<BirthdayBanner>(
            ctx_, _pos_bday_hidden, [this](const std::string& text, const std::string& color) { _flash(text, color); });
    _pos_bday_banner->refresh(p ? p->_pos_bday_host : nullptr, idx);
}

}  // namespace varokan::app
