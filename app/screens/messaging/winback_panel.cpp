/*
 * Shows the customers worth winning back in two tabs, lapsed ones and bonus holders, and sends
 * them messages singly or in turn. `switch_mode` swaps the filters and the table for the chosen
 * tab, then `fill` asks the store anew and rebuilds the shared state: `listed` holds the
 * customers, `rows` maps an id to its index there, and `due` holds the indices still to be written
 * to. These three belong together and are valid until the next refill. The sends go through
 * `_wb_send`, and a successful one ends in `fill`, which moves the turn on.
 */
#include "app/screens/messaging/winback_panel.h"

#include <chrono>
#include <exception>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/messaging/winback_message.h"
#include "app/screens/messaging/winback_rows.h"
#include "app/screens/messaging/winback_settings.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/receipt/whatsapp.h"
#include "app/screens/reservations/window_frame.h"
#include "store/clock.h"
#include "store/money.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"
#include "ui/segmented_button.h"
#include "ui/window.h"

namespace varokan::app {

using namespace winback;

namespace {

constexpr int SIDE = 18;
const char* const EXPORT_TITLE = "Excel";

// A setting stored as empty text counts as not set and gives `otherwise`.
std::string meta_text(AppContext& ctx, const std::string& key, const std::string& otherwise) {
    const std::string v = text_of(ctx._get_meta(key, ""));
    return v.empty() ? otherwise : v;
}

void put_entry(ui::Entry* e, const std::string& text) {
    e->erase("0", "end");
    e->insert("0", text);
}

}  // namespace

// Weak, so that remembering the panel here does not prolong its life.
std::weak_ptr<WinbackPanel> WinbackPanel::last;

void _winback_panel(AppContext& ctx) { WinbackPanel::open(ctx); }

std::shared_ptr<WinbackPanel> WinbackPanel::open(AppContext& ctx) {
    std::shared_ptr<WinbackPanel> p(new WinbackPanel(ctx));
    // The panel owns itself while its window is open. `_winback_panel` drops the returned pointer
    // at once, and the callbacks hold a plain `this`, so without this line they would point at a
    // destroyed panel.
    p->self_ = p;
    last = p;
    p->build();
    return p;
}

void WinbackPanel::build() {
    // Read once, for the wording of the button and the tip. `handover_for` asks again at each
    // send, so a setting changed meanwhile affects the sending but not these texts.
    wa = _wa_on(ctx_);
    const WindowFrame f = open_window_frame(ctx_, "Müştəriləri geri qaytar", 16);
    win = f.win;
    header(f.card);
    filters(f.card);
    Look& look = ctx_.look();
    // The buttons go in first from the bottom, so that they keep their place in a short window.
    buttons(f.card);
    stats_l = f.card->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(12)}, {"text_color", look._muted()},
                                             {"justify", "left"}, {"anchor", "w"}});
    stats_l->pack(Record{{"fill", "x"}, {"padx", SIDE}, {"pady", Record::array({4, 0})}});
    res_l = f.card->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(12, true)}, {"text_color", COLOR_EMERALD},
                                           {"justify", "left"}, {"anchor", "w"}});
    res_l->pack(Record{{"fill", "x"}, {"padx", SIDE}});
    // An empty holder: `build_table` puts the current tab's table into it and replaces that table
    // at a tab change.
    tbl = f.card->make<ui::Frame>(Record{{"fg_color", look._bg()}, {"corner_radius", 12}});
    tbl->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", SIDE}, {"pady", 8}});
    // Must come after all the parts above: it reads the tab and the filters, builds into `tbl`,
    // and its `fill` writes to `stats_l`, `res_l` and `nxt`.
    switch_mode();
    DialogKit::_center_dialog(win, WIDTH, HEIGHT);
    win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
    win->protocol_close([this] { close(); });
    grab_after(win, GRAB_MS);
}

void WinbackPanel::header(ui::Widget* card) {
    auto* head = card->make<ui::Frame>(TRANSPARENT);
    head->pack(Record{{"fill", "x"}, {"padx", SIDE}, {"pady", Record::array({16, 4})}});
    head->make<ui::Label>(Record{{"text", "🔔  Müştəriləri geri qaytar"}, {"font", font_spec(20, true)},
                                 {"text_color", ctx_.look()._text()}})
        ->pack(Record{{"side", "left"}});
    tab = head->make<ui::SegmentedButton>(Record{{"values", Texts{LAPSED_TAB, BONUS_TAB}}},
                                          [this](const std::string&) { switch_mode(); });
    tab->set(LAPSED_TAB);
    tab->pack(Record{{"side", "right"}});
}

// Creates the filters of both tabs but packs just the row that holds them; `switch_mode` packs the
// ones the current tab needs. The start values are those the last refills saved in meta, with 45
// days and a bonus of 1 when nothing was saved.
void WinbackPanel::filters(ui::Widget* card) {
    Look& look = ctx_.look();
    auto* row = card->make<ui::Frame>(TRANSPARENT);
    row->pack(Record{{"fill", "x"}, {"padx", SIDE}, {"pady", Record::array({6, 2})}});
    per_l = row->make<ui::Label>(Record{{"text", "Gəlməyib:"}, {"font", font_spec(13)}, {"text_color", look._text()}});
    per_b = row->make<ui::SegmentedButton>(Record{{"values", periods()}}, [this](const std::string&) { fill(); });
    per_b->set(start_period(text_of(ctx_._get_meta("winback_period", ""))));
    own = row->make<ui::Entry>(Record{{"width", 70}, {"justify", "center"}, {"placeholder_text", "gün"}});
    put_entry(own, meta_text(ctx_, "winback_own", "45"));
    own_l = row->make<ui::Label>(Record{{"text", "gün"}, {"font", font_spec(12)}, {"text_color", look._muted()}});
    minb_l = row->make<ui::Label>(
        Record{{"text", "Bonusu ən azı (₼):"}, {"font", font_spec(13)}, {"text_color", look._text()}});
    minb = row->make<ui::Entry>(Record{{"width", 70}, {"justify", "center"}});
    put_entry(minb, meta_text(ctx_, "bonus_min", "1"));
    own->bind("<Return>", [this](const ui::Event&) {
        fill();
        return ui::Flow::Go;
    });
    own->bind("<FocusOut>", [this](const ui::Event&) {
        // The days typed here count only for the own period, so with a preset chosen, leaving the
        // field needs no new query. `win` is checked first because the field also loses focus
        // while the window goes away.
        if (win && per_b->get() == OWN_PERIOD) fill();
        return ui::Flow::Go;
    }, true);
    // The minimum has no such condition, as it is the bonus tab's one filter; `fill` itself turns
    // away a call made during closing.
    for (const char* seq : {"<Return>", "<FocusOut>"})
        minb->bind(seq, [this](const ui::Event&) {
            fill();
            return ui::Flow::Go;
        }, true);
}

void WinbackPanel::buttons(ui::Widget* card) {
    Look& look = ctx_.look();
    auto* bar = card->make<ui::Frame>(TRANSPARENT);
    bar->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", SIDE}, {"pady", Record::array({4, 16})}});
    // The text is provisional: `fill` replaces it with one made from the number of customers due,
    // and disables the button when there are none.
    nxt = bar->make<ui::Button>(Record{{"text", "▶  Növbəti"}, {"height", 42}, {"corner_radius", 12},
                                       {"fg_color", WA_GREEN}, {"hover_color", WA_GREEN_HOVER},
                                       {"font", font_spec(14, true)}},
                                [this] { send_next(); });
    nxt->pack(Record{{"side", "left"}});
    const Record plain{{"height", 42}, {"corner_radius", 12}, {"fg_color", look._bg()},
                       {"hover_color", look._border()}, {"text_color", look._text()}};
    // A width of 0 leaves the option out, so the button keeps its default width. Each call works
    // on its own copy of the shared look.
    auto button = [&](const std::string& text, ui::Callback run, int width = 0) {
        Record kw = plain;
        kw["text"] = text;
        if (width) kw["width"] = width;
        return bar->make<ui::Button>(kw, std::move(run));
    };
    sel_btn = button(wa ? "📱  Seçilənə göndər" : "📋  Seçilənin mətnini köçür", [this] { send_sel(); });
    sel_btn->pack(Record{{"side", "left"}, {"padx", 8}});
    button("📥  Excel-ə", [this] { export_list(); }, 110)->pack(Record{{"side", "left"}});
    button("⚙  Mətn və endirim", [this] { WinbackSettings::open(ctx_, win); })
        ->pack(Record{{"side", "left"}, {"padx", 8}});
    button("Bağla", [this] { close(); }, 90)->pack(Record{{"side", "right"}});
    const std::string tip =
        wa ? "\"Növbəti\" — mesaj getməmiş növbəti müştərinin WhatsApp-ı açılır, orada Enter basın."
           : "\"Növbəti\" — WhatsApp Servis bölməsində açılmayıb: mesajın mətni köçürülür, SMS-ə yapışdırın.";
    hint = bar->make<ui::Label>(Record{{"text", tip}, {"font", font_spec(11)}, {"text_color", look._muted()},
                                       {"wraplength", 250}, {"justify", "left"}});
    hint->pack(Record{{"side", "left"}, {"padx", 4}});
}

// These words go to `_wb_send` and decide which template, mark and audit text are used, so
// "lapsed" must stay spelled as it is in the message code.
std::string WinbackPanel::kind() const { return tab->get() == LAPSED_TAB ? "lapsed" : "bonus"; }

long WinbackPanel::days_val() const { return period_days(per_b->get(), own->get()); }

// Everything is unpacked first and the tab's filters are then packed in reading order, since the
// order of packing sets their places from left to right. The table is built anew because the two
// tabs have different columns, and it must exist before `fill` writes rows into it.
void WinbackPanel::switch_mode() {
    for (ui::Widget* w : std::initializer_list<ui::Widget*>{per_l, per_b, own, own_l, minb_l, minb}) w->pack_forget();
    if (tab->get() == LAPSED_TAB) {
        per_l->pack(Record{{"side", "left"}, {"padx", Record::array({0, 8})}});
        per_b->pack(Record{{"side", "left"}});
        own->pack(Record{{"side", "left"}, {"padx", Record::array({8, 4})}});
        own_l->pack(Record{{"side", "left"}});
        build_table(lapsed_columns());
    } else {
        minb_l->pack(Record{{"side", "left"}, {"padx", Record::array({0, 8})}});
        minb->pack(Record{{"side", "left"}});
        build_table(bonus_columns());
    }
    fill();
}

void WinbackPanel::build_table(const ColumnDefs& cols) {
    // Null on the first call. From here until the end of the method `frame` and `tree` still point
    // at the destroyed table, so nothing in between may use them.
    if (frame) frame->destroy();
    auto [holder, table] = ctx_.tables()._fast_table(tbl, cols, "browse");
    holder->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 6}, {"pady", 6}});
    // Tags belong to one table widget, so their colours have to be set again for each new table.
    table->call("tag", {"configure", "risk", "-foreground", COLOR_AMBER});
    table->call("tag", {"configure", "lost", "-foreground", COLOR_RED});
    table->call("tag", {"configure", "back", "-foreground", COLOR_EMERALD});
    ListTable* t = table;
    table->bind("<Double-1>", [this, t](const ui::Event& e) {
        // Only a row's cell sends: a double click on the headings or below the rows does nothing.
        if (t->identify("region", e.x, e.y) != "cell") return ui::Flow::Go;
        send_sel();
        return ui::Flow::Break;
    });
    frame = holder;
    tree = table;
}

// Asks the store for customers absent for the chosen days and fills `listed`, `rows` and `due` in
// step with the returned table rows. Requires an open store, which `fill` has checked.
std::vector<TableRow> WinbackPanel::fill_lapsed() {
    StoreInterface& store = *ctx_.shop_store();
    const long d = days_val();
    // Saved at every refill, so the panel opens next time with the period used last.
    ctx_._set_meta("winback_period", per_b->get());
    // With a preset chosen, `d` is the preset's length; saving it would overwrite the customer's
    // own number of days kept for the field.
    if (per_b->get() == OWN_PERIOD) ctx_._set_meta("winback_own", std::to_string(d));
    Record res = store.lapsed_customers(static_cast<int64_t>(d));
    // An answer without a list becomes an empty array, so the loop and the later index checks need
    // no special case.
    listed = res["rows"].is_array() ? std::move(res["rows"]) : Record::array();
    std::vector<TableRow> table;
    table.reserve(listed.size());
    for (size_t i = 0; i < listed.size(); ++i) {
        const Record& c = listed[i];
        // An index, not a pointer, because `listed` is replaced at each refill. If an id came
        // twice, the later row would win.
        rows[field(c, "id")] = i;
        const std::string sent = field(c, "sent");
        // The store marks the returns with the list; asked one by one only when it did not.
        const Record& marked = member(c, "back");
        // A customer without a sent message can't have come back because of one, so the store
        // isn't asked about them.
        const bool back = !sent.empty() && (marked.is_boolean() ? marked.get<bool>()
                                                                 : truth_of(store.came_back(member(c, "id"), sent)));
        table.push_back(lapsed_row(c, msg_state(sent, back)));
    }
    stats_l->configure(Record{{"text", lapsed_stats(d, res)}});
    due = lapsed_due(listed);
    return table;
}

std::vector<TableRow> WinbackPanel::fill_bonus() {
    StoreInterface& store = *ctx_.shop_store();
    // The number in use comes from `bonus_minimum`, not straight from the field, and that number
    // is what gets saved for the next opening.
    const double mb = bonus_minimum(minb->get());
    ctx_._set_meta("bonus_min", short_money(mb));
    listed = store.bonus_holders(mb);
    if (!listed.is_array()) listed = Record::array();
    std::vector<TableRow> table;
    table.reserve(listed.size());
    for (size_t i = 0; i < listed.size(); ++i) {
        rows[field(listed[i], "id")] = i;
        table.push_back(bonus_row(listed[i]));
    }
    stats_l->configure(Record{{"text", bonus_stats(listed)}});
    // The cutoff is this moment less BONUS_REMIND_DAYS times 24 hours, to the second, not the
    // start of a day.
    due = bonus_due(listed, iso_seconds(now() - std::chrono::hours(24 * BONUS_REMIND_DAYS)));
    return table;
}

// Gives a null record for an id that isn't listed, such as the empty id of a table without focus.
// The reference points into `listed` and ends with the next refill, so a caller that goes on to
// send takes a copy.
const Record& WinbackPanel::listed_customer(const std::string& cid) const {
    static const Record none;
    const auto it = rows.find(cid);
    return it == rows.end() || it->second >= listed.size() ? none : listed[it->second];
}

void WinbackPanel::fill() {
    // Nothing once closing began: leaving a field as the window goes asks for a refill.
    if (!win) return;
    // Cleared before the store is checked: without a store the old rows stay on screen, but with
    // no indices behind them both send buttons do nothing.
    rows.clear();
    due.clear();
    if (!ctx_.shop_store()) return;
    // Both calls also refresh the statistics line and rebuild `rows` and `due`, which the lines
    // below depend on.
    const std::vector<TableRow> table = kind() == "lapsed" ? fill_lapsed() : fill_bonus();
    TableKit::_tree_fill(*tree, table);
    // The results count from the first day of the current month, whatever period is chosen in the
    // filter.
    const Record stats = ctx_.shop_store()->winback_stats(iso_text(month_start(local_today())));
    res_l->configure(Record{{"text", results_line(stats, kind())}});
    nxt->configure(Record{{"text", next_text(due.size())}, {"state", due.empty() ? "disabled" : "normal"}});
}

void WinbackPanel::send(const Record& c) {
    // A message that was not handed over changed nothing in the store, so the table stays as it
    // is. After a successful one the refill shows the new mark and works out who is next.
    if (_wb_send(ctx_, kind(), c, win)) fill();
}

void WinbackPanel::send_sel() {
    // The focused row; the selected one when a refill took the focus mark away.
    std::string iid = tree->focus_item();
    // An id that isn't in `rows` counts as no focus, which also covers the empty one.
    if (!rows.count(iid) && !tree->selection().empty()) iid = tree->selection().front();
    // A copy, because a refill before the sending ends would replace `listed` underneath a
    // reference.
    const Record c = listed_customer(iid);
    if (c.is_null()) return;
    // Asks just about a repeat; a first message goes out without a question.
    if (!field(c, "sent").empty() &&
        !ctx_.dialogs().over(win).ask_yes_no("Mesaj", field(c, "name") + " — artıq göndərilib. Yenidən?"))
        return;
    send(c);
}

void WinbackPanel::send_next() {
    // The index is checked against the present list before use, so an entry that doesn't fit it
    // sends nothing.
    if (due.empty() || due.front() >= listed.size()) return;
    // Takes the front without removing it: the refill after a successful send builds `due` anew.
    // The copy is needed for the same reason as in `send_sel`.
    send(Record(listed[due.front()]));
}

void WinbackPanel::export_list() {
    // Taken from the same column sets that `switch_mode` gives the table, so headings and cells
    // line up.
    const Texts headings = export_headings(kind() == "lapsed" ? lapsed_columns() : bonus_columns());
    // The cells as the table shows them, the group marks as words.
    std::vector<Cells> shown;
    // Read from the table rather than from `listed`, so the file follows the rows and their order
    // as displayed.
    for (const std::string& iid : tree->items()) {
        Cells cells;
        for (const std::string& v : tree->values(iid)) cells.push_back(export_mark(v));
        shown.push_back(std::move(cells));
    }
    // An empty table ends here, before a file name is asked for.
    if (shown.empty()) return;
    TableDialogs& boxes = ctx_.tables().dialogs();
    ui::FileDialog dialog;
    dialog.parent = win;
    dialog.defaultextension = ".xlsx";
    dialog.initialfile = export_file_name(tab->get(), format_local(now(), "%Y%m%d"));
    dialog.filetypes = {{"Excel faylı", {".xlsx"}}, {"CSV faylı", {".csv"}}};
    const std::string path = boxes._table_save_dialog(dialog);
    // An empty path means the dialog was cancelled.
    if (path.empty()) return;
    try {
        TableKit::_save_rows(path, headings, shown);
    } catch (const std::exception& e) {
        // A failed save shows the error's own text and returns, so the success box below can't
        // follow it.
        return boxes._table_box(win, true, EXPORT_TITLE, e.what());
    }
    boxes._table_box(win, false, EXPORT_TITLE, "Siyahı yadda saxlandı:\n" + path + "\n\nSMS xidmətinə yükləmək olar.");
}

// Escape, the window's close button and "Bağla" all end here. `self_` may be the last owner of the
// panel, so no member may be touched after this call.
void WinbackPanel::close() { end_window(win, self_); }

}  // namespace varokan::app
