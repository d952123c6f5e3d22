/*
 * Starts and stops the phone till and lends it the window's receipts, printer and fiscal state
 * through hooks. _start_mobile_now builds the server, sets the hooks, starts it and then keeps it;
 * _start_mobile logs the text it returns on failure. The phone till shares queue_ and invoker_
 * with the LAN server, so a stop serves that queue until the till has ended.
 */
#include <cmath>
#include <stdexcept>

#include "app/lifecycle/lan_server_start.h"
#include "app/main_window.h"
#include "app/screens/pos/sale_till.h"
#include "devices/escpos.h"
#include "net/mobile_server.h"
#include "net/net_log.h"
#include "store/digest.h"
#include "store/money.h"
#include "store/store_interface.h"

namespace varokan::app {

namespace {

// The phone's receipt of a sale: the till's styled receipt as printer bytes for the phone's
// printer (no cut, the character set of "mobile_charset"), and the 58 mm text.
Record phone_receipt_payload(MainWindow& w, StoreInterface& store, const Record& sale, int cols) {
    // The two forms are built apart, so a failure in one leaves out its key and the phone still
    // gets the other; if both fail, the object is empty.
    Record out = Record::object();
    try {
        devices::EscposOptions options;
        options.cols = cols;
        options.charset = text_of(store.get_meta("mobile_charset", "ascii"));
        if (options.charset.empty()) options.charset = "ascii";
        options.cut = false;
        out["escpos"] = base64_encode(
            devices::build_escpos_styled(w.receipt_printer()._receipt_escpos(sale, cols), options));
    } catch (const std::exception&) {
    }
    try {
        out["text"] = w.receipt_printer()._receipt_text(sale, "58mm");
    } catch (const std::exception&) {
    }
    return out;
}

// The phone's cash given on a cash sale's receipt printed here.
Record phone_with_given(Record sale, const Record& given) {
    // NAN stands for no usable amount and fails the isfinite test, leaving the sale as it was.
    // With a total of 17.40 and 20 given, the change is 2.60.
    const double cash = number_of(given, NAN);
    if (field(sale, "payment_method") == "Nağd" && std::isfinite(cash)) {
        sale["given"] = cash;
        sale["change"] = money(cash - number_of(member(sale, "total")));
    }
    return sale;
}

}  // namespace

void LanServerServices::_start_mobile(StoreInterface& store) {
    const std::string failed = _start_mobile_now(store);
    if (!failed.empty()) net::net_log(failed);
}

void LanServerServices::_stop_mobile() {
    if (!mobile_) return;
    // Polling is not stopped afterwards, since the LAN server may still need the shared queue.
    stop_while_serving([this] { mobile_->stop(); });
    mobile_.reset();
    net::net_log("Mobil kassa söndürüldü");
}

void LanServerServices::_lan_join_code(const std::string& code) {
    if (server_) server_->set_join_code(code);
}

std::set<std::string> LanServerServices::_mobile_online() const {
    return mobile_ ? mobile_->online_devices() : std::set<std::string>{};
}

std::string LanServerServices::_start_mobile_now(StoreInterface& store) {
    // An empty answer covers a successful start as well as a till that already runs or is not
    // wanted here; _mobile_running() tells whether one runs.
    if (mobile_ || !store.is_local() || store.mode() == "restoran") return "";
    if (text_of(store.get_meta("mobile_on", "")) != "1") return "";
    const int port = net::phone_till_port(store);
    try {
        ensure_join_code(store);  // phones pair with the shop's join code
        auto mobile = std::make_unique<net::MobileServer>(store, invoker_, port);
        net::MobileTillHooks hooks;
        // The hook holds a reference to the store, so the phone till must be stopped before that
        // store goes.
        hooks.receipt_payload = [this, &store](const Record& sale, int cols) {
            return phone_receipt_payload(w_, store, sale, cols);
        };
        hooks.print_receipt = [this](const Record& sale, const Record& given) {
            if (!w_.receipt_printer()._print_receipt(phone_with_given(sale, given)))
                throw std::runtime_error("Çek çap olunmadı — kassa kompüterində printeri yoxlayın");
        };
        // Through the window's own queue: no Tk from a request thread.
        hooks.after_sale = [this] {
            // The till is looked up when the work runs, not when the sale ends, since the window
            // may have changed by then; a till that is no SaleTill is left alone.
            queue_.post([this] {
                if (auto* till = dynamic_cast<SaleTill*>(&w_.till())) till->_pos_sub_refresh();
            });
        };
        hooks.fiscal_on = [this] { return w_.cash_desk()._fiscal_on(); };
        // Set before start(), so the first request already finds them.
        mobile->set_hooks(std::move(hooks));
        mobile->start();
        mobile_ = std::move(mobile);
        queue_.start_polling(w_);
        net::net_log("Mobil kassa açıldı: port " + std::to_string(port));
    } catch (const net::MobilePortBusy& e) {
        return std::string("Mobil kassa xidməti açılmadı (port məşğuldur?): ") + e.what();
    } catch (const std::exception& e) {
        return std::string("Mobil kassa xidməti açılmadı: ") + e.what();
    }
    return "";
}

}  // namespace varokan::app
