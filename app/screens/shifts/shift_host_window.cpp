// The main window's side of the shift screens: the side menu, the shift-opening panel, the
// fiscal register's day and its journal, the backups and the window's timers.
#include <memory>

#include "app/cash_desk/fiscal_desk.h"
#include "app/main_window.h"
#include "app/net_services.h"
#include "app/screens/fiscal/fiscal_panel.h"
#include "app/screens/shifts/shift_host.h"
#include "devices/fiscal/fiscal_journal.h"
#include "devices/fiscal/fiscal_manager.h"
#include "store/editions.h"

namespace varokan::app {

namespace {

// How long after the shift-opening panel is built the till-mode bar is laid over it.
constexpr int KIOSK_BAR_MS = 20;

class WindowShiftHost final : public ShiftHost {
  public:
    explicit WindowShiftHost(MainWindow& w) : w_(w) {}

    void _build_sidebar() override { w_._build_sidebar(); }
    // Navigation lays the till-mode bar over the panel it shows in place of the sale
    // screen; the panel shown from the shifts screen gets it laid again 20 ms later.
    void _show_open_shift_panel(const std::string& after) override {
        if (w_._kiosk())
            w_._schedule("_kiosk_overlay", KIOSK_BAR_MS, [&w = w_] { w.bars()._kiosk_overlay(); });
        w_._show_open_shift_panel(after);
    }

    bool _fiscal_on() override { return w_.cash_desk()._fiscal_on(); }
    size_t fiscal_unsent() override { return fiscal::FiscalJournal(data_dir()).pending().size(); }
    void _fiscal_panel() override { open_fiscal_panel(w_); }

    void _fiscal_shift(bool opening) override { w_.cash_desk().fiscal()._fiscal_shift(opening); }
    void _fiscal_z(const Record& closed_shift) override {
        w_.cash_desk().fiscal()._fiscal_z(closed_shift);
    }

    void _extra_backup_async() override { w_.net_services()._extra_backup_async(); }
    void _cloud_backup(bool force) override { w_.net_services()._cloud_backup(force); }

    std::string schedule(const std::string& job, int ms, ui::Callback fn) override {
        return w_._schedule(job, ms, std::move(fn));
    }

  private:
    MainWindow& w_;
};

// Without the main window: nothing to rebuild, no register, no backups.
class BareShiftHost final : public ShiftHost {
  public:
    void _build_sidebar() override {}
    void _show_open_shift_panel(const std::string&) override {}
    bool _fiscal_on() override { return false; }
    size_t fiscal_unsent() override { return 0; }
    void _fiscal_panel() override {}
    void _fiscal_shift(bool) override {}
    void _fiscal_z(const Record&) override {}
    void _extra_backup_async() override {}
    void _cloud_backup(bool) override {}
    std::string schedule(const std::string& job, int ms, ui::Callback fn) override {
        (void)job;
        return ui::Tk::get().after(ms, std::move(fn));
    }
};

}  // namespace

std::shared_ptr<ShiftHost> window_shift_host(MainWindow& window) {
    return std::make_shared<WindowShiftHost>(window);
}

std::shared_ptr<ShiftHost> shift_host_of(AppContext& ctx) {
    if (auto* window = dynamic_cast<MainWindow*>(&ctx)) return window_shift_host(*window);
    return std::make_shared<BareShiftHost>();
}

}  // namespace varokan::app
