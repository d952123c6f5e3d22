// The warehouse move screen "Anbar → Mağaza": goods moved from the warehouse to the shop
// floor or back. The direction, a search by name or code (Enter takes a scanned code or the
// first suggestion), the lines with each product's warehouse part, shop-floor part and the
// quantity moved (double click or Enter edits it, Delete removes the line), a note, and
// confirming through the store's move. A move reopened for correction shows a banner and is
// confirmed as that move's new version.
//
// The lines, the direction and the move under correction live in the window's screen memory,
// so that they outlive the screen. Window thread only.
#pragma once

#include <string>

#include "app/screen.h"
#include "store/record.h"

namespace varokan::ui {
class Entry;
class Label;
class SegmentedButton;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class ListTable;
struct ScreenMemory;

class WhMoveScreen : public Screen {
  public:
    static constexpr const char* TITLE = "Anbar → Mağaza";
    static constexpr const char* DIR_OUT = "Anbardan mağazaya";
    static constexpr const char* DIR_IN = "Mağazadan anbara";

    explicit WhMoveScreen(AppContext& ctx) : Screen(ctx) {}
    ~WhMoveScreen() override;

    void build(ui::Widget* parent) override;
    void refresh() override { fill(); }
    std::string closing_loss() const override;

    // Builds the page anew into the page area.
    void show_whmove();
    // Adds the product (one more when it has a line) and refills the table.
    void add_product(const Record& product);
    // Enter in the search: a product by its code, else the first suggestion.
    void add_from_search();
    // Sets the quantity of line `index` as typed; false for a value that is no number > 0.
    bool set_qty(size_t index, const std::string& typed);
    void remove_line(size_t index);
    // Confirms the lines: a new move, or the new version of the move under correction.
    void confirm();
    // Leaves the correction without changing the stored move.
    void cancel_edit();
    void fill();

    // The screen shown now for `ctx`, else null.
    static WhMoveScreen* live(const AppContext& ctx);

    ui::SegmentedButton* whm_dir = nullptr;
    ui::Entry* whm_search = nullptr;
    ui::Entry* whm_note = nullptr;
    ui::Label* whm_msg = nullptr;
    ListTable* whm_tree = nullptr;

  private:
    ScreenMemory& state() const;
    void header(ui::Widget* outer);
    void banner(ui::Widget* outer);
    void search_row(ui::Widget* card);
    void table(ui::Widget* card);
    void footer(ui::Widget* card);
    void flash(const std::string& text, const std::string& color);
    void edit_cell(const std::string& iid);

    ui::Widget* area_ = nullptr;
};

}  // namespace varokan::app
