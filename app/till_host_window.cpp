// The window's side of the sale screen: the till host it hands the sale till, and the
// shift-closed panel shown in place of the till while the user has no open shift.
#include <stdexcept>

#include "app/known_servers.h"
#include "app/main_window.h"
#include "app/screens/pos/till_host.h"
#include "store/money.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

class WindowTillHost final : public TillHost {
  public:
    explicit WindowTillHost(MainWindow& w) : w_(w) {}

    ui::RootWindow& till_window() override { return w_; }
    const Record& shop_settings() const override { return w_.settings; }

    ui::Widget* cached_page(const std::string& view) const override { return w_._cached_page(view); }
    void cache_page(const std::string& view, ui::Widget* page) override { w_._cache_page(view, page); }
    void invalidate_views() override { w_._invalidate_views(); }

    Record my_shift() const override { return w_._my_shift(); }
    bool kiosk() const override { return w_._kiosk(); }
    void show_open_shift_panel(const std::string& after) override { w_._show_open_shift_panel(after); }
    ui::Widget* kiosk_nav(ui::Widget* parent, bool show_user) override {
        return w_._kiosk_nav(parent, true, show_user);
    }

    const Record& lay_cfg() override { return w_._lay_cfg(); }
    std::optional<std::string>& tile_key() override { return w_._tile_key; }
    std::string terminal_name() const override {
        return KnownServers::_terminal_name(w_.store.get(), w_.current_user);
    }
    ui::ThemedImage ico(const std::string& kind, const std::string& color, int size) override {
        return w_._ico(kind, color, size);
    }
    std::string schedule(const std::string& job, int ms, ui::Callback fn) override {
        return w_._schedule(job, ms, std::move(fn));
    }

    Record& cart() override { return w_.cart; }
    Record& cart_discount() override { return w_.cart_discount; }

  private:
    MainWindow& w_;
};

}  // namespace

TillHost& MainWindow::till_host() {
    if (!till_host_) till_host_ = std::make_unique<WindowTillHost>(*this);
    return *till_host_;
}

void MainWindow::_show_open_shift_panel(const std::string& after) {
    _clear_content();
    if (!content) return;
    auto* page = content->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    page->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}});
    auto* box = page->make<ui::Frame>(Record{{"fg_color", _card()}, {"corner_radius", 16},
                                             {"border_width", 1}, {"border_color", _border()}});
    box->place(Record{{"relx", 0.5}, {"rely", 0.4}, {"anchor", "center"}});
    box->make<ui::Label>(Record{{"text", "Növbə bağlıdır"},
                                {"font", Record{{"size", 22}, {"weight", "bold"}}},
                                {"text_color", _text()}})
        ->pack(Record{{"padx", 40}, {"pady", Record::array({28, 6})}});
    box->make<ui::Label>(Record{{"text", "Kassada başlanğıc nağd (₼)"}, {"text_color", _muted()}})
        ->pack(Record{{"padx", 40}});
    auto* cash = box->make<ui::Entry>(Record{{"width", 220}, {"height", 40}, {"justify", "center"}});
    cash->insert("0", "0");
    cash->pack(Record{{"padx", 40}, {"pady", 10}});
    box->make<ui::Button>(
           Record{{"text", "▶  Növbəni aç"}, {"height", 44}, {"width", 220}},
           [this, cash, after] {
               std::string typed = cash->get();
               for (char& c : typed)
                   if (c == ',') c = '.';
               const double opening = number_of(Record(typed), -1.0);
               if (opening < 0) {
                   _warn("Növbə", "Başlanğıc nağd məbləği düzgün deyil.");
                   return;
               }
               store->open_shift(current_user.value("username", std::string()),
                                 current_user.value("full_name", std::string()), money(opening));
               _build_sidebar();
               _navigate(after);
           })
        ->pack(Record{{"padx", 40}, {"pady", Record::array({0, 28})}});
}

}  // namespace varokan::app
