/*
 * Turns an invoice or a product card typed on a phone into a stored receipt or a new product. For
 * an invoice the user's right comes first, then a look for a receipt already stored under the same
 * client id, then the checks of lines, supplier and paid sum, and only then the writing. Receipt
 * and client id are written in one step, which lets a resend be answered with the stored receipt.
 * A product card is likewise checked in full before anything is created. Refused input leaves as
 * an exception carrying the message for the phone.
 */
#include "store/phone_receipt.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "store/actor_scope.h"
#include "store/data_store.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/phone_devices.h"
#include "store/phone_sale.h"
#include "store/text_fold.h"
#include "store/warehouse_stock.h"

namespace varokan {

namespace {

constexpr const char* RECEIVED_KEY = "mrecv_ids";      // newest client ids → receipt ids
constexpr const char* RECEIVED_ONE = "mrecv:";         // + client id → receipt id, for good
constexpr size_t RECEIVED_LISTED = 50;
constexpr size_t RECEIPT_IMEIS = 500;
constexpr size_t RECEIPT_IMEI_CHARS = 50;

// Missing, unreadable or non-object text gives an empty object, so callers can look up and add ids
// without testing.
Record received_map(StoreInterface& store) {
    const std::string text = text_of(store.get_meta(RECEIVED_KEY, ""));
    const Record parsed = Record::parse(text.empty() ? std::string("{}") : text, nullptr, false);
    return parsed.is_object() ? parsed : Record::object();
}

// The receipt already posted for a client id, or nothing.
Record receipt_posted(DataStore& store, const std::string& cid) {
    // The short list is tried first, then the id's own key, which still answers for ids trimmed
    // from the list. A noted id whose receipt the store no longer returns counts as not posted.
    std::string rid = text_of(member(received_map(store), cid));
    if (rid.empty()) rid = text_of(store.get_meta(RECEIVED_ONE + cid, ""));
    if (rid.empty()) return nullptr;
    const Record found = store.get_receipt(rid);
    return found.is_object() ? found : Record();
}

// Notes the receipt of a client id: for good under its own key, and among the newest ids.
void note_posted(DataStore& store, const std::string& cid, const std::string& rid) {
    store.set_meta(RECEIVED_ONE + cid, rid);
    Record map = received_map(store);
    map[cid] = rid;
    Record kept = Record::object();
    // The number of entries to drop from the front of the map's own order: 51 entries give 1,
    // while 50 or fewer give 0. The test comes first because the sizes are unsigned and would wrap
    // below zero.
    size_t skip = map.size() > RECEIVED_LISTED ? map.size() - RECEIVED_LISTED : 0;
    for (auto& [k, v] : map.items())
        if (skip) --skip;
        else kept[k] = v;
    // Invalid UTF-8 is replaced instead of throwing, so odd bytes in the map cannot fail the
    // receipt being stored.
    store.set_meta(RECEIVED_KEY, kept.dump(-1, ' ', false, Record::error_handler_t::replace));
}

// A number of the phone's line: nothing or empty reads `otherwise`; a bad number is NaN.
double line_number(const Record& v, double otherwise) {
    if (!phone_given(v)) return otherwise;
    return phone_number(v, NAN);
}

// The receipt lines: the first line of each active product, with a quantity; a cost the phone
// leaves out is the product's own, kept to 4 decimals as the average cost is.
Record receipt_items(StoreInterface& store, const Record& lines, bool may_price) {
    if (!lines.is_null() && !lines.is_array()) throw ValidationError("Qaimədə say yazılmış mal yoxdur");
    // Loaded once for the whole invoice. The pointers that find returns are used only while this
    // object lives.
    const PhoneProducts products(store);
    std::set<std::string> taken;
    Record items = Record::array();
    for (const Record& line : lines.is_array() ? lines : Record::array()) {
        if (!line.is_object()) continue;
        const std::string id = text_of(member(line, "id"));
        const Record* found = products.find(id);
        // The id is marked as taken before its quantity is read, so later lines of the same
        // product are ignored whatever the first one held.
        if (!found || !taken.insert(id).second) continue;
        const Record& p = *found;
        const double qty = py_round(line_number(member(line, "qty"), 0), 3);
        const double cost = py_round(line_number(member(line, "cost"), number_of(member(p, "cost"))), 4);
        std::optional<double> price;
        // A price from a user without the pricing right is ignored, not refused, and the goods are
        // still received.
        if (may_price && phone_given(member(line, "price"))) price = py_round(phone_number(member(line, "price"), NAN), 2);
        // Bad numbers arrive here as NaN and stop the whole invoice. This must come before the
        // quantity test below, where NaN would count as no quantity and the line would be dropped
        // silently.
        if (!std::isfinite(qty) || !std::isfinite(cost) || (price && !std::isfinite(*price)))
            throw ValidationError(field(p, "name") + ": rəqəmləri düzgün yazın");
        if (!(qty > 0)) continue;
        // A price equal to the product's own is no change and is sent as null. With a product
        // price of 12.00, a typed 12.00 is dropped, while 12.01 differs by 0.01 and is kept.
        if (price && std::fabs(*price - number_of(member(p, "price"))) < 0.005) price.reset();
        Record item{{"product_id", id},
                    {"quantity", qty},
                    {"cost", cost},
                    {"sale_price", price ? Record(*price) : Record()}};
        if (member(line, "imeis").is_array() && !member(line, "imeis").empty())
            item["imeis"] = phone_imeis(member(line, "imeis"), RECEIPT_IMEIS, RECEIPT_IMEI_CHARS);
        items.push_back(std::move(item));
    }
    if (items.empty()) throw ValidationError("Qaimədə say yazılmış mal yoxdur");
    return items;
}

// The limit of 200 characters covers the user's text alone, so the terminal name is not cut off by
// a long note. With an empty note the trim removes the two leading spaces, leaving "[Telefon 2]".
std::string receipt_note(const Record& note, const std::string& terminal) {
    return trim(cut_chars(collapse_spaces(text_of(note)), 200) + "  [" + terminal + "]");
}

// Nothing given means nothing paid, and a negative sum counts as 0; text that is no number is
// refused so that a typing slip is not stored as unpaid.
double paid_of(const Record& paid) {
    if (!phone_given(paid)) return 0.0;
    const double v = phone_number(paid, NAN);
    if (!std::isfinite(v)) throw ValidationError("Ödənildi: məbləğ rəqəmlə yazılmalıdır");
    return std::max(0.0, v);
}

}  // namespace

// Two ids that agree in their first 16 letters and digits count as the same invoice.
std::string phone_client_id(const Record& given) { return cut_chars(letters_and_numbers(text_of(given)), 16); }

Record mobile_receipt(DataStore& store, const PhoneReceiptRequest& r) {
    const std::string username = field(r.user, "username");
    if (!mobile_can_receive(store, username)) throw PermissionError("Mal qəbulu hüququnuz yoxdur");
    // Without a client id there is nothing to recognise a resend by, and each send posts a new
    // receipt.
    const std::string cid = phone_client_id(r.client_id);
    if (!cid.empty())
        if (Record posted = receipt_posted(store, cid); posted.is_object()) return posted;
    // Runs after the resend lookup, so a repeated invoice gets its receipt back even if its lines
    // would no longer pass, for example because a product has since become inactive.
    const Record items = receipt_items(store, r.lines, mobile_can_price(store, username));
    std::string supplier;
    if (phone_given(r.supplier_id)) {
        const Record s = store.get_supplier(r.supplier_id);
        if (!s.is_object()) throw ValidationError("Firma tapılmadı");
        supplier = field(s, "name");
    }
    const double paid = paid_of(r.paid);
    // Empty when the warehouse is off. When it is on, anything but "store" goes to the warehouse,
    // a missing location included.
    const std::string location =
        warehouse_on(store) ? (text_of(r.location) == "store" ? "store" : "wh") : "";
    Record stored;
    // Must live until the store step is done, so that what it writes is under the phone user's
    // name.
    ActorScope acting(store, username, field(r.user, "full_name"));
    // The client id is kept in the receipt's own transaction: a receipt is never stored
    // without it, so no resend, however late, posts the goods again.
    phone_store_step(store, [&] {
        stored = store.add_receipt(items, supplier, "", receipt_note(r.note, r.terminal),
                                   field(r.user, "full_name"), username,
                                   phone_given(r.supplier_id) ? r.supplier_id : Record(), paid,
                                   location, true);
        if (!cid.empty()) note_posted(store, cid, field(stored, "id"));
    });
    return stored;
}

// The first unit is also the one mobile_add_product falls back to, spelled out there separately.
// The constant is visible to other sources because the header declares it extern; a namespace
// const is otherwise local to its source.
const Texts MOBILE_UNITS = {"ədəd", "kq", "litr", "metr"};

namespace {

// A price of the phone's card: commas read as points, 2 decimals, never below 0.
double card_price(const Record& v) {
    // A price not given becomes "0", so an empty cost is accepted as 0; the selling price is
    // tested for being above 0 by the caller. "12,5" reads as 12.5.
    std::string text = phone_given(v) ? text_of(v) : "0";
    std::replace(text.begin(), text.end(), ',', '.');
    const double d = py_round(phone_number(Record(text), NAN), 2);
    if (!std::isfinite(d)) throw ValidationError("Qiyməti rəqəmlə yazın");
    if (d < 0) throw ValidationError("Qiymət mənfi ola bilməz");
    return d;
}

void check_new_name(StoreInterface& store, const std::string& name) {
    // Counts characters, not bytes, since one Azerbaijani letter can take two bytes and would pass
    // a byte count alone.
    if (char_count(name) < 2) throw ValidationError("Malın adını yazın");
    // Both names are lowered before comparing, so names that differ only in case count as the same
    // product.
    const std::string folded = pylower(name);
    for (const Record& p : *store.products())
        if (pylower(field(p, "name")) == folded) throw ValidationError("\"" + name + "\" adlı mal artıq var");
}

}  // namespace

std::string mobile_add_product(StoreInterface& store, const Record& user, const Record& data) {
    if (!mobile_can_receive(store, field(user, "username")))
        throw PermissionError("Yeni mal yaratmaq hüququnuz yoxdur");
    // Cut before the check, so the name compared with the existing products is the one that will
    // be stored.
    const std::string name = cut_chars(collapse_spaces(field(data, "name")), 120);
    check_new_name(store, name);
    const std::string barcode = cut_chars(letters_and_numbers(field(data, "barcode")), 32);
    if (!barcode.empty() && store.find_by_barcode(barcode).is_object())
        throw ValidationError("Bu barkod artıq başqa malda var: " + barcode);
    std::string unit = field(data, "unit");
    // An unknown or missing unit is replaced, not refused.
    if (std::find(MOBILE_UNITS.begin(), MOBILE_UNITS.end(), unit) == MOBILE_UNITS.end()) unit = "ədəd";
    const double price = card_price(member(data, "price"));
    const double cost = card_price(member(data, "cost"));
    if (!(price > 0)) throw ValidationError("Satış qiymətini yazın");
    std::string category = cut_chars(collapse_spaces(field(data, "category")), 40);
    if (category.empty()) category = "Digər";
    // Goods sold by the kilogram without a barcode are marked as weighed: "kq" with an empty
    // barcode gives 1, "kq" with a barcode gives 0.
    const std::string id = store.add_product(Record{{"name", name},
                                                    {"barcode", barcode},
                                                    {"category", category},
                                                    {"unit", unit},
                                                    {"price", price},
                                                    {"cost", cost},
                                                    {"weighed", unit == "kq" && barcode.empty() ? 1 : 0},
                                                    {"bonus_eligible", 1}});
    store.audit("Mobil kassa: yeni mal", name + " • " + field(user, "full_name"));
    return id;
}

}  // namespace varokan
