// The fiscal desk's register link: whether sending is on, the kept fiscal manager, the
// register jobs run in the background, the register's day beside the shift, and the refund
// receipt with its outcome.
#include <memory>
#include <stdexcept>

#include "app/background/background_work.h"
#include "app/cash_desk/fiscal_answer.h"
#include "app/cash_desk/fiscal_desk.h"
#include "app/cash_desk/fiscal_jobs.h"
#include "app/dialogs/dialogs_service.h"
#include "app/look/colors.h"
#include "app/main_window.h"
#include "app/screens/shifts/fiscal_day.h"
#include "devices/fiscal/fiscal_manager.h"
#include "store/editions.h"
#include "store/installation.h"
#include "store/money.h"

namespace varokan::app {

namespace {

const char* const FISCAL_REFUND_TITLE = "Vergi kassası";

// Looks for the job's answer every FISCAL_POLL_MS on the window thread; once it is in, the
// manager saves a new access token and `done` gets the answer.
void poll_fiscal(MainWindow& w, const std::string& timer, std::shared_ptr<BackgroundJob> job,
                 std::shared_ptr<fiscal::FiscalManager> fm,
                 std::function<void(const Record&)> done) {
    w._schedule(timer, FiscalDesk::FISCAL_POLL_MS, [&w, timer, job, fm, done] {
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

FiscalDesk::~FiscalDesk() { _fiscal_jobs->wait(FiscalJobs::CLOSE_WAIT_S); }

fiscal::FiscalManager& FiscalDesk::_fiscal() {
    StoreInterface* store = w_.shop_store();
    if (!store) throw std::runtime_error("Baza açılmayıb");
    // Entering or leaving the demo shop swaps the store: its manager goes with it.
    if (!_fiscal_manager || _fiscal_store != store) {
        const std::string secret = load_or_create_installation(data_dir()).db_secret_hex;
        _fiscal_manager =
            std::make_shared<fiscal::FiscalManager>(fiscal::store_meta(*store), data_dir(), secret);
        _fiscal_store = store;
    }
    return *_fiscal_manager;
}

std::shared_ptr<fiscal::FiscalManager> FiscalDesk::shared_manager() {
    _fiscal();
    return _fiscal_manager;
}

bool FiscalDesk::_fiscal_on() {
    try {
        const std::string& mode = w_.mode();
        if (!contains(FISCAL_MODES, mode.empty() ? std::string("market") : mode)) return false;
        return _fiscal().enabled();
    } catch (const std::exception&) {
        return false;
    }
}

void FiscalDesk::_fiscal_run(FiscalWork work, std::function<void(const Record&)> done,
                             const std::string& timer) {
    _fiscal();
    std::shared_ptr<fiscal::FiscalManager> fm = _fiscal_manager;
    const Record cfg = fm->cfg();
    // The worker holds the manager and the settings; it never touches the store or widgets.
    auto job = std::make_shared<BackgroundJob>([fm, cfg, work] { return work(*fm, cfg); });
    _fiscal_jobs->started(job);
    poll_fiscal(w_, timer, std::move(job), std::move(fm), std::move(done));
}

void FiscalDesk::_fiscal_shift(bool opening) {
    if (!w_.cash_desk()._fiscal_on()) return;
    _fiscal_day(opening, [opening](fiscal::FiscalManager& fm, const Record& cfg) {
        return fiscal_record(opening ? fm.open_shift(cfg) : fm.close_shift(cfg));
    });
}

void FiscalDesk::_fiscal_z(const Record& closed_shift) {
    if (!w_.cash_desk()._fiscal_on()) return;
    const std::string shift_id = text_of(member(closed_shift, "id"));
    const Record& user = w_.signed_in_user();
    auto user_field = [&user](const char* key) {
        return user.is_object() ? text_of(user.value(key, Record(""))) : std::string();
    };
    // Whose shift the Z closes and who closed it, read here on the window thread: the
    // register's Z itself carries the register's own figures of its day.
    const Record figures{{"shift_id", shift_id},
                         {"cashier", text_of(member(closed_shift, "full_name"))},
                         {"username", text_of(member(closed_shift, "username"))},
                         {"closed_by", user_field("full_name")},
                         {"closed_by_username", user_field("username")}};
    const double total = money(number_of(member(member(closed_shift, "summary"), "total"), 0.0));
    _fiscal_day(false, [shift_id, figures, total](fiscal::FiscalManager& fm, const Record& cfg) {
        return fiscal_record(fm.close_day(shift_id, figures, total, cfg));
    });
}

void FiscalDesk::_fiscal_day(bool opening, FiscalWork work) {
    auto shown = [this, opening](const Record& answer) {
        show_fiscal_answer(w_.dialogs(), opening, fiscal_answer(answer));
    };
    try {
        _fiscal_run(std::move(work), shown, "_fiscal_shift");
    } catch (const std::exception& e) {
        // No job could start: the failure is told as a job's would be.
        const Record failed{{"err", e.what()}};
        w_._schedule("_fiscal_shift", FISCAL_POLL_MS, [shown, failed] { shown(failed); });
    }
}

void FiscalDesk::_fiscal_refund(const std::string& refund_id, const Record& parent_sale,
                                const Record& items) {
    if (!w_.cash_desk()._fiscal_on()) return;
    try {
        if (_fiscal().journal().skipped(text_of(member(parent_sale, "id")))) return;
    } catch (const std::exception&) {
        // The journal cannot tell: the refund is sent.
    }
    const Record& user = w_.signed_in_user();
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

void FiscalDesk::_fiscal_send_refund(const std::string& refund_id, const Record& parent_sale,
                                     const Record& items, const std::string& cashier) {
    _fiscal_run(
        [refund_id, parent_sale, items, cashier](fiscal::FiscalManager& fm, const Record& cfg) {
            const fiscal::FiscalResult r =
                fm.send_refund(refund_id, parent_sale, items, cfg, cashier);
            return fiscal_record(r);
        },
        [this](const Record& answer) {
            const auto [ok, text] = fiscal_answer(answer);
            if (!ok) {
                _fiscal_fail_dialog("Qaytarma çeki", text);
                return;
            }
            _fiscal_msg(true, "✓ Qaytarma çeki vuruldu — fiskal ID " + text);
            w_.dialogs().info(FISCAL_REFUND_TITLE,
                              "Qaytarma çeki vergi kassasından vuruldu.\nFiskal ID: " + text);
        });
}

}  // namespace varokan::app
