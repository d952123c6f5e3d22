// The cart column of the sale screen: in the touch-strip layout a big running total on a
// green band; the header with the held-sale tabs and the line count; the customer line or
// the cart tools row; the scrollable cart lines; and the bottom area the totals go into.
// The whole column and its totals are built under the cart palette, which is put back
// before the key strip. The widgets start with their starting texts only; the cart
// refresh writes the lines, the count, the customer and the amounts.
#include "app/fixed_tables/tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/cart_palette_scope.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/pos/sale_till.h"
#include "store/editions.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"

namespace varokan::app {

namespace {

const char* const NO_SELLER = "Satıcı seçilməyib";

// A 1-pixel line in the border colour.
ui::Frame* separator(ui::Frame* parent, const Look& look) {
    return parent->make<ui::Frame>(
        Record{{"fg_color", look._border()}, {"height", 1}, {"corner_radius", 0}});
}

std::vector<std::string> seller_names(const Record& list) {
    std::vector<std::string> out;
    if (list.is_array())
        for (const Record& name : list)
            if (name.is_string()) out.push_back(name.get<std::string>());
    return out;
}

}  // namespace

void SaleTill::_pos_build_cart(ui::Frame* container, const PosGrid& grid) {
    PosPage& p = *page_;
    CartPaletteScope palette(host_);
    Look& look = ctx_.look();
    const std::string acc = look._accent();
    const bool dock = pos_layout_of(_pos_lay) == PosLayout::Dock;
    const int rb = dock ? 1 : 0;

    auto* cart = container->make<ui::Frame>(
        Record{{"fg_color", look._card()}, {"corner_radius", 16}, {"border_width", 1},
               {"border_color", look._border()}, {"width", cart_panel_._cart_width}});
    cart->grid(Record{{"row", grid.body_row}, {"column", grid.cart_col}, {"sticky", "nsew"}});
    // The column keeps the chosen width whatever its rows ask for (more held tabs, a long
    // customer name): the rows share that width instead of widening the cart.
    cart->grid_propagate(false);
    cart->columnconfigure(0, Record{{"weight", 1}});
    cart->rowconfigure(rb + 2, Record{{"weight", 1}});
    p._pos_cart_frame = cart;

    // The touch strip's big running total on a green band.
    p.pos_big_info = nullptr;
    p._pos_big_total = nullptr;
    if (dock) {
        auto* band = cart->make<ui::Frame>(Record{{"fg_color", COLOR_EMERALD}, {"corner_radius", 14}});
        band->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", 8},
                          {"pady", Record::array({8, 0})}});
        p.pos_big_info = band->make<ui::Label>(
            Record{{"text", ""}, {"font", font_spec(12)}, {"text_color", "#e8fff1"}, {"anchor", "w"},
                   {"justify", "left"}});
        p.pos_big_info->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", Record::array({10, 0})}});
        p._pos_big_total = band->make<ui::Label>(Record{{"text", fmt_money(0.0)}, {"font", font_spec(46, true)},
                                                        {"text_color", "white"}, {"anchor", "w"}});
        p._pos_big_total->pack(Record{{"anchor", "w"}, {"padx", 14}, {"pady", Record::array({0, 10})}});
    }

    // Header: the held-sale tabs at the left, the line count at the right.
    auto* header = cart->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    header->grid(Record{{"row", rb}, {"column", 0}, {"sticky", "ew"}, {"padx", 14},
                        {"pady", Record::array({12, 8})}});
    // No room while the tabs are not drawn yet.
    p.pos_tabs_frame = header->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"width", 1}, {"height", 1}});
    p.pos_tabs_frame->pack(Record{{"side", "left"}});
    p.cart_count_label = header->make<ui::Label>(
        Record{{"text", "0"}, {"font", font_spec(12, true)}, {"fg_color", look._tint(acc, 0.2)},
               {"text_color", acc}, {"corner_radius", 10}, {"width", 30}, {"height", 24}});
    p.cart_count_label->pack(Record{{"side", "right"}});

    _pos_cart_c = _pos_lay.empty();
    if (!_pos_cart_c)
        header->make<ui::Button>(Record{{"text", "🗑 Təmizlə"}, {"width", 80}, {"height", 26},
                                        {"font", font_spec(12)}, {"fg_color", "transparent"},
                                        {"hover_color", look._bg()}, {"text_color", look._muted()}},
                                 [this] { _clear_cart(); })
            ->pack(Record{{"side", "right"}, {"padx", 6}});

    _cart_codes = false;
    p.cart_customer_label = nullptr;
    p.cart_bonus_btn = nullptr;
    _pos_ctools = _pos_cart_c && text_of(ctx_._get_meta("pos_cart_tools", "")) == "1";
    p._pos_ct.clear();

    // The second row: the tools row or a line in the classic layout (the customer then in
    // the header), the customer row over a line in the others.
    const bool customers = ctx_._is_service() || store().feature("customer_bonus");
    if (_pos_cart_c) {
        if (!_pos_ctools)
            separator(cart, look)->grid(Record{{"row", rb + 1}, {"column", 0}, {"sticky", "ew"}});
        if (customers) {
            p.cart_customer_label = header->make<ui::Label>(
                Record{{"text", ""}, {"font", font_spec(12)}, {"text_color", look._muted()},
                       {"anchor", "w"}, {"cursor", "hand2"}});
            p.cart_customer_label->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true},
                                               {"padx", Record::array({10, 6})}});
        }
    } else if (customers) {
        separator(cart, look)->grid(Record{{"row", rb + 1}, {"column", 0}, {"sticky", "new"}});
        auto* row = cart->make<ui::Frame>(Record{{"fg_color", "transparent"}});
        row->grid(Record{{"row", rb + 1}, {"column", 0}, {"sticky", "ew"}, {"padx", 14}, {"pady", 6}});
        row->make<ui::Button>(Record{{"text", "👤"}, {"width", 34}, {"height", 34}, {"corner_radius", 17},
                                     {"font", font_spec(15)}, {"fg_color", look._tint(COLOR_BLUE, 0.2)},
                                     {"hover_color", look._tint(COLOR_BLUE, 0.35)},
                                     {"text_color", look._text()}},
                              [this] { _open_customer_dialog(); })
            ->pack(Record{{"side", "left"}});
        p.cart_customer_label = row->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(13)},
                                                            {"text_color", look._muted()},
                                                            {"anchor", "w"}, {"cursor", "hand2"}});
        p.cart_customer_label->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}, {"padx", 10}});
    } else {
        separator(cart, look)->grid(Record{{"row", rb + 1}, {"column", 0}, {"sticky", "ew"}});
    }
    if (p.cart_customer_label) {
        p.cart_customer_label->bind("<Button-1>", [this](const ui::Event&) {
            _open_customer_dialog();
            return ui::Flow::Go;
        });
        p.cart_customer_label->bind("<Configure>", [this](const ui::Event& e) {
            _pos_customer_label_fit(e.width);
            return ui::Flow::Go;
        });
    }

    // The cart lines, then a line and the bottom area for the totals.
    auto* lines = cart->make<ui::ScrollableFrame>(Record{{"fg_color", "transparent"}});
    lines->grid(Record{{"row", rb + 2}, {"column", 0}, {"sticky", "nsew"}, {"padx", 8}});
    p.cart_scroll = lines;
    _ws_flags.reset();
    separator(cart, look)->grid(Record{{"row", rb + 3}, {"column", 0}, {"sticky", "ew"}});
    auto* bottom = cart->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    bottom->grid(Record{{"row", rb + 4}, {"column", 0}, {"sticky", "ew"}, {"padx", 16},
                        {"pady", Record::array({10, 14})}});
    p._pos_cart_bottom = bottom;

    // The seller of the sale: the one chosen last while the shop still keeps that name.
    const std::vector<std::string> sellers = seller_names(store().sellers());
    _pos_sellers = sellers;
    p._pos_seller_tile = nullptr;
    pos_seller_var.reset();
    if (!sellers.empty()) {
        const std::string last = _pos_seller_last.empty() ? NO_SELLER : _pos_seller_last;
        pos_seller_var = contains(sellers, last) ? last : std::string(NO_SELLER);
    }
    if (_pos_ctools) _pos_cart_tools_build(cart, rb + 1, sellers);

    _pos_build_totals(bottom, grid);
}

}  // namespace varokan::app
