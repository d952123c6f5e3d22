// Exchanges: goods of an earlier receipt taken back and other goods given in one sale, the
// returned goods as lines of negative quantity. Every returned line is kept in gy_exchanges
// with the receipt it came from, so that no receipt gives back more than it sold.
#include <cmath>
#include <map>
#include <unordered_map>

#include "clothing/store/geyim_store.h"
#include "store/clock.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/note_text.h"
#include "store/refund_rights.h"

namespace varokan::clothing {

namespace {

constexpr double QTY_SLACK = 1e-9;

std::string lower_hex(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// What a receipt still allows to take back of one product, and the net not yet credited.
struct ProductRest {
    double qty = 0;
    double net = 0;
};

// A line's net on the receipt: its own `net`, or price × quantity when it has none.
double line_net(const Record& item, double q) {
    const Record& net = member(item, "net");
    if (net.is_null() || (net.is_string() && net.get_ref<const std::string&>().empty()))
        return number_of(member(item, "price")) * q;
    return number_of(net);
}

}  // namespace

std::string GeyimStore::stored_sale_id(const std::string& typed) {
    // Ids are shown in capitals and typed back so; they are stored as they were made.
    for (const std::string& id : {typed, lower_hex(typed)})
        if (Record found = conn().scalar("SELECT id FROM sales WHERE id = ?", {id}); !found.is_null())
            return text_of(found);
    return text_of(conn().scalar("SELECT id FROM sales WHERE lower(id) = lower(?) LIMIT 1", {typed}));
}

Record GeyimStore::gy_returnable(const std::string& sale_id) {
    const std::string id = stored_sale_id(sale_id);
    if (id.empty()) return nullptr;
    Record sale = get_sale(id);
    if (sale.is_null()) return nullptr;
    if (text_of(sale["status"]) != "completed")
        throw ValidationError("Çek " + upper_ascii(sale_id) + " qaytarılıb — dəyişdirmək olmaz");
    std::unordered_map<std::string, double> taken;
    for (const Record& row : conn().query("SELECT product_id, SUM(quantity) AS q FROM gy_exchanges "
                                          "WHERE orig_sale = ? GROUP BY product_id",
                                          {id}))
        taken[text_of(row["product_id"])] = number_of(row["q"]);
    Records items;
    for (const Record& item : sale["items"]) {
        const double q = number_of(member(item, "quantity"));
        if (q <= 0) continue;
        double& left = taken[text_of(member(item, "product_id"))];
        const double used = std::min(q, left);
        left -= used;
        const double remaining = py_round(q - used, 3);
        if (remaining <= 0) continue;
        items.push_back({{"product_id", text_of(member(item, "product_id"))},
                         {"name", member(item, "name")},
                         {"quantity", remaining},
                         {"unit_net", money(line_net(item, q) / q)},
                         {"sold", q}});
    }
    return {{"sale", std::move(sale)}, {"items", std::move(items)}};
}

Record GeyimStore::gy_exchange(const Record& new_items, const Record& returned, const Record& total,
                               const std::string& payment_method, const Record& cashier,
                               const Record& cashier_username, const Record& shift_id,
                               const Record& extra, const std::string& orig_sale) {
    // Money may go back to the customer: the return right of the acting user is needed.
    if (!actor_username().empty() && !may_refund(*this, actor_username()))
        throw PermissionError(NO_RETURN_RIGHT);
    if (!returned.is_array() || returned.empty()) throw ValidationError("Geri alınan malı seçin");
    std::unordered_map<std::string, Record> products;
    for (Record& p : conn().query("SELECT id, name, barcode, cost FROM products"))
        products.emplace(text_of(p["id"]), std::move(p));

    std::string orig_id;
    std::map<std::string, ProductRest> rest;
    if (!orig_sale.empty()) {
        const Record allowed = gy_returnable(orig_sale);
        if (allowed.is_null()) throw ValidationError("Köhnə çek tapılmadı");
        orig_id = text_of(allowed["sale"]["id"]);
        for (const Record& item : allowed["items"]) rest[text_of(item["product_id"])].qty += number_of(item["quantity"]);
        for (const Record& item : allowed["sale"]["items"]) {
            const double q = number_of(member(item, "quantity"));
            if (q > 0) rest[text_of(member(item, "product_id"))].net += line_net(item, q);
        }
        for (const Record& row : conn().query("SELECT product_id, SUM(amount) AS a FROM gy_exchanges "
                                              "WHERE orig_sale = ? GROUP BY product_id",
                                              {orig_id}))
            rest[text_of(row["product_id"])].net -= number_of(row["a"]);
        // Two lines of one product are one claim on the receipt: their sum is compared.
        std::map<std::string, double> asked;
        for (const Record& line : returned) asked[text_of(member(line, "product_id"))] += number_of(member(line, "quantity"));
        for (const Record& line : returned) {
            const std::string pid = text_of(member(line, "product_id"));
            if (asked[pid] > rest[pid].qty + QTY_SLACK) {
                auto p = products.find(pid);
                throw ValidationError((p == products.end() ? std::string("?") : text_of(p->second["name"])) +
                                      ": çekdə bu qədər yoxdur");
            }
        }
    }

    Records lines;
    if (new_items.is_array())
        for (const Record& item : new_items) lines.push_back(item);
    double returned_total = 0;
    struct Taken {
        std::string pid;
        double quantity, amount;
    };
    std::vector<Taken> taken;
    for (const Record& line : returned) {
        const std::string pid = text_of(member(line, "product_id"));
        auto p = products.find(pid);
        if (p == products.end()) throw ValidationError("Geri alınan mal tapılmadı");
        const double q = py_round(number_of(member(line, "quantity")), 3);
        if (q <= 0) continue;
        double amount = money(number_of(member(line, "unit_net")) * q);
        if (!orig_id.empty()) {
            ProductRest& r = rest[pid];
            r.qty -= q;
            // The take-back that empties what the receipt sold credits all of its net that is
            // left: three pieces of 100.00 come back as 100.00, not 3 × 33.33.
            if (r.qty <= QTY_SLACK) amount = money(r.net);
            r.net -= amount;
        }
        returned_total += amount;
        const Record& product = p->second;
        lines.push_back({{"product_id", pid},
                         {"name", product["name"]},
                         {"price", money(number_of(member(line, "unit_net")))},
                         {"quantity", -q},
                         {"barcode", text_of(product["barcode"])},
                         {"discount", 0},
                         {"discount_rule", ""},
                         {"net", -amount},
                         {"cost", number_of(product["cost"])}});
        taken.push_back({pid, number_of(member(line, "quantity")), amount});
    }
    double net_sum = 0;
    for (const Record& l : lines) net_sum += number_of(member(l, "net"));
    net_sum = money(net_sum);
    if (std::fabs(net_sum - money(number_of(total))) > 0.011)
        throw ValidationError("Dəyişdirmənin cəmi uyğun gəlmir");

    Record sale;
    const std::string at = iso_seconds(now());
    // The sale and its exchange rows stand together or not at all: without the rows the
    // same goods could be exchanged again. The sale's total is its lines' sum.
    conn().transaction([&] {
        sale = add_sale(Record(lines), net_sum, payment_method, cashier, cashier_username, shift_id,
                        extra, nullptr, nullptr, false);
        for (const Taken& t : taken)
            conn().run("INSERT INTO gy_exchanges(sale_id, orig_sale, product_id, quantity, amount, "
                       "created_at) VALUES (?, ?, ?, ?, ?, ?)",
                       {sale["id"], orig_id, t.pid, t.quantity, t.amount, at});
    });
    std::string details = "Çek " + upper_ascii(text_of(sale["id"]));
    if (!orig_id.empty()) details += " (köhnə çek " + upper_ascii(orig_id) + ")";
    details += " • geri " + plain_money(money(returned_total)) + " ₼, yeni " +
               plain_money(money(returned_total + net_sum)) + " ₼, fərq " + plain_money(net_sum) + " ₼";
    audit("Dəyişdirmə", details);
    return sale;
}

}  // namespace varokan::clothing
