// The till's sale while its server cannot be reached, and its journal of sales. The sale's
// id and time are made here before anything is sent, so the server's answer and a sale
// recorded offline and sent later are the same sale, stored once. Offline, what only the
// server can settle is refused (a customer's debt, bonus balance, a one-time coupon, a gift
// card's balance); anything else is queued under the sale's own id, lowers the stock of the
// till's product list and is written to the journal, which the local shift and offline
// returns read.
#include <map>

#include "net/offline_call.h"
#include "net/offline_paths.h"
#include "store/clock.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/payment_methods.h"

namespace varokan::net {

namespace {

constexpr double SALE_TRY_S = 6;

// The named parameters of add_sale after its three positional ones, in their order.
const char* const SALE_PARAMS[] = {"cashier", "cashier_username", "shift_id", "extra",
                                   "sale_id", "created_at",       "offline"};

constexpr const char* NO_CREDIT =
    "Oflayn rejimdə nisyə satış olmur (alıcının borcu serverdədir). Nağd / kartla satın və ya "
    "əlaqəni gözləyin.";
constexpr const char* NO_BONUS =
    "Oflayn rejimdə bonusla ödəniş olmur (müştərinin balansı serverdədir). Bonusu götürüb satın "
    "və ya əlaqəni gözləyin.";
constexpr const char* NO_GIFT_CARD =
    "Oflayn rejimdə hədiyyə kartı ilə ödəniş olmur (kartın balansı serverdədir). Hədiyyə kartını "
    "götürüb satın və ya əlaqəni gözləyin.";
constexpr const char* NO_COUPON =
    "Oflayn rejimdə kupon istifadə olunmur (bir dəfəlik olduğu üçün). Kuponu götürüb satın və ya "
    "əlaqəni gözləyin.";

// An amount as the checkout passes it: absent, empty or unreadable counts as nothing.
double amount_of(const Record& v) {
    try {
        return read_amount(v);
    } catch (const std::exception&) {
        return 0;
    }
}

// A quantity given as a number or as text ("1.5").
double quantity_of(const Record& v) {
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) return std::stod(v.get<std::string>());
    throw ValidationError("Satış sətrində miqdar yoxdur");
}

// add_sale's parameters after the first three, given by position, moved to their names.
void name_sale_arguments(OfflineCall& call) {
    if (!call.args.is_array()) call.args = Record::array();
    if (!call.kwargs.is_object()) call.kwargs = Record::object();
    Record head = Record::array();
    for (size_t i = 0; i < call.args.size(); ++i) {
        if (i < 3)
            head.push_back(call.args[i]);
        else if (i - 3 < std::size(SALE_PARAMS) && !call.kwargs.contains(SALE_PARAMS[i - 3]))
            call.kwargs[SALE_PARAMS[i - 3]] = call.args[i];
    }
    call.args = head;
}

void prepare_sale(OfflineCall& call) {
    name_sale_arguments(call);
    if (text_of(member(call.kwargs, "sale_id")).empty()) call.kwargs["sale_id"] = uid();
    if (text_of(member(call.kwargs, "created_at")).empty()) call.kwargs["created_at"] = iso_micro(now());
}

const Record& arg(const OfflineCall& call, size_t i) {
    static const Record none;
    return call.args.is_array() && i < call.args.size() ? call.args[i] : none;
}

// The first refusal of a sale that only the server can settle, or nothing.
const char* offline_refusal(const std::string& payment_method, const Record& ex) {
    if (is_method_text(payment_method, PaymentMethod::Credit) ||
        amount_of(member(ex, "credit_part")) > 0)
        return NO_CREDIT;
    if (amount_of(member(ex, "bonus_used")) > 0) return NO_BONUS;
    if (amount_of(member(ex, "gift_part")) > 0 || !text_of(member(ex, "gift_code")).empty())
        return NO_GIFT_CARD;
    const Record& rule = member(ex, "cart_discount_rule");
    if (rule.is_object() && truth_of(member(rule, "coupon"))) return NO_COUPON;
    return nullptr;
}

// The till's product list with the sold quantities taken off (a negative line adds).
ProductList lowered_stock(const ProductList& held, const Record& items) {
    auto list = std::make_shared<Records>(held ? *held : Records{});
    std::map<std::string, size_t> at;
    for (size_t i = 0; i < list->size(); ++i) at.emplace(text_of(member((*list)[i], "id")), i);
    if (items.is_array())
        for (const Record& line : items) {
            auto it = at.find(text_of(member(line, "product_id")));
            if (it == at.end()) continue;
            Record& product = (*list)[it->second];
            const double stock = product.contains("stock") ? amount_of(product["stock"]) : 0.0;
            product["stock"] = round_places(stock - quantity_of(member(line, "quantity")), 3);
        }
    return list;
}

Record journal_record(OfflineSide& side, const OfflineCall& call, const Record& ex) {
    Record rec = ex;
    const Record& kw = call.kwargs;
    rec["id"] = kw["sale_id"];
    rec["items"] = arg(call, 0).is_array() ? arg(call, 0) : Record::array();
    rec["total"] = money(amount_of(arg(call, 1)));
    rec["payment_method"] = arg(call, 2);
    rec["created_at"] = kw["created_at"];
    rec["cashier"] = kw.contains("cashier") ? kw["cashier"] : Record("Admin");
    rec["cashier_username"] = member(kw, "cashier_username");
    rec["shift_id"] = member(kw, "shift_id");
    rec["status"] = "completed";
    rec["offline"] = 1;
    const Record& customer = member(ex, "customer_id");
    if (!text_of(customer).empty()) {
        const Record cached = side.cached_read("get_customer", Record::array({customer}), Record::object());
        rec["customer_name"] = text_of(member(cached, "name"));
    }
    return rec;
}

Record offline_sale(OfflineSide& side, const OfflineCall& given) {
    OfflineCall call = given;
    prepare_sale(call);
    const Record ex = member(call.kwargs, "extra").is_object() ? call.kwargs["extra"] : Record::object();
    if (const char* refusal = offline_refusal(text_of(arg(call, 2)), ex)) throw ValidationError(refusal);
    Record kw = call.kwargs;
    kw["offline"] = true;
    Record rec = journal_record(side, call, ex);
    // Queued and journalled together: a till that dies between the two would send a sale its
    // own shift figures and returns never see, or keep one the server never gets.
    side.box().together([&] {
        queue(side, "add_sale", call.args, kw, text_of(kw["sale_id"]));
        side.box().j_put(rec);
    });
    side.replace_products(lowered_stock(side.products(), arg(call, 0)));
    return rec;
}

void journal_answer(OfflineSide& side, const OfflineCall&, const Record& sale) {
    if (sale.is_object() && !text_of(member(sale, "id")).empty()) side.box().j_put(sale);
}

}  // namespace

void add_offline_sale_paths(OfflinePaths& paths) {
    paths.prepare["add_sale"] = prepare_sale;
    paths.time_limit["add_sale"] = SALE_TRY_S;
    paths.offline["add_sale"] = offline_sale;
    paths.answered["add_sale"] = journal_answer;
}

}  // namespace varokan::net
