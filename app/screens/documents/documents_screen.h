// The documents journal "Ümumi sənədlər": the shop's documents of a period in one list,
// newest first — goods receipts and their cancellations, supplier payments, sales and
// refunds, expenses and stock documents — chosen by kind, period (from the 1st of the month
// to today when it opens) and a search text. Four cards sum the whole period as the store
// counts it, however many rows the list shows; the info line says when the list was cut.
// A row is opened, edited, deleted or exported.
//
// While its table exists the screen is the one `_docs_refresh` (docs_journal.h) reaches
// for its context. Window thread only.
#pragma once

#include <string>

#include "app/screen.h"
#include "store/record.h"

namespace varokan::ui {
class Entry;
class Frame;
class Label;
class OptionMenu;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class ListTable;
class PeriodBar;

class DocumentsScreen : public Screen {
  public:
    static constexpr const char* TITLE = "Ümumi sənədlər";
    static constexpr const char* ALL = "Bütün sənədlər";
    // The most rows the list asks for.
    static constexpr int LIMIT = 300;

    explicit DocumentsScreen(AppContext& ctx) : Screen(ctx) {}
    ~DocumentsScreen() override;

    void build(ui::Widget* parent) override;
    void refresh() override { _docs_refresh(); }

    void show_documents();
    // Empties cards and table and fills them for the chosen kind, period and search.
    void _docs_refresh();

    // The screen of `ctx` whose table is still shown, else null.
    static DocumentsScreen* live(const AppContext& ctx);
    // The row of the table's item `iid` as list_documents gave it; null when none.
    Record row_of(const std::string& iid) const;

    ui::OptionMenu* doc_type = nullptr;
    ui::Entry* doc_search = nullptr;
    PeriodBar* doc_range = nullptr;
    ui::Frame* doc_sum = nullptr;
    ListTable* doc_tree = nullptr;
    ui::Label* doc_info = nullptr;

  private:
    void filter_row(ui::Widget* card);
    void table(ui::Widget* card);
    void draw_cards(const Record& sums);
    void clear_cards();

    ui::Widget* area_ = nullptr;
    std::string tree_path_;
    Records rows_;
};

}  // namespace varokan::app
