// The window's side of the Look page: its appearance and full screen, the rebuild after a
// colour design, this computer's layout choice and shell, and the look's colour themes.
#include "app/main_window.h"
#include "app/screens/settings/look/look_host.h"

namespace varokan::app {

namespace {

class WindowLookHost final : public LookHost {
  public:
    explicit WindowLookHost(MainWindow& w) : w_(w) {}

    void toggle_theme() override { w_._toggle_theme(); }
    bool is_fullscreen() override { return w_._is_fullscreen(); }
    void toggle_fullscreen() override { w_._toggle_fullscreen(); }
    void rebuild_shell_and_view() override {
        w_.configure(Record{{"fg_color", w_._bg()}});
        w_._rebuild_shell_and_view();
    }

    std::string pos_layout() override {
        return pos_layout_key(text_of(w_.shell_choice()._lay_cfg()["pos"]));
    }
    std::string admin_layout() override { return w_.shell_choice()._admin_layout(); }
    void forget_layout_choice() override { w_.shell_choice()._lay_cache.reset(); }
    std::string built_shell() const override { return w_._shell; }
    void rebuild_shell() override { w_._rebuild_shell(); }

    void set_cart_theme_key(const std::string& key) override { w_.look().cart_theme_key = key; }
    void set_grid_theme_key(const std::string& key) override { w_.look().grid_theme_key = key; }

  private:
    MainWindow& w_;
};

}  // namespace

LookHost* MainWindow::look_host() {
    if (!look_host_) look_host_ = std::make_unique<WindowLookHost>(*this);
    return look_host_.get();
}

}  // namespace varokan::app
