// The report tabs' cells, totals, marks, notes and chart, and the goods filter.
#include "app/screens/reports/report_tab_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "app/kits/text_format.h"
#include "store/clock.h"
#include "store/money.h"
#include "store/supplier_movement.h"
#include "store/text_fold.h"

namespace varokan::app {

// suppliers_table sets this only when there are rows and every one of them carries the no-supplier
// label.
const char* const SUPPLIER_NOTE =
    "Mallar firmaya mal qəbulu qaiməsi ilə bağlanır — qaimədə firma seçilməyibsə, satış "
    "\"Firma göstərilməyib\" sətrinə düşür.";
// sellers_table sets this when the shop's seller list is empty and no row belongs to a named
// seller.
const char* const SELLER_NOTE =
    "Satıcı siyahısı boşdur. Parametrlər → Bonuslar → \"Satıcılar\" xanasına adları yazın — "
    "kassada hər satışda satıcı seçiləcək.";

namespace {

const char* const REP_DASH = "—";
const char* const REP_TOTAL = "CƏMİ";
const char* const REP_FULL_SHARE = "100%";
// Turnover less profit at or below this counts as no purchase cost.
constexpr double REP_NO_COST = 0.004;
// The label figure is a divisor for the step between labelled days, not a cap on their number;
// days_chart shows the arithmetic.
constexpr std::size_t REP_CHART_MIN_DAYS = 2, REP_CHART_MAX_DAYS = 62, REP_CHART_LABELS = 12;

// A value that is absent or does not read as a number counts as 0, so sums and cells need no
// checks of their own.
double rep_num(const Record& row, const char* key) { return number_of(member(row, key), 0.0); }

// Rounds to the nearest whole number, halves away from zero, so a count held as a double prints
// without decimals.
std::string rep_count(double v) { return std::to_string(static_cast<long long>(std::llround(v))); }

// The share of one row's turnover in the tab's total.
std::string rep_share(const Record& row, double total) { return pct(rep_num(row, "revenue"), total); }

// The base of every share cell in a tab. It must run over the full row set before any cell is
// made, since each row is divided by it.
double rep_total_revenue(const Records& rows) {
    double t = 0;
    for (const Record& r : rows) t += rep_num(r, "revenue");
    return t;
}

// Turnover, purchase total, profit, markup: the money cells every goods-like tab ends with.
void rep_money_cells(Texts& cells, double revenue, double profit) {
    // The purchase total is derived here as turnover less profit and not read from the row, so the
    // three cells agree with each other and with the markup.
    cells.push_back(fmt_money(revenue));
    cells.push_back(fmt_money(revenue - profit));
    cells.push_back(fmt_money(profit));
}

// The money, markup and share cells of a totals record.
Texts rep_totals_tail(const ReportSums& t) {
    // Fits tabs whose last five columns are money, markup and share in that order. The goods tab
    // has a stock column in between and builds its own tail.
    Texts cells;
    rep_money_cells(cells, t.revenue, t.profit);
    cells.push_back(mkp(t.revenue, t.profit));
    cells.push_back(REP_FULL_SHARE);
    return cells;
}

void rep_append(Texts& to, const Texts& more) { to.insert(to.end(), more.begin(), more.end()); }

// Only a boolean true or a nonzero number counts as true; null, a missing value and any text, even
// "true", are false.
bool rep_truthy(const Record& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() != 0;
    return false;
}

// A product key -> quantity map read once: the store's maps are ordered records, whose
// look-up by key walks them.
using QtyMap = std::unordered_map<std::string, double>;
// Anything but an object gives an empty map, so a period without receipts or returns needs no
// special case. Quantities are added, not assigned, so keys that repeat would sum up.
QtyMap rep_qty_map(const Record& map) {
    QtyMap out;
    if (map.is_object())
        for (const auto& [key, qty] : map.items()) out[key] += number_of(qty, 0.0);
    return out;
}

// A quantity of a key's entry when it is there and not zero, else "—".
std::string rep_map_qty(const QtyMap& map, const std::string& key) {
    // Uses find, not operator[], because the map is const and a look-up must not add keys.
    const auto hit = map.find(key);
    return hit == map.end() || hit->second == 0 ? REP_DASH : fmt_qty(hit->second);
}

// The products only returned in the period, as zero goods rows, in the order of `retq`.
Records rep_returned_only(const Records& rows, const Record& retq, const ProductOf& product_of) {
    // goods_table appends these rows after the sold goods, so that a return of something not sold
    // in the period still shows up and is counted in the returned total.
    Records out;
    if (!retq.is_object() || retq.empty()) return out;
    // The keys of the sold goods go into a set first, which keeps the check for each returned key
    // cheap when both lists are long.
    std::unordered_set<std::string> known;
    for (const Record& r : rows) known.insert(text_of(member(r, "pid")));
    for (const auto& [key, qty] : retq.items()) {
        (void)qty;
        if (known.count(key)) continue;
        // An empty product_of is allowed: calling an empty std::function would throw, so every key
        // is then treated as unknown.
        const Record p = product_of ? product_of(key) : Record();
        const bool found = p.is_object();
        const std::string category = found ? text_of(member(p, "category")) : "";
        // An unknown product shows its key as the name. Its stock stays null and not 0, so qal
        // prints a dash and goods_mark cannot call it negative.
        out.push_back(Record{{"pid", key},
                             {"name", found ? text_of(member(p, "name")) : key},
                             {"category", category.empty() ? REP_DASH : category},
                             {"qty", 0},
                             {"stock", found ? member(p, "stock") : Record()},
                             {"unit", found ? text_of(member(p, "unit")) : ""},
                             {"revenue", 0.0},
                             {"cost", 0.0},
                             {"profit", 0.0}});
    }
    return out;
}

}  // namespace

// The zero check keeps the division from printing "inf" or "nan". Example: a = 25 and b = 200 give
// "12.5%".
std::string pct(double a, double b) {
    if (b == 0) return REP_DASH;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f%%", a / b * 100);
    return buf;
}

// Turnover 120 with profit 20 means a cost of 100 and gives "20.0%"; turnover 80 with profit -20
// has the same cost and gives "-20.0%". A zero or negative cost has no meaningful markup and gives
// the dash.
std::string mkp(double revenue, double profit) {
    const double cost = revenue - profit;
    return cost > 0 ? pct(profit, cost) : REP_DASH;
}

std::string mkp(const Record& row) { return mkp(rep_num(row, "revenue"), rep_num(row, "profit")); }

// Only a null stock becomes a dash; a stock of 0 is a real value and is formatted as a quantity,
// unlike the received and returned cells, where 0 is a dash too.
std::string qal(const Record& row) {
    const Record& stock = member(row, "stock");
    return stock.is_null() ? REP_DASH : fmt_qty(stock);
}

// A row gets one mark at most, and negative stock is tested first, so it hides a missing purchase
// price. The test for turnover above 0 matters for the rows of rep_returned_only: their cost is 0
// as well, and without it they would all be marked "nocost".
std::string goods_mark(const Record& row) {
    const Record& stock = member(row, "stock");
    if (!stock.is_null() && number_of(stock, 0.0) < 0) return "neg";
    const double revenue = rep_num(row, "revenue");
    if (revenue > 0 && revenue - rep_num(row, "profit") <= REP_NO_COST) return "nocost";
    return "";
}

// Adds the raw numbers, not the rounded cell texts, so rounding in the cells does not build up in
// the totals.
ReportSums sums(const Records& data) {
    ReportSums t;
    for (const Record& r : data) {
        t.qty += rep_num(r, "qty");
        t.revenue += rep_num(r, "revenue");
        t.profit += rep_num(r, "profit");
    }
    return t;
}

std::string goods_cap_note() {
    return "İlk " + std::to_string(REPORT_GOODS_LIMIT) +
           " məhsul göstərilir — tam siyahı Excel faylındadır.";
}

// Joins sold and returned-only goods into one sequence, builds cells for the first
// REPORT_GOODS_LIMIT of them, then computes the totals over the whole sequence. Cells are pushed
// in the order of the headers, so a column added or moved must change the headers, widths, row
// cells and footer together.
ReportTabTable goods_table(const Records& rows, const Record& recv, const Record& retq,
                           const ProductOf& product_of) {
    // The period's rows are not copied: a year of a large shop has tens of thousands.
    const Records extra = rep_returned_only(rows, retq, product_of);
    const std::size_t count = rows.size() + extra.size();
    // Presents both lists as one without copying: with 3 sold rows and 2 extra ones, at(3) is
    // extra[0]. It holds references, so both lists must outlive its use.
    const auto at = [&](std::size_t i) -> const Record& {
        return i < rows.size() ? rows[i] : extra[i - rows.size()];
    };
    const QtyMap received = rep_qty_map(recv), returned = rep_qty_map(retq);
    // The extra rows have zero turnover, so leaving them out of the base changes nothing.
    const double total = rep_total_revenue(rows);
    ReportTabTable t;
    t.headers = {"№",        "Mal",       "Kateqoriya", "Alınıb", "Satılıb",  "Qaytarılıb",
                 "Dövriyyə", "Alış cəmi", "Mənfəət",    "Qalıq",  "Natsenka", "Ümumi satış payı"};
    t.widths = {1, 5, 3, 1, 1, 1, 2, 2, 2, 1, 1, 2};
    // With 1200 goods, 1000 rows are built and row_cap_note is set below; with exactly 1000 all
    // are shown and no note is needed.
    const std::size_t shown = std::min(count, REPORT_GOODS_LIMIT);
    for (std::size_t i = 0; i < shown; ++i) {
        const Record& r = at(i);
        const std::string pid = text_of(member(r, "pid"));
        Texts cells{std::to_string(i + 1),        text_of(member(r, "name")),
                    text_of(member(r, "category")), rep_map_qty(received, pid),
                    fmt_qty(member(r, "qty")),     rep_map_qty(returned, pid)};
        rep_money_cells(cells, rep_num(r, "revenue"), rep_num(r, "profit"));
        rep_append(cells, {qal(r), mkp(r), rep_share(r, total)});
        t.rows.push_back(std::move(cells));
        t.pids.push_back(pid);
        // Keyed by the position in t.rows, which report_items uses to find the mark again. Rows
        // without a mark get no entry.
        if (std::string mark = goods_mark(r); !mark.empty()) t.marks[i] = std::move(mark);
    }
    ReportSums s = sums(rows);
    double in = 0, back = 0;
    // Runs to count, not shown, so goods beyond the cap still add to the received and returned
    // totals. Only keys that have a row are added: a product received but neither sold nor
    // returned in the period is left out of the received total.
    for (std::size_t i = 0; i < count; ++i) {
        const std::string pid = text_of(member(at(i), "pid"));
        if (auto hit = received.find(pid); hit != received.end()) in += hit->second;
        if (auto hit = returned.find(pid); hit != returned.end()) back += hit->second;
    }
    Texts foot{"", REP_TOTAL, "", fmt_qty(in), fmt_qty(s.qty), fmt_qty(back)};
    rep_money_cells(foot, s.revenue, s.profit);
    // The empty cell stands under the stock column, which is not totalled; it keeps the markup and
    // share under their own titles.
    rep_append(foot, {"", mkp(s.revenue, s.profit), REP_FULL_SHARE});
    t.total = std::move(foot);
    t.row_cap_note = count > REPORT_GOODS_LIMIT;
    return t;
}

// Two leading cells plus the five of rep_totals_tail fill the seven columns, and the body rows
// follow the same order. No row cap applies here.
ReportTabTable categories_table(const Records& data) {
    const double total = rep_total_revenue(data);
    ReportTabTable t;
    t.headers = {"Kateqoriya", "Satılıb",  "Dövriyyə",        "Alış cəmi",
                 "Mənfəət",    "Natsenka", "Ümumi satış payı"};
    t.widths = {4, 1, 2, 2, 2, 1, 2};
    for (const Record& r : data) {
        Texts cells{text_of(member(r, "category")), fmt_qty(member(r, "qty"))};
        rep_money_cells(cells, rep_num(r, "revenue"), rep_num(r, "profit"));
        rep_append(cells, {mkp(r), rep_share(r, total)});
        t.rows.push_back(std::move(cells));
    }
    // The footer's markup comes from the summed turnover and profit, not from an average of the
    // rows' percentages.
    const ReportSums s = sums(data);
    Texts foot{REP_TOTAL, fmt_qty(s.qty)};
    rep_append(foot, rep_totals_tail(s));
    t.total = std::move(foot);
    return t;
}

ReportTabTable suppliers_table(const Records& data) {
    const double total = rep_total_revenue(data);
    ReportTabTable t;
    t.headers = {"Firma",   "Mal növü", "Satılıb",         "Dövriyyə", "Alış cəmi",
                 "Mənfəət", "Natsenka", "Ümumi satış payı"};
    t.widths = {4, 1, 1, 2, 2, 2, 1, 2};
    double items = 0;
    // Starts false for an empty period, so the note about missing suppliers does not appear when
    // there is simply nothing to show.
    bool all_unknown = !data.empty();
    for (const Record& r : data) {
        const std::string supplier = text_of(member(r, "supplier"));
        Texts cells{supplier, rep_count(rep_num(r, "items")), fmt_qty(member(r, "qty"))};
        rep_money_cells(cells, rep_num(r, "revenue"), rep_num(r, "profit"));
        rep_append(cells, {mkp(r), rep_share(r, total)});
        t.rows.push_back(std::move(cells));
        // Pushed once for each row, so a row's position also finds its supplier's name without
        // reading the cell text back.
        t.suppliers.push_back(supplier);
        items += rep_num(r, "items");
        // Stays true only while each supplier so far equals the label; a single real supplier
        // turns the note off.
        all_unknown = all_unknown && supplier == NO_SUPPLIER_LABEL;
    }
    const ReportSums s = sums(data);
    Texts foot{REP_TOTAL, rep_count(items), fmt_qty(s.qty)};
    rep_append(foot, rep_totals_tail(s));
    t.total = std::move(foot);
    if (all_unknown) t.note = SUPPLIER_NOTE;
    return t;
}

// Leaves the total unset, so report_items adds no totals row for this tab.
ReportTabTable sellers_table(const Records& data, bool seller_list_empty) {
    ReportTabTable t;
    t.headers = {"Satıcı", "Çek", "Dövriyyə", "Endirim", "Mənfəət", "Bonus", "Qaytarma"};
    t.widths = {4, 1, 2, 2, 2, 2, 2};
    bool named = false;
    for (const Record& r : data) {
        // Zero bonus and zero refunds become dashes. The refund cell is decided by the number of
        // refunds, not their sum, and shows the sum followed by the count in brackets.
        const double bonus = rep_num(r, "bonus"), refunds = rep_num(r, "refund_count");
        t.rows.push_back(Texts{
            text_of(member(r, "seller")), rep_count(rep_num(r, "sales_count")),
            fmt_money(rep_num(r, "revenue")), fmt_money(rep_num(r, "discount")),
            fmt_money(rep_num(r, "profit")), bonus != 0 ? fmt_money(bonus) : REP_DASH,
            refunds != 0 ? fmt_money(rep_num(r, "refund_total")) + " (" + rep_count(refunds) + ")"
                         : REP_DASH});
        // A true "none" flag marks a row that belongs to no seller; one row without it is enough
        // to suppress the note.
        named = named || !rep_truthy(member(r, "none"));
    }
    if (seller_list_empty && !named) t.note = SELLER_NOTE;
    return t;
}

// Has no totals row either. Unlike the sellers tab, the refund cell is always written out, so a
// cashier without refunds shows a zero sum and "(0)".
ReportTabTable cashiers_table(const Records& data) {
    ReportTabTable t;
    t.headers = {"Kassir", "Satış", "Dövriyyə", "Endirim", "Qaytarma"};
    t.widths = {4, 1, 2, 2, 2};
    for (const Record& r : data)
        t.rows.push_back(Texts{text_of(member(r, "cashier")), rep_count(rep_num(r, "sales_count")),
                               fmt_money(rep_num(r, "revenue")), fmt_money(rep_num(r, "discount")),
                               fmt_money(rep_num(r, "refund_total")) + " (" +
                                   rep_count(rep_num(r, "refund_count")) + ")"});
    return t;
}

namespace {

// The days chart: each day's turnover, the day as dd.mm on every step-th day.
std::optional<ReportChart> days_chart(const Records& data) {
    const std::size_t n = data.size();
    // Both limits are included: 2 and 62 days get a chart, 1 and 63 do not.
    if (n < REP_CHART_MIN_DAYS || n > REP_CHART_MAX_DAYS) return std::nullopt;
    // Whole-number division: 62 days give step 5 and labels on days 0, 5 up to 60, 13 in all,
    // while 23 days give step 1 and label every day. The max keeps the step at 1 for fewer than 12
    // days, where 0 would break the remainder below.
    const std::size_t step = std::max<std::size_t>(1, n / REP_CHART_LABELS);
    ReportChart chart;
    for (std::size_t i = 0; i < n; ++i) {
        chart.values.push_back(rep_num(data[i], "revenue"));
        const std::string day = dmy_text(text_of(member(data[i], "date")));
        // Unlabelled days get an empty text and are not skipped, so labels and values stay the
        // same length. The first five characters of "01.09.2026" are "01.09"; a shorter text is
        // taken whole.
        chart.labels.push_back(i % step == 0 ? day.substr(0, 5) : "");
    }
    return chart;
}

}  // namespace

// Whether the gift-card columns are needed is known only after all days are read, so the loop
// builds six cells a row and gathers the sums, and the two extra columns are added afterwards. The
// order of the days is taken from the data as given, for the table and the chart alike.
ReportTabTable days_table(const Records& data) {
    ReportTabTable t;
    t.headers = {"Tarix", "Satış", "Dövriyyə", "Endirim", "Mənfəət", "Natsenka"};
    t.widths = {2, 1, 2, 2, 2, 1};
    bool gifts = false;
    double count = 0, revenue = 0, discount = 0, profit = 0, sold = 0, paid = 0;
    for (const Record& r : data) {
        t.rows.push_back(Texts{dmy_text(text_of(member(r, "date"))),
                               rep_count(rep_num(r, "sales_count")), fmt_money(rep_num(r, "revenue")),
                               fmt_money(rep_num(r, "discount")), fmt_money(rep_num(r, "profit")), mkp(r)});
        count += rep_num(r, "sales_count");
        revenue += rep_num(r, "revenue");
        discount += rep_num(r, "discount");
        profit += rep_num(r, "profit");
        sold += rep_num(r, "gift_sold");
        paid += rep_num(r, "gift_paid");
        // Each day is tested by itself, since amounts of opposite sign could cancel out in the
        // sums and hide the columns.
        gifts = gifts || rep_num(r, "gift_sold") != 0 || rep_num(r, "gift_paid") != 0;
    }
    Texts foot{REP_TOTAL,
               rep_count(count),
               fmt_money(revenue),
               fmt_money(discount),
               fmt_money(profit),
               mkp(revenue, profit)};
    // Headers, widths, every body row and the footer each grow by two here; missing one of them
    // would put the columns out of step.
    if (gifts) {
        rep_append(t.headers, {"Hədiyyə kartı satışı", "Kartla ödənilib"});
        t.widths.insert(t.widths.end(), {2, 2});
        for (std::size_t i = 0; i < data.size(); ++i)
            rep_append(t.rows[i],
                   {fmt_money(rep_num(data[i], "gift_sold")), fmt_money(rep_num(data[i], "gift_paid"))});
        rep_append(foot, {fmt_money(sold), fmt_money(paid)});
    }
    t.total = std::move(foot);
    t.chart = days_chart(data);
    return t;
}

// The row ids are positions in table.rows, so the same number finds the entry in marks and, on the
// tabs that fill them, in pids or suppliers. The totals row has a text id and does not shift the
// numbering.
std::vector<TableRow> report_items(const ReportTabTable& table) {
    std::vector<TableRow> items;
    items.reserve(table.rows.size() + 1);
    if (table.total) items.push_back(TableRow{"total", Record(*table.total), {"total"}});
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        TableRow row{std::to_string(i), Record(table.rows[i]), {}};
        if (auto hit = table.marks.find(i); hit != table.marks.end()) row.tags = {hit->second};
        items.push_back(std::move(row));
    }
    return items;
}

namespace {

bool rep_has_tag(const TableRow& row, const std::string& tag) {
    return std::find(row.tags.begin(), row.tags.end(), tag) != row.tags.end();
}

// A short row or values that are not an array give an empty text, so the filter can read its cells
// without checking the shape.
std::string rep_cell(const TableRow& row, std::size_t i) {
    return row.values.is_array() && row.values.size() > i ? text_of(row.values[i]) : "";
}

}  // namespace

// The two folded lists run parallel to items_, with an entry for the totals row too, so that one
// index serves all three. The body reads items_ because the parameter has already been moved from.
GoodsFilter::GoodsFilter(std::vector<TableRow> items) : items_(std::move(items)) {
    names_.reserve(items_.size());
    categories_.reserve(items_.size());
    for (const TableRow& row : items_) {
        names_.push_back(fold_name(Record(rep_cell(row, 1))));
        categories_.push_back(fold_name(Record(rep_cell(row, 2))));
    }
}

// Returns copies that keep their original ids, so a row picked in the filtered table still leads
// to the right product key. The totals row passes unchanged: it keeps the figures of the whole
// period, not those of the rows kept.
std::vector<TableRow> GoodsFilter::kept(const std::string& text, const std::string& mode) const {
    const std::string q = pylower(trim(text));
    const NameQuery query(q);
    std::vector<TableRow> out;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const TableRow& row = items_[i];
        if (row.iid != "total") {
            // A match in either the name or the category is enough; an empty query skips the
            // search and leaves only the mode to decide.
            if (!q.empty() && !query.finds(names_[i]) && !query.finds(categories_[i])) continue;
            const bool neg = rep_has_tag(row, "neg");
            if (mode == GOODS_NEGATIVE && !neg) continue;
            // Any mode other than the first two choices acts as "not negative". Rows marked
            // "nocost" count as not negative.
            if (mode != GOODS_ALL && mode != GOODS_NEGATIVE && neg) continue;
        }
        out.push_back(row);
    }
    return out;
}

namespace {

// Compares whole titles exactly, including case.
bool rep_title_in(const std::string& title, std::initializer_list<const char*> titles) {
    for (const char* t : titles)
        if (title == t) return true;
    return false;
}

// Names sit left, counts and percentages are centred, and everything else, chiefly money, goes
// right. A title renamed in a table function must be renamed here too, or its column falls to the
// right-aligned default.
std::string rep_anchor_of(const std::string& title) {
    if (rep_title_in(title, {"Mal", "#", "Məhsul", "Kateqoriya", "Saat", "№", "Kassir", "Firma",
                         "Tarix", "Satıcı"}))
        return "w";
    if (rep_title_in(title, {"Mal növü", "Qalıq", "Ümumi satış payı", "Satılıb", "Qaytarılıb",
                         "Natsenka", "Alınıb", "Satış", "Çek", "Satış sayı"}))
        return "center";
    return "e";
}

}  // namespace

ColumnDefs report_columns(const ReportTabTable& table) {
    ColumnDefs cols;
    for (std::size_t i = 0; i < table.headers.size(); ++i) {
        const std::string& title = table.headers[i];
        // A column without a width counts as one unit, so a short widths list cannot be read past
        // its end.
        const int units = i < table.widths.size() ? table.widths[i] : 1;
        // The number in the key is the column's position, counting "№": on the goods tab the keys
        // run "n", "c1", "c2". A width of 5 units gives 350 px. Only the listed name columns
        // stretch.
        cols.push_back(ColumnDef{title == "№" ? "n" : "c" + std::to_string(i), title,
                                 std::max(50, 70 * units), rep_anchor_of(title),
                                 rep_title_in(title, {"Mal", "Məhsul", "Kateqoriya", "Firma",
                                                  "Satıcı", "Kassir"})});
    }
    return cols;
}

}  // namespace varokan::app
