// The narrative texts, built from the rows and column titles alone.
#include "analytics/narrate.h"

#include <cmath>
#include <map>
#include <stdexcept>

#include "store/money.h"
#include "store/text_fold.h"

namespace varokan::analytics {
namespace {

using Rows = std::vector<SmartRow>;

// Picks a sentence builder by the question's intent and fills it from the table's own cells. The
// builders rely on a known row layout and check little themselves: a short row, a wrong type or a
// non-numeric amount throws, and `narrate` catches that and leaves the result without a narrative.
// An intent with no builder, or too few rows for its builder, yields an empty text.
const Texts RANKING = {"top_products", "profit",  "top_firms", "top_customers",
                       "category",     "cashier", "payment"};
const Texts SERIES = {"daily", "monthly", "hourly", "weekday"};

bool intent_in(const Texts& list, const std::string& s) {
    for (const std::string& x : list)
        if (x == s) return true;
    return false;
}

// A cell as a real number: null counts 0, a number is itself, anything else fails.
double cell_real(const Record& v) {
    if (v.is_null()) return 0;
    if (v.is_number()) return v.get<double>();
    throw std::invalid_argument("not a number");
}

std::string say_money(const Record& v) { return plain_money(cell_real(v)); }

// A percentage without decimals, the exact half to the even neighbour.
std::string say_percent(double v) {
    const double r = std::nearbyint(v) + 0.0;
    return std::to_string(static_cast<long long>(r));
}

// Strings are taken out directly because `dump` would put them in quotes.
std::string say_plain(const Record& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return v.dump();
    if (v.is_number_float()) return py_float_str(v.get<double>());
    if (v.is_null()) return "None";
    return v.dump();
}

std::string summary_text(const Rows& rows) {
    std::map<std::string, Record> by;
    // Rows are looked up by their label, so their order does not matter; if a label repeats, the
    // last row wins. A first cell that is not a string throws.
    for (const SmartRow& row : rows) by[row.at(0).get<std::string>()] = row.at(1);
    // A label that is not in the table reads as 0, so the opening sentence can still be written.
    auto value = [&](const std::string& label) {
        const auto it = by.find(label);
        return it == by.end() ? Record(0) : it->second;
    };
    std::string say = "Satış " + say_money(value("Satış")) + " ₼, xeyir " +
                      say_money(value("Xeyir (satış − maya)")) + " ₼.";
    // The count is tested first so that `by[...]` does not add an empty entry. Zero refunds get no
    // sentence.
    if (by.count("Qaytarma") && cell_real(by["Qaytarma"]) != 0)
        say += " Qaytarma " + say_money(by["Qaytarma"]) + " ₼.";
    // Net profit is told just when there are other expenses; without them it would repeat the
    // profit given above.
    if (by.count("Sair xərclər") && cell_real(by["Sair xərclər"]) != 0)
        say += " Xərclərdən sonra xalis xeyir " + say_money(value("Xalis xeyir (xeyir − xərclər)")) +
               " ₼.";
    return say;
}

// The value column of a ranking: the first numeric column whose title holds a preferred
// word, else the right-most numeric column after the first; 0 for none.
size_t value_column(const Rows& rows, const Texts& cols, const std::string& intent) {
    const Texts pref = intent == "profit" ? Texts{"xeyir"} : Texts{"satış", "dövriyyə", "məbləğ", "₼"};
    // The first row alone decides which columns are numeric, so the caller must pass at least one
    // row.
    const SmartRow& first = rows.front();
    for (size_t j = 1; j < cols.size(); ++j) {
        if (!first.at(j).is_number()) continue;
        const std::string title = pylower(cols[j]);
        for (const std::string& w : pref)
            if (title.find(w) != std::string::npos) return j;
    }
    // Ends at column 1, since column 0 holds the name. The unsigned index does not wrap because
    // `narrative` lets a ranking through with two or more columns.
    for (size_t j = cols.size() - 1; j >= 1; --j)
        if (first.at(j).is_number()) return j;
    return 0;
}

std::string ranking_text(const Rows& rows, const Texts& cols, const std::string& intent) {
    const size_t col = value_column(rows, cols, intent);
    // Column 0 doubles as "no numeric column found", and then no ranking sentence is written.
    if (col == 0) return "";
    double tot = 0;
    for (const SmartRow& row : rows) tot += cell_real(row.at(col));
    const SmartRow& top = rows.front();
    // The first row is taken as the leader, so the rows must arrive sorted. Values 50, 30 and 20
    // give it 50%; a zero total gives 0 instead of a division by zero.
    const double share = tot != 0 ? cell_real(top.at(col)) / tot * 100 : 0;
    std::string say = "Birinci yerdə «" + say_plain(top.at(0)) + "» — " + pylower(cols[col]) + " " +
                      say_money(top.at(col)) + " (" + say_percent(share) + "%).";
    // With rows of 40, 30, 20 and 10 the first three make 90%. Fewer than three rows, or a zero
    // total, get no such sentence.
    if (rows.size() >= 3 && tot != 0) {
        double s3 = 0;
        for (size_t i = 0; i < 3; ++i) s3 += cell_real(rows[i].at(col));
        say += " İlk 3 sətir cəmin " + say_percent(s3 / tot * 100) + "%-ni təşkil edir.";
    }
    return say;
}

std::string series_text(const Rows& rows) {
    const SmartRow* best = &rows.front();
    const SmartRow* worst = &rows.front();
    for (const SmartRow& row : rows) {
        // The last cell of a row is its value. The strict comparisons below keep the earliest row
        // when values tie.
        const double v = cell_real(row.at(row.size() - 1));
        if (v > cell_real(best->at(best->size() - 1))) best = &row;
        if (v < cell_real(worst->at(worst->size() - 1))) worst = &row;
    }
    return "Ən yüksək: " + say_plain(best->at(0)) + " (" + say_money(best->back()) +
           " ₼), ən aşağı: " + say_plain(worst->at(0)) + " (" + say_money(worst->back()) + " ₼).";
}

std::string narrative(const Rows& rows, const Texts& cols, const std::string& intent) {
    if (intent == "summary" && !rows.empty()) return summary_text(rows);
    if (intent_in(RANKING, intent) && !rows.empty() && cols.size() >= 2)
        return ranking_text(rows, cols, intent);
    // A single point would be both the highest and the lowest, so a series needs two rows.
    if (intent_in(SERIES, intent) && rows.size() >= 2) return series_text(rows);
    // Unlike the other intents this one speaks for an empty table too, stating a count of 0.
    if (intent == "low_stock") {
        std::string say = std::to_string(rows.size()) + " malın qalığı minimumdan azdır.";
        if (!rows.empty())
            say += " «Ağıllı sifariş» yazsanız, nə qədər almaq lazım olduğunu hesablayaram.";
        return say;
    }
    if (intent == "dead" && !rows.empty())
        return std::to_string(rows.size()) +
               " mal seçilmiş dövrdə satılmayıb — endirim və ya geri qaytarma barədə düşünün.";
    // Expects the most urgent good in the first row and its days left in the fifth cell.
    if (intent == "order" && !rows.empty())
        return std::to_string(rows.size()) + " mal üçün sifariş lazımdır; ən təcili «" +
               say_plain(rows.front().at(0)) + "» (" + say_plain(rows.front().at(4)) + " günə çatır).";
    return "";
}

}  // namespace

SmartResult& narrate(SmartResult& res, const std::string& intent) {
    if (!res.ok || !res.say.empty()) return res;
    try {
        // The text is built in full before the assignment, so a throw midway leaves `res.say`
        // empty and not half written.
        res.say = narrative(res.rows, res.cols, intent);
    } catch (const std::exception&) {
        // A row that does not hold what the text needs: the answer stands without it.
    }
    return res;
}

}  // namespace varokan::analytics
