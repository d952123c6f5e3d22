// Stock in the shop's other stores, as the price check asks it, through the shared lookup
// (app/background/branch_lookup.h): one lookup of this till at a time.
#include <memory>

#include "app/app_context.h"
#include "app/background/branch_lookup.h"
#include "app/screens/pos/sale_till.h"
#include "store/store_interface.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

std::string text_field(const Record& r, const char* key) {
    if (!r.is_object() || !r.contains(key) || !r[key].is_string()) return "";
    return r[key].get<std::string>();
}

}  // namespace

bool SaleTill::_branch_on() { return branch_stock_on(ctx_); }

Records SaleTill::_branch_peers() { return branch_peers_of(ctx_.shop_store()); }

void SaleTill::_branch_stock_async(const Record& p, std::function<void(const Records&)> done) {
    if (!branch_lookups_)
        branch_lookups_ = std::make_unique<BranchLookups>(
            [this](int ms, std::function<void()> fn) { host_.schedule("_branch_wait", ms, std::move(fn)); });
    branch_lookups_->set_limit_ms(_branch_limit_ms);
    StoreInterface* store = ctx_.shop_store();
    Records peers = _branch_peers();
    BranchAsk ask;
    if (!peers.empty() || branch_via_server(peers, store))
        ask = _branch_ask ? _branch_ask : lan_branch_ask(store);
    // The worker gets copies only: it touches no widget and no store.
    const Record query{{"barcode", trim(text_field(p, "barcode"))},
                       {"name", trim(text_field(p, "name"))},
                       {"mode", ctx_.mode()}};
    branch_lookups_->start(std::move(ask), std::move(peers), query, std::move(done));
}

std::string SaleTill::_branch_txt(const Record& r, const std::string& unit) { return branch_txt(r, unit); }

}  // namespace varokan::app
