// The cart tools row of the classic layout: the seller card (avatar, name, the caption,
// the seller's bonus and the menu mark), the reservations button with the count of active
// reservations, and the clear button. The row only builds the widgets and wires them: the
// seller sync fills the card, the seller menu, the reservations panel and clearing the
// cart are their own parts.
#include <stdexcept>

#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/pos/sale_till.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

const char* const RESERVE_COLOR = "#0ea5e9";

// The shop's active reservations (active and not past their end); 0 when they cannot be read.
size_t active_reservations(StoreInterface& st) {
    try {
        const Record active = st.reservations("active");
        return active.is_array() ? active.size() : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// A button of the row in `color`: a light fill of it, a stronger fill under the pointer,
// a border half of it, the text in `text_color`.
Record tool_button_look(const Look& look, const std::string& text, const std::string& color,
                        const std::string& text_color) {
    return Record{{"text", text},
                  {"height", 46},
                  {"width", 10},
                  {"corner_radius", 12},
                  {"font", font_spec(13, true)},
                  {"fg_color", look._tint(color, 0.12)},
                  {"hover_color", look._tint(color, 0.25)},
                  {"border_width", 1},
                  {"border_color", look._tint(color, 0.5)},
                  {"text_color", text_color}};
}

}  // namespace

void SaleTill::_pos_cart_tools_build(ui::Frame* cart_frame, int row, const std::vector<std::string>& sellers) {
    PosPage* p = live_page();
    if (!p) return;
    Look& look = ctx_.look();
    auto* bar = cart_frame->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    bar->grid(Record{{"row", row}, {"column", 0}, {"sticky", "ew"}, {"padx", 10},
                     {"pady", Record::array({0, 8})}});
    p->_pos_ct.clear();
    // The buttons are packed first, at the right end (reservations, then clear), so that
    // the card or its filler takes only the width they leave, however narrow the cart.
    std::string reserve = "📌  Bron";
    if (const size_t n = active_reservations(store()); n > 0) reserve += "  (" + std::to_string(n) + ")";
    bar->make<ui::Button>(tool_button_look(look, "🗑  Təmizlə", COLOR_RED, "#fca5a5"), [this] { _clear_cart(); })
        ->pack(Record{{"side", "right"}, {"padx", Record::array({8, 0})}});
    bar->make<ui::Button>(tool_button_look(look, reserve, RESERVE_COLOR, "#7dd3fc"), [this] { _reserve_panel(); })
        ->pack(Record{{"side", "right"}, {"padx", Record::array({8, 0})}});


    if (sellers.empty()) {
        bar->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"height", 46}})
            ->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    } else {
        const std::string bg = look._bg();
        auto* card = bar->make<ui::Frame>(Record{{"fg_color", bg}, {"corner_radius", 12}, {"border_width", 1},
                                                 {"border_color", look._border()}, {"height", 46},
                                                 {"cursor", "hand2"}});
        card->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
        auto* av = card->make<ui::Label>(Record{{"text", "?"}, {"font", font_spec(14, true)},
                                                {"fg_color", COLOR_BLUE}, {"text_color", "white"},
                                                {"corner_radius", 16}, {"width", 32}, {"height", 32}});
        av->pack(Record{{"side", "left"}, {"padx", 8}, {"pady", 6}});
        auto* names = card->make<ui::Frame>(Record{{"fg_color", bg}, {"corner_radius", 0}, {"border_width", 0}});
        names->pack(Record{{"side", "left"}, {"fill", "both"}, {"expand", true}, {"pady", 3}});
        auto* nm = names->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(13, true)},
                                                 {"text_color", look._text()}, {"anchor", "w"}, {"height", 18}});
        nm->pack(Record{{"anchor", "w"}, {"pady", Record::array({3, 0})}});
        auto* caption = names->make<ui::Label>(Record{{"text", "satıcı"}, {"font", font_spec(10)},
                                                      {"text_color", look._muted()}, {"anchor", "w"},
                                                      {"height", 14}});
        caption->pack(Record{{"anchor", "w"}});
        auto* arrow = card->make<ui::Label>(Record{{"text", "▾"}, {"font", font_spec(13)},
                                                   {"text_color", look._muted()}});
        arrow->pack(Record{{"side", "right"}, {"padx", Record::array({4, 10})}, {"pady", 3}});
        auto* bn = card->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(12, true)},
                                                {"text_color", COLOR_AMBER}});
        bn->pack(Record{{"side", "right"}, {"padx", Record::array({6, 0})}, {"pady", 3}});
        p->_pos_ct = {{"card", card}, {"av", av}, {"nm", nm}, {"bn", bn}};
        // The press ends here: the menus' watch of presses outside an open menu would
        // otherwise take this very press for one and close the menu it opened.
        for (ui::Widget* w : std::vector<ui::Widget*>{card, av, names, nm, caption, arrow, bn})
            w->bind("<Button-1>", [this, card](const ui::Event&) {
                _pos_seller_pick(card, true);
                return ui::Flow::Break;
            });
    }

    host_.schedule("_pos_seller_sync", 50, [this] { _pos_seller_sync(); });
}

}  // namespace varokan::app
