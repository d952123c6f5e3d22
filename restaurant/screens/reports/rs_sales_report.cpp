/*
 * Builds the sales report page and ties it to the period bar and the tabs. An accepted period
 * leads to `load`, which reads the store, keeps the report in `state` and draws; a tab change only
 * draws again, and the export uses the kept report. The chosen tab lives in the window's report
 * memory, so it outlasts the screen. Each draw replaces the table, because the columns depend on
 * the tab.
 */
#include "restaurant/screens/reports/rs_sales_report.h"

#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/look.h"
#include "app/screens/placeholder/placeholder_screen.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/restaurant_tables.h"
#include "restaurant/screens/reports/rs_sales_rows.h"
#include "restaurant/screens/rs_store_of.h"
#include "restaurant/zidezizadev.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"
#include "ui/segmented_button.h"

namespace varokan::restaurant {

RsSalesReportScreen::RsSalesReportScreen(app::AppContext& ctx, ZidezizaDev& window)
    : Screen(ctx), window_(window) {}

RsSalesReportScreen::~RsSalesReportScreen() = default;

void RsSalesReportScreen::build(ui::Widget*) {
    const app::Look& look = ctx_.look();
    const RsPage page =
        window_._page("Satış hesabatı", "Yeməklər, kateqoriyalar, ofisiantlar, saatlar və zallar");
    cards = page.page->make<ui::Frame>(TRANSPARENT);
    cards->pack(Record{{"fill", "x"}, {"pady", pad(0, 14)}});
    auto* tab_row = page.page->make<ui::Frame>(TRANSPARENT);
    tab_row->pack(Record{{"fill", "x"}, {"pady", pad(0, 10)}});
    RsReportMemory& memory = window_.rsr_memory;
    tabs = tab_row->make<ui::SegmentedButton>(
        Record{{"values", RS_SALES_TABS()}, {"height", 34}, {"font", F(12)}},
        life_.pick([this, &memory](const std::string& tab) {
            // Stored before drawing, because `draw` takes the tab from the memory and not from an
            // argument.
            memory.sales_tab = tab;
            draw();
        }));
    tabs->set(memory.sales_tab);
    tabs->pack(Record{{"side", "left"}});
    info = tab_row->make<ui::Label>(Record{{"text", ""}, {"font", F(12)}, {"text_color", look._muted()}});
    info->pack(Record{{"side", "right"}});
    box = page.page->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 12}});
    box->pack(Record{{"fill", "both"}, {"expand", true}});
    box->rowconfigure(0, Record{{"weight", 1}});
    box->columnconfigure(0, Record{{"weight", 1}});
    // Built last: the restored period it hands over leads to `load`, which needs the cards, the
    // info label, the box and the bar itself.
    bar = std::make_unique<RsPeriodBar>(
        page.actions, ctx_, memory, [this](const RsPeriod& p) { load(p); }, [this] { excel(); });
}

// Destroying the frame takes the table inside it along. Both pointers are cleared so that neither
// points to a dead widget, and a second call does nothing.
void RsSalesReportScreen::drop_table() {
    if (table_frame) table_frame->destroy();
    table_frame = nullptr;
    table = nullptr;
}

app::ListTable* RsSalesReportScreen::new_table(const app::ColumnDefs& columns) {
    drop_table();
    auto [frame, tree] = ctx_.tables()._fast_table(box, columns);
    frame->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}, {"padx", 12}, {"pady", 12}});
    // Tags belong to one tree widget, so the colour for "amber" rows has to be set again on each
    // new table.
    tree->call("tag", {"configure", "amber", "-foreground", OCHRE});
    table_frame = frame;
    table = tree;
    return tree;
}

void RsSalesReportScreen::load(const RsPeriod& period) {
    Record report;
    double target = 30;
    try {
        RestoranInterface& rs = rs_store_of(ctx_);
        report = rs.rs_report_sales(period.start_iso(), period.end_iso());
        target = rs.rs_target_fc();
    } catch (...) {
        // Emptying the state stops tab changes and the export from using the previous period's
        // figures under the new choice. The exception is then passed on once the page is cleared.
        state = State{};
        rs_stats(cards, {}, ctx_.look());
        drop_table();
        info->configure(Record{{"text", ""}});
        bar->say("Hesabat oxunmadı");
        throw;
    }
    // Reached only when both store reads succeeded. The title is kept beside the report, so an
    // export names the period its figures belong to.
    state.report = std::move(report);
    state.title = "Satış hesabatı \u2014 " + period.name;
    rs_stats(cards, rs_sales_cards(state.report, target), ctx_.look());
    draw();
}

void RsSalesReportScreen::draw() {
    if (state.report.is_null()) return;
    const RsSalesTab tab =
        rs_sales_tab(state.report, window_.rsr_memory.sales_tab, rs_store_of(ctx_).rs_target_fc());
    // The report comes from `state`, but the food cost target is read from the store at each draw.
    app::TableKit::_tree_fill(*new_table(tab.columns), tab.rows);
    info->configure(Record{{"text", tab.info}});
}

void RsSalesReportScreen::excel() {
    if (state.report.is_null()) return;
    rs_excel(ctx_, "Satis_hesabati", state.title, rs_sales_sheets(state.report));
}

app::ScreenFactory rs_sales_report_factory() {
    return [](app::AppContext& ctx) -> std::unique_ptr<app::Screen> {
        // The screen needs this particular window for its page and memory; another kind of context
        // gets the placeholder.
        auto* window = dynamic_cast<ZidezizaDev*>(&ctx);
        if (!window) return std::make_unique<app::PlaceholderScreen>(ctx, "rep_sales");
        return std::make_unique<RsSalesReportScreen>(ctx, *window);
    };
}

}  // namespace varokan::restaurant
