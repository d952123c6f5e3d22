// The "🏷  Kateqoriyalar" card of the dashboard's third row: how the sales of today, the last
// 7 or the last 30 days divide among the largest categories (at most six), each with its
// amount, its share of all categories' sales and a coloured share bar, and the total of all
// categories under them. The period picked is kept in the window's dashboard memory.
//
// Each period is read from the store at most once per build of the page. A failed read of
// the last 30 days falls back on the page's own five largest 30-day categories (their shares
// then relative to those five); a failed read of another period, or of 30 days without them,
// says that the categories could not be read (never "no sales in this period").
//
// Window thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "store/record.h"

namespace varokan::ui {
class Frame;
class SegmentedButton;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

inline constexpr const char* CATEGORIES_EMPTY = "Bu dövrdə satış yoxdur";
inline constexpr const char* CATEGORIES_UNREAD = "Kateqoriyalar oxunmadı: —";

struct CategoryCard {
    ui::Frame* card = nullptr;
    ui::SegmentedButton* period = nullptr;
    ui::Widget* list = nullptr;  // the rows and the total line
};

// A row's name text: its rank (from 1), a point, one blank and the name, cut to 28
// characters.
std::string category_line(int rank, const std::string& name);
// A share in percent as the card writes it: whole (an exact half to the even neighbour),
// then "%".
std::string share_text(double share);

// Builds the card in `trio` (the page's third row, gridded at row 0, column 2) and fills it
// for the remembered period. `dd` is the page's `dashboard_data`, `acc` the accent colour the
// page read at its start (the first bar's colour).
CategoryCard _category_card(AppContext& ctx, ui::Widget* trio, const Record& dd,
                            const std::string& acc);

}  // namespace varokan::app
