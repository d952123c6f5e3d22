// The action tile: one till operation drawn as a coloured tile with its icon, title and
// key hint, in the row, touch-strip and rail looks; the seller tile.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "app/fixed_tables/tables.h"
#include "app/kits/cards.h"
#include "app/kits/text_format.h"
#include "app/look/look.h"
#include "app/screens/pos/sale_till.h"
#include "app/kits/text_format.h"
#include "ui/tcl.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

// Tinting factors of a tile's fill at rest, under the pointer, and of its border.
constexpr double TILE_REST = 0.14, TILE_HOVER = 0.26, TILE_EDGE = 0.35;
constexpr int TILE_RADIUS = 12;
constexpr int ROW_HEIGHT = 50;
constexpr int TITLE_PAD = 4;  // each side of an upright tile's title

// The rail is narrow: these titles are broken into two lines there.
std::string rail_title(std::string title) {
    static const std::pair<const char*, const char*> breaks[] = {
        {"Kassadan ödəniş", "Kassadan\nödəniş"},
        {"Borc ödənişi", "Borc\nödənişi"},
        {"Kassaya mədaxil", "Kassaya\nmədaxil"},
    };
    for (const auto& [from, to] : breaks) {
        const std::string f = from;
        for (size_t at = title.find(f); at != std::string::npos; at = title.find(f, at + 1))
            title.replace(at, f.size(), to);
    }
    return title;
}

Record font(int size) { return Record{{"size", size}, {"weight", "bold"}}; }

// The labels show the tile's fill through: once the hover has changed that fill, they are
// painted again on the new one.
void repaint_on_hover(ui::Frame* tile, const std::vector<ui::Widget*>& labels) {
    auto repaint = [labels](const ui::Event&) {
        for (ui::Widget* l : labels) l->redraw_tree();
        return ui::Flow::Go;
    };
    for (ui::Widget* w : labels)
        for (const char* seq : {"<Enter>", "<Leave>"}) w->bind(seq, repaint, true);
    for (const char* seq : {"<Enter>", "<Leave>"}) tile->bind(seq, repaint, true);
}

// Equal tiles across a crowded strip are narrower than a long title: the title then wraps
// at the tile's width instead of being cut at both ends.
void wrap_to_tile(ui::Frame* tile, ui::Label* title) {
    tile->bind(
        "<Configure>",
        [tile, title](const ui::Event&) {
            const double s = tile->scaling() > 0 ? tile->scaling() : 1.0;
            const int room = static_cast<int>(tile->width() / s) - 2 * TITLE_PAD;
            if (room > 20) title->configure(Record{{"wraplength", room}});
            return ui::Flow::Go;
        },
        true);
}

// The three labels of a tile, made in this order, with no fill of their own.
struct TileLabels {
    ui::Label *icon, *title, *key;
};

ui::Label* icon_label(ClickTile* tile, const ui::ThemedImage& icon, const char* side, int size) {
    Record look{{"text", ""}, {"fg_color", "transparent"}, {side, size}};
    if (icon) look["image"] = icon.option_for(*tile);
    return tile->make<ui::Label>(look);
}

ui::Label* text_label(ClickTile* tile, const std::string& text, int size,
                      const std::string& color) {
    return tile->make<ui::Label>(Record{
        {"text", text}, {"font", font(size)}, {"text_color", color}, {"fg_color", "transparent"}});
}

// On a window narrower than this a row tile asks for no more than the operations column's
// least width: the product area beside the column has nothing to spare there.
constexpr int NARROW_WINDOW = 1200, ROW_TILE_NARROW_WIDTH = 240;

// A low bar 50 px high: icon, title and key hint side by side.
TileLabels row_labels(Look& look, ClickTile* tile, const ui::ThemedImage& icon,
                      const std::string& title, const std::string& hint) {
    tile->pack_propagate(false);  // 50 px high whatever the labels ask
    TileLabels l{icon_label(tile, icon, "width", 26), text_label(tile, title, 14, look._text()),
                 text_label(tile, hint, 11, look._muted())};
    l.title->configure(Record{{"anchor", "w"}});
    l.icon->pack(Record{{"side", "left"}, {"padx", Record::array({12, 8})}});
    // The hint is packed before the title, so that a long title never squeezes it out.
    l.key->pack(Record{{"side", "right"}, {"padx", 12}});
    l.title->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    // The tile keeps its height only, so its width is asked for here: the icon, the whole
    // title and the key hint side by side with their margins.
    const double s = tile->scaling() > 0 ? tile->scaling() : 1.0;
    const int labels = l.icon->req_width() + l.title->req_width() + l.key->req_width();
    int width = static_cast<int>(labels / s) + 12 + 8 + 24 + 8;
    const std::string top = ui::Tk::get().call({"winfo", "toplevel", tile->path()});
    if (std::stoi(ui::Tk::get().call({"winfo", "width", top})) / s < NARROW_WINDOW)
        width = std::min(width, ROW_TILE_NARROW_WIDTH);
    tile->configure(Record{{"width", width}});
    return l;
}

// Upright, as large as its content: icon above title above key hint.
TileLabels upright_labels(Look& look, ClickTile* tile, const ui::ThemedImage& icon,
                          const std::string& title, const std::string& hint, bool rail) {
    TileLabels l{icon_label(tile, icon, "height", 26),
                 text_label(tile, rail ? rail_title(title) : title, rail ? 11 : 13, look._text()),
                 text_label(tile, hint, 10, look._muted())};
    l.title->configure(Record{{"justify", "center"}});
    l.key->configure(Record{{"height", 14}});
    if (!rail) wrap_to_tile(tile, l.title);
    l.icon->pack(Record{{"side", "top"}, {"pady", Record::array({rail ? 8 : 10, 0})}});
    l.title->pack(Record{{"side", "top"}, {"padx", TITLE_PAD}});
    l.key->pack(Record{{"side", "top"}, {"pady", Record::array({0, 8})}});
    return l;
}

}  // namespace

SaleTill::ActStyle SaleTill::POS_ACT_STYLE(const std::string& key) {
    const app::ActStyle style = pos_act_style(key);
    return {style.icon, style.color.value_or("")};
}

ui::Frame* SaleTill::_pos_act_tile(ui::Widget* parent, const std::string& key,
                                   const std::string& title, std::function<void()> fn,
                                   const std::string& mode) {
    Look& look = ctx_.look();
    const bool seller = key == "SELLER";
    // The seller tile's command opens the menu at the tile, which is made only below: the
    // holder receives it then. The command belongs to the tile, so it never outlives it.
    auto box = std::make_shared<ui::Widget*>(nullptr);
    std::string shown = title;
    if (seller) {
        fn = [this, box] {
            if (*box) _pos_seller_pick(*box);
        };
        shown = _pos_seller_word();
    }
    const ActStyle style = POS_ACT_STYLE(key);
    const std::string accent = style.accent.empty() ? look._muted() : style.accent;
    const bool row = mode == "row";
    ClickTile* tile =
        _click_tile(parent, std::move(fn), look._tint(accent, TILE_REST),
                    look._tint(accent, TILE_HOVER), look._tint(accent, TILE_EDGE), TILE_RADIUS,
                    row ? Record{{"height", ROW_HEIGHT}} : Record::object());
    const ui::ThemedImage icon = host_.ico(style.icon, accent, row ? 20 : 22);
    shown = az_cap(shown);
    const TileLabels l =
        row ? row_labels(look, tile, icon, shown, seller ? "" : key)
            : upright_labels(look, tile, icon, shown, seller ? "seç" : key, mode == "rail");
    const std::vector<ui::Widget*> labels{l.icon, l.title, l.key};
    for (ui::Widget* w : labels) tile->_vr_bind(w);
    repaint_on_hover(tile, labels);
    if (seller) {
        *box = tile;
        if (PosPage* p = live_page()) p->_pos_seller_tile = l.title;
    }
    return tile;
}

}  // namespace varokan::app
