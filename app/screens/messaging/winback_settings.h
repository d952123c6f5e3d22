// The win-back settings window "Mesaj mətni və endirim", opened from the win-back panel:
// the message to a lapsed customer, the reminder to a bonus holder, and the come-back
// coupon's percent and validity, shown as the settings record gives them and written back
// to meta all four or none. A text equal to the built-in one is stored empty, so that it
// keeps following the built-in text.
//
// The keys are the shop's administrators' to write (the store refuses them to anyone else
// over the LAN); a save by another user is refused with a warning before anything is
// written. Modal over its parent. Window thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace varokan::ui {
class Entry;
class Textbox;
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

class WinbackSettings {
  public:
    static constexpr int WIDTH = 620, HEIGHT = 520, GRAB_MS = 120;
    // The window opened last, while it is open (tests reach it through this).
    static std::weak_ptr<WinbackSettings> last;
    // Opens the window over `parent` (the main window when null) and returns at once.
    static std::shared_ptr<WinbackSettings> open(AppContext& ctx, ui::Widget* parent);

    // "Yadda saxla": checks both numbers, writes the four keys and closes; on a bad number
    // or a refusal warns and keeps the window open with what was typed.
    void save();
    // "Standart mətn": both text boxes get the built-in texts; nothing is written.
    void reset();
    void close();

    ui::Toplevel* win = nullptr;
    ui::Textbox* tpl = nullptr;
    ui::Textbox* btpl = nullptr;
    ui::Entry* pct = nullptr;
    ui::Entry* days = nullptr;

  private:
    explicit WinbackSettings(AppContext& ctx) : ctx_(ctx) {}
    void build(ui::Widget* parent);
    // The warning of a save that cannot go on, or none with the two numbers read.
    std::optional<std::string> check(double& percent, long& valid_days) const;

    AppContext& ctx_;
    ui::Toplevel* back_to_ = nullptr;  // the window that had the grab before, when one
    std::shared_ptr<WinbackSettings> self_;
};

// What the window writes for a text box's content: trimmed, empty when it is `builtin`.
std::string stored_template(const std::string& text, const std::string& builtin);

}  // namespace varokan::app
