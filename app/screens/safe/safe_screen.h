// The safe screen "Seyf": the cash the shop's safe holds now, the statement of a chosen
// period with the balance after each movement, the period's opening, money in, money out
// and closing, and the recently closed shifts whose counted cash has not reached the safe.
// From it the user puts cash in, takes cash out, pays an expense from the safe, hands a
// closed shift's cash over, prints the statement and, as an administrator, deletes a
// movement. Every rule about money is the store's; the screen asks and shows.
//
// Window thread only.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "app/screen.h"
#include "store/record.h"

namespace varokan::ui {
class Frame;
class Label;
class SegmentedButton;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class ListTable;

class SafeScreen : public Screen {
  public:
    // Opens the expense form preset to pay from the safe; `saved` runs after it recorded one.
    using ExpenseFromSafe = std::function<void(std::function<void()> saved)>;

    SafeScreen(AppContext& ctx, ExpenseFromSafe expense_from_safe);

    void build(ui::Widget* parent) override;
    void refresh() override { _safe_refresh(); }

    // Reloads the statement, headline, tiles, table and pending shifts from the store.
    void _safe_refresh();
    // A manual movement into (`in`) or out of (`out`) the safe, asked in two boxes.
    void _safe_move(const std::string& kind);
    // The hand-over of the closed shift `sh`'s counted cash into the safe.
    void _safe_from_shift(const Record& sh);
    // Deletes the movement selected in the table, after a question.
    void _safe_delete_selected();
    // Prints the statement the screen last showed.
    void _safe_print();
    // Opens the expense form to pay from the safe.
    void _safe_expense();

    // What the screen shows, for the moves, the printout and tests.
    ui::Label* safe_bal_lbl = nullptr;
    ui::Frame* safe_pending = nullptr;
    ui::SegmentedButton* safe_period = nullptr;
    ui::Frame* safe_sum = nullptr;
    ListTable* safe_tree = nullptr;
    ui::Widget* delete_btn = nullptr;  // null for a user who is no administrator
    // The statement last shown and its period's name; null until the first refresh.
    Record _safe_last_report;
    std::string _safe_last_period;

  private:
    void build_head(ui::Widget* page);
    void build_period_bar(ui::Widget* page);
    void build_table(ui::Widget* page);
    void fill_tiles(const Record& report);
    void fill_table(const Record& report);
    void fill_pending();
    // The period chosen now as start and end texts ("" for no bound).
    std::pair<std::string, std::string> period_bounds() const;

    ExpenseFromSafe expense_from_safe_;
};

}  // namespace varokan::app
