// The "Qaimələr" tab of the goods receiving screen: the receipts written into the store, with
// a search, a period with step buttons, three summary cards over the whole period and
// search, the receipts table, and on a receipt cancelling (for users with the right to edit
// receipts) and re-activating (for administrators).
//
// Built anew at each showing of the tab: an empty search, the period of today and no known
// states. The list reads at most the newest 1000 receipts of the period; the cards are the
// store's sums over all of them. A refresh that comes due after the tab was left (a search
// still pending, a late calendar answer) does nothing. Window thread only.
#pragma once

#include <map>
#include <memory>
#include <functional>
#include <optional>
#include <string>

#include "app/screens/receiving/receipts_rows.h"
#include "ui/tcl.h"

namespace varokan::ui {
class Button;
class Entry;
class Frame;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class ListTable;

class ReceiptsHistory {
  public:
    explicit ReceiptsHistory(AppContext& ctx) : ctx_(ctx) {}
    ReceiptsHistory(const ReceiptsHistory&) = delete;
    ReceiptsHistory& operator=(const ReceiptsHistory&) = delete;
    ~ReceiptsHistory() { *self_ = nullptr; }

    // Builds the tab into `body` (its one grid cell) and fills it once.
    void _recv_history(ui::Widget* body);
    // Reads the receipts of the period and search and fills the cards and the table;
    // nothing when the table is gone.
    void _recv_history_refresh();

    // The period: set (no first day: all dates), moved by `k` times its own length, today.
    void rh_set(std::optional<Day> d1, std::optional<Day> d2);
    void rh_step(int k);
    void rh_today();
    // The calendar under the period button, on the period shown.
    void rh_pick();

    // What the actions may do with the row of receipt `i`, from the last refresh.
    bool completed(const std::string& i) const { return status_is(i, "completed"); }
    bool cancelled(const std::string& i) const { return status_is(i, "cancelled"); }
    bool live(const std::string& i) const { return adm_ && completed(i); }
    // The buttons' actions: cancel or re-activate, else the notice why not.
    void cancel_button(const std::string& i);
    void restore_button(const std::string& i);
    // The receipt's document window.
    void view_doc(const std::string& i);
    // The label window for the receipt's lines still in the product list, each with its
    // quantity as the count.
    void label_doc(const std::string& i);

    // Opens the receipt `rid` for editing in the form; empty: the list offers no editing.
    // A double click and Enter open a receipt in force this way for a user who may edit.
    std::function<void(const std::string& rid)> edit_open;

    // What a test reads: the widgets of this build (null once the tab is gone) and state.
    ui::Entry* recv_hist_search() const;
    ui::Button* _rh_date_btn() const;
    ui::Frame* recv_hist_sum() const;
    ListTable* recv_hist_tree() const;
    const ReceiptPeriod& _rh_range() const { return range_; }
    const std::map<std::string, std::string>& _rh_status() const { return status_; }

  private:
    void build_top_bar(ui::Widget* frame);
    void build_period(ui::Widget* bar);
    void build_table(ui::Widget* frame);
    void attach_actions(ListTable& tree, ui::Widget* bar);
    bool status_is(const std::string& i, const char* status) const;
    // `fn` run only while this tab's holder lives (timers, the calendar's answer).
    ui::Callback while_alive(std::function<void(ReceiptsHistory&)> fn);
    std::function<void()> refresher();

    AppContext& ctx_;
    // The widgets of this build, checked by path before use: they may be gone.
    ui::Entry* search_ = nullptr;
    ui::Button* date_btn_ = nullptr;
    ui::Frame* sum_ = nullptr;
    ListTable* tree_ = nullptr;
    std::string search_path_, date_btn_path_, sum_path_, tree_path_;
    ReceiptPeriod range_;
    std::map<std::string, std::string> status_;
    Day build_day_{};
    bool adm_ = false;       // may edit (and cancel) receipts, taken at the build
    bool is_admin_ = false;  // may re-activate them, taken at the build
    std::shared_ptr<ReceiptsHistory*> self_ = std::make_shared<ReceiptsHistory*>(this);
};

}  // namespace varokan::app
