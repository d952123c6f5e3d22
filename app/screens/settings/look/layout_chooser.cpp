/*
 * Shows the screen layouts of one kind as a row of clickable tiles and turns a click into a stored
 * and applied choice. `_layout_tiles` draws a tile per entry of the table it is given and binds
 * its parts to `_layout_set`, which writes the key first and goes on only when the write
 * succeeded. After that the host's remembered choice and the kept views are dropped, and the
 * rebuild is put in Tk's idle queue, because it ends the widgets whose click is still being
 * handled. The host may be null: then no stored layout is known here and no shell is rebuilt.
 */
#include "app/screens/settings/look/layout_chooser.h"

#include <exception>
#include <memory>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/settings/look/layout_preview.h"
#include "app/screens/settings/look/look_host.h"
#include "app/screens/settings/look/tile_rows.h"
#include "app/shell/screen_memory.h"
#include "net/network_config.h"
#include "store/store_interface.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"
#include "ui/tcl.h"

namespace varokan::app {

namespace {

constexpr const char* LAYOUT_AUDIT = "Düzülüş dəyişdi";
constexpr const char* SETTINGS_VIEW = "settings";
// A tile: the picture 156 wide with 6 on each side and the tile's border.
constexpr int LAYOUT_TILE_W = 170;

// A kind other than "pos" means the admin table, the same rule `picture_of` follows for the
// drawings, so names and pictures stay in step.
const Table<Layout>& table_of(const std::string& kind) {
    return kind == "pos" ? POS_LAYOUTS() : ADMIN_LAYOUTS();
}

}  // namespace

// The keys must cover what `preview_palette` takes: with one missing it throws, and every tile
// would be left without its picture.
Record layout_palette(const Look& look) {
    return Record{{"bg", look._bg()},         {"card", look._card()},
                  {"side", look._sidebar_bg()}, {"acc", look._accent()},
                  {"border", look._border()}, {"muted", look._muted()}};
}

LayoutChooser::LayoutChooser(AppContext& ctx, LookHost* host, ConfigWriter write)
    : ctx_(ctx), host_(host), write_(std::move(write)) {
    // Calling an empty std::function throws std::bad_function_call, so a missing writer is
    // replaced here, before a click can reach it.
    if (!write_) write_ = [](const std::string& key, const Record& value) {
        return net::set_config_value(key, value);
    };
}

void LayoutChooser::_layout_tiles(ui::Widget* parent, const std::string& kind,
                                  const Table<Layout>& table, const std::string& title,
                                  const Record& palette) {
    const Look& look = ctx_.look();
    parent->make<ui::Label>(Record{{"text", title}, {"font", font_spec(13, true)},
                                   {"text_color", look._text()}, {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", pad(10, 4)}});
    auto* row = parent->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", pad(0, 6)}});
    // Without a host the current key is empty, so only a table entry whose own key is empty would
    // be marked.
    const std::string current =
        host_ ? (kind == "pos" ? host_->pos_layout() : host_->admin_layout()) : std::string();
    std::vector<ui::Widget*> tiles;
    for (const auto& [key, layout] : table) {
        const bool selected = key == current;
        auto* t = row->make<ui::Frame>(Record{{"fg_color", look._bg()},
                                              {"corner_radius", 12},
                                              {"border_width", selected ? 2 : 1},
                                              {"border_color", selected ? look._accent() : look._border()},
                                              {"cursor", "hand2"}});
        tiles.push_back(t);
        std::vector<ui::Widget*> clickable{t};
        try {
            ui::ThemedImage img =
                ui::ThemedImage::from_pixels(draw_layout_preview(kind, key, palette), 156, 96);
            if (!img) throw std::runtime_error("no picture");
            auto* pic = t->make<ui::Label>(Record{{"text", ""}, {"image", img.option_for(*t)}});
            pic->pack(Record{{"padx", 6}, {"pady", pad(6, 2)}});
            _lay_imgs.push_back(img);
            clickable.push_back(pic);
        } catch (const std::exception&) {
            // A tile without its picture still shows its name and takes the click.
        }
        auto* name = t->make<ui::Label>(Record{{"text", selected ? "✓ " + layout.title : layout.title},
                                               {"font", font_spec(12, true)},
                                               {"text_color", selected ? look._accent() : look._text()},
                                               {"height", 18},
                                               {"anchor", "w"}});
        name->pack(Record{{"anchor", "w"}, {"padx", 10}});
        auto* desc = t->make<ui::Label>(Record{{"text", layout.description},
                                               {"font", font_spec(10)},
                                               {"text_color", look._muted()},
                                               {"height", 16},
                                               {"wraplength", 150},
                                               {"justify", "left"},
                                               {"anchor", "w"}});
        desc->pack(Record{{"anchor", "w"}, {"padx", 10}, {"pady", pad(0, 8)}});
        clickable.push_back(name);
        clickable.push_back(desc);
        const std::string k = key;
        // Tk sends a click to the widget under the pointer and not to its parent, so the frame,
        // the picture and both texts are bound one by one. `kind` and the key are captured by
        // value, since the handler runs after this function has returned.
        for (ui::Widget* w : clickable)
            w->bind("<Button-1>", [this, kind, k](const ui::Event&) {
                _layout_set(kind, k);
                return ui::Flow::Break;
            });
    }
    grid_tile_row(row, tiles, LAYOUT_TILE_W, 4);
}

void LayoutChooser::_layout_set(const std::string& kind, const std::string& key) {
    const Table<Layout>& table = table_of(kind);
    const Layout* layout = lookup(table, key);
    if (!layout) return;
    const std::string entry = kind == "pos" ? "pos_layout" : "admin_layout";
    if (!write_(entry, key)) {
        ctx_.dialogs().error("Düzülüş",
                             "Düzülüş yadda saxlanmadı: bu kompüterin şəbəkə faylı (network.json) "
                             "oxunmur və ya yazılmır. Faylın digər ayarlarını itirməmək üçün heç "
                             "nə dəyişdirilmədi.");
        return;
    }
    // Must come before the rebuild, which could otherwise get the old layout from the host and
    // mark the wrong tile.
    if (host_) host_->forget_layout_choice();
    if (StoreInterface* store = ctx_.shop_store())
        store->audit(LAYOUT_AUDIT, std::string(kind == "pos" ? "Kassa" : "Admin") + ": " + layout->title);
    ctx_._invalidate_views();
    ctx_.memory().set_cur = "look";
    // The rebuild ends this chooser's page and the tile clicked: it runs after the click.
    LookHost* host = host_;
    AppContext* ctx = &ctx_;
    // Compared at the click with the shell now built: picking "top" while `built_shell()` is empty
    // gives true, picking it while "top" is built gives false, and a till layout never rebuilds
    // the shell.
    const bool shell = kind != "pos" && host && key != host->built_shell();
    // Captures no `this`, since the chooser may be gone by the end of these steps. The shell comes
    // first, so that the settings view opens in the new page area.
    ui::Tk::get().after_idle([host, ctx, shell] {
        if (shell) host->rebuild_shell();
        ctx->_navigate(SETTINGS_VIEW);
    });
}

}  // namespace varokan::app
