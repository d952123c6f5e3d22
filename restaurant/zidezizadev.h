// The restaurant edition's main window `ZidezizaDev`: the main window of app/ in the mode
// "restoran", made with the restaurant edition's value (its views, roles, settings pages
// and screen table) and the restaurant look, which it puts in place before anything is
// built. It overrides only what the main window leaves to an edition: the title and the
// icon, the shell (a top bar of menu groups, a sub-bar of the group's views and the
// content area, in place of the side menu), navigation by the restaurant's view ids, the
// theme switch, and the till-only mode and phone till, which the restaurant never uses.
// Its boxes and prompts are the window's dialogs, whose questions with quick answers open
// the restaurant's own question window; the documents the front office prints go through
// the window's receipt printer (app/receipts/).
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/kits/widget_ref.h"
#include "app/main_window.h"
#include "devices/escpos.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/screens/costing/rs_costing_memory.h"
#include "restaurant/screens/products/rs_products_memory.h"
#include "restaurant/screens/reports/rs_report_memory.h"
#include "restaurant/screens/stock/rs_stock_memory.h"
#include "restaurant/shell/rs_widgets.h"

namespace varokan::ui {
class Button;
class Entry;
class Toplevel;
}  // namespace varokan::ui

namespace varokan::restaurant {

class RecipeCostJob;
class RsLoginPanel;
namespace fo {
class FrontOffice;
}

class ZidezizaDev : public app::MainWindow {
  public:
    ZidezizaDev();
    ~ZidezizaDev() override;

    // ----- Title, icon and what the restaurant never does -----
    // "Varokan Restoran <version>" and " — <business name>" when there is one.
    void _update_title() override;
    // varokan_restoran.png beside the program or in the data folder, else varokan.png;
    // neither: the icon stays; an unusable file is ignored.
    void _set_icon() override;
    bool _kiosk() const override { return false; }
    // The restaurant never starts the phone till: its network services (NetServices) are
    // the null ones until the restaurant's own are built, and those will leave it out.

    // ----- Look -----
    RestaurantLook& rs_look() { return static_cast<RestaurantLook&>(look()); }
    std::string _p(const std::string& key) { return rs_look()._p(key); }
    std::string _raise() { return rs_look()._raise(); }
    RsWidgets widgets() { return RsWidgets(look()); }
    // ----- The login panel -----
    // Logs out and builds the restaurant login panel over the window, in the look the
    // computer stored (light only for exactly "light").
    void show_login_panel() override;
    // The panel shown now, or null.
    RsLoginPanel* rs_login_panel() const;
    // The login form checked by the store: the program is entered, or the error shown.
    void _rs_login_attempt();
    // The panel's new-version notice shown again; nothing while no panel is shown.
    void _login_update_refresh() override;
    // Closes the user menu, then switches light and dark and rebuilds what is shown.
    void _toggle_theme() override;

    // ----- The frame: top bar, sub-bar, content -----
    void _build_layout() override;
    void _build_sidebar() override;
    // Marks the tab of the current view's group and rebuilds the sub-bar.
    void _highlight_nav() override;
    void _build_subbar();
    // Opens or closes the user menu; closes it (safe when none is open).
    void _toggle_menu();
    void _close_menu();
    bool menu_open() const;
    // Escape closes the user menu first, else a popup menu as in every window.
    bool _escape_menu() override;
    // The user menu's items for the signed-in user, in menu order.
    struct MenuItem {
        std::string text;
        std::function<void()> run;
    };
    std::vector<MenuItem> _menu_items();
    app::WidgetRef _menu_overlay;  // the open menu card, or none
    // The user chip's text: the first word of the full name, else of the user name, else
    // "—", then "  ▾".
    static std::string _user_chip_text(const Record& user);
    std::string _user_btn;  // the user chip's Tk path
    // The sub-bar while it is built, and the tab button and underline of each group the
    // top bar shows, in the order it added them (Tk paths; a tab gone is skipped).
    ui::Widget* subbar() const;
    struct NavTab {
        std::string group, button, underline;
    };
    std::vector<NavTab> _nav_tabs;

    // ----- Navigation -----
    // Refuses a view the user may not open; closes the user menu; "frontoffice" enters the
    // front office; any other view becomes the current view and its screen opens.
    void _navigate_impl(const std::string& view) override;
    // Runs that dispatch and nothing more: the screen is built at once, uncovered.
    void _navigate(const std::string& view) override;
    // A part a shared screen times (a settings page) is built at once and uncovered too.
    void _timed_build(const std::string&, const std::function<void()>& build) override {
        build();
    }
    // The full-window front office over the back office (restaurant/front_office/).
    void _fo_enter(bool from_login = false);
    fo::FrontOffice& front_office() { return *fo_; }

    // ----- Background work -----
    // The recipe costs brought up to date off the window thread (the screens that show
    // costs ask it when they open).
    RecipeCostJob& recipe_costs() { return *recipe_costs_; }
    // The recalculation under way is written before the store is closed or replaced.
    void _finish_store_work() override;

    // ----- What the front office answers for the window (restaurant/front_office/) -----
    // Keys feed the PIN pad only while the PIN screen shows; the banner of a terminal
    // working offline says that the front office goes on.
    app::KeyAnswer _pos_global_key(const ui::Event& e) override;
    std::string _offline_text() override;

    // ----- Pages and dialogs -----
    // Empties the content area and builds a page there.
    RsPage _page(const std::string& title, const std::string& subtitle = "", bool scroll = false);
    // The placeholder page of a section still being prepared.
    void _rs_soon(const std::string& title, const std::string& subtitle, const Texts& points,
                  const std::string& stage);
    // The frame of a restaurant dialog: the window (transient, Escape closes it), its
    // content frame and its card frame.
    struct RsDialog {
        ui::Toplevel* win = nullptr;
        ui::Widget* body = nullptr;
        ui::Widget* card = nullptr;
    };
    RsDialog _rs_dialog(const std::string& title);
    // Sizes and centres the dialog (`height` none or 0: fitted to the card) and makes it
    // modal 100 ms later if it still exists.
    void _rs_dialog_show(ui::Toplevel* win, ui::Widget* card, int width,
                         std::optional<int> height = std::nullopt);
    // The window of the one-line question with quick answers that the window's dialogs ask
    // (`dialogs().ask_quick`): a caption, an entry holding `initial` (masked with "•" when
    // `secret`), a quick-choice button per text of `quick` (four to a row) that fills the
    // entry and confirms at once, "Təsdiqlə" and "Ləğv". Waits until the dialog is gone;
    // the entry's text trimmed at both ends when confirmed (Enter too), else none.
    std::optional<std::string> _rs_ask_window(const std::string& title, const std::string& label,
                                              const std::string& initial, const Texts& quick,
                                              bool secret);
    // The question open now (null members when none), for its callers' timers and tests.
    struct RsAskDialog {
        ui::Toplevel* win = nullptr;
        ui::Entry* entry = nullptr;
        ui::Button* ok = nullptr;
        ui::Widget* quick = nullptr;  // the block of quick choices; null without any
    };
    RsAskDialog _rs_ask_dlg;

    // ----- The front office's print path (restaurant/printing/rs_printing.cpp) -----
    // Prints `lines` as the document `name` on the receipt printer, or on `printer` when
    // one is named, through the window's receipt printer (ReceiptPrinter::_print_lines);
    // true when the job was handed over. The front office prints every document here.
    virtual bool _rs_print(const std::vector<devices::EscposLine>& lines, const std::string& name,
                           const std::string& printer = "");
    // A document that reached no printer (restaurant/printing/rs_report_view.cpp): an X or Z report
    // ("x_...", "z_...") opens on screen, the message above its text, so the figures are
    // seen without paper; any other document gets the window's one box.
    void _show_print_failure(const std::string& text, const std::string& name,
                             const std::string& message) override;
    // The on-screen report shown last, for its tests: its window, and the Tk path of the
    // text widget that holds the report.
    struct RsReportView {
        app::WidgetRef win;
        std::string text;
    };
    RsReportView _rs_report_view;

    // The product catalogue's chosen kind and pending requests between its openings.
    RsProductsMemory rsp_memory;
    RsCostingMemory rc_memory;  // the costing screen's, between its openings
    RsReportMemory rsr_memory;  // the report screens' period and filters while the program runs
    RsStockMemory stock_memory;  // the stock list's and the receiving picker's filters

    // Whether the shop's meta value of `key` is exactly "1"; false when unreadable.
    bool _rs_flag(const std::string& key);

    // ----- Tables -----
    // Every second row in the raised colour, the selected row white on copper.
    void _fast_table_look(ui::Widget* frame, app::ListTable& tree) override;
    // Label printing is offered in tables only while its service switch is on.
    bool table_label_printing() override { return _rs_flag("rs_svc_labels"); }
    // The entries of `items` without label printing unless its service switch is on.
    template <class Item>
    std::vector<Item> _rs_no_label(const std::vector<Item>& items) {
        return without_label_items(items, table_label_printing());
    }

  private:
    std::unique_ptr<fo::FrontOffice> fo_;
    std::unique_ptr<RecipeCostJob> recipe_costs_;
    app::WidgetRef subbar_;
    // The tabs' font size: TAB_FONT, smaller while the window is too narrow for them.
    static constexpr int TAB_FONT = 14;
    static constexpr int TAB_FONT_MIN = 9;
    static constexpr int TAB_PAD = 4;
    static constexpr int TAB_SLACK = 16;  // kept free before the controls
    int tab_font_ = TAB_FONT;
    bool fitting_tabs_ = false;
    int fit_waits_ = 0;  // fittings put off in a row while the bar's layout was not settled
    static constexpr int FIT_WAITS_MAX = 8;
    std::string brand_name_;  // the shop's whole name; the bar may show only its start
    void _fit_tabs();
    // Shortens the brand's name, ending it with "…", until the tabs fit beside it at the
    // smallest tab font: a long shop name never pushes a group under the controls.
    void _fit_brand(ui::Widget* tabs, int room_of_tabs);
    void _highlight_nav_fonts();
    void top_brand(ui::Widget* bar);
    void top_tabs(ui::Widget* bar, const Texts& allowed);
    void top_controls(ui::Widget* bar, const Texts& allowed);
};

}  // namespace varokan::restaurant
