// The "Filiallarda stok" window of the product list: one product's stock in this store and,
// once the other stores have answered, one line per store. The stores are asked in the
// background (app/background/branch_lookup.h); one window and one lookup at a time: opening
// it for another product replaces the window, and that product's lookup waits for the one
// still running.
//
// Window thread only.
#pragma once

#include <memory>
#include <string>

#include "app/background/branch_lookup.h"
#include "store/record.h"

namespace varokan::ui {
class Frame;
class Label;
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

class BranchStockDialog {
  public:
    explicit BranchStockDialog(AppContext& ctx);
    ~BranchStockDialog();

    // Opens the window for the product `p` (when the lookup is switched on) and starts its
    // lookup; returns at once.
    void _branch_stock_dialog(const Record& p);
    // The answers for the window opened as number `shown`: dropped unless it still shows.
    void done(const Records& res, int shown);

    // The parts tests read while the window is open; win is null when none is.
    ui::Toplevel* win = nullptr;
    ui::Frame* box = nullptr;
    // Replaces the real asking (tests).
    BranchAsk ask;
    BranchLookups& lookups() { return lookups_; }

  private:
    bool open_now() const;
    void answer_line(const Record& r, const std::string& unit);

    AppContext& ctx_;
    std::string win_path_;
    std::string unit_;
    int shown_ = 0;
    BranchLookups lookups_;
};

// Puts the window into the product list's menu (its "🏪  Filiallarda stok" entry, offered
// while the lookup is switched on), for the window of `ctx`.
void install_branch_stock_dialog(AppContext& ctx);

}  // namespace varokan::app
