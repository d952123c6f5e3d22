// The payment dialog's window: the frame built at opening, the method switch and its keys,
// the amount entry with the quick cash buttons, the result and hint lines, the return
// discount choice and the answer. One object is one opening: `open` builds and shows the
// window without waiting, the handlers run on the window's events, and `answer` is read
// once the window has closed. run_payment_dialog (payment_dialog.h) opens one and waits
// on its window.
//
// The rules the handlers follow (which methods are offered, how a typed amount reads,
// what the result line says, what a confirmation answers) are free functions below, so
// that they can be checked without a window.
//
// A customer picker opened from the dialog keeps the object alive until it has called
// back, so a pick that comes after the window closed still finds the dialog's credit
// context; the host must outlive such a pick (the till's host lives with the window).
//
// Window thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/screens/pos/payment_bonus_row.h"
#include "app/screens/pos/payment_dialog.h"
#include "app/screens/pos/text_fit.h"
#include "ui/tcl.h"

namespace varokan::ui {
class SegmentedButton;
class Toplevel;
class Variable;
}  // namespace varokan::ui

namespace varokan::app {

// ----- The rules of the dialog -----

// The labels of the method switch: each method's label (store/payment_methods.h), so
// card-to-card shows as "KA".
inline const std::string PAY_CASH = payment_method_label(PaymentMethod::Cash);
inline const std::string PAY_CARD = payment_method_label(PaymentMethod::Card);
inline const std::string PAY_MIXED = payment_method_label(PaymentMethod::Mixed);
inline const std::string PAY_CREDIT = payment_method_label(PaymentMethod::Credit);
std::string payment_c2c_label();
// The method a label of the switch, or a stored word, stands for; none for other text.
std::optional<PaymentMethod> payment_label_method(const std::string& m);
// `m` is card-to-card, by its label or by its stored name.
bool payment_is_c2c(const std::string& m);

// The labels of the method switch, in order: "Nəğd", "Kart", then in sale mode "KA" and
// "Qarışıq", and "Nisyə" when credit is offered.
std::vector<std::string> payment_methods(bool is_return, bool credit_offered);
// The key hints under the switch for the offered methods.
std::string payment_hints(const std::vector<std::string>& methods, bool is_return);
// The label selected at opening: `initial` ("Kartdan karta" stands for "KA") when offered,
// else "Nəğd".
std::string payment_initial(const std::optional<std::string>& initial, const std::vector<std::string>& methods);
// The window's size (logical pixels) for one opening.
std::pair<int, int> payment_dialog_size(const PaymentRequest& request);
// The method a key switches to (a letter n, k, t, q or b, either case, by keysym or by
// character); "" when the key names none or its character is a digit. The caller still
// checks that the method is offered.
std::string payment_key_method(const ui::Event& e);

// A plain decimal number: an optional sign, digits and at most one point, within
// ±MAX_AMOUNT; none for any other text (exponents, "inf", blanks inside).
std::optional<double> read_decimal(const std::string& s);
// What the cashier typed as an amount: none for nothing (blanks only), the number rounded
// to 2 decimals (a comma is the decimal point, blanks anywhere are dropped), or −1 for a
// text that is no plain decimal number (an optional sign, digits and one point).
std::optional<double> read_paid_amount(const std::string& text);
// The typed value of the amount entry reads as an error (−1, or any negative number).
constexpr double PAID_AMOUNT_ERROR = -1.0;

// The result line and the hint line for method label `m`, typed amount `v` (as
// read_paid_amount answers) and the amount due `total`. An empty colour stands for the
// palette's text colour.
struct PaymentLines {
    std::string out, color, note;
};
PaymentLines payment_lines(const std::string& m, std::optional<double> v, double total, bool is_return,
                           const std::optional<CreditContext>& credit);

// What confirming makes of the same: the payment, or none when it is refused. A credit
// sale past the customer's limit comes back with `over_limit` set and `force` false: the
// dialog asks an admin and refuses everyone else. `disc_rule` and `bonus` are the
// dialog's to add.
struct PaymentCheck {
    std::optional<PaymentResult> result;
    bool over_limit = false;
};
PaymentCheck check_payment(const std::string& m, std::optional<double> v, double total, bool is_return,
                           const std::optional<CreditContext>& credit);

// The percentage typed for "Başqa %": a number above 0 and at most 100 (a comma is the
// decimal point, "%" signs are dropped); none for anything else, a cancelled prompt too.
std::optional<double> read_return_percent(const std::optional<std::string>& typed);
// The discount line of return mode for a chosen percentage (none: no discount).
std::string return_discount_line(double full, double total, std::optional<double> pct);

// ----- The dialog -----

class PaymentDialog : public PaymentDialogPort, public std::enable_shared_from_this<PaymentDialog> {
  public:
    // A dialog not yet shown; `open` builds its window.
    static std::shared_ptr<PaymentDialog> make(PaymentHost& host, const PaymentRequest& request);
    ~PaymentDialog() override;
    PaymentDialog(const PaymentDialog&) = delete;
    PaymentDialog& operator=(const PaymentDialog&) = delete;

    // Builds the window, lays it out for the initial method and schedules the grab and the
    // focus 100 ms later. Returns at once.
    void open();
    // The answer once the window has closed: the payment confirmed, none when cancelled.
    const std::optional<PaymentResult>& answer() const { return res_; }
    // Closes the window without an answer (Escape, "İmtina (Esc)", the close box).
    void cancel();

    // The handlers of the dialog.
    std::optional<double> num() const;
    ui::Flow hot(const ui::Event& e);
    void show() override;
    void calc() override;
    ui::Flow confirm();
    void set_disc(const std::string& v);
    void pick_cust();
    ui::Flow f7();
    // A quick cash button: its amount in the entry, then the lines again.
    void quick_cash(int amount);

    // The port the bonus row and the pickers use.
    bool alive() override;
    void set_total(double total) override;
    void grab() override;
    void release_grab() override;
    void bell() override;
    std::optional<CreditContext>& credit() override { return credit_; }
    // The host as the bonus row and the credit picker see it: a customer picker opened
    // through it keeps this dialog alive until the picker has let go of its callbacks.
    PaymentHost& picker_host();

    // State of the opening.
    double total() const { return total_; }
    double full() const { return full_; }
    const Record& disc_rule() const { return disc_rule_; }
    double bon() const { return bon_; }
    const std::vector<std::string>& methods() const { return methods_; }
    std::string method() const;
    bool is_return() const { return req_.is_return; }
    int bells() const { return bells_; }  // how often the dialog refused with the bell
    bool body_shown() const { return body_shown_; }
    bool cust_btn_shown() const { return cust_btn_shown_; }

    // Its widgets (null before `open`; dangling once the window has gone: check `alive`).
    ui::Toplevel* win = nullptr;
    ui::Frame* card = nullptr;
    ui::Label* caption = nullptr;
    ui::Label* big = nullptr;
    ui::Label* dl = nullptr;
    ui::SegmentedButton* dseg = nullptr;
    ui::Label* dinfo = nullptr;
    ui::SegmentedButton* seg = nullptr;
    ui::Label* hints = nullptr;
    ui::Frame* body = nullptr;
    ui::Label* lbl = nullptr;
    ui::Entry* amt = nullptr;
    ui::Frame* quick = nullptr;
    std::vector<ui::Button*> quick_buttons;
    ui::Label* out = nullptr;
    ui::Label* note = nullptr;
    ui::Button* cust_btn = nullptr;
    ui::Button* cancel_btn = nullptr;
    ui::Button* ok_btn = nullptr;
    std::unique_ptr<PaymentBonusRow> bonus_row;

  private:
    PaymentDialog(PaymentHost& host, const PaymentRequest& request);
    class PickerHost;

    // The frame's parts, in the order of the window.
    void build_window();
    void build_amount_head();
    void build_return_discount();
    void build_methods();
    void build_body();
    void build_lines();
    void build_buttons();
    void bind_keys();
    // Destroys the window (after the answer is stored, or without one).
    void close_window();
    // The grab and the focus, once the window can take them.
    void take_grab_and_focus();
    // The selected label is one that shows the amount panel.
    bool wants_body(const std::string& m) const;
    void place_body(const std::string& m);
    void place_cust_btn(const std::string& m);
    // The width of the full-width rows inside the card (logical pixels).
    int line_width() const;
    // The admin question over a credit limit; true: go on with `force`.
    bool admit_over_limit();

    PaymentHost& host_;
    std::unique_ptr<PickerHost> picker_host_;
    PaymentRequest req_;
    std::optional<CreditContext> credit_;
    double total_ = 0.0;
    double full_ = 0.0;
    double bon_ = 0.0;
    Record disc_rule_;
    std::optional<PaymentResult> res_;
    std::vector<std::string> methods_;
    std::unique_ptr<ui::Variable> mvar_;
    std::unique_ptr<ui::Variable> dvar_;
    std::string win_path_;
    bool body_shown_ = false;
    bool cust_btn_shown_ = false;
    bool closed_ = false;
    int bells_ = 0;
};

}  // namespace varokan::app
