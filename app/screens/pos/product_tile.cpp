// One product tile of the sale screen's grid: a card with the name, price and stock text,
// the quick-pick star and, on the larger sizes, the category, PLU badge and picture. The
// compact layout serves tiles narrower than 180 px, the full one the others.
#include <algorithm>
#include <initializer_list>
#include <string>

#include "app/app_context.h"
#include "app/fixed_tables/tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/pos_page.h"
#include "app/screens/pos/text_fit.h"
#include "app/screens/pos/tile_grid.h"
#include "store/editions.h"
#include "store/text_fold.h"
#include "ui/content.h"
#include "ui/fonts.h"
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

// The tallest of `labels`, in screen px.
int tallest(std::initializer_list<const ui::Label*> labels) {
    int h = 0;
    for (const ui::Label* l : labels)
        if (l) h = std::max(h, l->req_height());
    return h;
}

// The name as the tile shows it: cut to the whole lines that fit in `room` screen px
// when wrapped at `wrap` logical px, so that no line shows with its letters' bottoms cut
// off by the price or the card's edge.
std::string name_in(ui::Widget* card, const std::string& name, const Record& f, int wrap, int room) {
    return fit_lines(name, ui::tk_font(ui::font_spec(f), card->scaling()), card->px(wrap), room);
}

}  // namespace

std::string TileGrid::_stock_color(double sq, const Record& p) {
    if (sq <= 0) return COLOR_RED;
    if (sq <= number_of(member(p, "min_stock"), 0.0)) return COLOR_AMBER;
    return ctx_.look()._muted();
}

void TileGrid::_pos_tile(ui::Frame* area, const Record& p, int row, int col, const TileSize& t,
                         int colw, const std::string& acc, bool allow_neg) {
    Look& look = ctx_.look();
    const std::string pid = text_of(p.at("id"));
    const double sq = host_._sell_qty(p);
    const bool out = sq <= 0;
    const bool quick = truth_of(member(p, "quick"));
    const std::string name = text_of(member(p, "name"));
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
        auto* price = strip->make<ui::Label>(Record{{"text", fmt_money(member(p, "price"))},
                                                    {"font", font(t.price - 1, true)},
                                                    {"text_color", acc},
                                                    {"height", 22}});
        price->pack(Record{{"side", "left"}});
        // The stock text keeps to what the price leaves of the strip (the card less its
        // 10 px and 30 px margins, 6 px apart from the price), cut with "…" when longer.
        const int stock_room = card->px(colw - 10 - 10 - 30 - 6) - price->req_width();
        const Record stock_font = font(t.small, out);
        const std::string stock_tk_font = ui::tk_font(ui::font_spec(stock_font), card->scaling());
        const int stock_width = stock_room - card->px(4);
        const std::string stock_text = fit_width_or_none(host_.grid_stock_text(sq, prefix), stock_tk_font, stock_width);
        stock = strip->make<ui::Label>(Record{{"text", stock_text},
                                              {"height", 22},
                                              {"font", stock_font},
                                              {"text_color", stock_color}});
        stock->pack(Record{{"side", "right"}});
        PosPage* pg = host_.live_page();
        if (pg) pg->_grid_stock[pid] = PosPage::GridStock{stock, prefix, true, stock_tk_font, stock_width};
        // The name has the card less the strip with its 6 px below and 7 px above itself.
        const int strip_h = std::max(card->px(24), tallest({price, stock}));
        const int room = card->px(TILE_H() - 10) - strip_h - card->px(6 + 7);
        const int wrap = std::max(90, colw - 26);
        card->make<ui::Label>(Record{{"text", name_in(card, name, font(t.name, true), wrap, room)},
                                     {"font", font(t.name, true)},
                                     {"text_color", look._text()},
                                     {"height", 20},
                                     {"anchor", "nw"},
                                     {"justify", "left"},
                                     {"wraplength", wrap}})
            ->pack(Record{{"fill", "both"},
                          {"expand", true},
                          {"padx", 10},
                          {"pady", Record::array({7, 0})}});
    } else {
        prefix = truth_of(member(p, "weighed")) ? "⚖ " : "stok ";
        auto* strip = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
        strip->pack(Record{
            {"side", "top"}, {"fill", "x"}, {"padx", 12}, {"pady", Record::array({9, 0})}});
        // The strip's and the price's labels are as high as their text, so that the
        // name keeps the rest of the card.
        auto* category = strip->make<ui::Label>(
            Record{{"text", cut_chars(text_of(member(p, "category")), CATEGORY_CHARS)},
                   {"font", font(t.small, false)},
                   {"height", 0},
                   {"text_color", look._muted()}});
        category->pack(Record{{"side", "left"}});
        ui::Label* badge = nullptr;
        if (const std::string plu = plu_text(p); !plu.empty()) {
            badge = strip->make<ui::Label>(Record{{"text", "PLU " + plu},
                                                  {"font", font(12, true)},
                                                  {"text_color", acc},
                                                  {"fg_color", look._tint(acc, 0.16)},
                                                  {"corner_radius", 6},
                                                  {"height", 18}});
            badge->pack(Record{{"side", "left"}, {"padx", Record::array({8, 0})}});
        }
        stock = strip->make<ui::Label>(Record{{"text", host_.grid_stock_text(sq, prefix)},
                                              {"font", font(t.small, out)},
                                              {"height", 0},
                                              {"text_color", stock_color}});
        stock->pack(Record{{"side", "right"}});
        PosPage* pg = host_.live_page();
        if (pg) {
            PosPage::GridStock shown;
            shown.label = stock;
            shown.prefix = prefix;
            pg->_grid_stock[pid] = shown;
        }
        auto* price = card->make<ui::Label>(Record{{"text", fmt_money(member(p, "price"))},
                                                   {"font", font(t.price, true)},
                                                   {"text_color", acc},
                                                   {"height", 0},
                                                   {"anchor", "w"}});
        price->pack(Record{{"side", "bottom"},
                          {"fill", "x"},
                          {"padx", 12},
                          {"pady", Record::array({0, 8})}});
        // The picture is asked before the name: the name's room depends on it.
        ui::ThemedImage img;
        if (_pos_images()) img = _prod_img(p, PICTURE_PX);
        const bool pic = !img.empty();
        // The name has the card less the strip with its 9 px above, its own 4 px above,
        // and the price with its 8 px below.
        const int room = card->px(TILE_H() - 10) - tallest({category, badge, stock}) -
                         price->req_height() - card->px(9 + 4 + 8);
        const int wrap = std::max(90, colw - (pic ? 86 : 30));
        card->make<ui::Label>(
                Record{{"text", name_in(card, name, font(t.name, true), wrap, room)},
                       {"font", font(t.name, true)},
                       {"text_color", look._text()},
                       {"height", 0},
                       {"anchor", "nw"},
                       {"justify", "left"},
                       {"wraplength", wrap}})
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
            if (PosPage* pg = host_.live_page()) pg->_grid_images.push_back(img);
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
        host_._pos_toggle_quick(pid);
        return ui::Flow::Break;
    });
    _bind_rc(card, pid);
}

}  // namespace varokan::app
