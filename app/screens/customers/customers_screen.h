// The customers screen "Müştərilər": every active customer with the wholesale mark, phone,
// bonus balance, credit debt, credit limit and registration date; a search over names and
// phones while the user types, the debtors filter, the totals of every matching customer,
// and the customer tasks: a new customer, the import, and per customer the history, the
// form, the debt ledger and (for administrators) the bonus balance.
//
// Built anew on every visit. While its table exists the screen is the one that
// `_customers_refresh` (customer_windows.h) reaches, so windows that outlive the screen may
// ask for a refresh at any time. Window thread only.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/screen.h"
#include "store/record.h"

namespace varokan::ui {
class CheckBox;
class Entry;
class Label;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class ListTable;

class CustomersScreen : public Screen {
  public:
    static constexpr int SEARCH_MS = 250;  // the list follows the typing after this pause
    // The dashboard's debtors tile opens the list with the filter on by setting
    // `memory().dash.page.cust_preset_debtors` before it navigates; the screen resets it.

    explicit CustomersScreen(AppContext& ctx) : Screen(ctx) {}
    ~CustomersScreen() override;

    void build(ui::Widget* parent) override;
    void refresh() override { _customers_refresh(); }

    void show_customers();
    // Reads the customers for the search text and filter and fills the totals and the table.
    void _customers_refresh();
    // The search timer: one refresh SEARCH_MS after the last key.
    void on_key();

    static CustomersScreen* live(const AppContext& ctx);

    struct RowTask {
        std::string text;
        std::function<void(const std::string& cid)> run;
    };
    // The row menu's entries (the bar under the table shows the same), as this user sees them.
    std::vector<RowTask> row_tasks() const;

    // What the page shows, for tests; null before the build.
    ui::Entry* cust_search = nullptr;
    ui::CheckBox* cust_debtors = nullptr;
    ui::Label* cust_info = nullptr;
    ListTable* cust_tree = nullptr;
    std::map<std::string, Record> _cust_by_id;

  private:
    void header(ui::Widget* outer);
    void table(ui::Widget* card);
    Record record_of(const std::string& cid) const;

    ui::Widget* area_ = nullptr;
    std::string tree_path_;
    std::string search_job_;
};

}  // namespace varokan::app
