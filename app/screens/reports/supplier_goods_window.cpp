/*
 * Builds the table of one supplier's sold goods, shows it in a window, and turns a selected table
 * row into the window that details it. A gesture bound by bind_open_sup or bind_open_ledger
 * reaches open_sup or open_ledger, which gets a position from selected_row_index and looks it up
 * in a list parallel to the table. For a supplier, _report_supplier_window reads the store, then
 * build lays out the widgets and fills the table from supplier_sales_rows. The tables given to the
 * openers must use zero-based positions as row ids.
 */
#include "app/screens/reports/supplier_goods_window.h"

#include <algorithm>
#include <cctype>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/kits/text_format.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/product_groups/dialog_open.h"
#include "app/screens/product_ledger/product_ledger_window.h"
#include "app/screens/reports/report_percents.h"
#include "store/money.h"
#include "store/store_interface.h"
#include "ui/fonts.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr int SUPPLIER_GOODS_GRAB_MS = 120;
constexpr int SUPPLIER_GOODS_WIDTH = 1180, SUPPLIER_GOODS_HEIGHT = 620;
constexpr const char* SUPPLIER_TOTAL_ID = "total";

double goods_sum(const Records& goods, const char* key) {
    double s = 0;
    for (const Record& g : goods) s += number_of(member(g, key));
    return s;
}

// Cost is not summed from the records but derived as turnover minus profit: a turnover of 200 with
// a profit of 50 gives a cost of 150. Stock is left blank, and the share is a fixed "100%",
// printed even when `tot` is 0. The id doubles as the tag that style_goods_tags colours.
TableRow goods_total_row(const Records& goods, double tot) {
    const double profit = goods_sum(goods, "profit");
    return TableRow{SUPPLIER_TOTAL_ID,
                    Record::array({"", "CƏMİ", "", fmt_qty(goods_sum(goods, "qty")), fmt_money(tot),
                                   fmt_money(tot - profit), fmt_money(profit), "",
                                   report_markup(tot, profit), "100%"}),
                    {SUPPLIER_TOTAL_ID}};
}

// The cells carry no keys, so their order has to follow supplier_sales_columns, as it does in
// goods_total_row. `tot` is the turnover of the whole list, against which this row's share is
// worked out.
TableRow goods_row(const Record& g, size_t number, double tot) {
    const double revenue = number_of(member(g, "revenue")), profit = number_of(member(g, "profit"));
    // Null stock is kept apart from a stock of 0: it prints a dash, while 0 prints as a quantity.
    const Record& stock = member(g, "stock");
    const std::string n = std::to_string(number);
    TableRow row{
        n,
        Record::array({n, text_of(member(g, "name")), text_of(member(g, "category")),
                       fmt_qty(member(g, "qty")), fmt_money(revenue), fmt_money(revenue - profit),
                       fmt_money(profit), stock.is_null() ? "—" : fmt_qty(stock),
                       report_markup(revenue, profit), report_pct(revenue, tot)}),
        {}};
    if (number_of(stock) < 0) row.tags.push_back("neg");
    return row;
}

void style_goods_tags(ListTable& tree, const Look& look) {
    const std::string bold = ui::tk_font(ui::FontSpec{"Segoe UI", 11, true}, 1.0);
    const bool dark = look._is_dark();
    tree.call("tag", {"configure", "neg", "-font", bold, "-background",
                      dark ? "#7f1d1d" : "#fde2e2", "-foreground", dark ? "#ffffff" : "#9b1c1c"});
    tree.call("tag", {"configure", SUPPLIER_TOTAL_ID, "-font", bold, "-background", look._border(),
                      "-foreground", look._text()});
}

// An empty string is refused because all_of would accept it and std::stoul would then throw. The
// unsigned char parameter matters too: std::isdigit is undefined for negative values, which plain
// char can give for non-ASCII bytes.
bool all_digits(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

ColumnDefs supplier_sales_columns() {
    return {{"n", "№", 50, "w", false},
            {"m", "Mal", 300, "w", true},
            {"k", "Kateqoriya", 160, "w", false},
            {"q", "Satılıb", 80, "center", false},
            {"r", "Dövriyyə", 110, "e", false},
            {"c", "Alış cəmi", 110, "e", false},
            {"p", "Mənfəət", 110, "e", false},
            {"s", "Qalıq", 80, "center", false},
            {"x", "Natsenka", 90, "center", false},
            {"y", "Ümumi satış payı", 130, "center", false}};
}

// One total is worked out first and handed to each row, so the shares have the same base:
// turnovers of 300 and 100 give 400, and the rows are measured as 300 of 400 and 100 of 400. With
// no goods the result is the totals row alone.
std::vector<TableRow> supplier_sales_rows(const Records& goods) {
    const double tot = goods_sum(goods, "revenue");
    std::vector<TableRow> rows;
    rows.reserve(goods.size() + 1);
    rows.push_back(goods_total_row(goods, tot));
    for (size_t i = 0; i < goods.size(); ++i) rows.push_back(goods_row(goods[i], i + 1, tot));
    return rows;
}

std::shared_ptr<SupplierGoodsWindow> SupplierGoodsWindow::_report_supplier_window(
    AppContext& ctx, const std::string& supplier, const ReportRange& range) {
    // Without a store there is no window and the caller gets null; open_sup ignores the result, so
    // its gesture then does nothing.
    StoreInterface* store = ctx.shop_store();
    if (!store) return nullptr;
    const Records goods = store->report_supplier_products(range.start, range.end, supplier);
    // The object must belong to a shared_ptr before build runs, because build calls
    // shared_from_this.
    std::shared_ptr<SupplierGoodsWindow> w(new SupplierGoodsWindow(ctx));
    last_ = w;
    w->build(supplier, range, goods);
    return w;
}

void SupplierGoodsWindow::build(const std::string& supplier, const ReportRange& range,
                                const Records& goods) {
    Look& look = ctx_.look();
    win = held_.open(ctx_, supplier + " — satılan mallar", shared_from_this(), [this] {
        win = nullptr;
        tree = nullptr;
    });
    auto* card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 14}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 10}, {"pady", 10}});
    heading = card->make<ui::Label>(Record{{"text", "🏭  " + supplier},
                                           {"font", font_spec(18, true)},
                                           {"text_color", look._text()},
                                           {"anchor", "w"}});
    heading->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", Record::array({14, 0})}});
    period_line = card->make<ui::Label>(
        Record{{"text", range.label + " · " + std::to_string(goods.size()) + " mal satılıb"},
               {"font", font_spec(12)},
               {"text_color", look._muted()},
               {"anchor", "w"}});
    period_line->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", Record::array({0, 6})}});
    // The bar goes in before the table so that it stays in view however many rows there are.
    auto* bar = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    bar->pack(
        Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 12}, {"pady", Record::array({0, 12})}});
    auto [frame, table] = ctx_.tables()._fast_table(card, supplier_sales_columns());
    tree = table;
    frame->pack(
        Record{{"fill", "both"}, {"expand", true}, {"padx", 12}, {"pady", Record::array({0, 8})}});
    style_goods_tags(*tree, look);
    TableKit::_tree_fill(*tree, supplier_sales_rows(goods));
    ctx_.tables()._tree_buttons(bar, *tree, {}, false);
    win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
    DialogKit::_center_dialog(win, SUPPLIER_GOODS_WIDTH, SUPPLIER_GOODS_HEIGHT);
    grab_later(win, SUPPLIER_GOODS_GRAB_MS);
}

void SupplierGoodsWindow::close() { held_.close(); }

std::optional<size_t> selected_row_index(const ListTable& tree, size_t count) {
    const Texts sel = tree.selection();
    if (sel.empty()) return std::nullopt;
    const std::string& iid = sel.front();
    // Item ids are positions, so a long run of digits is no row either.
    if (iid == SUPPLIER_TOTAL_ID || !all_digits(iid) || iid.size() > 9) return std::nullopt;
    // At most nine digits are left here, so the value can't exceed 999999999 and std::stoul can't
    // overflow. With a count of 3, "2" gives 2 and "3" gives nothing.
    const size_t i = std::stoul(iid);
    if (i >= count) return std::nullopt;
    return i;
}

void open_sup(AppContext& ctx, const ListTable& tree, const Texts& sup_names,
              const ReportRange& range) {
    if (const auto i = selected_row_index(tree, sup_names.size()))
        SupplierGoodsWindow::_report_supplier_window(ctx, sup_names[*i], range);
}

// The range check is made against `pids`; `names` may be shorter, and then the product id stands
// in for the missing name.
void open_ledger(AppContext& ctx, const ListTable& tree, const Texts& pids, const Texts& names) {
    if (const auto i = selected_row_index(tree, pids.size()))
        ProductLedgerWindow::_product_ledger_window(ctx, pids[*i],
                                                    *i < names.size() ? names[*i] : pids[*i]);
}

namespace {

void bind_row_opener(ListTable& tree, const std::function<void()>& open) {
    for (const char* seq : {"<Double-1>", "<Return>"})
        tree.bind(seq, [open](const ui::Event&) {
            open();
            return ui::Flow::Break;
        });
}

}  // namespace

// The names and the period move into the handler, but `ctx` and `tree` are held by reference and
// must outlive the binding. `sup_names` has to match the table's ids by position: an id of "2"
// opens the third name.
void bind_open_sup(AppContext& ctx, ListTable& tree, Texts sup_names, ReportRange range) {
    bind_row_opener(tree, [&ctx, &tree, sup_names = std::move(sup_names),
                           range = std::move(range)] { open_sup(ctx, tree, sup_names, range); });
}

void bind_open_ledger(AppContext& ctx, ListTable& tree, Texts pids, Texts names) {
    bind_row_opener(tree, [&ctx, &tree, pids = std::move(pids), names = std::move(names)] {
        open_ledger(ctx, tree, pids, names);
    });
}

}  // namespace varokan::app
