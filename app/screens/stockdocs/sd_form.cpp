// The editor form of "Yeni sənəd": the kind selector and its description, the lock card or
// the header fields, the scan row with the stocktake's tools, the line table and the bottom
// bar with the totals, the correction banner and the confirm button.
#include <algorithm>
#include <memory>
#include <set>

#include "app/edition.h"
#include "app/kits/suggest_list.h"
#include "app/kits/window_kits.h"
#include "app/lifecycle/known_servers.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/stockdocs/stock_docs_screen.h"
#include "app/shell/screen_memory.h"
#include "store/clock.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "store/warehouse_stock.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/segmented_button.h"
#include "ui/option_records.h"

namespace varokan::app {

namespace {

// _sd_load_category compares the drop-down's text with the same literal. If only one of them
// changed, the loader would look for a category of that name instead of taking all products.
const char* const ALL_GOODS = "Bütün məhsullar";
constexpr std::size_t SUPPLIER_OFFER = 30;
// The widest wrap of the description beside the kind selector, in unscaled units like the minimum
// below.
constexpr int DESCRIPTION_WRAP = 520;
// Narrower than this beside the kind selector, the description goes under it.
constexpr int DESCRIPTION_MIN_WRAP = 240;

// Descriptions are keyed by the kind's internal name, not by its title. A kind without an entry
// shows an empty text in build_top_bar.
const std::map<std::string, std::string>& DESCRIPTIONS() {
    static const std::map<std::string, std::string> d = {
        {"supplier_return",
         "Mal firmaya geri verilir: stok azalır, məbləğ firmanın borcundan çıxılır."},
        {"writeoff",
         "Xarab, vaxtı keçmiş və ya itmiş mal: stok azalır, zərər maya ilə hesablanır."},
        {"inventory",
         "Faktiki sayılan miqdarı yazın — stok sayılana bərabərləşir. Boş qalan sətirlər "
         "dəyişmir."},
        {"transfer",
         "Mal bu mağazadan çıxır və seçilən mağazaya daxil olur (maya ilə). O mağazada olmayan "
         "mallar avtomatik yaradılır."},
    };
    return d;
}

// Headings of the last four table columns, whose meaning changes with the document kind.
struct Heads {
    const char* a;
    const char* b;
    const char* c;
    const char* d;
};

// The final return serves the supplier return and any kind not tested above. It is the only set
// that puts ✎ on the third column; the second column has it in every set.
Heads heads_of(const std::string& kind) {
    if (kind == "inventory") return {"Proqramda", "Sayılan ✎", "Fərq", "Fərq (₼)"};
    if (kind == "writeoff") return {"Stok", "Say ✎", "Maya (₼)", "Zərər"};
    if (kind == "transfer") return {"Stok", "Say ✎", "Maya (₼)", "Cəmi"};
    return {"Stok", "Say ✎", "Qiymət (₼) ✎", "Cəmi"};
}

// The column ids stay the same for every kind and only the headings change, so code that addresses
// a cell by id need not know the kind.
ColumnDefs columns_of(const std::string& kind) {
    const Heads h = heads_of(kind);
    return {{"n", "№", 50, "w", false},  {"name", "Məhsul", 340, "w", true},
            {"a", h.a, 110, "e", false}, {"b", h.b, 110, "e", false},
            {"c", h.c, 110, "e", false}, {"d", h.d, 120, "e", false}};
}

Record card_look(Look& look) {
    return Record{{"fg_color", look._card()},
                  {"corner_radius", 14},
                  {"border_width", 1},
                  {"border_color", look._border()}};
}

// `extra` is laid over the defaults, so it can add an option such as a width or replace one given
// here. The entry comes back unplaced; the caller packs it.
ui::Entry* header_entry(Look& look, ui::Widget* parent, const Record& extra = Record::object()) {
    Record o{{"height", 36},
             {"corner_radius", 10},
             {"font", font_spec(13)},
             {"fg_color", look._bg()},
             {"border_color", look._border()},
             {"text_color", look._text()}};
    o.update(extra);
    return parent->make<ui::Entry>(o);
}

ui::Button* plain_button(Look& look, ui::Widget* parent, const std::string& text, int w, int h,
                         const std::string& text_color, ui::Callback fn) {
    return parent->make<ui::Button>(Record{{"text", text},
                                           {"width", w},
                                           {"height", h},
                                           {"corner_radius", 10},
                                           {"font", font_spec(13)},
                                           {"fg_color", look._card()},
                                           {"hover_color", look._border()},
                                           {"text_color", text_color},
                                           {"border_width", 1},
                                           {"border_color", look._border()}},
                                    std::move(fn));
}

// The date of a local timestamp as dd.mm.yyyy ("" when it holds no date).
std::string day_of(const std::string& ts) { return dmy_text(ts, ""); }

}  // namespace

// Builds the editor form in fixed grid rows: selector 0, header 1, search 2, table 3, bottom bar
// 4. The builders store their widgets in form_, and later steps use them, so the order of the
// calls matters.
void StockDocsScreen::_sd_new() {
    Look& look = ctx_.look();
    const std::string k = kind();
    auto* f = body_->make<ui::Frame>(TRANSPARENT);
    f->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}});
    f->columnconfigure(0, Record{{"weight", 1}});
    // Row 3 takes the spare height, so the table grows with the window while the other rows keep
    // theirs.
    f->rowconfigure(3, Record{{"weight", 1}});
    form_.root = f;
    build_top_bar(f);
    // A locked kind still gets the selector, so another kind can be chosen, and then only the card
    // with the reason.
    if (const std::optional<std::string> reason = _sd_lock_reason(k)) {
        build_lock(f, *reason);
        return;
    }
    build_header(f);
    build_search_row(f);
    build_table_card(f);
    build_bottom_bar(f);
    // Runs after the other builders because it overwrites the number, note and supplier they
    // filled in, and adds to the bottom bar.
    build_correction();
    SdState& st = state();
    // The note and the message left by _supplier_return_start are used once. Resetting them keeps
    // a later rebuild of the form from inserting them again.
    if (st.pending_note && form_.note) form_.note->insert("0", *st.pending_note);
    st.pending_note.reset();
    _sd_redraw();
    if (st.pending_flash) _sd_flash(st.pending_flash->first, st.pending_flash->second);
    st.pending_flash.reset();
    (void)look;
    // The form may be replaced during the 120 ms, hence the check that the search box is still
    // alive.
    after(120, [this] {
        if (alive(form_.search)) form_.search->focus();
    });
}

void StockDocsScreen::build_top_bar(ui::Widget* f) {
    Look& look = ctx_.look();
    auto* bar = f->make<ui::Frame>(TRANSPARENT);
    bar->grid(
        Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"pady", Record::array({0, 10})}});
    Texts titles;
    // The selector knows only titles, which come from the edition. The current kind is translated
    // to its title before it is set, and _sd_set_kind receives a title back.
    for (const SdKind& k : ctx_.edition().SD_KINDS) titles.push_back(k.title);
    // after(0) postpones the change of kind until the selector's own callback has returned.
    form_.kind_btn = bar->make<ui::SegmentedButton>(
        Record{{"values", titles},
               {"height", 34},
               {"font", font_spec(13)},
               {"selected_color", COLOR_EMERALD},
               {"selected_hover_color", COLOR_EMERALD_HOVER}},
        [this](const std::string& title) { after(0, [this, title] { _sd_set_kind(title); }); });
    form_.kind_btn->set(sd_kind_title(ctx_.edition().SD_KINDS, kind()));
    form_.kind_btn->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "w"}});
    const auto it = DESCRIPTIONS().find(kind());
    auto* text = bar->make<ui::Label>(Record{{"text", it == DESCRIPTIONS().end() ? "" : it->second},
                                             {"font", font_spec(12)},
                                             {"text_color", look._muted()},
                                             {"wraplength", DESCRIPTION_WRAP},
                                             {"justify", "left"},
                                             {"anchor", "w"}});
    text->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "w"}, {"padx", Record::array({14, 0})}});
    // On a narrow window the text wraps within the room the selector leaves it, and where
    // that is too little to read it goes under the selector, across the whole bar.
    auto below = std::make_shared<bool>(false);
    // The handler keeps widget paths instead of pointers, because a resize event can arrive when a
    // child is already gone; the lookup then gives null and nothing is done. `below` is shared so
    // that the last placement is remembered between events.
    bar->bind("<Configure>", [bar, kinds_path = form_.kind_btn->path(), text_path = text->path(),
                              below](const ui::Event&) {
        ui::Widget* kinds = ui::find_live_widget(*bar, kinds_path);
        ui::Widget* text = ui::find_live_widget(*bar, text_path);
        if (!kinds || !text) return ui::Flow::Go;
        const double s = bar->scaling() > 0 ? bar->scaling() : 1.0;
        const int whole = static_cast<int>(bar->width() / s);
        // Room left beside the selector, in unscaled units, less a margin of 24. At scaling 1.5 a
        // bar of 1200 pixels with a selector of 600 leaves 600 / 1.5 - 24 = 376, enough to stay
        // beside it. A bar of 900 leaves 176, below 240, so the text moves under the selector. The
        // requested width counts too, for when the actual one is still smaller.
        const int room = static_cast<int>((bar->width() - std::max(kinds->width(), kinds->req_width())) / s) - 24;
        const bool narrow = room < DESCRIPTION_MIN_WRAP;
        // The text is placed again only when it changes sides; other resizes just adjust the wrap
        // length.
        if (narrow != *below) {
            *below = narrow;
            // Both branches state columnspan, padx and pady in full, so nothing of the other
            // placement is carried over.
            if (narrow)
                text->grid(Record{{"row", 1}, {"column", 0}, {"columnspan", 2}, {"sticky", "w"},
                                  {"padx", 0}, {"pady", Record::array({6, 0})}});
            else
                text->grid(Record{{"row", 0}, {"column", 1}, {"columnspan", 1}, {"sticky", "w"},
                                  {"padx", Record::array({14, 0})}, {"pady", 0}});
        }
        // Under the selector the text may use the whole bar, but never wraps narrower than 240;
        // beside it the room is held between 240 and 520.
        text->configure(Record{{"wraplength", narrow ? std::max(whole, DESCRIPTION_MIN_WRAP)
                                                     : std::clamp(room, DESCRIPTION_MIN_WRAP, DESCRIPTION_WRAP)}});
        return ui::Flow::Go;
    });
}

void StockDocsScreen::build_lock(ui::Widget* f, const std::string& reason) {
    Look& look = ctx_.look();
    auto* card = f->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 14}});
    // Spans rows 1 to 3, which the header, search row and table would otherwise fill.
    card->grid(Record{{"row", 1}, {"column", 0}, {"rowspan", 3}, {"sticky", "nsew"}});
    card->make<ui::Label>(
            Record{{"text", "🔒"}, {"font", font_spec(40)}, {"text_color", look._muted()}})
        ->pack(Record{{"pady", Record::array({60, 10})}});
    card->make<ui::Label>(Record{{"text", reason},
                                 {"font", font_spec(14)},
                                 {"text_color", look._muted()},
                                 {"justify", "center"}})
        ->pack(Record{{"padx", 20}});
}

// Makes a labelled column and returns its frame; the caller creates the input inside it and packs
// it below the label. A weight above 1 lets the column take spare width, while 1 keeps it at its
// natural size.
ui::Widget* StockDocsScreen::header_field(ui::Widget* row, const std::string& label, int weight) {
    auto* col = row->make<ui::Frame>(TRANSPARENT);
    col->pack(Record{
        {"side", "left"}, {"fill", "x"}, {"expand", weight > 1}, {"padx", Record::array({0, 10})}});
    col->make<ui::Label>(Record{{"text", label},
                                {"font", font_spec(12)},
                                {"text_color", ctx_.look()._muted()},
                                {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}, {"pady", Record::array({0, 2})}});
    return col;
}

// The field that belongs to the kind comes first: supplier, target store or count location. The
// last appears only when _wh_on() is true. The number and note follow for every kind.
void StockDocsScreen::build_header(ui::Widget* f) {
    Look& look = ctx_.look();
    auto* card = f->make<ui::Frame>(card_look(look));
    card->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "ew"}});
    auto* row = card->make<ui::Frame>(TRANSPARENT);
    row->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", 12}});
    const std::string k = kind();
    if (k == "supplier_return") build_supplier_field(row);
    if (k == "transfer") build_target_field(row);
    if (k == "inventory" && ctx_._wh_on()) build_loc_field(row);
    form_.no = header_entry(look, header_field(row, "Sənəd №", 1), Record{{"width", 110}});
    form_.no->pack(Record{{"fill", "x"}});
    StoreInterface* store = ctx_.shop_store();
    // The store is asked for a transfer's next number under "transfer_out"; the other kinds use
    // their own name.
    if (store) form_.proposed_no = store->next_stock_doc_no(k == "transfer" ? "transfer_out" : k);
    form_.no->insert("0", form_.proposed_no);
    Record note_opts = Record::object();
    if (k == "writeoff") note_opts["placeholder_text"] = "məs. vaxtı keçib, xarab olub";
    // One entry serves both purposes: for a write-off it is labelled as the reason, otherwise as a
    // free note.
    form_.note =
        header_entry(look, header_field(row, k == "writeoff" ? "Səbəb *" : "Qeyd", 3), note_opts);
    form_.note->pack(Record{{"fill", "x"}});
}

// Ranks names that begin with the query before those that only contain it, each group in the order
// of _sd_suppliers. For "al", "Alfa" comes before "Metal". Case and outer spaces are ignored, an
// empty query matches all names, and at most 30 are offered.
std::vector<Record> StockDocsScreen::sup_suggest(const std::string& q) const {
    const std::string query = pylower(trim(q));
    Texts first, later;
    for (const auto& [name, id] : _sd_suppliers) {
        const std::string low = pylower(name);
        const std::size_t at = low.find(query);
        if (query.empty() || at == 0)
            first.push_back(name);
        else if (at != std::string::npos)
            later.push_back(name);
    }
    first.insert(first.end(), later.begin(), later.end());
    std::vector<Record> out;
    for (const std::string& name : first) {
        if (out.size() >= SUPPLIER_OFFER) break;
        out.push_back(Record{{"label", name}, {"name", name}});
    }
    return out;
}

void StockDocsScreen::build_supplier_field(ui::Widget* row) {
    Look& look = ctx_.look();
    // Filled anew each time the field is built, so it follows the store's present list. The
    // suggestions, the preset and build_correction all read it.
    _sd_suppliers.clear();
    if (StoreInterface* store = ctx_.shop_store())
        for (const Record& s : store->list_suppliers(true)) {
            const std::string name = text_of(member(s, "name"));
            // A vector with a linear search keeps the store's order, which a sorted map would
            // lose; each name appears once.
            auto it = std::find_if(_sd_suppliers.begin(), _sd_suppliers.end(),
                                   [&name](const auto& e) { return e.first == name; });
            if (it != _sd_suppliers.end())
                it->second = member(s, "id");  // of two with one name the later wins
            else
                _sd_suppliers.emplace_back(name, member(s, "id"));
        }
    form_.supplier =
        header_entry(look, header_field(row, "Firma *", 2),
                     Record{{"width", 240}, {"placeholder_text", "firmanın adını yazın..."}});
    form_.supplier->pack(Record{{"fill", "x"}});
    const std::string& last = state()._sd_last_supplier;
    const bool known = std::any_of(_sd_suppliers.begin(), _sd_suppliers.end(),
                                   [&last](const auto& e) { return e.first == last; });
    // The supplier used last is preset if it is still listed, otherwise the first in the list;
    // without suppliers the field stays empty.
    const std::string preset = known                   ? last
                               : _sd_suppliers.empty() ? ""
                                                       : _sd_suppliers.front().first;
    if (!preset.empty()) form_.supplier->insert("0", preset);
    ui::Entry* entry = form_.supplier;
    SuggestKit& kit = ctx_.kits().suggest();
    kit._attach_suggest(
        entry, [this](const std::string& q) { return sup_suggest(q); },
        [this](const Record& item) {
            // The entry may have gone by the time a suggestion is picked. The chosen name replaces
            // whatever was typed.
            if (!alive(form_.supplier)) return;
            form_.supplier->erase("0", "end");
            form_.supplier->insert("0", text_of(member(item, "name")));
        },
        true);
    // When _suggest_enter returns true the key press ends here; otherwise it goes on to the other
    // handlers.
    entry->bind(
        "<Return>",
        [&kit, entry](const ui::Event&) {
            return kit._suggest_enter(entry) ? ui::Flow::Break : ui::Flow::Go;
        },
        true);
}

void StockDocsScreen::build_target_field(ui::Widget* row) {
    Look& look = ctx_.look();
    auto [me, peers] = KnownServers::_store_peers(ctx_.shop_store());
    this_store_ = me;
    _sd_peers.clear();
    Texts names;
    for (const Record& p : peers) {
        // The menu gives back only a name, so each peer's full record is kept beside the name it
        // is shown under.
        _sd_peers.emplace_back(text_of(member(p, "name")), p);
        names.push_back(text_of(member(p, "name")));
    }
    const std::string& last = state()._sd_last_target;
    const bool known = std::find(names.begin(), names.end(), last) != names.end();
    form_.target =
        header_field(row, "Haradan: " + me + "   →   Hara *", 2)
            ->make<ui::OptionMenu>(
                Record{{"values", names}, {"width", 240}, {"height", 36}, {"corner_radius", 10}});
    // The last target is chosen again only if it is still among the peers. The check for an empty
    // list is needed because front() on one is undefined.
    if (!names.empty()) form_.target->set(known ? last : names.front());
    form_.target->pack(Record{{"fill", "x"}});
    (void)look;
}

// Gives the switch's title, "Mağaza" or "Anbar", not the stored codes "store" and "wh". The result
// is empty when there is no live switch, as in every kind but a stocktake.
std::string StockDocsScreen::loc_now() const { return alive(form_.loc) ? form_.loc->get() : ""; }

// The choice is remembered first, so a rebuilt form starts with it, and then the table is redrawn
// because the book figures depend on the location.
void StockDocsScreen::loc_pick(const std::string& v) {
    ctx_.memory().sd_loc_last = v;
    _sd_redraw();
}

void StockDocsScreen::build_loc_field(ui::Widget* row) {
    const std::string& last = ctx_.memory().sd_loc_last;
    form_.loc = header_field(row, "Sayım yeri", 2)
                    ->make<ui::SegmentedButton>(
                        Record{{"values", Texts{"Mağaza", "Anbar"}}, {"height", 36}},
                        [this](const std::string& v) { loc_pick(v); });
    form_.loc->set(last.empty() ? "Mağaza" : last);
    form_.loc->pack(Record{{"fill", "x"}});
    // A corrected stocktake keeps the location it was counted at, so the switch is shown but
    // disabled. _sd_edit_open has already put a recognised location into the remembered choice set
    // above.
    const Record& ed = state()._sd_editing;
    if (ed.is_object() && text_of(member(ed, "kind")) == "inventory")
        form_.loc->configure(Record{{"state", "disabled"}});
}

// Builds the scan box that feeds the table, then the stocktake's tools, then the message label.
// They are packed from the left in that order, and only the scan box expands.
void StockDocsScreen::build_search_row(ui::Widget* f) {
    Look& look = ctx_.look();
    auto* row = f->make<ui::Frame>(TRANSPARENT);
    row->grid(Record{{"row", 2}, {"column", 0}, {"sticky", "ew"}, {"pady", 10}});
    form_.search = row->make<ui::Entry>(
        Record{{"height", 44},
               {"corner_radius", 12},
               {"font", font_spec(14)},
               {"fg_color", look._card()},
               {"border_color", COLOR_EMERALD},
               {"border_width", 2},
               {"text_color", look._text()},
               {"placeholder_text", "📷  Barkodu oxudun və ya məhsul adını yazın + Enter"}});
    form_.search->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    // A picked suggestion hands its product to _sd_pick, while Enter goes through
    // _sd_search_enter. Both the main and the keypad Enter are bound.
    ctx_.kits().suggest()._attach_suggest(
        form_.search, [this](const std::string& q) { return _sd_suggestions(q); },
        [this](const Record& item) { _sd_pick(member(item, "product")); });
    for (const char* seq : {"<Return>", "<KP_Enter>"})
        form_.search->bind(seq, [this](const ui::Event&) {
            _sd_search_enter();
            return ui::Flow::Break;
        });
    if (kind() == "inventory") {
        // The set removes repeated categories and sorts them; the entry for all goods is put in
        // front and preselected.
        std::set<std::string> cats;
        if (StoreInterface* store = ctx_.shop_store())
            if (const ProductList list = store->products())
                for (const Record& p : *list) cats.insert(text_of(member(p, "category")));
        Texts values{ALL_GOODS};
        values.insert(values.end(), cats.begin(), cats.end());
        form_.cat = row->make<ui::OptionMenu>(
            Record{{"values", values}, {"width", 170}, {"height", 44}, {"corner_radius", 10}});
        form_.cat->set(ALL_GOODS);
        form_.cat->pack(Record{{"side", "left"}, {"padx", Record::array({10, 0})}});
        row->make<ui::Button>(Record{{"text", "⤓  Siyahını yüklə"},
                                     {"width", 150},
                                     {"height", 44},
                                     {"corner_radius", 10},
                                     {"font", font_spec(13, true)},
                                     {"fg_color", COLOR_BLUE}},
                              [this] { _sd_load_category(); })
            ->pack(Record{{"side", "left"}, {"padx", Record::array({8, 0})}});
        plain_button(look, row, "📥  Excel-dən", 120, 44, look._text(), [this] {
            _sd_import_excel();
        })->pack(Record{{"side", "left"}, {"padx", Record::array({8, 0})}});
        plain_button(look, row, "📄  A4 vərəq", 120, 44, look._text(), [this] {
            _sd_a4_sheet();
        })->pack(Record{{"side", "left"}, {"padx", Record::array({8, 0})}});
    }
    // A long message (a refusal that says why) wraps onto a second line and takes its room
    // from the search box instead of being cut off.
    form_.msg = row->make<ui::Label>(Record{{"text", ""},
                                            {"font", font_spec(12, true)},
                                            {"text_color", look._muted()},
                                            {"justify", "left"},
                                            {"anchor", "w"},
                                            {"wraplength", 300}});
    form_.msg->pack(Record{{"side", "left"}, {"padx", 10}});
}

void StockDocsScreen::build_table_card(ui::Widget* f) {
    Look& look = ctx_.look();
    auto* card = f->make<ui::Frame>(card_look(look));
    card->grid(Record{{"row", 3}, {"column", 0}, {"sticky", "nsew"}});
    card->columnconfigure(0, Record{{"weight", 1}});
    card->rowconfigure(0, Record{{"weight", 1}});
    // "extended" lets several rows be selected at once, which the delete key and the button below
    // the table act on.
    auto [frame, tree] = ctx_.tables()._fast_table(card, columns_of(kind()), "extended");
    frame->grid(Record{{"row", 0},
                       {"column", 0},
                       {"sticky", "nsew"},
                       {"padx", 12},
                       {"pady", Record::array({12, 4})}});
    // Kept in form_ so the code outside this builder can reach the table.
    form_.tree = tree;
    // Rows take these colours through their tag names, so a name changed here must also change
    // where rows are tagged.
    tree->call("tag", {"configure", "empty", "-foreground", look._muted()});
    tree->call("tag", {"configure", "green", "-foreground", COLOR_EMERALD});
    // Double click, Enter and typed keys are three ways into a cell; each handler's returned flow
    // decides whether the event goes further. Delete always stops here after removing the
    // selection.
    tree->bind("<Double-1>", [this](const ui::Event& e) { return _sd_tree_click(e); });
    for (const char* seq : {"<Return>", "<KP_Enter>"})
        tree->bind(seq, [this](const ui::Event&) { return _sd_tree_enter(); });
    tree->bind("<Delete>", [this](const ui::Event&) {
        _sd_remove_selected();
        return ui::Flow::Break;
    });
    tree->bind("<KeyPress>", [this](const ui::Event& e) { return _sd_tree_key(e); });
    auto* hint = card->make<ui::Frame>(TRANSPARENT);
    hint->grid(Record{{"row", 1},
                      {"column", 0},
                      {"sticky", "ew"},
                      {"padx", 14},
                      {"pady", Record::array({4, 10})}});
    hint->make<ui::Label>(
            Record{{"text",
                    "Sətri seçib rəqəmi yazın və ya iki dəfə basın  •  Enter — növbəti sətir  •  "
                    "Delete — sətri sil"},
                   {"font", font_spec(12)},
                   {"text_color", look._muted()}})
        ->pack(Record{{"side", "left"}});
    hint->make<ui::Button>(Record{{"text", "🗑  Seçilən sətirləri sil"},
                                  {"width", 170},
                                  {"height", 30},
                                  {"corner_radius", 8},
                                  {"font", font_spec(12)},
                                  {"fg_color", look._bg()},
                                  {"hover_color", look._border()},
                                  {"text_color", COLOR_RED}},
                           [this] { _sd_remove_selected(); })
        ->pack(Record{{"side", "right"}});
}

// Builds the totals label, the confirm and clear buttons, and the resize handler that wraps the
// totals. Confirm is packed on the right first, so it stands at the edge with clear to its left.
void StockDocsScreen::build_bottom_bar(ui::Widget* f) {
    Look& look = ctx_.look();
    auto* bar = f->make<ui::Frame>(TRANSPARENT);
    bar->grid(
        Record{{"row", 4}, {"column", 0}, {"sticky", "ew"}, {"pady", Record::array({12, 0})}});
    form_.total = bar->make<ui::Label>(Record{{"text", ""},
                                              {"font", font_spec(18, true)},
                                              {"text_color", look._text()},
                                              {"justify", "left"},
                                              {"anchor", "w"}});
    // after(0) lets the button's click finish before _sd_confirm runs.
    form_.confirm = bar->make<ui::Button>(Record{{"text", "✓  Sənədi təsdiqlə"},
                                                 {"width", 220},
                                                 {"height", 46},
                                                 {"corner_radius", 12},
                                                 {"font", font_spec(15, true)},
                                                 {"fg_color", COLOR_EMERALD},
                                                 {"hover_color", COLOR_EMERALD_HOVER}},
                                          [this] { after(0, [this] { _sd_confirm(); }); });
    form_.confirm->pack(Record{{"side", "right"}});
    ui::Widget* clear = plain_button(look, bar, "Təmizlə", 110, 46, look._muted(), [this] { _sd_clear(); });
    clear->pack(Record{{"side", "right"}, {"padx", Record::array({0, 10})}});
    // Packed after the buttons, which keep their width; on a narrow window a long total
    // wraps within the room they leave.
    form_.total->pack(Record{{"side", "left"}});
    // Paths are kept instead of pointers for the same reason as in build_top_bar: a child may be
    // gone when the event arrives.
    bar->bind("<Configure>", [bar, total_path = form_.total->path(), confirm_path = form_.confirm->path(),
                              clear_path = clear->path()](const ui::Event&) {
        ui::Widget* total = ui::find_live_widget(*bar, total_path);
        ui::Widget* confirm = ui::find_live_widget(*bar, confirm_path);
        ui::Widget* clear = ui::find_live_widget(*bar, clear_path);
        if (!total || !confirm || !clear) return ui::Flow::Go;
        const double s = bar->scaling() > 0 ? bar->scaling() : 1.0;
        // The buttons' own widths may not be set yet when the bar first takes its size.
        const int buttons = std::max(confirm->width(), confirm->req_width()) + std::max(clear->width(), clear->req_width());
        // Width left for the total, in unscaled units. At scaling 1 a bar of 900 pixels with
        // buttons of 220 and 110 leaves 900 - 330 - 20 = 550. A bar of 500 would leave 150, so the
        // wrap length is held at 200.
        const int room = static_cast<int>((bar->width() - buttons) / s) - 20;
        total->configure(Record{{"wraplength", std::max(room, 200)}});
        return ui::Flow::Go;
    });
    // Kept so that build_correction can add its banner to this bar.
    form_.banner_bar = bar;
}

// Turns the freshly built form into the correction of a stored document. It does nothing when no
// correction is open or when the selector shows another kind than the document's.
void StockDocsScreen::build_correction() {
    const Record& ed = state()._sd_editing;
    if (!ed.is_object() || text_of(member(ed, "kind")) != kind()) return;
    const std::string no = text_of(member(ed, "no"));
    // build_header has already put in the next free number, so that is erased first. The entry is
    // disabled only once the document's own number is in it, since a correction keeps its number.
    form_.no->erase("0", "end");
    form_.no->insert("0", no);
    form_.no->configure(Record{{"state", "disabled"}});
    form_.note->erase("0", "end");
    form_.note->insert("0", text_of(member(ed, "note")));
    const std::string sup = text_of(member(ed, "supplier"));
    // The supplier entry exists only for a supplier return, and the document's supplier is filled
    // in only if its name is among those listed.
    if (form_.supplier && std::any_of(_sd_suppliers.begin(), _sd_suppliers.end(),
                                      [&sup](const auto& e) { return e.first == sup; })) {
        form_.supplier->erase("0", "end");
        form_.supplier->insert("0", sup);
    }
    auto* banner =
        form_.banner_bar->make<ui::Frame>(Record{{"fg_color", COLOR_AMBER}, {"corner_radius", 10}});
    // Packed on the left after the total, so the banner stands between the total and the buttons.
    banner->pack(Record{{"side", "left"}, {"padx", Record::array({16, 0})}});
    form_.banner = banner->make<ui::Label>(Record{
        {"text", "✎  DÜZƏLİŞ: № " + no + "  (" + day_of(text_of(member(ed, "created_at"))) + ")"},
        {"font", font_spec(13, true)},
        {"text_color", "white"}});
    form_.banner->pack(Record{{"side", "left"}, {"padx", Record::array({12, 8})}, {"pady", 6}});
    // The click has to finish first, because _sd_edit_cancel renders anew the body in which this
    // button sits.
    banner
        ->make<ui::Button>(Record{{"text", "İmtina"},
                                  {"width", 70},
                                  {"height", 28},
                                  {"corner_radius", 8},
                                  {"fg_color", "white"},
                                  {"hover_color", "#fde68a"},
                                  {"text_color", "#92400e"}},
                           [this] { after(0, [this] { _sd_edit_cancel(); }); })
        ->pack(Record{{"side", "left"}, {"padx", Record::array({0, 8})}, {"pady", 6}});
    // Only the text and colours change; the button still calls _sd_confirm.
    form_.confirm->configure(Record{
        {"text", "✓  Düzəlişi təsdiqlə"}, {"fg_color", COLOR_AMBER}, {"hover_color", "#d97706"}});
}

}  // namespace varokan::app
