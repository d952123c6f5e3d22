/*
 * Turns edited products into tagged change records on the sending side and writes such records
 * into the product list on the receiving side. cat_changes compares a signature per product with
 * the stored snapshot and returns the new snapshot without storing it, so the same changes come
 * again until the caller has stored that text. cat_apply checks a record's tag before it looks for
 * a product, and its lookup maps follow each write, so a later record of the batch sees what an
 * earlier one did.
 */
#include "net/filial/catalogue_changes.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "net/filial/branch_config.h"
#include "net/filial/key_agreement.h"
#include "store/data_store.h"
#include "store/money.h"
#include "store/product_fields.h"
#include "store/store_interface.h"
#include "store/text_fold.h"

namespace varokan::filial {
namespace {

constexpr const char* CHANGE_KIND = "cat";

// The text under the tag. Both ends must list the same fields in the same order, or no tag holds;
// the price goes through price_text, so 12 and 12.0 are written alike.
std::string canonical(const Record& ch) {
    return json_text(Record::array({field(ch, "barcode"), field(ch, "name"), price_text(member(ch, "price")),
                                    field(ch, "unit"), field(ch, "category"), field(ch, "old_name")}));
}

std::string name_key(const std::string& name) { return pylower(trim(name)); }

// The two lookups of cat_apply: a later product replaces an earlier one under a key.
struct Lookups {
    std::unordered_map<std::string, Record> by_barcode, by_name;

    void put(const Record& p) {
        const std::string bc = trim(field(p, "barcode"));
        if (!bc.empty()) by_barcode[bc] = p;
        by_name[name_key(field(p, "name"))] = p;
    }
    const Record* find(const std::unordered_map<std::string, Record>& m, const std::string& k) const {
        if (k.empty()) return nullptr;
        const auto it = m.find(k);
        return it == m.end() ? nullptr : &it->second;
    }
};

bool differs(const std::string& key, const Record& want, const Record& have) {
    if (key == "price") return std::fabs(number_of(want) - number_of(have)) > 1e-9 || !have.is_number();
    return text_of(want) != text_of(have);
}

// Fields of the change that the found product lacks: name, price and category.
Record patch_for(const Record& ch, const Record& found) {
    Record patch = Record::object();
    for (const char* key : {"name", "price", "category"}) {
        const Record& v = member(ch, key);
        // A field the change does not give keeps the product's own value. The unit is not in the
        // list at all: it is taken over for a new product, not for an existing one.
        if (!given(v)) continue;
        if (differs(key, v, member(found, key))) patch[key] = key == std::string("price") ? Record(number_of(v)) : v;
    }
    return patch;
}

Record new_product(const Record& ch, const std::string& bc) {
    Record p = PRODUCT_DEFAULTS;
    const std::string name = field(ch, "name");
    p["name"] = name.empty() ? bc : name;
    p["barcode"] = bc;
    p["price"] = number_of(member(ch, "price"));
    if (given(member(ch, "category"))) p["category"] = member(ch, "category");
    p["stock"] = 0;
    if (given(member(ch, "unit"))) p["unit"] = member(ch, "unit");
    return p;
}

// Lists the product list again once, whatever happens in between.
struct BulkWrites {
    DataStore& st;
    explicit BulkWrites(DataStore& s) : st(s) { st._bulk = true; }
    // The flag is cleared before the reload. The catch is needed because an exception that leaves
    // a destructor ends the program, and this one also runs while an error of the batch is on its
    // way out.
    ~BulkWrites() {
        st._bulk = false;
        try {
            st.reload_products();
        } catch (const std::exception&) {
        }
    }
};

}  // namespace

std::string price_text(const Record& price) {
    const double v = round_places(number_of(price), 4);
    if (v == 0 || !std::isfinite(v)) return "0";
    char buf[64];
    // Looks for the fewest digits that read back as the same double; 17 are enough for any. For
    // 12.5 two digits fail and three give 12.5; for 12 two digits give 12, and the step after the
    // loop makes that 12.0.
    for (int prec = 1; prec <= 17; ++prec) {
        std::snprintf(buf, sizeof buf, "%.*g", prec, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    std::string s(buf);
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

std::string _pkey(const Record& p) {
    const std::string bc = trim(field(p, "barcode"));
    return bc.empty() ? "n:" + name_key(field(p, "name")) : "b:" + bc;
}

// The name has to stay first, because cat_changes reads the previous name back as the text before
// the first bar.
std::string _psig(const Record& p) {
    return field(p, "name") + "|" + price_text(member(p, "price")) + "|" + field(p, "unit") + "|" +
           field(p, "category");
}

std::string change_tag(const std::string& network_key, const Record& change) {
    return message_tag(network_key, CHANGE_KIND, canonical(change));
}

void cat_send_from_now(StoreInterface& st) { st.set_meta(CAT_SNAP_KEY, text_of(cat_changes(st).second)); }

void start_sending_catalogue(StoreInterface& st) {
    Record c = cfg(st);
    if (truth_of(member(c, "send_cat"))) return;
    // Stored before the setting, so a failure here leaves the sending off. The return above
    // matters too: a new snapshot while sending is on would swallow changes not yet published.
    cat_send_from_now(st);
    c["send_cat"] = true;
    save_cfg(st, c);
}

std::pair<Records, Record> cat_changes(StoreInterface& st) {
    const std::string key = field(cfg(st), "key");
    // Keyed maps, not the ordered record: a catalogue of 50,000 goods is looked up and
    // filled 50,000 times, and the snapshot's member order means nothing.
    nlohmann::json old = nlohmann::json::object();
    // A snapshot that cannot be parsed counts as empty, and then each unarchived product becomes a
    // change.
    try {
        const std::string text = text_of(st.get_meta(CAT_SNAP_KEY, ""));
        if (!text.empty()) old = nlohmann::json::parse(text);
    } catch (const std::exception&) {
    }
    if (!old.is_object()) old = nlohmann::json::object();
    Records changes;
    nlohmann::json snap = nlohmann::json::object();
    for (const Record& p : *st.products()) {
        if (truth_of(member(p, "archived"))) continue;
        const std::string k = _pkey(p), sig = _psig(p);
        snap[k] = sig;
        const auto before = old.find(k);
        const bool known = before != old.end() && before->is_string();
        if (known && before->get_ref<const std::string&>() == sig) continue;
        Record ch{{"barcode", trim(field(p, "barcode"))}, {"name", field(p, "name")},
                  {"price", number_of(member(p, "price"))}, {"unit", field(p, "unit")},
                  {"category", field(p, "category")}};
        if (known) {
            const std::string& was_sig = before->get_ref<const std::string&>();
            const std::string was = was_sig.substr(0, was_sig.find('|'));
            if (was != field(p, "name")) ch["old_name"] = was;
        }
        // The tag comes last, because old_name is part of the text it covers.
        ch["sig"] = change_tag(key, ch);
        changes.push_back(std::move(ch));
    }
    return {changes, Record(snap.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace))};
}

CatApplied cat_apply(DataStore& st, const Records& items, const std::string& network_key) {
    CatApplied done;
    Lookups look;
    for (const Record& p : *st.products())
        if (!truth_of(member(p, "archived"))) look.put(p);
    // Declared before the transaction starts, so its reload runs after the transaction has ended,
    // also when a record throws.
    BulkWrites bulk(st);
    st.conn().transaction([&] {
        for (const Record& rec : items) {
            if (!rec.is_object()) throw std::runtime_error("Kataloq yazısı düzgün deyil");
            const Record& p = member(rec, "p");
            if (!p.is_null() && !p.is_object()) throw std::runtime_error("Kataloq yazısı düzgün deyil");
            const Record ch = p.is_object() ? p : Record::object();
            if (!tag_matches(network_key, CHANGE_KIND, canonical(ch), member(ch, "sig"))) {
                ++done.dropped;
                continue;
            }
            const std::string bc = trim(field(ch, "barcode"));
            // Barcode, then name, then previous name: a card renamed from Tea to Green tea is
            // still found as Tea in a store where it has no barcode.
            const Record* found = look.find(look.by_barcode, bc);
            if (!found) found = look.find(look.by_name, name_key(field(ch, "name")));
            if (!found) found = look.find(look.by_name, name_key(field(ch, "old_name")));
            try {
                if (found) {
                    const Record patch = patch_for(ch, *found);
                    if (patch.empty()) continue;
                    Record now = *found;
                    st.update_product(field(now, "id"), patch);  // one statement: whole or nothing
                    for (const auto& item : patch.items()) now[item.key()] = item.value();
                    look.put(now);
                    ++done.updated;
                } else {
                    Record made = new_product(ch, bc);
                    // The id goes into the record before put, so a later change to the same
                    // barcode in this batch updates this product instead of making a second.
                    made["id"] = st.add_product(made);  // one statement: whole or nothing
                    look.put(made);
                    ++done.created;
                }
            } catch (const std::exception&) {
                // A record that cannot be written is skipped; its one statement wrote nothing.
            }
        }
    });
    return done;
}

}  // namespace varokan::filial
