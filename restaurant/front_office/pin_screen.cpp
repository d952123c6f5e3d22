/*
 * Draws the PIN screen in the front-office layer and turns key presses into a sign-in. show()
 * empties the layer, forgets the signed-in staff member and puts up either the pad or the
 * not-set-up notice. key() edits the typed digits and at full length goes on to try_pin(), which
 * asks the store and ends in signed_in() or wrong(). Labels are kept as Tk paths and looked up at
 * each use, so late code finds nothing instead of a dead widget. The count of wrong PINs in a row
 * outlives a new showing; signed_in() resets it.
 */
#include "restaurant/front_office/pin_screen.h"

#include <algorithm>

#include "restaurant/front_office/front_office.h"
#include "restaurant/store/restoran_interface.h"
#include "restaurant/store/staff_session.h"
#include "restaurant/zidezizadev.h"
#include "store/clock.h"
#include "store/errors.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::restaurant::fo {

namespace {

const Record TRANSPARENT{{"fg_color", "transparent"}, {"corner_radius", 0}};
// In grid order, three to a row: index 9 ("C") lands in row 3, column 0, and index 11 ("⌫") in row
// 3, column 2. The loop in build_pad() counts to 12 by itself, so it must change along with this
// list.
const char* const KEYS[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "C", "0", "⌫"};

std::string clock_text() { return format_local(now(), "%H:%M"); }

// The size test also turns away "⌫", which takes several bytes in UTF-8.
bool is_digit_key(const std::string& k) { return k.size() == 1 && k[0] >= '0' && k[0] <= '9'; }

}  // namespace

// ----- Building -----

void PinScreen::show(const std::string& msg) {
    fo_._fo_clear();
    fo_._fo_view = "pin";
    // Showing the PIN screen signs the front office out; signed_in() sets the staff member again.
    fo_._fo_staff = nullptr;
    _fo_pin.clear();
    // Emptied before the layer is tested and before anything is built, so that a showing without a
    // pad leaves _fo_dots() null and key() does nothing.
    dots_.clear();
    msg_.clear();
    clock_.clear();
    ui::Widget* layer = fo_.layer();
    if (!layer) return;
    build_brand(layer);
    build_back(layer);
    auto* column = layer->make<ui::Frame>(TRANSPARENT);
    column->place(Record{{"relx", 0.5}, {"rely", 0.5}, {"anchor", "center"}});
    build_clock(column);
    // The store is asked only now, so that a failing store leaves a way out on screen.
    const bool set_up = !fo_.rs().rs_staff(true).empty() && !fo_.rs().rs_halls().empty();
    if (!set_up) {
        build_not_set_up(column);
        return;
    }
    build_pad(column, msg);
    // The focus is set once Tk is idle, after the widgets are built. The layer is asked for again
    // because it may be gone by then.
    layer->after_idle([this] {
        if (ui::Widget* l = fo_.layer()) l->focus();
    });
}

void PinScreen::build_brand(ui::Widget* layer) {
    ZidezizaDev& w = fo_.window();
    const Record& s = w.settings;
    // Settings that are not an object, or that hold an empty name, give "Restoran".
    std::string name = s.is_object() ? text_of(s.value("business_name", Record(""))) : "";
    if (name.empty()) name = "Restoran";
    auto* brand = layer->make<ui::Frame>(TRANSPARENT);
    brand->place(Record{{"x", 36}, {"y", 28}});
    brand->make<ui::Label>(Record{{"text", "●"}, {"font", F(13)}, {"text_color", ACCENT}})
        ->pack(Record{{"side", "left"}});
    brand
        ->make<ui::Label>(Record{{"text", "  " + name + "   ·   Front office"},
                                 {"font", F(13)},
                                 {"text_color", w._muted()}})
        ->pack(Record{{"side", "left"}});
}

void PinScreen::build_back(ui::Widget* layer) {
    ZidezizaDev& w = fo_.window();
    const bool signed_in = w.signed_in_user().is_object();
    layer
        ->make<ui::Button>(Record{{"text", signed_in ? "←  Back office" : "←  Giriş ekranı"},
                                  {"height", 34},
                                  {"corner_radius", 17},
                                  {"width", 10},
                                  {"font", F(13)},
                                  {"fg_color", "transparent"},
                                  {"hover_color", w._raise()},
                                  {"text_color", w._muted()}},
                           [this] { fo_._fo_leave(); })
        ->place(Record{{"relx", 1.0}, {"x", -28}, {"y", 26}, {"anchor", "ne"}});
}

void PinScreen::build_clock(ui::Widget* column) {
    auto* label = column->make<ui::Label>(
        Record{{"text", clock_text()}, {"font", N(56)}, {"text_color", fo_.window()._text()}});
    label->pack(Record{{"pady", 0}});
    clock_ = label->path();
    // The clock shows minutes only, so with TICK_MS at 20 seconds a new minute appears at most
    // about 20 seconds late.
    fo_._fo_arm(TICK_MS, [this] { tick(); });
}

void PinScreen::tick() {
    ui::Label* label = clock();
    // Without its label the clock is not armed again, and the chain of ticks ends here.
    if (!label) return;
    label->configure(Record{{"text", clock_text()}});
    fo_._fo_arm(TICK_MS, [this] { tick(); });
}

void PinScreen::build_pad(ui::Widget* column, const std::string& msg) {
    ZidezizaDev& w = fo_.window();
    column
        ->make<ui::Label>(Record{
            {"text", "PIN kodunuzu daxil edin"}, {"font", F(15)}, {"text_color", w._muted()}})
        ->pack(Record{{"pady", pad(4, 18)}});
    auto* dots = column->make<ui::Label>(
        Record{{"text", _fo_dots_text()}, {"font", F(26)}, {"text_color", ACCENT}});
    dots->pack(Record{{"pady", 0}});
    dots_ = dots->path();
    auto* line = column->make<ui::Label>(
        Record{{"text", msg}, {"font", F(13)}, {"text_color", msg.empty() ? w._muted() : BRICK}});
    line->pack(Record{{"pady", pad(6, 14)}});
    msg_ = line->path();
    auto* keypad = column->make<ui::Frame>(TRANSPARENT);
    keypad->pack();
    for (int i = 0; i < 12; ++i) {
        const std::string k = KEYS[i];
        const bool digit = is_digit_key(k);
        keypad
            ->make<ui::Button>(Record{{"text", k},
                                      {"width", 96},
                                      {"height", 76},
                                      {"corner_radius", 16},
                                      {"border_width", 1},
                                      {"border_color", w._border()},
                                      {"fg_color", w._card()},
                                      {"hover_color", w._raise()},
                                      {"font", digit ? N(30) : F(20)},
                                      {"text_color", digit ? w._text() : w._muted()}},
                               [this, k] { fo_._fo_pin_key(k); })
            ->grid(Record{{"row", i / 3}, {"column", i % 3}, {"padx", 7}, {"pady", 7}});
    }
}

void PinScreen::build_not_set_up(ui::Widget* column) {
    ZidezizaDev& w = fo_.window();
    column
        ->make<ui::Label>(Record{
            {"text", "Front office hələ qurulmayıb"}, {"font", S(24)}, {"text_color", w._text()}})
        ->pack(Record{{"pady", pad(18, 6)}});
    column
        ->make<ui::Label>(Record{{"text",
                                  "Admin: İdarə → Front office bölməsində zalları, stolları və "
                                  "işçiləri (PIN kodları ilə) yaradın."},
                                 {"font", F(14)},
                                 {"text_color", w._muted()},
                                 {"wraplength", 420}})
        ->pack();
    // The shortcut to the setup appears only for a signed-in user whose allowed views include
    // "fo_setup"; others get the notice alone.
    if (!w.signed_in_user().is_object()) return;
    const auto views = w._allowed_views();
    if (std::find(views.begin(), views.end(), "fo_setup") == views.end()) return;
    w.widgets()
        ._accent_btn(
            column, "Qurmağa keç",
            [this] {
                // The window is fetched before leaving, so nothing of this screen is read
                // afterwards. The setup opens only when _fo_leave() returns true.
                ZidezizaDev& win = fo_.window();
                if (fo_._fo_leave()) win._navigate("fo_setup");
            },
            Record{{"width", 200}, {"height", 44}})
        ->pack(Record{{"pady", pad(22, 0)}});
}

// ----- The labels of this showing -----

ui::Label* PinScreen::live_label(const std::string& path) const {
    ui::Widget* layer = fo_.layer();
    if (!layer || path.empty()) return nullptr;
    // The search by path gives null for a label that has been destroyed, and the cast gives null
    // for a widget of another type. Callers must test the result.
    return dynamic_cast<ui::Label*>(ui::find_widget(*layer, path));
}

ui::Label* PinScreen::_fo_dots() const { return live_label(dots_); }
ui::Label* PinScreen::_fo_pin_msg() const { return live_label(msg_); }
ui::Label* PinScreen::clock() const { return live_label(clock_); }

// With two of four digits typed the text is "●   ●   ○   ○"; the digits themselves are never
// drawn.
std::string PinScreen::_fo_dots_text() const {
    const size_t typed = _fo_pin.size();
    std::string out;
    for (int i = 0; i < RS_PIN_LEN; ++i) {
        if (i) out += "   ";
        out += static_cast<size_t>(i) < typed ? "●" : "○";
    }
    return out;
}

// ----- Keys -----

bool PinScreen::paused() const { return std::chrono::steady_clock::now() < pause_until_; }

void PinScreen::key(const std::string& k) {
    // Without a pad (the not-set-up notice) there is nothing to type into.
    if (fo_._fo_view != "pin" || !_fo_dots() || paused()) return;
    if (k == "C") {
        _fo_pin.clear();
    } else if (k == "⌫") {
        // pop_back() on an empty string is undefined, hence the test. One byte is one key here,
        // since only ASCII digits are ever added.
        if (!_fo_pin.empty()) _fo_pin.pop_back();
    } else if (is_digit_key(k) && _fo_pin.size() < static_cast<size_t>(RS_PIN_LEN)) {
        _fo_pin += k;
    }
    // The dots are redrawn and the old message cleared before the PIN is tried; the other way
    // round, a refusal written by try_pin() would be wiped at once.
    _fo_dots()->configure(Record{{"text", _fo_dots_text()}});
    if (ui::Label* line = _fo_pin_msg()) line->configure(Record{{"text", ""}});
    if (_fo_pin.size() == static_cast<size_t>(RS_PIN_LEN)) try_pin();
}

void PinScreen::try_pin() {
    const std::string term = fo_._fo_term_id();
    Record staff;
    try {
        // A terminal without an id is passed to the store as a null record, not as an empty text.
        staff = fo_.rs().rs_staff_login(_fo_pin, term.empty() ? Record() : Record(term));
    } catch (const ValidationError& refusal) {
        // The store's lock after wrong PINs: the refusal says how long it holds.
        _fo_pin.clear();
        // A refusal does not raise wrong_in_row_, so it adds no pause of the screen's own.
        wrong(refusal.what());
        return;
    }
    // Cleared before either outcome: wrong() redraws the dots from _fo_pin and must find it empty.
    _fo_pin.clear();
    if (staff.is_object()) {
        signed_in(staff);
    } else {
        ++wrong_in_row_;
        // The third wrong PIN in a row gives (3 − 3 + 1) × 400 = 400 ms, the fourth 800 ms, the
        // fifth 1200 ms. The first two give no pause.
        if (wrong_in_row_ >= PAUSE_FROM)
            pause_until_ =
                std::chrono::steady_clock::now() +
                std::chrono::milliseconds((wrong_in_row_ - PAUSE_FROM + 1) * PAUSE_STEP_MS);
        wrong("PIN səhvdir");
    }
}

void PinScreen::wrong(const std::string& message) {
    if (ui::Label* dots = _fo_dots()) dots->configure(Record{{"text", _fo_dots_text()}});
    if (ui::Label* line = _fo_pin_msg())
        line->configure(Record{{"text", message}, {"text_color", BRICK}});
}

void PinScreen::signed_in(const Record& staff) {
    wrong_in_row_ = 0;
    pause_until_ = {};
    // The staff member and the store's actor are both set before the floor opens, so the floor is
    // built for the new person. The "fo:" prefix marks the actor's id as a front-office one.
    fo_._fo_staff = staff;
    fo_.window().shop_store()->set_actor("fo:" + text_of(staff["id"]), text_of(staff["name"]));
    fo_._fo_floor();
}

}  // namespace varokan::restaurant::fo
