/*
 * Turns two settings and a product's cost and price into the heading and cell texts of a
 * percentage column. Heading and cells both take their switches from one short-lived cache, which
 * calls the settings reader only when it is empty, too old or kept for another store. The VAT
 * label stands apart and reads its setting afresh on each call.
 */
#include "app/kits/pct_labels.h"

#include <cstdio>
#include <exception>
#include <vector>

#include "store/text_fold.h"

namespace varokan::app {

namespace {

// A switch is on exactly when its text is "1"; an empty value takes the default.
bool switch_on(const Record& value, const char* default_) {
    std::string v = value.is_null() ? "" : text_of(value);
    if (v.empty()) v = default_;
    return v == "1";
}

}  // namespace

std::string whole_percent(double value) {
    // "%.0f" rounds in the current rounding mode (to nearest, ties to even) and keeps "-0".
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", value);
    return std::string(buf) + "%";
}

std::string _vat_pct_label(const PctLabels::MetaRead& get_meta) {
    const Record v = get_meta("fiscal_vat", "");
    const std::string rate = trim(v.is_null() ? "" : text_of(v));
    return (rate.empty() ? "18" : rate) + "%";
}

std::pair<bool, bool> PctLabels::read_flags() {
    try {
        // Both reads share one try, so a failure of the second also discards the margin answer
        // already read.
        const bool margin = switch_on(get_meta_("recv_show_margin", "0"), "0");
        const bool markup = switch_on(get_meta_("show_markup", "1"), "1");
        return {margin, markup};
    } catch (const std::exception&) {
        return {false, true};
    }
}

std::pair<bool, bool> PctLabels::_pct_flags() {
    const double now = clock_();
    const uint64_t store = store_();
    if (_pct_cache && _pct_cache->store == store && now - _pct_cache->read_at < CACHE_SECONDS)
        return _pct_cache->flags;
    // The time stored is the one taken before the read, so a slow read uses up part of the
    // answer's lifetime.
    _pct_cache = Cache{now, store, read_flags()};
    return _pct_cache->flags;
}

std::string PctLabels::_pct_head() {
    const auto [margin, markup] = _pct_flags();
    if (margin && markup) return "Marja / Nats.";
    return margin ? "Marja" : "Natsenka";
}

std::string PctLabels::_pct_txt(std::optional<double> cost, std::optional<double> price) {
    const auto [margin, markup] = _pct_flags();
    // Written as "not above 0" so that NaN is turned away along with zero and negatives.
    if (!cost || !price || !(*cost > 0) || !(*price > 0)) return "—";
    std::string out;
    // Cost 80 and price 100 give 20 / 100 = 20% margin and 20 / 80 = 25% markup, shown as "20% /
    // 25%".
    if (margin) out = whole_percent((*price - *cost) / *price * 100);
    if (markup) {
        if (!out.empty()) out += " / ";
        out += whole_percent((*price - *cost) / *cost * 100);
    }
    return out.empty() ? "—" : out;
}

}  // namespace varokan::app
