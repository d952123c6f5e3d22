// The shop logo at the top of receipts: read from the store once for the window's life,
// and turned into ESC/POS raster bytes once per paper width.
#include <memory>
#include <string>

#include "app/app_context.h"
#include "app/receipts/receipt_printer.h"
#include "devices/escpos.h"
#include "store/data_store.h"
#include "store/store_interface.h"

namespace varokan::app {

namespace {

constexpr double DEFAULT_LOGO_SHARE = 0.75;

ReceiptPrinter::LogoConfig logo_config_of(const Record& cfg) {
    ReceiptPrinter::LogoConfig out;
    out.receipt = truth_of(member(cfg, "receipt"));
    out.a4 = truth_of(member(cfg, "a4"));
    const std::string size = text_of(member(cfg, "size"));
    if (!size.empty()) out.size = size;
    return out;
}

// The logo's width in dots on a receipt of `cols` characters: its share of the paper's
// printable width, whole dots rounded down to a multiple of 8 (a raster byte).
int logo_dots(int cols, const std::string& size) {
    const auto share = DataStore::LOGO_SIZES.find(size);
    const double factor = share == DataStore::LOGO_SIZES.end() ? DEFAULT_LOGO_SHARE : share->second;
    const int dots = static_cast<int>(devices::receipt_dots(cols) * factor);
    return dots - dots % 8;
}

}  // namespace

ReceiptPrinter::LogoState& ReceiptPrinter::_logo_state() {
    if (_logo_cache) return *_logo_cache;
    StoreInterface* store = ctx_.shop_store();
    if (!store) {
        // Nothing to keep before the store is open: no logo now, the store is asked later.
        static LogoState none;
        none = LogoState{};
        return none;
    }
    auto state = std::make_shared<LogoState>();
    try {
        state->cfg = logo_config_of(store->logo_cfg());
        // The picture is fetched only when something prints it.
        if (state->cfg.receipt || state->cfg.a4) state->png = store->logo_png().data;
    } catch (...) {
        // A store that cannot be read (a client whose server is away) gives receipts
        // without a logo, silently, until the cache is reset.
        *state = LogoState{};
    }
    _logo_cache = state;
    return *state;
}

std::string ReceiptPrinter::_receipt_logo(int cols) {
    LogoState& state = _logo_state();
    if (state.png.empty() || !state.cfg.receipt) return {};
    const int dots = logo_dots(cols, state.cfg.size);
    auto [entry, added] = state.rast.try_emplace(dots);
    // A picture that does not convert stays empty at this width: it is not tried again.
    if (added) entry->second = devices::logo_escpos(state.png, dots);
    return entry->second;
}

std::string ReceiptPrinter::_receipt_logo_png() {
    const LogoState& logo = _logo_state();
    return logo.cfg.receipt ? logo.png : std::string();
}

}  // namespace varokan::app
