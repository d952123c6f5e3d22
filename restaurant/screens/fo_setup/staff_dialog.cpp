/*
 * Shows a dialog that creates or edits one staff member and hands the input to the store. open()
 * creates the object under a shared pointer, then build() lays out the fields from top to bottom
 * and shows the window. Whether st_ is an object decides between editing and creating, from the
 * heading down to the id passed on saving. The save button's callback owns a strong reference, so
 * the dialog object lives on with its window even when the caller keeps only a weak one. save()
 * reads the widgets, and on success closes the window before it runs the caller's callback.
 */
#include "restaurant/screens/fo_setup/staff_dialog.h"

#include "app/look/look.h"
#include "restaurant/front_office/store_refusal.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/shell/rs_enter_chain.h"
#include "restaurant/store/restoran_interface.h"
#include "restaurant/store/staff_session.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/switch.h"
#include "ui/window.h"
#include "ui/option_records.h"

namespace varokan::restaurant::fs {

// Plain text, not derived from any table of rights: a change in what a role may do has to be
// repeated here.
const char* const ROLE_HINT =
    "Ofisiant — sifariş, göndərmək, hesab çapı.  Kassir — üstəlik ödəniş, endirim, növbə və "
    "Z.  Menecer — hamısı, o cümlədən göndərilmiş sətrin ləğvi.";

namespace {

constexpr int STAFF_DIALOG_WIDTH = 400;
// Also the wrap width of the hint and the message line; with a dialog 400 wide it leaves 60 for
// the margins.
constexpr int FIELD_WIDTH = 340;
constexpr int PIN_WIDTH = 160;

// The titles keep the order of RS_STAFF_ROLES, which is therefore the order of the segments.
Texts role_titles() {
    Texts out;
    for (const auto& [key, title] : RS_STAFF_ROLES) out.push_back(title);
    return out;
}

std::string title_of(const std::string& role) {
    for (const auto& [key, title] : RS_STAFF_ROLES)
        if (key == role) return title;
    return "";
}

// The segmented button deals in titles while the store takes keys, so save() maps back here. The
// first match wins, so titles have to be unique; an unknown title gives an empty key.
std::string key_of(const std::string& title) {
    for (const auto& [key, t] : RS_STAFF_ROLES)
        if (t == title) return key;
    return "";
}

}  // namespace

std::shared_ptr<StaffDialog> StaffDialog::open(FoSetupHost& host, const Record& st,
                                               std::function<void()> saved) {
    // The shared pointer must exist before build() runs, because build_buttons() calls
    // shared_from_this() and bind_enter() calls weak_from_this().
    auto d = std::make_shared<StaffDialog>(host, st, std::move(saved));
    d->build();
    return d;
}

void StaffDialog::build() {
    const bool editing = st_.is_object();
    const app::Look& look = host_.look();
    RsWidgets w = host_.widgets();
    frame = host_.dialog("İşçi");
    ui::Widget* body = frame.body;
    body->make<ui::Label>(
            Record{{"text", editing ? text_of(member(st_, "name")) : std::string("Yeni işçi")},
                   {"font", S(22)},
                   {"text_color", look._text()},
                   {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}, {"pady", pad(0, 14)}});
    w._label(body, "Ad")->pack(Record{{"anchor", "w"}});
    name = w._entry(body, editing ? member(st_, "name") : Record(""), FIELD_WIDTH);
    name->pack(Record{{"anchor", "w"}, {"pady", pad(4, 12)}});
    build_role(body);
    build_pins(body);
    // Only an existing member gets the switch. For a new one the pointer stays null, and save()
    // takes that as active.
    if (editing) {
        active = body->make<ui::Switch>(Record{{"text", "Aktivdir (işdən çıxıbsa söndürün)"},
                                               {"font", F(13)},
                                               {"text_color", look._text()},
                                               {"progress_color", ACCENT}});
        if (truth_of(member(st_, "active")))
            active->select();
        else
            active->deselect();
        active->pack(Record{{"anchor", "w"}, {"pady", pad(0, 8)}});
    }
    msg = body->make<ui::Label>(Record{{"text", ""},
                                       {"font", F(12)},
                                       {"text_color", BRICK},
                                       {"anchor", "w"},
                                       {"justify", "left"},
                                       {"wraplength", FIELD_WIDTH}});
    msg->pack(Record{{"anchor", "w"}});
    build_buttons(body);
    // The entries are passed by pointer, so this has to come after the name and both PIN fields
    // have been made.
    bind_enter();
    host_.show_dialog(frame, STAFF_DIALOG_WIDTH);
    ui::Entry* first = name;
    // The window may be closed during the 120 ms delay, hence the check that the entry still
    // exists.
    frame.win->after(120, [first] {
        if (first->exists()) first->focus();
    });
}

void StaffDialog::build_role(ui::Widget* body) {
    const app::Look& look = host_.look();
    host_.widgets()._label(body, "Vəzifə")->pack(Record{{"anchor", "w"}});
    role = body->make<ui::SegmentedButton>(
        Record{{"values", Record(role_titles())}, {"height", 32}, {"font", F(12)}});
    // A new member starts as "waiter". A stored role missing from RS_STAFF_ROLES gives an empty
    // title here.
    const std::string current =
        st_.is_object() ? title_of(text_of(member(st_, "role"))) : title_of("waiter");
    role->set(current);
    role->pack(Record{{"fill", "x"}, {"pady", 4}});
    body->make<ui::Label>(Record{{"text", ROLE_HINT},
                                 {"font", F(11)},
                                 {"text_color", look._muted()},
                                 {"anchor", "w"},
                                 {"justify", "left"},
                                 {"wraplength", FIELD_WIDTH}})
        ->pack(Record{{"anchor", "w"}, {"pady", pad(0, 12)}});
}

void StaffDialog::build_pins(ui::Widget* body) {
    RsWidgets w = host_.widgets();
    std::string caption = "PIN (" + std::to_string(RS_PIN_LEN) + " rəqəm)";
    if (st_.is_object()) caption += "  — dəyişmək üçün yazın";
    w._label(body, caption)->pack(Record{{"anchor", "w"}});
    // Starts empty for a listed member too; left empty, it reaches the store as a null code rather
    // than as an empty PIN.
    pin = w._entry(body, "", PIN_WIDTH, Record{{"show", "•"}});
    pin->pack(Record{{"anchor", "w"}, {"pady", pad(4, 6)}});
    repeat = w._entry(body, "", PIN_WIDTH, Record{{"show", "•"}, {"placeholder_text", "təkrar"}});
    repeat->pack(Record{{"anchor", "w"}, {"pady", pad(0, 10)}});
}

void StaffDialog::build_buttons(ui::Widget* body) {
    RsWidgets w = host_.widgets();
    auto* row = body->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"fill", "x"}, {"pady", pad(10, 0)}});
    // This strong reference, held by the button's callback, is what keeps the dialog object alive
    // while the window is open.
    std::shared_ptr<StaffDialog> self = shared_from_this();
    w._accent_btn(
         row, "Yadda saxla",
         [self] {
             // Destroying the window inside save() can destroy this callback together with its
             // captured self; the local copy keeps the object alive until save() returns.
             const std::shared_ptr<StaffDialog> keep = self;
             keep->save();
         },
         Record{{"width", 140}})
        ->pack(Record{{"side", "left"}});
    // Cancelling needs only the window: nothing is stored and the saved callback does not run.
    ui::Toplevel* win = frame.win;
    w._ghost_btn(
         row, "Ləğv", [win] { win->destroy(); }, "", Record{{"width", 90}})
        ->pack(Record{{"side", "right"}});
}

void StaffDialog::bind_enter() {
    // Weak, so the key binding adds no owner; the lock inside the callback then holds the object
    // for the length of save().
    std::weak_ptr<StaffDialog> weak = weak_from_this();
    _enter_chain({name, pin, repeat}, [weak] {
        if (auto self = weak.lock()) self->save();
    });
}

void StaffDialog::save() {
    const std::string typed = pin->get();
    // Compared as typed: a blank in one field only is a different PIN.
    if (typed != repeat->get()) {
        msg->configure(Record{{"text", "PIN-lər eyni deyil"}});
        return;
    }
    // Only a wholly empty field counts as no PIN. Blanks are passed on as typed, and the length is
    // not checked here.
    const Record code = typed.empty() ? Record(nullptr) : Record(typed);
    // A null id tells the store that this is a new member.
    const Record sid = st_.is_object() ? member(st_, "id") : Record(nullptr);
    const bool on = active ? active->get() : true;
    const std::optional<std::string> refusal = fo::store_refusal(
        [&] { host_.rs().rs_save_staff(name->get(), key_of(role->get()), code, sid, on); });
    if (refusal) {
        msg->configure(Record{{"text", *refusal}});
        return;
    }
    // Copied out first, because destroying the window may release the last reference to this
    // object; no member is touched after that.
    const std::function<void()> saved = saved_;
    frame.win->destroy();
    if (saved) saved();
}

}  // namespace varokan::restaurant::fs
