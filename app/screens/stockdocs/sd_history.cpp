// The "Tarixçə" tab: the stored stock documents, searched and filtered by kind, with the
// selected one opened in the viewer or, for an administrator, opened for correction.
#include "app/dialogs/dialogs_service.h"
#include "app/kits/text_format.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/stockdocs/stock_docs_screen.h"
#include "store/clock.h"
#include "store/editions.h"
#include "store/stock_docs.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/option_menu.h"
#include "ui/option_records.h"

namespace varokan::app {

namespace {

const char* const ALL_KINDS = "Bütün növlər";

const ColumnDefs& history_columns() {
    static const ColumnDefs cols = {{"date", "Tarix", 140, "w", false},
                                    {"kind", "Növ", 160, "w", false},
                                    {"no", "№", 70, "w", false},
                                    {"party", "Firma / mağaza", 220, "w", true},
                                    {"lines", "Sətir", 60, "e", false},
                                    {"total", "Məbləğ", 120, "e", false},
                                    {"user", "İstifadəçi", 140, "w", false},
                                    {"status", "Status", 110, "w", false}};
    return cols;
}

std::string kind_of_title(const std::string& title) {
    for (const auto& [k, t] : STOCK_DOC_KINDS)
        if (t == title) return k;
    return "";
}

// "2024-03-05T14:30:00" as 05.03.2024 14:30.
std::string shown_time(const std::string& ts) { return dmy_hm_text(ts); }

bool correctable(const Record& doc) {
    const std::string k = text_of(member(doc, "kind"));
    return text_of(member(doc, "status")) == "completed" &&
           (k == "supplier_return" || k == "writeoff" || k == "inventory");
}

}  // namespace

void StockDocsScreen::_sd_history() {
    Look& look = ctx_.look();
    auto* f = body_->make<ui::Frame>(TRANSPARENT);
    f->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}});
    f->columnconfigure(0, Record{{"weight", 1}});
    f->rowconfigure(1, Record{{"weight", 1}});
    auto* bar = f->make<ui::Frame>(TRANSPARENT);
    bar->grid(
        Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"pady", Record::array({0, 10})}});
    hist_search_ =
        bar->make<ui::Entry>(Record{{"height", 40},
                                    {"width", 320},
                                    {"corner_radius", 10},
                                    {"font", font_spec(13)},
                                    {"fg_color", look._card()},
                                    {"border_color", look._border()},
                                    {"text_color", look._text()},
                                    {"placeholder_text", "🔎  Axtar: firma, nömrə, qeyd, mal..."}});
    hist_search_->pack(Record{{"side", "left"}});
    hist_search_->bind("<KeyRelease>", [this](const ui::Event&) {
        ctx_.tables()._debounced("sd_history", while_alive([this] { fill_history(); }));
        return ui::Flow::Go;
    });
    Texts kinds{ALL_KINDS};
    for (const auto& [k, t] : STOCK_DOC_KINDS) kinds.push_back(t);
    hist_kind_ = bar->make<ui::OptionMenu>(
        Record{{"values", kinds}, {"width", 200}, {"height", 40}, {"corner_radius", 10}},
        [this](const std::string&) { fill_history(); });
    hist_kind_->set(ALL_KINDS);
    hist_kind_->pack(Record{{"side", "left"}, {"padx", Record::array({10, 0})}});
    bar->make<ui::Button>(Record{{"text", "👁  Sənədi aç"},
                                 {"width", 140},
                                 {"height", 40},
                                 {"corner_radius", 10},
                                 {"font", font_spec(13, true)},
                                 {"fg_color", COLOR_BLUE}},
                          [this] { open_history_doc(false); })
        ->pack(Record{{"side", "right"}});
    if (ctx_._is_admin())
        bar->make<ui::Button>(Record{{"text", "✎  Düzəlt"},
                                     {"width", 120},
                                     {"height", 40},
                                     {"corner_radius", 10},
                                     {"font", font_spec(13, true)},
                                     {"fg_color", COLOR_AMBER}},
                              [this] { open_history_doc(true); })
            ->pack(Record{{"side", "right"}, {"padx", Record::array({0, 10})}});
    auto* card = f->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 14}});
    card->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "nsew"}});
    card->columnconfigure(0, Record{{"weight", 1}});
    card->rowconfigure(0, Record{{"weight", 1}});
    auto [frame, tree] = ctx_.tables()._fast_table(card, history_columns(), "browse");
    frame->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}, {"padx", 12}, {"pady", 12}});
    hist_tree_ = tree;
    tree->bind("<Double-1>", [this](const ui::Event&) {
        open_history_doc(false);
        return ui::Flow::Break;
    });
    fill_history();
}

void StockDocsScreen::fill_history() {
    StoreInterface* store = ctx_.shop_store();
    if (!store || !alive(hist_tree_)) return;
    const std::string title = alive(hist_kind_) ? hist_kind_->get() : ALL_KINDS;
    const std::string k = kind_of_title(title);
    const std::string q = alive(hist_search_) ? trim(hist_search_->get()) : "";
    const Records docs = store->list_stock_docs(nullptr, nullptr, k.empty() ? Record() : Record(k),
                                                q.empty() ? Record() : Record(q), 300);
    std::vector<TableRow> rows;
    for (const Record& d : docs) {
        const bool done = text_of(member(d, "status")) == "completed";
        Record values =
            Record::array({shown_time(text_of(member(d, "created_at"))),
                           stock_doc_title(text_of(member(d, "kind"))),
                           text_of(member(d, "doc_no")), text_of(member(d, "supplier")),
                           text_of(member(d, "lines")), fmt_money(number_of(member(d, "total"))),
                           text_of(member(d, "user")), done ? "təsdiqlənib" : "ləğv edilib"});
        rows.push_back(TableRow{text_of(member(d, "id")), values, done ? Texts{} : Texts{"red"}});
    }
    TableKit::_tree_fill(*hist_tree_, rows);
}

void StockDocsScreen::open_history_doc(bool edit) {
    if (!alive(hist_tree_)) return;
    const Texts sel = hist_tree_->selection();
    if (sel.empty()) {
        ctx_.dialogs().info("Tarixçə", "Əvvəlcə sənədi seçin.");
        return;
    }
    const std::string did = sel.front();
    if (!edit) {
        sd_show_doc(ctx_, did, while_alive([this] { fill_history(); }));
        return;
    }
    StoreInterface* store = ctx_.shop_store();
    const Record doc = store ? store->get_stock_doc(did) : Record();
    if (!doc.is_object()) return;
    if (!correctable(doc)) {
        ctx_.dialogs().info(
            "Düzəliş", "Yalnız təsdiqlənmiş qaytarma, silinmə aktı və inventarizasiya düzəldilir.");
        return;
    }
    // The correction rebuilds this screen: run it once this click is over.
    after(0, [this, doc] { _sd_edit_open(ctx_, doc); });
}

}  // namespace varokan::app
