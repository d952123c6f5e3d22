// What one supplier delivered and how it sold; whose goods sell best.
#include "store/smart_reports/supplier_reports.h"

#include <algorithm>
#include <map>

#include "store/data_store.h"
#include "store/text_fold.h"

namespace varokan::smart {
namespace {

// The first letter in upper case and the rest in lower case ("son 30 gün" → "Son 30 gün").
std::string sentence_case(const std::string& text) {
    // Returns before next_code_point is asked to read a character that is not there.
    if (text.empty()) return text;
    size_t next = 0;
    // Moves `next` past the whole first character. A letter such as "ş" takes two bytes in UTF-8,
    // and cutting after one would split it between the two calls below.
    next_code_point(text, next);
    return pyupper(text.substr(0, next)) + pylower(text.substr(next));
}

// A supplier's product as it stands now; a product no longer present has no name, stock 0
// and cost 0.
struct ProductNow {
    std::string name;
    double stock = 0, cost = 0;
};

// Numeric columns of rep_firm after "Mal", with their decimals.
constexpr int FIRM_DECIMALS[] = {3, 2, 3, 2, 2, 3, 2};
// An index into the full row, where 0 is "Mal", so 4 is "Satış ₼". It is one more than that
// column's place in FIRM_DECIMALS, which leaves the name out.
constexpr size_t FIRM_SALES_COLUMN = 4;

// Adds up the finished rows column by column, c + 1 stepping over the name. It has to run before
// the totals row joins the table, and a new numeric column needs its entry in FIRM_DECIMALS to get
// a total.
SmartRow firm_totals(const std::vector<SmartRow>& rows) {
    SmartRow total{"CƏMİ"};
    for (size_t c = 0; c < std::size(FIRM_DECIMALS); ++c)
        total.push_back(_r(column_sum(rows, c + 1), FIRM_DECIMALS[c]));
    return total;
}

// The balance is read by supplier alone, without the period, so its figures need not match the
// table above it. The sentence in `reading` is kept in both outcomes because it explains the sales
// column.
std::string firm_note(DataStore& st, const NamedParty& sup) {
    const std::string reading = "Satış — bu malların həmin dövrdəki bütün satışıdır.";
    try {
        const Record b = st.supplier_balance(sup.id);
        return "Firmadan cəmi alınıb: " + note_amount(b["purchases"]) +
               " ₼ · ödənilib: " + note_amount(b["paid"]) +
               " ₼ · borc: " + note_amount(b["debt"]) + " ₼  ·  " + reading;
    } catch (const std::exception&) {
        // The table stands without the balance.
        return reading;
    }
}

}  // namespace

SmartResult rep_firm(DataStore& st, const std::string& q, const NamedParty& sup) {
    const SmartPeriod period = parse_period(q, "all");
    // The order of the arguments follows the placeholders in `received`: the supplier first, then
    // whatever bounds _between adds for the receipts' period.
    Params args{sup.id};
    const std::string received =
        " FROM receipt_items ri JOIN receipts r ON r.id = ri.receipt_id "
        "WHERE r.status = 'completed' AND r.supplier_id = ?" +
        _between("r.created_at", period, args);
    // Lines without a product id share the one NULL group and appear as a single row under the
    // greatest of their names. A line with no stored total counts as quantity times cost.
    const auto goods = _q(st,
                          "SELECT NULLIF(ri.product_id, ''), MAX(ri.name), SUM(ri.quantity), "
                          "SUM(COALESCE(ri.total, ri.quantity * ri.cost))" +
                              received + " GROUP BY 1 ORDER BY 1",
                          args);
    SmartResult res;
    // With nothing received there is nothing to match, so the table keeps its title and one
    // heading, has no rows, and the note gives the reason.
    if (goods.empty()) {
        res.title = sup.name + " — " + period.name;
        res.cols = {"Mal"};
        res.note = sentence_case(period.name) + " bu firmadan mal qəbulu yoxdur.";
        return res;
    }
    // The supplier's goods are read by a subquery, not as one placeholder per product: the
    // database takes at most 999 placeholders in one statement.
    const std::string ids =
        "SELECT ri.product_id" + received + " AND COALESCE(ri.product_id, '') <> ''";
    // `ids` stands before the sales' date condition in the statement, so its arguments have to
    // stay in front.
    Params sale_args = args;  // the receipts' own arguments, then the sales' period
    std::map<std::string, SmartRow> sold;
    for (SmartRow& row :
         _q(st,
            std::string("SELECT i.product_id, SUM(i.quantity), SUM(") + REV + "), SUM(" + REV +
                ") - SUM(" + COST + ") FROM " + SRC +
                " WHERE s.status = 'completed' AND i.product_id IN (" + ids + ")" +
                _between("s.created_at", period, sale_args) + " GROUP BY i.product_id",
            sale_args))
        sold[text_of(row[0])] = std::move(row);
    std::map<std::string, ProductNow> now;
    for (const SmartRow& row :
         _q(st, "SELECT id, name, stock, cost FROM products WHERE id IN (" + ids + ")", args))
        now[text_of(row[0])] = {text_of(row[1]), number_of(row[2]), number_of(row[3])};

    // As wide as a row of the sales query, so that cells 1 to 3 can be read for a product that
    // sold nothing in the period.
    const SmartRow no_sales(4);
    for (const SmartRow& g : goods) {
        // The group without a product id has a null key and is sent straight to end() in both
        // maps: it gets no sales and a stock of 0.
        const auto s = g[0].is_null() ? sold.end() : sold.find(text_of(g[0]));
        const auto p = g[0].is_null() ? now.end() : now.find(text_of(g[0]));
        const SmartRow& sales = s != sold.end() ? s->second : no_sales;
        const ProductNow product = p != now.end() ? p->second : ProductNow{};
        // The product's present name wins over the one on the receipt, which serves when the
        // product is gone or its name is empty.
        const Record name = product.name.empty() ? g[1] : Record(product.name);
        res.rows.push_back({name, _r(g[2], 3), _r(g[3], 2), _r(sales[1], 3), _r(sales[2], 2),
                            _r(sales[3], 2), _r(product.stock, 3),
                            _r(product.stock * product.cost, 2)});
    }
    // Compares the rounded sales amounts. Being stable, it leaves products with equal sales in the
    // product id order of the query.
    std::stable_sort(res.rows.begin(), res.rows.end(), [](const SmartRow& a, const SmartRow& b) {
        return number_of(a[FIRM_SALES_COLUMN]) > number_of(b[FIRM_SALES_COLUMN]);
    });
    // Added after the sort, which would otherwise move the totals row to the top by its large
    // sales amount. The sums are complete before the row is appended, so it does not count itself.
    res.rows.push_back(firm_totals(res.rows));
    res.title = sup.name + " — gələn, satılan, qalan (" + period.name + ")";
    res.cols = {"Mal",         "Gələn say", "Alış ₼", "Satılan say",
                "Satış ₼", "Xeyir ₼", "Qalıq",      "Qalıq dəyəri ₼"};
    res.note = firm_note(st, sup);
    return res;
}

SmartResult rep_top_firms(DataStore& st, const std::string& q) {
    const SmartPeriod period = parse_period(q);
    const int n = _topn(q, 15);
    // The supplier's name on record comes first, then the name held in `ls`, then the label for
    // goods without a supplier. Both queries group by this same text, which lets `best` be looked
    // up by the name in a ranked row.
    const std::string firm = "COALESCE(sp.name, ls.sname, '— firmasız —')";
    Params args;
    // The left joins keep sale lines whose product has no known supplier; inner joins would drop
    // their revenue from the report.
    const std::string lines = std::string(" FROM ") + SRC +
                              " LEFT JOIN ls ON ls.pid = i.product_id"
                              " LEFT JOIN suppliers sp ON sp.id = ls.sid"
                              " WHERE s.status = 'completed'" +
                              _between("s.created_at", period, args);
    // A copy, because the count fills the LIMIT placeholder of the ranking alone; the best-seller
    // query below has no such placeholder and takes `args` as it is.
    Params ranked_args = args;
    ranked_args.emplace_back(n);
    // Ranks by revenue, then by name for equal revenue. The product count turns an empty id into
    // NULL, which COUNT(DISTINCT) skips, so free lines add to quantity and revenue but not to the
    // number of products.
    const auto ranked =
        _q(st,
           std::string(LAST_SUP) + "SELECT " + firm + ", SUM(i.quantity), SUM(" + REV + "), SUM(" +
               REV + ") - SUM(" + COST + "), COUNT(DISTINCT NULLIF(i.product_id, ''))" + lines +
               " GROUP BY 1 ORDER BY 3 DESC, 1 LIMIT ?",
           ranked_args);
    // The first product met for each supplier name, by revenue, is its best seller.
    std::map<std::string, Record> best;
    // emplace leaves an existing key alone, so with revenue falling the first row for a supplier
    // stays. Plain assignment would end with its weakest product instead.
    for (const SmartRow& row :
         _q(st,
            std::string(LAST_SUP) + "SELECT " + firm + ", MAX(i.name), SUM(" + REV + ")" + lines +
                " GROUP BY 1, " + LINE_GROUP + " ORDER BY 3 DESC",
            args))
        best.emplace(text_of(row[0]), row[1]);

    SmartResult res;
    for (const SmartRow& r : ranked) {
        const auto b = best.find(text_of(r[0]));
        res.rows.push_back({r[0], _r(r[1], 3), _r(r[2], 2), _r(r[3], 2), r[4],
                            b != best.end() ? b->second : Record("")});
    }
    res.title = "Hansı firmanın malları çox satılır (" + period.name + ")";
    res.cols = {"Firma",     "Satılan say", "Satış ₼",
                "Xeyir ₼", "Mal sayı",    "Ən çox satılan malı"};
    res.chart = {"bar", "Firma", "Satış ₼"};
    res.note = "Mal firmaya ən son qəbul edildiyi qaiməyə görə aid edilir.";
    return res;
}

}  // namespace varokan::smart
