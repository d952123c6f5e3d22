// The reports screen of the retail window: the period (a named period or two typed days, the
// calendar button), the period's five summary cards and payment strip, and a tab bar of
// report tables (goods, categories, suppliers, cashiers, sellers, days, bonuses) with their
// totals rows, markers and, on the goods tab, a live filter.
//
// Built anew at every visit; the tab and the period name chosen last are kept in the
// window's screen memory. A refresh reads the period's summary and goods once; a tab switch
// redraws the table card only, for the period of the last good refresh. A period that cannot
// be read leaves what is drawn and shows its message in red in the header. A user the store
// refuses the reports is told so and sees no figures.
//
// Window thread only: the store is read synchronously on it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/screen.h"
#include "app/screens/reports/report_range.h"
#include "app/screens/reports/report_tab_table.h"
#include "ui/variable.h"

namespace varokan::ui {
class Button;
class Entry;
class Frame;
class Label;
class OptionMenu;
class SegmentedButton;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class ListTable;

class ReportsScreen : public Screen {
  public:
    using Screen::Screen;
    ~ReportsScreen() override { *self_ = nullptr; }
    void build(ui::Widget* parent) override { show_reports(parent); }
    void refresh() override { _refresh_reports(); }

    // Builds the screen into `parent` and shows the remembered (or default) period.
    void show_reports(ui::Widget* parent);
    // Reads the period anew and rebuilds the body; a period that cannot be read only shows
    // its message.
    void _refresh_reports();
    // Makes `tab` current, remembers it and redraws the table card.
    void _switch_report_tab(const std::string& tab);
    // The period menu's handler: a named period fills and locks the day entries and
    // refreshes; "Xüsusi" unlocks them and puts the focus into the first one.
    void _on_report_period();
    // The range of the period controls now, or the message of a custom period that
    // cannot be read.
    std::variant<ReportRange, std::string> _report_range() const;
    // After a calendar pick: the picked days as a custom period, or "Bu il" for a pick
    // without days.
    void rep_cal();
    // Draws the current tab into the table card and its tools into the tool slot.
    void _render_report_tab();

    // ----- The screen's state -----
    std::unique_ptr<ui::Variable> rep_period_var;
    ui::OptionMenu* period_menu = nullptr;
    ui::Entry* rep_from = nullptr;
    ui::Entry* rep_to = nullptr;
    ui::Button* cal_button = nullptr;
    ui::Button* show_button = nullptr;
    ui::Button* excel_button = nullptr;
    ui::Button* ai_button = nullptr;  // "🤖  AI hesabat": the question-to-report window
    ui::Label* rep_err = nullptr;
    ui::Frame* rep_body = nullptr;
    std::string rep_tab;
    ui::SegmentedButton* tab_bar = nullptr;
    ui::Frame* rep_tools = nullptr;
    ui::Frame* rep_table = nullptr;
    std::optional<ReportRange> _rep_range;
    Records _rep_prods;
    Texts _rep_prod_pids;

    // ----- What the current tab drew (null when it drew no table) -----
    ReportTabTable shown;
    std::vector<TableRow> all_rows;
    ListTable* tree = nullptr;
    ui::Widget* chart = nullptr;
    ui::Entry* goods_search = nullptr;
    ui::Button* goods_clear = nullptr;
    ui::SegmentedButton* goods_mode = nullptr;
    ui::Label* neg_chip = nullptr;
    ui::Label* nocost_chip = nullptr;

    // The goods filter: refills the table from all_rows by the search text and the choice.
    void refilter();

  private:
    void build_header(ui::Widget* page);
    void build_tab_bar();
    // The card row and the payment strip at the top of the body.
    void _report_cards(const Record& sm, const Records& prods);
    // Reads the tab's rows from the store and works out its table.
    ReportTabTable tab_table(const std::string& tab, const ReportRange& range);
    ReportTabTable goods_tab(const ReportRange& range);
    // Draws a worked-out table: note, chart, empty message or table, tools, drill-downs.
    void draw_table(const std::string& tab);
    void draw_chart_canvas();
    void draw_tree();
    void draw_marks_tools(bool goods);
    void draw_goods_filter();
    void fit_tree_height();
    void bind_drill_down(const std::string& tab);
    // Writes `text` into a day entry and leaves it `locked` (read-only) or editable.
    static void set_day_entry(ui::Entry* entry, const std::string& text, bool locked);

    // ----- The bonus tab, the export and the row drill-downs -----
    // The "Bonuslar" tab: the sellers' and customers' bonus tables of the period.
    void _render_bonus_report(const ReportRange& range);
    // "📥  Excel": the period's workbook saved where the user chooses.
    void _export_report();
    // A supplier row's double click or Enter: that supplier's goods sold in the period.
    void open_sup();
    // A goods row's double click or Enter: that product's movements.
    void open_ledger();

    std::unique_ptr<ui::Variable> goods_text_, goods_mode_;
    GoodsFilter goods_filter_;  // the goods tab's rows, folded for the search
    // The calendar is a window of its own that may answer after the screen has ended.
    std::shared_ptr<ReportsScreen*> self_ = std::make_shared<ReportsScreen*>(this);
};

}  // namespace varokan::app
