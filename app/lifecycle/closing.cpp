// Ending a user's work and ending the program, without losing goods left in a cart.
#include <algorithm>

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

bool MainWindow::_is_admin() const {
    if (!current_user.is_object()) return false;
    const std::string role = text_of(current_user.value("role", Record("")));
    return role == "Admin" || truth_of(current_user.value("service", Record(false)));
}

std::vector<std::string> MainWindow::closing_items() const {
    std::vector<std::string> items;
    if (std::string carts = unsold_carts_warning(till_->sale_cart_lines(cart)); !carts.empty())
        items.push_back(std::move(carts));
    if (current_user.is_object() && store) {
        try {
            const Record shift = store->open_shift_for(current_user.value("username", Record("")));
            if (shift.is_object() && !shift.empty()) items.push_back("• Növbə açıqdır");
        } catch (const std::exception&) {
            // Closing must not fail because the shift could not be read.
        }
    }
    if (net_->_is_server()) items.push_back("• Bu kompüter mağazanın serveridir");
    return items;
}

void MainWindow::_logout() {
    // Goods in a cart or a held sale are dropped by logging out: ask before that happens.
    // The live cart comes first in the counts, the other held sales after it.
    const std::vector<size_t> counts = till().sale_cart_lines(cart);
    const size_t live = counts.empty() ? 0 : counts.front();
    const auto held = counts.empty() ? 0 : std::count_if(counts.begin() + 1, counts.end(),
                                                         [](size_t n) { return n > 0; });
    std::vector<std::string> lost;
    if (live) lost.push_back("• Səbətdə " + std::to_string(live) + " mal var");
    if (held) lost.push_back("• Gözləyən " + std::to_string(held) + " satış var");
    if (!lost.empty()) {
        std::string message = "Çıxış etsəniz bunlar silinəcək:\n";
        for (const auto& line : lost) message += line + "\n";
        if (!_confirm("Çıxış", message + "\nDavam edilsin?")) return;
    }
    cart = Record::array();
    till().drop_held_sales();
    current_user = nullptr;
    show_login_panel();
}

void MainWindow::_on_close() {
    if (net_->_is_server() && !_is_admin() && net_->_recent_clients()) {
        iconify();
        _inform("Varokan işləməyə davam edir",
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
    if (!_confirm("Proqramı bağla", message)) return;
    net_->_stop_bridge();
    std::string failure;
    try {
        _finish_store_work();
        if (store) store->close();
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
