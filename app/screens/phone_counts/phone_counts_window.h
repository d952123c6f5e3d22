// The window of the stock counts that phones sent ("Telefondan sayımlar"): the waiting
// counts at the top (all chosen at first, Ctrl and Shift choose several), under them how
// the chosen counts, added up per product, differ from the program's stock, and the
// buttons that approve the chosen counts as one inventory document or drop them.
//
// The waiting list is read afresh for every action and never kept here, so counts that
// arrive meanwhile are neither lost nor approved unseen. A count is compared as the
// approval books it: its quantity moved on by the product's stock moves since the count.
// Approving and dropping are for administrators (the signed-in user).
//
// Window thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace varokan::ui {
class Button;
class Label;
class Toplevel;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class ListTable;

class PhoneCountsWindow {
  public:
    // Gets the number of counts still waiting when the window closes.
    using OnClose = std::function<void(size_t waiting)>;

    // Builds, fills and shows the window; it becomes modal 120 ms later.
    PhoneCountsWindow(AppContext& ctx, OnClose on_close);
    ~PhoneCountsWindow();
    PhoneCountsWindow(const PhoneCountsWindow&) = delete;
    PhoneCountsWindow& operator=(const PhoneCountsWindow&) = delete;

    void fill();     // the waiting counts into the upper table, all chosen
    void diff();     // the lower table and the summary for the chosen counts
    void approve();  // the chosen counts as one inventory document
    void remove();   // the chosen counts dropped, no stock changed
    void close();    // tells the waiting number and closes

    bool open() const;
    // The parts tests read; null once closed.
    ui::Toplevel* win = nullptr;
    ListTable* counts_tree = nullptr;
    ListTable* diff_tree = nullptr;
    ui::Label* summary = nullptr;
    ui::Button* close_btn = nullptr;
    ui::Button* delete_btn = nullptr;
    ui::Button* approve_btn = nullptr;

  private:
    AppContext& ctx_;
    OnClose on_close_;
    std::string path_;

    void build();
    bool may_change();
};

// Opens the counts window over the main window; an open one closes first. `on_close` as
// above (the stock documents screen's button follows the number).
PhoneCountsWindow& open_phone_counts(AppContext& ctx, PhoneCountsWindow::OnClose on_close = {});
// The window open now, or null.
PhoneCountsWindow* phone_counts_open();

}  // namespace varokan::app
