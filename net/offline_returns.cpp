#include "net/offline_returns.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

#include "net/client_store.h"
#include "net/offline_call.h"
#include "net/offline_login.h"
#include "net/offline_paths.h"
#include "store/clock.h"
#include "store/code_lock.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/partial_returns.h"
#include "store/payment_methods.h"
#include "store/refund_rights.h"
#include "store/text_fold.h"

namespace varokan::net {
namespace {

const char* const GRANT_KEY = "return_grant";
constexpr double QTY_SLACK = 1e-9;

// ---- the return right on the till ----

// A setting as the server last gave it to this till: `found` is false when never read.
std::string cached_meta_text(OfflineSide& side, const std::string& key) {
    return text_of(kept_meta(side, key).value_or(nullptr));
}

// How the user logged in here may return: by role or the shop's switch, or on a return
// code the till accepted for that user a moment ago (the code then goes to the server with
// the return).
struct ReturnRight {
    std::string code;  // empty unless the right is a return code's
};

ReturnRight return_right(OfflineSide& side) {
    const std::string user = side.user_name();
    if (trim(user).empty()) throw PermissionError(NO_RETURN_RIGHT);
    if (kept_admin(side.box(), user)) return {};
    if (cached_meta_text(side, "cashier_return") == "1" &&
        cached_meta_text(side, "cashier_return_code") != "1")
        return {};
    const Record grant = side.box().kv_get(GRANT_KEY);
    const auto until = parse_iso_local(text_of(member(grant, "until")));
    if (text_of(member(grant, "username")) == user && until && now() < *until)
        return {text_of(member(grant, "code"))};
    // A grant that ran out, or was another user's, keeps no code in the box.
    if (!grant.is_null()) side.box().kv_set(GRANT_KEY, nullptr);
    throw PermissionError(NO_RETURN_RIGHT);
}

// The right is used: a code's grant is spent here, and the grants the return is queued
// with carry the code, which the server checks for the same user as it makes that return.
Record use_right(OfflineSide& side, const ReturnRight& right) {
    if (right.code.empty()) return Record::object();
    side.box().kv_set(GRANT_KEY, nullptr);
    return Record{{"return_code", right.code}};
}

Record offline_check_return(OfflineSide& side, const OfflineCall& call) {
    const Record code = call_arg(call, 0, "code");
    BoxLockBook book(side.box());
    CodeLock lock(book, "return", {RETURN_LOCK_ACTION});
    if (double left = lock.seconds_left(); left > 0)
        return Record::array({false, return_locked_message(lock_minutes_shown(left))});
    const std::optional<Record> code_digest = kept_meta(side, "return_code_hash");
    const std::optional<Record> card_digest = kept_meta(side, "return_card_hash");
    if (!code_digest || !card_digest) throw ServerUnavailable(NOT_CACHED_TEXT);
    if (return_code_matches(text_of(*code_digest), text_of(*card_digest), code)) {
        lock.reset();
        const TimePoint until = now() + std::chrono::minutes(RETURN_GRANT_MINUTES);
        side.box().kv_set(GRANT_KEY, {{"username", side.user_name()},
                                      {"until", iso_micro(until)},
                                      {"code", trim(text_of(code))}});
        return Record::array({true, ""});
    }
    if (lock.failed() == 0) return Record::array({false, return_locked_now_message()});
    return Record::array({false, WRONG_CODE_OFFLINE});
}

// ---- the journal ----

bool completed(const Record& sale) {
    return sale.is_object() && text_of(member(sale, "status")) == "completed";
}

void mark_refunded(Record& sale, const std::string& at, const Record& shift_id) {
    sale["status"] = "refunded";
    sale["refunded_at"] = at;
    sale["refund_shift_id"] =
        text_of(shift_id).empty() ? member(sale, "shift_id") : shift_id;
}

// The journal's record of a sale undone on the till.
Record refunded(Record sale, const std::string& at, const Record& shift_id, const Record& reason) {
    mark_refunded(sale, at, shift_id);
    sale["refund_reason"] = reason;
    return sale;
}

Record offline_get_sale(OfflineSide& side, const OfflineCall& call) {
    return side.box().j_get(text_of(call_arg(call, 0, "sale_id")));
}

Record offline_refund_sale(OfflineSide& side, const OfflineCall& call) {
    const ReturnRight right = return_right(side);
    const Record sale_id = call_arg(call, 0, "sale_id");
    const Record reason = call_arg(call, 2, "reason", "");
    const Record shift_id = call_arg(call, 3, "shift_id");
    Record sale = side.box().j_get(text_of(sale_id));
    if (!completed(sale)) return false;
    const std::string at = till_time(call_arg(call, 4, "at"));
    // The spent code, the refund and the journal's mark land together, so a till that dies
    // midway neither sends a refund it still shows as open nor marks one it never sends.
    side.box().together([&] {
        queue(side, "refund_sale", Record::array({sale_id, call_arg(call, 1, "by_user"), reason}),
              given_only({{"shift_id", shift_id}, {"at", at}}), "", use_right(side, right));
        side.box().j_put(refunded(sale, at, shift_id, reason));
    });
    // The goods are back in the till's list once the box holds the refund.
    move_stock(side, member(sale, "items"), +1);
    return true;
}

// ---- the partial return ----

// A line index given as a whole number or its text; anything else is refused.
long line_index(const std::string& key) {
    long index = 0;
    const char* end = key.data() + key.size();
    const auto [stop, error] = std::from_chars(key.data(), end, index);
    if (key.empty() || error != std::errc() || stop != end) throw ValidationError("Səhv sətir");
    return index;
}

// The quantities asked back by line, or the refusal's text.
struct Asked {
    std::map<size_t, double> qty;
    std::string refusal;
};

Asked asked_back(const Record& return_qty, const Record& lines) {
    Asked asked;
    if (!return_qty.is_object()) return asked;
    for (auto it = return_qty.begin(); it != return_qty.end(); ++it) {
        const long index = line_index(it.key());
        const double qty = number_of(it.value());
        if (!std::isfinite(qty)) throw ValidationError("Miqdar düzgün yazılmayıb");
        if (qty <= 0) continue;
        if (index < 0 || static_cast<size_t>(index) >= lines.size()) {
            asked.refusal = "Səhv sətir";
            return asked;
        }
        const Record& line = lines[static_cast<size_t>(index)];
        const double sold = number_of(member(line, "quantity"));
        if (qty > sold + QTY_SLACK) {
            asked.refusal = text_of(member(line, "name")) + ": çekdə cəmi " + quantity_text(sold);
            return asked;
        }
        asked.qty[static_cast<size_t>(index)] = qty;
    }
    return asked;
}

// The lines that stay with the customer, each cut down to what stays.
Record remaining_lines(const Record& lines, const std::map<size_t, double>& back) {
    Record out = Record::array();
    for (size_t i = 0; i < lines.size(); ++i) {
        const Record& line = lines[i];
        const double sold = number_of(member(line, "quantity"));
        const auto asked = back.find(i);
        const double left = round_places(sold - (asked == back.end() ? 0.0 : asked->second), 3);
        if (left <= QTY_SLACK) continue;
        const double factor = left / sold;
        const Record& net = member(line, "net");
        const double net_amount =
            net.is_null() ? number_of(member(line, "price")) * sold : number_of(net);
        Record kept = Record::object();
        for (auto it = line.begin(); it != line.end(); ++it)
            if (it.key() != "id" && it.key() != "sale_id") kept[it.key()] = it.value();
        kept["quantity"] = left;
        kept["discount"] = money(number_of(member(line, "discount")) * factor);
        kept["net"] = money(net_amount * factor);
        out.push_back(std::move(kept));
    }
    return out;
}

Record given_or(const Record& given, const Record& fallback) {
    return text_of(given).empty() ? fallback : given;
}

struct ReturnCall {
    Record sale_id, return_qty, by_user, reason, cashier, cashier_username, shift_id, new_sale_id,
        at;
};

ReturnCall return_call(const OfflineCall& call) {
    return {call_arg(call, 0, "sale_id"),      call_arg(call, 1, "return_qty"),
            call_arg(call, 2, "by_user"),      call_arg(call, 3, "reason", ""),
            call_arg(call, 4, "cashier", ""),  call_arg(call, 5, "cashier_username"),
            call_arg(call, 6, "shift_id"),     call_arg(call, 7, "new_sale_id"),
            call_arg(call, 8, "at")};
}

// The sale of the goods that stay, paid the way the returned sale was.
Record remainder_sale(const Record& sale, const Record& lines, const ReturnCall& c,
                      const std::string& id, const std::string& at) {
    double net = 0, gross = 0, line_discount = 0;
    for (const Record& line : lines) {
        net += number_of(line["net"]);
        gross += number_of(member(line, "price")) * number_of(line["quantity"]);
        line_discount += number_of(line["discount"]);
    }
    const double total = money(net), subtotal = money(gross);
    Record r{{"payment_method", member(sale, "payment_method")},
             {"customer_id", member(sale, "customer_id")},
             {"customer_name", member(sale, "customer_name")},
             {"seller", member(sale, "seller")},
             {"terminal", member(sale, "terminal")},
             {"id", id},
             {"items", lines},
             {"total", total},
             {"subtotal", subtotal},
             {"line_discount", money(line_discount)},
             {"discount", money(std::max(0.0, subtotal - total))},
             {"created_at", at},
             {"status", "completed"},
             {"cashier", given_or(c.cashier, member(sale, "cashier"))},
             {"cashier_username", given_or(c.cashier_username, member(sale, "cashier_username"))},
             {"shift_id", given_or(c.shift_id, member(sale, "shift_id"))},
             {"bonus_used", 0},
             {"offline", 1}};
    const std::optional<PaymentMethod> method =
        payment_method_of(text_of(member(sale, "payment_method")));
    if (method == PaymentMethod::Mixed) {
        r["card_part"] = money(std::min(number_of(member(sale, "card_part")), total));
        r["cash_part"] = money(total - number_of(r["card_part"]));
    } else {
        r["cash_part"] = method == PaymentMethod::Cash ? total : 0.0;
        r["card_part"] = method == PaymentMethod::Card ? total : 0.0;
    }
    return r;
}

Record queued_quantities(const Record& return_qty) {
    Record out = Record::object();
    if (return_qty.is_object())
        for (auto it = return_qty.begin(); it != return_qty.end(); ++it)
            out[std::to_string(line_index(it.key()))] = it.value();
    return out;
}

// The journal's reason of a partial return: the one given, else the offline one, naming the
// remainder sale the way the store names it, so the till's figures count what went back.
Record journal_reason(const Record& given, const Record& remainder_id) {
    const std::string reason = text_of(given).empty() ? PARTIAL_RETURN_REASON : text_of(given);
    if (text_of(remainder_id).empty()) return reason;
    return reason_with_kept_sale(reason, text_of(remainder_id));
}

Record offline_partial_return(OfflineSide& side, const OfflineCall& call) {
    const ReturnRight right = return_right(side);
    const ReturnCall c = return_call(call);
    Record sale = side.box().j_get(text_of(c.sale_id));
    if (!completed(sale)) return NOT_THIS_TILLS_SALE;
    const Record& items = member(sale, "items");
    const Record lines = items.is_array() ? items : Record::array();
    const Asked asked = asked_back(c.return_qty, lines);
    if (!asked.refusal.empty()) return asked.refusal;
    if (asked.qty.empty()) return "Qaytarılacaq mal seçilməyib";
    const Record left = remaining_lines(lines, asked.qty);
    if (!left.empty() && number_of(member(sale, "bonus_used")) > 0)
        return "Bonusla ödənilmiş çekdən qismən qaytarma olmur — çeki tam qaytarın";
    const std::string at = till_time(c.at);
    const Record new_id = left.empty() ? Record(nullptr)
                                       : Record(given_or(c.new_sale_id, uid()));
    const double paid = number_of(member(sale, "total"));
    const Record remainder =
        left.empty() ? Record() : remainder_sale(sale, left, c, text_of(new_id), at);
    // The spent code, the return, the journal's mark and the remainder sale land together.
    side.box().together([&] {
        queue(side, "partial_return",
              Record::array({c.sale_id, queued_quantities(c.return_qty), c.by_user, c.reason}),
              given_only({{"cashier", c.cashier},
                          {"cashier_username", c.cashier_username},
                          {"shift_id", c.shift_id},
                          {"new_sale_id", new_id},
                          {"at", at}}),
              "", use_right(side, right));
        side.box().j_put(refunded(sale, at, c.shift_id, journal_reason(c.reason, new_id)));
        if (!remainder.is_null()) side.box().j_put(remainder);
    });
    move_stock(side, lines, +1);
    if (remainder.is_null()) return Record::array({nullptr, money(paid)});
    move_stock(side, left, -1);
    return Record::array({remainder, money(paid - number_of(remainder["total"]))});
}

// ---- what the till keeps of the server's answers ----

void refund_answered(OfflineSide& side, const OfflineCall& call, const Record& result) {
    if (!truth_of(result)) return;
    Record sale = side.box().j_get(text_of(call_arg(call, 0, "sale_id")));
    if (!sale.is_object()) return;
    const Record at = call_arg(call, 4, "at");
    mark_refunded(sale, text_of(at).empty() ? iso_micro(now()) : text_of(at),
                  call_arg(call, 3, "shift_id"));
    side.box().j_put(sale);
}

void return_answered(OfflineSide& side, const OfflineCall& call, const Record& result) {
    if (!result.is_array()) return;
    Record sale = side.box().j_get(text_of(call_arg(call, 0, "sale_id")));
    if (sale.is_object()) {
        mark_refunded(sale, iso_micro(now()), call_arg(call, 6, "shift_id"));
        side.box().j_put(sale);
    }
    if (!result.empty() && result[0].is_object() && !result[0].empty())
        side.box().j_put(result[0]);
}

}  // namespace

std::string quantity_text(double quantity) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", round_places(quantity, 3));
    std::string text = buf;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text == "-0" ? "0" : text;
}

void add_offline_return_paths(OfflinePaths& paths) {
    add_forms(paths,
              {{"get_sale", offline_get_sale},
               {"check_return_attempt", offline_check_return},
               {"refund_sale", offline_refund_sale},
               {"partial_return", offline_partial_return}},
              {{"refund_sale", refund_answered},
               {"partial_return", return_answered}});
}

}  // namespace varokan::net
