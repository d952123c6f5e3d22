// A recorded sale on its way to the fiscal register, and the window's fiscal notices: the
// after-sale send with the receipt window that follows the register's answer, the failure
// dialog with its retry, and the resend of every unsent document, one at a time.
#include <cctype>
#include <exception>
#include <functional>

#include "app/cash_desk/fiscal_answer.h"
#include "app/cash_desk/fiscal_desk.h"
#include "app/cash_desk/fiscal_jobs.h"
#include "app/dialogs/dialogs_service.h"
#include "app/main_window.h"
#include "devices/fiscal/fiscal_manager.h"
#include "store/editions.h"
#include "store/sale_number.h"

namespace varokan::app {

namespace {

const char* const FISCAL_TITLE = "Vergi kassası";
const char* const NO_ANSWER = "✗ Vergi kassası cavab vermir";

// "Çek A1B2C3D4 — 12.50 ₼": the sale as the failure dialog names it.
std::string sale_what(const Record& sale) {
    const std::string id = sale_number(text_of(member(sale, "id")));
    const Record& total = member(sale, "total");
    const bool none = total.is_null() || (total.is_string() && text_of(total).empty());
    return "Çek " + id + " — " + fmt_money(none ? Record(0) : total);
}

// The register's answer for a sale: the notice, and the receipt window when the customer
// needs the program's receipt (always after a failure, once the dialog was answered).
void sale_answered(FiscalDesk& desk, MainWindow& w, const Record& sale, bool own_receipt,
                   const fiscal::FiscalResult& answer) {
    if (answer.first) {
        desk._fiscal_msg(true, "✓ Vergi çeki vuruldu — fiskal ID " + answer.second);
        if (own_receipt) w.cash_desk()._show_receipt(sale);
        return;
    }
    desk._fiscal_fail_dialog(sale_what(sale), answer.second);
    w.cash_desk()._show_receipt(sale);
}

// The resend job: every unsent record once, sales before the refunds that wait for them; a
// record another job is handing to the register right now is left to that job.
Record resend_unsent(fiscal::FiscalManager& fm, const Record& cfg) {
    int sent = 0;
    Record errors = Record::array();
    for (const Record& rec : fm.journal().resend_order()) {
        if (fm.sending(text_of(rec["sale_id"]), text_of(rec["kind"]))) continue;
        const fiscal::FiscalResult r = fm.retry(rec, cfg);
        if (r.first)
            ++sent;
        else
            errors.push_back(r.second);
    }
    return Record{{"sent", sent}, {"errors", errors}};
}

}  // namespace

void FiscalDesk::_fiscal_after_sale(const Record& sale) {
    if (!w_.cash_desk()._fiscal_on()) {
        w_.cash_desk()._show_receipt(sale);
        return;
    }
    // Read now: a change of the setting while the register works does not decide.
    bool own_receipt = false;
    try {
        own_receipt = _fiscal().own_receipt();
    } catch (const std::exception&) {
        own_receipt = false;
    }
    _fiscal_msg(true, "🗎 Vergi kassasına göndərilir…");
    try {
        _fiscal_run([sale](fiscal::FiscalManager& fm,
                           const Record& cfg) { return fiscal_record(fm.send_sale(sale, cfg)); },
                    [this, sale, own_receipt](const Record& answer) {
                        sale_answered(*this, w_, sale, own_receipt, fiscal_answer(answer));
                    },
                    "_fiscal_after_sale");
    } catch (const std::exception& e) {
        // No job could start; the sale is recorded, so it is told as a failed send.
        sale_answered(*this, w_, sale, own_receipt, {false, std::string("Xəta: ") + e.what()});
    }
}

void FiscalDesk::_fiscal_msg(bool ok, const std::string& text) {
    _fiscal_badge_refresh();
    try {
        w_.till()._fiscal_msg(ok, text);
    } catch (const std::exception&) {
        // The notice is dropped; the journal holds the outcome.
    }
}

void FiscalDesk::_fiscal_badge_refresh() {
    try {
        w_.till()._fiscal_badge_refresh();
    } catch (const std::exception&) {
        // The badge keeps its last look.
    }
}

void FiscalDesk::_fiscal_fail_dialog(const std::string& what, const std::string& err) {
    // The count already holds the failure the worker has just journalled.
    _fiscal_badge_refresh();
    w_.till()._alert_sound();
    const std::string message =
        "⚠ " + what + "\nvergi kassasına GÖNDƏRİLMƏDİ.\n\n" + err +
        "\n\nSatış yadda saxlanıb. Aparatı yoxlayın (işıq, şəbəkə, növbə) və «Təkrar» basın.\n"
        "İndi alınmasa — kassada «🗎 Göndərilməyən» düyməsindən istənilən vaxt "
        "göndərin.";
    if (w_.dialogs().ask_retry_cancel(FISCAL_TITLE, message)) _fiscal_retry_all();
}

void FiscalDesk::_fiscal_retry_all(std::function<void()> on_done) {
    if (!_fiscal_jobs->resend_begins(std::move(on_done))) return;
    auto told = [this](const Record& answer) {
        const auto waiting = _fiscal_jobs->resend_ended();
        _fiscal_resend_told(answer);
        for (const auto& action : waiting)
            if (action) action();
    };
    try {
        _fiscal_run(resend_unsent, told, "_fiscal_retry_all");
    } catch (const std::exception& e) {
        told(Record{{"err", e.what()}});
    }
}

void FiscalDesk::_fiscal_resend_told(const Record& answer) {
    if (answer.contains("err")) {
        _fiscal_msg(false, NO_ANSWER);
        w_.dialogs().warning(FISCAL_TITLE, "Xəta: " + text_of(answer["err"]));
        return;
    }
    const int sent = static_cast<int>(number_of(answer["sent"]));
    const Record& errors = answer["errors"];
    size_t left = 0;
    try {
        left = _fiscal().journal().pending().size();
    } catch (const std::exception&) {
        left = errors.size();
    }
    if (!errors.empty()) {
        _fiscal_msg(false, NO_ANSWER);
        w_.dialogs().warning(FISCAL_TITLE, "Göndərildi: " + std::to_string(sent) + "\nQaldı: " +
                                               std::to_string(left) + "\n\n" + text_of(errors[0]));
        return;
    }
    _fiscal_msg(true, sent > 0 ? "✓ Vergi kassası: " + std::to_string(sent) + " çek göndərildi"
                               : std::string("✓ Vurulmamış çek yoxdur"));
}

}  // namespace varokan::app
