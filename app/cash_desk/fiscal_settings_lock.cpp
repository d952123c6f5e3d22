// The lock of the fiscal settings page: the installation's password, asked at most once a
// signed-in session, with a limit on wrong tries kept in the shop's settings (so that starting the
// program again does not give a guesser new tries).
#include <exception>
#include <string>

#include "app/cash_desk/fiscal_desk.h"
#include "app/dialogs/dialogs_service.h"
#include "app/fixed_tables/tables.h"
#include "app/main_window.h"
#include "store/code_lock.h"
#include "store/editions.h"
#include "store/store_interface.h"
#include "store/users_audit.h"

namespace varokan::app {

namespace {

const char* const LOCK_TITLE = "Vergi kassası";
// The lock's kind: its wrong tries and lock time are the meta keys of that kind.
const char* const LOCK_KIND = "fiscal_pass";

// The window's meta settings and the store's audit journal as the lock's book.
class WindowLockBook final : public LockBook {
  public:
    explicit WindowLockBook(MainWindow& w) : w_(w) {}
    std::string text(const std::string& key) override { return text_of(w_._get_meta(key, "")); }
    void set(const std::string& key, const std::string& value) override {
        w_._set_meta(key, value);
    }
    void audit(const std::string& action, const std::string& details) override {
        try {
            if (w_.shop_store()) w_.shop_store()->audit(action, details);
        } catch (const std::exception&) {
            // The audit journal failing never opens or closes the lock.
        }
    }

  private:
    MainWindow& w_;
};

}  // namespace

bool FiscalDesk::fiscal_lock_open() const {
    return _fiscal_ok && *_fiscal_ok == w_.session_serial();
}

bool FiscalDesk::_fiscal_unlock() {
    if (fiscal_lock_open()) return true;
    // A plain digest of an older installation file, read once; the salted hash of the
    // installation came with the store module.
    if (FISCAL_LOCK().empty() && FISCAL_PASS_HASH().empty()) load_fiscal_pass_hash(data_dir());
    WindowLockBook book(w_);
    CodeLock lock(book, LOCK_KIND, {LOCK_TITLE, "parol", ""});
    if (const double left = lock.seconds_left(); left > 0) {
        w_.dialogs().warning(LOCK_TITLE, too_many_tries_message(lock_minutes_shown(left)));
        return false;
    }
    const std::optional<std::string> typed =
        w_.dialogs().ask_secret(LOCK_TITLE, "Vergi kassası ayarlarına giriş parolu:");
    if (!typed) return false;
    if (!fiscal_pass_ok(*typed)) {
        book.audit(LOCK_TITLE, "səhv parol");
        int left = 1;
        try {
            left = lock.failed();
        } catch (const std::exception&) {
            // The count could not be written: the try is still refused.
        }
        w_.dialogs().warning(LOCK_TITLE, left > 0 ? std::string("Parol səhvdir.")
                                                  : "Parol səhvdir.\n\n" +
                                                        too_many_tries_message(CODE_LOCK_MINUTES));
        return false;
    }
    lock.reset();
    _fiscal_ok = w_.session_serial();
    return true;
}

}  // namespace varokan::app
