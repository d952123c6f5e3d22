// The action tile: one till operation drawn as a coloured tile with its icon, title and
// key hint, in the row, touch-strip and rail looks; the seller tile.
#include <memory>
#include <vector>
#include <utility>

#include "app/cards.h"
#include "app/look.h"
#include "app/screens/pos/sale_till.h"
#include "app/text_format.h"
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

}  // namespace

SaleTill::ActStyle SaleTill::POS_ACT_STYLE(const std::string& key) {
    static const std::pair<const char*, ActStyle> table[] = {
        {"SELLER", {"customers", "#0ea5e9"}}, {"F2", {"search", ""}},
        {"F1", {"search", "#10b981"}},        {"F3", {"check", "#06b6d4"}},
        {"F6", {"discount", "#f59e0b"}},      {"F7", {"customer", "#3b82f6"}},
        {"F8", {"pause", "#8b5cf6"}},         {"F9", {"return", "#ef4444"}},
        {"F10", {"payout", "#14b8a6"}},       {"Ctrl+M", {"receiving", "#22c55e"}},
        {"F11", {"debt", "#eab308"}},
    };
    for (const auto& [k, style] : table)
        if (key == k) return style;
    return {"check", ""};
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
    ClickTile* tile = _click_tile(parent, std::move(fn), look._tint(accent, TILE_REST),
                                  look._tint(accent, TILE_HOVER), look._tint(accent, TILE_EDGE),
                                  TILE_RADIUS, row ? Record{{"height", ROW_HEIGHT}} : Record::object());
    const ui::ThemedImage icon = host_.ico(style.icon, accent, row ? 20 : 22);
    shown = az_cap(shown);

    Record icon_look{{"text", ""}, {"fg_color", "transparent"}};
    if (icon) icon_look["image"] = icon.option_for(*tile);
    icon_look[row ? "width" : "height"] = 26;
    auto* icon_lbl = tile->make<ui::Label>(icon_look);
    ui::Label* title_lbl = nullptr;
    ui::Label* key_lbl = nullptr;
    if (row) {
        tile->pack_propagate(false);  // 50 px high whatever the labels ask
        title_lbl = tile->make<ui::Label>(Record{{"text", shown},
                                                 {"font", font(14)},
                                                 {"text_color", look._text()},
                                                 {"fg_color", "transparent"},
                                                 {"anchor", "w"}});
        key_lbl = tile->make<ui::Label>(Record{{"text", seller ? "" : key},
                                               {"font", font(11)},
                                               {"text_color", look._muted()},
                                               {"fg_color", "transparent"}});
        icon_lbl->pack(Record{{"side", "left"}, {"padx", Record::array({12, 8})}});
        key_lbl->pack(Record{{"side", "right"}, {"padx", 12}});  // before the title: never squeezed out
        title_lbl->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    } else {
        const bool rail = mode == "rail";
        if (rail) shown = rail_title(shown);
        title_lbl = tile->make<ui::Label>(Record{{"text", shown},
                                                 {"font", font(rail ? 11 : 13)},
                                                 {"text_color", look._text()},
                                                 {"fg_color", "transparent"},
                                                 {"justify", "center"}});
        key_lbl = tile->make<ui::Label>(Record{{"text", seller ? "seç" : key},
                                               {"font", font(10)},
                                               {"text_color", look._muted()},
                                               {"fg_color", "transparent"},
                                               {"height", 14}});
        if (!rail) wrap_to_tile(tile, title_lbl);
        icon_lbl->pack(Record{{"side", "top"}, {"pady", Record::array({rail ? 8 : 10, 0})}});
        title_lbl->pack(Record{{"side", "top"}, {"padx", TITLE_PAD}});
        key_lbl->pack(Record{{"side", "top"}, {"pady", Record::array({0, 8})}});
    }
    const std::vector<ui::Widget*> labels{icon_lbl, title_lbl, key_lbl};
    for (ui::Widget* w : labels) tile->_vr_bind(w);
    repaint_on_hover(tile, labels);
    if (seller) {
        *box = tile;
        if (PosPage* p = live_page()) p->_pos_seller_tile = title_lbl;
    }
    return tile;
}

}  // namespace varokan::app
