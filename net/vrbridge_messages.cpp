// What the bridge does with each packet a phone sent: a join binds a new phone to the
// employee of its pairing; a message of a paired phone is opened under that phone's key and
// booked for the phone's employee: a cash or card sale, a goods receipt, a new product, a
// stock count. Window thread.
#include <cmath>

#include "net/mobile_rows.h"
#include "net/vrbridge_bridge.h"
#include "net/vrbridge_seal.h"
#include "store/actor_scope.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/digest.h"
#include "store/errors.h"
#include "store/phone_devices.h"
#include "store/phone_receipt.h"
#include "store/phone_sale.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "store/warehouse_stock.h"

namespace varokan::net {

namespace {

constexpr size_t MESSAGE_ID_CHARS = 40;
constexpr size_t SALE_ID_CHARS = 12;
constexpr size_t RECEIPT_ID_CHARS = 16;

// An id of this phone's own that no other phone's message can give: the message id and the
// device under a digest, cut to what the store keeps.
std::string phone_scoped_id(const std::string& what, const std::string& dev, const std::string& id,
                            size_t chars) {
    // The same message always gives the same id, which lets a repeat be recognised. The leading
    // word keeps a sale and a receipt with equal message ids apart: "sale/d1/m7" and
    // "receipt/d1/m7" have different digests.
    return sha256_hex(what + "/" + dev + "/" + id).substr(0, chars);
}

// Brings values that phone_given rejects to a single form, null, before they enter a request.
Record given_or_nothing(const Record& v) { return phone_given(v) ? v : Record(); }

Record bridge_sale(StoreInterface& store, const std::string& dev, const std::string& id,
                   const Record& user, const std::string& terminal, const Record& msg) {
    PhoneSaleRequest sale;
    sale.user = user;
    sale.terminal = terminal;
    // Lines of another JSON type are passed on as an empty list, so the sale code below always
    // gets an array.
    sale.lines = member(msg, "lines").is_array() ? member(msg, "lines") : Record::array();
    sale.method = text_of(member(msg, "method"));
    // Credit sales are turned away here, before mobile_sale is called, so nothing of them is
    // booked.
    if (sale.method == "Nisyə") throw ValidationError("Tətbiqdən nisyə satış qəbul edilmir");
    sale.customer_id = given_or_nothing(member(msg, "customer_id"));
    sale.cart_pct = phone_given(member(msg, "pct")) ? member(msg, "pct") : Record(0);
    // Derived from the device and message id, not taken from the message as a sale id. A message
    // sent twice asks for the same sale.
    sale.sale_id = phone_scoped_id("sale", dev, id, SALE_ID_CHARS);
    sale.given = given_or_nothing(member(msg, "given"));
    sale.offline_at = given_or_nothing(member(msg, "offline_at"));
    const Record stored = mobile_sale(store, sale);
    // The phone gets the total and method of the stored sale, not those it sent. "no" is the same
    // id in capitals.
    return Record{{"id", field(stored, "id")}, {"no", pyupper(field(stored, "id"))},
                  {"total", member(stored, "total")}, {"method", member(stored, "payment_method")}};
}

Record bridge_receipt(StoreInterface& store, const std::string& dev, const std::string& id,
                      const Record& user, const std::string& terminal, const Record& msg) {
    // mobile_receipt needs the DataStore itself, so any other kind of store is refused before the
    // request is filled.
    auto* own = dynamic_cast<DataStore*>(&store);
    if (!own) throw ValidationError("Mal qəbulu yalnız server kompüterində edilir");
    PhoneReceiptRequest r;
    r.user = user;
    r.terminal = terminal;
    r.lines = member(msg, "lines").is_array() ? member(msg, "lines") : Record::array();
    r.supplier_id = member(msg, "supplier_id");
    // A missing payment becomes 0, meaning nothing was paid with this receipt.
    r.paid = phone_given(member(msg, "paid")) ? member(msg, "paid") : Record(0);
    r.note = text_of(member(msg, "note"));
    r.client_id = phone_scoped_id("receipt", dev, id, RECEIPT_ID_CHARS);
    r.location = member(msg, "loc");
    const Record stored = mobile_receipt(*own, r);
    // Counts the lines of the stored receipt, which is what was booked, and gives 0 when it holds
    // no list.
    const Record& items = member(stored, "items");
    return Record{{"id", member(stored, "id")}, {"no", field(stored, "invoice_no")},
                  {"total", member(stored, "total")}, {"lines", items.is_array() ? items.size() : 0}};
}

Record bridge_product(StoreInterface& store, const Record& user, const Record& msg) {
    const Record& card = member(msg, "product");
    const std::string id = mobile_add_product(store, user, card.is_object() ? card : Record::object());
    // The new product is looked up by its id so that the reply row comes from the store's record
    // and not from the card the phone sent. The row also depends on whether this user may receive
    // goods.
    for (const Record& p : *store.products())
        if (field(p, "id") == id)
            return phone_product_row(p, warehouse_on(store), mobile_can_receive(store, field(user, "username")));
    throw ValidationError("Mal tapılmadı");
}

Record sealed_reply(const std::string& key, const std::string& shop, const std::string& dev,
                    const Record& reply) {
    // Replies are sealed with the downward mark, while opened() reads packets with the upward one;
    // the two must stay matched to the phone's side.
    return Record{{"dev", dev}, {"kind", "reply"},
                  {"box", vrbridge::seal_box(key, shop, vrbridge::DOWNWARD, reply.dump())}};
}

std::optional<Record> opened(const std::string& key, const std::string& shop, const Record& packet) {
    const std::optional<std::string> clear =
        vrbridge::open_box(key, shop, vrbridge::UPWARD, field(packet, "box"));
    if (!clear) return std::nullopt;
    // The last argument turns exceptions off: malformed JSON gives a discarded value. Bad text and
    // JSON that is not an object thus end the same way as a box that doesn't open.
    Record msg = Record::parse(*clear, nullptr, false);
    if (msg.is_discarded() || !msg.is_object()) return std::nullopt;
    return msg;
}

}  // namespace

Record MobileBridge::handle_packet(const std::string& shop, const Record& packet) {
    // Joins are sorted out first, because a phone that is still joining has no stored key and
    // would be refused by the lookup below.
    if (!field(packet, "join").empty()) return join_packet(shop, packet);
    const std::string dev = field(packet, "dev");
    const std::optional<std::string> key = vrbridge::device_key(store_, dev);
    const std::optional<Record> msg = key ? opened(*key, shop, packet) : std::nullopt;
    if (!msg) {
        ++refused_;  // not from a phone of this shop: nothing is accepted, nothing answered
        // An empty result still returns normally, so cycle() acknowledges the packet and queues no
        // reply.
        return Record::object();
    }
    const Record reply = handle_msg(dev, *msg);
    // "counted" is true only for a count stored just now. A repeated count answers stored = false
    // and raises no event in cycle().
    return Record{{"reply", sealed_reply(*key, shop, dev, reply)},
                  {"counted", field(*msg, "t") == "count" && truth_of(member(reply, "stored"))}};
}

Record MobileBridge::join_packet(const std::string& shop, const Record& packet) {
    Pending pending;
    const std::string digest = field(packet, "join");
    {
        std::lock_guard lock(m_);
        const auto it = pending_.find(digest);
        // Expired pairings are removed when a join asks for them; there is no timer. At exactly
        // `until` the pairing is still good.
        if (it != pending_.end() && it->second.until < vrbridge::bridge_seconds()) pending_.erase(it);
        if (!pending_.count(digest)) {
            ++refused_;
            return Record::object();
        }
        // Copied out so that opening the box and the store work run without the lock.
        pending = pending_[digest];
    }
    const std::string dev = field(packet, "dev");
    const std::optional<Record> msg = opened(pending.key, shop, packet);
    // The employee is looked up again at the join, because the account may have been switched off
    // since the pairing text was made.
    const std::optional<Record> user = mobile_active_user(store_, pending.username);
    if (!msg || field(*msg, "t") != "join" || dev.empty() || !user) {
        ++refused_;  // the pairing stays open for the phone that holds its key
        return Record::object();
    }
    // Binding comes before the pairing is removed: if the store throws here, the pairing is still
    // open for another try. Once it succeeds, the erase makes the code good for one phone only.
    vrbridge::bind_device(store_, dev, pending.username, field(*msg, "name"), pending.key);
    {
        std::lock_guard lock(m_);
        pending_.erase(digest);
    }
    // The name is read back from the store, so the phone sees it as kept: spaces collapsed, cut to
    // length, or the default when it was blank.
    const Record reply{{"t", "joined"}, {"user", *user}, {"name", field(member(vrbridge::devices(store_), dev), "name")}};
    return Record{{"reply", sealed_reply(pending.key, shop, dev, reply)}};
}

Record MobileBridge::handle_msg(const std::string& dev, const Record& msg) {
    // Cleaned before the try block so that even a refusal carries the id in "re". An id that has
    // no letters or numbers becomes empty and is refused below.
    const std::string id = cut_chars(letters_and_numbers(text_of(member(msg, "id"))), MESSAGE_ID_CHARS);
    const std::string kind = text_of(member(msg, "t"));
    Record reply{{"re", id}, {"t", kind}};
    try {
        if (id.empty()) throw ValidationError("Mesajın nömrəsi yoxdur");
        const Record device = member(vrbridge::devices(store_), dev);
        if (!device.is_object()) throw PermissionError("Bu telefon mağazaya bağlı deyil");
        const std::optional<Record> user = mobile_active_user(store_, field(device, "user"));
        if (!user) throw PermissionError("İstifadəçi aktiv deyil — Admin-ə müraciət edin");
        const std::string name = field(device, "name");
        const std::string terminal = "📱 " + (name.empty() ? std::string("Telefon") : name);
        // A named local that lives until the try block ends, so the booking calls below run while
        // it is in force. As an unnamed temporary it would be gone before the first of them.
        ActorScope acting(store_, field(*user, "username"), field(*user, "full_name"));
        if (kind == "sale")
            reply["sale"] = bridge_sale(store_, dev, id, *user, terminal, msg);
        else if (kind == "receipt")
            reply["receipt"] = bridge_receipt(store_, dev, id, *user, terminal, msg);
        else if (kind == "product")
            reply["product"] = bridge_product(store_, *user, msg);
        else if (kind == "count")
            reply["stored"] = vrbridge::store_count(store_, dev, *user, msg);
        else
            throw ValidationError("Naməlum mesaj");
        // Reached only when nothing threw, so a reply carries either "ok" or "error", never both.
        reply["ok"] = true;
    } catch (const std::exception& e) {
        // A refusal, or a fault of this computer: either way the phone hears it, and the
        // message is not tried again for ever.
        reply["error"] = e.what();
    }
    return reply;
}

}  // namespace varokan::net
