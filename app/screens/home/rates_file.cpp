/*
 * Builds the address of a day's rates file and reads currency rates out of its XML.
 * `read_rates_file` fills a document, which `valute_flags` and `rate_in_rates_file` then search; a
 * found entry goes through `valute_rate`, and its numbers through `file_number`. Unusable data
 * comes back as an empty optional or false.
 */
#include "app/screens/home/rates_file.h"

#include <cmath>
#include <cstdlib>
#include <pugixml.hpp>

#include "store/text_fold.h"

namespace varokan::app {

namespace {

constexpr const char* RATES_BLANKS = " \t\r\n";

}  // namespace

std::string fx_rates_address(const std::string& pattern, const std::string& date) {
    std::string out = pattern;
    const std::string mark = "{date}";
    // The search goes on behind the inserted date, so the inserted text is never searched again.
    for (std::size_t at = out.find(mark); at != std::string::npos;
         at = out.find(mark, at + date.size()))
        out.replace(at, mark.size(), date);
    return out;
}

std::optional<double> file_number(const std::string& text) {
    std::string t = trim(text);
    // `strtod` alone would also take "nan", "inf" and hexadecimal numbers; this keeps them out.
    if (t.empty() || t.find_first_not_of("0123456789.,+-eE") != std::string::npos)
        return std::nullopt;
    for (char& c : t)
        if (c == ',') c = '.';
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // "1,7" gives 1.7, while "1.234,5" has become "1.234.5", stops at the second point and is
    // refused. An overflow such as "1e999" is infinite and refused too.
    if (end != t.c_str() + t.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<double> valute_rate(const pugi::xml_node& valute) {
    std::string nominal_text = trim(valute.child_value("Nominal"));
    if (nominal_text.empty()) nominal_text = "1";
    nominal_text = nominal_text.substr(0, nominal_text.find_first_of(RATES_BLANKS));
    const std::optional<double> nominal = file_number(nominal_text);
    const std::optional<double> value = file_number(valute.child_value("Value"));
    if (!nominal || !value || !(*value > 0)) return std::nullopt;
    // A Value of 1.85 for a Nominal of 100 gives 0.0185. A negative nominal is caught by the next
    // check.
    const double rate = *value / (*nominal == 0 ? 1 : *nominal);
    if (!std::isfinite(rate) || !(rate > 0)) return std::nullopt;
    return rate;
}

bool valute_flags(const pugi::xml_document& doc) {
    return static_cast<bool>(doc.find_node([](const pugi::xml_node& n) {
        return n.type() == pugi::node_element && std::string(n.name()) == "Valute";
    }));
}

bool read_rates_file(const std::string& body, pugi::xml_document& doc) {
    return static_cast<bool>(doc.load_buffer(body.data(), body.size()));
}

std::optional<double> rate_in_rates_file(const pugi::xml_document& doc, const std::string& code) {
    if (code.empty()) return std::nullopt;  // an entry without a code is no currency
    // The first match decides: when it has no usable rate, a later entry with the same code is not
    // tried.
    for (const pugi::xpath_node& n : doc.select_nodes("//Valute"))
        if (code == n.node().attribute("Code").value()) return valute_rate(n.node());
    return std::nullopt;
}

}  // namespace varokan::app
