// Quick search matching: one linear pass over the cached product keys, the store's own
// searches for customers and receipts, and the menu's screens, grouped into result rows.
#include "app/screens/quick_search/qs_index.h"

#include <algorithm>
#include <sstream>

#include "store/clock.h"
#include "store/money.h"
#include "store/quantity_text.h"
#include "store/store_interface.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

constexpr size_t QS_PRODUCTS = 8, QS_SUPPLIERS = 4, QS_CUSTOMERS = 4, QS_RECEIPTS = 3;

// Appends rows with running ids shared by every group of one search.
struct RowBuilder {
    std::vector<QsRow> out;
    int n = 0;
    void add(const std::string& grp, const std::string& kind, Record obj, std::string title,
             std::string info, std::string tag = "") {
        ++n;
        out.push_back({grp, kind + ":" + std::to_string(n), std::move(title), std::move(info),
                       std::move(tag), kind, std::move(obj)});
    }
};

void add_products(RowBuilder& rows, const std::string& q, const std::string& nq,
                  const std::vector<std::string>& words, const StoreInterface* store,
                  const QsSources& src, QsCache& cache) {
    Record bc_rec = nullptr;
    if (qs_barcode_query(q) && src.by_barcode) bc_rec = src.by_barcode(q);
    const std::vector<QsEntry> none;
    const std::vector<QsEntry>& index = store ? cache.index.get(*store) : none;
    // The barcode hit as the index holds it, so that it is listed once.
    const Record* bc = nullptr;
    if (bc_rec.is_object() && store) bc = cache.index.by_id(field(bc_rec, "id"));
    std::vector<const Record*> hits = qs_product_hits(index, bc, nq, words);
    if (bc_rec.is_object() && !bc) hits.insert(hits.begin(), &bc_rec);
    std::string grp = "MƏHSULLAR";
    if (hits.size() > QS_PRODUCTS) grp += "  (" + std::to_string(hits.size()) + ")";
    for (size_t i = 0; i < hits.size() && i < QS_PRODUCTS; ++i) {
        const Record& p = *hits[i];
        std::string title = field(p, "name");
        if (given(member(p, "barcode"))) title += "   " + field(p, "barcode");
        const double stock = number_of(member(p, "stock"));
        std::string info = "stok " + fmt_qty(stock) + " " + field(p, "unit") + "   ·   " +
                           fmt_money(member(p, "price"));
        rows.add(grp, "product", p, std::move(title), std::move(info),
                 stock <= 0 ? "red" : stock <= 5 ? "amb" : "");
    }
}

void add_suppliers(RowBuilder& rows, const std::vector<std::string>& words, const QsSources& src,
                   QsCache& cache) {
    if (!cache.sups) {
        try {
            cache.sups = src.suppliers ? src.suppliers() : Records{};
        } catch (const std::exception&) {
            cache.sups = Records{};
        }
    }
    size_t shown = 0;
    for (const Record& s : *cache.sups) {
        if (shown == QS_SUPPLIERS) break;
        if (!qs_has_words(_qs_norm(field(s, "name") + " " + field(s, "phone")), words)) continue;
        std::string title = field(s, "name");
        if (member(s, "active").is_boolean() ? !member(s, "active").get<bool>()
                                             : !truth_of(member(s, "active")))
            title += "   (passiv)";
        const double debt = number_of(member(s, "debt"));
        std::string info = debt > QS_CENT    ? "borc " + fmt_money(debt)
                           : debt < -QS_CENT ? "avans " + fmt_money(-debt)
                                             : "borc yoxdur";
        rows.add("FİRMALAR", "supplier", s, std::move(title), std::move(info),
                 debt > QS_CENT ? "red" : "");
        ++shown;
    }
}

void add_customers(RowBuilder& rows, const std::string& q, const QsSources& src) {
    Records found;
    try {
        if (src.customers) found = src.customers(q, static_cast<int>(QS_CUSTOMERS));
    } catch (const std::exception&) {
        found.clear();
    }
    for (size_t i = 0; i < found.size() && i < QS_CUSTOMERS; ++i) {
        const Record& c = found[i];
        std::string title = field(c, "name");
        if (given(member(c, "phone"))) title += "   " + field(c, "phone");
        const double debt = number_of(member(c, "debt"));
        rows.add("MÜŞTƏRİLƏR", "customer", c, std::move(title),
                 debt > QS_CENT ? "nisyə " + fmt_money(debt) : "nisyə yoxdur",
                 debt > QS_CENT ? "red" : "");
    }
}

void add_receipts(RowBuilder& rows, const std::string& q, const std::string& nq,
                  const QsSources& src) {
    Records found;
    try {
        if (src.receipts) found = src.receipts(q, 30);
    } catch (const std::exception&) {
        found.clear();
    }
    size_t shown = 0;
    for (const Record& r : found) {
        if (shown == QS_RECEIPTS) break;
        if (_qs_norm(field(r, "invoice_no")).find(nq) == std::string::npos) continue;
        const bool void_ = field(r, "status") != "completed";
        std::string info = dmy_text(field(r, "created_at")) + "   ·   " +
                           fmt_money(member(r, "total"));
        if (void_) info += "   ·   ləğv";
        rows.add("QAİMƏLƏR", "receipt", r,
                 "Qaimə № " + field(r, "invoice_no") + "   " + field(r, "supplier"),
                 std::move(info), void_ ? "mut" : "");
        ++shown;
    }
}

void add_sections(RowBuilder& rows, const std::vector<std::string>& words, const QsSources& src) {
    if (!src.menu) return;
    for (const MenuSection& sec : src.menu())
        for (const MenuEntry& e : sec.entries)
            if (qs_has_words(_qs_norm(e.title + " " + sec.title), words))
                rows.add("BÖLMƏLƏR", "view", e.view, e.icon + "  " + e.title, "bölməni aç  →",
                         "mut");
}

bool allowed(const QsSources& src, const std::string& view) {
    return src.may_open && src.may_open(view);
}

}  // namespace

std::string _qs_norm(const std::string& text) { return skey(text); }

std::vector<std::string> qs_words(const std::string& key) {
    std::vector<std::string> words;
    std::istringstream in(key);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

bool qs_has_words(const std::string& text, const std::vector<std::string>& words) {
    return std::all_of(words.begin(), words.end(),
                       [&](const std::string& w) { return text.find(w) != std::string::npos; });
}

const std::vector<QsEntry>& QsIndex::get(const StoreInterface& store) {
    ProductList now = store.products();
    const size_t len = now ? now->size() : 0;
    if (builds_ > 0 && now == list_ && store.generation() == store_gen_ && len == len_)
        return idx_;
    idx_.clear();
    ids_.clear();
    if (now) {
        idx_.reserve(now->size());
        ids_.reserve(now->size());
        for (const Record& p : *now) {
            const std::string name = field(p, "name");
            idx_.push_back({_qs_norm(name + " " + field(p, "barcode") + " " + field(p, "category")),
                            _qs_norm(name), &p});
            ids_.emplace(field(p, "id"), &p);  // the first of an id stays
        }
    }
    list_ = std::move(now);
    store_gen_ = store.generation();
    len_ = len;
    ++builds_;
    return idx_;
}

const Record* QsIndex::by_id(const std::string& id) const {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
}

bool qs_barcode_query(const std::string& trimmed) {
    if (trimmed.size() < 6) return false;
    bool digit = false;
    for (char c : trimmed) {
        if (c == ' ') continue;
        if (c < '0' || c > '9') return false;
        digit = true;
    }
    return digit;
}

std::vector<const Record*> qs_product_hits(const std::vector<QsEntry>& index, const Record* bc,
                                           const std::string& nq,
                                           const std::vector<std::string>& words) {
    struct Hit {
        const Record* p;
        bool not_bc, not_prefix;
        const std::string* nm;
    };
    std::vector<Hit> hits;
    if (bc) hits.push_back({bc, false, false, nullptr});
    for (const QsEntry& e : index) {
        if (e.product == bc) {
            if (!hits.empty() && hits.front().p == bc) hits.front().nm = &e.nm;
            continue;
        }
        if (qs_has_words(e.full, words)) hits.push_back({e.product, true, e.nm.rfind(nq, 0) != 0, &e.nm});
    }
    static const std::string empty;
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        const std::string& an = a.nm ? *a.nm : empty;
        const std::string& bn = b.nm ? *b.nm : empty;
        return std::tie(a.not_bc, a.not_prefix, an) < std::tie(b.not_bc, b.not_prefix, bn);
    });
    std::vector<const Record*> out;
    out.reserve(hits.size());
    for (const Hit& h : hits) out.push_back(h.p);
    return out;
}

std::vector<QsRow> _qs_results(const std::string& q_raw, const StoreInterface* store,
                               const QsSources& src, QsCache cache) {
    const std::string q = trim(q_raw);
    RowBuilder rows;
    if (q.empty()) return {};
    const std::string nq = _qs_norm(q);
    const std::vector<std::string> words = qs_words(nq);
    add_products(rows, q, nq, words, store, src, cache);
    if (allowed(src, "receiving") || allowed(src, "suppliers")) add_suppliers(rows, words, src, cache);
    if (allowed(src, "customers")) add_customers(rows, q, src);
    if (allowed(src, "receiving")) add_receipts(rows, q, nq, src);
    add_sections(rows, words, src);
    if (rows.out.empty() && allowed(src, "products") && src.perm && src.perm("product_edit"))
        rows.add("", "new", q, "＋  Yeni mal əlavə et: «" + q + "»", "", "acc");
    return std::move(rows.out);
}

}  // namespace varokan::app
