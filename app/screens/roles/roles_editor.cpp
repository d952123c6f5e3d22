// The roles editor's window, its role list and edit panel, and the store calls behind its
// three buttons.
#include "app/screens/roles/roles_editor.h"

#include <algorithm>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/edition.h"
#include "app/list_tables/list_tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "store/roles.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/segmented_button.h"
#include "ui/tcl.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

// Window texts are in Azerbaijani and shown as they stand.
constexpr const char* TITLE = "Rollar";
constexpr const char* HEADING = "⚙  Rollar və icazələr";
constexpr const char* NAME_CAPTION = "Rolun adı";
constexpr const char* BASE_CAPTION =
    "Hüquqları hansı rola bərabərdir (endirim limiti, qaytarma, Admin əməliyyatları)";
constexpr const char* SECTIONS_CAPTION = "Görünən bölmələr";
constexpr const char* ADMIN_ONLY_NOTE =
    "«İstifadəçilər» və «Parametrlər» bölmələri yalnız əsas rolu Admin olan rollarda işləyir.";
// Serves three purposes: the role shown when the editor opens, the base preselected for a new
// role, and the row that default_sections() falls back to. It should stay one of ROLES, since the
// base choice offers only those values.
constexpr const char* DEFAULT_ROLE = "Kassir";
constexpr int WIDTH = 780;
constexpr int HEIGHT = 700;
constexpr int GRAB_MS = 100;
constexpr int WRAP = 420;
// Room kept for a second line of the message line, which is empty when the window is sized.
constexpr int MESSAGE_ROOM = 18;

// An exact, case-sensitive match against ROLES. The answer decides whether a role's name and base
// can be edited and whether the middle button resets or deletes it.
bool is_base(const std::string& role) {
    return std::find(ROLES.begin(), ROLES.end(), role) != ROLES.end();
}

// Anything but an array gives an empty list, which starting_ticks() treats the same as no stored
// sections.
Texts texts_of(const Record& list) {
    Texts out;
    if (list.is_array())
        for (const Record& item : list) out.push_back(text_of(item));
    return out;
}

// Tk's two-sided padding, left and right for padx, top and bottom for pady; a plain number pads
// both sides alike.
Record pad(int before, int after) { return Record::array({before, after}); }

}  // namespace

// Returns null, without ever calling on_close, when the signed-in user is no admin. Otherwise the
// editor holds itself through self_, so the caller may drop the returned pointer while the window
// stays up. edit() has to run before place_window(), which measures the filled panel to choose the
// height.
std::shared_ptr<RolesEditor> RolesEditor::open(AppContext& ctx, std::function<void()> on_close) {
    if (!ctx._is_admin()) return nullptr;
    std::shared_ptr<RolesEditor> e(new RolesEditor(ctx, std::move(on_close)));
    e->self_ = e;
    e->make_window();
    e->edit(std::string(DEFAULT_ROLE));
    e->place_window();
    return e;
}

// The edition's Admin row is the full choice, in its order, each view paired with its title. A
// view outside that row gets no check box, so save() cannot pass it on even if the role had it
// stored; an edition without an Admin row offers nothing.
std::vector<std::pair<std::string, std::string>> RolesEditor::offered_sections(AppContext& ctx) {
    const Edition& ed = ctx.edition();
    std::vector<std::pair<std::string, std::string>> out;
    if (const Texts* admin = lookup(ed.ROLE_VIEWS, "Admin"))
        for (const std::string& view : *admin) out.emplace_back(view, ed.view_title(view));
    return out;
}

// Tries the row of the base role, then that of DEFAULT_ROLE, then gives an empty list. With an
// empty list no box is ticked, and save() refuses until the user ticks one.
Texts RolesEditor::default_sections(AppContext& ctx, const std::string& base) {
    const RoleViews& table = ctx.edition().ROLE_VIEWS;
    if (const Texts* row = lookup(table, base)) return *row;
    const Texts* cashier = lookup(table, DEFAULT_ROLE);
    return cashier ? *cashier : Texts{};
}

// 780 x 700, taller where the panel needs more (a larger font or scaling, an edition with
// more sections), so that the message line under the sections stays in sight.
void RolesEditor::place_window() {
    int height = HEIGHT;
    try {
        // Pending layout work has to finish first, or the requested height would not yet count the
        // panel just built.
        ui::Tk::get().update_idletasks();
        // A scaling that is not positive is read as 1, which keeps the division below valid.
        const double s = win_->scaling() > 0 ? win_->scaling() : 1.0;
        // The requested height is divided by the scaling to bring it to the units of HEIGHT. 28 is
        // the card's 14 of padding above and below, set in make_window(), so the two must change
        // together. For example, 900 at scaling 1.25 gives 720 + 28 + 18 = 766, which beats 700;
        // 900 at 1.5 gives 646, so 700 stands.
        height = std::max(HEIGHT, static_cast<int>(card_->req_height() / s) + 2 * 14 + MESSAGE_ROOM);
    } catch (const std::exception&) {
        // Measured nothing: the standard size.
    }
    DialogKit::_center_dialog(win_, WIDTH, height);
}

void RolesEditor::make_window() {
    Look& look = ctx_.look();
    ui::Widget& main = ctx_.tables().root();
    win_ = main.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    win_->title(TITLE);
    win_->transient(main);
    // Tk also delivers a child's <Destroy> to bindings on its toplevel, and edit() destroys
    // children at each change of role. Comparing the event's widget with the window's own path
    // lets only the end of the window itself through.
    win_->bind("<Destroy>", [this, path = win_->path()](const ui::Event& ev) {
        if (ev.widget == path) {
            // The pointers go first, while the object certainly exists. During close() closed_ is
            // already set, so self_ is left for close() to release. Otherwise `keep` may be the
            // last holder and end the object at the end of its block, so nothing after that may
            // touch a member.
            forget_widgets();
            // Gone without a close (its owner went): nothing holds the editor any more.
            if (!closed_) std::shared_ptr<RolesEditor> keep = std::move(self_);
        }
        return ui::Flow::Go;
    });
    ui::Toplevel* w = win_;
    // Tk refuses a grab on a window that is not yet viewable, hence the short wait.
    w->after(GRAB_MS, [w] { w->grab_set(); });
    win_->protocol_close([this] { close(); });
    win_->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });

    ui::Frame* card = card_ =
        win_->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", 14}});
    // Column 1 and row 1 take all spare room, so the edit panel grows with the window while the
    // role list keeps its width and the heading and button strip keep their height.
    card->columnconfigure(1, Record{{"weight", 1}});
    card->rowconfigure(1, Record{{"weight", 1}});
    card->make<ui::Label>(Record{{"text", HEADING},
                                 {"font", font_spec(18, true)},
                                 {"text_color", look._text()}})
        ->grid(Record{{"row", 0},
                      {"column", 0},
                      {"columnspan", 2},
                      {"sticky", "w"},
                      {"padx", pad(20, 0)},
                      {"pady", pad(18, 4)}});
    list_ = card->make<ui::ScrollableFrame>(
        Record{{"width", 190}, {"fg_color", look._bg()}, {"corner_radius", 12}});
    list_->grid(Record{{"row", 1},
                       {"column", 0},
                       {"sticky", "ns"},
                       {"padx", pad(20, 10)},
                       {"pady", pad(6, 10)}});
    edit_area_ = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    edit_area_->grid(Record{{"row", 1},
                            {"column", 1},
                            {"sticky", "nsew"},
                            {"padx", pad(0, 20)},
                            {"pady", pad(6, 10)}});
    make_strip(card);
}

// The three buttons under the list and the panel, of equal width.
void RolesEditor::make_strip(ui::Frame* card) {
    Look& look = ctx_.look();
    auto* strip = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    strip->grid(Record{{"row", 2},
                       {"column", 0},
                       {"columnspan", 2},
                       {"sticky", "ew"},
                       {"padx", 20},
                       {"pady", pad(0, 16)}});
    // Equal weight alone shares out only the spare room; the common uniform group is what keeps
    // the columns equally wide when the captions differ in length.
    for (int c = 0; c < 3; ++c)
        strip->columnconfigure(c, Record{{"weight", 1}, {"uniform", "roles"}});
    // The outer buttons sit flush with the strip's edges and each neighbouring pair is 10 apart:
    // column 0 pads (0, 5), column 1 (5, 5), column 2 (5, 0).
    auto button = [&](int column, const Record& options, std::function<void()> fn) {
        auto* b = strip->make<ui::Button>(options, std::move(fn));
        b->grid(Record{{"row", 0},
                       {"column", column},
                       {"sticky", "ew"},
                       {"padx", pad(column == 0 ? 0 : 5, column == 2 ? 0 : 5)}});
        return b;
    };
    save_btn_ = button(0,
                       Record{{"text", ROLES_SAVE},
                              {"height", 40},
                              {"corner_radius", 12},
                              {"fg_color", COLOR_EMERALD},
                              {"hover_color", COLOR_EMERALD_HOVER},
                              {"font", font_spec(14, true)}},
                       [this] { save(); });
    // The dash is a placeholder: edit() sets the caption, colour and state for the role shown, and
    // remove() decides from the panel whether to reset or delete.
    middle_btn_ = button(1,
                         Record{{"text", "—"},
                                {"height", 40},
                                {"corner_radius", 12},
                                {"fg_color", look._bg()},
                                {"hover_color", look._border()},
                                {"text_color", COLOR_RED}},
                         [this] { remove(); });
    close_btn_ = button(2,
                        Record{{"text", "Bağla"},
                               {"height", 40},
                               {"corner_radius", 12},
                               {"fg_color", look._bg()},
                               {"hover_color", look._border()},
                               {"text_color", look._text()}},
                        [this] { close(); });
}

// Rebuilds the whole list from the store, so a saved, renamed or deleted role shows at once. It
// reads panel_.role for the highlight, so that must be set beforehand; with no role, as for a new
// one, no entry is highlighted.
void RolesEditor::render_list() {
    if (!list_) return;
    Look& look = ctx_.look();
    while (!list_->children().empty()) list_->children().back()->destroy();
    // These entries point at the buttons just destroyed and must not outlive them.
    list_entries_.clear();
    new_btn_ = nullptr;
    for (const Record& r : ctx_.shop_store()->all_roles()) {
        const std::string role = text_of(r);
        const bool shown = panel_.role && *panel_.role == role;
        // The custom mark is added to the caption only; the click handler and list_entries_ keep
        // the plain role name, which is what the store calls need.
        auto* b = list_->make<ui::Button>(
            Record{{"text", is_base(role) ? role : role + ROLES_CUSTOM_MARK},
                   {"anchor", "w"},
                   {"height", 34},
                   {"corner_radius", 8},
                   {"hover_color", look._border()},
                   {"fg_color", shown ? COLOR_EMERALD : std::string("transparent")},
                   {"text_color", shown ? std::string("white") : look._text()}},
            [this, role] { edit(role); });
        b->pack(Record{{"fill", "x"}, {"pady", 1}});
        list_entries_.push_back({role, b});
    }
    new_btn_ = list_->make<ui::Button>(Record{{"text", ROLES_NEW},
                                              {"height", 34},
                                              {"corner_radius", 8},
                                              {"fg_color", COLOR_BLUE}},
                                       [this] { edit(std::nullopt); });
    new_btn_->pack(Record{{"fill", "x"}, {"pady", pad(8, 0)}});
}

// An existing role starts with its stored sections. A new role, or one whose stored list is empty,
// starts with the defaults of `base`.
Texts RolesEditor::starting_ticks(const std::optional<std::string>& role, const std::string& base) {
    if (role) {
        Texts stored = texts_of(ctx_.shop_store()->role_views(*role));
        if (!stored.empty()) return stored;
    }
    return default_sections(ctx_, base);
}

// Shows `role` in the panel, or a blank form for a new one when it is none. Everything is rebuilt
// from the store, so unsaved typing and ticks are lost. Callers inside this class pass a string or
// nullopt, which makes a temporary optional; passing panel_.role itself would hand over a
// reference to the value reset below.
void RolesEditor::edit(const std::optional<std::string>& role) {
    if (!win_) return;
    // Drops the pointers to the old panel's widgets before they are destroyed.
    panel_ = Panel{};
    panel_.role = role;
    render_list();
    while (!edit_area_->children().empty()) edit_area_->children().back()->destroy();
    // Has to be known before make_name_and_base(), which locks the fields by it; that call in turn
    // creates the base choice whose value make_sections() needs on the following line.
    panel_.base = role && is_base(*role);
    make_name_and_base(role);
    make_sections(starting_ticks(role, panel_.base_choice->get()));
    make_notes();

    save_btn_->configure(Record{{"text", role ? ROLES_SAVE : ROLES_CREATE}});
    if (!role)
        middle_btn_->configure(Record{{"text", "—"}, {"state", "disabled"}});
    else
        middle_btn_->configure(Record{{"text", panel_.base ? ROLES_RESET : ROLES_DELETE},
                                      {"text_color", panel_.base ? COLOR_AMBER : COLOR_RED},
                                      {"state", "normal"}});
}

void RolesEditor::make_name_and_base(const std::optional<std::string>& role) {
    Look& look = ctx_.look();
    auto caption = [&](const char* text, const Record& pady) {
        edit_area_
            ->make<ui::Label>(Record{{"text", text},
                                     {"font", font_spec(12)},
                                     {"text_color", look._muted()},
                                     {"wraplength", WRAP},
                                     {"justify", "left"}})
            ->pack(Record{{"anchor", "w"}, {"pady", pady}});
    };
    caption(NAME_CAPTION, 0);
    panel_.name = edit_area_->make<ui::Entry>(Record{{"height", 36},
                                                     {"corner_radius", 10},
                                                     {"fg_color", look._bg()},
                                                     {"border_color", look._border()},
                                                     {"text_color", look._text()}});
    panel_.name->pack(Record{{"fill", "x"}});
    // The text goes in before the entry is disabled, since a disabled Tk entry ignores insertions.
    if (role) panel_.name->insert("0", *role);
    if (panel_.base) panel_.name->configure(Record{{"state", "disabled"}});

    caption(BASE_CAPTION, pad(10, 2));
    panel_.base_choice = edit_area_->make<ui::SegmentedButton>(
        Record{{"values", Record(ROLES)}, {"height", 32}});
    panel_.base_choice->pack(Record{{"fill", "x"}});
    // A new role starts on DEFAULT_ROLE, so its first ticks are that role's sections.
    panel_.base_choice->set(role ? text_of(ctx_.shop_store()->role_base(*role)) : DEFAULT_ROLE);
    if (panel_.base) panel_.base_choice->configure(Record{{"state", "disabled"}});
    caption(SECTIONS_CAPTION, pad(10, 2));
}

void RolesEditor::make_sections(const Texts& ticked) {
    Look& look = ctx_.look();
    auto* box = edit_area_->make<ui::Frame>(Record{{"fg_color", look._bg()}, {"corner_radius", 10}});
    box->pack(Record{{"fill", "x"}});
    int i = 0;
    for (const auto& [view, title] : offered_sections(ctx_)) {
        auto* c = box->make<ui::CheckBox>(Record{{"text", title},
                                                 {"font", font_spec(12)},
                                                 {"checkbox_width", 20},
                                                 {"checkbox_height", 20},
                                                 {"text_color", look._text()}});
        // Fills two columns row by row: the sixth box, i = 5, lands in row 2, column 1.
        c->grid(Record{
            {"row", i / 2}, {"column", i % 2}, {"sticky", "w"}, {"padx", 10}, {"pady", 4}});
        if (std::find(ticked.begin(), ticked.end(), view) != ticked.end()) c->select();
        // Every offered view is kept with its box, ticked or not, because save() reads the final
        // choice from this list.
        panel_.sections.emplace_back(view, c);
        ++i;
    }
}

void RolesEditor::make_notes() {
    Look& look = ctx_.look();
    edit_area_
        ->make<ui::Label>(Record{{"text", ADMIN_ONLY_NOTE},
                                 {"font", font_spec(11)},
                                 {"text_color", look._muted()},
                                 {"wraplength", WRAP},
                                 {"justify", "left"}})
        ->pack(Record{{"anchor", "w"}, {"pady", pad(4, 0)}});
    panel_.message = edit_area_->make<ui::Label>(Record{{"text", ""},
                                                        {"font", font_spec(12)},
                                                        {"text_color", COLOR_RED},
                                                        {"wraplength", WRAP},
                                                        {"justify", "left"}});
    panel_.message->pack(Record{{"anchor", "w"}, {"pady", pad(6, 0)}});
}

// Does nothing while there is no panel, as after forget_widgets(). The label belongs to the
// current panel, so a later edit() wipes the message.
void RolesEditor::show_message(const std::string& text, const std::string& color) {
    if (panel_.message) panel_.message->configure(Record{{"text", text}, {"text_color", color}});
}

// Collects the ticked views, refuses an empty choice, and leaves the rest of the checking to the
// store. On a refusal the panel stays as typed, with the reason under it, so the user can correct
// it and try again.
void RolesEditor::save() {
    if (!win_) return;
    Record views = Record::array();
    for (const auto& [view, box] : panel_.sections)
        if (box->get()) views.push_back(view);
    if (views.empty()) {
        show_message(ROLES_NO_SECTION, COLOR_RED);
        return;
    }
    // A base role goes by its own name rather than the locked entry's text. For other roles the
    // old name is sent beside the typed one, so a rename can be told from a new role, for which
    // the old name is null.
    const std::string name = panel_.base ? *panel_.role : panel_.name->get();
    const Record old_name = panel_.role ? Record(*panel_.role) : Record();
    const Record refusal =
        ctx_.shop_store()->save_role(name, panel_.base_choice->get(), views, old_name);
    if (!refusal.is_null()) {
        show_message(text_of(refusal), COLOR_RED);
        return;
    }
    // The panel is reopened under the name without its outer blanks. The success message must come
    // after edit(), which replaces the message label.
    edit(trim(name));
    show_message(ROLES_SAVED, COLOR_EMERALD);
}

// For a base role this resets it and shows it again as the store now has it; for a custom role it
// deletes it and goes on to the blank form. A new role has nothing to remove.
void RolesEditor::remove() {
    if (!win_ || !panel_.role) return;
    // A copy, because edit() replaces panel_, which owns the original.
    const std::string role = *panel_.role;
    if (panel_.base) {
        ctx_.shop_store()->reset_role(role);
        edit(role);
        return;
    }
    const Record refusal = ctx_.shop_store()->delete_role(role);
    if (!refusal.is_null()) {
        show_message(text_of(refusal), COLOR_RED);
        return;
    }
    edit(std::nullopt);
}

// Runs once, by button, Escape or the window's own close control. closed_ is set before the window
// is destroyed so that the <Destroy> handler leaves self_ alone. `keep` holds the object through
// self_.reset() and the callback, which comes last, when the editor no longer has any widgets.
void RolesEditor::close() {
    if (closed_) return;
    closed_ = true;
    std::shared_ptr<RolesEditor> keep = self_;  // this object ends with the last holder
    if (win_) win_->release_and_destroy();
    forget_widgets();
    self_.reset();
    if (on_close_) on_close_();
}

// Only clears pointers; the widgets are destroyed with the window. It may run twice in one close,
// from the <Destroy> handler and from close(), and the second run changes nothing. The null win_
// then makes edit(), save() and remove() return at once.
void RolesEditor::forget_widgets() {
    win_ = nullptr;
    list_ = nullptr;
    edit_area_ = nullptr;
    card_ = nullptr;
    new_btn_ = save_btn_ = middle_btn_ = close_btn_ = nullptr;
    list_entries_.clear();
    panel_ = Panel{};
}

}  // namespace varokan::app
