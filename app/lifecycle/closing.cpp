// Ending a user's work and ending the program, without losing goods left in a cart.
#include "app/lifecycle/closing.h"

#include <algorithm>

#include "app/dialogs/dialogs_service.h"
#include "app/main_window.h"
#include "store/store_interface.h"
#include "ui/dialogs.h"

namespace varokan::app {

namespace {

// The exit question's warning about goods in carts no receipt was made for, counted over
// the live cart and every held sale; "" when no cart holds goods.
std::string unsold_carts_warning(const std::vector<size_t>& counts) {
    size_t carts = 0, lines = 0;
    for (size_t n : counts) {
        if (!n) continue;
        ++carts;
        lines += n;
    }
    if (carts == 0) return "";
    if (carts == 1)
        return "🛒 Səbətdə " + std::to_string(lines) +
               " mal var, çek vurulmayıb — çıxsanız səbət itəcək.";
    return "🛒 " + std::to_string(carts) + " səbətdə cəmi " + std::to_string(lines) +
           " mal var, çek vurulmayıb — çıxsanız itəcək.";
}

}  // namespace

std::vector<std::string> Closing::closing_items() const {
    std::vector<std::string> items;
    if (std::string carts = unsold_carts_warning(w_.till().sale_cart_lines(w_.cart));
        !carts.empty())
        items.push_back(std::move(carts));
    if (w_.signed_in_user().is_object() && w_.shop_store()) {
        try {
            const Record shift =
                w_.shop_store()->open_shift_for(w_.signed_in_user().value("username", Record("")));
            if (shift.is_object() && !shift.empty()) items.push_back("• Növbə açıqdır");
        } catch (const std::exception&) {
            // Closing must not fail because the shift could not be read.
        }
    }
    if (w_.net_services()._is_server()) items.push_back("• Bu kompüter mağazanın serveridir");
    return items;
}

void Closing::_logout() {
    // Goods in a cart or a held sale are dropped by logging out: ask before that happens.
    // The live cart comes first in the counts, the other held sales after it.
    const std::vector<size_t> counts = w_.till().sale_cart_lines(w_.cart);
    const size_t live = counts.empty() ? 0 : counts.front();
    const auto held = counts.empty() ? 0 : std::count_if(counts.begin() + 1, counts.end(),
                                                         [](size_t n) { return n > 0; });
    std::vector<std::string> lost;
    if (live) lost.push_back("• Səbətdə " + std::to_string(live) + " mal var");
    if (held) lost.push_back("• Gözləyən " + std::to_string(held) + " satış var");
    if (!lost.empty()) {
        std::string message = "Çıxış etsəniz bunlar silinəcək:\n";
        for (const auto& line : lost) message += line + "\n";
        if (!w_.dialogs().ask_yes_no("Çıxış", message + "\nDavam edilsin?")) return;
    }
    w_.cart.lines.clear();
    w_.till().drop_held_sales();
    w_.set_signed_in_user(nullptr);
    w_.show_login_panel();
}

void Closing::_on_close() {
    NetServices& net = w_.net_services();
    if (net._is_server() && !w_._is_admin() && net._recent_clients()) {
        w_.iconify();
        w_.dialogs().info("Varokan işləməyə davam edir",
                          "Bu kompüter mağazanın serveridir — Admin / ofis kompüteri ona qoşulub.\n"
                          "Proqram bağlanmadı, aşağıya (taskbar) kiçildildi.\n\n"
                          "Tam bağlamaq üçün Admin kimi daxil olun.");
        return;
    }
    std::string message = "Proqram bağlansın?";
    const auto items = closing_items();
    if (!items.empty()) {
        message = "Proqram bağlansın?\n\n";
        for (const auto& line : items) message += line + "\n";
    }
    if (!w_.dialogs().ask_yes_no("Proqramı bağla", message)) return;
    _close_now();
}

void Closing::_close_now() {
    NetServices& net = w_.net_services();
    net._stop_bridge();
    net._stop_server();
    std::string failure;
    try {
        w_._finish_store_work();
        if (w_.shop_store()) w_.shop_store()->close();
    } catch (const std::exception& e) {
        failure = e.what();  // the window goes all the same; the failure is reported after
    }
    closed_ = true;
    ui::Tk::get().quit();
    try {
        ui::Tk::get().call({"destroy", "."});
    } catch (const ui::TclError&) {
    }
    if (!failure.empty()) ui::Tk::get().report_error("_on_close", failure);
}

}  // namespace varokan::app
