// Keyboard-wedge scans: a barcode scanner types like a keyboard, only a whole code within a
// few hundredths of a second, then Enter. `KeyBurst` tells such a burst from a person's
// typing by the keystrokes' times alone; `_scan_to_field` watches a form window with it
// and moves a scanned code from whatever field had the focus into the form's barcode
// field.
//
// Window thread only.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace varokan::ui {
class Entry;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class Look;

// A code a scanner typed: its text and the Tk path of the widget that got its last key.
struct ScannedCode {
    std::string code;
    std::string widget;
};

// Whether `code` can be a scanner's: at least `min_len` characters (dashes included) and,
// dashes aside, only letters and digits of any script. UTF-8 text.
bool scanner_code(const std::string& code, std::size_t min_len);

class KeyBurst {
  public:
    static constexpr std::size_t MAX_KEYS = 64;  // the newest keystrokes kept
    static constexpr double MAX_BURST = 1.0;     // seconds from a code's first key to Enter

    // `gap`: the longest pause (seconds) between two keystrokes of one burst.
    explicit KeyBurst(double gap = 0.06) : gap_(gap) {}

    // A key press at `now` (seconds of a clock that never goes back) with the text it typed
    // in `widget`. Only text of exactly one printable character counts: a pause longer than
    // `gap` since the newest kept keystroke drops the kept ones first, and only the newest
    // MAX_KEYS stay. Keys without such text (Shift, arrows, Backspace, Control
    // combinations) change nothing.
    void key(double now, const std::string& text, const std::string& widget);

    // An Enter at `now`: the code of the burst it ends, taken from the newest keystroke
    // back to the first pause longer than `gap`; none when there is none, when the burst
    // began more than MAX_BURST before `now`, or when it is no `scanner_code` of `min_len`.
    // The kept keystrokes are dropped in every case.
    std::optional<ScannedCode> enter(double now, std::size_t min_len = 6);
    // The same answer without dropping anything.
    std::optional<ScannedCode> peek(double now, std::size_t min_len = 6) const;

    std::size_t size() const { return keys_.size(); }
    double gap() const { return gap_; }

  private:
    struct Stroke {
        double at;
        std::string ch;
        std::string widget;
    };
    double gap_;
    std::deque<Stroke> keys_;
};

// What `_scan_to_field` takes beside its window and field.
struct ScanToField {
    // Called with each code moved into the field; an error it raises is ignored.
    std::function<void(const std::string&)> on_code;
    std::size_t min_len = 6;
    double gap = 0.06;
    // Fields whose scanned codes stay where they were typed (null items are skipped).
    std::vector<ui::Widget*> keep;
    // Seconds of a clock that never goes back; none: the system's steady clock. The main
    // window passes its own (`monotonic_seconds`), which tests set.
    std::function<double()> now;
};

// Watches every key press of the window `win` (bound with "+", after the focused widget's
// own bindings, so the keys are already in their field) for as long as it lives. At an
// Enter that ends a scanner's burst: when the burst went into one of `keep`, the code
// stays there; otherwise it is cut from the end of the field it went into (when that
// field's text ends with it), becomes the whole text of `field`, whose border shows
// COLOR_EMERALD for 1.5 s before the look's border colour comes back, and goes to
// `on_code`. Such an Enter goes no further than the window (the program-wide bindings of
// the key do not run); any other Enter goes on as usual. `field` is looked up by its path
// at each capture, so a field destroyed meanwhile is an error reported to the window's
// error report, never a use of a dead object.
void _scan_to_field(ui::Widget* win, ui::Entry* field, Look& look, ScanToField options = {});

}  // namespace varokan::app
