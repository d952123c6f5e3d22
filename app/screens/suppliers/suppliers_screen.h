// The suppliers screen "Firmalar": every supplier with what was bought from it, paid to it
// and returned to it in the chosen period and what the shop owes it at the period's end,
// three summary cards, a search over names and phones, and the supplier tasks — a new
// supplier, a payment, the import of opening debts for administrators, and per supplier
// its payment, its payments, its card and its deletion.
//
// Built anew on every visit. While its table exists the screen is the one that
// `_suppliers_refresh` (supplier_windows.h) reaches for its context, so windows that outlive
// the screen may ask for a refresh at any time. Window thread only.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/screen.h"
#include "store/record.h"

namespace varokan::ui {
class Entry;
class Frame;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class ListTable;
class PeriodBar;

class SuppliersScreen : public Screen {
  public:
    explicit SuppliersScreen(AppContext& ctx) : Screen(ctx) {}
    ~SuppliersScreen() override;

    void build(ui::Widget* parent) override;
    void refresh() override { _suppliers_refresh(true); }

    // Builds the page anew into the page area and fills it once.
    void show_suppliers();
    // Fills the cards and the table: from the store for the bar's period when `reload` or
    // nothing was read yet, else from the rows read last; narrowed to the search text.
    // Nothing at all once the table is gone.
    void _suppliers_refresh(bool reload = true);

    // The screen of `ctx` whose table is still shown, else null.
    static SuppliersScreen* live(const AppContext& ctx);

    // A task of the toolbar or of a row: its text and what it does.
    struct Task {
        std::string text;
        std::function<void()> run;
    };
    struct RowTask {
        std::string text;
        std::function<void(const std::string& sid)> run;
    };
    // The toolbar's buttons from the right edge leftwards, and the row menu's entries (the
    // bar under the table shows the same), as this user sees them.
    std::vector<Task> toolbar_tasks() const;
    std::vector<RowTask> row_tasks() const;

    // What the page shows, for tests; null before the build.
    ui::Frame* sup_sum = nullptr;
    ui::Entry* sup_q = nullptr;
    PeriodBar* sup_range = nullptr;
    ListTable* sup_tree = nullptr;
    // The rows read last (unfiltered, in the store's order) and id -> name over all of them.
    const std::optional<Records>& _sup_rows() const { return rows_; }
    std::map<std::string, std::string> _sup_names;

  private:
    void header(ui::Widget* outer);
    void search_row(ui::Widget* card);
    void table(ui::Widget* card);
    std::optional<Records> read_rows();
    void draw_cards(const std::vector<const Record*>& shown);
    std::string name_of(const std::string& sid) const;

    ui::Widget* area_ = nullptr;
    std::string tree_path_;
    std::optional<Records> rows_;
};

}  // namespace varokan::app
