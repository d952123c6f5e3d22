// The window "Son tarixlər": for a number of days, the goods in stock that expire within
// them (upper table) and the goods already expired (lower table), with the stock's value
// at cost. A double click opens a row's product in the product card. A snapshot read when
// it opens; it changes nothing itself.
//
// A store that cannot answer shows its reason in an error box and no window opens, so a
// failure never reads as "nothing expires".
//
// Window thread only.
#pragma once

#include <memory>

#include "app/kits/held_window.h"
#include "app/kits/open_now.h"
#include "store/record.h"

namespace varokan::ui {
class Label;
class Toplevel;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class ListTable;

class ExpirySplitWindow : public std::enable_shared_from_this<ExpirySplitWindow>,
                          public OpenNow<ExpirySplitWindow> {
  public:
    static constexpr const char* TITLE = "Son tarixlər";

    // Opens the window for `days` and returns at once; null when the store failed.
    static std::shared_ptr<ExpirySplitWindow> _expiry_split_window(AppContext& ctx, int days);

    void close();

    ui::Toplevel* win = nullptr;
    ui::Label* headings[2] = {nullptr, nullptr};
    ListTable* tables[2] = {nullptr, nullptr};

  private:
    explicit ExpirySplitWindow(AppContext& ctx) : ctx_(ctx) {}
    void build(int days, const Records& items);
    void open_it(ListTable* tree);

    AppContext& ctx_;
    HeldWindow held_;
};

}  // namespace varokan::app
