/*
 * Shows the cash report as a strip of totals, a list of shifts and a detail card for the selected
 * one. The period bar calls load, which reads the entries from the store, keeps them in state and
 * fills the list and the totals. Row ids are shift ids, so show_detail and print_selected get back
 * to an entry by looking the selection up in state.rows; state must be set before either runs. The
 * texts and figures of an entry come from the functions of rs_cash_rows.
 */
#include "restaurant/screens/reports/rs_cash_report.h"

#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/look.h"
#include "app/screens/placeholder/placeholder_screen.h"
#include "restaurant/front_office/front_office.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/screens/reports/rs_cash_rows.h"
#include "restaurant/screens/reports/rs_report_kit.h"
#include "restaurant/screens/rs_store_of.h"
#include "restaurant/screens/rs_widget_life.h"
#include "restaurant/zidezizadev.h"
#include "store/money.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"
#include "ui/scrollable_frame.h"

namespace varokan::restaurant {

RsCashReportScreen::RsCashReportScreen(app::AppContext& ctx, ZidezizaDev& window)
    : Screen(ctx), window_(window) {}

RsCashReportScreen::~RsCashReportScreen() = default;

void RsCashReportScreen::build(ui::Widget*) {
    const app::Look& look = ctx_.look();
    const RsPage page =
        window_._page("Kassa hesabatı", "Front office-də bağlanan Z-lər (açıq növbə \u2014 X kimi)");
    stats = page.page->make<ui::Frame>(TRANSPARENT);
    stats->pack(Record{{"fill", "x"}, {"pady", pad(0, 18)}});
    auto* body = page.page->make<ui::Frame>(TRANSPARENT);
    body->pack(Record{{"fill", "both"}, {"expand", true}});
    // Spare width is shared 3 to 2, and the detail card's column keeps at least 340.
    body->columnconfigure(0, Record{{"weight", 3}});
    body->columnconfigure(1, Record{{"weight", 2}, {"minsize", 340}});
    body->rowconfigure(0, Record{{"weight", 1}});
    auto* list_card = body->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 12}});
    list_card->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}, {"padx", pad(0, 18)}});
    list_card->rowconfigure(0, Record{{"weight", 1}});
    list_card->columnconfigure(0, Record{{"weight", 1}});
    auto [frame, table] = ctx_.tables()._fast_table(list_card, rs_cash_columns());
    frame->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}, {"padx", 12}, {"pady", 12}});
    tree = table;
    // The tag names must match those rs_cash_row puts on a row, or the row loses its colour.
    tree->call("tag", {"configure", "open", "-foreground", SAGE});
    tree->call("tag", {"configure", "amber", "-foreground", OCHRE});
    detail = body->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 12}});
    detail->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "nsew"}});
    tree->bind(
        "<<TreeviewSelect>>",
        life_.event([this](const ui::Event&) {
            show_detail();
            return ui::Flow::Go;
        }),
        true);
    // The bar comes last because it starts the first load itself, and load needs stats, tree and
    // detail. That load waits on a timer, so this assignment is complete before load can call
    // bar->say.
    bar = std::make_unique<RsPeriodBar>(
        page.actions, ctx_, window_.rsr_memory, [this](const RsPeriod& p) { load(p); },
        [this] { excel(); });
}

void RsCashReportScreen::clear_figures() {
    // State is emptied first, so show_detail finds no entry whatever the list still has selected,
    // and falls back to "Z seçin".
    state = State{};
    app::TableKit::_tree_fill(*tree, {});
    rs_stats(stats, {}, ctx_.look());
    show_detail();
}

void RsCashReportScreen::load(const RsPeriod& period) {
    Records entries;
    // The store is read into a local, so state changes only once the read has succeeded. On
    // failure the bar gets its message and the same exception goes on to the caller. The bar
    // blanks its note before it calls here, so the message stays.
    try {
        entries = rs_store_of(ctx_).rs_report_cash(period.start_iso(), period.end_iso());
    } catch (...) {
        clear_figures();
        bar->say("Hesabat oxunmadı");
        throw;
    }
    state.rows = std::move(entries);
    state.title = "Kassa hesabatı \u2014 " + period.name;
    std::vector<app::TableRow> rows;
    for (const Record& e : state.rows) rows.push_back(rs_cash_row(e));
    app::TableKit::_tree_fill(*tree, rows);
    rs_stats(stats, rs_cash_totals(state.rows), ctx_.look());
    // An empty period has no first row to select. The direct call of show_detail covers that case,
    // where the card must still drop the previous period's shift.
    if (!rows.empty()) tree->select_only(rows.front().iid);
    show_detail();
}

void RsCashReportScreen::show_detail() {
    if (!detail) return;
    // The card is rebuilt from nothing, so a second call for the same selection just draws it
    // again. With no selection the id is "", rs_cash_entry gives null and the placeholder text is
    // shown.
    rs_destroy_children(detail);
    const app::Look& look = ctx_.look();
    const Texts selected = tree->selection();
    const Record* entry = rs_cash_entry(state.rows, selected.empty() ? "" : selected.front());
    if (!entry) {
        detail->make<ui::Label>(Record{{"text", "Z seçin"}, {"font", S(22)}, {"text_color", look._muted()}})
            ->place(Record{{"relx", 0.5}, {"rely", 0.45}, {"anchor", "center"}});
        return;
    }
    // The print bar is packed first, at the bottom, so the figures never push it out.
    auto* actions = detail->make<ui::Frame>(TRANSPARENT);
    actions->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 22}, {"pady", pad(0, 16)}});
    // The button keeps no pointer to the entry: a later load replaces state.rows and would leave
    // it dangling. print_selected looks the selection up again at the click.
    window_.widgets()
        ._accent_btn(actions, "Çek printerində çap", life_.run([this] { print_selected(); }), Record{{"width", 170}})
        ->pack(Record{{"side", "left"}});
    auto* area = detail->make<ui::ScrollableFrame>(Record{{"fg_color", "transparent"}});
    area->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 12}, {"pady", 12}});
    area->make<ui::Label>(Record{{"text", rs_cash_title(*entry)}, {"font", S(24)}, {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", pad(10, 0)}});
    auto* times = area->make<ui::Label>(Record{{"text", rs_cash_times(*entry)},
                                               {"font", F(12)},
                                               {"text_color", look._muted()},
                                               {"justify", "left"},
                                               {"anchor", "w"}});
    times->pack(Record{{"anchor", "w"}, {"padx", pad(10, 0)}, {"pady", pad(0, 12)}});
    wrap_to_width(area, times);
    detail_lines(area, *entry);
    const Record& sm = member(*entry, "summary");
    amount_list(area, "Ofisiantlar", rs_waiter_lines(sm));
    amount_list(area, "Ləğvlər", rs_void_lines(sm));
}

void RsCashReportScreen::detail_lines(ui::Widget* area, const Record& entry) {
    const app::Look& look = ctx_.look();
    for (const RsCashLine& line : rs_cash_lines(member(entry, "summary"), rs_shift_closed(entry))) {
        if (line.separator) {
            area->make<ui::Frame>(Record{{"fg_color", look._border()}, {"height", 1}, {"corner_radius", 0}})
                ->pack(Record{{"fill", "x"}, {"padx", 10}, {"pady", 6}});
            continue;
        }
        // Each figure has a frame of its own, so the label can sit at the left and the value at
        // the right edge. Only the difference line brings a colour; the others leave it empty and
        // get the text colour.
        auto* row = area->make<ui::Frame>(TRANSPARENT);
        row->pack(Record{{"fill", "x"}, {"padx", 10}, {"pady", 1}});
        const Record font = F(13, line.strong ? "bold" : "normal");
        row->make<ui::Label>(Record{{"text", line.label},
                                    {"font", font},
                                    {"text_color", line.strong ? look._text() : look._muted()}})
            ->pack(Record{{"side", "left"}});
        row->make<ui::Label>(Record{{"text", line.value},
                                    {"font", font},
                                    {"text_color", line.color.empty() ? look._text() : line.color}})
            ->pack(Record{{"side", "right"}});
    }
}

void RsCashReportScreen::amount_list(ui::Widget* area, const std::string& heading,
                                     const std::vector<std::pair<std::string, double>>& lines) {
    // Without lines there is no heading either, so a shift with no voids shows no "Ləğvlər" block.
    if (lines.empty()) return;
    const app::Look& look = ctx_.look();
    area->make<ui::Label>(Record{{"text", az_upper(heading)}, {"font", F(11, "bold")}, {"text_color", look._muted()}})
        ->pack(Record{{"anchor", "w"}, {"padx", pad(10, 0)}, {"pady", pad(12, 2)}});
    for (const auto& [text, amount] : lines) {
        auto* row = area->make<ui::Frame>(TRANSPARENT);
        row->pack(Record{{"fill", "x"}, {"padx", 10}});
        row->make<ui::Label>(Record{{"text", text}, {"font", F(12)}, {"text_color", look._text()}})
            ->pack(Record{{"side", "left"}});
        row->make<ui::Label>(Record{{"text", fmt_money(amount)}, {"font", F(12)}, {"text_color", look._text()}})
            ->pack(Record{{"side", "right"}});
    }
}

void RsCashReportScreen::print_selected() {
    const Texts selected = tree->selection();
    const Record* entry = rs_cash_entry(state.rows, selected.empty() ? "" : selected.front());
    if (!entry) return;
    // The summary is the loaded one that the card shows, not a new read from the store.
    const Record& sm = member(*entry, "summary");
    window_._rs_print(window_.front_office()._fo_z_lines(sm, rs_shift_closed(*entry)), rs_cash_job(sm));
}

// Writes all loaded entries, whichever row is selected. Dates typed but not yet applied have no
// effect, as rows and title both come from the last load.
void RsCashReportScreen::excel() { rs_excel(ctx_, "Kassa_hesabati", state.title, {rs_cash_sheet(state.rows)}); }

app::ScreenFactory rs_cash_report_factory() {
    return [](app::AppContext& ctx) -> std::unique_ptr<app::Screen> {
        // The context has to be the restaurant window itself, and the screen then holds the same
        // object under both types. For another context the view is a placeholder.
        auto* window = dynamic_cast<ZidezizaDev*>(&ctx);
        if (!window) return std::make_unique<app::PlaceholderScreen>(ctx, "rep_cash");
        return std::make_unique<RsCashReportScreen>(ctx, *window);
    };
}

}  // namespace varokan::restaurant
