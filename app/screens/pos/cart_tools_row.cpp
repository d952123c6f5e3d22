// The cart tools row of the classic layout: the seller card (avatar, name, the menu mark
// and the seller's bonus), the reservations button while reservations are in use, and the
// clear button.
#include <stdexcept>

#include "app/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/pos/sale_till.h"
#include "app/text_format.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

const char* const NO_SELLER = "Satıcı seçilməyib";

}  // namespace

void SaleTill::_pos_cart_tools_build(ui::Frame* cart_frame, int row, const std::vector<std::string>& sellers) {
    PosPage* p = live_page();
    if (!p) return;
    Look& look = ctx_.look();
    const std::string acc = look._accent();
    auto* tools = cart_frame->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    tools->grid(Record{{"row", row}, {"column", 0}, {"sticky", "ew"}, {"padx", 10},
                       {"pady", Record::array({0, 8})}});

    // The seller card: avatar, name with its caption, the menu mark and the seller's bonus.
    const std::string seller = pos_seller_var.value_or(NO_SELLER);
    auto* card = tools->make<ui::Frame>(Record{{"fg_color", look._tint(acc, 0.12)}, {"corner_radius", 12},
                                               {"cursor", "hand2"}});
    card->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    auto* av = card->make<ui::Label>(Record{{"text", "?"}, {"font", font_spec(12, true)},
                                            {"fg_color", acc}, {"text_color", "#ffffff"},
                                            {"corner_radius", 15}, {"width", 30}, {"height", 30}});
    av->pack(Record{{"side", "left"}, {"padx", Record::array({8, 6})}, {"pady", 6}});
    auto* names = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    names->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    auto* nm = names->make<ui::Label>(Record{{"text", sellers.empty() ? std::string("—") : seller},
                                             {"font", font_spec(12, true)}, {"text_color", look._text()},
                                             {"anchor", "w"}});
    nm->pack(Record{{"anchor", "w"}});
    names->make<ui::Label>(Record{{"text", "satıcı"}, {"font", font_spec(10)}, {"text_color", look._muted()},
                                  {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}});
    auto* bn = card->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(11)}, {"text_color", acc}});
    bn->pack(Record{{"side", "right"}, {"padx", 4}});
    card->make<ui::Label>(Record{{"text", "▾"}, {"font", font_spec(12)}, {"text_color", look._muted()}})
        ->pack(Record{{"side", "right"}, {"padx", 4}});
    p->_pos_ct = {{"card", card}, {"av", av}, {"nm", nm}, {"bn", bn}};
    for (ui::Widget* w : {static_cast<ui::Widget*>(card), static_cast<ui::Widget*>(av),
                          static_cast<ui::Widget*>(nm), static_cast<ui::Widget*>(bn)})
        w->bind("<Button-1>", [this, card](const ui::Event&) {
            _pos_seller_pick(card);
            return ui::Flow::Go;
        });

    const Record button_look{{"height", 38}, {"font", font_spec(12)}, {"corner_radius", 10},
                             {"fg_color", "transparent"}, {"hover_color", look._bg()},
                             {"text_color", look._text()}, {"border_width", 1},
                             {"border_color", look._border()}};
    if (_res_on()) {
        std::string text = "📌  Bron";
        try {
            const Record active = store().reservations("active");
            if (active.is_array() && !active.empty()) text += "  (" + std::to_string(active.size()) + ")";
        } catch (const std::runtime_error&) {
        }
        Record o = button_look;
        o["text"] = text;
        tools->make<ui::Button>(o, [this] { _reserve_panel(); })->pack(Record{{"side", "left"}, {"padx", Record::array({6, 0})}});
    }
    Record o = button_look;
    o["text"] = "🗑  Təmizlə";
    o["text_color"] = look._muted();
    tools->make<ui::Button>(o, [this] { _clear_cart(); })->pack(Record{{"side", "left"}, {"padx", Record::array({6, 0})}});
    host_.schedule("_pos_seller_sync", 50, [this] { _pos_seller_sync(); });
}

}  // namespace varokan::app
