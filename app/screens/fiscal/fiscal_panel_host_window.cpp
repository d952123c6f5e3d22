// The main window's side of the fiscal panel: its fiscal manager and register jobs, the
// sale screen's badge and keyboard, and the window's timers.
#include <memory>

#include "app/cash_desk/fiscal_desk.h"
#include "app/main_window.h"
#include "app/screens/fiscal/fiscal_panel_host.h"
#include "app/screens/pos/sale_till.h"

namespace varokan::app {

namespace {

// The answer of a job run through the window's runner, as a result pair: a job that threw
// (or whose thread could not start) comes back as {"err": text}.
fiscal::FiscalResult result_of(const Record& answer) {
    if (answer.is_array() && answer.size() == 2) return {truth_of(answer[0]), text_of(answer[1])};
    return {false, "Xəta: " + text_of(answer.is_object() ? member(answer, "err") : answer)};
}

class WindowFiscalPanelHost final : public FiscalPanelHost {
  public:
    explicit WindowFiscalPanelHost(MainWindow& w) : w_(w) {}

    ui::Window& owner() override { return w_; }

    std::shared_ptr<fiscal::FiscalManager> _fiscal() override {
        return w_.cash_desk().fiscal().shared_manager();
    }

    void _fiscal_run(Work work, std::function<void(const fiscal::FiscalResult&)> done) override {
        w_.cash_desk().fiscal()._fiscal_run(
            [work](fiscal::FiscalManager& fm, const Record& cfg) {
                const fiscal::FiscalResult r = work(fm, cfg);
                return Record::array({r.first, r.second});
            },
            [done](const Record& answer) { done(result_of(answer)); }, "_fiscal_panel_job");
    }

    void _fiscal_retry_all(std::function<void()> on_done) override {
        w_.cash_desk().fiscal()._fiscal_retry_all(std::move(on_done));
    }

    void _fiscal_badge_refresh() override {
        if (auto* till = dynamic_cast<SaleTill*>(&w_.till())) till->_fiscal_badge_refresh();
    }

    void _refocus_pos() override {
        if (auto* till = dynamic_cast<SaleTill*>(&w_.till())) till->_refocus_pos();
    }

    std::string schedule(const std::string& job, int ms, ui::Callback fn) override {
        return w_._schedule(job, ms, std::move(fn));
    }

  private:
    MainWindow& w_;
};

}  // namespace

std::shared_ptr<FiscalPanelHost> fiscal_panel_host_of(AppContext& ctx) {
    if (auto* window = dynamic_cast<MainWindow*>(&ctx))
        return std::make_shared<WindowFiscalPanelHost>(*window);
    return nullptr;
}

}  // namespace varokan::app
