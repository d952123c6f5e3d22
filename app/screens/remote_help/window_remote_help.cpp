/*
 * Connects remote help to the main window. window_remote_help_host() fills a RemoteHelpHost with
 * lambdas that reach the window's store, chat, till, dialogs and settings, and MainWindow builds
 * its single RemoteHelp from it on first use. The remaining MainWindow methods pass their calls on
 * to that object.
 */
#include "app/screens/remote_help/window_remote_help.h"

#include "app/dialogs/dialogs_service.h"
#include "app/main_window.h"
#include "app/screens/receipt/whatsapp.h"
#include "app/screens/remote_help/consent_dialog.h"
#include "net/remote_help/desk_setup.h"
#include "store/editions.h"
#include "store/installation.h"
#include "store/store_interface.h"

namespace varokan::app {

namespace texts = remote_help_texts;

// Most lambdas hold the window by reference, so the window must outlive whatever keeps the result.
// They read the store, settings and user when called, not now, so a later sign-in or change of
// settings is seen.
RemoteHelpHost window_remote_help_host(MainWindow& w) {
    RemoteHelpHost h;
    h.owner = &w;
    h.look = &w.look();
    h.audit = [&w](const std::string& details) {
        StoreInterface* store = w.shop_store();
        // With no store open the row cannot be written, and the caller learns of it by this
        // exception instead of losing the entry silently.
        if (!store) throw std::runtime_error("Verilənlər bazası açıq deyil.");
        store->audit(texts::AUDIT_ACTION, details);
    };
    h.chat_call = [&w](const Record& payload, std::function<void(const Record&)> done) {
        w.net_services()._chat_call(payload, std::move(done));
    };
    h.flash = [&w](const std::string& text, const std::string& color) { w.till()._flash(text, color); };
    h.open_wa = [&w](const std::string& text) {
        const std::string number = _wa_number(Record(MAKER_CONTACT().phone));
        // Without a usable number there is no chat to open, so the user is told to give the ID by
        // phone.
        if (number.empty()) {
            w.dialogs().warning("Uzaqdan kömək",
                                "Dəstəyin WhatsApp nömrəsi bu kompüterdə yazılmayıb — ID-ni zənglə deyin.");
            return;
        }
        try {
            // Only a failure to open WhatsApp is turned into a warning here; other exceptions go
            // on to the caller.
            _wa_open(w, number, text);
        } catch (const WhatsAppOpenError&) {
            w.dialogs().warning("Uzaqdan kömək", "Brauzer açılmadı — ID-ni zənglə deyin.");
        }
    };
    h.business_name = [&w] {
        // Settings that are not an object, and a missing name, both give an empty string.
        return w.settings.is_object() ? text_of(w.settings.value("business_name", Record(""))) : std::string();
    };
    h.author = [&w] {
        const Record& user = w.signed_in_user();
        return user.is_object() ? text_of(user.value("full_name", Record(""))) : std::string();
    };
    h.edition = [&w] {
        // A mode without an entry in APP_TITLES is shown under its own key, followed by its
        // version.
        const auto title = APP_TITLES.find(w.mode());
        return (title == APP_TITLES.end() ? w.mode() : title->second) + " " + app_version(w.mode());
    };
    h.may_allow = [&w] { return w._is_admin(); };
    h.error = [&w](const std::string& title, const std::string& text) { w.dialogs().error(title, text); };
    h.make_host = [](const std::string& name, remote_help::DeskHost::Callbacks callbacks) {
        // The host's log goes into the data folder from now on; its relay, certificate name
        // and operator key are this installation's settings.
        return std::make_unique<remote_help::DeskHost>(remote_help::desk_host_setup(data_dir()), name,
                                                       std::move(callbacks), true, remote_help::desk_host_tools());
    };
    return h;
}

// ----- The main window's remote help -----

RemoteHelp& MainWindow::remote_help() {
    // Created on first use, so a RemoteHelp put in through set_remote_help() beforehand is kept,
    // and after set_remote_help(nullptr) the next call makes a fresh one.
    if (!remote_help_) remote_help_ = std::make_unique<RemoteHelp>(window_remote_help_host(*this));
    return *remote_help_;
}

void MainWindow::set_remote_help(std::unique_ptr<RemoteHelp> help) { remote_help_ = std::move(help); }

void MainWindow::_remote_help(ui::Widget* parent) {
    (void)parent;  // the window belongs to the main window whoever opens it
    remote_help().open();
}

void MainWindow::_rd_ask(const remote_help::DeskRequest& info, std::function<void()> ok, std::function<void()> no) {
    remote_help().ask(info, std::move(ok), std::move(no));
}

void MainWindow::_rd_session_bar(bool on, const remote_help::DeskRequest& info) {
    remote_help().session_bar(on, info);
}

}  // namespace varokan::app
