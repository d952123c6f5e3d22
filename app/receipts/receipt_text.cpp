// The plain-text receipt: fixed-width lines in the width of a receipt template, from the
// shop header down to the footer and the social lines.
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

constexpr size_t TOTAL_CHARS = 12;  // the amount of the total line, " AZN" included

class TextReceipt {
  public:
    // The sale and the sources are held by reference and must outlive this object, which
    // receipt_text ensures by building within one expression. The settings are copied, with an
    // empty object in place of anything that is not an object.
    TextReceipt(const Record& sale, const ReceiptTemplate& tpl, const ReceiptSources& sources)
        : sale_(sale), w_(static_cast<size_t>(tpl.line_chars)), detailed_(tpl.detailed),
          src_(sources), shop_(sources.settings.is_object() ? sources.settings
                                                            : Record::object()) {}

    std::string build() {
        shop_header();
        sale_header();
        for (const Record& item : required(sale_, "items")) item_lines(item);
        add(rule(w_));
        totals();
        if (is_set(member(sale_, "customer_id"))) customer_block();
        if (text_of(member(sale_, "status")) == "refunded") refund_block();
        note_blocks();
        footer();
        // The banner goes in at index 1, right under the shop's name; shop_header adds that name
        // line in every case, so the position exists. It depends on the sign of the total alone,
        // while refund_block depends on the status, so a receipt may carry either, both or
        // neither.
        if (required_number(sale_, "total") < 0)
            lines_.insert(lines_.begin() + 1, centred("*** QAYTARMA ***", w_));
        std::string out;
        // The line break goes before each line but the first, so the text does not end in one.
        for (size_t i = 0; i < lines_.size(); ++i) out += (i ? "\n" : "") + lines_[i];
        return out;
    }

  private:
    void add(std::string line) { lines_.push_back(std::move(line)); }
    std::string setting(const char* key) const { return text_of(member(shop_, key)); }
    // Label at the left, value ending at the last column; side by side when they do not fit.
    void pair(const std::string& label, const std::string& value) {
        // On a 32-column receipt a value 5 columns wide leaves the label 27. The test before the
        // subtraction matters because the sizes are unsigned: a value wider than the line would
        // otherwise wrap round to a huge padding.
        const size_t v = width(value);
        add(pad(label, w_ > v ? w_ - v : 0) + value);
    }

    void shop_header() {
        const std::string name = setting("business_name");
        add(centred(az_upper(name.empty() ? "Varokan" : name), w_));
        const std::string voen = setting("business_voen");
        // An empty tax number stays empty instead of becoming a bare "VÖEN: ", so the loop skips
        // it like the other missing facts.
        for (const std::string& fact : {setting("business_address"), setting("business_phone"),
                                        voen.empty() ? voen : "VÖEN: " + voen})
            if (!fact.empty()) add(centred(cut(fact, w_), w_));
    }

    void sale_header() {
        add(rule(w_));
        add("Tarix : " + receipt_date(text_of(required(sale_, "created_at"))));
        add("Çek № : " + pyupper(text_of(required(sale_, "id"))));
        add("Kassir: " + text_of(member(sale_, "cashier")));
        if (is_set(member(sale_, "seller"))) add("Satıcı: " + text_of(sale_["seller"]));
        add(rule(w_));
    }

    void item_lines(const Record& item) {
        const std::string name = text_of(required(item, "name"));
        const double price = required_number(item, "price");
        const double qty = required_number(item, "quantity");
        const std::string qty_text = quantity_text(item["quantity"]);
        std::string left;
        // The detailed layout gives the name a line of its own, then the barcode if there is one,
        // and leaves quantity and price to share the line with the amount. The short layout puts
        // name and quantity there instead.
        if (detailed_) {
            add(cut(name, w_));
            if (is_set(member(item, "barcode"))) add("  [" + text_of(item["barcode"]) + "]");
            left = "  " + qty_text + " x " + amount(price);
        } else {
            left = name + " x" + qty_text;
        }
        // This is the amount before the item's discount, which is printed as a deduction on the
        // line below.
        const std::string value = amount(price * qty);
        const size_t room = w_ > width(value) ? w_ - width(value) : 0;
        // The left part is cut one column short of its room, so a blank stays before the amount:
        // with 32 columns and a 5-column amount, room is 27 and the text gets at most 26. With no
        // room left it is cut to 0 rather than to a wrapped-round size.
        add(pad(cut(left, room > 0 ? room - 1 : 0), room) + value);
        if (is_set(member(item, "discount"))) {
            const std::string d = deduction(num(item["discount"]));
            add(pad("   endirim", w_ > width(d) ? w_ - width(d) : 0) + d);
        }
        if (src_.item_notes)
            for (const std::string& note : src_.item_notes(sale_, item)) add(cut("   " + note, w_));
    }

    void totals() {
        // The subtotal is shown only when something was taken off it. The cart discount is a
        // detail inside this block and does not open it by itself.
        if (is_set(member(sale_, "discount")) || is_set(member(sale_, "bonus_used"))) {
            pair("Ara cəm:", amount(num(member(sale_, "subtotal"))));
            if (is_set(member(sale_, "cart_discount")))
                pair("Səbət endirimi:", deduction(num(sale_["cart_discount"])));
            if (is_set(member(sale_, "discount")))
                pair("Cəmi endirim:", deduction(num(sale_["discount"])));
            if (is_set(member(sale_, "bonus_used")))
                pair("Bonusla ödənildi:", deduction(num(sale_["bonus_used"])));
        }
        const std::string method = text_of(member(sale_, "payment_method"));
        // Card-to-card sales get no payment line here, but pay_lines further down runs for them as
        // for other methods.
        if (!is_method_text(method, PaymentMethod::CardToCard))
            add("Ödəniş: " + pay_lbl(text_of(required(sale_, "payment_method"))));
        const std::string total = amount(required_number(sale_, "total")) + " AZN";
        // The total sits right-aligned in a fixed field of 12 columns: on 32 columns the label is
        // padded to 20, and a total 9 columns wide gets 3 blanks before it.
        add(pad("CƏMİ:", w_ > TOTAL_CHARS ? w_ - TOTAL_CHARS : 0) + right(total, TOTAL_CHARS));
        for (const PayLine& line : pay_lines(sale_)) pair(line.label, line.amount);
    }

    void customer_block() {
        const Record customer = src_.customer ? src_.customer(sale_) : Record();
        add(rule(w_));
        const std::string name = text_of(member(sale_, "customer_name"));
        add(cut("Müştəri: " + (name.empty() ? std::string("—") : name), w_));
        if (is_set(member(sale_, "bonus_earned")))
            pair("Bonus:", "+" + amount(num(sale_["bonus_earned"])));
        // The name and the earned bonus come from the sale itself, so they are printed even when
        // the customer's record cannot be had. Balance, code and debt need that record and end
        // here without it.
        if (customer.is_null()) return;
        pair("Bonus balansı:", amount(num(member(customer, "bonus"))));
        const std::string code = src_.bonus_code ? src_.bonus_code(customer) : "";
        if (!code.empty()) {
            pair("Bonus kodu:", code);
            add(cut("Bonusunuz: " + site_host(src_.bonus_site) + "/bonus", w_));
        }
        const double debt = num(member(customer, "debt"));
        // Amounts up to 0.004 count as zero, which keeps rounding remainders of less than half a
        // hundredth off the paper. A sale with a credit part shows the debt line even when the
        // debt is 0.
        if (debt > 0.004 || num(member(sale_, "credit_part")) > 0.004)
            pair("Ümumi borc:", amount(debt));
    }

    void refund_block() {
        add(rule(w_));
        add(centred("*** QAYTARILIB ***", w_));
        add("Tarix: " + receipt_date(text_of(required(sale_, "refunded_at"))));
        add("Kim  : " + text_of(member(sale_, "refunded_by")));
        if (is_set(member(sale_, "refund_reason")))
            add("Səbəb: " + text_of(sale_["refund_reason"]));
    }

    void note_blocks() {
        if (!src_.sale_notes) return;
        // Each block gets its own rule above it. Its line breaks are kept by splitting first, and
        // only then is each paragraph wrapped to the receipt's width.
        for (const std::string& block : src_.sale_notes(sale_)) {
            add(rule(w_));
            for (const std::string& paragraph : split_lines(block))
                for (std::string& line : wrap(paragraph, w_)) add(std::move(line));
        }
    }

    void footer() {
        add(rule(w_));
        const std::string text = setting("receipt_footer");
        // Text is cut to the width before it is centred, so a long footer loses its end instead of
        // running past the edge.
        add(centred(cut(text.empty() ? "Təşəkkür edirik!" : text, w_), w_));
        for (const devices::EscposLine& line :
             receipt_social_lines(shop_, static_cast<int>(w_), false))
            add(centred(cut(line.text, w_), w_));
    }

    const Record& sale_;
    const size_t w_;
    const bool detailed_;
    const ReceiptSources& src_;
    const Record shop_;
    Texts lines_;
};

}  // namespace

std::string receipt_text(const Record& sale, const ReceiptTemplate& tpl,
                         const ReceiptSources& sources) {
    return TextReceipt(sale, tpl, sources).build();
}

}  // namespace varokan::app
