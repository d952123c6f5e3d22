// One product's history; the best-selling goods; the goods with the highest markup.
#include "store/smart_reports/product_reports.h"

#include <map>

#include "store/data_store.h"
#include "store/text_fold.h"

namespace varokan::smart {
namespace {

// A quantity, stock or cost in the note: the rounded value with as few decimals as it needs,
// a whole value with one zero decimal ("12.0"), a value zero or missing to begin with "0".
std::string short_number(const Record& v, int decimals) {
    const Record r = _r(v, decimals);
    return r.is_number_integer() ? text_of(r) : py_float_str(r.get<double>());
}

struct Ranking {
    const char* title;
    const char* column;  // the chart's value column
    const char* order;   // the ranked column of the goods' sums
};
Ranking ranking_of(const std::string& by) {
    if (by == "qty") return {"Ən çox satılan mallar (sayına görə)", "Say", "qty"};
    if (by == "profit") return {"Ən çox xeyir gətirən mallar", "Xeyir ₼", "profit"};
    return {"Ən çox satılan mallar (məbləğə görə)", "Satış ₼", "rev"};
}

// The supplier name of each product of `ranked` (its first cell the product id, null for
// lines without a product): the current name of the supplier of its latest receipt, else the
// name typed on that receipt.
std::map<std::string, Record> supplier_names(DataStore& st, const std::vector<SmartRow>& ranked) {
    Params ids;
    std::string marks;
    for (const SmartRow& row : ranked) {
        if (row[0].is_null()) continue;
        ids.push_back(row[0]);
        marks += marks.empty() ? "?" : ", ?";
    }
    std::map<std::string, Record> names;
    if (ids.empty()) return names;
    for (const SmartRow& row : _q(st,
                                  "WITH " + last_sup_tables(marks) +
                                      "SELECT ls.pid, COALESCE(sp.name, ls.sname, '') FROM ls "
                                      "LEFT JOIN suppliers sp ON sp.id = ls.sid",
                                  ids))
        names[text_of(row[0])] = row[1];
    return names;
}

}  // namespace

SmartResult rep_product(DataStore& st, const std::string& q, const NamedParty& prod) {
    const SmartPeriod period = parse_period(q, "all");
    Params sale_args{prod.id};
    const auto sold =
        _q(st,
           std::string("SELECT SUM(i.quantity), SUM(") + REV + "), SUM(" + REV + ") - SUM(" + COST +
               ") FROM " + SRC + " WHERE s.status = 'completed' AND i.product_id = ?" +
               _between("s.created_at", period, sale_args),
           sale_args);
    Params receipt_args{prod.id};
    SmartResult res;
    for (const SmartRow& row :
         _q(st,
            "SELECT substr(r.created_at, 1, 10), COALESCE(r.supplier, ''), ri.quantity, ri.cost "
            "FROM receipt_items ri JOIN receipts r ON r.id = ri.receipt_id "
            "WHERE r.status = 'completed' AND ri.product_id = ?" +
                _between("r.created_at", period, receipt_args) +
                " ORDER BY r.created_at DESC, ri.id DESC LIMIT 50",
            receipt_args))
        res.rows.push_back({row[0], row[1], _r(row[2], 3), _r(row[3], 4)});
    const auto now = _q(st, "SELECT stock, price, cost FROM products WHERE id = ?", {prod.id});
    const SmartRow none(3);
    const SmartRow& s = sold.empty() ? none : sold.front();
    const SmartRow& p = now.empty() ? none : now.front();
    res.title = prod.name + " (" + period.name + ")";
    res.cols = {"Qəbul tarixi", "Firma", "Gələn say", "Alış qiyməti"};
    res.note = "Satılıb: " + short_number(s[0], 3) + " · " + note_amount(s[1]) + " ₼ · xeyir " +
               note_amount(s[2]) + " ₼   |   Qalıq: " + short_number(p[0], 3) + " · qiymət " +
               note_amount(p[1]) + " ₼ · maya " + short_number(p[2], 4) + " ₼";
    return res;
}

SmartResult rep_top_products(DataStore& st, const std::string& q, const std::string& by) {
    const SmartPeriod period = parse_period(q);
    const Ranking rank = ranking_of(by);
    Params args;
    const std::string in_period = _between("s.created_at", period, args);
    args.emplace_back(_topn(q));
    // The goods are ranked and cut to N first; then only those N (at most 500, within the
    // database's limit of placeholders) are looked up among the receipts for their supplier.
    const auto ranked =
        _q(st,
           std::string("SELECT NULLIF(i.product_id, '') AS pid, MAX(i.name) AS "
                       "name, SUM(i.quantity) AS qty, SUM(") +
               REV + ") AS rev, SUM(" + REV + ") - SUM(" + COST + ") AS profit FROM " + SRC +
               " WHERE s.status = 'completed'" + in_period + " GROUP BY " + LINE_GROUP +
               " ORDER BY " + rank.order + " DESC, name LIMIT ?",
           args);
    const std::map<std::string, Record> firms = supplier_names(st, ranked);
    SmartResult res;
    for (const SmartRow& row : ranked) {
        const auto firm = row[0].is_null() ? firms.end() : firms.find(text_of(row[0]));
        const double revenue = number_of(row[3]);
        res.rows.push_back(
            {row[1], firm != firms.end() ? firm->second : Record(""), _r(row[2], 3), _r(row[3], 2),
             _r(row[4], 2),
             revenue != 0 ? percent_text(number_of(row[4]) / revenue * 100) : std::string()});
    }
    res.title = std::string(rank.title) + " (" + period.name + ")";
    res.cols = {"Mal", "Firma", "Say", "Satış ₼", "Xeyir ₼", "Marja"};
    res.chart = {"bar", "Mal", rank.column};
    return res;
}

SmartResult rep_margin(DataStore& st, const std::string& q) {
    SmartResult res;
    for (const SmartRow& row : _q(st,
                                  "SELECT name, cost, price, stock FROM products "
                                  "WHERE archived = 0 AND cost > 0 AND price > 0 "
                                  "ORDER BY (price - cost) / cost DESC, name LIMIT ?",
                                  {_topn(q, 20)})) {
        const double cost = number_of(row[1]), price = number_of(row[2]);
        res.rows.push_back({row[0], _r(row[1], 4), _r(row[2], 2), _r(price - cost, 2),
                            percent_text((price - cost) / cost * 100), _r(row[3], 3)});
    }
    res.title = "Natsenkası (faizi) ən yüksək mallar";
    res.cols = {"Mal",      "Maya ₼", "Satış qiyməti ₼", "Bir ədəddən xeyir ₼",
                "Natsenka", "Qalıq"};
    return res;
}

}  // namespace varokan::smart
