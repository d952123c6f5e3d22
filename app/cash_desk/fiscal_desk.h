// The fiscal register's side of the window: whether sending is on, the fiscal manager kept
// for the open store, the register jobs run in the background, the register's day beside the
// shift, the sale and refund documents with their notices, the failure dialog and the resend
// of every unsent document, and the fiscal settings page with its lock
// (app/cash_desk/fiscal_refund.cpp, fiscal_after_sale.cpp, fiscal_settings.cpp,
// fiscal_settings_lock.cpp). The window's cash desk holds one and hands its fiscal calls on
// to it; whether sending is on is asked of the cash desk, which a test may answer.
//
// Window thread only.
#pragma once

#include <functional>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/cash_desk/fiscal_jobs.h"
#include "store/record.h"

namespace varokan::fiscal {
class FiscalManager;
}  // namespace varokan::fiscal

namespace varokan::ui {
class Widget;
}  // namespace varokan::ui

namespace varokan {
class StoreInterface;
}  // namespace varokan

namespace varokan::app {

class MainWindow;

class FiscalDesk {
  public:
    explicit FiscalDesk(MainWindow& window) : w_(window) {}
    // Lets a register job still under way write its journal record, at most
    // FiscalJobs::CLOSE_WAIT_S seconds.
    ~FiscalDesk();

    // The fiscal manager of the open store, made on first use with the store and the data
    // folder and kept while the window works on that store (made anew for another one).
    fiscal::FiscalManager& _fiscal();
    // The same manager shared, for those that keep it beyond a call.
    std::shared_ptr<fiscal::FiscalManager> shared_manager();
    // Fiscal sending is active on this computer (the edition keeps fiscal modes, the
    // register is switched on); false when that cannot be read.
    bool _fiscal_on();

    // Runs one register job: the settings are read here, `work` runs on a thread of its own
    // with the manager and those settings (the register clients bound each network wait),
    // and `done` gets its result pair on the window thread (polled every 250 ms through the
    // timer job `timer`), after the manager saved a new access token. A job that throws
    // answers (false, "Xəta: " + text).
    using FiscalWork = std::function<Record(fiscal::FiscalManager&, const Record& cfg)>;
    void _fiscal_run(FiscalWork work, std::function<void(const Record&)> done,
                     const std::string& timer = "_fiscal_run");
    static constexpr int FISCAL_POLL_MS = 250;

    // The register's day beside the shift, when fiscal sending is on: its opening, or its
    // closing with the register's Z report, run in the background and its answer shown.
    void _fiscal_shift(bool opening);
    // The register's Z report for the program's shift `closed_shift` just closed (of this
    // user or another's), once per shift, when fiscal sending is on: run in the background,
    // its outcome kept in the fiscal journal under the shift's id and shown when it comes.
    void _fiscal_z(const Record& closed_shift);
    // The recorded sale to the register in the background, then its receipt window; at once
    // when fiscal sending is off.
    void _fiscal_after_sale(const Record& sale);
    // The refund `refund_id` of `parent_sale` with the lines `items` to the register in the
    // background, unless its sale was never sent; returns at once.
    void _fiscal_refund(const std::string& refund_id, const Record& parent_sale,
                        const Record& items);
    // A document that did not reach the register: the badge, the alert and the retry
    // question; a retry sends every unsent document again (`_fiscal_retry_all`).
    void _fiscal_fail_dialog(const std::string& what, const std::string& err);
    // Sends every unsent document again in the background and tells how many went; one
    // resend at a time (a request while one runs joins it). `on_done` runs at the end.
    void _fiscal_retry_all(std::function<void()> on_done = nullptr);
    // The fiscal notice on the till's message line, after a badge refresh; never throws.
    void _fiscal_msg(bool ok, const std::string& text);
    void _fiscal_badge_refresh();

    // The fiscal settings page: its lock (true once the password was accepted in the
    // signed-in session, or is typed right now: a logout or another login locks it again),
    // the page and this computer's fiscal settings card.
    bool _fiscal_unlock();
    bool fiscal_lock_open() const;
    void _set_sec_fiscal(ui::Widget* body);
    void _service_fiscal_card(ui::Widget* container);

  private:
    // Runs the register's day command `work` and shows its answer as an opening's or a
    // closing's.
    void _fiscal_day(bool opening, FiscalWork work);
    void _fiscal_send_refund(const std::string& refund_id, const Record& parent_sale,
                             const Record& items, const std::string& cashier);
    // What the resend's answer tells: the notice, and the counts with the first error.
    void _fiscal_resend_told(const Record& answer);

    MainWindow& w_;
    std::shared_ptr<fiscal::FiscalManager> _fiscal_manager;
    const StoreInterface* _fiscal_store = nullptr;  // the store the manager was made for
    // The fiscal jobs still running and the resend under way.
    std::shared_ptr<FiscalJobs> _fiscal_jobs = std::make_shared<FiscalJobs>();
    // The session (MainWindow::session_serial) the password was accepted in, if any.
    std::optional<uint64_t> _fiscal_ok;
};

}  // namespace varokan::app
