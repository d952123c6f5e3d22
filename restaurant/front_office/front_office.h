// The front office: the touch-screen side of the restaurant window, where waiters, cashiers
// and managers work with a 4-digit PIN while the back office stays underneath. It is a layer,
// one frame over the whole main window that shows one screen at a time: the staff PIN screen,
// the hall floor or the order screen of one table.
//
// `FrontOffice` is the spine of those screens. It owns the layer and the state every screen
// reads and writes (the `_fo...` fields; none of it is stored), the single pending timer,
// the offline guard of a terminal computer, the rights of the staff with the authorisation of
// an action by another person's PIN, the terminal's identity and the order lock, and the top
// bar of the working screens. The screens are classes of their own (PinScreen, FloorScreen,
// OrderScreen); they reach each other only through the spine (`_fo_pin_screen`, `_fo_floor`,
// `_fo_order`), and the spine is their whole context.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/escpos.h"
#include "store/record.h"
#include "ui/tcl.h"

namespace varokan::app {
class Dialogs;
}  // namespace varokan::app
namespace varokan::ui {
class Widget;
}  // namespace varokan::ui

namespace varokan::restaurant {

class RestoranInterface;
class ZidezizaDev;

namespace fo {

class PinScreen;
class FloorScreen;
class OrderScreen;
class PaymentDialog;
class ShiftWindow;
class SplitDialog;

// Fills the top bar's left and middle areas with a screen's own title.
using TitleWidgets = std::function<void(ui::Widget* left, ui::Widget* mid)>;

class FrontOffice {
  public:
    explicit FrontOffice(ZidezizaDev& w);
    ~FrontOffice();
    FrontOffice(const FrontOffice&) = delete;
    FrontOffice& operator=(const FrontOffice&) = delete;

    // ----- What the screens work with -----
    ZidezizaDev& window() const { return w_; }
    // The restaurant operations of the open store (the terminal store on a terminal computer).
    RestoranInterface& rs() const;
    app::Dialogs& dialogs() const;
    // The layer frame, or null while there is none.
    ui::Widget* layer() const;

    // ----- The layer -----
    // Closes the user menu, (re)creates the layer over the whole window and shows the PIN
    // screen; the back-office view underneath stays as it was.
    void _fo_enter(bool from_login = false);
    // Releases the order, stops the timer and gives the window back: to the login panel when
    // the signed-in user may open nothing but the front office, else to the back-office view
    // (rebuilt) or to the login panel nobody left; the store's actor follows.
    void _fo_exit();
    // The PIN screen's ways out: `_fo_exit` once the road is clear; true when the layer was
    // left. Anyone may stand at the PIN screen, so the road into the back-office screens of
    // a signed-in user first asks that user's password; false, the PIN screen staying, when
    // it is not given.
    bool _fo_leave();
    bool _fo_alive() const;
    // Releases the order lock, stops the timer, empties the layer and resets its grid.
    void _fo_clear();
    void _fo_cancel_job();
    // Arms the layer's one timer: `fn` runs once after `ms`. A timer still pending in the
    // slot is cancelled first, so one front-office timer at most is ever pending; a timer
    // that has run leaves the slot empty unless its work armed the next one.
    void _fo_arm(int ms, ui::Callback fn);
    bool _fo_offline() const;
    // Refuses `what` with an information box while offline; false and silent online.
    bool _fo_offline_block(const std::string& what);
    // The PIN pad's share of the window's key presses: digits, BackSpace and Escape typed
    // in the main window while the PIN screen shows. True when the key was used ("break").
    bool _pos_global_key(const ui::Event& e);
    // The terminal's connection-lost banner text.
    std::string _offline_text() const;
    // Brings the top bar's count of waiting work up to the moment, as the offline band's is.
    void refresh_offline_label();

    // ----- Rights and order locks -----
    Record _fo_settings() const;
    // Whether `staff` (the layer's staff member when null) may do `action`.
    bool _fo_can(const std::string& action, const Record& staff = nullptr) const;
    // The staff member allowed to do `action`: the one at the terminal, or whoever types a
    // PIN with that right; null when nobody is (a wrong PIN has been told).
    Record _fo_authorize(const std::string& action, const std::string& title);
    std::string _fo_term_id();
    // The staff record to pass to the store's bill operations: `staff` (the layer's staff
    // member when null) with this terminal's id under "term".
    Record _fo_actor(const Record& staff = nullptr);
    // Ends the store session of a person who typed a PIN for one action, once the action is
    // over; nothing for the layer's own staff member.
    void end_borrowed_session(const Record& who);
    void _fo_release();
    void _fo_heartbeat();
    // "Kilidlə": leaves the order (unless the user stays) and shows the PIN screen.
    void _fo_lock();

    // ----- The top bar of the floor and the order screen -----
    void _fo_topbar(const TitleWidgets& title_widgets);

    // ----- The screens, each built anew from the store -----
    void _fo_pin_screen(const std::string& msg = "");
    void _fo_pin_key(const std::string& key);
    // The floor of the current hall, with `flash` as its short note when not empty.
    void _fo_floor(const std::string& flash = "");
    void _fo_order(const std::string& oid);
    // Settles unsent lines and an empty order; false when the user chose to stay.
    bool _fo_leave_order();
    PinScreen& pin_screen();
    FloorScreen& floor_screen();
    OrderScreen& order_screen();

    // ----- Bill and payment: the printed documents, the bill's own actions, the shift
    // window and today's paid bills -----
    // The print lines of bill `o`: the pre-bill "HESAB" when `bill`, else the receipt "ÇEK"
    // or, with `copy`, the receipt copy "ÇEK — SURƏT" (guest_bill_lines.cpp).
    std::vector<devices::EscposLine> _fo_check_lines(const Record& o, bool bill = false,
                                                     bool copy = false);
    // One kitchen ticket per station of `tickets` (station id → the lines just sent), each
    // on its station's printer (kitchen_tickets.cpp).
    void _fo_print_tickets(const Record& o, const Record& tickets);
    // "Endirim" and "Hesab çapı" of the order screen (bill_discount.cpp).
    void _fo_discount();
    void _fo_prebill();
    // "Böl" of the order screen: chosen line quantities paid as a bill of their own
    // (split_bill.cpp).
    void _fo_split();
    // The print lines of the X report (`final` false) or the Z report of shift report `r`
    // (shift_report_lines.cpp).
    std::vector<devices::EscposLine> _fo_z_lines(const Record& r, bool final = true);
    // The front-office shift window (shift_window.cpp) and today's paid bills
    // (paid_bills.cpp), both opened from the top bar.
    void _fo_shift_dialog();
    void _fo_paid_dialog();
    // The terminal clashes kept for the manager (clash_list.cpp), opened from the top bar by
    // a manager signed in by PIN; only a manager sees its key.
    bool _fo_sees_clashes() const;
    void _fo_clashes_dialog();

    // ----- The state: lives with the window, never stored -----
    // The screen shown: "pin", "floor", "order"; "opening" while the order screen rebuilds;
    // "floor-pending" after the order lock was lost; empty without a layer.
    std::string _fo_view;
    Record _fo_staff;  // the staff record of rs_staff_login, or null
    std::optional<std::string> _fo_hall;
    std::string _fo_oid;  // the order on the order screen, empty when none
    std::string _fo_job;  // the pending Tk timer, empty when none
    bool _fo_from_login = false;
    std::string _fo_term, _fo_host;
    Record _fo_cur;  // the order as last read for the order screen
    std::optional<std::string> _fo_sel_item;
    std::optional<std::string> _fo_menu_cat;

  private:
    // Whether `allowed` holds no view but the front office (or none at all).
    static bool only_front_office(const Texts& allowed);
    // Whether leaving the layer uncovers the back-office screens of a signed-in user.
    bool leads_to_back_office() const;
    // Asks the signed-in user's password and checks it with the store; a wrong one (or the
    // store's lock after wrong ones) is told. True for the right password.
    bool back_office_password();
    // Ends the store session of the layer's staff member; a failure is not reported.
    void end_staff_session();
    // The store's actor back to the signed-in back-office user, or to nobody.
    void give_actor_back();
    // The lost-lock path of the renewal: tells why and shows the floor.
    void lock_lost(const Record& holder);
    // The right side of the top bar: the offline note, the shift keys, the staff box.
    void topbar_offline(ui::Widget* right);
    std::string topbar_offline_text() const;
    void topbar_shift(ui::Widget* right, const Record& shift);
    void topbar_staff(ui::Widget* right);

    ZidezizaDev& w_;
    std::string layer_;  // the layer's Tk path, empty while there is none
    std::string offline_label_path_;  // the top bar's offline count, while it shows
    std::unique_ptr<PinScreen> pin_;
    std::unique_ptr<FloorScreen> floor_;
    std::unique_ptr<OrderScreen> order_;

    // ----- Payment (payment_flow.cpp) -----
  public:
    // "Ödəniş" on the order screen: a bill with a live line, a person cleared to take the
    // money, an open front-office shift and the unsent lines offered for sending; then the
    // payment dialog on the bill read anew.
    void _fo_pay();
    // The shift guard before any money is taken: true when a front-office shift is open on
    // return (opened here when there was none, by `who` or by a cashier's or a manager's
    // PIN); false after the reason has been told, or silently when a question was closed.
    bool _fo_ensure_shift(const Record& who);
    // Opens the payment dialog of bill `o` for `who` and returns at once; `on_cancel` runs
    // when it is closed without payment, `after_paid` (given the closing note) in place of
    // showing the floor after a payment.
    void _fo_pay_dialog(const Record& o, const Record& who, std::function<void()> on_cancel = {},
                        std::function<void(const std::string&)> after_paid = {});
    // The payment dialog last opened (its window may be gone), or null.
    PaymentDialog* payment_dialog() const { return pay_.get(); }

  private:
    std::shared_ptr<PaymentDialog> pay_;

    // ----- The shift window (shift_window.cpp) -----
  public:
    // The shift window last opened (its window may be gone), or null.
    ShiftWindow* shift_window() const { return shift_.get(); }

  private:
    std::shared_ptr<ShiftWindow> shift_;

    // ----- Split bill (split_bill.cpp) -----
  public:
    // The split-bill dialog last opened (its window may be gone), or null.
    SplitDialog* split_dialog() const { return split_.get(); }

  private:
    std::shared_ptr<SplitDialog> split_;
};

}  // namespace fo
}  // namespace varokan::restaurant
