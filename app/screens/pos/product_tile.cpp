// One product tile of the sale screen's grid: a card with the name, price and stock text,
// the quick-pick star and, on the larger sizes, the category, PLU badge and picture. The
// compact layout serves tiles narrower than 180 px, the full one the others.
#include <string>

#include "app/colors.h"
#include "app/look.h"
#include "app/screens/pos/sale_till.h"
#include "store/editions.h"
#include "store/text_fold.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

constexpr int COMPACT_BELOW = 180;  // tiles narrower than this take the compact layout
constexpr size_t CATEGORY_CHARS = 16;
constexpr int PICTURE_PX = 48;
const char* const STAR_GOLD = "#FBBF24";

// The PLU number without its leading zeros; empty when there is none (or only zeros).
std::string plu_text(const Record& p) {
    const std::string plu = text_of(member(p, "plu"));
    const size_t first = plu.find_first_not_of('0');
    return first == std::string::npos ? std::string() : plu.substr(first);
}

Record font(int size, bool bold) {
    return Record{{"size", size}, {"weight", bold ? "bold" : "normal"}};
}

}  // namespace

std::string SaleTill::_stock_color(double sq, const Record& p) {
    if (sq <= 0) return COLOR_RED;
    if (sq <= number_of(member(p, "min_stock"), 0.0)) return COLOR_AMBER;
    return ctx_.look()._muted();
}

void SaleTill::_pos_tile(ui::Frame* area, const Record& p, int row, int col, const TileSize& t,
                         int colw, const std::string& acc, bool allow_neg) {
    Look& look = ctx_.look();
    const std::string pid = text_of(p.at("id"));
    const double sq = _sell_qty(p);
    const bool out = sq <= 0;
    const bool quick = truth_of(member(p, "quick"));
    auto* card = area->make<ui::Frame>(
        Record{{"fg_color", look._card()},
               {"corner_radius", 14},
               {"height", TILE_H() - 10},
               {"border_width", 1},
               {"border_color", quick && !out ? look._tint(acc, 0.45) : look._border()}});
    card->grid(Record{{"row", row}, {"column", col}, {"sticky", "nsew"}, {"padx", 5}, {"pady", 5}});
    card->pack_propagate(false);

    const std::string stock_color = _stock_color(sq, p);
    const bool compact = t.w < COMPACT_BELOW;
    std::string prefix;
    ui::Label* stock = nullptr;
    if (compact) {
        auto* strip = card->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"height", 24}});
        strip->pack(Record{{"side", "bottom"},
                           {"fill", "x"},
                           {"padx", Record::array({10, 30})},
                           {"pady", Record::array({0, 6})}});
        strip->make<ui::Label>(Record{{"text", fmt_money(member(p, "price"))},
                                      {"font", font(t.price - 1, true)},
                                      {"text_color", acc},
                                      {"height", 22}})
            ->pack(Record{{"side", "left"}});
        stock = strip->make<ui::Label>(Record{{"text", _stock_txt(sq, prefix)},
                                              {"height", 22},
                                              {"font", font(t.small, out)},
                                              {"text_color", stock_color}});
        stock->pack(Record{{"side", "right"}});
        PosPage* pg = live_page();
        if (pg) pg->_grid_stock[pid] = PosPage::GridStock{stock, prefix};
        card->make<ui::Label>(Record{{"text", text_of(member(p, "name"))},
                                     {"font", font(t.name, true)},
                                     {"text_color", look._text()},
                                     {"height", 20},
                                     {"anchor", "nw"},
                                     {"justify", "left"},
                                     {"wraplength", std::max(90, colw - 26)}})
            ->pack(Record{{"fill", "both"},
                          {"expand", true},
                          {"padx", 10},
                          {"pady", Record::array({7, 0})}});
    } else {
        prefix = truth_of(member(p, "weighed")) ? "⚖ " : "stok ";
        auto* strip = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
        strip->pack(Record{
            {"side", "top"}, {"fill", "x"}, {"padx", 12}, {"pady", Record::array({9, 0})}});
        strip->make<ui::Label>(
                 Record{{"text", cut_chars(text_of(member(p, "category")), CATEGORY_CHARS)},
                        {"font", font(t.small, false)},
                        {"text_color", look._muted()}})
            ->pack(Record{{"side", "left"}});
        if (const std::string plu = plu_text(p); !plu.empty())
            strip->make<ui::Label>(Record{{"text", "PLU " + plu},
                                          {"font", font(12, true)},
                                          {"text_color", acc},
                                          {"fg_color", look._tint(acc, 0.16)},
                                          {"corner_radius", 6},
                                          {"height", 18}})
                ->pack(Record{{"side", "left"}, {"padx", Record::array({8, 0})}});
        stock = strip->make<ui::Label>(Record{{"text", _stock_txt(sq, prefix)},
                                              {"font", font(t.small, out)},
                                              {"text_color", stock_color}});
        stock->pack(Record{{"side", "right"}});
        PosPage* pg = live_page();
        if (pg) pg->_grid_stock[pid] = PosPage::GridStock{stock, prefix};
        card->make<ui::Label>(Record{{"text", fmt_money(member(p, "price"))},
                                     {"font", font(t.price, true)},
                                     {"text_color", acc},
                                     {"anchor", "w"}})
            ->pack(Record{{"side", "bottom"},
                          {"fill", "x"},
                          {"padx", 12},
                          {"pady", Record::array({0, 8})}});
        // The picture is asked before the name: the name's room depends on it.
        ui::ThemedImage img;
        if (_pos_images()) img = _prod_img(p, PICTURE_PX);
        const bool pic = !img.empty();
        card->make<ui::Label>(
                Record{{"text", text_of(member(p, "name"))},
                       {"font", font(t.name, true)},
                       {"text_color", look._text()},
                       {"anchor", "nw"},
                       {"justify", "left"},
                       {"wraplength", std::max(90, colw - (pic ? 86 : 30))}})
            ->pack(Record{{"fill", "both"},
                          {"expand", true},
                          {"padx", Record::array({12, pic ? 64 : 12})},
                          {"pady", Record::array({4, 0})}});
        if (pic) {
            card->make<ui::Label>(Record{{"text", ""},
                                         {"image", img.option_for(*card)},
                                         {"width", PICTURE_PX},
                                         {"height", PICTURE_PX}})
                ->place(Record{{"relx", 1.0}, {"x", -10}, {"y", 30}, {"anchor", "ne"}});
            if (PosPage* pg = live_page()) pg->_grid_images.push_back(img);
        }
    }
    // Every part made so far picks the product; the star, made next, does not.
    if (!out || allow_neg) _bind_tile(card, pid);
    auto* star = card->make<ui::Label>(Record{{"text", quick ? "★" : "☆"},
                                              {"font", Record{{"size", compact ? 15 : 17}}},
                                              {"width", compact ? 22 : 24},
                                              {"text_color", quick ? STAR_GOLD : look._muted()},
                                              {"cursor", "hand2"}});
    star->place(compact
                    ? Record{{"relx", 1.0}, {"rely", 1.0}, {"x", -6}, {"y", -5}, {"anchor", "se"}}
                    : Record{{"relx", 1.0}, {"rely", 1.0}, {"x", -8}, {"y", -6}, {"anchor", "se"}});
    star->bind("<ButtonRelease-1>", [this, pid](const ui::Event&) {
        _pos_toggle_quick(pid);
        return ui::Flow::Break;
    });
    _bind_rc(card, pid);
}

}  // namespace varokan::app
