// The window's side of the sale screen: the till host it hands the sale till, and the
// shift-closed panel shown in place of the till while the user has no open shift.
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "app/cash_desk/window_desk.h"
#include "app/kits/form_keys.h"
#include "app/lifecycle/known_servers.h"
#include "app/look/colors.h"
#include "app/main_window.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/pos/till_host.h"
#include "app/screens/shifts/shift_host.h"
#include "app/screens/shifts/shift_texts.h"
#include "store/money.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

// Passes the sale till's requests on to the window and its parts. It keeps nothing but the window
// reference, so each call reads the window as it is at that moment, including a store or settings
// swapped since the host was made. The window must outlive it.
class WindowTillHost final : public TillHost {
  public:
    explicit WindowTillHost(MainWindow& w) : w_(w) {}

    ui::RootWindow& till_window() override { return w_; }
    const Record& shop_settings() const override { return w_.settings; }

    ui::Widget* cached_page(const std::string& view) const override {
        return w_.pages()._cached_page(view);
    }
    void cache_page(const std::string& view, ui::Widget* page) override {
        w_.pages()._cache_page(view, page);
    }
    void invalidate_views() override { w_._invalidate_views(); }

    Record my_shift() const override { return w_.access()._my_shift(); }
    bool kiosk() const override { return w_._kiosk(); }
    void show_open_shift_panel(const std::string& after) override { w_._show_open_shift_panel(after); }
    ui::Widget* kiosk_nav(ui::Widget* parent, bool show_user) override {
        return w_.bars()._kiosk_nav(parent, true, show_user);
    }

    const Record& lay_cfg() override { return w_.shell_choice()._lay_cfg(); }
    // Handed out by reference, like the palette and the cart below: what the till writes here
    // changes the window's own value.
    std::optional<std::string>& tile_key() override { return w_._tile_key; }
    std::string terminal_name() const override {
        return KnownServers::_terminal_name(w_.shop_store(), w_.signed_in_user());
    }
    ui::ThemedImage ico(const std::string& kind, const std::string& color, int size) override {
        return w_.icons()._ico(kind, color, size);
    }
    std::string schedule(const std::string& job, int ms, ui::Callback fn) override {
        return w_._schedule(job, ms, std::move(fn));
    }

    std::optional<Record>& palette() override { return w_.state.pal; }
    std::optional<Record> cart_palette() override { return w_.look()._cart_palette(); }
    std::optional<Record> grid_palette() override { return w_.look()._grid_palette(); }

    SaleCart& cart() override { return w_.cart; }

  private:
    MainWindow& w_;
};

}  // namespace

// The host is made on the first call and the same one is returned afterwards, so a reference the
// till keeps stays valid until the desk gives the host up or ends.
TillHost& WindowDesk::till_host() {
    if (!till_host_) till_host_ = std::make_unique<WindowTillHost>(w_);
    return *till_host_;
}

// Replaces the content area with a form for the opening cash. A valid amount opens the shift and
// leads to the view `after`; an invalid one leaves the form in place with a message under the
// entry.
void MainWindow::_show_open_shift_panel(const std::string& after) {
    _clear_content();
    if (!content) return;
    auto* page = content->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    page->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}});
    auto* box = page->make<ui::Frame>(
        Record{{"fg_color", _card()}, {"corner_radius", 16}, {"width", 420}, {"height", 360}});
    // Without this the frame would shrink to fit its packed children and lose its 420 by 360 size.
    box->pack_propagate(false);
    box->place(Record{{"relx", 0.5}, {"rely", 0.45}, {"anchor", "center"}});
    box->make<ui::Label>(Record{{"text", "⏱️"}, {"font", font_spec(40)}})
        ->pack(Record{{"pady", Record::array({28, 4})}});
    box->make<ui::Label>(Record{{"text", "Növbə bağlıdır"},
                                {"font", font_spec(20, true)},
                                {"text_color", _text()}})
        ->pack();
    box->make<ui::Label>(Record{{"text", "Satışa başlamaq üçün növbəni açın.\nKassada olan nəğd məbləği daxil edin."},
                                {"font", font_spec(13)},
                                {"text_color", _muted()}})
        ->pack(Record{{"pady", Record::array({6, 16})}});
    auto* cash = box->make<ui::Entry>(Record{{"width", 280},
                                             {"height", 42},
                                             {"corner_radius", 10},
                                             {"placeholder_text", "Açılış məbləği (₼), məs: 50"},
                                             {"fg_color", _bg()},
                                             {"border_color", _border()},
                                             {"text_color", _text()}});
    cash->pack();
    auto* error = box->make<ui::Label>(
        Record{{"text", ""}, {"font", font_spec(12)}, {"text_color", COLOR_RED}});
    error->pack(Record{{"pady", Record::array({4, 0})}});
    // Ties the message to the entry, so that an old error does not stay beside a newly typed
    // amount.
    _clear_error_on_edit({cash}, error);
    // The lambda outlives this call, so it holds `after` as a copy and the widgets as pointers. It
    // touches `error` only after a false answer, when no navigation has taken place and the panel
    // is still shown; after a success these widgets may be gone.
    auto do_open = [this, cash, error, after] {
        if (!_open_shift_from_panel(cash->get(), after))
            error->configure(Record{{"text", "Düzgün məbləğ daxil edin"}});
    };
    box->make<ui::Button>(Record{{"text", "▶  Növbəni aç"},
                                 {"width", 280},
                                 {"height", 44},
                                 {"corner_radius", 12},
                                 {"font", font_spec(14, true)},
                                 {"fg_color", COLOR_EMERALD},
                                 {"hover_color", COLOR_EMERALD_HOVER}},
                          do_open)
        ->pack(Record{{"pady", Record::array({10, 0})}});
    // Tk reports the main Enter key and the keypad's as different keys, so both are bound. Break
    // keeps the key press from reaching further bindings once the shift has been tried.
    for (const char* key : {"<Return>", "<KP_Enter>"})
        cash->bind(key, [do_open](const ui::Event&) {
            do_open();
            return ui::Flow::Break;
        });
    cash->focus();
}

// Returns false only when typed_cash finds no amount in the text, and then nothing has been
// changed. A store failure leaves as an exception instead, so the caller does not mistake it for a
// wrong amount.
bool MainWindow::_open_shift_from_panel(const std::string& typed, const std::string& after) {
    const std::optional<double> opening = typed_cash(typed);
    if (!opening) return false;
    // A failure of the store reaches the window's error handling; the panel stays.
    store->open_shift(current_user.value("username", std::string()),
                      current_user.value("full_name", std::string()), money(*opening));
    // Comes after the store call on purpose: if open_shift throws, the register is not asked to
    // open a day for a shift that does not exist.
    window_shift_host(*this)->_fiscal_shift(true);
    // The sidebar and the target view are built last, so that both see the shift as open;
    // navigating earlier could lead back to this panel.
    _build_sidebar();
    _navigate(after);
    return true;
}

}  // namespace varokan::app
