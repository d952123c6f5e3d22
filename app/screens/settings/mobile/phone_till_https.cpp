// The HTTPS row's action: the mesh VPN's commands run on a worker under a busy card, so the
// window stays responsive for up to 50 s; their outcome is stored on the window thread. A
// failed switch-off keeps the stored address (the VPN may still publish it) and warns.
#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/window_kits.h"
#include "app/screens/settings/mobile/phone_till_page.h"
#include "app/screens/settings/mobile/tailscale_https.h"
#include "store/store_interface.h"

namespace varokan::app {

void PhoneTillPage::switch_https(bool on) {
    if (https_running_) return;  // one run at a time: a second press waits for the first
    https_running_ = true;
    const int port = port_;
    ctx().kits().dialog_kit()._busy_run(
        on ? "Tailscale HTTPS qurulur" : "Tailscale HTTPS söndürülür",
        [on, port] { return tailscale_https_run(on, port); },
        [this, on, alive = std::weak_ptr<bool>(alive_), &ctx = ctx()](const Record& outcome) {
            if (alive.lock()) {
                https_running_ = false;
                https_done(on, outcome);
                return;
            }
            // The page is gone: the outcome is still stored and told.
            PhoneTillPage::https_outcome(ctx, on, outcome);
        });
}

void PhoneTillPage::https_done(bool on, const Record& outcome) {
    if (https_outcome(ctx(), on, outcome)) reopen();
}

bool PhoneTillPage::https_outcome(AppContext& ctx, bool on, const Record& outcome) {
    Dialogs& dialogs = ctx.dialogs();
    if (truth_of(member(outcome, "missing"))) {
        dialogs.warning("Tailscale", tailscale_missing_text());
        return false;
    }
    if (member(outcome, "err").is_string()) {
        dialogs.warning("Tailscale HTTPS", tailscale_failure_text(field(outcome, "err")));
        return false;
    }
    StoreInterface* store = ctx.shop_store();
    if (!store) return false;
    const std::string address = field(outcome, "address");
    store->set_meta("mobile_https", address);
    if (on) {
        store->audit("Mobil kassa", "HTTPS ünvanı: " + address);
        dialogs.info("Tailscale HTTPS", "Hazırdır:\n" + address +
                                            "\n\nTelefonda (Tailscale qoşulu) bu ünvanı açın və «Ana ekrana "
                                            "əlavə et» edin — əlaqə olmasa da açılacaq.");
    }
    return true;
}

}  // namespace varokan::app
