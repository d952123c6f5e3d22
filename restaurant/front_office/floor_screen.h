// The hall floor of the front office: the tables of the current hall as tiles, with the
// hall chooser in the top bar, the colour legend and a short note at its end. The tiles
// redraw themselves every 15 s on the layer's single timer while the floor is shown, so
// that bills changed on other terminals appear without a touch; a tap on a tile opens the
// table's bill, or a new one on a free table. On a network terminal without its server the
// legend says so, and a hall the terminal keeps nothing of says that in place of tiles.
//
// Window thread only.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "store/record.h"

namespace varokan::ui {
class Widget;
}  // namespace varokan::ui

namespace varokan::restaurant::fo {

class FrontOffice;

class FloorScreen {
  public:
    // The tile refresh's interval and the life of the short note, in ms.
    static constexpr int REFRESH_MS = 15000;
    static constexpr int FLASH_MS = 4000;

    explicit FloorScreen(FrontOffice& fo) : fo_(fo) {}
    // Clears the layer and builds the floor of the current hall (the remembered one while
    // it exists, else the first), with `flash` at the end of the legend for 4 s.
    void show(const std::string& flash = "");
    // The top bar's title: the shop's name on the left, one pill per hall in the middle.
    void title(ui::Widget* left, ui::Widget* mid);
    // Draws the tiles of the current hall and arms the next drawing; nothing (and no
    // timer) once the floor is no longer shown.
    void _fo_draw_tiles();
    // A tap on a table: opens its bill (a new one on a free table) within the staff
    // member's rights, or says why not and leaves the floor as it was.
    void _fo_table_click(const Record& t);

    // The tile area and the short note of the floor shown; null once they are gone.
    ui::Widget* tiles() const;
    ui::Widget* flash_label() const;

  private:
    void settle_hall(const Records& halls);
    void build_legend(ui::Widget* layer, const std::string& flash);
    void choose_hall(const std::string& id);
    // A floor without tiles: `text` in the tile area.
    void empty_message(ui::Widget* area, const std::string& text) const;
    // The shop's name as the window's settings hold it, or "Restoran".
    std::string shop_name() const;
    // The window's width in logical px; none when it cannot be read.
    std::optional<double> window_width() const;
    ui::Widget* live(ui::Widget* w, const std::string& path) const;
    // Whether the terminal works without its server, and how many of its writes wait: what
    // the top bar and the legend say, so that a refresh that finds it changed builds them anew.
    std::pair<bool, int64_t> link_state() const;

    FrontOffice& fo_;
    Records halls_;  // as read by the floor shown, for its title
    ui::Widget* _fo_tiles = nullptr;
    std::string tiles_path_;
    ui::Widget* _fo_flash_lbl = nullptr;
    std::string flash_path_;
    std::pair<bool, int64_t> shown_link_{false, 0};  // link_state() when the floor was built
};

}  // namespace varokan::restaurant::fo
