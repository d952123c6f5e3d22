// What the fiscal panel's controls do: resend one receipt, resend them all, delete unsent
// receipts with an administrator's consent, and open or close the register's shift. The
// register work runs in the background; deleting writes the journal and the audit log here.
#include <exception>

#include "app/dialogs/admin_prompt.h"
#include "app/dialogs/dialogs_service.h"
#include "app/look/colors.h"
#include "app/screens/fiscal/fiscal_panel.h"
#include "app/screens/fiscal/fiscal_panel_texts.h"
#include "store/store_interface.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

const char* const ACTIONS_TITLE = "Vergi kassası";
const char* const DELETE_TITLE = "Vergi kassası — silmək";
const char* const DELETED_ACTION = "Vergi kassası: göndərilməmiş çek silindi";
const char* const DELETE_REFUSED = "✗ Silinmədi — Admin kartı / kodu səhvdir və ya imtina edildi";
const char* const SENDING = "Göndərilir…";

std::string joined(const std::vector<std::string>& parts, const std::string& sep) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? sep : "") + parts[i];
    return out;
}

}  // namespace

std::function<void(const fiscal::FiscalResult&)> FiscalPanel::on_panel(
    std::function<void(FiscalPanel&, const fiscal::FiscalResult&)> fn) {
    std::shared_ptr<FiscalPanel*> self = self_;
    return [self, fn](const fiscal::FiscalResult& res) {
        FiscalPanel* panel = *self;
        if (panel && panel->exists()) fn(*panel, res);
    };
}

void FiscalPanel::run(FiscalPanelHost::Work work,
                      std::function<void(const fiscal::FiscalResult&)> done) {
    try {
        host_->_fiscal_run(std::move(work), done);
    } catch (const std::exception& e) {
        done({false, std::string("Xəta: ") + e.what()});
    }
}

bool FiscalPanel::ask(const std::string& title, const std::string& question) {
    std::shared_ptr<FiscalPanel*> self = self_;
    const bool yes = ctx_.dialogs().ask_yes_no(title, question);
    return yes && *self && exists();
}

void FiscalPanel::send_one(const Record& rec) {
    if (sending_) {
        busy(SENDING);  // one resend of this panel at a time
        return;
    }
    // A receipt handed to the register without an answer may be registered already: it goes
    // again only when the user has checked the register and confirms.
    const bool unknown = member(rec, "status") == "unknown";
    if (unknown &&
        !ask(ACTIONS_TITLE, "Çek " + receipt_number(rec) +
                        " vergi kassasına göndərilib, amma cavab alınmayıb: kassada artıq ola "
                        "bilər.\nVergi kassasında yoxlayın. Çek orada yoxdursa, yenidən "
                        "göndərilsin?"))
        return;
    sending_ = true;
    busy("Göndərilir — çek " + receipt_number(rec) + "…");
    std::shared_ptr<FiscalPanelHost> host = host_;
    auto on_open = on_panel([](FiscalPanel& panel, const fiscal::FiscalResult& res) {
        panel.sending_ = false;
        panel.fill();
        if (!res.first) panel.show("✗ " + cut_chars(res.second, RESEND_SHOWN), COLOR_RED);
    });
    run([rec, unknown](fiscal::FiscalManager& fm,
                       const Record& cfg) { return fm.retry(rec, cfg, unknown); },
        [host, on_open](const fiscal::FiscalResult& res) {
            host->_fiscal_badge_refresh();  // also when the panel has closed meanwhile
            on_open(res);
        });
}

void FiscalPanel::send_all() {
    if (sending_) {
        busy(SENDING);
        return;
    }
    sending_ = true;
    busy(SENDING);
    std::shared_ptr<FiscalPanel*> self = self_;
    host_->_fiscal_retry_all([self] {
        FiscalPanel* panel = *self;
        if (!panel) return;
        panel->sending_ = false;
        panel->fill();
    });
}

void FiscalPanel::delete_all() { delete_unsent(fm_->journal().pending()); }

void FiscalPanel::delete_unsent(const Records& recs) {
    if (recs.empty()) return;
    const std::string what = deletion_text(recs);
    std::shared_ptr<FiscalPanel*> self = self_;
    const bool granted = AdminPrompt(ctx_)._admin_perm(
        DELETE_TITLE,
        "Siyahıdan silinsin: " + what + "?\nSatış qalır, vergi kassasına göndərilməyəcək.");
    if (!*self || !exists()) return;  // the panel closed while the question was up
    if (!granted) {
        show(DELETE_REFUSED, COLOR_RED);
        return;
    }
    const Record& user = ctx_.signed_in_user();
    const std::string username =
        user.is_object() ? text_of(user.value("username", Record(""))) : std::string();
    std::vector<int64_t> ids;
    std::vector<std::string> numbers;
    for (const Record& rec : recs) {
        ids.push_back(static_cast<int64_t>(number_of(member(rec, "id"), -1)));
        if (numbers.size() < AUDIT_NUMBERS) numbers.push_back(receipt_number(rec));
    }
    const int n = fm_->journal().discard(ids, "silindi — " + username);
    // The store writes the signed-in user as the actor of the record.
    if (StoreInterface* store = ctx_.shop_store())
        store->audit(DELETED_ACTION,
                     what + " • " + std::to_string(n) + " ədəd • " + joined(numbers, ", "));
    fill();
    show("✓ Silindi: " + std::to_string(n) + " çek", COLOR_EMERALD);
}

void FiscalPanel::shift(bool opening) {
    if (shifting_) {
        busy(SENDING);  // one shift command of this panel at a time
        return;
    }
    shifting_ = true;
    busy(SENDING);
    run(
        [opening](fiscal::FiscalManager& fm, const Record& cfg) {
            return opening ? fm.open_shift(cfg) : fm.close_shift(cfg);
        },
        on_panel([](FiscalPanel& panel, const fiscal::FiscalResult& res) {
            panel.shifting_ = false;
            panel.fill();
            panel.show((res.first ? "✓ " : "✗ ") + res.second,
                       res.first ? COLOR_EMERALD : COLOR_RED);
        }));
}

void FiscalPanel::close_z() {
    if (ask(ACTIONS_TITLE, "Vergi kassasında növbə bağlansın (Z-hesabat)?")) shift(false);
}

}  // namespace varokan::app
