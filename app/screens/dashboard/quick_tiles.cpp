// The dashboard's quick tiles.
#include "app/screens/dashboard/quick_tiles.h"

#include "app/app_context.h"
#include "app/fixed_tables/tables.h"
#include "app/kits/cards.h"
#include "app/screens/dashboard/dash_line.h"
#include "app/screens/dashboard/dashboard_host.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

// Builds a row of equally wide shortcut tiles from the fixed tile table. The table is filtered
// through dash_target_ready first and the columns are numbered over what is left, so a hidden tile
// leaves no hole. Each tile gets its command from tile_command, which leads to the tile's view
// and, for products, goes on to the new item form.
constexpr int TILE_HEIGHT = 92;

// The command runs on a later click, so the context and the host, held as bare pointers, must
// outlive the tile; the view's name is copied into it.
ui::Callback tile_command(AppContext& ctx, DashboardHost& host, const std::string& view) {
    AppContext* c = &ctx;
    DashboardHost* h = &host;
    if (view != "products") return [c, view] { c->_navigate(view); };
    return [c, h] {
        c->_navigate("products");
        // The empty form over the product screen only, never after a refusal.
        if (c->view_now() == "products") h->new_item_shown();
    };
}

}  // namespace

void _quick_tiles(AppContext& ctx, DashboardHost& host, ui::Widget* parent) {
    std::vector<const QuickTile*> shown;
    for (const QuickTile& t : QUICK_TILES())
        if (dash_target_ready(ctx, t.view)) shown.push_back(&t);
    if (shown.empty()) return;
    auto* row = parent->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    row->pack(Record{{"fill", "x"}, {"pady", Record::array({0, 14})}});
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const QuickTile& t = *shown[i];
        const int col = static_cast<int>(i);
        // The shared uniform group makes the columns equally wide whatever their captions; weight
        // alone would only share out the spare room.
        row->columnconfigure(col, Record{{"weight", 1}, {"uniform", "qt"}});
        ClickTile* tile = _click_tile(row, tile_command(ctx, host, t.view), t.color, t.hover, std::nullopt, 16,
                                      Record{{"height", TILE_HEIGHT}});
        tile->grid(Record{{"row", 0}, {"column", col}, {"sticky", "ew"}, {"padx", Record::array({col ? 6 : 0, 0})}});
        // Without this the packed labels would set the tile's size and TILE_HEIGHT would not hold.
        tile->pack_propagate(false);
        Record icon_look{{"text", ""}, {"fg_color", "transparent"}};
        // The image key is set only when the host gives an icon; without one the label stays,
        // empty, above the caption.
        if (ui::ThemedImage icon = host.ico(t.icon, "#ffffff", 26)) icon_look["image"] = icon.option_for(*tile);
        auto* icon = tile->make<ui::Label>(icon_look);
        icon->pack(Record{{"anchor", "w"}, {"padx", 14}, {"pady", Record::array({12, 0})}});
        auto* text = tile->make<ui::Label>(Record{{"text", t.caption},
                                                  {"font", Record{{"size", 14}, {"weight", "bold"}}},
                                                  {"text_color", "white"},
                                                  {"fg_color", "transparent"},
                                                  {"anchor", "w"}});
        text->pack(Record{{"anchor", "w"}, {"padx", 14}, {"pady", Record::array({6, 0})}});
        tile->_vr_bind(icon);
        tile->_vr_bind(text);
    }
}

}  // namespace varokan::app
