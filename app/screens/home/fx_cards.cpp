/*
 * Turns the stored setting into the list of cards and a list of codes back into stored text.
 * Reading normalizes the value, while joining writes the codes as they are given.
 */
#include "app/screens/home/fx_cards.h"

#include <algorithm>

#include "app/app_context.h"
#include "store/text_fold.h"

namespace varokan::app {

Texts fx_cards_of(const std::string& stored) {
    const std::string value = trim(stored);
    if (value.empty()) return {"AZN", "USD", "EUR", "RUB"};
    Texts out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = value.find(',', from);
        // At the last piece `comma` is npos, and substr cuts the huge count at the end of the
        // text.
        const std::string piece = trim(value.substr(from, comma - from));
        if (!piece.empty()) out.push_back(pyupper(piece));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    // Added before the cut, so the manat counts towards the limit: twelve other codes lose their
    // last one.
    if (std::find(out.begin(), out.end(), "AZN") == out.end()) out.insert(out.begin(), "AZN");
    if (out.size() > FX_CARDS_MAX) out.resize(FX_CARDS_MAX);
    return out;
}

Texts _fx_cards(AppContext& ctx) { return fx_cards_of(text_of(ctx._get_meta(FX_CARDS_KEY, ""))); }

std::string codes_joined(const Texts& codes) {
    std::string out;
    for (const std::string& c : codes) {
        if (!out.empty()) out += ',';
        out += c;
    }
    return out;
}

}  // namespace varokan::app
