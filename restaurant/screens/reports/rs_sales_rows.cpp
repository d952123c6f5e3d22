/*
 * Shapes one sales report record into the cards, the table of a tab and the sheets of the
 * workbook. Tables and cards get formatted text, while the sheets keep figures as numbers for
 * Excel to calculate with. Dishes and categories share one table builder, and waiters, hours and
 * halls share another. No state is kept and no widget is touched; callers pass the report and the
 * target each time.
 */
#include "restaurant/screens/reports/rs_sales_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "restaurant/restaurant_look.h"
#include "store/money.h"
#include "store/quantity_text.h"

namespace varokan::restaurant {

namespace {

double sales_figure(const Record& r, const char* key) { return number_of(member(r, key)); }

// Copies the list into the caller's `holder` and returns that same object, so the holder must
// outlive the result. The next call with the same holder replaces its contents. A member that is
// no array gives an empty list.
const Records& list_of(const Record& report, const char* key, Records& holder) {
    const Record& list = member(report, key);
    holder.clear();
    if (list.is_array())
        for (const Record& r : list) holder.push_back(r);
    return holder;
}

std::string whole_percent(double v) {
    char out[32];
    std::snprintf(out, sizeof out, "%.0f%%", v);
    return out;
}

// A count as a bare whole number, whatever number type the store sent (3.0 is "3", none is "0").
std::string whole_number(double v) { return std::to_string(std::llround(v)); }

std::string one_decimal_percent(double v) {
    char out[32];
    std::snprintf(out, sizeof out, "%.1f%%", v);
    return out;
}

// The tab's list in the report and the heading of its name column.
const char* tab_list(const std::string& tab) {
    if (tab == "Kateqoriyalar") return "categories";
    if (tab == "Ofisiantlar") return "waiters";
    if (tab == "Saatlar") return "hours";
    if (tab == "Zallar") return "halls";
    return "dishes";
}

// Builds the table for both dishes and categories; `dishes` only adds the category column. Cells
// are matched to columns by position, so the values below must be pushed in the order the columns
// were added, and a new column needs a change in both places.
RsSalesTab dish_tab(const Record& report, bool dishes, double target) {
    RsSalesTab tab;
    tab.columns.push_back({"name", dishes ? "Yemək" : "Kateqoriya", 220, "w", true});
    if (dishes) tab.columns.push_back({"cat", "Kateqoriya", 130, "w", false});
    for (const auto& [id, head, width] : std::vector<std::tuple<const char*, const char*, int>>{
             {"qty", "Say", 70}, {"net", "Satış", 100}, {"cost", "Maya", 100},
             {"profit", "Mənfəət", 100}, {"fc", "FC", 64}, {"share", "Pay", 70}})
        tab.columns.push_back({id, head, width, "e", false});
    // Shares are taken of the report's own net total, not of the sum of the rows: 250 out of 1000
    // shows "25.0%".
    const double total_net = sales_figure(report, "net");
    Records list;
    list_of(report, dishes ? "dishes" : "categories", list);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Record& r = list[i];
        // A null food cost means there is no figure, which differs from 0: it shows a dash and
        // leaves the row without a tag.
        const Record& fc = member(r, "fc");
        const double cost = sales_figure(r, "cost");
        Record values = Record::array({field(r, "name")});
        if (dishes) values.push_back(field(r, "category"));
        // Rounding to three places drops the noise of added fractions, such as
        // 0.30000000000000004.
        values.push_back(fmt_qty(py_round(sales_figure(r, "qty"), 3)));
        values.push_back(fmt_money(sales_figure(r, "net")));
        values.push_back(cost == 0 ? "\u2014" : fmt_money(cost));
        values.push_back(fmt_money(sales_figure(r, "profit")));
        values.push_back(fc.is_null() ? "\u2014" : whole_percent(number_of(fc)));
        // With no net sales there is nothing to divide by, so the share stays empty.
        values.push_back(total_net == 0 ? "" : one_decimal_percent(sales_figure(r, "net") / total_net * 100));
        Texts tags;
        // The higher limit is tested first, because a value above it is above the target too. With
        // a target of 30, a food cost of 30 gets no tag, 35 and 40 are amber and 41 is red. The
        // unrounded value decides, so 30.4 shows as "30%" and is still amber.
        if (!fc.is_null() && number_of(fc) > target + 10)
            tags = {"red"};
        else if (!fc.is_null() && number_of(fc) > target)
            tags = {"amber"};
        // The row's id is its place in the list, so two rows with the same name still have
        // different ids.
        tab.rows.push_back({std::to_string(i), values, tags});
    }
    tab.info = "Satış \u2014 endirimdən sonra, xidmət haqqısız  \u00b7  maya \u2014 satış anındakı reseptlə";
    return tab;
}

RsSalesTab group_tab(const Record& report, const std::string& label) {
    RsSalesTab tab;
    const std::string head = label == "Saatlar" ? "Saat" : label == "Zallar" ? "Zal" : "Ofisiant";
    tab.columns = {{"name", head, 160, "w", false},
                   {"orders", "Hesab", 70, "e", false},
                   {"guests", "Qonaq", 70, "e", false},
                   {"total", "Cəmi", 110, "e", false},
                   {"bar", "", 260, "w", true}};
    Records list;
    list_of(report, tab_list(label), list);
    double top = 0;
    // The largest total sets the scale and gets the full bar. Starting from 0 means that a list
    // without positive totals leaves `top` at 0, and then no bars are drawn.
    for (const Record& r : list) top = std::max(top, sales_figure(r, "total"));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Record& r = list[i];
        tab.rows.push_back({std::to_string(i),
                            Record::array({field(r, "name"), whole_number(sales_figure(r, "orders")),
                                           whole_number(sales_figure(r, "guests")),
                                           fmt_money(sales_figure(r, "total")),
                                           rs_bar(sales_figure(r, "total"), top)}),
                            {}});
    }
    tab.info = "Cəmi \u2014 xidmət haqqı daxil, hesab bağlanan vaxta görə";
    return tab;
}

// Keeps null as null, so that a food cost which could not be given does not turn into 0 in the
// workbook.
Record fc_cell(const Record& fc) { return fc.is_null() ? Record(nullptr) : Record(number_of(fc)); }

}  // namespace

// Uses the same limits as the row tags in `dish_tab`, so a change to one must be made in the
// other. With a target of 30, the card is sage at 30, ochre at 35 and brick at 41; an empty string
// leaves the normal text colour.
std::string rs_fc_color(const Record& fc, double target) {
    if (fc.is_null()) return "";
    const double v = number_of(fc);
    if (v > target + 10) return BRICK;
    if (v > target) return OCHRE;
    return SAGE;
}

std::vector<RsStat> rs_sales_cards(const Record& report, double target) {
    const Record& fc = member(report, "fc");
    const double profit = sales_figure(report, "profit");
    // Only a profit above zero is coloured; zero or a loss keeps the normal text colour.
    return {{fmt_money(sales_figure(report, "total")), "dövriyyə", ""},
            {fmt_qty(sales_figure(report, "orders")), "hesab", ""},
            {fmt_qty(sales_figure(report, "guests")), "qonaq", ""},
            {fmt_money(profit), "mənfəət (maya ilə)", profit > 0 ? SAGE : ""},
            {fc.is_null() ? "\u2014" : whole_percent(number_of(fc)),
             "food cost (hədəf " + fmt_qty(target) + "%)", rs_fc_color(fc, target)}};
}

std::string rs_bar(double value, double top, int length) {
    // Also keeps the division below away from a `top` of zero.
    if (top <= 0 || value <= 0) return "";
    // With a length of 20, a value of 50 against a top of 200 gives 5 blocks. A value of 2 gives
    // 0.2, which rounds to 0 and is raised to 1, so a small positive amount stays visible. In the
    // default rounding mode `nearbyint` takes halves to the even number, so 2.5 becomes 2;
    // `lround` then only converts.
    const long n = std::max(1L, std::lround(std::nearbyint(value / top * length)));
    std::string out;
    for (long i = 0; i < n; ++i) out += "\u2588";
    return out;
}

RsSalesTab rs_sales_tab(const Record& report, const std::string& tab, double target) {
    if (tab == "Yeməklər" || tab == "Kateqoriyalar") return dish_tab(report, tab == "Yeməklər", target);
    return group_tab(report, tab);
}

std::vector<RsSheet> rs_sales_sheets(const Record& report) {
    std::vector<RsSheet> sheets;
    RsSheet summary{"Xülasə", {"Göstərici", "Dəyər"}, {}, {1}};
    for (const auto& [label, key] : std::vector<std::pair<const char*, const char*>>{
             {"Dövriyyə (xidmət daxil)", "total"},
             {"Yeməklərin satışı (endirimdən sonra)", "net"},
             {"Endirim", "discount"},
             {"Xidmət haqqı", "service"},
             {"Maya", "cost"},
             {"Mənfəət", "profit"},
             {"Food cost %", "fc"},
             {"Hesab", "orders"},
             {"Qonaq", "guests"},
             {"Nağd", "cash"},
             {"Kart", "card"},
             {"Qaytarılan çek", "refund_count"},
             {"Qaytarılan məbləğ", "refund_total"}})
        summary.rows.push_back({label, std::string(key) == "fc" ? fc_cell(member(report, "fc"))
                                                                : Record(sales_figure(report, key))});
    sheets.push_back(std::move(summary));
    // One holder serves all the lists below. Each `list_of` call clears it, so a loop must be done
    // with its rows before the next call.
    Records list;
    // The last braces are the money columns counted from 0: sales, cost and profit. A column
    // inserted before them shifts these positions, and here as in the other sheets the row values
    // must follow the header order.
    RsSheet dishes{"Yeməklər", {"Yemək", "Kateqoriya", "Say", "Satış", "Maya", "Mənfəət", "FC %"}, {}, {3, 4, 5}};
    for (const Record& r : list_of(report, "dishes", list))
        dishes.rows.push_back({field(r, "name"), field(r, "category"), py_round(sales_figure(r, "qty"), 3),
                               sales_figure(r, "net"), sales_figure(r, "cost"), sales_figure(r, "profit"),
                               fc_cell(member(r, "fc"))});
    sheets.push_back(std::move(dishes));
    RsSheet cats{"Kateqoriyalar", {"Kateqoriya", "Say", "Satış", "Maya", "Mənfəət", "FC %"}, {}, {2, 3, 4}};
    for (const Record& r : list_of(report, "categories", list))
        cats.rows.push_back({field(r, "name"), py_round(sales_figure(r, "qty"), 3), sales_figure(r, "net"),
                             sales_figure(r, "cost"), sales_figure(r, "profit"), fc_cell(member(r, "fc"))});
    sheets.push_back(std::move(cats));
    // These three lists have the same fields, so one loop writes them. Bills and guests go in as
    // numbers here, while the table on screen shows them as text.
    for (const auto& [name, key] : std::vector<std::pair<const char*, const char*>>{
             {"Ofisiantlar", "waiters"}, {"Saatlar", "hours"}, {"Zallar", "halls"}}) {
        RsSheet sheet{name, {"Ad", "Hesab", "Qonaq", "Cəmi"}, {}, {3}};
        for (const Record& r : list_of(report, key, list))
            sheet.rows.push_back({field(r, "name"), sales_figure(r, "orders"), sales_figure(r, "guests"),
                                  sales_figure(r, "total")});
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

}  // namespace varokan::restaurant
