#include "restaurant/front_office/front_office.h"

#include <stdexcept>

#include "restaurant/front_office/floor_screen.h"
#include "restaurant/front_office/order_screen.h"
#include "restaurant/front_office/pin_screen.h"
#include "restaurant/store/restoran_interface.h"
#include "restaurant/zidezizadev.h"
#include "store/store_interface.h"
#include "ui/frame.h"

namespace varokan::restaurant::fo {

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
    _fo_staff = nullptr;
    _fo_pin_screen();
}

void FrontOffice::_fo_exit() {
    _fo_release();
    _fo_view.clear();
    _fo_cancel_job();
    if (ui::Widget* old = layer()) old->destroy();
    layer_.clear();
    _fo_staff = nullptr;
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
        }
    }
    _fo_job.clear();
}

void FrontOffice::_fo_arm(int ms, ui::Callback fn) {
    _fo_job = ui::Tk::get().after(ms, std::move(fn));
}

// ----- Filled in with the rest of the front office -----
bool FrontOffice::_fo_offline() const { return false; }
bool FrontOffice::_fo_offline_block(const std::string&) { return false; }
bool FrontOffice::_pos_global_key(const ui::Event&) { return false; }
std::string FrontOffice::_offline_text() const { return ""; }
Record FrontOffice::_fo_settings() const { return rs().rs_fo_settings(); }
bool FrontOffice::_fo_can(const std::string&, const Record&) const { return false; }
Record FrontOffice::_fo_authorize(const std::string&, const std::string&) { return nullptr; }
std::string FrontOffice::_fo_term_id() { return _fo_term; }
Record FrontOffice::_fo_actor(const Record& staff) { return staff.is_null() ? _fo_staff : staff; }
void FrontOffice::_fo_release() {}
void FrontOffice::_fo_heartbeat() {}
void FrontOffice::_fo_lock() { _fo_pin_screen(); }
void FrontOffice::_fo_topbar(const TitleWidgets&) {}
void FrontOffice::_fo_shift_dialog() {}
void FrontOffice::_fo_paid_dialog() {}
void FrontOffice::_fo_print_tickets(const Record&, const Record&) {}

// ----- The screens -----
void FrontOffice::_fo_pin_screen(const std::string& msg) { pin_->show(msg); }
void FrontOffice::_fo_pin_key(const std::string& key) { pin_->key(key); }
void FrontOffice::_fo_floor() { floor_->show(); }
void FrontOffice::_fo_order(const std::string& oid) { order_->show(oid); }
bool FrontOffice::_fo_leave_order() { return order_->leave(); }
PinScreen& FrontOffice::pin_screen() { return *pin_; }
FloorScreen& FrontOffice::floor_screen() { return *floor_; }
OrderScreen& FrontOffice::order_screen() { return *order_; }

}  // namespace varokan::restaurant::fo
