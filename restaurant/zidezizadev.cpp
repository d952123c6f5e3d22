// The restaurant window: made in the restaurant look with the restaurant edition's value;
// its title, icon, the front office's way in, pages and dialogs.
#include "restaurant/zidezizadev.h"

#include "app/desktop/title_and_icon.h"
#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/widget_dialogs.h"
#include "app/list_tables/table_tree.h"
#include "app/screens/login/login_panel.h"
#include "restaurant/background/recipe_cost_job.h"
#include "restaurant/front_office/front_office.h"
#include "restaurant/restaurant_edition.h"
#include "restaurant/screens/products/rs_product_dialog.h"
#include "restaurant/shell/rs_login_panel.h"
#include "restaurant/store/restoran_store.h"
#include "store/store_interface.h"
#include "ui/frame.h"
#include "ui/theme.h"
#include "ui/window.h"

namespace varokan::restaurant {

namespace {

// The look goes in before the main window builds anything, so that every widget it makes
// already takes the restaurant colours.
std::string looked_mode() {
    _apply_restoran_look();
    return "restoran";
}

}  // namespace

ZidezizaDev::ZidezizaDev() : app::MainWindow(looked_mode(), restaurant_edition()) {
    use_look<RestaurantLook>();
    configure(Record{{"fg_color", _bg()}});
    fo_ = std::make_unique<fo::FrontOffice>(*this);
    recipe_costs_ = std::make_unique<RecipeCostJob>(*this, [this] { return shop_store(); });
    // The window's boxes and prompts, its questions with quick answers on the restaurant's
    // own question window.
    set_dialogs(std::make_unique<app::WidgetDialogs>(
        *this, app::kit_prompt_window(*this),
        [this](const std::string& title, const std::string& prompt, const std::string& initial,
               const Texts& quick, bool secret) {
            return _rs_ask_window(title, prompt, initial, quick, secret);
        }));
    // The shared screens (receiving, the product list) open the restaurant's product dialog.
    rs_install_product_dialog(*this);
}

ZidezizaDev::~ZidezizaDev() = default;

void ZidezizaDev::_finish_store_work() { recipe_costs_->finish(); }

void ZidezizaDev::_update_title() {
    title(app::with_shop_name("Varokan Restoran " + RS_VERSION, settings));
}

void ZidezizaDev::_set_icon() {
    app::set_program_icon(path(), {"varokan_restoran.png", "varokan.png"});
}

void ZidezizaDev::show_login_panel() {
    // The front office's pending timer stops here; its layer goes with the window's widgets.
    fo_->_fo_cancel_job();
    _reset_window();
    _close_menu();
    // Opening the panel logs out: no user, no audit actor, no cart and no held sales.
    set_signed_in_user(nullptr);
    if (shop_store()) shop_store()->set_actor("", "");
    cart.lines.clear();
    till().drop_held_sales();
    _set_icon();
    ui::set_appearance_mode(text_of(_get_meta("ui_theme", "dark")) == "light" ? "light" : "dark");
    configure(Record{{"fg_color", _bg()}});
    login_frame = make<RsLoginPanel>(*this);
    after(60, [this] { _maximize(); });
}

RsLoginPanel* ZidezizaDev::rs_login_panel() const {
    return dynamic_cast<RsLoginPanel*>(login_frame);
}

void ZidezizaDev::_rs_login_attempt() {
    RsLoginPanel* p = rs_login_panel();
    if (!p) return;
    app::login_attempt(
        *this, login_host(),
        app::LoginForm{p->username_entry, p->password_entry, p->login_error, &p->_login_users});
}

void ZidezizaDev::_login_update_refresh() {
    if (RsLoginPanel* p = rs_login_panel()) p->_login_update_refresh();
}

void ZidezizaDev::_fo_enter(bool from_login) { fo_->_fo_enter(from_login); }

RsPage ZidezizaDev::_page(const std::string& title, const std::string& subtitle, bool scroll) {
    _clear_content();
    return widgets().page_in(content, title, subtitle, scroll);
}

void ZidezizaDev::_rs_soon(const std::string& title, const std::string& subtitle,
                           const Texts& points, const std::string& stage) {
    widgets().soon_in(_page(title, subtitle).page, points, stage);
}

ZidezizaDev::RsDialog ZidezizaDev::_rs_dialog(const std::string& title) {
    auto* win = make<ui::Toplevel>();
    win->title(title);
    win->transient(*this);
    auto* card = win->make<ui::Frame>(Record{{"fg_color", _card()}, {"corner_radius", 0}});
    card->pack(Record{{"fill", "both"}, {"expand", true}});
    auto* body = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    body->pack(Record{
        {"fill", "both"}, {"expand", true}, {"padx", 26}, {"pady", Record::array({22, 22})}});
    win->bind("<Escape>", [win](const ui::Event&) {
        win->destroy();
        return ui::Flow::Break;
    });
    return {win, body, card};
}

void ZidezizaDev::_rs_dialog_show(ui::Toplevel* win, ui::Widget* card, int width,
                                  std::optional<int> height) {
    if (height && *height != 0)
        app::DialogKit::_center_dialog(win, width, *height);
    else
        app::DialogKit::_fit_dialog(win, card, width);
    // The timer ends with the window, so a dialog closed within 100 ms takes no grab.
    win->after(100, [win] {
        if (win->exists()) win->grab_set();
    });
}

void ZidezizaDev::_fast_table_look(ui::Widget*, app::ListTable& tree) {
    tree.call("tag", {"configure", "odd", "-background", _raise()});
    try {
        ui::Tk::get().call({"ttk::style", "map", "VR.Treeview", "-background",
                            Texts{"selected", ACCENT}, "-foreground", Texts{"selected", "white"}});
    } catch (const ui::TclError&) {
        // The table keeps the shared selection colours, which are the accent already.
    }
}

bool ZidezizaDev::_rs_flag(const std::string& key) {
    try {
        return text_of(_get_meta(key, "0")) == "1";
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace varokan::restaurant
