// The hall editor, the section "Zallar və stollar" of the setup page: a chip per hall with
// the selected one marked, "+ Zal", the selected hall's tables and cabins as tiles in six
// columns, and the actions on that hall (a new table or cabin, several tables at once, a new
// name, deletion). Every change redraws the editor whole from a fresh store read.
//
// Window thread only.
#pragma once

#include <functional>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/record.h"

namespace varokan::ui {
class Button;
class Widget;
}  // namespace varokan::ui

namespace varokan::restaurant::fs {

class FoSetupHost;
class TableDialog;

// The hall selected in the editor; it outlives the page, for as long as the window lives.
struct HallChoice {
    std::optional<std::string> id;
};

// The table count typed into the bulk prompt: an optional sign and digits; none for any
// other text. Counts beyond what the store takes come back as a large number.
std::optional<int64_t> whole_count(const std::string& text);
// A tile's text: the name, then "4 yer", or "Kabinet · 8 yer" for a cabin.
std::string tile_text(const Record& table);
// `text` (lines apart by "\n") fitted to `room` px where `width` gives a line's width: a
// line too wide breaks at its " · " into two lines, and a line still too wide is cut with
// "…" at a whole letter.
std::string fit_tile_text(const std::string& text, int room,
                          const std::function<int(const std::string&)>& width,
                          const std::function<std::string(const std::string&, int)>& elide);

class HallEditor : public std::enable_shared_from_this<HallEditor> {
  public:
    // `box` is the body of the section; `choice` the window's selected hall.
    HallEditor(FoSetupHost& host, ui::Widget* box, std::shared_ptr<HallChoice> choice);

    // Empties the box and builds the editor anew from the store; nothing once the page has
    // gone (a question waits in an event loop of its own, and the page may go meanwhile).
    void _fs_draw_halls();
    // Asks a name and adds a hall (`hall` null) or renames `hall`.
    void _fs_new_hall(const Record& hall = nullptr);
    // Asks, then deletes `hall` with its tables.
    void _fs_del_hall(const Record& hall);
    // Asks a count and adds that many numbered tables to the hall.
    void _fs_bulk(const std::string& hall_id);
    // Opens the table dialog for `t` of the hall, or for a new one of `kind` when null.
    void _fs_table_dialog(const std::string& hall_id, const Record& t,
                          const std::string& kind = "table");

    const std::optional<std::string>& selected() const { return choice_->id; }
    ui::Widget* box() const { return box_; }
    // What the last draw made: the hall chips in order, and the table tiles in order.
    std::vector<ui::Button*> chips;
    std::vector<ui::Button*> tiles;
    ui::Widget* grid = nullptr;  // null without a hall
    // The table dialog opened last while it is open, else null.
    std::shared_ptr<TableDialog> dialog() const { return dialog_.lock(); }

  private:
    bool shown() const;
    void clear();
    void draw_chips(const Records& halls);
    void draw_grid(const std::string& hall_id);
    void draw_actions(const Record& hall);

    FoSetupHost& host_;
    ui::Widget* box_;
    std::string box_path_;
    std::shared_ptr<HallChoice> choice_;
    std::weak_ptr<TableDialog> dialog_;
};

}  // namespace varokan::restaurant::fs
