// The small calculator of the start screen ("🧮  Kalkulyator"): a history line, a display
// and twenty keys in five rows, driven by the mouse or the keyboard (digits, operators,
// Enter, Backspace, Delete, Escape). One calculator window at a time; opening it again
// raises the open one with its expression intact. Its place and size are remembered under
// "calc".
//
// The arithmetic and the keys' effect on the two lines are plain functions apart from the
// window (`calc_press`, `calc_eval`, `calc_key`), so that every rule is checked without one.
//
// Window thread only.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/kits/open_now.h"

namespace varokan::ui {
class Button;
class Label;
class Toplevel;
struct Event;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

// The most characters a typed expression holds.
constexpr size_t CALC_MAX_CHARS = 40;

// One key of the pad: the value pressed and the caption shown.
struct CalcPadKey {
    const char* value;
    const char* caption;
};
// The pad, five rows of four keys.
extern const std::array<std::array<CalcPadKey, 4>, 5> CALC_KEYS;

// The two lines of one calculator window: the expression typed (plain "*", "/", "-"), or
// the last result, and the history line above it.
struct CalcState {
    std::string expr;
    std::string hist;
};

// The value of an expression of numbers, "+", "-", "*", "/" and "%" (a percent sign
// divides the number before it by 100), "*" and "/" binding tighter, equal ranks from the
// left, each number optionally preceded by signs; none for any other character, a
// malformed expression, a division by zero or a result too large for a double.
std::optional<double> calc_eval(const std::string& expr);
// A result as the display shows it: rounded to 6 decimal places, then at most 6
// significant digits, exponent form below 1e-4 and from 1e6 on ("1e+06", "5e-05").
std::string calc_result_text(double value);
// Applies the key `k` (a value of CALC_KEYS) to the state; false only when nothing at all
// changed and no repaint is due ("=" on an empty expression). A value outside the pad is
// ignored.
bool calc_press(CalcState& state, const std::string& k);
// The display's text: the expression with "×" and "÷" for "*" and "/", "0" when empty.
std::string calc_display(const CalcState& state);

// What a key press in the window does: close it, press a key, or nothing.
struct CalcKeyEffect {
    bool close = false;
    std::string press;  // a value of CALC_KEYS, "" for none
};
// From the key's name (`keysym`) and the character it types (`text`, "" for none).
CalcKeyEffect calc_key(const std::string& keysym, const std::string& text);

// The calculator window.
class CalculatorWindow : public OpenNow<CalculatorWindow> {
  public:
    // Opens a new window over the main window; the window keeps itself while it is open.
    static std::shared_ptr<CalculatorWindow> open(AppContext& ctx);

    // Repaints the display and the history line from the state.
    void show();
    // Applies one key, as its button does.
    void press(const std::string& k);
    // A key press anywhere in the window.
    void on_key(const ui::Event& e);
    void close();
    const CalcState& state() const { return state_; }

    // The window's widgets; `win` is null once the window has closed.
    ui::Toplevel* win = nullptr;
    ui::Label* history = nullptr;
    ui::Label* display = nullptr;
    std::map<std::string, ui::Button*> keys;  // by value

  private:
    explicit CalculatorWindow(AppContext& ctx) : ctx_(ctx) {}
    void build();
    void build_pad();

    AppContext& ctx_;
    CalcState state_;
    std::shared_ptr<CalculatorWindow> self_;  // held while the window is open
};

// Opens the calculator, or raises and focuses the one already open.
void _home_calculator(AppContext& ctx);

}  // namespace varokan::app
