// The reports screen's tab renderer: the store's rows of the current tab become a worked-out
// table (report_tab_table.h), drawn into the table card with its note, chart, totals row,
// row colours, counters and, on the goods tab, the search box and the stock filter.
#include <algorithm>
#include <functional>
#include <unordered_map>

#include "app/fixed_tables/tables.h"
#include "app/kits/bar_chart.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/reports/reports_screen.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/fonts.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"
#include "ui/segmented_button.h"

namespace varokan::app {

namespace {

// The row colours of a theme: (background, text) of negative stock and of no cost.
struct TabMarkColors {
    // Each pair colours two things: the marked rows of the table and the counter label above it,
    // so a counter can be matched to its rows by colour.
    std::string neg_bg, neg_fg, nocost_bg, nocost_fg;
};
// Called anew by each drawing step with the theme of that moment; the colours are then written
// into tags and labels, so a later theme change shows only after a redraw.
TabMarkColors tab_mark_colors(bool dark) {
    if (dark) return {"#7f1d1d", "#ffffff", "#5c4a0b", "#ffe9a8"};
    return {"#fde2e2", "#9b1c1c", "#fff4cc", "#7a5b00"};
}

// The table's tags are configured with raw Tk words, so they need a finished Tk font string and
// not the font_spec value that the labels and buttons take.
std::string tab_table_font(double size, bool bold) {
    return ui::tk_font(ui::FontSpec{"Segoe UI", size, bold}, 1.0);
}

// The table's rows: the content area less the head above the table, 30 px a row.
constexpr int TAB_HEAD_PX = 330, TAB_ROW_PX = 30, TAB_ROWS_UNMEASURED = 22, TAB_ROWS_MIN = 8;

// The goods search box: the entry on the search text and its clear button; every change of
// the text runs `on_change`.
class GoodsSearchBox : public ui::Frame {
  public:
    // The callback hangs on the text variable and not on key presses. The clear button and Escape
    // therefore only have to set the text, and the table refills by itself.
    GoodsSearchBox(ui::Widget* parent, const std::string& var, std::function<void()> on_change)
        : ui::Frame(parent, transparent()) {
        trace_write(var, std::move(on_change));
    }
};

// Padding before and after along one axis: as "pady", tab_pad(0, 8) leaves nothing above and 8
// below.
Record tab_pad(int a, int b) { return Record::array({a, b}); }

}  // namespace

// Works in three steps: destroy what the last tab drew, reset every member that described it, then
// draw the current tab from the range of the last good refresh. Before the first such refresh
// there is no range or card, and the call does nothing.
void ReportsScreen::_render_report_tab() {
    if (!rep_table || !_rep_range) return;
    while (!rep_table->children().empty()) rep_table->children().back()->destroy();
    // The tool line is emptied but kept, because it is made once per refresh and shared by the
    // tabs.
    if (rep_tools) {
        while (!rep_tools->children().empty()) rep_tools->children().back()->destroy();
        // Taken out of the layout so that a tab without tools leaves no gap above the card; it is
        // packed again at the end if something was put into it.
        rep_tools->pack_forget();
    }
    // These are plain pointers to widgets just destroyed above. refilter, open_sup and open_ledger
    // test the table pointer for null, so it must be reset before anything else can run.
    tree = nullptr;
    chart = nullptr;
    goods_search = nullptr;
    goods_clear = nullptr;
    goods_mode = nullptr;
    neg_chip = nocost_chip = nullptr;
    // Cleared here as well because the bonus tab returns early and would otherwise keep the
    // previous tab's rows and suppliers.
    all_rows.clear();
    shown = ReportTabTable{};
    if (rep_tab == REPORT_BONUS_TAB) {
        _render_bonus_report(*_rep_range);
        return;
    }
    // Stored in the member before drawing, since the drawing steps and later the drill-downs read
    // the table from there and not from a parameter.
    shown = tab_table(rep_tab, *_rep_range);
    draw_table(rep_tab);
    // The card is already packed, so a plain pack would put the tools under it; "before" places
    // them between the tab bar and the card.
    if (rep_tools && !rep_tools->children().empty())
        rep_tools->pack(Record{{"fill", "x"}, {"pady", tab_pad(0, 8)}, {"before", rep_table->path()}});
}

// Chooses the store read and the table builder by the tab's visible name, so the literals must
// match the tab names letter for letter. A name that matches none of them gets the day table.
// Needs a shop store that is not null.
ReportTabTable ReportsScreen::tab_table(const std::string& tab, const ReportRange& range) {
    StoreInterface& store = *ctx_.shop_store();
    const Record& s = range.start;
    const Record& e = range.end;
    if (tab == "Məhsullar") return goods_tab(range);
    if (tab == "Kateqoriyalar") return categories_table(store.report_categories(s, e));
    if (tab == "Firmalar") return suppliers_table(store.report_suppliers(s, e));
    if (tab == "Satıcılar") {
        // The second argument tells the builder that there are no sellers at all: it is true when
        // the answer is no array or an empty one, whatever the sales read returned.
        const Record names = store.sellers();
        return sellers_table(store.report_seller_sales(s, e), !names.is_array() || names.empty());
    }
    if (tab == "Kassirlər") return cashiers_table(store.report_cashiers(s, e));
    return days_table(store.report_daily(s, e));
}

// Joins three reads into one table: the goods rows, the received quantities and the returned
// quantities. The goods rows normally come from the refresh, so opening this tab does not read
// them again.
ReportTabTable ReportsScreen::goods_tab(const ReportRange& range) {
    StoreInterface& store = *ctx_.shop_store();
    Records fetched;
    // An empty list cannot be told from one not yet read, so a period without goods is read again
    // at each drawing of this tab.
    if (_rep_prods.empty()) fetched = store.report_products(range.start, range.end);
    // Refers to one of the two lists without copying it, which is why the local list is declared
    // outside the condition and lives to the end of the method.
    const Records& rows = _rep_prods.empty() ? fetched : _rep_prods;
    // The received and returned quantities only add columns: a failed read leaves them empty.
    const auto quantities = [&](auto read) {
        // Each quantity read is guarded by itself, so a failure of one does not cost the other its
        // columns. An answer that is not an object counts as empty too.
        try {
            Record map = read();
            return map.is_object() ? map : Record::object();
        } catch (const std::exception&) {
            return Record::object();
        }
    };
    const Record recv = quantities([&] { return store.received_qty(range.start, range.end); });
    const Record retq = quantities([&] { return store.returned_qty(range.start, range.end); });
    // The catalogue is looked through only when a product was returned without a sale.
    std::unordered_map<std::string, const Record*> by_id;
    // The index below holds pointers into this list, so it must stay alive for as long as
    // product_of is in use.
    const ProductList catalogue = store.products();
    const auto product_of = [&](const std::string& pid) -> Record {
        // Built at the first lookup and reused for the later ones; an empty index means it is not
        // built yet. If an id occurs twice, emplace keeps the first product.
        if (by_id.empty() && catalogue)
            for (const Record& p : *catalogue) by_id.emplace(text_of(member(p, "id")), &p);
        // An id that the catalogue does not have gives an empty record, not an error.
        const auto hit = by_id.find(pid);
        return hit == by_id.end() ? Record() : *hit->second;
    };
    ReportTabTable t = goods_table(rows, recv, retq, product_of);
    // Kept for open_ledger, which passes these ids on together with the names from the same
    // table's rows.
    _rep_prod_pids = t.pids;
    return t;
}

// The order matters: the rows are prepared first because the filter and the height use them, the
// table is made before it is sized, bound and filled, and the counters come before the filter,
// which places its search box in front of them.
void ReportsScreen::draw_table(const std::string& tab) {
    Look& look = ctx_.look();
    if (!shown.note.empty())
        rep_table
            ->make<ui::Label>(Record{{"text", shown.note},
                                     {"font", font_spec(12)},
                                     {"text_color", look._muted()},
                                     {"wraplength", 900},
                                     {"justify", "left"}})
            ->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", tab_pad(14, 0)}});
    // Drawn before the check for rows, so a table without rows can still show its note and chart.
    if (shown.chart) draw_chart_canvas();
    if (shown.rows.empty()) {
        rep_table
            ->make<ui::Label>(Record{{"text", "Bu dövrdə məlumat yoxdur"},
                                     {"font", font_spec(14)},
                                     {"text_color", look._muted()}})
            ->pack(Record{{"pady", 40}});
        // The table pointer stays null here, so there are no tools or drill-downs for an empty
        // period and refilter does nothing.
        return;
    }
    all_rows = report_items(shown);
    draw_tree();
    const bool goods = tab == "Məhsullar";
    draw_marks_tools(goods);
    if (goods) draw_goods_filter();
    fit_tree_height();
    bind_drill_down(tab);
    // Filled with all rows directly, which agrees with the filter because draw_goods_filter has
    // just started it with no text and the "all" choice.
    TableKit::_tree_fill(*tree, all_rows);
    try {
        tree->call("tag", {"configure", "total", "-font", tab_table_font(11, true), "-background",
                           look._border(), "-foreground", look._text()});
    } catch (const std::exception&) {
        // The totals row keeps the table's own look.
    }
    if (goods && shown.row_cap_note)
        rep_table
            ->make<ui::Label>(Record{{"text", goods_cap_note()},
                                     {"font", font_spec(12)},
                                     {"text_color", look._muted()}})
            ->pack(Record{{"pady", tab_pad(0, 12)}});
}

// Reads the chart without a check; draw_table calls it only when the table has one.
void ReportsScreen::draw_chart_canvas() {
    Look& look = ctx_.look();
    chart = rep_table->make<ui::TkWidget>(
        "canvas", ui::Words{"-height", rep_table->px(220), "-background", look._card(),
                            "-highlightthickness", 0});
    chart->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", tab_pad(16, 0)}});
    // Drawn when the canvas first gets its size and again at every resize.
    // The look is the window's: it outlives the screen, which may end before its widgets.
    chart->bind("<Configure>", [look = &ctx_.look(), canvas = chart, values = shown.chart->values,
                                labels = shown.chart->labels](const ui::Event&) {
        // The values and labels are the handler's own copies: the member they came from is
        // replaced at the next tab switch and cannot be relied on at a later resize.
        _draw_bar_chart(*look, canvas, values, labels);
        return ui::Flow::Go;
    });
}

// The table kit returns two widgets: the outer frame, which is what gets packed, and the table
// inside it, which the rest of the class works with.
void ReportsScreen::draw_tree() {
    const ColumnDefs cols = report_columns(shown);
    auto [frame, table] = ctx_.tables()._fast_table(rep_table, cols);
    tree = table;
    // The report's own alignment: texts left, counts and shares centred, money right.
    for (const ColumnDef& c : cols) tree->call("column", {c.id, "-anchor", c.anchor});
    // Twelve goods columns are wider than most screens: fitted in rather than cut off.
    ctx_.tables()._tree_fit_when_narrow(*tree, [cols] { return cols; });
    frame->pack(Record{{"fill", "both"},
                       {"expand", true},
                       {"padx", 12},
                       {"pady", Record::array({10, 10})}});
    const TabMarkColors colors = tab_mark_colors(ctx_.look()._is_dark());
    // Negative stock is shown in bold besides its colours, while a missing cost changes the
    // colours only.
    tree->call("tag", {"configure", "neg", "-background", colors.neg_bg, "-foreground",
                       colors.neg_fg, "-font", tab_table_font(11, true)});
    tree->call("tag", {"configure", "nocost", "-background", colors.nocost_bg, "-foreground",
                       colors.nocost_fg});
}

// Counts the marks and makes a coloured label for each kind that occurs. A mark other than "neg"
// counts as missing cost: marks neg, nocost, neg give 2 and 1.
void ReportsScreen::draw_marks_tools(bool goods) {
    std::size_t n_neg = 0, n_nc = 0;
    for (const auto& [pos, mark] : shown.marks) {
        (void)pos;
        (mark == "neg" ? n_neg : n_nc) += 1;
    }
    if (!rep_tools) return;
    const TabMarkColors colors = tab_mark_colors(ctx_.look()._is_dark());
    if (n_neg) {
        neg_chip = rep_tools->make<ui::Label>(
            Record{{"text", "  Mənfi qalıq: " + std::to_string(n_neg) + "  "},
                   {"fg_color", colors.neg_bg},
                   {"text_color", colors.neg_fg},
                   {"corner_radius", 6},
                   {"font", font_spec(12, true)}});
        neg_chip->configure(Record{{"cursor", "hand2"}});
        neg_chip->pack(Record{{"side", "left"}, {"padx", tab_pad(0, 8)}});
        if (goods)
            neg_chip->bind("<Button-1>", [this](const ui::Event&) {
                // The filter's variable and control are made after this label, by
                // draw_goods_filter, so they are looked up at the click and not captured now.
                if (goods_mode_) goods_mode_->set(GOODS_NEGATIVE);
                if (goods_mode) goods_mode->set(GOODS_NEGATIVE);
                // Called outright so that the refill does not depend on whether setting the
                // control from code runs its callback.
                refilter();
                return ui::Flow::Go;
            });
    }
    if (n_nc) {
        nocost_chip = rep_tools->make<ui::Label>(
            Record{{"text", "  Alış qiyməti yoxdur: " + std::to_string(n_nc) + "  "},
                   {"fg_color", colors.nocost_bg},
                   {"text_color", colors.nocost_fg},
                   {"corner_radius", 6},
                   {"font", font_spec(12)}});
        nocost_chip->pack(Record{{"side", "left"}});
    }
}

// Starts every drawing of the goods tab unfiltered: fresh variables, empty text, the "all" choice.
// Needs all_rows and the table to be ready.
void ReportsScreen::draw_goods_filter() {
    Look& look = ctx_.look();
    goods_filter_ = GoodsFilter(all_rows);
    // The old variables can be replaced because the widgets tied to them were destroyed at the
    // start of _render_report_tab. The new ones must exist before the widgets below, which refer
    // to them by name.
    goods_text_ = std::make_unique<ui::Variable>("");
    goods_mode_ = std::make_unique<ui::Variable>(GOODS_ALL);
    rep_tools
        ->make<ui::Label>(Record{{"text", "2 klik — malın hərəkəti"},
                                 {"font", font_spec(11)},
                                 {"text_color", look._muted()}})
        ->pack(Record{{"side", "right"}, {"padx", tab_pad(8, 0)}});
    goods_mode = rep_tools->make<ui::SegmentedButton>(
        Record{{"values", Texts{GOODS_ALL, GOODS_NEGATIVE, GOODS_NOT_NEGATIVE}},
               {"variable", goods_mode_->name()},
               {"height", 30},
               {"font", font_spec(12)}},
        [this](const std::string&) { refilter(); });
    goods_mode->pack(Record{{"side", "left"}, {"padx", tab_pad(10, 8)}});

    auto* box = rep_tools->make<GoodsSearchBox>(goods_text_->name(), [this] { refilter(); });
    Record place{{"side", "left"}, {"padx", tab_pad(0, 10)}};
    // Puts the search box at the far left although it is made last. Without counters the first
    // child is the hint label, which is packed to the right, so the box still comes ahead of the
    // choice; with a counter, the box goes in front of that counter.
    if (rep_tools->children().size() > 1) place["before"] = rep_tools->children().front()->path();
    box->pack(place);
    goods_search = box->make<ui::Entry>(Record{{"textvariable", goods_text_->name()},
                                               {"width", 240},
                                               {"height", 32},
                                               {"corner_radius", 8},
                                               {"placeholder_text", "🔍 Mal axtar (ad, kateqoriya)"},
                                               {"font", font_spec(12)}});
    goods_search->pack(Record{{"side", "left"}});
    goods_clear = box->make<ui::Button>(Record{{"text", "✕"},
                                               {"width", 32},
                                               {"height", 32},
                                               {"corner_radius", 8},
                                               {"fg_color", look._bg()},
                                               {"hover_color", COLOR_RED},
                                               {"text_color", look._text()},
                                               {"font", font_spec(14, true)}},
                                        [this] {
                                            // Setting the text is enough to bring the rows back,
                                            // through the trace in GoodsSearchBox; the focus
                                            // returns to the entry for the next search.
                                            goods_text_->set("");
                                            goods_search->focus();
                                        });
    goods_clear->pack(Record{{"side", "left"}, {"padx", tab_pad(4, 0)}});
    // Clears the search like the button does; Break ends the key's handling here, so later
    // bindings do not see it.
    goods_search->bind("<Escape>", [this](const ui::Event&) {
        goods_text_->set("");
        return ui::Flow::Break;
    });
    tree->_vr_search = goods_search->path();
}

// Filters from the full set of rows and not from those on display, so shortening or clearing the
// text brings rows back. Only the contents change; columns, tags and height stay.
void ReportsScreen::refilter() {
    if (!tree || !goods_text_ || !goods_mode_) return;
    TableKit::_tree_fill(*tree, goods_filter_.kept(goods_text_->get(), goods_mode_->get()));
}

// Picks the height as the smaller of the row count and what fits, but at least 8. With an area 930
// high, 600 are left, so 20 rows fit: 50 items show 20, 5 items show 8. With an area 400 high only
// 2 fit, and the minimum gives 8.
void ReportsScreen::fit_tree_height() {
    try {
        ui::Widget* area = ctx_.content_parent();
        const int available = (area ? area->height() : 0) - TAB_HEAD_PX;
        // An area that is missing, not laid out yet or lower than the head gives no usable space,
        // and 22 rows are assumed instead.
        const int fit = available > 0 ? available / TAB_ROW_PX : TAB_ROWS_UNMEASURED;
        const int rows = std::max(TAB_ROWS_MIN, std::min(static_cast<int>(all_rows.size()), fit));
        // Tk counts this height in rows, not in pixels.
        tree->call("configure", {"-height", rows});
    } catch (const std::exception&) {
        // The table keeps its default height.
    }
}

// Only the goods and supplier tabs have a drill-down; on the others the function stays empty and
// nothing is bound.
void ReportsScreen::bind_drill_down(const std::string& tab) {
    std::function<void()> open;
    if (tab == "Məhsullar") open = [this] { open_ledger(); };
    if (tab == "Firmalar") open = [this] { open_sup(); };
    if (!open) return;
    for (const char* key : {"<Double-1>", "<Return>"})
        tree->bind(key, [open](const ui::Event&) {
            // The handler has its own copy of the function, since the local one is gone by the
            // time a key or click arrives.
            open();
            return ui::Flow::Go;
        });
}

}  // namespace varokan::app
