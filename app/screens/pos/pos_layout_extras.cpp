// The extras of the new layouts: the operation tiles and the big pay button of the payment
// column ('col'), the touch strip of tiles ('dock') and the big total with its rail of
// tiles ('big'). In 'col' and 'big' the pay button made here is the screen's only one, and
// in 'big' the banner's total is its only total: the cart refresh writes into them.
#include <algorithm>
#include <memory>

#include "app/fixed_tables/tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/sale_till.h"
#include "store/editions.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

// Goes into PosKey::key for the seller tile, whose action is empty, so whatever builds the tile
// has to know it by this key.
constexpr const char* SELLER_KEY = "SELLER";

Record bold(int size) { return Record{{"size", size}, {"weight", "bold"}}; }

// A heading of the operations column, not placed.
ui::Label* column_heading(Look& look, ui::Frame* col, const std::string& text) {
    // The caller packs the label, because _pos_extras_col hangs one heading from the bottom of the
    // column and the other from the top.
    return col->make<ui::Label>(Record{{"text", text},
                                       {"font", bold(11)},
                                       {"text_color", look._muted()},
                                       {"fg_color", "transparent"},
                                       {"anchor", "w"}});
}

// The key in brackets comes from the checkout's pay key label, so the button names the key that is
// set: "Space" gives " SATIŞ  (Space)".
std::string pay_text(const std::string& key_label) { return " SATIŞ  (" + key_label + ")"; }

// A button of `look` with the line icon `kind` drawn in `color` (text alone when icons
// cannot be drawn), not placed.
ui::Button* icon_button(TillHost& host, ui::Widget* parent, Record look, const std::string& kind,
                        const std::string& color, int size, ui::Callback command) {
    // `look` is taken by value, so the image added here stays out of the caller's record. The
    // image option is made for `parent`, the widget the button is put into.
    if (const ui::ThemedImage img = host.ico(kind, color, size))
        look["image"] = img.option_for(*parent);
    return parent->make<ui::Button>(look, std::move(command));
}

// The tiles of the operations column share what its headings and payment parts leave:
// each is up to ROW_HIGH px high, lower on a short screen (with narrower gaps once they
// get low), never below ROW_LOW, so that every tile stays in view.
constexpr int ROW_HIGH = 50, ROW_LOW = 30, ROW_GAP = 6, ROW_GAP_LOW = 3;

// On each resize the room for tiles is the column's height less what everything but the tiles asks
// for, shared out evenly. With 8 tiles, scaling 1, a column of 600 and 250 for the other parts,
// the column asks for 250 + 8 * 56 = 698; 600 - (698 - 448) leaves 350, so 43 a tile. Less the gap
// of 6 that is 37, under 40, so the narrow gap is taken: 40 high with a gap of 3.
void fit_row_tiles(ui::Frame* col, const std::vector<ui::Frame*>& tiles) {
    // The size the tiles have now. The handler takes it back out of the column's requested height,
    // so it must match what is really packed; it starts at ROW_HIGH and ROW_GAP, the gap
    // _pos_extras_col packs with.
    struct Shown {
        int high = ROW_HIGH, gap = ROW_GAP;
    };
    // Shared, because the handler runs long after this function has returned and must find the
    // size it set the time before.
    auto shown = std::make_shared<Shown>();
    col->bind(
        "<Configure>",
        [col, tiles, shown](const ui::Event&) {
            // Tk reports a height of 1 until a widget has been laid out, and fitting to that would
            // squeeze the tiles for nothing. The test for no tiles also keeps the division by n
            // below from dividing by zero.
            if (tiles.empty() || col->height() <= 1) return ui::Flow::Go;
            const int n = static_cast<int>(tiles.size());
            // In screen px, like height() and req_height(); the division by the scaling below
            // turns the result back into the unscaled units that configure and pack take.
            const int by_tiles = n * col->px(shown->high + shown->gap);
            const double s = col->scaling() > 0 ? col->scaling() : 1.0;
            const int each = static_cast<int>((col->height() - (col->req_height() - by_tiles)) / s) / n;
            Shown next{each - ROW_GAP, ROW_GAP};
            // The test is made on the height before clamping. A share of 46 gives 40 with the wide
            // gap and stays so; a share of 45 would give 39, so it becomes 42 with the narrow one.
            if (next.high < 40) next = Shown{each - ROW_GAP_LOW, ROW_GAP_LOW};
            // The share can be tiny or even negative on a very low column. The tiles then stay at
            // ROW_LOW and ask for more than there is, which is why the payment parts must be
            // packed before them.
            next.high = std::clamp(next.high, ROW_LOW, ROW_HIGH);
            // Ends the round of events: new tile sizes can bring another <Configure>, but the
            // height the other parts need comes out the same, so the second pass finds the same
            // size and stops.
            if (next.high == shown->high && next.gap == shown->gap) return ui::Flow::Go;
            *shown = next;
            for (ui::Frame* t : tiles) {
                t->configure(Record{{"height", next.high}});
                // Packing a tile that is packed already only changes its options; its place in the
                // column stays.
                t->pack(Record{{"fill", "x"}, {"pady", Record::array({0, next.gap})}});
            }
            return ui::Flow::Go;
        },
        true);
}

// The rail's upright tiles drop their icons while the rail cannot hold them all with
// icons, and take them back once it can; the title and key of every tile stay in view.
constexpr int RAIL_GAP = 8;

// Compares what the tiles ask for with the rail's height and switches all icons at once. Say the
// tiles with icons need 624 and the icons make up 256 of it. On a rail of 600 the icons go and the
// need falls to 368; the next event still counts 368 + 256 = 624 and leaves them off. Only from a
// height of 624 do they come back. Without the remembered 256 the icons would return at once and
// flicker.
void fit_rail_tiles(ui::Frame* rail, const std::vector<ui::Frame*>& tiles) {
    // True while the icons are off. Tiles must come in with their icons packed, since it starts
    // out false.
    auto bare = std::make_shared<bool>(false);
    auto icon_room = std::make_shared<int>(0);  // screen px the icons took when shown
    rail->bind(
        "<Configure>",
        [rail, tiles, bare, icon_room](const ui::Event&) {
            if (tiles.empty() || rail->height() <= 1) return ui::Flow::Go;
            int need = 0, icons = 0;
            for (ui::Frame* t : tiles) {
                need += t->req_height() + rail->px(RAIL_GAP);
                // The 8 is the padding above the icon, the same as in the pack call that brings it
                // back below; change both together.
                icons += t->children().front()->req_height() + rail->px(8);
            }
            // Measured only while the icons are on, so the sum always belongs to a rail that
            // really shows them.
            if (!*bare) *icon_room = icons;
            // `need` holds the icons only while they are shown, so in the bare state their room is
            // added before comparing. Both cases thus ask the same question: would the tiles fit
            // with icons?
            const bool go_bare = *bare ? need + *icon_room > rail->height() : need > rail->height();
            // Tiles are packed anew only when the state flips, so the <Configure> events that
            // follow a flip do not set off another.
            if (go_bare == *bare) return ui::Flow::Go;
            *bare = go_bare;
            for (ui::Frame* t : tiles) {
                // The icon label is the tile's first child, the title its second.
                ui::Widget* icon = t->children().front().get();
                if (go_bare) {
                    icon->pack_forget();
                    continue;
                }
                // Without "before" the icon would be packed after the title and key and come back
                // underneath them.
                icon->pack(Record{{"side", "top"},
                                  {"pady", Record::array({8, 0})},
                                  {"before", t->children()[1]->path()}});
            }
            return ui::Flow::Go;
        },
        true);
}

}  // namespace

// Turns the key list into the list of tiles, leaving out search, products and price check. When
// there are sellers, the seller tile takes the place of Ctrl+M, so the number of tiles stays the
// same; cash in is still reached by its hotkey. For example *, F6, F8, F9, F10, Ctrl+M, Ctrl+Q
// becomes *, F6, F8, F9, F10, SELLER, Ctrl+Q.
std::vector<PosKey> SaleTill::_pos_act_list(const std::vector<PosKey>& kk) const {
    std::vector<PosKey> acts;
    for (const PosKey& k : kk)
        if (k.key != "F2" && k.key != "F1" && k.key != "F3") acts.push_back(k);
    if (_pos_sellers.empty()) return acts;
    const PosKey seller{SELLER_KEY, "Satıcı", {}};
    for (PosKey& k : acts)
        if (k.key == "Ctrl+M") k = seller;
    // Covers a list without Ctrl+M, where nothing was replaced: the seller tile then goes to the
    // end.
    if (std::none_of(acts.begin(), acts.end(), [](const PosKey& k) { return k.key == SELLER_KEY; }))
        acts.push_back(seller);
    return acts;
}

// Called by _pos_build_keys once the key frame is placed and the key list made. A name
// pos_layout_of does not know, like the classic one, adds nothing here.
void SaleTill::_pos_layout_extras(ui::Frame* container, const std::string& L,
                                  const std::vector<PosKey>& kk, const PosGrid& grid) {
    const std::optional<PosLayout> layout = pos_layout_of(L);
    if (!layout || *layout == PosLayout::Classic) return;
    const std::vector<PosKey> acts = _pos_act_list(kk);
    switch (*layout) {
        case PosLayout::Column:
            _pos_extras_col(container, acts, grid);
            break;
        case PosLayout::Dock:
            _pos_extras_dock(container, acts, grid);
            break;
        default:
            _pos_extras_big(container, acts, grid);
            break;
    }
}

// Builds the column from both ends: payment parts upward from the bottom, heading and tiles
// downward from the top. The packer serves widgets in the order they are packed, so that order
// decides which of them lose room first.
void SaleTill::_pos_extras_col(ui::Frame* container, const std::vector<PosKey>& acts,
                               const PosGrid& grid) {
    Look& look = ctx_.look();
    auto* col =
        container->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    col->grid(Record{{"row", grid.top_row + 1},
                     {"column", grid.act_col.value_or(3)},
                     {"sticky", "nsew"},
                     {"padx", Record::array({12, 0})}});
    // The payment parts are packed first, from the bottom: on a low screen the column runs
    // out of room among the tiles (whose keys still work), never at the pay button.
    ui::Button* pay = _pos_col_payment(col);
    // Packed to the bottom after the payment parts, so it ends up above them as their heading.
    column_heading(look, col, "ÖDƏNİŞ")
        ->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"pady", Record::array({0, 6})}});
    column_heading(look, col, "ƏMƏLİYYATLAR")
        ->pack(Record{{"fill", "x"}, {"pady", Record::array({0, 6})}});
    std::vector<ui::Frame*> tiles;
    for (const PosKey& a : acts) {
        tiles.push_back(_pos_act_tile(col, a.key, a.title, a.action, "row"));
        tiles.back()->pack(Record{{"fill", "x"}, {"pady", Record::array({0, ROW_GAP})}});
    }
    // An empty frame that takes the height left over, so the tiles stay together at the top.
    col->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"height", 1}})
        ->pack(Record{{"fill", "both"}, {"expand", true}});
    // Comes after all tiles are packed, as the handler reckons with the whole set at its starting
    // size.
    fit_row_tiles(col, tiles);
    if (PosPage* p = live_page()) p->checkout_btn = pay;
}

// Packs the pay button at the very bottom and the row of payment methods above it. The method
// buttons are entered in the page here, while the pay button is returned for the caller to enter.
ui::Button* SaleTill::_pos_col_payment(ui::Frame* col) {
    Look& look = ctx_.look();
    Record pay{{"text", pay_text(checkout_._pay_key_label())},
               {"compound", "left"},
               {"font", bold(20)},
               {"height", 84},
               {"corner_radius", 16},
               {"fg_color", COLOR_EMERALD},
               {"hover_color", COLOR_EMERALD_HOVER}};
    auto* btn = icon_button(host_, col, pay, "check", "#ffffff", 22, [this] { _checkout(); });
    btn->pack(Record{{"side", "bottom"}, {"fill", "x"}});

    auto* pay_row = col->make<ui::Frame>(
        Record{{"fg_color", "transparent"}, {"corner_radius", 0}, {"height", 1}});
    pay_row->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"pady", Record::array({0, 8})}});
    const std::vector<Checkout::PayMethod> methods = checkout_._pos_pay_methods();
    const int n = static_cast<int>(methods.size());
    for (int i = 0; i < n; ++i) {
        const Checkout::PayMethod& m = methods[i];
        // The shared "uniform" group keeps the columns equally wide however long the titles are.
        pay_row->columnconfigure(i, Record{{"weight", 1}, {"uniform", "pp"}});
        Record look_of{{"text", m.title},
                       {"compound", "top"},
                       {"height", 64},
                       {"width", 10},
                       {"corner_radius", 12},
                       {"font", bold(13)},
                       {"fg_color", look._card()},
                       {"hover_color", look._border()},
                       {"text_color", look._text()},
                       {"border_width", 1},
                       {"border_color", look._border()}};
        // The method is copied into the command, because `methods` is gone by the time the button
        // is pressed.
        auto* b = icon_button(host_, pay_row, look_of, m.icon, look._text(), 20,
                              [this, method = m.method] { checkout_._checkout_with(method); });
        // The outer edges stay flush with the pay button and neighbours stand 3 + 3 apart: three
        // buttons get (0, 3), (3, 3) and (3, 0), a single one (0, 0).
        b->grid(Record{{"row", 0},
                       {"column", i},
                       {"sticky", "ew"},
                       {"padx", Record::array({i == 0 ? 0 : 3, i == n - 1 ? 0 : 3})}});
        if (PosPage* p = live_page()) p->pay_buttons[m.method] = b;
    }
    return btn;
}

// One row of equally wide tiles below the key frame, across the whole grid from column 0. No pay
// button is made here, so the page's checkout_btn is left as it is.
void SaleTill::_pos_extras_dock(ui::Frame* container, const std::vector<PosKey>& acts,
                                const PosGrid& grid) {
    auto* dock = container->make<ui::Frame>(
        Record{{"fg_color", "transparent"}, {"corner_radius", 0}, {"height", 1}});
    dock->grid(Record{{"row", grid.keys_row + 1},
                      {"column", 0},
                      {"columnspan", grid.ncol},
                      {"sticky", "ew"},
                      {"pady", Record::array({0, 10})}});
    for (size_t i = 0; i < acts.size(); ++i) {
        const int c = static_cast<int>(i);
        dock->columnconfigure(c, Record{{"weight", 1}, {"uniform", "dock"}});
        _pos_act_tile(dock, acts[i].key, acts[i].title, acts[i].action, "dock")
            ->grid(Record{{"row", 0},
                          {"column", c},
                          {"sticky", "nsew"},
                          {"padx", Record::array({i ? 5 : 0, 0})}});
    }
}

// The rail runs down beside the page from row 0 through keys_row, hence the rowspan of keys_row +
// 1. Its height follows those rows through the "ns" stickiness, and that height is what
// fit_rail_tiles measures against.
void SaleTill::_pos_extras_big(ui::Frame* container, const std::vector<PosKey>& acts,
                               const PosGrid& grid) {
    auto* rail = container->make<ui::Frame>(
        Record{{"fg_color", "transparent"}, {"corner_radius", 0}, {"width", 88}});
    rail->grid(Record{{"row", 0},
                      {"column", grid.rail_col.value_or(0)},
                      {"rowspan", grid.keys_row + 1},
                      {"sticky", "ns"},
                      {"padx", Record::array({0, 12})}});
    std::vector<ui::Frame*> tiles;
    for (const PosKey& a : acts) {
        ui::Frame* tile = _pos_act_tile(rail, a.key, a.title, a.action, "rail");
        tile->configure(Record{{"width", 88}});
        tile->pack(Record{{"fill", "x"}, {"pady", Record::array({0, RAIL_GAP})}});
        tiles.push_back(tile);
    }
    fit_rail_tiles(rail, tiles);
    _pos_big_banner(container, grid);
}

// Lies in row 0 from column c0 to the last one: with ncol 4 and c0 1 it spans the 3 columns 1 to
// 3, leaving the columns before c0 free.
void SaleTill::_pos_big_banner(ui::Frame* container, const PosGrid& grid) {
    auto* ban = container->make<ui::Frame>(
        Record{{"fg_color", COLOR_EMERALD}, {"corner_radius", 18}, {"height", 1}});
    ban->grid(Record{{"row", 0},
                     {"column", grid.c0},
                     {"columnspan", grid.ncol - grid.c0},
                     {"sticky", "ew"},
                     {"pady", Record::array({0, 10})}});

    auto* lf = ban->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    lf->pack(Record{{"side", "left"}, {"padx", Record::array({22, 10})}, {"pady", 10}});
    lf->make<ui::Label>(Record{{"text", "YEKUN"},
                               {"font", bold(12)},
                               {"text_color", "#d1fae5"},
                               {"fg_color", "transparent"},
                               {"height", 16}})
        ->pack(Record{{"anchor", "w"}});
    auto* total = lf->make<ui::Label>(Record{{"text", fmt_money(0.0)},
                                             {"font", bold(54)},
                                             {"text_color", "white"},
                                             {"fg_color", "transparent"}});
    total->pack(Record{{"anchor", "w"}});

    auto* info = ban->make<ui::Label>(Record{{"text", ""},
                                             {"font", Record{{"size", 14}}},
                                             {"text_color", "#e8fff1"},
                                             {"fg_color", "transparent"},
                                             {"justify", "left"},
                                             {"anchor", "w"}});
    info->pack(Record{{"side", "left"}, {"padx", 10}});

    ui::Button* btn = _pos_big_pay(ban);
    // The page gets its pointers only after all the parts exist, and only if there is a live page
    // to hold them.
    if (PosPage* p = live_page()) {
        p->cart_total_label = total;
        p->pos_big_info = info;
        p->checkout_btn = btn;
    }
}

// The pay button is packed to the right first and so holds the banner's right edge; the method
// buttons line up to its left. As in _pos_col_payment, those are entered in the page here and the
// pay button is left to the caller.
ui::Button* SaleTill::_pos_big_pay(ui::Frame* ban) {
    Look& look = ctx_.look();
    Record pay{{"text", pay_text(checkout_._pay_key_label())},
               {"compound", "left"},
               {"font", bold(21)},
               {"height", 76},
               {"width", 210},
               {"corner_radius", 14},
               {"fg_color", "white"},
               {"hover_color", "#ecfdf5"},
               {"text_color", COLOR_EMERALD_HOVER},
               {"text_color_disabled", "#86c9a1"}};
    auto* btn =
        icon_button(host_, ban, pay, "check", COLOR_EMERALD_HOVER, 22, [this] { _checkout(); });
    btn->pack(Record{{"side", "right"}, {"padx", Record::array({6, 14})}, {"pady", 12}});

    // Packed from the right in reverse, they read in list order just left of the pay button.
    const std::vector<Checkout::PayMethod> methods = checkout_._pos_pay_methods();
    const std::string edge = look._tint("#ffffff", 0.35);
    const std::string hover = look._tint(COLOR_EMERALD_HOVER, 0.7);
    for (auto it = methods.rbegin(); it != methods.rend(); ++it) {
        Record look_of{{"text", it->title},
                       {"compound", "top"},
                       {"height", 76},
                       {"width", 96},
                       {"corner_radius", 14},
                       {"font", bold(13)},
                       {"fg_color", COLOR_EMERALD_HOVER},
                       {"hover_color", hover},
                       {"text_color", "white"},
                       {"border_width", 1},
                       {"border_color", edge}};
        auto* b = icon_button(host_, ban, look_of, it->icon, "#ffffff", 22,
                              [this, method = it->method] { checkout_._checkout_with(method); });
        b->pack(Record{{"side", "right"}, {"padx", 4}, {"pady", 12}});
        if (PosPage* p = live_page()) p->pay_buttons[it->method] = b;
    }
    return btn;
}

}  // namespace varokan::app
