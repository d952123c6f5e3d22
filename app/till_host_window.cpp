// The window's side of the sale screen: the till host it hands the sale till, and the
// shift-closed panel shown in place of the till while the user has no open shift.
#include <cstdlib>
#include <optional>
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

    std::optional<Record>& palette() override { return w_.state.pal; }
    std::optional<Record> cart_palette() override { return w_.look()._cart_palette(); }
    std::optional<Record> grid_palette() override { return w_.look()._grid_palette(); }

    Record& cart() override { return w_.cart; }
    Record& cart_discount() override { return w_.cart_discount; }

  private:
    MainWindow& w_;
};

// The opening cash as typed: a plain amount in manat with a point or a comma, nothing typed
// counting as 0; none for anything else (words, signs, exponents, more than the largest
// amount).
std::optional<double> opening_cash_of(std::string typed) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!typed.empty() && blank(typed.back())) typed.pop_back();
    size_t start = 0;
    while (start < typed.size() && blank(typed[start])) ++start;
    typed = typed.substr(start);
    if (typed.empty()) return 0.0;
    int points = 0, digits = 0;
    for (char& c : typed) {
        if (c == ',') c = '.';
        if (c == '.')
            ++points;
        else if (c >= '0' && c <= '9')
            ++digits;
        else
            return std::nullopt;
    }
    if (points > 1 || digits == 0) return std::nullopt;
    const double v = std::strtod(typed.c_str(), nullptr);
    if (!(v <= MAX_AMOUNT)) return std::nullopt;
    return money(v);
}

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
    auto open = [this, cash, after] { _open_shift_from_panel(cash->get(), after); };
    box->make<ui::Button>(Record{{"text", "▶  Növbəni aç"}, {"height", 44}, {"width", 220}}, open)
        ->pack(Record{{"padx", 40}, {"pady", Record::array({0, 28})}});
    cash->bind("<Return>", [open](const ui::Event&) {
        open();
        return ui::Flow::Break;
    });
    cash->bind("<KP_Enter>", [open](const ui::Event&) {
        open();
        return ui::Flow::Break;
    });
}

void MainWindow::_open_shift_from_panel(const std::string& typed, const std::string& after) {
    const std::optional<double> opening = opening_cash_of(typed);
    if (!opening) {
        _warn("Növbə", "Başlanğıc nağd məbləğini rəqəmlə yazın, məsələn 50 və ya 12.50.");
        return;
    }
    try {
        store->open_shift(current_user.value("username", std::string()),
                          current_user.value("full_name", std::string()), *opening);
    } catch (const std::exception& e) {
        _show_error("Növbə", std::string("Növbə açılmadı: ") + e.what());
        return;
    }
    _build_sidebar();
    _navigate(after);
}

}  // namespace varokan::app
