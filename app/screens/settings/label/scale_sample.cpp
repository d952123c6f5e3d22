/*
 * Splits the 13 digits of a scale barcode into prefix, product code, weight and check digit, and
 * builds the card's texts from that split. The weight gets whatever the prefix and code leave
 * over, so a longer code means a smaller greatest weight. The scan check parses with the format it
 * is given and gets the product through a callback, so it reads no saved format itself.
 */
#include "app/screens/settings/label/scale_sample.h"

#include <cmath>
#include <cstdio>

#include "store/barcode_rules.h"
#include "store/money.h"
#include "store/product_codes.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

// Pads on the left: "12" to five digits is "00012". Longer text is returned uncut.
std::string padded(const std::string& digits, int n) {
    return digits.size() >= static_cast<size_t>(n) ? digits : std::string(n - digits.size(), '0') + digits;
}

std::string kg3(double grams) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", grams / 1000.0);
    return buf;
}

// 12 is the 13 digits less the check digit: prefix 22 with a five-digit code leaves 12 - 2 - 5 =
// 5. Only the first prefix is measured.
int weight_digits(const ScaleFormat& f) {
    return 12 - static_cast<int>(f.first_prefix().size()) - f.code_len;
}

}  // namespace

std::vector<SampleField> scale_sample(const ScaleFormat& f) {
    const std::string pre = f.first_prefix();
    const int w = weight_digits(f);
    // With prefix 22 and a five-digit code this gives 22 00012 01250, whose check digit is 5.
    const std::string plu = padded("12", f.code_len), weight = padded("1250", w);
    std::string prefix_caption = "prefiks";
    if (f.prefixes.size() > 1)
        prefix_caption += " (+" + joined_prefixes(ScaleFormat{Texts(f.prefixes.begin() + 1, f.prefixes.end()), f.code_len}, ", ") + ")";
    return {{pre, prefix_caption},
            {plu, "PLU (" + std::to_string(f.code_len) + " rəqəm)"},
            {weight, "çəki qramla → " + kg3(std::stod(weight)) + " kq"},
            {std::string(1, ean13_check_digit(pre + plu + weight)), "yoxlama rəqəmi"}};
}

std::string scale_sample_warning(const ScaleFormat& f) {
    const int w = weight_digits(f);
    if (w >= 5) return {};
    // Prefix 22 with a six-digit code leaves four digits, so the greatest weight is 9999 g, shown
    // as 9.999.
    return "Çəki " + std::to_string(w) + " rəqəmdir — ən çox " + kg3(std::pow(10.0, w) - 1) + " kq";
}

ScaleCheck check_scale_code(const std::string& typed, const ScaleFormat& f,
                            const std::function<Record(const std::string& plu)>& product_of) {
    const std::string code = trim(typed);
    const std::optional<ScaleReading> read = parse_scale_barcode(code, f);
    if (!read) {
        // Thirteen digits that still do not parse point to the prefix, so the message quotes the
        // first two; other input is asked for again.
        if (code.size() == 13 && all_digits(code))
            return {false, "Tərəzi barkodu kimi tanınmadı — prefiksi yoxlayın (barkod " + code.substr(0, 2) +
                               " ilə başlayır)"};
        return {false, "13 rəqəmli barkod oxudun"};
    }
    const double grams = static_cast<double>(read->value);
    const Record product = product_of(read->item);
    ScaleCheck out;
    if (product.is_object() && !product.empty()) {
        // The price is per kilogram: 1250 g at 4.00 comes to 5.00. A product without a price
        // counts as 0.
        const double price = number_of(member(product, "price"), 0.0);
        out = {true, "✓ " + field(product, "name") + "  ·  PLU " + read->item + "  ·  " + kg3(grams) + " kq  ·  " +
                         fmt_money(grams / 1000.0 * price)};
    } else {
        out = {false, "PLU " + read->item + " · " + kg3(grams) + " kq — bu PLU ilə mal yoxdur"};
    }
    // A wrong check digit only adds a note; `ok` still tells whether the product was found.
    if (!is_valid_ean13(code)) out.text += "  (yoxlama rəqəmi səhvdir)";
    return out;
}

std::string joined_prefixes(const ScaleFormat& f, const char* sep) {
    std::string out;
    for (const std::string& p : f.prefixes) out += (out.empty() ? "" : sep) + p;
    return out;
}

std::string scale_format_details(const ScaleFormat& f) {
    return "prefiks " + joined_prefixes(f, ", ") + " · PLU " + std::to_string(f.code_len) + " rəqəm";
}

}  // namespace varokan::app
