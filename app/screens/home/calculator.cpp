/*
 * Evaluates typed arithmetic and runs the calculator window around it. Pad buttons and the
 * keyboard meet in CalculatorWindow::press: a button sends its own value, while a keystroke is
 * first translated by calc_key. calc_press then edits the state, calling calc_eval for "=", and
 * show() copies the state into the two labels. The calculation functions touch no widget, so they
 * work without a window. An open window owns itself through `self_` until it is closed or
 * destroyed, and _home_calculator raises an existing window before it would open another.
 */
#include "app/screens/home/calculator.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "app/app_context.h"
#include "app/list_tables/list_tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/shell/window_places.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {

// Each pair is the value sent to calc_press and the caption drawn on the button, so the captions
// may use typographic signs while the values stay plain. A value must be one calc_press knows, and
// must be unique, because build_pad() files the buttons under it.
const std::array<std::array<CalcPadKey, 4>, 5> CALC_KEYS = {{
    {{{"C", "C"}, {"⌫", "⌫"}, {"%", "%"}, {"/", "÷"}}},
    {{{"7", "7"}, {"8", "8"}, {"9", "9"}, {"*", "×"}}},
    {{{"4", "4"}, {"5", "5"}, {"6", "6"}, {"-", "−"}}},
    {{{"1", "1"}, {"2", "2"}, {"3", "3"}, {"+", "+"}}},
    {{{"±", "±"}, {"0", "0"}, {".", "."}, {"=", "="}}},
}};

namespace {

const std::string TYPED_KEYS = "0123456789.+-*/%";

bool is_operator(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads the arithmetic left to right; any fault leaves `ok` false.
class CalcReader {
  public:
    // Only a reference to the text is kept, so the string must outlive the reader, as the local
    // one in calc_eval does.
    explicit CalcReader(const std::string& text) : s_(text) {}

    std::optional<double> value() {
        const double v = sum();
        // An answer counts only if no step failed, the whole text was read and the number is
        // finite, so an overflow to infinity is refused too.
        if (!ok_ || pos_ != s_.size() || !std::isfinite(v)) return std::nullopt;
        return v;
    }

  private:
    // Products are read as whole operands, which gives them precedence: 2+3*4 is 14. Folding into
    // `v` at once makes the order left to right, so 10-4-3 is 6-3, or 3.
    double sum() {
        double v = product();
        while (ok_ && pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) {
            const char op = s_[pos_++];
            const double rhs = product();
            v = op == '+' ? v + rhs : v - rhs;
        }
        return v;
    }
    double product() {
        double v = signed_number();
        while (ok_ && pos_ < s_.size() && (s_[pos_] == '*' || s_[pos_] == '/')) {
            const char op = s_[pos_++];
            const double rhs = signed_number();
            // The zero stored after a failed division is only a filler: `ok_` stops the loops and
            // value() then returns nothing.
            if (op == '/' && rhs == 0) ok_ = false;
            v = op == '*' ? v * rhs : (ok_ ? v / rhs : 0);
        }
        return v;
    }
    // Every minus flips the sign and a plus leaves it, so --5 is 5. In 2--3 the first minus is
    // taken by sum() as the operator and the second arrives here, giving 5.
    double signed_number() {
        bool negative = false;
        while (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-'))
            negative ^= s_[pos_++] == '-';
        const double v = number();
        return negative ? -v : v;
    }
    // Digits with at most one point, which may stand first or last, but not alone.
    double number() {
        const size_t start = pos_;
        size_t digits = 0, points = 0;
        // Takes the whole run of digits and points before judging it, so 1.2.3 is refused as one
        // bad number. A missing operand, as after the plus in "5+", fails by having no digits.
        while (pos_ < s_.size() && (is_digit(s_[pos_]) || s_[pos_] == '.')) {
            if (s_[pos_] == '.') ++points;
            else ++digits;
            ++pos_;
        }
        if (digits == 0 || points > 1) {
            ok_ = false;
            return 0;
        }
        return std::strtod(s_.substr(start, pos_ - start).c_str(), nullptr);
    }

    const std::string& s_;
    size_t pos_ = 0;
    bool ok_ = true;
};

std::string replaced(const std::string& text, char from, const std::string& to) {
    std::string out;
    for (char c : text) {
        if (c == from) out += to;
        else out += c;
    }
    return out;
}

// The expression as people read it: "×" and "÷" for "*" and "/".
std::string pretty(const std::string& expr) { return replaced(replaced(expr, '*', "×"), '/', "÷"); }

}  // namespace

std::optional<double> calc_eval(const std::string& expr) {
    // A per cent sign becomes a division within its own term: 200*10% is 200*10/100, or 20, while
    // 200+10% is 200+0.1, or 200.1.
    const std::string text = replaced(expr, '%', "/100");
    for (char c : text)
        if (!is_digit(c) && c != '.' && !is_operator(c)) return std::nullopt;
    return CalcReader(text).value();
}

std::string calc_result_text(double value) {
    // Beyond 1e15 the sixth decimal place is below a double's precision anyway.
    const double rounded = std::fabs(value) < 1e15 ? std::round(value * 1e6) / 1e6 : value;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", rounded);
    return buf;
}

// Returns whether the labels need redrawing. `s.expr` holds plain key values and never the
// captions, so each character is one byte and removing the last byte removes exactly one key.
bool calc_press(CalcState& s, const std::string& k) {
    if (k == "C") {
        s.expr.clear();
        s.hist.clear();
    } else if (k == "⌫") {
        if (!s.expr.empty()) s.expr.pop_back();
    } else if (k == "=") {
        if (s.expr.empty()) return false;
        if (const std::optional<double> v = calc_eval(s.expr)) {
            // The history line is written before the expression is overwritten by its result. That
            // result then serves as the start of the next entry: after 2+3 and "=", typing *4
            // gives 5*4.
            s.hist = pretty(s.expr) + " =";
            s.expr = calc_result_text(*v);
        } else {
            s.hist = "Xəta";
            s.expr.clear();
        }
    } else if (k == "±") {
        // Toggles a minus at the front of the text, so it belongs to the first number alone: 5+3
        // becomes -5+3, which evaluates to -2.
        if (!s.expr.empty() && s.expr[0] == '-') s.expr.erase(0, 1);
        else if (!s.expr.empty()) s.expr.insert(0, "-");
    } else if (k.size() == 1 && TYPED_KEYS.find(k[0]) != std::string::npos) {
        // A second operator replaces the first, so "5+" followed by "*" becomes "5*". The per cent
        // sign is not an operator here and stays when one follows it.
        if (is_operator(k[0]) && !s.expr.empty() && is_operator(s.expr.back())) s.expr.pop_back();
        s.expr += k;
        // Once the text is at its limit, the key just added is the one cut off.
        if (s.expr.size() > CALC_MAX_CHARS) s.expr.resize(CALC_MAX_CHARS);
    } else {
        return false;
    }
    return true;
}

std::string calc_display(const CalcState& state) {
    // The zero is only shown, not stored, so typing 5 next gives 5 and not 05.
    return state.expr.empty() ? "0" : pretty(state.expr);
}

// Named keys are matched by keysym and the others by the character they type. A comma serves as
// the decimal point, and an unknown key returns an empty effect, which on_key ignores.
CalcKeyEffect calc_key(const std::string& keysym, const std::string& text) {
    if (keysym == "Return" || keysym == "KP_Enter") return {false, "="};
    if (keysym == "BackSpace") return {false, "⌫"};
    if (keysym == "Escape") return {true, ""};
    if (keysym == "Delete") return {false, "C"};
    if (text.size() == 1 && TYPED_KEYS.find(text[0]) != std::string::npos) return {false, text};
    if (text == ",") return {false, "."};
    return {};
}

// ---- the window ----

std::shared_ptr<CalculatorWindow> CalculatorWindow::open(AppContext& ctx) {
    std::shared_ptr<CalculatorWindow> w(new CalculatorWindow(ctx));
    // The window holds itself alive, because _home_calculator drops the returned pointer. The
    // destroy handler and close() both move `self_` away, which ends this cycle.
    w->self_ = w;
    last_ = w;
    w->build();
    return w;
}

void CalculatorWindow::build() {
    Look& look = ctx_.look();
    ui::Widget& main = ctx_.tables().root();
    win = main.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    win->title("Kalkulyator");
    win_remember(ctx_, win, "calc", "340x470");
    win->resizable(false, false);
    win->transient(main);
    win->bind("<Destroy>", [this, path = win->path()](const ui::Event& e) {
        // A toplevel's binding also receives the destroy events of its children, so only the
        // window's own path counts. `keep` may be the last owner and free this object at the end
        // of the block, so nothing after it may touch a member.
        if (e.widget == path) {
            win = nullptr;
            std::shared_ptr<CalculatorWindow> keep = std::move(self_);
        }
        return ui::Flow::Go;
    });
    history = win->make<ui::Label>(Record{{"text", ""},
                                          {"font", font_spec(14)},
                                          {"text_color", look._muted()},
                                          {"anchor", "e"}});
    history->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({16, 0})}});
    display = win->make<ui::Label>(Record{{"text", "0"},
                                          {"font", font_spec(34, true)},
                                          {"text_color", look._text()},
                                          {"anchor", "e"}});
    display->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({0, 10})}});
    build_pad();
    win->protocol_close([this] { close(); });
    win->bind("<KeyPress>", [this](const ui::Event& e) {
        on_key(e);
        return ui::Flow::Go;
    });
    // Keys reach the binding above only while the window has the focus, so it takes it shortly
    // after opening.
    win->after(120, [this] {
        if (win) win->focus_force();
    });
}

void CalculatorWindow::build_pad() {
    Look& look = ctx_.look();
    auto* pad = win->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    pad->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", Record::array({0, 14})}});
    // The uniform groups keep all rows equally high and all columns equally wide. The counts here
    // and in the loops must match the dimensions of CALC_KEYS.
    for (int r = 0; r < 5; ++r) pad->rowconfigure(r, Record{{"weight", 1}, {"uniform", "calc_r"}});
    for (int c = 0; c < 4; ++c) pad->columnconfigure(c, Record{{"weight", 1}, {"uniform", "calc_c"}});
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 4; ++c) {
            const CalcPadKey& key = CALC_KEYS[r][c];
            const std::string value = key.value;
            std::string fill = look._card(), text = look._text();
            if (value == "=") {
                fill = COLOR_EMERALD;
                // The length test keeps multi-byte values such as "⌫" from being judged by their
                // first byte alone.
                text = "white";
            } else if (value.size() == 1 && is_operator(value[0])) {
                fill = look._accent();
                text = "white";
            }
            auto* b = pad->make<ui::Button>(Record{{"text", key.caption},
                                                   {"font", font_spec(20)},
                                                   {"corner_radius", 12},
                                                   {"width", 50},
                                                   {"height", 44},
                                                   {"fg_color", fill},
                                                   {"text_color", text},
                                                   {"hover_color", look._border()}},
                                            [this, value] { press(value); });
            b->grid(Record{{"row", r}, {"column", c}, {"sticky", "nsew"}, {"padx", 4}, {"pady", 4}});
            keys[value] = b;
        }
    }
}

void CalculatorWindow::show() {
    // With the window gone the label pointers are no longer valid, so this test must come first.
    if (!win) return;
    display->configure(Record{{"text", calc_display(state_)}});
    history->configure(Record{{"text", state_.hist}});
}

void CalculatorWindow::press(const std::string& k) {
    if (calc_press(state_, k)) show();
}

void CalculatorWindow::on_key(const ui::Event& e) {
    const CalcKeyEffect effect = calc_key(e.keysym, e.text);
    // close() may release the last owner of this object, so nothing follows it here.
    if (effect.close) close();
    else if (!effect.press.empty()) press(effect.press);
}

void CalculatorWindow::close() {
    ui::Toplevel* w = win;
    if (!w) return;
    // The members are cleared before the window is destroyed, so a repeated call returns at once
    // and the destroy handler finds `self_` already empty. `keep` holds the object until this
    // function has returned, and `w` is the only remaining way to the window.
    win = nullptr;
    history = display = nullptr;
    keys.clear();
    std::shared_ptr<CalculatorWindow> keep = std::move(self_);
    w->release_and_destroy();
}

void _home_calculator(AppContext& ctx) {
    // Raising the existing window keeps the expression already typed in it.
    if (std::shared_ptr<CalculatorWindow> open = CalculatorWindow::open_now(); open && open->win->exists()) {
        open->win->lift();
        open->win->focus_force();
        return;
    }
    CalculatorWindow::open(ctx);
}

}  // namespace varokan::app
