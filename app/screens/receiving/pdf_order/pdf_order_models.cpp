/*
 * Groups order rows by model name, describes a new model for the store, and turns a model's rows
 * into priced receipt lines. Groups hold row indexes rather than copies, so the rows must keep
 * their order while a group is in use, and the prices must run parallel to the rows. Size names
 * pass through one normalising step both when variants are listed and when they are looked up,
 * which lets the two sides meet.
 */
#include "app/screens/receiving/pdf_order/pdf_order_models.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <map>

#include "app/screens/receiving/invoice_import/invoice_lines.h"
#include "clothing/store/geyim_store.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

bool listed(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// Letters and digits of any script, and "_", "-", "." and "/".
bool article_char(UChar32 c) { return c == '_' || c == '-' || c == '.' || c == '/' || u_isalnum(c); }

// Puts the sizes in the order of the order's columns. The columns are normalised first, since the
// sizes already are: columns S, 2XL, 3XL give XXL place 1. A size found in no column gets place
// 99, and the stable sort keeps such sizes in their existing order.
void sort_sizes(std::vector<std::string>& sizes, const std::vector<std::string>& columns) {
    std::vector<std::string> order;
    for (const std::string& s : columns) order.push_back(variant_size(s));
    const auto place = [&order](const std::string& s) {
        const auto at = std::find(order.begin(), order.end(), s);
        return at == order.end() ? std::ptrdiff_t{99} : at - order.begin();
    };
    std::stable_sort(sizes.begin(), sizes.end(),
                     [&place](const std::string& a, const std::string& b) { return place(a) < place(b); });
}

}  // namespace

Record text_list(const std::vector<std::string>& items) {
    Record out = Record::array();
    for (const std::string& s : items) out.push_back(s);
    return out;
}

// Returns the message to show, or an empty text when nothing is wrong; an index past the rows
// changes nothing and also returns an empty text. The new model name goes to every row that shared
// the old one, the colour only to the row at the given index.
std::string rename_model(std::vector<pdf::PdfOrderRow>& rows, std::size_t at, const std::string& model,
                         const std::string& color) {
    const std::string nm = trim(model);
    if (char_count(nm) < 2) return "Model adı ən azı 2 simvol olsun";
    if (at >= rows.size()) return "";
    // A copy, because the loop overwrites this very row's model, and the rows after it are still
    // compared with the old name.
    const std::string old = rows[at].model;
    for (pdf::PdfOrderRow& r : rows) {
        if (r.model != old) continue;
        r.model = nm;
        // A typed name is no longer an automatic one, so it may now count as an article in
        // is_article.
        r.auto_model = false;
    }
    rows[at].color = trim(color);
    return "";
}

std::string variant_size(const std::string& size) {
    if (size == "2XL") return "XXL";
    if (size == "XXXL") return "3XL";
    return size;
}

std::vector<ModelGroup> group_models(const std::vector<pdf::PdfOrderRow>& rows, const std::vector<std::string>& sizes) {
    std::vector<ModelGroup> groups;
    std::map<std::string, std::size_t> by_name;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const pdf::PdfOrderRow& r = rows[i];
        // The map stores positions, not pointers, because the vector may move its groups as it
        // grows. The current size is the position a new group will take; for a known name emplace
        // keeps the old position.
        const auto [at, fresh] = by_name.emplace(r.model, groups.size());
        if (fresh) groups.push_back(ModelGroup{r.model, {}, {}, {}});
        ModelGroup& g = groups[at->second];
        if (!listed(g.colors, r.color)) g.colors.push_back(r.color);
        for (const std::string& s : sizes) {
            const auto q = r.sizes.find(s);
            if (q == r.sizes.end() || q->second == 0) continue;
            const std::string v = variant_size(s);
            // Columns 2XL and XXL both normalise to XXL, which is listed once.
            if (!listed(g.sizes, v)) g.sizes.push_back(v);
        }
        g.lines.push_back(i);
    }
    for (ModelGroup& g : groups) sort_sizes(g.sizes, sizes);
    return groups;
}

// Length is counted in code points, from 2 to 24, so a letter of two bytes counts once. A space or
// an ill-formed UTF-8 sequence, which U8_NEXT reports as a negative value, rules the name out.
bool is_article(const std::string& name, bool auto_model) {
    if (auto_model) return false;
    int n = 0;
    const auto* s = reinterpret_cast<const uint8_t*>(name.data());
    const int32_t len = static_cast<int32_t>(name.size());
    for (int32_t i = 0; i < len;) {
        UChar32 c;
        U8_NEXT(s, i, len, c);
        if (c < 0 || !article_char(c)) return false;
        ++n;
    }
    return n >= 2 && n <= 24;
}

Record new_model_record(const ModelGroup& g, const std::vector<pdf::PdfOrderRow>& rows,
                        const std::vector<LinePrice>& prices, const std::string& category) {
    // The highest sale price and the highest cost among the group's rows, taken separately: rows
    // at 10/25 and 12/20 (cost/sale) give cost 12 and price 25.
    double price = 0, cost = 0;
    for (std::size_t i : g.lines) {
        price = std::max(price, prices[i].sale);
        cost = std::max(cost, prices[i].cost);
    }
    // With no sale price above 0 the model gets a price of 1.
    if (price == 0) price = 1;
    const bool code = !g.lines.empty() && is_article(g.name, rows[g.lines.front()].auto_model);
    const std::string cat = trim(category);
    const Record sizes = text_list(g.sizes);
    return Record{{"name", g.name},
                  {"code", code ? g.name : ""},
                  {"category", cat.empty() ? "Digər" : cat},
                  {"grid", clothing::GeyimStore::_gy_guess_grid(sizes)},
                  {"price", price},
                  {"cost", cost},
                  {"colors", text_list(g.colors)},
                  {"sizes", sizes}};
}

// Gives one line for each row and size with a quantity. A size whose colour and name match no
// variant, or whose product is not in the index, is left out silently. The same variant in two
// rows gives two lines here, each with its own row's cost and sale price.
std::vector<OrderReceiptLine> group_receipt_lines(const ModelGroup& g, const std::vector<pdf::PdfOrderRow>& rows,
                                                  const std::vector<LinePrice>& prices, const Record& variants,
                                                  const clothing::ProductIndex& index) {
    std::map<std::pair<std::string, std::string>, std::string> vmap;  // (colour, size) -> product id
    if (variants.is_array())
        for (const Record& v : variants)
            vmap[{text_of(member(v, "color")), text_of(member(v, "size"))}] = text_of(member(v, "product_id"));
    std::vector<OrderReceiptLine> out;
    for (std::size_t i : g.lines) {
        const pdf::PdfOrderRow& r = rows[i];
        for (const auto& [size, q] : r.sizes) {
            const auto v = vmap.find({r.color, variant_size(size)});
            if (v == vmap.end() || q == 0) continue;
            const auto p = index.find(v->second);
            if (p == index.end()) continue;
            out.push_back({*p->second, q, prices[i].cost, prices[i].sale});
        }
    }
    return out;
}

// Adds the lines in their given order, one call for each, to the receipt's own list.
void merge_receipt_lines(ReceivingLines& lines, const std::vector<OrderReceiptLine>& add) {
    for (const OrderReceiptLine& l : add) add_priced_line(lines, l.product, l.qty, l.cost, l.sale);
}

}  // namespace varokan::app
