// The staff PIN screen of the front office: the layer's front door. A waiter, cashier or
// manager types a 4-digit PIN on the touch pad or the keyboard; the fourth digit tries it
// at once, and a good PIN signs the staff member in to the layer and opens the hall floor.
// Around the pad stand the business name, the way back, a large clock and the message line;
// while the front office has no active staff or no halls, a notice stands in for the pad.
// The way back into a signed-in user's back office asks that user's password first.
//
// Wrong PINs are counted by the store (per terminal and over the staff list) and locked
// there; its refusal shows on the message line. The screen itself adds a short, growing
// pause from the third wrong PIN in a row on, during which keys are ignored.
//
// Window thread only.
#pragma once

#include <chrono>
#include <string>

#include "store/record.h"

namespace varokan::ui {
class Label;
class Widget;
}  // namespace varokan::ui

namespace varokan::restaurant::fo {

class FrontOffice;

class PinScreen {
  public:
    explicit PinScreen(FrontOffice& fo) : fo_(fo) {}

    static constexpr int TICK_MS = 20000;
    // Keys are ignored for (wrong PINs in a row − 2) × PAUSE_STEP_MS after a wrong PIN.
    static constexpr int PAUSE_STEP_MS = 400;
    static constexpr int PAUSE_FROM = 3;

    // Clears the layer and builds the PIN screen, with `msg` on its message line.
    void show(const std::string& msg = "");
    // One key of the PIN pad: a digit, "⌫" or "C".
    void key(const std::string& key);
    // `RS_PIN_LEN` circles three spaces apart, the first as many filled as digits typed.
    std::string _fo_dots_text() const;

    // The digits typed so far; never stored, emptied by every showing and every try.
    std::string _fo_pin;
    // The dots, the message line and the clock of the last showing, while they live.
    ui::Label* _fo_dots() const;
    ui::Label* _fo_pin_msg() const;
    ui::Label* clock() const;
    // Whether keys are ignored now, after wrong PINs.
    bool paused() const;

  private:
    void build_brand(ui::Widget* layer);
    void build_back(ui::Widget* layer);
    void build_clock(ui::Widget* column);
    void build_pad(ui::Widget* column, const std::string& msg);
    void build_not_set_up(ui::Widget* column);
    void tick();
    void try_pin();
    void signed_in(const Record& staff);
    void wrong(const std::string& message);
    ui::Label* live_label(const std::string& path) const;

    FrontOffice& fo_;
    std::string dots_, msg_, clock_;  // Tk paths of this showing's labels
    int wrong_in_row_ = 0;
    std::chrono::steady_clock::time_point pause_until_{};
};

}  // namespace varokan::restaurant::fo
