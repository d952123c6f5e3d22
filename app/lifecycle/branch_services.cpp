// The branch network's side of the window's network services: the runner of the branch
// tick, made at its first use with the window's store, timers and signed-in user, and the
// branches window opened with it.
#include "app/lifecycle/lan_server_start.h"
#include "app/main_window.h"
#include "app/screens/branches/branches_open.h"
#include "app/screens/branches/branches_window.h"
#include "app/screens/pos/sale_till.h"
#include "app/shell/window_places.h"
#include "net/filial/branch_runner.h"
#include "ui/dialogs.h"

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
        // A notice of arrived goods only for someone at the screen; each opens its tab.
        h.transfers_arrived = [this](const std::string& text, const Record&) {
            if (w_.signed_in_user().is_null()) return;
            branch_toast(w_.look(), &w_, text, [this] { open_branches_window(w_, BR_TAB_TRANSFERS); });
        };
        h.requests_waiting = [this](const std::string& text) {
            branch_toast(w_.look(), &w_, text, [this] { open_branches_window(w_, BR_TAB_DEVICES); });
        };
        // Goods cards from the centre: the sale screen's tiles show them at once.
        h.catalogue_applied = [this] {
            auto* till = dynamic_cast<SaleTill*>(&w_.till());
            if (till && till->_pos_alive()) till->_refresh_product_grid();
        };
        branches_ = std::make_unique<filial::BranchRunner>(std::move(h));
    }
    return *branches_;
}

void LanServerServices::_br_tick_work() { branches().tick(); }

BranchesContext branches_context_of(MainWindow& w) {
    BranchesContext c;
    c.store = w.shop_store();
    c.look = &w.look();
    c.dialogs = &w.dialogs();
    c.tables = &w.tables();
    c.root = &w;
    c.admin = w._is_admin();
    if (auto* lan = dynamic_cast<LanServerServices*>(&w.net_services())) {
        filial::BranchRunner* r = &lan->branches();
        c.sync = [r](std::function<void(const Record&)> done) { r->sync(std::move(done)); };
        c.transfer_list = [r](const std::string& which) { return which == "incoming" ? r->incoming() : r->transfers(); };
        c.settle_transfer = [r](const std::string& ref, const std::string& st) { r->settle_transfer(ref, st); };
        c.backup = [r](std::function<void(long long, long long)> p, std::function<void(bool, const std::string&)> d) {
            r->backup(std::move(p), std::move(d));
        };
    }
    c.remember = [&w](ui::Window* win, const std::string& key, const std::string& def) {
        win_remember(w, win, key, def);
    };
    c.clipboard = [](const std::string& text) { ui::clipboard_set(text); };
    c.user = [&w] { return w.signed_in_user(); };
    return c;
}

void open_branches_window(MainWindow& w, const std::string& tab) { BranchesWindow::open(branches_context_of(w), tab); }

void open_branches_window(AppContext& ctx, const std::string& tab) {
    if (auto* window = dynamic_cast<MainWindow*>(&ctx)) open_branches_window(*window, tab);
}

}  // namespace varokan::app
