// The documents journal: its page, filters, cards and table, and the refresh.
#include "app/screens/documents/documents_screen.h"

#include <vector>

#include "app/app_context.h"
#include "app/fixed_tables/tables.h"
#include "app/kits/live_screens.h"
#include "app/kits/page_frame.h"
#include "app/kits/stat_tiles.h"
#include "app/kits/window_kits.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/periods/calendar_kit.h"
#include "app/periods/period_bar.h"
#include "app/screens/documents/docs_journal.h"
#include "app/screens/documents/documents_actions.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/suppliers/payment_rows.h"
#include "app/screens/suppliers/suppliers_rows.h"
#include "store/editions.h"
#include "store/service_tables.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/window_exists.h"
#include "ui/option_records.h"

namespace varokan::app {
namespace {

// PERIOD_KEY, TITLE and the other texts aside, two of these constants are messages for doc_info:
// PICK_HINT while no kind is chosen, BAD_DATE when the date bar yields no range. Both go with an
// empty table and no cards.
const char* const PERIOD_KEY = "documents";
const char* const PICK_HINT = "Sənəd növünü və tarixi seçin, sonra \"Göstər\" basın";
const char* const BAD_DATE = "Tarixi gün.ay.il formatında yazın, məs. 25.09.2026";

// The order here is the order of the cells in document_table_row, which fills them by position:
// date, kind, number, party, user, total, note. Moving or adding a column means changing both
// together.
ColumnDefs document_columns() {
    return {{"d", "Tarix", 130, "w", false},      {"k", "Növ", 150, "w", false},
            {"no", "№", 110, "w", false},         {"p", "Tərəf", 180, "w", true},
            {"u", "İstifadəçi", 130, "w", false}, {"t", "Məbləğ", 120, "e", false},
            {"n", "Qeyd", 220, "w", true}};
}

// The menu text itself goes to the store as the kind, so the entries of DOC_TYPES must be kinds
// that list_documents knows. The first two are not kinds: DOC_PICK stops the refresh with a hint,
// ALL is turned into a null kind, which means no filter.
Texts type_values() {
    Texts values{std::string(DOC_PICK), DocumentsScreen::ALL};
    values.insert(values.end(), DOC_TYPES.begin(), DOC_TYPES.end());
    return values;
}

// The row's position serves as the item id, so the third document gets "2" and row_of finds it
// again as rows_[2]. The last part is the colour tag: any direction other than "in", an empty one
// included, counts as "out". The tags are coloured in table().
TableRow document_table_row(const Record& row, size_t index) {
    return TableRow{std::to_string(index),
                    Record::array({_dt(member(row, "date")), text_of(member(row, "kind")),
                                   text_of(member(row, "no")), text_of(member(row, "party")),
                                   text_of(member(row, "user")), fmt_money(member(row, "total")),
                                   text_of(member(row, "note"))}),
                    {text_of(member(row, "direction")) == "in" ? "in" : "out"}};
}

}  // namespace

// Takes the screen out of the live register, so that a late click or refresh going through live()
// does not reach a destroyed object.
DocumentsScreen::~DocumentsScreen() { LiveScreens<DocumentsScreen>::leave(ctx_, this); }

DocumentsScreen* DocumentsScreen::live(const AppContext& ctx) {
    DocumentsScreen* screen = LiveScreens<DocumentsScreen>::of_context(ctx);
    // The table is looked up by its saved path because the widget can be gone while doc_tree still
    // holds its old address. The pointer alone would not tell.
    return screen && screen->doc_tree && ui::window_exists(screen->tree_path_) ? screen : nullptr;
}

Record DocumentsScreen::row_of(const std::string& iid) const {
    // An empty id becomes an index one past the end and so falls into the null case below. Other
    // ids must be the decimal text written by document_table_row, since std::stoul throws on text
    // that is no number.
    const size_t index = iid.empty() ? rows_.size() : std::stoul(iid);
    return index < rows_.size() ? rows_[index] : Record();
}

void DocumentsScreen::build(ui::Widget* parent) {
    area_ = parent;
    show_documents();
}

// Builds the page from nothing and can be run again. The order matters: old content is cleared,
// the pointers into it are nulled, the widgets are made, the screen is registered as live, and
// only then is the first refresh run.
void DocumentsScreen::show_documents() {
    ctx_._clear_content();
    doc_type = nullptr;
    doc_search = nullptr;
    doc_range = nullptr;
    doc_sum = nullptr;
    // With doc_tree null, live() returns null for this screen, so a refresh arriving before
    // table() has run does nothing.
    doc_tree = nullptr;
    doc_info = nullptr;
    rows_.clear();
    if (!area_) return;
    Look& look = ctx_.look();
    ui::Frame* outer = page_outer(area_, 2);
    page_head(look, outer, TITLE, "qaimələr, ödənişlər, satışlar, xərclər və anbar sənədləri");
    doc_sum = outer->make<ui::Frame>(TRANSPARENT);
    doc_sum->grid(
        Record{{"row", 1}, {"column", 0}, {"sticky", "ew"}, {"pady", Record::array({0, 10})}});
    for (int col = 0; col < 4; ++col)
        doc_sum->columnconfigure(col, Record{{"weight", 1}, {"uniform", "doc_sum"}});
    auto* card = outer->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 14}});
    card->grid(Record{{"row", 2}, {"column", 0}, {"sticky", "nsew"}});
    card->columnconfigure(0, Record{{"weight", 1}});
    card->rowconfigure(1, Record{{"weight", 1}});
    filter_row(card);
    table(card);
    // Must come before the refresh, which returns at once unless live() already gives this screen.
    LiveScreens<DocumentsScreen>::enter(ctx_, this);
    _docs_refresh();
}

void DocumentsScreen::filter_row(ui::Widget* card) {
    Look& look = ctx_.look();
    AppContext& ctx = ctx_;
    auto* row = card->make<ui::Frame>(TRANSPARENT);
    row->grid(Record{{"row", 0},
                     {"column", 0},
                     {"sticky", "ew"},
                     {"padx", 14},
                     {"pady", Record::array({12, 0})}});
    const Texts values = type_values();
    // The callbacks in this row hold the context, not `this`, and call the free _docs_refresh,
    // which finds the screen when it fires. They stay valid if the widget outlives the screen.
    doc_type = row->make<ui::OptionMenu>(Record{{"values", values}, {"width", 220}, {"height", 32}},
                                         [&ctx](const std::string&) { app::_docs_refresh(ctx); });
    // Starts on all documents instead of the DOC_PICK entry, so the first refresh lists the period
    // without waiting for a choice.
    doc_type->set(ALL);
    doc_type->pack(Record{{"side", "left"}});
    doc_search = row->make<ui::Entry>(Record{{"placeholder_text", "🔍  Axtar: firma, nömrə, mal…"},
                                             {"width", 240},
                                             {"height", 32},
                                             {"corner_radius", 8},
                                             {"fg_color", look._bg()},
                                             {"border_color", look._border()},
                                             {"text_color", look._text()}});
    doc_search->pack(Record{{"side", "left"}, {"padx", Record::array({10, 10})}});
    for (const char* seq : {"<Return>", "<KP_Enter>"})
        doc_search->bind(seq, [&ctx](const ui::Event&) {
            app::_docs_refresh(ctx);
            return ui::Flow::Break;
        });
    doc_range = ctx_.kits().calendar()._date_range_bar(
        row, [&ctx] { app::_docs_refresh(ctx); }, "month", "");
    doc_range->pack(Record{{"side", "left"}});
}

void DocumentsScreen::table(ui::Widget* card) {
    TableKit& kit = ctx_.tables();
    auto [frame, tree] = kit._fast_table(card, document_columns());
    frame->grid(Record{{"row", 1},
                       {"column", 0},
                       {"sticky", "nsew"},
                       {"padx", 14},
                       {"pady", Record::array({8, 4})}});
    doc_tree = tree;
    // Kept for live(), which asks by path whether this very table still exists.
    tree_path_ = tree->path();
    tree->call("tag", {"configure", "in", "-foreground", COLOR_EMERALD});
    tree->call("tag", {"configure", "out", "-foreground", ctx_.look()._text()});
    AppContext& ctx = ctx_;
    // Each task finds its row through the live screen: the table may outlive it.
    auto on_row = [&ctx](void (*task)(AppContext&, const Record&)) {
        // The row is a copy, which the task needs: deleting refreshes the journal, and that
        // empties rows_ while the task is still running. An id with no row behind it is ignored.
        return [&ctx, task](const std::string& iid) {
            DocumentsScreen* screen = live(ctx);
            if (!screen) return;
            const Record row = screen->row_of(iid);
            if (!row.is_null()) task(ctx, row);
        };
    };
    const std::vector<TableKit::RowAction> actions{{"📂  Aç", on_row(_open_document), {}},
                                                   {"✎  Düzəlt", on_row(_doc_edit), {}},
                                                   {"🗑  Sil", on_row(_doc_delete), {}}};
    const auto open = on_row(_open_document);
    kit._tree_actions(*tree, actions, [open](const std::string& iid) {
        open(iid);
        return ui::Flow::Break;
    });
    auto* bar = card->make<ui::Frame>(TRANSPARENT);
    bar->grid(Record{{"row", 2},
                     {"column", 0},
                     {"sticky", "ew"},
                     {"padx", 16},
                     {"pady", Record::array({0, 10})}});
    doc_info = bar->make<ui::Label>(
        Record{{"text", ""}, {"font", font_spec(12)}, {"text_color", ctx_.look()._muted()}});
    doc_info->pack(Record{{"side", "left"}});
    kit._tree_buttons(bar, *tree,
                      {{"📂  Aç", on_row(_open_document), ""},
                       {"✎  Düzəlt", on_row(_doc_edit), ""},
                       {"🗑  Sil", on_row(_doc_delete), COLOR_RED}},
                      false);
}

void DocumentsScreen::clear_cards() {
    if (!doc_sum) return;
    // The addresses are collected first because destroying a child changes the list being walked.
    std::vector<ui::Widget*> old;
    for (const auto& child : doc_sum->children()) old.push_back(child.get());
    for (ui::Widget* w : old) w->destroy();
}

// Expects an empty doc_sum, as _docs_refresh leaves it, because it adds four new tiles on each
// call. The difference is worked out here: 500 in and 620 out gives -120 in red, while a
// difference of exactly zero is emerald.
void DocumentsScreen::draw_cards(const Record& sums) {
    Look& look = ctx_.look();
    const double in = number_of(member(sums, "in_total"));
    const double out = number_of(member(sums, "out_total"));
    _mini_stat(look, doc_sum, 0, "📃  Sənəd sayı", text_of(member(sums, "count")));
    _mini_stat(look, doc_sum, 1, "⬇  Daxil olan", fmt_money(in), COLOR_EMERALD);
    _mini_stat(look, doc_sum, 2, "⬆  Çıxan", fmt_money(out), COLOR_RED);
    _mini_stat(look, doc_sum, 3, "±  Fərq", fmt_money(in - out),
               in - out < 0 ? COLOR_RED : COLOR_EMERALD);
}

// Empties cards, rows and table before anything is checked, so each early return below leaves no
// figures of an earlier choice on the page. rows_ and the table are cleared and filled together,
// since item ids are positions in rows_.
void DocumentsScreen::_docs_refresh() {
    if (live(ctx_) != this) return;
    clear_cards();
    rows_.clear();
    TableKit::_tree_fill(*doc_tree, {});
    StoreInterface* store = ctx_.shop_store();
    if (!store) return;
    Look& look = ctx_.look();
    if (doc_type->get() == DOC_PICK) {
        doc_info->configure(Record{{"text", PICK_HINT}, {"text_color", look._muted()}});
        return;
    }
    const std::optional<DayRange> period = doc_range->get_range();
    if (!period) {
        doc_info->configure(Record{{"text", BAD_DATE}, {"text_color", COLOR_RED}});
        return;
    }
    const auto [start, end] = period_records(*period);
    // The list and the totals get the same period, kind and search, which keeps the cards and the
    // rows about the same documents. Only the list takes LIMIT.
    const Record kind = doc_type->get() == ALL ? Record() : Record(doc_type->get());
    const std::string q = trim(doc_search->get());
    // A search of blanks only is trimmed to nothing and sent as null, that is, as no search.
    const Record search = q.empty() ? Record() : Record(q);
    const Record listed = store->list_documents(start, end, kind, search, LIMIT);
    const Record sums = store->document_totals(start, end, kind, search);
    // Checked again because the widgets are touched from here on, and the page may have gone or
    // been replaced during the store calls.
    if (live(ctx_) != this) return;
    std::vector<TableRow> table_rows;
    for (const Record& row : listed) {
        // The index is the size of rows_ before the push on the next line, so id and position
        // agree. Swapping the two lines would make every row open its neighbour.
        table_rows.push_back(document_table_row(row, rows_.size()));
        rows_.push_back(row);
    }
    TableKit::_tree_fill(*doc_tree, table_rows);
    draw_cards(sums);
    const auto count = static_cast<long long>(number_of(member(sums, "count")));
    std::string info = std::to_string(rows_.size()) + " sənəd";
    // True only when the limit cut the list: with 450 documents in the period, 300 rows are listed
    // and the text names both numbers, while the cards still sum all 450.
    if (count > static_cast<long long>(rows_.size()))
        info = "Dövrdə " + std::to_string(count) + " sənəd var, siyahıda ən yeni " +
               std::to_string(rows_.size()) + " göstərilir — kartlar bütün dövrü sayır";
    doc_info->configure(Record{{"text", info}, {"text_color", look._muted()}});
}

}  // namespace varokan::app
