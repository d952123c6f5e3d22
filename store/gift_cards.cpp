// Gift cards: finding a card by its code and telling whether it can pay.
#include <string>

#include "store/clock.h"
#include "store/data_store.h"
#include "store/text_fold.h"

namespace varokan {

namespace {

// A card code as stored: blanks cut at both ends, upper case, inner spaces removed.
std::string gift_code(const Record& code) {
    std::string out;
    for (char c : trim(text_of(code))) {
        if (c == ' ') continue;
        out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return out;
}

// "YYYY-MM-DD" written as "DD.MM.YYYY", field by field (a short text gives short fields).
std::string day_first(const std::string& iso) {
    auto field = [&](size_t at, size_t n) { return at < iso.size() ? iso.substr(at, n) : ""; };
    return field(8, 2) + "." + field(5, 2) + "." + field(0, 4);
}

}  // namespace

Record DataStore::gift_get(const Record& code) {
    return conn().query_one("SELECT * FROM gift_cards WHERE code = ?", {gift_code(code)});
}

std::string DataStore::_gift_usable_error(const Record& g) {
    if (!g.is_object()) return "Hədiyyə kartı tapılmadı";
    const std::string status = text_of(member(g, "status"));
    if (status == "new") return "Bu kart hələ satılmayıb";
    if (status == "void") return "Bu kart ləğv edilib";
    if (number_of(member(g, "balance")) <= 0.004) return "Kartın məbləği tam istifadə olunub";
    const std::string expires = text_of(member(g, "expires"));
    if (!expires.empty() && expires < iso_date(now()))
        return "Kartın müddəti bitib (" + day_first(expires) + ")";
    return "";
}

}  // namespace varokan
