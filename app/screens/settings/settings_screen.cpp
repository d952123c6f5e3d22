/*
 * Shows a searchable list of settings pages on the left and the opened page on the right. Building
 * the screen fills the list for the present user and then opens a page; clicks, the search's Enter
 * key and the pages themselves all open through _set_open. That step handles the fiscal lock and
 * the marking, then has the old page and kit replaced by new ones. Savers gathered while a page
 * builds decide whether it gets a save button. While they run, a request to open a page is held
 * back and carried out afterwards.
 */
#include "app/screens/settings/settings_screen.h"

#include <exception>

#include "app/app_context.h"
#include "app/cash_desk/cash_desk.h"
#include "app/edition.h"
#include "app/look/colors.h"
#include "app/kits/settings_kit.h"
#include "app/look/look.h"
#include "app/shell/screen_memory.h"
#include "app/screens/pos/font_spec.h"
#include "app/shell/screen_memory.h"
#include "net/client_store.h"
#include "store/editions.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/theme.h"
#include "ui/option_records.h"

namespace varokan::app {

namespace {

// The search entry and the page list are one width, wide enough for the longest title
// ("Bonus və hədiyyə kartı") beside its icon and for the search's placeholder in full.
constexpr int SETTINGS_LIST_WIDTH = 286;

}  // namespace

SettingsScreen::SettingsScreen(AppContext& ctx) : Screen(ctx) {}
SettingsScreen::~SettingsScreen() = default;

// A key not named here is listed for everybody. The fiscal page needs three things together: an
// admin, a mode from FISCAL_MODES, and either the menu flag or a register in use. The phone app
// page is left out when the store is a link to another computer.
bool settings_page_listed(const std::string& key, const SettingsAudience& who) {
    if (key == "network" || key == "mobile" || key == "wa") return who.admin;
    if (key == "vrmobil")
        return who.admin && (contains(MARKET_LIKE, who.mode) || who.mode == "geyim") &&
               !who.remote;
    if (key == "fiscal")
        return (who.fiscal_menu || who.fiscal_on) && contains(FISCAL_MODES, who.mode) &&
               who.admin;
    return true;
}

// Service users count as admins, and an empty mode counts as market. The store is remote when it
// turns out to be a client link.
SettingsAudience SettingsScreen::audience() const {
    SettingsAudience who;
    who.admin = ctx_._is_admin() || ctx_._is_service();
    who.mode = ctx_.mode().empty() ? "market" : ctx_.mode();
    who.remote = net::client_link(ctx_.shop_store()) != nullptr;
    try {
        // A failed read of this flag must not keep the list from being built, so it counts as off.
        // The fiscal page can still be listed then, through fiscal_on.
        who.fiscal_menu = text_of(ctx_._get_meta("fiscal_menu", "")) == "1";
    } catch (const std::exception&) {
        who.fiscal_menu = false;
    }
    who.fiscal_on = ctx_.desk()._fiscal_on();
    return who;
}

void SettingsScreen::build(ui::Widget* parent) {
    if (!parent) return;
    const Look& look = ctx_.look();
    auto* page = parent->make<ui::Frame>(Record{{"corner_radius", 0}, {"fg_color", "transparent"}});
    page->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}});
    // Only column 1 and row 1 have weight, so extra room goes to the opened page while the list
    // keeps its width.
    page->columnconfigure(1, Record{{"weight", 1}});
    page->rowconfigure(1, Record{{"weight", 1}});
    auto* head = page->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    head->grid(Record{{"row", 0}, {"column", 0}, {"columnspan", 2}, {"sticky", "ew"},
                      {"padx", 28}, {"pady", pad(20, 12)}});
    head->make<ui::Label>(Record{{"text", "Parametrlər"}, {"font", font_spec(26, true)},
                                 {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}});
    head->make<ui::Label>(Record{{"text", "Bölməni soldan seçin — dəyişikliklər \"Yadda saxla\" ilə "
                                          "qeydə alınır"},
                                 {"font", font_spec(13)},
                                 {"text_color", look._muted()}})
        ->pack(Record{{"anchor", "w"}});
    auto* card = page->make<ui::Frame>(Record{{"fg_color", look._card()},
                                              {"corner_radius", 16},
                                              {"border_width", 1},
                                              {"border_color", look._border()}});
    card->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "ns"}, {"padx", pad(28, 18)},
                      {"pady", pad(0, 20)}});
    search = card->make<ui::Entry>(Record{{"height", 36},
                                          {"corner_radius", 10},
                                          {"width", SETTINGS_LIST_WIDTH},
                                          {"placeholder_text", "🔍  Ayar axtar… (məs. «printer»)"},
                                          {"fg_color", look._bg()},
                                          {"border_color", look._border()},
                                          {"text_color", look._text()}});
    search->pack(Record{{"fill", "x"}, {"padx", 10}, {"pady", pad(10, 2)}});
    // The Enter keys are left out because their own binding below already filters through go;
    // their release would filter a second time.
    search->bind("<KeyRelease>", [this](const ui::Event& e) {
        if (e.keysym != "Return" && e.keysym != "KP_Enter") filt(search->get());
        return ui::Flow::Go;
    });
    for (const char* enter : {"<Return>", "<KP_Enter>"})
        search->bind(enter, [this](const ui::Event&) {
            go(search->get());
            return ui::Flow::Break;
        });
    auto* list = card->make<ui::ScrollableFrame>(
        Record{{"width", SETTINGS_LIST_WIDTH}, {"fg_color", "transparent"}});
    list->pack(Record{{"fill", "both"}, {"expand", true}, {"pady", pad(10, 6)}});
    // Has to come before the choice of the first page, which looks the key up in _set_tab_btns,
    // and before mark, which colours the rows held there.
    build_list(list);
    _set_right = page->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    _set_right->grid(Record{{"row", 1}, {"column", 1}, {"sticky", "nsew"}, {"padx", pad(0, 28)},
                            {"pady", pad(0, 20)}});
    _set_right->columnconfigure(0, Record{{"weight", 1}});
    _set_right->rowconfigure(1, Record{{"weight", 1}});
    // The page opened last, unless it is no longer listed or is the fiscal page locked
    // again since (a new session): showing the window asks for no password.
    std::string first = current();
    if (!_set_tab_btns.count(first) || (first == "fiscal" && !ctx_.desk().fiscal_lock_open()))
        first = "biz";
    _set_open(first);
}

// Kept in the context's memory and not in the screen, so it outlasts a rebuild of the screen. The
// reference shows later changes by _set_open; a caller that needs the earlier key must copy it, as
// build does.
const std::string& SettingsScreen::current() const { return ctx_.memory().set_cur; }

// Starts from empty containers, so it can be run again. rows_ keeps headings and tabs together in
// the order shown, a heading being a row with an empty key; filt depends on both.
void SettingsScreen::build_list(ui::Widget* list) {
    _set_tab_btns.clear();
    rows_.clear();
    listed_.clear();
    search_texts_.clear();
    for (const SetTab& tab : ctx_.edition().SET_TABS)
        search_texts_.emplace(tab.key, set_search_text(tab));
    const SettingsAudience who = audience();
    const TextTable& groups = SET_GROUP_OF();
    Texts headed;
    for (const SetTab& tab : ctx_.edition().SET_TABS) {
        if (!settings_page_listed(tab.key, who)) continue;
        // A heading is made at the first listed tab of its group. Tabs of groups A, A, B give
        // heading A, two rows, heading B, one row. As unlisted tabs are skipped above, a group
        // with none listed gets no heading.
        if (const std::string* group = lookup(groups, tab.key); group && !contains(headed, *group)) {
            headed.push_back(*group);
            auto* heading = list->make<ui::Label>(Record{{"text", *group},
                                                         {"font", font_spec(11, true)},
                                                         {"text_color", ctx_.look()._muted()},
                                                         {"anchor", "w"},
                                                         {"height", 22}});
            heading->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", pad(8, 0)}});
            rows_.push_back({"", *group, heading});
        }
        const TabItem item = _set_tab_item(list, tab);
        _set_tab_btns[tab.key] = item;
        const std::string* group = lookup(groups, tab.key);
        rows_.push_back({tab.key, group ? *group : "", item.row});
        listed_.push_back(tab);
    }
}

// Hides and shows rows that already exist, without building any. The answer holds the matching
// keys in list order, which go relies on to open the topmost match.
std::vector<std::string> SettingsScreen::filt(const std::string& query) {
    const Texts words = set_query_words(query);
    std::vector<std::string> kept;
    for (const SetTab& tab : listed_)
        if (set_text_holds(search_texts_[tab.key], words)) kept.push_back(tab.key);
    // A heading stays only while at least one tab of its group matches, so the groups are gathered
    // from the kept tabs first.
    Texts groups;
    for (const ListRow& r : rows_)
        if (!r.key.empty() && contains(kept, r.key) && !contains(groups, r.group))
            groups.push_back(r.group);
    // Every row is taken out before any is put back, because packing appends at the end. Putting
    // back only the missing ones would place them below the rows that had stayed.
    for (const ListRow& r : rows_) r.widget->pack_forget();
    for (const ListRow& r : rows_) {
        const bool stays = r.key.empty() ? contains(groups, r.group) : contains(kept, r.key);
        if (!stays) continue;
        // The packing options are the same as in build_list and _set_tab_item; a change of the
        // spacing there must be made here too, or the list shifts after the first search.
        if (r.key.empty())
            r.widget->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", pad(8, 0)}});
        else
            r.widget->pack(Record{{"fill", "x"}, {"padx", 6}, {"pady", 1}});
    }
    return kept;
}

// Reads the widgets and not the last query: a heading taken out by filt has no geometry manager,
// so its manager name is empty.
Texts SettingsScreen::shown_groups() const {
    Texts out;
    for (const ListRow& r : rows_)
        if (r.key.empty() && !r.widget->manager().empty()) out.push_back(r.group);
    return out;
}

// Leaves the list filtered by the query. With no match the open page stays.
void SettingsScreen::go(const std::string& query) {
    const std::vector<std::string> kept = filt(query);
    if (!kept.empty()) _set_open(kept.front());
}

// Makes one row of the list and hands back the three parts that mark recolours later: the row, its
// icon and its title.
SettingsScreen::TabItem SettingsScreen::_set_tab_item(ui::Widget* list, const SetTab& tab) {
    const Look& look = ctx_.look();
    TabItem item;
    item.row = list->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 11}});
    item.row->pack(Record{{"fill", "x"}, {"padx", 6}, {"pady", 1}});
    item.icon = item.row->make<ui::Label>(Record{{"text", tab.icon},
                                                 {"font", font_spec(15)},
                                                 {"width", 34},
                                                 {"height", 34},
                                                 {"corner_radius", 9},
                                                 {"fg_color", look._bg()}});
    item.icon->pack(Record{{"side", "left"}, {"padx", pad(8, 10)}, {"pady", 6}});
    auto* texts = item.row->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    texts->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    item.title = texts->make<ui::Label>(
        Record{{"text", tab.title}, {"font", font_spec(14)}, {"text_color", look._text()}, {"anchor", "w"}});
    item.title->pack(Record{{"fill", "x"}});
    auto* hint = texts->make<ui::Label>(
        Record{{"text", tab.hint}, {"font", font_spec(11)}, {"text_color", look._muted()}, {"anchor", "w"}});
    hint->pack(Record{{"fill", "x"}});
    // A copy for the click handlers, which run long after the reference to the tab has ended.
    const std::string key = tab.key;
    // The labels cover most of the row and a click goes to the part under the pointer, so each
    // part gets the handler, not just the row.
    for (ui::Widget* part : std::initializer_list<ui::Widget*>{item.row, item.icon, texts, item.title, hint})
        part->bind("<Button-1>", [this, key](const ui::Event&) {
            _set_open(key);
            return ui::Flow::Break;
        });
    return item;
}

// Goes over all the rows, so the row marked before is cleared in the same pass. A key that has no
// row leaves none marked.
void SettingsScreen::mark(const std::string& key) {
    const Look& look = ctx_.look();
    const bool dark = ui::appearance_mode() == "dark";
    Edition::SetMark marked{dark ? "#173726" : "#dcfce7", dark ? "#1f4a32" : "#bbf7d0"};
    // An edition with its own colours replaces both of the defaults chosen above for the dark or
    // light appearance.
    if (ctx_.edition()._set_mark) marked = ctx_.edition()._set_mark(look);
    for (auto& [k, item] : _set_tab_btns) {
        const bool on = k == key;
        // The row's present colour tells whether it was marked, so this has to be read before the
        // colour is set below. Unmarked rows must therefore stay exactly "transparent".
        const bool was = text_of(item.row->cget("fg_color")) != "transparent";
        item.row->configure(Record{{"fg_color", on ? marked.row : "transparent"}});
        // The row's see-through parts (its text column, the hint) take the new colour.
        if (on != was) item.row->redraw_tree();
        item.icon->configure(Record{{"fg_color", on ? marked.icon : look._bg()}});
        item.title->configure(Record{{"font", font_spec(14, on)},
                                     {"text_color", on ? look._accent() : look._text()}});
    }
}

void SettingsScreen::_set_open(const std::string& requested) {
    // A page asking for itself afresh passes its own key, which ends with the page.
    const std::string key = requested;
    // Tested before the fiscal lock, so a held-back request asks for the password only when it is
    // really opened. If several requests come during one save, the last one wins.
    if (saving_) {
        // A saver asked for its page afresh: the page and its savers stay until the save
        // is over, then the page is built.
        open_after_save_ = key;
        return;
    }
    // A refused unlock returns before anything has changed: the open page, its mark and the
    // remembered key all stay.
    if (key == "fiscal" && !ctx_.desk()._fiscal_unlock()) return;
    ctx_.memory().set_cur = key;
    mark(key);
    // The lambda refers to the local key, so _timed_build must run it before it returns.
    ctx_._timed_build("set:" + key, [&] { _set_open_body(key); });
}

// Searches to the end so that the last usable entry wins; an entry with an empty factory is passed
// over and does not hide an earlier one. The pointer leads into the edition's own list. Null means
// that no page is built for the key.
const SettingsPageFactory* SettingsScreen::page_factory(const std::string& key) const {
    const SettingsPageFactory* found = nullptr;
    for (const SettingsPageRoute& route : ctx_.edition().SET_PAGES)
        if (route.key == key && route.make) found = &route.make;  // a later entry replaces
    return found;
}

void SettingsScreen::_set_open_body(const std::string& key) {
    if (!_set_right) return;
    const Look& look = ctx_.look();
    // The page before and its kit stay until the next opening: the callback of theirs
    // that asked for this opening is still running.
    retired_page_ = std::move(page_);
    // A page holds a reference to its kit. Moving the page first ends the previously retired page
    // before its kit goes, so this order must be kept.
    retired_kit_ = std::move(kit_);
    // Each destroy takes the child out of the list (and ends the object).
    while (!_set_right->children().empty()) _set_right->children().back()->destroy();
    // Made before the page, whose environment refers to it. Being new, it starts without the
    // savers of the page before.
    kit_ = std::make_unique<SettingsPageKit>(*_set_right, ctx_.look(), ctx_.dialogs());
    // Stays null for a key that has no tab; the heading then shows the key itself.
    const SetTab* tab = nullptr;
    for (const SetTab& t : ctx_.edition().SET_TABS)
        if (t.key == key && !tab) tab = &t;
    auto* head = _set_right->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    head->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"pady", pad(0, 12)}});
    auto* titles = head->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    titles->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    titles->make<ui::Label>(Record{{"text", tab ? tab->icon + "  " + tab->title : key},
                                   {"font", font_spec(20, true)},
                                   {"text_color", look._text()},
                                   {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}});
    titles->make<ui::Label>(Record{{"text", set_desc(ctx_.edition().SET_DESC, key)},
                                   {"font", font_spec(12)},
                                   {"text_color", look._muted()},
                                   {"wraplength", 600},
                                   {"justify", "left"},
                                   {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}, {"pady", pad(2, 0)}});
    auto* body = _set_right->make<ui::ScrollableFrame>(Record{{"fg_color", "transparent"}});
    body->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "nsew"}});
    // Weight alone shares out just the spare room; the common uniform group is what keeps the two
    // columns equally wide whatever the cards hold.
    body->columnconfigure(0, Record{{"weight", 1}, {"uniform", "setc"}});
    body->columnconfigure(1, Record{{"weight", 1}, {"uniform", "setc"}});
    if (const SettingsPageFactory* make = page_factory(key)) {
        // The page is stored in page_ before it builds, and its opener leads back to _set_open, so
        // a page asking for itself passes the same checks as a click.
        page_ = (*make)(SettingsPage::Env{ctx_, *kit_, key,
                                          [this](const std::string& k) { _set_open(k); }});
        page_->build(body);
    } else {
        body->make<ui::Label>(Record{{"text", "Bu bölmə hazırlanır — tezliklə burada olacaq."},
                                     {"font", font_spec(14)},
                                     {"text_color", look._muted()}})
            ->grid(Record{{"row", 0}, {"column", 0}, {"columnspan", 2}, {"sticky", "w"},
                          {"pady", 22}});
    }
    // Has to be last: only after build has run is it known whether the page registered any savers.
    build_save_line(head, titles);
}

// The message and the button are packed before the titles although they are made later. The titles
// expand, so packed first they would take the room that the right side needs.
void SettingsScreen::build_save_line(ui::Widget* head, ui::Widget* titles) {
    auto* msg = head->make<ui::Label>(Record{{"text", ""},
                                            {"font", font_spec(12, true)},
                                            {"text_color", COLOR_EMERALD},
                                            {"wraplength", 320},
                                            {"justify", "right"}});
    // Set before the early return below, so the kit has its message line on pages without a save
    // button too.
    kit_->_set_msg = WidgetRef{msg, msg->path()};
    if (kit_->_set_savers.empty()) {
        msg->configure(Record{{"text", "Dəyişikliklər dərhal tətbiq olunur"},
                              {"text_color", ctx_.look()._muted()},
                              {"font", font_spec(12)}});
        msg->pack(Record{{"side", "right"}, {"before", titles->outer()}});
        return;
    }
    head->make<ui::Button>(Record{{"text", "✓  Yadda saxla"},
                                  {"width", 150},
                                  {"height", 42},
                                  {"corner_radius", 12},
                                  {"font", font_spec(14, true)},
                                  {"fg_color", COLOR_EMERALD},
                                  {"hover_color", COLOR_EMERALD_HOVER}},
                           [this] { _set_save(); })
        ->pack(Record{{"side", "right"}, {"before", titles->outer()}});
    // Comes after the button in the packing order, so it stands to the button's left.
    msg->pack(Record{{"side", "right"}, {"padx", 12}, {"before", titles->outer()}});
}

// Does nothing before a page has been opened, or when a save is already running. A saver that
// calls reopen ends up in _set_open, which only notes the key while saving_ is set; the page is
// then rebuilt here, once the savers have finished.
void SettingsScreen::_set_save() {
    if (!kit_ || saving_) return;
    saving_ = true;
    // Drops a request left behind by an earlier save that ended in an exception.
    open_after_save_.reset();
    try {
        kit_->_set_save();
    } catch (...) {
        // The flag must be cleared on this way out too; left set, it would turn every later
        // opening into a request that nobody carries out, and block further saves.
        saving_ = false;
        throw;
    }
    saving_ = false;
    if (open_after_save_) {
        // Copied out before the reset, which destroys the stored key. saving_ is already false
        // here, otherwise _set_open would just hold the request back again.
        const std::string key = *open_after_save_;
        open_after_save_.reset();
        _set_open(key);
    }
}

}  // namespace varokan::app
