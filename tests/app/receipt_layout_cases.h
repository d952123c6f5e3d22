// The sale and shop the receipt layout tests start from: the cash sale of a small shop
// with two lines, a line discount and a customer, as checkout hands it to the receipt.
#pragma once

#include <string>

#include "app/receipts/receipt_layout.h"
#include "store/record.h"

namespace varokan::app::kit_testing {

inline Record shop_settings() {
    return Record{{"business_name", "Market 24"},
                  {"business_address", "Mərkəzi küçə 10"},
                  {"business_phone", "012 555 00 00"},
                  {"business_voen", "1234567890"},
                  {"receipt_footer", ""}};
}

inline Record cash_sale() {
    return Record{
        {"id", "3f9a0c1b2d4e"},
        {"created_at", "2025-03-05T14:07:31.250000"},
        {"cashier", "Kassa 1"},
        {"seller", ""},
        {"items", Record::array({Record{{"name", "Çörək"}, {"barcode", ""}, {"quantity", 2.0},
                                        {"price", 0.6}, {"discount", 0.0}},
                                 Record{{"name", "Süd 1 l"}, {"barcode", "4760000000016"},
                                        {"quantity", 1.0}, {"price", 1.85}, {"discount", 0.2}}})},
        {"subtotal", 3.05},
        {"discount", 0.2},
        {"cart_discount", 0.0},
        {"bonus_used", 0.0},
        {"total", 2.85},
        {"payment_method", "Nəğd"},
        {"gift_part", 0.0},
        {"cash_part", 2.85},
        {"card_part", 0.0},
        {"credit_part", 0.0},
        {"customer_id", "c7"},
        {"customer_name", "Alıcı 7"},
        {"bonus_earned", 0.03},
        {"status", "completed"},
        {"given", 5.0},
        {"change", 2.15}};
}

// Sources whose customer has the given record (null: the store knows no such customer)
// and, when `code` is not empty, that bonus code.
inline ReceiptSources sources_with(Record customer, const std::string& code = "",
                                   const std::string& hash = "") {
    ReceiptSources src;
    src.settings = shop_settings();
    src.customer = [customer](const Record&) { return customer; };
    src.bonus_code = [code](const Record&) { return code; };
    src.phone_hash = [hash](const Record&) { return hash; };
    src.bonus_site = "https://bonus.example.az";
    return src;
}

inline Record customer_7(double bonus = 1.53, double debt = 0.0) {
    return Record{{"id", "c7"}, {"name", "Alıcı 7"}, {"phone", "050 123 45 67"},
                  {"bonus", bonus}, {"debt", debt}};
}

// A text drawn between bars, one line each (as a person writes it out), without the bars.
inline std::string from_bars(const std::string& drawn) {
    std::string out;
    size_t at = 0;
    while ((at = drawn.find('|', at)) != std::string::npos) {
        const size_t end = drawn.find("|\n", at + 1);
        if (!out.empty()) out += "\n";
        out += drawn.substr(at + 1, end - at - 1);
        at = end + 2;
    }
    return out;
}

}  // namespace varokan::app::kit_testing
