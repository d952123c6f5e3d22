// The payment dialog's frame: the offered methods and the one selected at opening, the
// window with its elements in order, its size, the keys (method letters, Enter, Escape,
// F7), the reading of the typed amount, the quick cash buttons, the grab and the focus,
// and the wait for the answer.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>

#include "app/dialogs/dialog_kit.h"
#include "app/fixed_tables/tables.h"
#include "app/kits/text_format.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/pos/payment_dialog_window.h"
#include "store/editions.h"
#include "store/money.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/fonts.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/variable.h"
#include "ui/window.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {


constexpr int SIDE = 20;          // side margin of the full-width rows
constexpr int HINT_WRAP = 390;    // the hints line wraps there
constexpr int GRAB_MS = 100;      // the grab and the focus after opening
constexpr int REFOCUS_MS = 80;    // the till's search field after closing
const int QUICK_CASH[] = {5, 10, 20, 50, 100, 200};

// The match is exact, so card to card must be asked for by its label; its other stored text is not
// found in the list.
bool offered(const std::vector<std::string>& methods, const std::string& m) {
    for (const std::string& x : methods)
        if (x == m) return true;
    return false;
}

}  // namespace

// ----- The rules -----

std::string payment_c2c_label() { return payment_method_label(PaymentMethod::CardToCard); }

// Both spellings of a method are accepted, the label on the segment and the stored text. Text that
// matches neither gives none, so callers compare the result with a method and need no separate
// check.
std::optional<PaymentMethod> payment_label_method(const std::string& m) {
    for (PaymentMethod method : ALL_PAYMENT_METHODS)
        if (m == payment_method_label(method) || m == payment_method_text(method)) return method;
    return std::nullopt;
}

bool payment_is_c2c(const std::string& m) {
    return payment_label_method(m) == PaymentMethod::CardToCard;
}

// The order here is the order of the segments. Cash comes first in both cases, which is why
// payment_initial can fall back on it. A return stops at cash and card, even when credit is
// offered.
std::vector<std::string> payment_methods(bool is_return, bool credit_offered) {
    std::vector<std::string> methods{PAY_CASH, PAY_CARD};
    if (is_return) return methods;
    methods.push_back(payment_c2c_label());
    methods.push_back(PAY_MIXED);
    if (credit_offered) methods.push_back(PAY_CREDIT);
    return methods;
}

// The hints must name the same methods that payment_methods offers. Q is tested by is_return
// instead of by the list, which agrees with it because mixed payment is added for every sale and
// for no return.
std::string payment_hints(const std::vector<std::string>& methods, bool is_return) {
    const std::string dot = "   •   ";
    std::string text = "N — nağd" + dot + "K — kart";
    if (offered(methods, payment_c2c_label())) text += dot + "T — " + payment_c2c_label();
    if (!is_return) text += dot + "Q — qarışıq";
    if (offered(methods, PAY_CREDIT)) text += dot + "B — nisyə";
    return text;
}

// A remembered method that is not offered this time, such as credit when the sale has none, falls
// back to cash. Either spelling of card to card is turned into the label first, since the list
// holds only the label.
std::string payment_initial(const std::optional<std::string>& initial, const std::vector<std::string>& methods) {
    if (!initial) return PAY_CASH;
    const std::string want =
        is_method_text(*initial, PaymentMethod::CardToCard) ? payment_c2c_label() : *initial;
    return offered(methods, want) ? want : PAY_CASH;
}

// The heights leave room for the optional blocks: a sale with credit and a bonus row gets 636 + 52
// = 688, a plain one 586. line_width derives the inner row width from the width given here, so the
// two change together.
std::pair<int, int> payment_dialog_size(const PaymentRequest& r) {
    const bool with_disc = static_cast<bool>(r.return_disc);
    const int width = with_disc ? 480 : 440;
    if (r.is_return) return {width, with_disc ? 560 : 470};
    return {width, (r.credit ? 636 : 586) + (r.bonus ? 52 : 0)};
}

// Gives the method a key stands for, or an empty string. It does not ask whether that method is
// offered; hot does.
std::string payment_key_method(const ui::Event& e) {
    // Digits leave at once, whatever their keysym, because they belong to the amount being typed.
    if (e.text.size() == 1 && std::isdigit(static_cast<unsigned char>(e.text[0]))) return "";
    static const std::map<std::string, std::string> keys = {
        {"n", PAY_CASH}, {"k", PAY_CARD}, {"t", payment_c2c_label()}, {"q", PAY_MIXED}, {"b", PAY_CREDIT}};
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    // The keysym is tried first and the typed text second, both in lower case, so N with Shift or
    // Caps Lock works like n.
    for (const std::string& key : {lower(e.keysym), lower(e.text)})
        if (auto it = keys.find(key); it != keys.end()) return it->second;
    return "";
}

// The characters are checked before strtod sees them, because strtod alone would also take "1e5",
// "inf" or a hexadecimal number and would stop quietly at the first bad character. "12." gives 12
// and ".5" gives 0.5, while "1.2.3" gives none.
std::optional<double> read_decimal(const std::string& s) {
    size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    int digits = 0, points = 0;
    for (; i < s.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(s[i])))
            ++digits;
        else if (s[i] != '.' || ++points > 1)
            return std::nullopt;
    }
    // Catches a lone sign, a lone point and the empty string, which pass the loop above without a
    // bad character.
    if (digits == 0) return std::nullopt;
    const double v = std::strtod(s.c_str(), nullptr);
    // Beyond any amount a till takes: a slip of the keyboard, not a number to work with.
    if (!std::isfinite(v) || std::fabs(v) > MAX_AMOUNT) return std::nullopt;
    return v;
}

// There are three outcomes: none for an empty entry, PAID_AMOUNT_ERROR for text that is no number,
// and otherwise the amount rounded by money. Spaces are dropped and a comma becomes a point, so "1
// 250,5" is read as 1250.5.
std::optional<double> read_paid_amount(const std::string& text) {
    std::string s;
    for (char c : trim_ascii(text)) {
        if (c == ' ') continue;
        s += c == ',' ? '.' : c;
    }
    if (s.empty()) return std::nullopt;
    const std::optional<double> v = read_decimal(s);
    return v ? money(*v) : PAID_AMOUNT_ERROR;
}

// ----- The host the pickers see -----

// The dialog's host as the bonus row and the credit picker see it: the same, except that a
// customer picker keeps the dialog alive until it has called back, and gives the dialog
// its grab back whenever it closes (also without a choice).
class PaymentDialog::PickerHost final : public PaymentHost {
  public:
    explicit PickerHost(PaymentDialog& d) : d_(d) {}
    ui::RootWindow& main_window() override { return d_.host_.main_window(); }
    Look& look() override { return d_.host_.look(); }
    Dialogs& dialogs() override { return d_.host_.dialogs(); }
    bool is_admin() override { return d_.host_.is_admin(); }
    void pick_customer(const std::string& heading, std::function<void(const Record&)> on_pick,
                       std::function<void()> on_close) override {
        // Both callbacks hold this pointer, so the dialog object outlives its window while a
        // picker is open. Its lifetime token therefore has not expired when they run, and alive()
        // is what tells whether the window is still there.
        std::shared_ptr<PaymentDialog> keep = d_.shared_from_this();
        d_.host_.pick_customer(
            heading,
            [keep, on_pick](const Record& c) {
                if (on_pick) on_pick(c);
            },
            [keep, on_close] {
                // The grab is restored before on_close runs, and only for a window that still
                // exists.
                if (keep->alive()) keep->grab();
                if (on_close) on_close();
            });
    }
    Record sale_customer() override { return d_.host_.sale_customer(); }
    void set_sale_customer(const Record& customer) override { d_.host_.set_sale_customer(customer); }
    Record fetch_customer(const Record& id) override { return d_.host_.fetch_customer(id); }
    void schedule(const std::string& job, int ms, std::function<void()> fn) override {
        d_.host_.schedule(job, ms, std::move(fn));
    }
    void refocus_till() override { d_.host_.refocus_till(); }

  private:
    PaymentDialog& d_;
};

// ----- The dialog -----

std::shared_ptr<PaymentDialog> PaymentDialog::make(PaymentHost& host, const PaymentRequest& request) {
    // The dialog must be owned by a shared_ptr from the start, because PickerHost::pick_customer
    // calls shared_from_this on it.
    return std::shared_ptr<PaymentDialog>(new PaymentDialog(host, request));
}

// The picker host gets a dialog that is not yet fully constructed, which works because its
// constructor only stores the reference.
PaymentDialog::PaymentDialog(PaymentHost& host, const PaymentRequest& request)
    : host_(host), picker_host_(std::make_unique<PickerHost>(*this)), req_(request), credit_(request.credit) {
    if (req_.is_return) req_.bonus.reset();  // a return never pays from bonus
    total_ = money(req_.total);
    // full_ keeps the opening amount; set_total, which the bonus row calls, changes total_ alone.
    full_ = total_;
    // Read after the reset above, so a return starts with a bonus of 0.
    bon_ = req_.bonus ? money(req_.bonus->cur) : 0.0;
    methods_ = payment_methods(req_.is_return, credit_.has_value());
}

PaymentDialog::~PaymentDialog() {
    // After close_window or a failed open, alive() is false and the window is not destroyed a
    // second time.
    if (alive()) win->destroy();
}

// The order matters: Tk is asked about the window only when one was made, it was not closed and Tk
// itself still runs. The question goes by the stored path, so nothing is read through win, whose
// window may already be gone.
bool PaymentDialog::alive() { return win && !closed_ && ui::Tk::exists() && ui::window_exists(win_path_); }

// Empty until build_methods has made the variable.
std::string PaymentDialog::method() const { return mvar_ ? mvar_->get() : ""; }

void PaymentDialog::open() {
    try {
        // The keys are bound after the build because they attach to amt and win, and show comes
        // last because it lays out widgets that must already exist.
        build_window();
        bind_keys();
        const auto [width, height] = payment_dialog_size(req_);
        DialogKit::_center_dialog(win, width, height);
        show();
    } catch (...) {
        // A half-built dialog must not stay on the screen and take the grab.
        if (alive()) win->destroy();
        // Set after the destroy, since alive() reads this flag and would otherwise skip it.
        closed_ = true;
        throw;
    }
    // The delayed call checks alive() itself, as the dialog may be closed within these 100 ms.
    win->after(GRAB_MS, [this] { take_grab_and_focus(); });
}

// The calls follow the order of the rows from top to bottom, except the buttons, which are built
// last and packed ahead of the caption. The window comes first because the later steps ask it for
// its scaling.
void PaymentDialog::build_window() {
    Look& look = host_.look();
    ui::RootWindow& owner = host_.main_window();
    win = owner.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    win_path_ = win->path();
    win->title(req_.is_return ? "Qaytarma" : "Satış");
    win->transient(owner);
    win->resizable(false, false);
    card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 12}, {"pady", 12}});
    build_amount_head();
    if (req_.is_return && req_.return_disc) build_return_discount();
    build_methods();
    if (req_.bonus) {
        // The row writes bon_ through a reference, so the dialog's bonus amount has one copy. It
        // gets the picker host, not the plain one, so that its customer picker keeps the dialog
        // alive. Its build refreshes only the row itself, so it can run before the result lines
        // exist.
        bonus_row = std::make_unique<PaymentBonusRow>(*picker_host_, *this, *req_.bonus, bon_);
        bonus_row->build(card, line_width());
    }
    build_body();
    build_lines();
    build_buttons();
}

void PaymentDialog::build_amount_head() {
    Look& look = host_.look();
    caption = card->make<ui::Label>(Record{{"text", req_.is_return ? "↩  Qaytarılacaq məbləğ" : "Ödəniləcək məbləğ"},
                                           {"font", font_spec(14)},
                                           {"text_color", look._muted()}});
    caption->pack(Record{{"pady", Record::array({18, 0})}});
    big = card->make<ui::Label>(Record{{"text", fmt_money(total_)},
                                       {"font", font_spec(40, true)},
                                       {"text_color", req_.is_return ? COLOR_RED : COLOR_EMERALD}});
    big->pack(Record{{"pady", Record::array({0, 4})}});
}

void PaymentDialog::build_methods() {
    Look& look = host_.look();
    // Made before the segmented button, which is tied to it by name.
    mvar_ = std::make_unique<ui::Variable>(payment_initial(req_.initial, methods_));
    Record values = Record::array();
    for (const std::string& m : methods_) values.push_back(m);
    // The segments share the row equally: the longest label must fit one of them.
    const int room = (line_width()) / static_cast<int>(methods_.size()) - 10;
    // In a 440 pixel window the row is 376 wide: five methods leave 376 / 5 - 10 = 65 pixels for a
    // label, two leave 178. The font starts at 14 points and goes no lower than 11.
    seg = card->make<ui::SegmentedButton>(
        Record{{"values", values},
               {"variable", mvar_->name()},
               {"height", 40},
               {"font", fitted_font(PAY_MIXED, 14, true, room, win->scaling_factor(), 11)}},
        [this](const std::string&) { show(); });
    seg->pack(Record{{"fill", "x"}, {"padx", SIDE}, {"pady", Record::array({10, 4})}});
    const std::string hint_text = payment_hints(methods_, req_.is_return);
    hints = card->make<ui::Label>(Record{{"text", hint_text},
                                         {"font", fitted_font(hint_text, 11, false, HINT_WRAP, win->scaling_factor(), 9)},
                                         {"text_color", look._muted()},
                                         {"wraplength", HINT_WRAP}});
    hints->pack(Record{{"pady", Record::array({0, 6})}});
}

void PaymentDialog::build_body() {
    Look& look = host_.look();
    // The frame is filled here but not packed; body_shown_ tells take_grab_and_focus whether it is
    // on the screen.
    body = card->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    lbl = body->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(13)}, {"text_color", look._text()},
                                       {"anchor", "w"}});
    lbl->pack(Record{{"anchor", "w"}});
    amt = body->make<ui::Entry>(
        Record{{"height", 48}, {"corner_radius", 10}, {"justify", "right"}, {"font", font_spec(24, true)}});
    amt->pack(Record{{"fill", "x"}, {"pady", Record::array({4, 6})}});
    quick = body->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    quick->pack(Record{{"fill", "x"}});
    int col = 0;
    for (int amount : QUICK_CASH) {
        auto* b = quick->make<ui::Button>(Record{{"text", std::to_string(amount)},
                                                 {"width", 46},
                                                 {"height", 30},
                                                 {"corner_radius", 8},
                                                 {"fg_color", look._bg()},
                                                 {"hover_color", look._border()},
                                                 {"text_color", look._text()}},
                                          [this, amount] { quick_cash(amount); });
        // Only the buttons after the first have a left gap, so the row lines up with both edges of
        // the entry above it.
        b->grid(Record{{"row", 0}, {"column", col}, {"sticky", "ew"}, {"padx", Record::array({col ? 3 : 0, 0})}});
        quick->columnconfigure(col, Record{{"weight", 1}, {"uniform", "quick"}});
        quick_buttons.push_back(b);
        ++col;
    }
}

void PaymentDialog::build_lines() {
    Look& look = host_.look();
    out = card->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(34, true)}, {"text_color", look._text()},
                                       {"wraplength", 400}});
    out->pack(Record{{"pady", Record::array({10, 0})}});
    note = card->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(14, true)}, {"text_color", look._muted()},
                                        {"wraplength", 400}});
    note->pack();
    // Made but not packed here, unlike the two labels above.
    cust_btn = card->make<ui::Button>(Record{{"text", "👤  Müştəri seç (F7)"},
                                             {"height", 38},
                                             {"corner_radius", 10},
                                             {"font", font_spec(13, true)},
                                             {"fg_color", COLOR_BLUE},
                                             {"hover_color", look._tint(COLOR_BLUE, 0.8)}},
                                      [this] { pick_cust(); });
}

void PaymentDialog::build_buttons() {
    Look& look = host_.look();
    // Needs the caption from build_amount_head, since it is packed before that widget.
    auto* b = card->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    // Packed first, so that the buttons keep their room whatever the lines above take.
    b->pack(Record{{"side", "bottom"},
                   {"fill", "x"},
                   {"padx", SIDE},
                   {"pady", Record::array({8, 18})},
                   {"before", caption->outer()}});
    b->columnconfigure(0, Record{{"weight", 1}, {"uniform", "b"}});
    b->columnconfigure(1, Record{{"weight", 1}, {"uniform", "b"}});
    cancel_btn = b->make<ui::Button>(Record{{"text", "İmtina (Esc)"},
                                            {"height", 46},
                                            {"corner_radius", 12},
                                            {"fg_color", look._bg()},
                                            {"hover_color", look._border()},
                                            {"text_color", look._text()}},
                                     [this] { cancel(); });
    cancel_btn->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", Record::array({0, 5})}});
    const bool ret = req_.is_return;
    ok_btn = b->make<ui::Button>(Record{{"text", ret ? "↩  Qaytar (Enter)" : "✔  Təsdiq (Enter)"},
                                        {"height", 46},
                                        {"corner_radius", 12},
                                        {"font", font_spec(15, true)},
                                        {"fg_color", ret ? COLOR_RED : COLOR_EMERALD},
                                        {"hover_color", ret ? std::string("#b91c1c") : COLOR_EMERALD_HOVER}},
                                 [this] { confirm(); });
    ok_btn->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "ew"}, {"padx", Record::array({5, 0})}});
}

void PaymentDialog::bind_keys() {
    // Computed on release, when the typed character is already in the entry.
    amt->bind("<KeyRelease>", [this](const ui::Event&) {
        calc();
        return ui::Flow::Go;
    });
    // Before the entry's own typing: a method letter switches and is never typed.
    amt->bind("<Key>", [this](const ui::Event& e) { return hot(e); }, true);
    // Catches the letters when the focus is outside the amount entry, for instance on the window
    // itself when the body is hidden.
    win->bind("<Key>", [this](const ui::Event& e) { return hot(e); });
    // Enter in the bonus entry does not get this far: the row's own binding applies the bonus and
    // stops the event.
    for (const char* key : {"<Return>", "<KP_Enter>"})
        win->bind(key, [this](const ui::Event&) { return confirm(); });
    win->bind("<Escape>", [this](const ui::Event&) {
        cancel();
        return ui::Flow::Break;
    });
    win->bind("<F7>", [this](const ui::Event&) { return f7(); });
    // Closing by the title bar takes the same path as Escape, so it leaves no answer and returns
    // the focus to the till.
    win->protocol_close([this] { cancel(); });
}

void PaymentDialog::take_grab_and_focus() {
    if (!alive()) return;
    win->grab_set();
    // With the body hidden the window takes the focus, so that the method letters, Enter and
    // Escape still reach the dialog.
    if (body_shown_)
        amt->focus();
    else
        win->focus();
}

std::optional<double> PaymentDialog::num() const {
    if (!amt) return std::nullopt;
    return read_paid_amount(amt->get());
}

// A letter of a method that is not offered passes on as an ordinary key: B does nothing special in
// a sale without credit. For an offered one, the segment and the variable are both set before show
// lays out the new method.
ui::Flow PaymentDialog::hot(const ui::Event& e) {
    const std::string target = payment_key_method(e);
    if (target.empty() || !offered(methods_, target)) return ui::Flow::Go;
    seg->set(target);
    mvar_->set(target);
    show();
    return ui::Flow::Break;
}

ui::Flow PaymentDialog::f7() {
    // F7 opens the picker only while credit is selected and its context has no customer yet. The
    // test of credit_ must stand before its cust is read.
    if (payment_label_method(method()) == PaymentMethod::Credit && credit_ &&
        credit_->cust.is_null())
        pick_cust();
    return ui::Flow::Break;
}

// The window's width less the card's 12 pixel margins and the row's SIDE on both sides: 440 gives
// 376, 480 gives 416.
int PaymentDialog::line_width() const { return payment_dialog_size(req_).first - 2 * 12 - 2 * SIDE; }

PaymentHost& PaymentDialog::picker_host() { return *picker_host_; }

void PaymentDialog::pick_cust() { pick_credit_customer(*picker_host_, *this); }

void PaymentDialog::quick_cash(int amount) {
    // The amount replaces what was typed instead of adding to it. calc is called by hand because
    // inserting text raises no key release.
    amt->erase("0");
    amt->insert("0", std::to_string(amount));
    calc();
}

// The bonus row calls this and then calc, so the lines below are not recomputed here. The amount
// is kept even when there is no window to show it.
void PaymentDialog::set_total(double total) {
    total_ = money(total);
    if (alive()) big->configure(Record{{"text", fmt_money(total_)}});
}

void PaymentDialog::grab() {
    if (alive()) win->grab_set();
}

void PaymentDialog::release_grab() {
    if (alive()) ui::Tk::get().try_call({"grab", "release", win_path_});
}

void PaymentDialog::bell() {
    ++bells_;
    // Without a live window the bell rings on the display of Tk's main window.
    ui::Tk::get().try_call({"bell", "-displayof", alive() ? win_path_ : std::string(".")});
}

void PaymentDialog::cancel() {
    // Cleared before the window closes, because closing ends the wait in run_payment_dialog, which
    // then reads the answer.
    res_.reset();
    close_window();
}

void PaymentDialog::close_window() {
    // A second call does nothing, so the refocus is scheduled once.
    if (!alive()) return;
    // From here alive() is false, so callbacks set off by the destroy leave the window alone.
    // release_grab would do nothing now either, which is why the grab is released directly below.
    closed_ = true;
    ui::Tk::get().try_call({"grab", "release", win_path_});
    win->destroy();
    // The host outlives the dialog's window; the dialog itself need not.
    PaymentHost& host = host_;
    // The job captures the host and not the dialog, which may be gone when it runs 80 ms later.
    host.schedule("_refocus_pos", REFOCUS_MS, [&host] { host.refocus_till(); });
}

// Blocks until the window is destroyed, while events go on being handled. The local pointer keeps
// the dialog through the wait, so its answer can be read after the window is gone; a cancelled
// dialog gives none. An exception from open passes to the caller.
std::optional<PaymentResult> run_payment_dialog(PaymentHost& host, const PaymentRequest& request) {
    std::shared_ptr<PaymentDialog> dialog = PaymentDialog::make(host, request);
    dialog->open();
    if (dialog->alive()) dialog->win->wait_window();
    return dialog->answer();
}

}  // namespace varokan::app
