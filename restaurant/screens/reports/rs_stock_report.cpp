#include "restaurant/screens/reports/rs_stock_report.h"

#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/look.h"
#include "app/screens/placeholder/placeholder_screen.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/screens/reports/rs_stock_history_dialog.h"
#include "restaurant/screens/reports/rs_stock_rows.h"
#include "restaurant/screens/rs_store_of.h"
#include "restaurant/zidezizadev.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"
#include "ui/segmented_button.h"
#include "ui/switch.h"

namespace varokan::restaurant {

RsStockReportScreen::RsStockReportScreen(app::AppContext& ctx, ZidezizaDev& window)
    : Screen(ctx), window_(window) {}

RsStockReportScreen::~RsStockReportScreen() = default;

void RsStockReportScreen::build(ui::Widget*) {
    const app::Look& look = ctx_.look();
    const RsPage page = window_._page(
        "Stok hərəkəti", "Əvvəlki qalıq + mədaxil \u2212 satışla silinən \u2212 silinmə \u2212 qaytarma \u00b1 inventarizasiya");
    cards = page.page->make<ui::Frame>(TRANSPARENT);
    cards->pack(Record{{"fill", "x"}, {"pady", pad(0, 14)}});
    filters(page.page);
    // The hint goes under the card: packed at the bottom before the card fills the rest.
    page.page
        ->make<ui::Label>(Record{{"text", "Malın üzərinə iki klik \u2014 dövrdəki bütün hərəkətləri"},
                                 {"font", F(11)},
                                 {"text_color", look._muted()},
                                 {"anchor", "w"}})
        ->pack(Record{{"side", "bottom"}, {"anchor", "w"}, {"pady", pad(6, 0)}});
    auto* card = page.page->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 12}});
    card->pack(Record{{"fill", "both"}, {"expand", true}});
    card->rowconfigure(0, Record{{"weight", 1}});
    card->columnconfigure(0, Record{{"weight", 1}});
    auto [frame, table] = ctx_.tables()._fast_table(card, rs_stock_report_columns());
    frame->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}, {"padx", 12}, {"pady", 12}});
    tree = table;
    for (const char* sequence : {"<Double-1>", "<Return>"})
        tree->bind(sequence, life_.event([this](const ui::Event&) {
            history();
            return ui::Flow::Break;
        }));
    bar = std::make_unique<RsPeriodBar>(
        page.actions, ctx_, window_.rsr_memory, [this](const RsPeriod& p) { load(p); },
        [this] { excel(); });
}

void RsStockReportScreen::filters(ui::Widget* page) {
    const app::Look& look = ctx_.look();
    RsReportMemory& memory = window_.rsr_memory;
    auto* row = page->make<ui::Frame>(TRANSPARENT);
    row->pack(Record{{"fill", "x"}, {"pady", pad(0, 10)}});
    kinds = row->make<ui::SegmentedButton>(
        Record{{"values", rs_stock_kind_labels()}, {"height", 34}, {"font", F(12)}},
        life_.pick([this, &memory](const std::string& label) {
            memory.stock_kind = label;
            draw();
        }));
    kinds->set(memory.stock_kind);
    kinds->pack(Record{{"side", "left"}});
    moved = row->make<ui::Switch>(Record{{"text", "Yalnız hərəkəti olanlar"},
                                         {"font", F(13)},
                                         {"text_color", look._text()},
                                         {"progress_color", ACCENT}},
                                  life_.run([this, &memory] {
                                      memory.stock_moved = moved->get();
                                      draw();
                                  }));
    if (memory.stock_moved)
        moved->select();
    else
        moved->deselect();
    moved->pack(Record{{"side", "left"}, {"padx", pad(16, 0)}});
    search = row->make<ui::Entry>(Record{{"width", 200},
                                         {"height", 34},
                                         {"corner_radius", 17},
                                         {"font", F(13)},
                                         {"placeholder_text", "Axtar"},
                                         {"fg_color", look._card()},
                                         {"border_color", look._border()},
                                         {"border_width", 1},
                                         {"text_color", look._text()}});
    search->pack(Record{{"side", "right"}});
    search->bind("<KeyRelease>", life_.event([this](const ui::Event&) {
        draw();
        return ui::Flow::Go;
    }));
}

Records RsStockReportScreen::visible() const {
    return rs_stock_visible_rows(state.rows, window_.rsr_memory.stock_kind, window_.rsr_memory.stock_moved,
                                 search ? search->get() : "");
}

void RsStockReportScreen::draw() {
    const Records shown = visible();
    std::vector<app::TableRow> rows;
    rows.reserve(shown.size());
    for (const Record& r : shown) rows.push_back(rs_stock_row(r));
    app::TableKit::_tree_fill(*tree, rows);
    rs_stats(cards, rs_stock_cards(shown), ctx_.look());
}

void RsStockReportScreen::load(const RsPeriod& period) {
    Records rows;
    try {
        rows = rs_store_of(ctx_).rs_report_stock(period.start_iso(), period.end_iso());
    } catch (...) {
        state = State{};
        app::TableKit::_tree_fill(*tree, {});
        rs_stats(cards, {}, ctx_.look());
        bar->say("Hesabat oxunmadı");
        throw;
    }
    state.rows = std::move(rows);
    state.title = "Stok hərəkəti \u2014 " + period.name;
    state.range = std::pair{period.start, period.end};
    draw();
}

void RsStockReportScreen::history() {
    std::string id = tree->focus_item();
    if (id.empty()) {
        const Texts selected = tree->selection();
        if (!selected.empty()) id = selected.front();
    }
    if (id.empty() || !state.range) return;
    for (const Record& r : state.rows)
        if (field(r, "id") == id) {
            rs_stock_history_dialog(window_, r, state.range->first, state.range->second);
            return;
        }
}

void RsStockReportScreen::excel() {
    rs_excel(ctx_, "Stok_herekati", state.title, {rs_stock_sheet(visible())});
}

app::ScreenFactory rs_stock_report_factory() {
    return [](app::AppContext& ctx) -> std::unique_ptr<app::Screen> {
        auto* window = dynamic_cast<ZidezizaDev*>(&ctx);
        if (!window) return std::make_unique<app::PlaceholderScreen>(ctx, "rep_stock");
        return std::make_unique<RsStockReportScreen>(ctx, *window);
    };
}

}  // namespace varokan::restaurant
