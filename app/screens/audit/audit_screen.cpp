// The audit journal page: its layout, filters, refresh and detail box.
#include "app/screens/audit/audit_screen.h"

#include "app/dialogs/dialogs_service.h"
#include "app/kits/menu_width.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/option_records.h"
#include "ui/tcl.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

constexpr int SEARCH_DELAY_MS = 300;

const ColumnDefs& audit_columns() {
    // The order here is the order of the values audit_row puts in a row, and the detail box reads
    // them by index. Moving a column means changing all three places together.
    static const ColumnDefs cols{{"t", "Vaxt", 130, "w", false},
                                 {"u", "İstifadəçi", 160, "w", false},
                                 {"a", "Əməliyyat", 230, "w", false},
                                 {"d", "Təfərrüat", 520, "w", true}};
    return cols;
}

Record menu_options(const Texts& values, const std::string& var, int width) {
    return Record{{"values", values},
                  {"variable", var},
                  {"width", width},
                  {"height", 40},
                  {"corner_radius", 12}};
}

}  // namespace

// Callbacks hold the same shared cell, so clearing it tells those still waiting that the page is
// gone.
AuditScreen::~AuditScreen() { *self_ = nullptr; }

// The callback keeps its own share of the cell instead of the page's address. The cell therefore
// outlives the page, and the test happens when the callback runs, not when it is made.
ui::Callback AuditScreen::while_alive(std::function<void(AuditScreen&)> fn) {
    return [self = self_, fn = std::move(fn)] {
        if (*self) fn(**self);
    };
}

// The order of the steps matters: the refresh reads the filter variables and fills the table, so
// both must exist by then. While the filters are being built aud_tree is still null, and a refresh
// coming that early returns at once.
void AuditScreen::build(ui::Widget* parent) {
    if (!parent) return;
    auto* page = parent->make<ui::Frame>(transparent());
    page->grid(Record{{"row", 0},
                      {"column", 0},
                      {"sticky", "nsew"},
                      {"padx", 20},
                      {"pady", Record::array({14, 16})}});
    page->columnconfigure(0, Record{{"weight", 1}});
    // Only row 2, the table's card, has a weight, so it takes the spare height while the header
    // and the filters keep theirs.
    page->rowconfigure(2, Record{{"weight", 1}});
    build_header(page);
    build_filters(page);
    build_table(page);
    // A record that cannot be read is reported as a callback's error is, and the page stays,
    // its table and line empty.
    ui::Tk::get().run_guarded("audit", [this] { _audit_refresh(); });
}

void AuditScreen::build_header(ui::Widget* page) {
    Look& look = ctx_.look();
    auto* head = page->make<ui::Frame>(transparent());
    head->grid(
        Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"pady", Record::array({0, 8})}});
    head->make<ui::Label>(Record{{"text", "Hərəkət jurnalı"},
                                 {"font", font_spec(22, true)},
                                 {"text_color", look._text()}})
        ->pack(Record{{"side", "left"}});
    head->make<ui::Label>(
            Record{{"text", "  kim, nə vaxt, nəyi dəyişdi — son 7 gün saxlanılır, dəyişdirilmir"},
                   {"font", font_spec(12)},
                   {"text_color", look._muted()}})
        ->pack(Record{{"side", "left"}, {"padx", Record::array({8, 0})}});
}

ui::OptionMenu* AuditScreen::filter_menu(ui::Widget* bar, std::unique_ptr<ui::Variable>& var,
                                         const Texts& values, int width) {
    // The variable must exist before the menu, which is given its name. It starts at the first
    // value, so `values` must not be empty; each caller puts a fixed entry first, today for the
    // period and the "all" entry for the others.
    var = std::make_unique<ui::Variable>(values.front());
    // A choice refreshes the list at once; the value chosen is read back from the variable.
    // The widths given are the least: a longer choice widens its menu rather than being cut.
    const int room = menu_width(values, font_spec(13), bar->scaling(), width);
    return bar->make<ui::OptionMenu>(menu_options(values, var->name(), room),
                                     [refresh = while_alive([](AuditScreen& s) {
                                          s._audit_refresh();
                                      })](const std::string&) { refresh(); });
}

void AuditScreen::build_filters(ui::Widget* page) {
    Look& look = ctx_.look();
    auto* bar = page->make<ui::Frame>(transparent());
    bar->grid(
        Record{{"row", 1}, {"column", 0}, {"sticky", "ew"}, {"pady", Record::array({0, 10})}});

    aud_q = bar->make<ui::Entry>(Record{{"placeholder_text", "Axtar (məhsul, çek №, ad)..."},
                                        {"height", 40},
                                        {"corner_radius", 12},
                                        {"fg_color", look._card()},
                                        {"border_color", look._border()},
                                        {"text_color", look._text()}});
    aud_q->bind("<KeyRelease>", [this](const ui::Event&) {
        // The refresh comes due after the key event has ended and the page may be left in between,
        // so it goes through while_alive and not through a plain `this`.
        ctx_.tables()._debounced("audit", while_alive([](AuditScreen& s) { s._audit_refresh(); }),
                                 SEARCH_DELAY_MS);
        return ui::Flow::Go;
    });

    StoreInterface* store = ctx_.shop_store();
    // The list is kept because a refresh gets only the label from the menu and looks its day up
    // here. The menu and this list must come from the same call, or a label would not find its
    // day.
    _aud_days = audit_periods(local_today());
    Texts periods;
    for (const AuditPeriod& p : _aud_days) periods.push_back(p.label);
    // A store that refuses a list (a server that does not let this user read the journal)
    // is reported as a callback's error is; the page stands with the menus' first entries.
    Texts actions{AUDIT_ALL_ACTIONS};
    // Starts as an empty array so that audit_users still gives its "all users" entry when there is
    // no store or the call fails.
    Record listed_users = Record::array();
    if (store) {
        ui::Tk& tk = ui::Tk::get();
        // The two lists are read under separate guards, so a failure in reading the actions does
        // not stop the users from being read.
        tk.run_guarded("audit", [&] {
            for (const Record& a : store->audit_actions()) actions.push_back(text_of(a));
        });
        tk.run_guarded("audit", [&] { listed_users = store->list_users(); });
    }
    _aud_users = audit_users(listed_users);
    Texts users;
    for (const AuditUser& u : _aud_users) users.push_back(u.label);

    period_menu = filter_menu(bar, aud_period, periods, 140);
    action_menu = filter_menu(bar, aud_action, actions, 210);
    user_menu = filter_menu(bar, aud_user, users, 190);
    // The entry takes the width the menus leave: the menus are packed first from the right.
    user_menu->pack(Record{{"side", "right"}});
    action_menu->pack(Record{{"side", "right"}, {"padx", Record::array({0, 10})}});
    period_menu->pack(Record{{"side", "right"}, {"padx", Record::array({0, 10})}});
    aud_q->pack(Record{
        {"side", "left"}, {"fill", "x"}, {"expand", true}, {"padx", Record::array({0, 10})}});
}

void AuditScreen::build_table(ui::Widget* page) {
    Look& look = ctx_.look();
    auto* card = page->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 14}});
    card->grid(Record{{"row", 2}, {"column", 0}, {"sticky", "nsew"}});
    card->columnconfigure(0, Record{{"weight", 1}});
    card->rowconfigure(0, Record{{"weight", 1}});

    auto [frame, tree] = ctx_.tables()._fast_table(card, audit_columns());
    aud_tree = tree;
    frame->grid(Record{{"row", 0},
                       {"column", 0},
                       {"sticky", "nsew"},
                       {"padx", 14},
                       {"pady", Record::array({14, 4})}});
    const auto detail = [this](const ui::Event&) {
        _audit_detail();
        return ui::Flow::Go;
    };
    tree->bind("<Double-Button-1>", detail);
    tree->bind("<Return>", detail);

    aud_info = card->make<ui::Label>(Record{
        {"text", ""}, {"font", font_spec(12)}, {"text_color", look._muted()}, {"anchor", "w"}});
    aud_info->grid(Record{{"row", 1},
                          {"column", 0},
                          {"sticky", "w"},
                          {"padx", Record::array({16, 0})},
                          {"pady", Record::array({0, 10})}});
}

// The whole label is compared with the built list instead of cutting the login out of its text,
// since a full name may hold brackets too. "Full Name (kassa1)" gives "kassa1"; the "all" entry
// has no login and falls through to null.
Record AuditScreen::chosen_login() const {
    const std::string label = aud_user->get();
    for (const AuditUser& u : _aud_users)
        if (u.label == label && u.login) return *u.login;
    return nullptr;
}

void AuditScreen::_audit_refresh() {
    if (!aud_tree || !ui::window_exists(aud_tree->path())) return;
    StoreInterface* store = ctx_.shop_store();
    if (!store) return;
    // The day comes from the list made at the build, the open range from the present date. On a
    // page built on 10 March and refreshed on 11 March, "Bu gün" still asks for 10 March, while
    // "Bütün 7 gün" starts at 5 March.
    const std::optional<Day> day = audit_period_day(_aud_days, aud_period->get());
    const AuditRange range = audit_range(day, local_today());
    const std::string action = aud_action->get();
    const std::string q = trim(aud_q->get());
    // Null stands for a filter that is not set: a blank search, or an action starting with
    // "Bütün", as AUDIT_ALL_ACTIONS does. The test with position 0 looks at the start of the text
    // only.
    const Record records =
        store->list_audit(range.start, range.end, q.empty() ? Record(nullptr) : Record(q),
                          action.rfind("Bütün", 0) == 0 ? Record(nullptr) : Record(action),
                          chosen_login(), AUDIT_LIMIT);
    // All rows are made before the table is touched, because audit_row throws on a time it cannot
    // read. The old rows and the old count then stay on screen together.
    std::vector<TableRow> rows;
    rows.reserve(records.size());
    // The size before the push is the record's position, 0 for the first. A chosen day makes the
    // rows show the clock time alone; the seven-day list needs the date as well.
    for (const Record& rec : records) rows.push_back(audit_row(rec, rows.size(), day.has_value()));
    TableKit::_tree_fill(*aud_tree, rows);
    aud_info->configure(Record{{"text", audit_info(rows.size())}});
}

void AuditScreen::_audit_detail() {
    if (!aud_tree) return;
    const std::string sel = aud_tree->focus_item();
    if (sel.empty()) return;
    // The box is filled from the row's shown values, not from the store, so the details appear
    // with line breaks already turned into spaces. The size test protects the direct read of the
    // action at index 2.
    const Texts v = aud_tree->values(sel);
    if (v.size() < 4) return;
    ctx_.dialogs().info(v[2], audit_detail_text(v));
}

}  // namespace varokan::app
