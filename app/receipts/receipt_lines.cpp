// The lines every receipt layout shares: the payment lines under the total, the customer
// record of the customer block, a label and value pair, and styled lines as plain text.
#include <algorithm>
#include <string>
#include <vector>

#include "app/receipts/receipt_fields.h"
#include "app/receipts/receipt_layout.h"
#include "store/payment_methods.h"

namespace varokan::app {

namespace {

using receipt::amount;
using receipt::is_set;
using receipt::num;

// A payment part counts on a receipt only from half a qəpik up.
constexpr double PART_THRESHOLD = 0.004;

bool above_threshold(const Record& sale, const char* key) {
    return num(member(sale, key)) > PART_THRESHOLD;
}

// The parts paid at once beside a gift card or a credit: cash, then card, each when it
// is there at all (even below the threshold).
void paid_now(const Record& sale, std::vector<PayLine>& out) {
    if (is_set(member(sale, "cash_part")))
        out.push_back({"  Ödənildi (nağd):", amount(num(member(sale, "cash_part")))});
    if (is_set(member(sale, "card_part")))
        out.push_back({"  Ödənildi (kart):", amount(num(member(sale, "card_part")))});
}

}  // namespace

void pair_line(std::vector<devices::EscposLine>& out, int w, const std::string& label,
               const std::string& val, const std::string& style) {
    const int room = w - static_cast<int>(receipt::width(val));
    const std::string left = receipt::cut(label, static_cast<size_t>(std::max(1, room - 1)));
    const int pad = std::max(0, room - static_cast<int>(receipt::width(left)));
    out.push_back({left + std::string(pad, ' ') + val, style});
}

std::string lines_text(const std::vector<devices::EscposLine>& lines, int cols) {
    std::string text;
    bool first = true;
    for (const devices::EscposLine& line : lines) {
        if (line.style == "BAR" || line.style == "QR") continue;
        if (!first) text += '\n';
        first = false;
        const bool centre = line.style.find('C') != std::string::npos;
        text += centre ? receipt::centred(line.text, static_cast<size_t>(std::max(0, cols)))
                       : line.text;
    }
    return text;
}

std::vector<PayLine> pay_lines(const Record& sale) {
    std::vector<PayLine> out;
    const bool mixed =
        is_method_text(text_of(member(sale, "payment_method")), PaymentMethod::Mixed);
    const bool credit = above_threshold(sale, "credit_part");
    if (above_threshold(sale, "gift_part")) {
        out.push_back({"  Hədiyyə kartı:", amount(num(member(sale, "gift_part")))});
        // A credit sale lists the paid-now parts with its debt, below.
        if (!mixed && !credit) paid_now(sale, out);
    }
    if (mixed) {
        out.push_back({"  Nağd:", amount(num(member(sale, "cash_part")))});
        out.push_back({"  Kart:", amount(num(member(sale, "card_part")))});
    }
    if (credit) {
        paid_now(sale, out);
        out.push_back({"  Nisyə (borca):", amount(num(member(sale, "credit_part")))});
    }
    if (sale.is_object() && sale.contains("given") && !sale["given"].is_null()) {
        out.push_back({"Verilən:", amount(num(sale["given"]))});
        out.push_back({"Qalıq:", amount(num(member(sale, "change")))});
    }
    return out;
}

Record safe_customer(const std::function<Record(const Record& cid)>& get_customer,
                     const Record& sale) {
    // The receipt still shows the name the sale keeps, with nothing else known.
    const auto fallback = [&sale] {
        return Record{{"id", member(sale, "customer_id")},
                      {"name", text_of(member(sale, "customer_name"))},
                      {"phone", ""},
                      {"bonus", 0.0}};
    };
    if (!get_customer || !sale.is_object() || !sale.contains("customer_id")) return fallback();
    try {
        return get_customer(sale["customer_id"]);
    } catch (...) {
        return fallback();
    }
}

}  // namespace varokan::app
