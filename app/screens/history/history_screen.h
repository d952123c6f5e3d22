// The sales history: past sales and their refunds by period, payment, status and search,
// four summary figures over the list, and on a row its receipt, a full refund and (for
// administrators) its deletion.
//
// Built anew at each opening, so every visit starts from the default filters. Users whose
// base role sees every sale get every user's sales; everybody else their own (the store
// narrows a LAN caller the same way). A refresh reads the store on the window thread, except
// a search on a database of this computer: it looks through the lines of every sale of the
// period, so a worker reads it on a connection of its own while the screen stays live, and
// its result is shown on the window thread unless a newer refresh was asked for meanwhile.
// A refresh that comes due after the screen was left does nothing.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "app/periods/date_range.h"
#include "app/screen.h"
#include "app/screens/history/history_rows.h"
#include "ui/variable.h"

namespace varokan::ui {
class Button;
class Entry;
class Frame;
class Label;
class OptionMenu;
}  // namespace varokan::ui

namespace varokan::app {

class BackgroundJob;
class ListTable;

class HistoryScreen : public Screen {
  public:
    using Screen::Screen;
    ~HistoryScreen() override;
    void build(ui::Widget* parent) override;
    void refresh() override { _refresh_history(); }

    // Builds the screen into `parent` and fills the list once.
    void show_history(ui::Widget* parent);
    // The "📅" button: the range calendar beside `btn`, on the range picked last.
    void hist_open(ui::Widget* btn);
    // The calendar's answer: no days for "Hamısı", else the first and the last day.
    void hist_pick(std::optional<Day> a, std::optional<Day> b);
    // The delete entry of a row: refused with a notice on a return row.
    void _hist_del(const std::string& sid);
    // The filter record of the controls now (history_rows.h).
    Record _history_filters() const;
    // Asks the store for the figures and the sales and fills the strip, the list and the
    // line under it; nothing when the list is gone.
    void _refresh_history();
    // The row actions: the receipt, the full refund, and the test that offers the refund.
    void _hist_view(const std::string& row_id);
    void _hist_refund(const std::string& row_id);
    bool _hist_may_refund(const std::string& row_id) const;

    // ----- The screen's state -----
    std::unique_ptr<ui::Variable> hist_search_var, hist_period_var, hist_pay_var, hist_status_var;
    std::optional<std::pair<Day, Day>> _hist_range;
    ui::Frame* hist_summary = nullptr;
    ListTable* hist_tree = nullptr;
    ui::Label* hist_info = nullptr;
    std::set<std::string> _hist_refunded;
    // Counts the refreshes asked for: a search read in the background is shown only while
    // no later refresh was asked for.
    int _hist_asked = 0;
    // The parts the tests drive.
    ui::Entry* search_entry = nullptr;
    ui::OptionMenu* period_menu = nullptr;
    ui::OptionMenu* pay_menu = nullptr;
    ui::OptionMenu* status_menu = nullptr;
    ui::Button* range_button = nullptr;

  private:
    void build_header(ui::Widget* page);
    void build_filters(ui::Widget* page);
    void build_list(ui::Widget* page);
    void fill_summary(const Record& stats);
    // The two reads of the filter record `f` on the window thread, then `show_read`.
    void read_here(StoreInterface& store, const Record& f);
    // The same on a worker with a connection of its own to the database file `path`; the
    // result is collected by a timer of the list.
    void read_apart(const std::string& path, const Record& f, int asked);
    void collect(const std::shared_ptr<BackgroundJob>& job, const Record& f, int asked);
    // Fills the summary strip, the list and the line under it from the reads' answers.
    void show_read(const Record& stats, const Records& sales);
    // The stored sale of a row as the store has it now; null, after a notice, when the
    // store no longer has it.
    Record current_sale(const std::string& row_id) const;
    // A callback that runs `fn` only while this screen lives.
    ui::Callback while_alive(std::function<void(HistoryScreen&)> fn);

    // The role flags, taken once at the build.
    bool sees_all_ = false, may_refund_ = false, is_admin_ = false;
    std::shared_ptr<HistoryScreen*> self_ = std::make_shared<HistoryScreen*>(this);
};

}  // namespace varokan::app
