// The window's side of the management dashboard: its kept page in the window's page cache,
// the window's layout, clock and timers, and the screen shown now.
#include "app/main_window.h"
#include "app/screens/dashboard/dashboard_host.h"
#include "ui/button.h"

namespace varokan::app {

namespace {

constexpr const char* DASHBOARD_VIEW = "dashboard";

class WindowDashboardHost final : public DashboardHost {
  public:
    explicit WindowDashboardHost(MainWindow& w) : w_(w) {}

    ui::Widget* kept_page() const override { return w_.pages()._cached_page(DASHBOARD_VIEW); }
    void keep_page(ui::Widget* page) override { w_.pages()._cache_page(DASHBOARD_VIEW, page); }
    void forget_kept_page() override { w_.pages()._view_cache.erase(DASHBOARD_VIEW); }

    bool kiosk() const override { return w_._kiosk(); }
    std::string shell() const override { return w_._shell; }
    bool net_down() const override { return w_._net_down; }
    double seconds() const override { return w_.monotonic_seconds(); }
    std::string schedule(const std::string& job, int ms, ui::Callback fn) override {
        return w_._schedule(job, ms, std::move(fn));
    }
    ui::ThemedImage ico(const std::string& kind, const std::string& color, int size) override {
        return w_.icons()._ico(kind, color, size);
    }

    void refresh_shown() override {
        if (Screen* shown = w_.current_screen()) shown->refresh();
    }
    void new_item_shown() override {
        if (Screen* shown = w_.current_screen()) shown->new_item();
    }

    void add_chat_button(ui::Widget* row) override {
        if (!w_.chat_window_opener) return;
        MainWindow& w = w_;
        auto* button = row->make<ui::Button>(
            Record{{"text", ""}, {"height", 40}, {"corner_radius", 12}, {"font", Record{{"size", 13}, {"weight", "bold"}}}},
            [&w] {
                if (w.chat_window_opener) w.chat_window_opener();
                w._dash_chat_paint();
            });
        button->pack(Record{{"side", "right"}});
        w._dash_chat_btn = WidgetRef{button, button->path()};
        w._dash_chat_paint();
    }

  private:
    MainWindow& w_;
};

}  // namespace

DashboardHost* MainWindow::dashboard_host() {
    if (!dash_host_) dash_host_ = std::make_unique<WindowDashboardHost>(*this);
    return dash_host_.get();
}

}  // namespace varokan::app
