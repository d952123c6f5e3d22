// The percentage column that goods tables show between the purchase price and the sale
// price: whether it shows the margin (profit / sale price), the markup (profit / cost) or
// both, its heading and its cells. The two switches are shop settings (`recv_show_margin`,
// default off; `show_markup`, default on); a table asks for them on every row, so the
// answer is kept for CACHE_SECONDS for the same store object, told by its generation (on a
// LAN client each read is a request to the server).
//
// Window thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "store/record.h"

namespace varokan::app {

class PctLabels {
  public:
    // The generation of the store object the window holds now (StoreInterface::generation,
    // 0 for none): a new store is another store even when it stands where the last one did.
    using StoreNow = std::function<uint64_t()>;
    // Reads a settings value of that store, with a default; may throw.
    using MetaRead = std::function<Record(const std::string& key, const Record& default_)>;
    // Seconds of a clock that never goes back.
    using Clock = std::function<double()>;
    static constexpr double CACHE_SECONDS = 5.0;

    PctLabels(StoreNow store, MetaRead get_meta, Clock clock)
        : store_(std::move(store)), get_meta_(std::move(get_meta)), clock_(std::move(clock)) {}

    // (margin shown, markup shown). A failed read gives (false, true), remembered too.
    std::pair<bool, bool> _pct_flags();
    // Forgets the kept answer, after the switches were written: the next ask reads them.
    void drop_cache() { _pct_cache.reset(); }
    // "Marja / Nats.", "Marja" or "Natsenka".
    std::string _pct_head();
    // The shown percentages of one product, margin first, as whole numbers with "%" joined
    // by " / "; "—" when cost or price is missing or not above 0, or nothing is shown.
    std::string _pct_txt(std::optional<double> cost, std::optional<double> price);

  private:
    struct Cache {
        double read_at = 0;
        uint64_t store = 0;
        std::pair<bool, bool> flags{false, true};
    };
    std::pair<bool, bool> read_flags();

    StoreNow store_;
    MetaRead get_meta_;
    Clock clock_;
    std::optional<Cache> _pct_cache;
};

// The fiscal register's VAT rate as `fiscal_vat` holds it, trimmed, "18" when it is absent
// or blank, followed by "%". A failing read reaches the caller.
std::string _vat_pct_label(const PctLabels::MetaRead& get_meta);

// A percentage written as a whole number (ties to the even neighbour, a negative value
// keeping its sign when it rounds to zero) followed by "%".
std::string whole_percent(double value);

}  // namespace varokan::app
