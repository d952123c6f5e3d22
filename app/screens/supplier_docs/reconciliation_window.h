// The reconciliation statement window ("Üzləşmə aktı — <name>"): a period typed or picked
// (first day of this month to today at first), the statement of that period as 64-column
// text in a fixed font, printed on the receipt printer or saved as a text file.
//
// The window reads the supplier and its whole ledger once when it opens; every new period
// works on those rows. It writes nothing to the database. A period that cannot be read
// leaves the statement shown, which printing and saving then use.
//
// Window thread only.
#pragma once

#include <memory>
#include <string>

#include "app/kits/open_now.h"
#include "store/record.h"

namespace varokan::ui {
class Button;
class Entry;
class Frame;
class Textbox;
class Toplevel;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

class ReconciliationWindow : public OpenNow<ReconciliationWindow> {
  public:
    static constexpr int WIDTH = 760, HEIGHT = 660;

    // Opens the window for the supplier `sid` and returns at once; nothing for an id of no
    // supplier. The window keeps itself while it is open; the handle is for tests.
    static std::shared_ptr<ReconciliationWindow> open(AppContext& ctx, const Record& sid);

    // Builds the statement of the typed period; a warning and no change when a day cannot
    // be read.
    void build_statement();
    void print();
    void save();
    void close();

    const std::string& text() const { return text_; }
    const std::string& output_name() const { return output_name_; }

    // The window's widgets; null once it has closed.
    ui::Toplevel* win = nullptr;
    ui::Entry* from = nullptr;
    ui::Entry* to = nullptr;
    ui::Textbox* box = nullptr;
    ui::Button* show_btn = nullptr;
    ui::Button* print_btn = nullptr;
    ui::Button* save_btn = nullptr;
    ui::Button* close_btn = nullptr;

  private:
    ReconciliationWindow(AppContext& ctx, Record sup, Records ledger);
    void build();
    void build_period_row();
    void build_buttons();

    AppContext& ctx_;
    ui::Frame* card_ = nullptr;
    Record sup_;
    Records ledger_;
    std::string text_;
    std::string output_name_;
    std::shared_ptr<ReconciliationWindow> self_;  // held while the window is open
};

// Opens the statement window for the supplier `sid` (the suppliers screen's row action,
// the supplier documents window, the journal's supplier payments).
void _supplier_ledger_window(AppContext& ctx, const Record& sid);

}  // namespace varokan::app
