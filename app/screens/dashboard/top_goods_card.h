// The "Ən çox satılanlar" card of the dashboard's second row: the best-selling goods of
// today, the last 7 or the last 30 days, ranked by quantity ("Say") or by revenue ("Satış"),
// 10, 30 or 50 of them. The three choices are kept in the window's dashboard memory, so a
// rebuilt page shows them again.
//
// The card keeps one read, that of its last period and count: a change of metric redraws
// from it; a change of period or count reads again. Today's ten come from the page's
// `dashboard_extra` while it holds ten goods or more. A read that failed says so in place of
// the list (never "no sales in this period"), and is not tried again until the period or the
// count changes or the page is rebuilt.
//
// Window thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "store/record.h"

namespace varokan::ui {
class Frame;
class SegmentedButton;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

inline constexpr const char* TOP_GOODS_EMPTY = "Bu dövrdə satış yoxdur";
inline constexpr const char* TOP_GOODS_UNREAD = "Satılan mallar oxunmadı: —";

// What one build of the card holds: the read it keeps and the list drawn from it.
struct TopGoodsState {
    std::optional<std::pair<std::string, int>> fetched;  // (period key, count) of `data`
    Record data = Record::object();                      // "qty" and "rev"; empty after a failure
    bool unread = false;                                 // the last read failed
    ui::Widget* list = nullptr;                          // the list frame shown now
};

struct TopGoodsCard {
    ui::Frame* card = nullptr;
    ui::SegmentedButton* metric = nullptr;
    ui::SegmentedButton* period = nullptr;
    ui::SegmentedButton* count = nullptr;
    ui::Widget* box = nullptr;  // holds the list frame
    std::shared_ptr<TopGoodsState> state;
};

// The text of a row's first column: its rank (from 1), a point, two blanks and the name,
// the whole cut to 34 characters.
std::string top_goods_line(int rank, const std::string& name);

// Builds the card in `row` (the page's second row, gridded at row 0, column 1) and fills it
// for the remembered choices. `ex` is the page's `dashboard_extra` (empty when it failed).
TopGoodsCard _top_goods_card(AppContext& ctx, ui::Widget* row, const Record& ex);

}  // namespace varokan::app
