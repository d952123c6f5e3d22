// The styled receipt for ESC/POS printers: the same facts as the text receipt, with the
// shop name large, item names bold, the total in double height, the customer's bonus QR
// code and, on a sale not refunded, the sale number as a barcode for its return.
#include <algorithm>
#include <string>
#include <vector>

#include "app/fixed_tables/tables.h"
#include "app/kits/text_format.h"
#include "app/receipts/receipt_fields.h"
#include "app/receipts/receipt_layout.h"
#include "store/payment_methods.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

using namespace receipt;
using devices::EscposLine;

// Characters of the sale number shown in the header; the barcode at the end carries the number
// whole.
constexpr size_t SHOWN_ID_CHARS = 12;
// Characters of the phone hash put in the QR link. The bonus code follows with no separator, so
// changing this moves the place where the code starts.
constexpr size_t QR_HASH_CHARS = 20;

// Builds one receipt: the block methods append to `lines_` in printing order, so the order of
// calls in `build` is the order on paper. It keeps references to the sale and the sources, which
// must outlive it, and `build` may run once per object because it gives `lines_` away.
class StyledReceipt {
  public:
    // One column fewer than the printer has, and at least one: `w` = 48 gives 47, `w` = 0 gives 1.
    // Settings that are not an object become an empty one, so the shop's lookups find no keys.
    StyledReceipt(const Record& sale, int w, const ReceiptSources& sources)
        : sale_(sale), l_(static_cast<size_t>(std::max(1, w - 1))), src_(sources),
          shop_(sources.settings.is_object() ? sources.settings : Record::object()) {}

    std::vector<EscposLine> build() {
        shop_header();
        sale_header();
        for (const Record& item : required(sale_, "items")) item_lines(item);
        add(rule(l_, '-'));
        totals();
        if (is_set(member(sale_, "customer_id"))) customer_block();
        const bool refunded = text_of(member(sale_, "status")) == "refunded";
        if (refunded) refund_block();
        note_blocks();
        footer();
        if (!refunded) {
            add("");
            add(pyupper(text_of(required(sale_, "id"))), "BAR");
        }
        // A negative total marks a return. The mark goes in last, right under the shop name;
        // position 1 exists because `shop_header` has put the name first. Anything added above the
        // name would move the mark.
        if (required_number(sale_, "total") < 0)
            lines_.insert(lines_.begin() + 1, EscposLine{"*** QAYTARMA ***", "CB"});
        // A member is not moved by a plain return; without std::move the whole list would be
        // copied.
        return std::move(lines_);
    }

  private:
    void add(std::string text, std::string style = "") {
        lines_.push_back({std::move(text), std::move(style)});
    }
    std::string setting(const char* key) const { return text_of(member(shop_, key)); }
    // Label at the left and value flush right in L columns, with at least one space
    // between; the label gives way first, down to its first character.
    void pair(const std::string& label, const std::string& value, const std::string& style = "") {
        const size_t v = width(value);
        // Sizes are unsigned, so each subtraction is guarded by a comparison. With `l_` = 20 and
        // the value "12.50", `keep` is 14; the label is padded to 15 and the value ends in column
        // 20.
        const size_t keep = l_ > v + 1 ? l_ - v - 1 : 1;
        add(pad(cut(label, std::max<size_t>(1, keep)), l_ > v ? l_ - v : 0) + value, style);
    }

    void shop_header() {
        const std::string given = setting("business_name");
        const std::string name = az_upper(given.empty() ? "Varokan" : given);
        // Double width takes two columns a character, so the name gets "W" when it fits half the
        // line: at most 23 characters for `l_` = 47.
        add(name, width(name) <= l_ / 2 ? "CBHW" : "CBH");
        const std::string voen = setting("business_voen");
        // An empty number stays without its "VÖEN: " label, so that the emptiness test below drops
        // it like the other facts.
        for (const std::string& fact : {setting("business_address"), setting("business_phone"),
                                        voen.empty() ? voen : "VÖEN: " + voen})
            if (!fact.empty()) add(cut(fact, l_), "C");
        add("");
    }

    void sale_header() {
        pair("Çek №", cut(pyupper(text_of(required(sale_, "id"))), SHOWN_ID_CHARS));
        pair("Tarix", receipt_date(text_of(required(sale_, "created_at")), "  "));
        pair("Kassir", text_of(member(sale_, "cashier")));
        if (is_set(member(sale_, "seller"))) pair("Satıcı", text_of(sale_["seller"]));
        add(rule(l_, '='));
    }

    void item_lines(const Record& item) {
        const double price = required_number(item, "price");
        const double qty = required_number(item, "quantity");
        add(cut(text_of(required(item, "name")), l_), "B");
        // The line's amount is before its discount: price 1.5 and quantity 2 give "3.00", and a
        // discount of 0.2 stands below as "-0.20" without changing it.
        pair("   " + fmt_qty(qty) + " x " + amount(price), amount(price * qty));
        if (is_set(member(item, "discount"))) pair("   endirim", deduction(num(item["discount"])));
        if (src_.item_notes)
            for (const std::string& note : src_.item_notes(sale_, item)) add(cut("   " + note, l_));
    }

    void totals() {
        // The subtotal is shown when something was taken off it. A `cart_discount` without
        // `discount` or `bonus_used` prints nothing here, as its line lies inside this condition.
        if (is_set(member(sale_, "discount")) || is_set(member(sale_, "bonus_used"))) {
            pair("Ara cəm", amount(num(member(sale_, "subtotal"))));
            if (is_set(member(sale_, "cart_discount")))
                pair("Səbət endirimi", deduction(num(sale_["cart_discount"])));
            if (is_set(member(sale_, "discount")))
                pair("Cəmi endirim", deduction(num(sale_["discount"])));
            if (is_set(member(sale_, "bonus_used")))
                pair("Bonusla ödənildi", deduction(num(sale_["bonus_used"])));
        }
        pair("CƏMİ", amount(required_number(sale_, "total")) + " AZN", "BH");
        if (!is_method_text(text_of(member(sale_, "payment_method")), PaymentMethod::CardToCard))
            pair("Ödəniş", pay_lbl(text_of(required(sale_, "payment_method"))));
        for (const PayLine& line : pay_lines(sale_)) pair(line.label, line.amount);
    }

    void customer_block() {
        const Record customer = src_.customer ? src_.customer(sale_) : Record();
        add(rule(l_, '-'));
        const std::string name = text_of(member(sale_, "customer_name"));
        pair("Müştəri", name.empty() ? "—" : name);
        if (is_set(member(sale_, "bonus_earned")))
            pair("Qazanılan bonus", "+" + amount(num(sale_["bonus_earned"])));
        // With no lookup function, or no such customer, the block ends after the name and the
        // earned bonus; balance, code and debt need the customer's record.
        if (customer.is_null()) return;
        pair("Bonus balansı", amount(num(member(customer, "bonus"))), "B");
        const std::string code = src_.bonus_code ? src_.bonus_code(customer) : "";
        if (!code.empty()) bonus_lines(customer, code);
        const double debt = num(member(customer, "debt"));
        // Amounts up to 0.004 would print as 0.00 and do not count. A sale with a credit part
        // shows the debt line even when the customer's debt reads as 0.
        if (debt > 0.004 || num(member(sale_, "credit_part")) > 0.004)
            pair("Ümumi borc", amount(debt), "B");
    }

    void bonus_lines(const Record& customer, const std::string& code) {
        pair("Bonus kodu", code, "B");
        add(cut("Bonusunuz: " + site_host(src_.bonus_site) + "/bonus", l_), "C");
        try {
            const std::string hash = src_.phone_hash ? src_.phone_hash(member(customer, "phone")) : "";
            // Trailing slashes go so that "/bonus" does not follow a second one; the scheme stays,
            // unlike in the line printed above, because a scanned link needs it.
            std::string site = src_.bonus_site;
            while (!site.empty() && site.back() == '/') site.pop_back();
            if (!hash.empty()) add(site + "/bonus/#q=" + hash.substr(0, QR_HASH_CHARS) + code, "QRS");
        } catch (...) {
            // Without the hash the code still stands on the receipt, only the QR code is off.
        }
    }

    void refund_block() {
        add(rule(l_, '-'));
        add("*** QAYTARILIB ***", "CBH");
        // A sale with the status "refunded" must carry `refunded_at`: without it `required` throws
        // and no receipt is made.
        pair("Tarix", receipt_date(text_of(required(sale_, "refunded_at"))));
        pair("Kim", text_of(member(sale_, "refunded_by")));
        if (is_set(member(sale_, "refund_reason")))
            add(cut("Səbəb: " + text_of(sale_["refund_reason"]), l_));
    }

    void note_blocks() {
        if (!src_.sale_notes) return;
        for (const std::string& block : src_.sale_notes(sale_)) {
            add(rule(l_, '-'));
            // Split before wrapping, because `wrap` turns a line break into a space. An empty
            // paragraph comes back as one empty line, so blank lines inside a block survive.
            for (const std::string& paragraph : split_lines(block))
                for (std::string& line : wrap(paragraph, l_)) add(std::move(line));
        }
    }

    void footer() {
        add(rule(l_, '='));
        const std::string text = setting("receipt_footer");
        add(cut(text.empty() ? "Təşəkkür edirik!" : text, l_), "CB");
        for (EscposLine& line : receipt_social_lines(shop_, static_cast<int>(l_), true))
            lines_.push_back(std::move(line));
    }

    const Record& sale_;
    const size_t l_;
    const ReceiptSources& src_;
    const Record shop_;
    std::vector<EscposLine> lines_;
};

}  // namespace

std::vector<EscposLine> receipt_escpos(const Record& sale, int w, const ReceiptSources& sources) {
    return StyledReceipt(sale, w, sources).build();
}

}  // namespace varokan::app
