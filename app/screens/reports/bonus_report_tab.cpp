#include "app/screens/reports/bonus_report_tab.h"

#include <algorithm>
#include <exception>

#include "app/app_context.h"
#include "app/kits/text_format.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "store/money.h"
#include "store/store_interface.h"
#include "ui/fonts.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollbar.h"

namespace varokan::app {

namespace {

constexpr const char* BONUS_TOTAL = "CƏMİ";
constexpr const char* BONUS_TOTAL_TAG = "total";
// Pixels per share of the width at scale 1 before the table knows its own width; then the
// columns share it by their weights.
constexpr int BONUS_WIDTH_UNIT = 60;
// The seller table is as high as its rows up to this many, then scrolls; the customer
// table takes the rest of the card.
constexpr int SELLER_ROWS_SHOWN = 8;

std::string count_text(double n) { return std::to_string(static_cast<long long>(n)); }

ColumnDefs bonus_columns(const BonusBlock& block) {
    ColumnDefs cols;
    for (size_t i = 0; i < block.headers.size(); ++i)
        cols.push_back({"b" + std::to_string(i), block.headers[i],
                        block.widths[i] * BONUS_WIDTH_UNIT, "w", true});
    return cols;
}

std::vector<TableRow> bonus_table_rows(const BonusBlock& block) {
    std::vector<TableRow> out;
    out.reserve(block.rows.size());
    for (size_t r = 0; r < block.rows.size(); ++r) {
        TableRow row{std::to_string(r), Record::array(), {}};
        for (const std::string& cell : block.rows[r]) row.values.push_back(cell);
        // Only the last row can be the totals row: a seller named "CƏMİ" stays plain.
        if (r + 1 == block.rows.size() && !block.rows[r].empty() && block.rows[r][0] == BONUS_TOTAL)
            row.tags.push_back(BONUS_TOTAL_TAG);
        out.push_back(std::move(row));
    }
    return out;
}

// The columns keep their shares of the table's width whatever its size, as a grid of
// weighted columns would.
void keep_column_shares(ListTable& tree, const BonusBlock& block) {
    int total = 0;
    for (int w : block.widths) total += w;
    if (total <= 0) return;
    tree.bind(
        "<Configure>",
        [&tree, widths = block.widths, total](const ui::Event& e) {
            int left = e.width;
            for (size_t i = 0; i < widths.size(); ++i) {
                const int w = i + 1 == widths.size() ? left : e.width * widths[i] / total;
                left -= w;
                tree.call("column", {"b" + std::to_string(i), "-width", std::max(w, 1)});
            }
            return ui::Flow::Go;
        },
        true);
}

// A table whose rows all fit needs no scroll bar, and without it the table is no higher
// than its rows.
void drop_scrollbar(ui::Widget* frame) {
    for (const auto& child : frame->children())
        if (dynamic_cast<ui::Scrollbar*>(child.get())) child->grid_remove();
}

ui::Label* muted_label(AppContext& ctx, ui::Widget* parent, const std::string& text, int size) {
    return parent->make<ui::Label>(Record{{"text", text},
                                          {"font", font_spec(size)},
                                          {"text_color", ctx.look()._muted()},
                                          {"anchor", "w"}});
}

// One block into `parent`: title, note, then the table or the empty text.
void draw_bonus_block(AppContext& ctx, ui::Widget* parent, const BonusBlock& block,
                      bool fill_rest) {
    Look& look = ctx.look();
    parent
        ->make<ui::Label>(Record{{"text", block.title},
                                 {"font", font_spec(15, true)},
                                 {"text_color", look._text()},
                                 {"anchor", "w"}})
        ->pack(Record{
            {"anchor", "w"}, {"padx", Record::array({16, 0})}, {"pady", Record::array({16, 0})}});
    if (!block.note.empty())
        muted_label(ctx, parent, block.note, 11)
            ->pack(Record{{"anchor", "w"}, {"padx", Record::array({16, 0})}});
    if (block.rows.empty()) {
        muted_label(ctx, parent, block.empty, 13)->pack(Record{{"pady", 20}});
        return;
    }
    auto [frame, tree] = ctx.tables()._fast_table(parent, bonus_columns(block), "none");
    if (!fill_rest) {
        tree->call(
            "configure",
            {"-height", static_cast<int>(std::min<size_t>(block.rows.size(), SELLER_ROWS_SHOWN))});
        if (block.rows.size() <= SELLER_ROWS_SHOWN) drop_scrollbar(frame);
    }
    keep_column_shares(*tree, block);
    frame->pack(Record{{"fill", fill_rest ? "both" : "x"},
                       {"expand", fill_rest},
                       {"padx", 16},
                       {"pady", Record::array({8, 8})}});
    tree->call("tag", {"configure", BONUS_TOTAL_TAG, "-font",
                       ui::tk_font(ui::FontSpec{"Segoe UI", 11, true}, 1.0)});
    TableKit::_tree_fill(*tree, bonus_table_rows(block));
}

}  // namespace

std::string bonus_percent_text(double pct) { return fmt_qty(pct); }

BonusBlock seller_bonus_block(const Records& sellers, double cashier_pct) {
    BonusBlock b;
    b.title = "👤  Satıcı bonusu";
    b.note = "Hazırkı faiz: " + bonus_percent_text(cashier_pct) +
             "% — faiz dəyişəndə köhnə satışların bonusu dəyişmir";
    b.headers = {"Satıcı", "Satış", "Dövriyyə", "Bonus"};
    b.widths = {4, 1, 2, 2};
    b.empty = "Bu dövrdə satıcı seçilmiş satış yoxdur";
    double count = 0, revenue = 0, bonus = 0;
    for (const Record& s : sellers) {
        b.rows.push_back({text_of(member(s, "seller")),
                          count_text(number_of(member(s, "sales_count"))),
                          fmt_money(member(s, "revenue")), fmt_money(member(s, "bonus"))});
        count += number_of(member(s, "sales_count"));
        revenue += number_of(member(s, "revenue"));
        bonus += number_of(member(s, "bonus"));
    }
    if (!b.rows.empty())
        b.rows.push_back({BONUS_TOTAL, count_text(count), fmt_money(revenue), fmt_money(bonus)});
    return b;
}

BonusBlock customer_bonus_block(const Records& customers, const Record& settings) {
    BonusBlock b;
    b.title = "🎁  Alıcı bonusu";
    b.note = "Hazırkı faiz: " + bonus_percent_text(number_of(member(settings, "customer_pct"))) +
             "%, minimum çek: " + fmt_money(number_of(member(settings, "customer_min"))) +
             ". Balans — müştərinin bu günə olan bonusudur.";
    b.headers = {"Müştəri", "Telefon", "Alış", "Ödəyib", "Qazanıb", "İstifadə edib", "Balans"};
    b.widths = {3, 2, 1, 2, 2, 2, 2};
    b.empty = "Bu dövrdə müştəri seçilmiş satış yoxdur";
    double count = 0, spent = 0, earned = 0, used = 0;
    for (const Record& c : customers) {
        const std::string phone = text_of(member(c, "phone"));
        b.rows.push_back({text_of(member(c, "name")), phone.empty() ? "—" : phone,
                          count_text(number_of(member(c, "sales_count"))),
                          fmt_money(member(c, "spent")), fmt_money(member(c, "earned")),
                          fmt_money(member(c, "used")), fmt_money(member(c, "balance"))});
        count += number_of(member(c, "sales_count"));
        spent += number_of(member(c, "spent"));
        earned += number_of(member(c, "earned"));
        used += number_of(member(c, "used"));
    }
    // The balance is each customer's bonus today, not a figure of the period: not summed.
    if (!b.rows.empty())
        b.rows.push_back({BONUS_TOTAL, "", count_text(count), fmt_money(spent), fmt_money(earned),
                          fmt_money(used), ""});
    return b;
}

void _render_bonus_report(AppContext& ctx, ui::Widget* rep_table, const ReportRange& range) {
    StoreInterface* store = ctx.shop_store();
    if (!store || !rep_table) return;
    const Records sellers = store->report_sellers(range.start, range.end);
    const double cashier_pct = store->cashier_bonus_pct();
    draw_bonus_block(ctx, rep_table, seller_bonus_block(sellers, cashier_pct), false);
    const Records customers = store->report_customer_bonus(range.start, range.end);
    const Record settings = store->bonus_settings();
    draw_bonus_block(ctx, rep_table, customer_bonus_block(customers, settings), true);
    rep_table->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"height", 8}})
        ->pack(Record{{"fill", "x"}});
}

}  // namespace varokan::app
