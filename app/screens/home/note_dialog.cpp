/*
 * Runs the window in which a note is written or changed, from the first drawing to the stored
 * record. Two free functions turn a stored due date into the editor's choice and typed text, and
 * turn these back into a date when saving. The dialog object holds a shared pointer to itself
 * while its window is open, and both `close` and the window's own destruction let go of it. Saving
 * runs in a fixed order: text check, date check, store, close, then refresh of the lists. A
 * failure before the close leaves the window as it was, with a message.
 */
#include "app/screens/home/note_dialog.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "app/app_context.h"
#include "app/list_tables/list_tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/suppliers/window_parts.h"
#include "app/shell/window_places.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/tcl.h"
#include "ui/textbox.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

// How long after building, in milliseconds, the text box is given the keyboard focus.
constexpr int FOCUS_MS = 150;

Record font(int size, bool bold = false) {
    Record f{{"size", size}};
    if (bold) f["weight"] = "bold";
    return f;
}

}  // namespace

// Compares the stored text with today and tomorrow in the same ISO form. Any other due, such as
// yesterday's, starts as "Tarix seç" with the day written out. A text that is no date gets that
// choice too, with an empty entry, so saving asks for a proper day.
NoteDueStart note_due_start(const std::string& due, Day today) {
    if (due.empty()) return {NOTE_NO_DATE, ""};
    if (due == iso_text(today)) return {NOTE_TODAY, ""};
    if (due == iso_text(add_days(today, 1))) return {NOTE_TOMORROW, ""};
    const std::optional<Day> day = iso_day(due);
    return {NOTE_PICK_DATE, day ? day_text(*day) : ""};
}

// Has three outcomes to keep apart: a date, an empty string for a note without one, and `nullopt`
// for a typed day that cannot be read. The last is the only one that stops a save.
std::optional<std::string> note_due_of(const std::string& choice, const std::string& typed, Day today) {
    if (choice == NOTE_TODAY) return iso_text(today);
    if (choice == NOTE_TOMORROW) return iso_text(add_days(today, 1));
    // Any choice not known here, an empty one included, counts as no date. Text left in the date
    // entry is ignored unless "Tarix seç" is chosen.
    if (choice != NOTE_PICK_DATE) return std::string();
    std::string text = trim(typed);
    // Slashes and dashes become dots before parsing, so a day typed with any of the three
    // separators is read the same way.
    std::replace(text.begin(), text.end(), '/', '.');
    std::replace(text.begin(), text.end(), '-', '.');
    const std::optional<Day> day = parse_day(text);
    if (!day) return std::nullopt;
    return iso_text(*day);
}

std::shared_ptr<NoteDialog> NoteDialog::open(AppContext& ctx, const Record& n, NoteRefresh refresh) {
    std::shared_ptr<NoteDialog> d(new NoteDialog(ctx, n, std::move(refresh)));
    // Makes the object its own owner, so it outlives the pointer returned here, which a caller may
    // drop at once. It is set before `build`, whose handlers all use `this`.
    d->self_ = d;
    last_ = d;
    d->build();
    return d;
}

// The day is fixed once here. Past midnight, an open editor still turns "Bu gün" into the date
// that was current when it opened.
NoteDialog::NoteDialog(AppContext& ctx, Record n, NoteRefresh refresh)
    : ctx_(ctx), n_(std::move(n)), refresh_(std::move(refresh)), today_(local_today()) {}

void NoteDialog::build() {
    Look& look = ctx_.look();
    const bool editing = !n_.is_null();
    ui::Widget& main = ctx_.tables().root();
    win = main.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    win->title(editing ? "Qeyd" : "Yeni qeyd");
    win_remember(ctx_, win, "note", "460x380");
    win->transient(main);
    // In Tk a binding on a toplevel also receives the events of the widgets inside it, hence the
    // path check: a destroyed child must not end the dialog. This covers a window destroyed
    // without `close`. Moving `self_` into a local may delete the object at the end of the block,
    // so no member may be used after it.
    win->bind("<Destroy>", [this, path = win->path()](const ui::Event& e) {
        if (e.widget == path) {
            win = nullptr;
            std::shared_ptr<NoteDialog> keep = std::move(self_);
        }
        return ui::Flow::Go;
    });
    grab_later(win);
    // The buttons are packed first, so that they keep their place in a short window.
    build_buttons();
    heading = win->make<ui::Label>(Record{{"text", std::string("📝  ") + (editing ? "Qeydi düzəlt" : "Yeni qeyd")},
                                          {"font", font(16, true)},
                                          {"text_color", look._text()},
                                          {"anchor", "w"}});
    heading->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({14, 6})}});
    tb = win->make<ui::Textbox>(Record{{"height", 120},
                                       {"font", font(14)},
                                       {"fg_color", look._card()},
                                       {"border_width", 1},
                                       {"border_color", look._border()},
                                       {"wrap", "word"}});
    tb->pack(Record{{"fill", "x"}, {"padx", 18}});
    if (editing) tb->insert("1.0", text_of(member(n_, "text")));
    build_date_choice();
    err = win->make<ui::Label>(Record{{"text", ""}, {"font", font(12)}, {"text_color", COLOR_RED}, {"anchor", "w"}});
    err->pack(Record{{"fill", "x"}, {"padx", 18}});

    // `Break` stops the key from going on to later bindings, which for the text box means its own
    // Return.
    auto save_keys = [this](const ui::Event&) {
        save();
        return ui::Flow::Break;
    };
    // On the text box itself too, so that its own Return binding adds no line break first.
    for (const char* keys : {"<Control-Return>", "<Control-KP_Enter>"}) {
        win->bind(keys, save_keys);
        tb->bind(keys, save_keys);
    }
    win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
    win->protocol_close([this] { close(); });
    win->after(FOCUS_MS, [this] {
        if (win) ui::Tk::get().call({"focus", tb->text_path()});
    });
}

void NoteDialog::build_date_choice() {
    Look& look = ctx_.look();
    win->make<ui::Label>(Record{{"text", "Xatırlatma tarixi"},
                                {"font", font(13)},
                                {"text_color", look._muted()},
                                {"anchor", "w"}})
        ->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({12, 4})}});
    // The stored due picks both the marked choice and the date entry's text, measured against the
    // same `today_` that `save` uses later.
    const NoteDueStart start = note_due_start(text_of(member(n_, "due")), today_);
    seg = win->make<ui::SegmentedButton>(
        Record{{"values", Record::array({NOTE_NO_DATE, NOTE_TODAY, NOTE_TOMORROW, NOTE_PICK_DATE})},
               {"height", 34}});
    seg->set(start.choice);
    seg->pack(Record{{"fill", "x"}, {"padx", 18}});
    de = win->make<ui::Entry>(Record{{"height", 34}, {"width", 160}, {"placeholder_text", "gg.aa.iiii"}});
    if (!start.typed.empty()) de->insert("0", start.typed);
    de->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", Record::array({8, 0})}});
}

void NoteDialog::build_buttons() {
    Look& look = ctx_.look();
    auto* bar = win->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    bar->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 18}, {"pady", 12}});
    cancel_btn = bar->make<ui::Button>(Record{{"text", "Ləğv et"},
                                              {"width", 110},
                                              {"fg_color", look._card()},
                                              {"text_color", look._text()},
                                              {"hover_color", look._border()}},
                                       [this] { close(); });
    cancel_btn->pack(Record{{"side", "left"}});
    save_btn = bar->make<ui::Button>(Record{{"text", "✓  Yadda saxla  (Ctrl+Enter)"},
                                            {"fg_color", COLOR_EMERALD},
                                            {"hover_color", COLOR_EMERALD_HOVER}},
                                     [this] { save(); });
    save_btn->pack(Record{{"side", "right"}});
}

// A new note goes out with a null id and not done; an edited one keeps its id and its done mark,
// so changing the text does not reopen it. The user is whoever is signed in now, also when someone
// else wrote the note.
Record NoteDialog::note_record(const std::string& text, const std::string& due) const {
    const Record& user = ctx_.signed_in_user();
    return Record{{"id", n_.is_null() ? Record(nullptr) : member(n_, "id")},
                  {"text", text},
                  {"due", due},
                  {"done", !n_.is_null() && truth_of(member(n_, "done"))},
                  {"user", user.is_object() ? text_of(member(user, "full_name")) : ""}};
}

void NoteDialog::save() {
    // The widget pointers below are usable only while `win` is set; after closing, a late call
    // ends here.
    if (!win) return;
    // Tk's text widget ends its content with a line break of its own, which the trimming removes,
    // so a box with only blanks counts as empty.
    const std::string text = trim(tb->get("1.0", "end"));
    if (text.empty()) {
        err->configure(Record{{"text", NOTE_TEXT_MISSING}});
        return;
    }
    const std::optional<std::string> due = note_due_of(seg->get(), de->get(), today_);
    if (!due) {
        err->configure(Record{{"text", NOTE_DATE_UNREAD}});
        return;
    }
    try {
        StoreInterface* store = ctx_.shop_store();
        // A missing store is turned into an exception so that it takes the same way as a failed
        // write: its text goes into the message line and the editor stays open.
        if (!store) throw std::runtime_error("Mağazanın bazası açıq deyil");
        store->note_save(note_record(text, *due));
    } catch (const std::exception& e) {
        err->configure(Record{{"text", std::string(e.what())}});
        return;
    }
    // Closing may end this object: what the refresh needs is taken first.
    AppContext& ctx = ctx_;
    // Copied out of the object, since `close` may delete it. `ctx` above is bound to the context
    // itself, not to the dialog's member, so it stays good as well.
    NoteRefresh refresh = refresh_;
    close();
    _notes_refresh(ctx, std::move(refresh));
}

// A second call finds `win` null and does nothing. The pointers are cleared before the window
// goes, so code run during the destruction sees the editor as closed already.
void NoteDialog::close() {
    ui::Toplevel* w = win;
    if (!w) return;
    win = nullptr;
    heading = err = nullptr;
    tb = nullptr;
    seg = nullptr;
    de = nullptr;
    cancel_btn = save_btn = nullptr;
    // Holds the object until this function returns. Destroying the window sets off the `<Destroy>`
    // handler, which uses `this`; without the local, the object could be gone by then.
    std::shared_ptr<NoteDialog> keep = std::move(self_);
    w->release_and_destroy();
}

void _note_dialog(AppContext& ctx, const Record& n, NoteRefresh refresh) {
    NoteDialog::open(ctx, n, std::move(refresh));
}

}  // namespace varokan::app
