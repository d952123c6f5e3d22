// The expenses screen "Sair xərclər": the expenses of a named period, narrowed by category
// and by a search in note, category and party; three figures (total, count, paid in cash),
// bars per category with the recipients under each, and the table of the newest expenses
// with edit and delete. The figures and bars are the store's sums over every matching
// expense; the table holds the newest EXPENSE_LIST_ROWS of them and says so when there
// are more.
//
// Built anew on every visit (filters start over). While its table exists the screen is the
// one `_expenses_refresh(ctx)` reaches. Window thread only.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "app/screen.h"
#include "store/record.h"

namespace varokan::ui {
class Entry;
class Frame;
class Label;
class OptionMenu;
class ScrollableFrame;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class ListTable;

class ExpensesScreen : public Screen {
  public:
    static constexpr int SEARCH_MS = 250;  // the refresh waits this long after the last key

    explicit ExpensesScreen(AppContext& ctx) : Screen(ctx) {}
    ~ExpensesScreen() override;

    void build(ui::Widget* parent) override;
    void refresh() override { _expenses_refresh(); }

    void show_expenses();
    // Reads the list and the sums for the filters and redraws tiles, bars, table and line.
    void _expenses_refresh();
    // Asks, deletes the expense `e` (by its id) and refreshes; a refusal in an error box.
    void _expense_delete(const Record& e);
    // The chosen period's bounds as stored times; empty for an open side.
    std::pair<std::string, std::string> _expense_range() const;

    static ExpensesScreen* live(const AppContext& ctx);

    // What the page shows, for tests; null before the build.
    ui::Entry* exp_search = nullptr;
    ui::OptionMenu* exp_period = nullptr;
    ui::OptionMenu* exp_cat = nullptr;
    ui::Frame* exp_sum = nullptr;
    ListTable* exp_tree = nullptr;
    ui::Label* exp_info = nullptr;
    ui::ScrollableFrame* exp_cats = nullptr;
    std::map<std::string, Record> _exp_by_id;  // the listed records by id

  private:
    void header(ui::Widget* outer);
    void filters(ui::Widget* outer);
    void body(ui::Widget* outer);
    void table(ui::Widget* card);
    void tiles(const Record& totals);
    void bars(const Record& totals);
    void edit(const std::string& id);

    ui::Widget* area_ = nullptr;
    std::string tree_path_;
};

// The expenses screen's refresh while its table is shown; nothing otherwise.
void _expenses_refresh(AppContext& ctx);

}  // namespace varokan::app
