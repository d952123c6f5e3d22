// The reorder list ("Sifariş siyahısı"): the goods at or below their minimum, by the supplier
// each was last bought from, with a suggested quantity. The user narrows the list with a
// search and a check box, ticks lines with a click in the tick column or Space, types
// quantities in place (Enter moves down the list), and passes the ticked lines on as a
// message text on the clipboard, an A4 order sheet, a receipt printout or a text file.
//
// The store is read once, before the window is built; a failure reaches the caller and no
// window opens. Ticks and quantities live only while the window is open.
//
// Window thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kits/held_window.h"
#include "app/kits/open_now.h"
#include "app/screens/inventory/reorder_lines.h"
#include "ui/variable.h"

namespace varokan::ui {
class Button;
class CheckBox;
class Entry;
class Label;
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class ListTable;

class ReorderDialog : public std::enable_shared_from_this<ReorderDialog>,
                      public OpenNow<ReorderDialog> {
  public:
    static constexpr const char* TITLE = "Sifariş siyahısı";

    // Reads the list and opens the window; store errors reach the caller before any window.
    static std::shared_ptr<ReorderDialog> _reorder_dialog(AppContext& ctx);

    // Rebuilds the table from the lines the search and the check box show.
    void fill();
    // Redraws those rows in place, then the counts.
    void refresh(const Texts& pids);
    void upd_info();
    // Ticks or unticks those lines together.
    void toggle(const Texts& pids);
    // Opens the quantity editor on that row.
    void edit(const std::string& pid);
    // The search refill, 200 ms after the last key.
    void on_key();
    // The lines ticked and shown now, in list order.
    ReorderLines chosen() const;
    std::string build_text() const;
    void copy();
    void a4();
    void print();
    void save_txt();
    void close();

    ReorderLines items;
    std::map<std::string, ReorderLine*> by_id;
    std::optional<std::string> job;
    ui::Toplevel* win = nullptr;
    ui::Entry* q_e = nullptr;
    std::unique_ptr<ui::Variable> all_var;
    ui::CheckBox* all_box = nullptr;
    ListTable* tree = nullptr;
    ui::Label* info = nullptr;
    ui::Label* msg = nullptr;
    std::vector<std::pair<std::string, ui::Button*>> buttons;

  private:
    explicit ReorderDialog(AppContext& ctx) : ctx_(ctx) {}
    void build();
    void build_search(ui::Widget* card);
    void build_buttons(ui::Widget* card);
    void bind_table();
    // The search as compared and whether the check box shows every line.
    std::pair<std::string, bool> shown_by() const;
    Texts row_tags(const ReorderLine& line, std::optional<size_t> position) const;
    void say(const std::string& text, const std::string& color);
    bool alive() const;

    AppContext& ctx_;
    HeldWindow held_;
};

}  // namespace varokan::app
