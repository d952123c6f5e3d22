#include "restaurant/front_office/front_office.h"

#include <memory>
#include <stdexcept>

#include "app/dialogs/dialogs_service.h"
#include "restaurant/front_office/floor_screen.h"
#include "restaurant/front_office/order_screen.h"
#include "restaurant/front_office/pin_screen.h"
#include "restaurant/store/restoran_interface.h"
#include "restaurant/zidezizadev.h"
#include "store/clock.h"
#include "store/errors.h"
#include "store/store_interface.h"
#include "ui/frame.h"

namespace varokan::restaurant::fo {

namespace {

const char* const BACK_OFFICE = "Back office";

}  // namespace

FrontOffice::FrontOffice(ZidezizaDev& w)
    : w_(w),
      pin_(std::make_unique<PinScreen>(*this)),
      floor_(std::make_unique<FloorScreen>(*this)),
      order_(std::make_unique<OrderScreen>(*this)) {}

FrontOffice::~FrontOffice() = default;

RestoranInterface& FrontOffice::rs() const {
    auto* rs = dynamic_cast<RestoranInterface*>(w_.shop_store());
    if (!rs) throw std::logic_error("the front office needs the restaurant store");
    return *rs;
}

app::Dialogs& FrontOffice::dialogs() const { return w_.dialogs(); }

ui::Widget* FrontOffice::layer() const {
    if (layer_.empty()) return nullptr;
    for (const auto& child : w_.children())
        if (child->path() == layer_ && child->exists()) return child.get();
    return nullptr;
}

bool FrontOffice::_fo_alive() const { return layer() != nullptr; }

void FrontOffice::_fo_enter(bool from_login) {
    w_._close_menu();
    if (ui::Widget* old = layer()) old->destroy();
    auto* frame = w_.make<ui::Frame>(Record{{"fg_color", w_._bg()}, {"corner_radius", 0}});
    frame->place(Record{{"x", 0}, {"y", 0}, {"relwidth", 1.0}, {"relheight", 1.0}});
    frame->lift();
    layer_ = frame->path();
    _fo_from_login = from_login;
    end_staff_session();
    _fo_staff = nullptr;
    _fo_pin_screen();
}

void FrontOffice::_fo_exit() {
    _fo_release();
    _fo_view.clear();
    _fo_cancel_job();
    end_staff_session();
    if (w_.signed_in_user().is_object() && only_front_office(w_._allowed_views())) {
        // The login panel rebuilds the whole window, layer included, and signs the user out.
        layer_.clear();
        w_.show_login_panel();
        return;
    }
    if (ui::Widget* old = layer()) old->destroy();
    layer_.clear();
    _fo_staff = nullptr;
    give_actor_back();
    const std::string view = w_.current_view;
    if (w_.signed_in_user().is_object() && w_.content && w_.content->exists() && !view.empty() &&
        view != "frontoffice")
        w_._navigate(view);
}

bool FrontOffice::_fo_leave() {
    if (leads_to_back_office() && !back_office_password()) return false;
    _fo_exit();
    return true;
}

bool FrontOffice::leads_to_back_office() const {
    return w_.signed_in_user().is_object() && !only_front_office(w_._allowed_views());
}

bool FrontOffice::back_office_password() {
    const Record user = w_.signed_in_user();  // the window's may change while the question waits
    const std::string username = text_of(member(user, "username"));
    std::string name = text_of(member(user, "full_name"));
    if (name.empty()) name = username;
    const std::optional<std::string> typed = w_.dialogs().ask_quick(
        BACK_OFFICE, name + " — back office-ə qayıtmaq üçün şifrənizi yazın", "", {}, true);
    if (!typed || typed->empty() || !_fo_alive() || w_.signed_in_user() != user) return false;
    try {
        if (truth_of(w_.shop_store()->verify_user_password(username, *typed))) return true;
    } catch (const ValidationError& e) {
        dialogs().warning(BACK_OFFICE, e.what());  // locked after too many wrong passwords
        return false;
    } catch (const PermissionError& e) {
        dialogs().warning(BACK_OFFICE, e.what());
        return false;
    }
    dialogs().warning(BACK_OFFICE, "Şifrə yanlışdır");
    return false;
}

bool FrontOffice::only_front_office(const Texts& allowed) {
    for (const std::string& view : allowed)
        if (view != "frontoffice") return false;
    return true;
}

void FrontOffice::end_staff_session() {
    // The PIN's session ends with the layer: a record left in memory acts for nobody.
    if (!_fo_staff.is_object()) return;
    try {
        rs().rs_staff_logout(_fo_staff);
    } catch (const std::exception&) {
        // Out of reach or refused: the session ends with the server's own clean-up.
    }
}

void FrontOffice::give_actor_back() {
    if (!w_.shop_store()) return;
    const Record& user = w_.signed_in_user();
    if (user.is_object())
        w_.shop_store()->set_actor(text_of(member(user, "username")),
                                   text_of(member(user, "full_name")));
    else
        w_.shop_store()->set_actor("", "");
}

void FrontOffice::_fo_clear() {
    _fo_release();
    _fo_cancel_job();
    ui::Widget* frame = layer();
    if (!frame) return;
    while (!frame->children().empty()) frame->children().back()->destroy();
    for (int i = 0; i < 3; ++i) {
        frame->rowconfigure(i, Record{{"weight", 0}, {"minsize", 0}});
        frame->columnconfigure(i, Record{{"weight", 0}, {"minsize", 0}});
    }
}

void FrontOffice::_fo_cancel_job() {
    if (!_fo_job.empty()) {
        try {
            ui::Tk::get().after_cancel(_fo_job);
        } catch (const std::exception&) {
            // A timer that has already run or gone: the slot is emptied all the same.
        }
    }
    _fo_job.clear();
}

void FrontOffice::_fo_arm(int ms, ui::Callback fn) {
    // Arming replaces what the slot holds, so that one front-office timer at most is ever
    // pending, whoever arms it.
    _fo_cancel_job();
    auto id = std::make_shared<std::string>();
    *id = ui::Tk::get().after(ms, [this, id, fn = std::move(fn)] {
        // A timer that has run is pending no longer: unless its work armed the next one
        // (which then holds the slot), the slot is emptied, also when the work fails.
        struct Done {
            FrontOffice& fo;
            const std::string& id;
            ~Done() {
                if (fo._fo_job == id) fo._fo_job.clear();
            }
        } done{*this, *id};
        fn();
    });
    _fo_job = *id;
}

// ----- The offline guard and the banner -----

bool FrontOffice::_fo_offline() const { return w_._store_offline(); }

bool FrontOffice::_fo_offline_block(const std::string& what) {
    if (!_fo_offline()) return false;
    dialogs().info("Oflayn rejim",
                   what + " oflayn rejimdə bağlıdır — serverlə əlaqə qayıdanda edin.");
    return true;
}

std::string FrontOffice::_offline_text() const {
    const auto [waiting, failed] = w_._store_pending_counts();
    const auto since = w_._store_offline_since();
    std::string text = "📴  OFLAYN — serverlə əlaqə yoxdur";
    if (since) text += " (" + format_local(*since, "%H:%M") + "-dən)";
    text += ".  Front office işləyir";
    if (waiting > 0) text += " • " + std::to_string(waiting) + " əməliyyat göndəriləcək";
    if (failed > 0) text += " • ⚠ " + std::to_string(failed) + " xəta";
    return text;
}

// ----- The PIN pad's keys -----

bool FrontOffice::_pos_global_key(const ui::Event& e) {
    if (!_fo_alive() || _fo_view != "pin") return false;
    try {
        // A key typed in a dialog belongs to the dialog.
        if (e.widget.empty() ||
            ui::Tk::get().call({"winfo", "toplevel", e.widget}) != w_.path())
            return false;
    } catch (const std::exception&) {
        return false;  // a window that cannot be told
    }
    if (e.text.size() == 1 && e.text[0] >= '0' && e.text[0] <= '9') {
        _fo_pin_key(e.text);
        return true;
    }
    if (e.keysym == "BackSpace") {
        _fo_pin_key("⌫");
        return true;
    }
    if (e.keysym == "Escape") {
        _fo_pin_key("C");
        return true;
    }
    return false;
}

// ----- The screens -----
void FrontOffice::_fo_pin_screen(const std::string& msg) { pin_->show(msg); }
void FrontOffice::_fo_pin_key(const std::string& key) { pin_->key(key); }
void FrontOffice::_fo_floor(const std::string& flash) { floor_->show(flash); }
void FrontOffice::_fo_order(const std::string& oid) { order_->show(oid); }
bool FrontOffice::_fo_leave_order() { return order_->leave(); }
PinScreen& FrontOffice::pin_screen() { return *pin_; }
FloorScreen& FrontOffice::floor_screen() { return *floor_; }
OrderScreen& FrontOffice::order_screen() { return *order_; }

}  // namespace varokan::restaurant::fo
