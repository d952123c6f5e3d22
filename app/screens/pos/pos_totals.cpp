// The foot of the cart column: the subtotal and discount rows (shown in the payment-column
// layout only, written in every layout), the bonus row, the total with the sale button, and
// in the touch-strip layout a row of payment-method buttons. Built under the cart palette;
// the cart refresh writes every amount and every enabled state.
#include "app/fixed_tables/tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/pos/sale_till.h"
#include "app/screens/pos/text_fit.h"
#include "store/editions.h"
#include "ui/button.h"
#include "ui/fonts.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

// The classic total's size, and the smallest it is made for a large amount.
constexpr int TOTAL_FONT = 44;
constexpr int TOTAL_FONT_SMALLEST = 18;
constexpr int TOTAL_MARGIN = 6;  // px kept free between the total and the sale button

// A transparent holder: as big as what is put in it, and no room at all while empty.
ui::Frame* plain_frame(ui::Frame* parent) {
    return parent->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"width", 1}, {"height", 1}});
}

// Button options with a line icon to the left of the text when icons can be drawn.
Record with_icon(Record options, const ui::ThemedImage& icon, const ui::Widget& at) {
    if (!icon.empty()) {
        options["image"] = icon.option_for(at);
        options["compound"] = "left";
    }
    return options;
}

}  // namespace

void SaleTill::_pos_build_totals(ui::Frame* bottom, const PosGrid&) {
    PosPage& p = *page_;
    Look& look = ctx_.look();
    const std::string acc = look._accent();
    const std::optional<PosLayout> layout = pos_layout_of(_pos_lay);
    const bool cmode = _pos_cart_c;
    const bool compact = layout == PosLayout::Big || layout == PosLayout::Dock || cmode;

    auto* sub_row = plain_frame(bottom);
    if (!compact) sub_row->pack(Record{{"fill", "x"}});
    auto* sub_title = p.cart_sub_title = sub_row->make<ui::Label>(
        Record{{"text", "Ara cəm"}, {"font", font_spec(13)}, {"text_color", look._muted()}});
    sub_title->pack(Record{{"side", "left"}});
    p.cart_subtotal_label = sub_row->make<ui::Label>(
        Record{{"text", fmt_money(0.0)}, {"font", font_spec(13)}, {"text_color", look._muted()}});
    p.cart_subtotal_label->pack(Record{{"side", "right"}});

    auto* disc_row = plain_frame(bottom);
    if (!compact) disc_row->pack(Record{{"fill", "x"}, {"pady", Record::array({0, 2})}});
    p.cart_disc_btn = disc_row->make<ui::Button>(
        Record{{"text", "％  Endirim (F6)"}, {"height", 26}, {"width", 10}, {"font", font_spec(13)},
               {"corner_radius", 8}, {"anchor", "w"}, {"fg_color", "transparent"},
               {"hover_color", look._bg()}, {"text_color", COLOR_AMBER}},
        [this] { _open_cart_discount(); });
    p.cart_disc_btn->pack(Record{{"side", "left"}});
    p.cart_discount_label = disc_row->make<ui::Label>(
        Record{{"text", "—"}, {"font", font_spec(13)}, {"text_color", look._muted()}});
    p.cart_discount_label->pack(Record{{"side", "right"}});

    // The bonus row is packed by the cart refresh while a bonus is used.
    p.cart_bonus_row = plain_frame(bottom);
    p.cart_bonus_row
        ->make<ui::Label>(Record{{"text", "🎁  Bonusla"}, {"font", font_spec(13)}, {"text_color", acc}})
        ->pack(Record{{"side", "left"}});
    p.cart_bonus_label = p.cart_bonus_row->make<ui::Label>(
        Record{{"text", ""}, {"font", font_spec(13)}, {"text_color", acc}});
    p.cart_bonus_label->pack(Record{{"side", "right"}});

    auto* total_frame = plain_frame(bottom);
    p.cart_c_info = nullptr;
    p.cart_total_label = nullptr;
    p.checkout_btn = nullptr;
    if (cmode) {
        // Two equal halves: the total with its info line, and the sale button.
        total_frame->pack(Record{{"fill", "x"}});
        total_frame->columnconfigure(0, Record{{"weight", 1}, {"uniform", "ctot"}});
        total_frame->columnconfigure(1, Record{{"weight", 1}, {"uniform", "ctot"}});
        auto* tl_box = plain_frame(total_frame);
        tl_box->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "w"}});
        p.cart_total_label = tl_box->make<ui::Label>(Record{{"text", fmt_money(0.0)}, {"font", font_spec(TOTAL_FONT, true)},
                                                            {"text_color", acc}, {"anchor", "w"},
                                                            {"height", 50}});
        p.cart_total_label->pack(Record{{"anchor", "w"}});
        p.cart_c_info = tl_box->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(12)},
                                                       {"text_color", COLOR_AMBER}, {"anchor", "w"}, {"justify", "left"},
                                                       {"height", PosPage::C_INFO_LINE}});
        p.checkout_btn = total_frame->make<ui::Button>(
            Record{{"text", "✔  SATIŞ   (" + checkout_._pay_key_label() + ")"}, {"font", font_spec(19, true)},
                   {"height", 62}, {"corner_radius", 14}, {"fg_color", COLOR_EMERALD},
                   {"hover_color", COLOR_EMERALD_HOVER}},
            [this] { _checkout(); });
        p.checkout_btn->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "ew"},
                                    {"padx", Record::array({10, 0})}});
        total_frame->bind("<Configure>", [this](const ui::Event& e) {
            _pos_total_fit(e.width);
            return ui::Flow::Go;
        });
    } else if (layout == PosLayout::Dock || layout == PosLayout::Big) {
        total_frame->pack(Record{{"fill", "x"}});
    } else {  // 'col': the subtotal and discount above "YEKUN" and the total
        total_frame->pack(Record{{"fill", "x"}, {"pady", Record::array({2, 10})}});
        total_frame
            ->make<ui::Label>(Record{{"text", "YEKUN"}, {"font", font_spec(15, true)}, {"text_color", look._text()}})
            ->pack(Record{{"side", "left"}, {"anchor", "s"}, {"pady", Record::array({0, 6})}});
        p.cart_total_label = total_frame->make<ui::Label>(
            Record{{"text", fmt_money(0.0)}, {"font", font_spec(40, true)}, {"text_color", acc}});
        p.cart_total_label->pack(Record{{"side", "right"}});
    }
    if (layout == PosLayout::Dock) p.cart_total_label = p._pos_big_total;
    p._cart_total_frame = total_frame;
    if (layout != PosLayout::Dock) return;

    // The touch strip's action row: one equally wide button per payment method, then the
    // sale button with a double share of the free width (every button asks for 10 px only).
    auto* act = plain_frame(bottom);
    act->pack(Record{{"fill", "x"}, {"pady", Record::array({8, 0})}});
    const std::vector<Checkout::PayMethod> pays = checkout_._pos_pay_methods();
    const int n = static_cast<int>(pays.size());
    for (int i = 0; i < n; ++i) {
        const Checkout::PayMethod& m = pays[i];
        act->columnconfigure(i, Record{{"weight", 1}, {"uniform", "pay"}});
        Record options{{"text", " " + m.title}, {"height", 58}, {"corner_radius", 12},
                       {"font", font_spec(14, true)}, {"fg_color", look._bg()},
                       {"hover_color", look._border()}, {"text_color", look._text()},
                       {"border_width", 1}, {"border_color", look._border()}, {"width", 10}};
        auto* b = act->make<ui::Button>(with_icon(options, host_.ico(m.icon, look._text(), 18), *act),
                                        [this, method = m.method] { checkout_._checkout_with(method); });
        b->grid(Record{{"row", 0}, {"column", i}, {"sticky", "ew"}, {"padx", Record::array({0, 6})}});
        p.pay_buttons[m.method] = b;
    }
    act->columnconfigure(n, Record{{"weight", 2}, {"uniform", "pay2"}});
    Record sale{{"text", " SATIŞ"}, {"font", font_spec(19, true)}, {"height", 58}, {"corner_radius", 14},
                {"width", 10}, {"fg_color", COLOR_EMERALD}, {"hover_color", COLOR_EMERALD_HOVER}};
    p.checkout_btn = act->make<ui::Button>(with_icon(sale, host_.ico("check", "#ffffff", 20), *act),
                                           [this] { _checkout(); });
    p.checkout_btn->grid(Record{{"row", 0}, {"column", n}, {"sticky", "ew"}});
}

void SaleTill::_pos_total_fit(int width) {
    PosPage* p = live_page();
    if (!p || !_pos_cart_c || !p->cart_total_label || !p->cart_total_label->exists() || width <= 1) return;
    ui::Label* label = p->cart_total_label;
    // The row's two halves are equal; the label keeps a little of its half free.
    const double scaling = label->scaling();
    const int room = static_cast<int>((width / 2 - label->px(TOTAL_MARGIN)) / scaling);
    const Record font = fitted_font(text_of(label->cget("text")), TOTAL_FONT, true, room, scaling, TOTAL_FONT_SMALLEST);
    if (ui::font_spec(label->cget("font")).size != ui::font_spec(font).size) label->configure(Record{{"font", font}});
}

}  // namespace varokan::app
