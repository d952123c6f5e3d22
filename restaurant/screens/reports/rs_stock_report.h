// The restaurant's stock movement report, the view "rep_stock": for the chosen period each
// stocked product's opening balance, receipts, sales, write-offs, supplier returns and
// stocktake changes, its closing balance and value; filtered by kind, by movement and by a
// search text, totalled into five cost cards over the visible rows, traced to a product's
// history by a double click or Enter, and written to a workbook of the visible rows.
//
// The screen holds the rows of the last load; filters only redraw from them. A load that
// fails clears the table and the cards and says so on the period bar. Window thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/screen.h"
#include "restaurant/screens/reports/rs_period_bar.h"
#include "restaurant/screens/reports/rs_report_life.h"
#include "store/record.h"

namespace varokan::app {
class ListTable;
}
namespace varokan::ui {
class Entry;
class SegmentedButton;
class Switch;
}  // namespace varokan::ui

namespace varokan::restaurant {

class ZidezizaDev;

class RsStockReportScreen : public app::Screen {
  public:
    RsStockReportScreen(app::AppContext& ctx, ZidezizaDev& window);
    ~RsStockReportScreen() override;
    void build(ui::Widget* parent) override;

    void load(const RsPeriod& period);
    // The loaded rows that pass the three filters, in store order.
    Records visible() const;
    // Refills the table and the cards from the visible rows.
    void draw();
    // Opens the history of the focused (else the selected) product for the loaded period.
    void history();
    void excel();

    struct State {
        Records rows;
        std::string title;
        std::optional<std::pair<Day, Day>> range;
    } state;
    ui::Widget* cards = nullptr;
    ui::SegmentedButton* kinds = nullptr;
    ui::Switch* moved = nullptr;
    ui::Entry* search = nullptr;
    app::ListTable* tree = nullptr;
    std::unique_ptr<RsPeriodBar> bar;

  private:
    void filters(ui::Widget* page);

    ZidezizaDev& window_;
    RsLife life_;  // last: it ends first, before what its callbacks use
};

app::ScreenFactory rs_stock_report_factory();

}  // namespace varokan::restaurant
