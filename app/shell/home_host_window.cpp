// The window's side of the start pages: the view shown, the menu, the line icons and the
// shop's name; and the two pages themselves, each built with a host of its own.
#include "app/main_window.h"
#include "app/screens/home/blank_screen.h"
#include "app/screens/home/home_host.h"
#include "app/screens/home/home_screen.h"

namespace varokan::app {

namespace {

class WindowHomeHost final : public HomeHost {
  public:
    explicit WindowHomeHost(MainWindow& w) : w_(w) {}

    void set_view(const std::string& view) override { w_.current_view = view; }
    void rebuild_menu() override { w_._build_sidebar(); }
    std::vector<MenuSection> nav_items() const override { return w_._nav_items(); }
    ui::ThemedImage ico(const std::string& kind, const std::string& color, int size) override {
        return w_.icons()._ico(kind, color, size);
    }
    std::string business_name() const override {
        const Record& settings = w_.settings;
        if (!settings.is_object()) return "";
        const auto it = settings.find("business_name");
        return it == settings.end() || it->is_null() ? "" : text_of(*it);
    }

  private:
    MainWindow& w_;
};

}  // namespace

void MainWindow::_show_home() {
    WindowHomeHost host(*this);
    HomeScreen(*this, host).show();
}

void MainWindow::_show_blank() {
    WindowHomeHost host(*this);
    BlankScreen(*this, host).show();
}

}  // namespace varokan::app
