// The fiscal register's side of the window: whether sending is on, the kept fiscal manager,
// the register jobs run in the background, the register's day beside the shift, and the
// refund receipt with its outcome.
#include <memory>
#include <stdexcept>

#include "app/background/background_work.h"
#include "app/dialogs/dialogs_service.h"
#include "app/look/colors.h"
#include "app/main_window.h"
#include "app/screens/shifts/fiscal_day.h"
#include "devices/fiscal/fiscal_manager.h"
#include "store/editions.h"
#include "store/installation.h"
#include "ui/dialogs.h"

namespace varokan::app {

namespace {

const char* const FISCAL_TITLE = "Vergi kassası";

Record result_pair(bool ok, const std::string& text) { return Record::array({ok, text}); }

// The pair a job answered: its own, or (false, "Xəta: " + text) for a job that threw.
std::pair<bool, std::string> pair_of(const Record& r) {
    if (r.is_object()) return {false, "Xəta: " + text_of(member(r, "err"))};
    if (r.is_array() && r.size() == 2) return {truth_of(r[0]), text_of(r[1])};
    return {false, "Xəta: " + text_of(r)};
}

// Looks for the job's answer every FISCAL_POLL_MS on the window thread; once it is in, the
// manager saves a new access token and `done` gets the answer.
void poll_fiscal(MainWindow& w, const std::string& timer, std::shared_ptr<BackgroundJob> job,
                 std::shared_ptr<fiscal::FiscalManager> fm,
                 std::function<void(const Record&)> done) {
    w._schedule(timer, MainWindow::FISCAL_POLL_MS, [&w, timer, job, fm, done] {
        if (job->running()) {
            poll_fiscal(w, timer, job, fm, done);
            return;
        }
        try {
            fm->flush_token();
        } catch (const std::exception&) {
            // The token stays with the manager for the next job.
        }
        done(job->result());
    });
}

}  // namespace

fiscal::FiscalManager& MainWindow::_fiscal() {
    if (!store) throw std::runtime_error("Baza açılmayıb");
    // Entering or leaving the demo shop swaps the store: its manager goes with it.
    if (!_fiscal_manager || _fiscal_store != store.get()) {
        const std::string secret = load_or_create_installation(data_dir()).db_secret_hex;
        _fiscal_manager =
            std::make_shared<fiscal::FiscalManager>(fiscal::store_meta(*store), data_dir(), secret);
        _fiscal_store = store.get();
    }
    return *_fiscal_manager;
}

bool MainWindow::_fiscal_on() {
    try {
        if (!contains(FISCAL_MODES, mode().empty() ? std::string("market") : mode())) return false;
        return _fiscal().enabled();
    } catch (const std::exception&) {
        return false;
    }
}

void MainWindow::_fiscal_run(FiscalWork work, std::function<void(const Record&)> done,
                             const std::string& timer) {
    _fiscal();
    std::shared_ptr<fiscal::FiscalManager> fm = _fiscal_manager;
    const Record cfg = fm->cfg();
    // The worker holds the manager and the settings; it never touches the store or widgets.
    auto job = std::make_shared<BackgroundJob>([fm, cfg, work] { return work(*fm, cfg); });
    poll_fiscal(*this, timer, std::move(job), std::move(fm), std::move(done));
}

void MainWindow::_fiscal_shift(bool opening) {
    if (!_fiscal_on()) return;
    auto shown = [this, opening](const Record& answer) {
        show_fiscal_answer(dialogs(), opening, pair_of(answer));
    };
    try {
        _fiscal_run(
            [opening](fiscal::FiscalManager& fm, const Record& cfg) {
                const fiscal::FiscalResult r = opening ? fm.open_shift(cfg) : fm.close_shift(cfg);
                return result_pair(r.first, r.second);
            },
            shown, "_fiscal_shift");
    } catch (const std::exception& e) {
        // No job could start: the failure is told as a job's would be.
        const Record failed{{"err", e.what()}};
        _schedule("_fiscal_shift", FISCAL_POLL_MS, [shown, failed] { shown(failed); });
    }
}

void MainWindow::_fiscal_refund(const std::string& refund_id, const Record& parent_sale,
                                const Record& items) {
    if (!_fiscal_on()) return;
    try {
        if (_fiscal().journal().skipped(text_of(member(parent_sale, "id")))) return;
    } catch (const std::exception&) {
        // The journal cannot tell: the refund is sent.
    }
    const Record& user = signed_in_user();
    const std::string cashier =
        user.is_object() ? text_of(user.value("full_name", Record(""))) : "";
    // The refund is recorded already: a failure to start the job is reported like a failed
    // send, never as a failure of the refund.
    try {
        _fiscal_send_refund(refund_id, parent_sale, items, cashier);
    } catch (const std::exception& e) {
        _fiscal_fail_dialog("Qaytarma çeki", std::string("Xəta: ") + e.what());
    }
}

void MainWindow::_fiscal_send_refund(const std::string& refund_id, const Record& parent_sale,
                                     const Record& items, const std::string& cashier) {
    _fiscal_run(
        [refund_id, parent_sale, items, cashier](fiscal::FiscalManager& fm, const Record& cfg) {
            const fiscal::FiscalResult r =
                fm.send_refund(refund_id, parent_sale, items, cfg, cashier);
            return result_pair(r.first, r.second);
        },
        [this](const Record& answer) {
            const auto [ok, text] = pair_of(answer);
            if (!ok) {
                _fiscal_fail_dialog("Qaytarma çeki", text);
                return;
            }
            _fiscal_msg(true, "✓ Qaytarma çeki vuruldu — fiskal ID " + text);
            dialogs().info(FISCAL_TITLE,
                           "Qaytarma çeki vergi kassasından vuruldu.\nFiskal ID: " + text);
        });
}

void MainWindow::_fiscal_fail_dialog(const std::string& what, const std::string& err) {
    const std::string message =
        "⚠ " + what + "\nvergi kassasına GÖNDƏRİLMƏDİ.\n\n" + err +
        "\n\nSatış yadda saxlanıb. Aparatı yoxlayın (işıq, şəbəkə, növbə) və «Təkrar» basın.\n"
        "İndi alınmasa — kassada «🗎 Göndərilməyən» düyməsindən istənilən vaxt göndərin.";
    const bool retry = _fiscal_retry_question
                           ? _fiscal_retry_question(FISCAL_TITLE, message)
                           : ui::ask_retry_cancel(this, FISCAL_TITLE, message);
    if (retry) _fiscal_retry_all();
}

void MainWindow::_fiscal_retry_all() {
    _fiscal_run(
        [](fiscal::FiscalManager& fm, const Record& cfg) {
            int sent = 0;
            Record errors = Record::array();
            for (const Record& rec : fm.journal().resend_order()) {
                const fiscal::FiscalResult r = fm.retry(rec, cfg);
                if (r.first)
                    ++sent;
                else
                    errors.push_back(r.second);
            }
            return Record{{"sent", sent}, {"errors", errors}};
        },
        [this](const Record& answer) {
            if (answer.contains("err")) {
                till()._flash("✗ Vergi kassası cavab vermir", COLOR_RED);
                dialogs().warning(FISCAL_TITLE, "Xəta: " + text_of(answer["err"]));
                return;
            }
            const int sent = static_cast<int>(number_of(answer["sent"]));
            const Record& errors = answer["errors"];
            if (!errors.empty()) {
                size_t left = 0;
                try {
                    left = _fiscal().journal().pending().size();
                } catch (const std::exception&) {
                }
                till()._flash("✗ Vergi kassası cavab vermir", COLOR_RED);
                dialogs().warning(FISCAL_TITLE, "Göndərildi: " + std::to_string(sent) +
                                                    "\nQaldı: " + std::to_string(left) + "\n\n" +
                                                    text_of(errors[0]));
                return;
            }
            till()._flash(sent > 0 ? "✓ Vergi kassası: " + std::to_string(sent) + " çek göndərildi"
                                   : std::string("✓ Vurulmamış çek yoxdur"),
                          COLOR_EMERALD);
        });
}

}  // namespace varokan::app
