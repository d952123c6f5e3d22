// The restaurant's cash and Z report, the view "rep_cash": the front-office shifts closed
// with a Z in the chosen period and the shift still open (as an X) above them, a strip of
// period totals over the closed shifts, the selected shift's figures, waiters and voids in
// a detail card whose button prints that X or Z again on the receipt printer, and the list
// written to a workbook.
//
// The screen holds the entries of the last load and their title; a load that fails clears
// the list, the totals and the detail card and says so on the period bar, so no figures of
// another period stand under the new period's name. Window thread only.
#pragma once

#include <memory>
#include <string>

#include "app/screen.h"
#include "restaurant/screens/reports/rs_period_bar.h"
#include "restaurant/screens/reports/rs_report_life.h"
#include "store/record.h"

namespace varokan::app {
class ListTable;
}

namespace varokan::restaurant {

class ZidezizaDev;

class RsCashReportScreen : public app::Screen {
  public:
    RsCashReportScreen(app::AppContext& ctx, ZidezizaDev& window);
    ~RsCashReportScreen() override;
    void build(ui::Widget* parent) override;

    // The period bar's callback: one store call, then the list, the totals and the detail.
    void load(const RsPeriod& period);
    // Rebuilds the detail card for the selected row.
    void show_detail();
    // Prints the selected shift's X (open) or Z (closed) report again.
    void print_selected();
    // The bar's "Excel": the loaded entries to a workbook.
    void excel();

    struct State {
        Records rows;
        std::string title;
    } state;
    app::ListTable* tree = nullptr;
    ui::Widget* stats = nullptr;
    ui::Widget* detail = nullptr;
    std::unique_ptr<RsPeriodBar> bar;

  private:
    void clear_figures();
    void detail_lines(ui::Widget* area, const Record& entry);
    void amount_list(ui::Widget* area, const std::string& heading,
                     const std::vector<std::pair<std::string, double>>& lines);

    ZidezizaDev& window_;
    RsLife life_;  // last: it ends first, before what its callbacks use
};

app::ScreenFactory rs_cash_report_factory();

}  // namespace varokan::restaurant
