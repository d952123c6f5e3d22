#include "app/kits/goods_suggestions.h"

#include <vector>

#include "app/kits/text_format.h"
#include "store/editions.h"
#include "store/product_fields.h"
#include "store/text_fold.h"
#include "store/warehouse_stock.h"

namespace varokan::app {

namespace {

constexpr const char* SEP = "   ·   ";
constexpr double SETTLED = 0.004;

std::string stock_part(const Record& p, const std::string& loc) {
    const std::string unit = " " + text_of(member(p, "unit"));
    if (loc == "Anbar") return "anbarda " + fmt_qty(wh_qty(p)) + unit;
    if (loc == "Mağaza") return "mağazada " + fmt_qty(store_qty(p)) + unit;
    return "stok " + fmt_qty(member(p, "stock")) + unit;
}

Texts words_of(const std::string& key) {
    Texts out;
    std::string word;
    for (char c : key + " ") {
        if (c == ' ') {
            if (!word.empty()) out.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return out;
}

// Group C: the key inside the name key or inside a code (any letter case: a code stored
// or typed in capitals is one code), or every word of a query of several words in the name.
bool loosely_found(const std::string& key, const std::string& folded_q, const Texts& words,
                   const std::string& name_key, const Record& p) {
    if (name_key.find(key) != std::string::npos) return true;
    const std::string codes = pylower(bc_text(p));
    if (codes.find(key) != std::string::npos || codes.find(folded_q) != std::string::npos) return true;
    if (words.size() < 2) return false;
    for (const std::string& w : words)
        if (name_key.find(w) == std::string::npos) return false;
    return true;
}

}  // namespace

Records product_suggestions(const Records& products, const std::string& q, const std::string& loc) {
    Records out;
    if (q.empty()) return out;
    const std::string folded = sfold(q);
    const std::string key = skey(folded);
    const Texts words = words_of(key);
    std::vector<std::string> keys;
    keys.reserve(products.size());
    for (const Record& p : products) keys.push_back(skey(sfold(text_of(member(p, "name")))));
    // 0: the same name, 1: a name that begins with it, 2: holds it somewhere.
    std::vector<int> group(products.size(), -1);
    for (size_t i = 0; i < products.size(); ++i) {
        if (keys[i] == key)
            group[i] = 0;
        else if (keys[i].rfind(key, 0) == 0)
            group[i] = 1;
        else if (loosely_found(key, folded, words, keys[i], products[i]))
            group[i] = 2;
    }
    for (int g = 0; g < 3; ++g)
        for (size_t i = 0; i < products.size(); ++i) {
            if (group[i] != g) continue;
            const Record& p = products[i];
            out.push_back(Record{{"label", text_of(member(p, "name")) + SEP + fmt_money(p.at("price")) + SEP +
                                               stock_part(p, loc)},
                                 {"product", p}});
        }
    return out;
}

Records supplier_suggestions(const Records& suppliers, const std::string& q) {
    std::vector<const Record*> order;
    if (q.empty()) {
        for (const Record& s : suppliers) order.push_back(&s);
    } else {
        std::vector<const Record*> inside;
        for (const Record& s : suppliers) {
            const std::string name = text_of(s.at("name"));
            if (pylower(name).rfind(q, 0) == 0)
                order.push_back(&s);
            else if (nmatch(q, name))
                inside.push_back(&s);
        }
        order.insert(order.end(), inside.begin(), inside.end());
    }
    Records out;
    for (const Record* s : order) {
        const double debt = number_of(member(*s, "debt"), 0.0);
        std::string label = text_of(s->at("name"));
        if (debt > SETTLED)
            label += std::string(SEP) + "borc " + fmt_money(debt);
        else if (debt < -SETTLED)
            label += std::string(SEP) + "avans " + fmt_money(-debt);
        out.push_back(Record{{"label", label}, {"supplier", *s}});
    }
    return out;
}

}  // namespace varokan::app
