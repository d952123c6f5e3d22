// The branch network's side of the window's network services: the runner of the branch
// tick, made at its first use with the window's store, timers and signed-in user.
#include "app/lifecycle/lan_server_start.h"
#include "app/main_window.h"
#include "net/filial/branch_runner.h"

namespace varokan::app {

filial::BranchRunner& LanServerServices::branches() {
    if (!branches_) {
        filial::BranchHooks h;
        h.store = [this] { return w_.shop_store(); };
        h.after = [this](int ms, std::function<void()> fn) { w_._schedule("_br_poll", ms, std::move(fn)); };
        h.user = [this] {
            const Record& u = w_.signed_in_user();
            return u.is_null() ? std::string() : field(u, "full_name");
        };
        // The notices of arrived transfers and waiting stores wait for the window's corner
        // notice (`transfers_arrived`, `requests_waiting`); until then they show nothing.
        branches_ = std::make_unique<filial::BranchRunner>(std::move(h));
    }
    return *branches_;
}

void LanServerServices::_br_tick_work() { branches().tick(); }

}  // namespace varokan::app
