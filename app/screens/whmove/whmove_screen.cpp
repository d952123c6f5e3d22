// The warehouse move screen: its page, the search and lines, and confirming.
#include "app/screens/whmove/whmove_screen.h"

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/goods_suggestions.h"
#include "app/kits/live_screens.h"
#include "app/kits/page_frame.h"
#include "app/kits/suggest_list.h"
#include "app/kits/text_format.h"
#include "app/kits/window_kits.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/documents/docs_journal.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/whmove/whmove_lines.h"
#include "app/shell/screen_memory.h"
#include "store/errors.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/window_exists.h"
#include "ui/option_records.h"

namespace varokan::app {
namespace {

ColumnDefs whm_columns() {
    return {{"n", "Mal", 320, "w", true},
            {"wh", "Anbarda", 110, "e", false},
            {"sh", "Mağazada", 110, "e", false},
            {"q", "Köçürülür", 120, "e", false}};
}

Record entry_look(Look& look, const char* placeholder, int width) {
    return Record{{"placeholder_text", placeholder},
                  {"width", width},
                  {"height", 36},
                  {"corner_radius", 8},
                  {"fg_color", look._bg()},
                  {"border_color", look._border()},
                  {"text_color", look._text()}};
}

bool positive_number(const std::string& typed) {
    char* end = nullptr;
    const double q = std::strtod(typed.c_str(), &end);
    return !typed.empty() && end && *end == '\0' && q > 0;
}

}  // namespace

WhMoveScreen::~WhMoveScreen() { LiveScreens<WhMoveScreen>::leave(ctx_, this); }

WhMoveScreen* WhMoveScreen::live(const AppContext& ctx) {
    WhMoveScreen* screen = LiveScreens<WhMoveScreen>::of_context(ctx);
    return screen && screen->whm_tree && ui::window_exists(screen->whm_tree->path()) ? screen
                                                                                     : nullptr;
}

ScreenMemory& WhMoveScreen::state() const { return ctx_.memory(); }

std::string WhMoveScreen::closing_loss() const {
    const std::optional<Record>& lines = state().whm_lines;
    return lines && lines->is_array() && !lines->empty()
               ? "Anbar köçürməsinin təsdiqlənməmiş sətirləri"
               : "";
}

void WhMoveScreen::build(ui::Widget* parent) {
    area_ = parent;
    show_whmove();
}

void WhMoveScreen::show_whmove() {
    ctx_._clear_content();
    whm_dir = nullptr;
    whm_search = whm_note = nullptr;
    whm_msg = nullptr;
    whm_tree = nullptr;
    if (!area_) return;
    ui::Frame* outer = page_outer(area_, 2);
    header(outer);
    banner(outer);
    auto* card =
        outer->make<ui::Frame>(Record{{"fg_color", ctx_.look()._card()}, {"corner_radius", 14}});
    card->grid(Record{{"row", 2}, {"column", 0}, {"sticky", "nsew"}});
    card->columnconfigure(0, Record{{"weight", 1}});
    card->rowconfigure(1, Record{{"weight", 1}});
    search_row(card);
    table(card);
    footer(card);
    LiveScreens<WhMoveScreen>::enter(ctx_, this);
    fill();
    whm_search->focus();
}

void WhMoveScreen::header(ui::Widget* outer) {
    ui::Frame* head =
        page_head(ctx_.look(), outer, TITLE, "anbar ilə mağaza arasında mal köçürməsi");
    AppContext& ctx = ctx_;
    whm_dir = head->make<ui::SegmentedButton>(Record{{"values", Record::array({DIR_OUT, DIR_IN})},
                                                     {"height", 36},
                                                     {"font", font_spec(13, true)}},
                                              [&ctx](const std::string& value) {
                                                  ctx.memory().whm_dir =
                                                      value == DIR_IN ? "in" : "out";
                                              });
    whm_dir->set(state().whm_dir == "in" ? DIR_IN : DIR_OUT);
    if (state().whm_editing) whm_dir->configure(Record{{"state", "disabled"}});
    whm_dir->pack(Record{{"side", "right"}});
}

void WhMoveScreen::banner(ui::Widget* outer) {
    const std::optional<Record>& editing = state().whm_editing;
    if (!editing) return;
    auto* bar = outer->make<ui::Frame>(Record{{"fg_color", COLOR_AMBER}, {"corner_radius", 10}});
    bar->grid(
        Record{{"row", 1}, {"column", 0}, {"sticky", "ew"}, {"pady", Record::array({0, 10})}});
    const std::string no = text_of(member(*editing, "no"));
    bar->make<ui::Label>(Record{{"text", "✎  Düzəliş: «" + text_of(member(*editing, "title")) +
                                             "»" + (no.empty() ? "" : " № " + no) +
                                             " — təsdiqləyəndə köhnə versiya əvəz olunacaq"},
                                {"font", font_spec(13, true)},
                                {"text_color", "#ffffff"}})
        ->pack(Record{{"side", "left"}, {"padx", 12}, {"pady", 8}});
    AppContext& ctx = ctx_;
    bar->make<ui::Button>(
           Record{{"text", "İmtina"}, {"width", 90}, {"height", 30}, {"fg_color", "#b45309"}},
           [&ctx] {
               if (WhMoveScreen* screen = live(ctx)) screen->cancel_edit();
           })
        ->pack(Record{{"side", "right"}, {"padx", 10}});
}

void WhMoveScreen::search_row(ui::Widget* card) {
    Look& look = ctx_.look();
    auto* row = card->make<ui::Frame>(TRANSPARENT);
    row->grid(Record{{"row", 0},
                     {"column", 0},
                     {"sticky", "ew"},
                     {"padx", 14},
                     {"pady", Record::array({12, 0})}});
    whm_search =
        row->make<ui::Entry>(entry_look(look, "🔍  Barkod skan edin və ya adını yazın…", 420));
    whm_search->pack(Record{{"side", "left"}});
    whm_msg = row->make<ui::Label>(
        Record{{"text", ""}, {"font", font_spec(12, true)}, {"text_color", look._muted()}});
    whm_msg->pack(Record{{"side", "left"}, {"padx", 14}});
    AppContext& ctx = ctx_;
    for (const char* seq : {"<Return>", "<KP_Enter>"})
        whm_search->bind(seq, [&ctx](const ui::Event&) {
            if (WhMoveScreen* screen = live(ctx)) screen->add_from_search();
            return ui::Flow::Break;
        });
    ctx_.kits().suggest()._attach_suggest(
        whm_search,
        [&ctx](const std::string& q) {
            StoreInterface* store = ctx.shop_store();
            const ProductList list = store ? store->products() : nullptr;
            const std::string loc = ctx.memory().whm_dir == "in" ? "Mağaza" : "Anbar";
            return list ? product_suggestions(*list, q, loc) : std::vector<Record>{};
        },
        [&ctx](const Record& item) {
            if (WhMoveScreen* screen = live(ctx)) screen->add_product(member(item, "product"));
        });
}

void WhMoveScreen::table(ui::Widget* card) {
    auto [frame, tree] = ctx_.tables()._fast_table(card, whm_columns());
    frame->grid(Record{{"row", 1},
                       {"column", 0},
                       {"sticky", "nsew"},
                       {"padx", 14},
                       {"pady", Record::array({8, 4})}});
    whm_tree = tree;
    AppContext& ctx = ctx_;
    ctx_.tables()._tree_actions(*tree,
                                {{"✎  Sayı dəyiş",
                                  [&ctx](const std::string& iid) {
                                      if (WhMoveScreen* s = live(ctx)) s->edit_cell(iid);
                                  },
                                  {}},
                                 {"🗑  Sil",
                                  [&ctx](const std::string& iid) {
                                      if (WhMoveScreen* s = live(ctx))
                                          s->remove_line(std::stoul(iid));
                                  },
                                  {}}},
                                [&ctx](const std::string& iid) {
                                    if (WhMoveScreen* s = live(ctx)) s->edit_cell(iid);
                                    return ui::Flow::Break;
                                });
    tree->bind("<Delete>", [&ctx](const ui::Event&) {
        WhMoveScreen* s = live(ctx);
        if (!s) return ui::Flow::Go;
        const std::string iid = s->whm_tree->focus_item();
        if (!iid.empty()) s->remove_line(std::stoul(iid));
        return ui::Flow::Break;
    });
}

void WhMoveScreen::footer(ui::Widget* card) {
    Look& look = ctx_.look();
    auto* bar = card->make<ui::Frame>(TRANSPARENT);
    bar->grid(Record{{"row", 2},
                     {"column", 0},
                     {"sticky", "ew"},
                     {"padx", 14},
                     {"pady", Record::array({4, 12})}});
    whm_note = bar->make<ui::Entry>(entry_look(look, "Qeyd", 360));
    whm_note->pack(Record{{"side", "left"}});
    if (state().whm_editing) whm_note->insert("0", text_of(member(*state().whm_editing, "note")));
    AppContext& ctx = ctx_;
    bar->make<ui::Button>(Record{{"text", "✓  Təsdiqlə"},
                                 {"width", 160},
                                 {"height", 40},
                                 {"corner_radius", 12},
                                 {"font", font_spec(14, true)},
                                 {"fg_color", COLOR_EMERALD},
                                 {"hover_color", COLOR_EMERALD_HOVER}},
                          [&ctx] {
                              if (WhMoveScreen* s = live(ctx)) s->confirm();
                          })
        ->pack(Record{{"side", "right"}});
}

void WhMoveScreen::fill() {
    if (!whm_tree) return;
    const std::optional<Record>& lines = state().whm_lines;
    TableKit::_tree_fill(*whm_tree, whm_rows(lines ? *lines : Record::array()));
}

void WhMoveScreen::flash(const std::string& text, const std::string& color) {
    if (whm_msg && ui::window_exists(whm_msg->path()))
        whm_msg->configure(Record{{"text", text}, {"text_color", color}});
}

void WhMoveScreen::add_product(const Record& product) {
    if (!product.is_object() || product.empty()) return;
    std::optional<Record>& lines = state().whm_lines;
    if (!lines) lines = Record::array();
    const size_t index = whm_add(*lines, product);
    if (whm_search) whm_search->erase("0", "end");
    fill();
    whm_tree->select_only(std::to_string(index));
    flash("✓ " + text_of(member(product, "name")), COLOR_EMERALD);
}

void WhMoveScreen::add_from_search() {
    if (!whm_search) return;
    ui::Entry* entry = whm_search;
    if (ctx_.kits().suggest()._suggest_enter(entry)) return;
    const std::string typed = trim(entry->get());
    if (typed.empty()) return;
    StoreInterface* store = ctx_.shop_store();
    if (!store) return;
    Record found = store->find_by_barcode(typed);
    if (!found.is_object() || found.empty()) {
        const ProductList list = store->products();
        const Records matches = list ? product_suggestions(*list, pylower(typed)) : Records{};
        found = matches.empty() ? Record() : member(matches.front(), "product");
    }
    if (!found.is_object() || found.empty()) {
        flash("«" + typed + "» tapılmadı", COLOR_AMBER);
        return;
    }
    add_product(found);
}

bool WhMoveScreen::set_qty(size_t index, const std::string& typed) {
    std::optional<Record>& lines = state().whm_lines;
    if (!lines || index >= lines->size() || !positive_number(trim(typed))) return false;
    (*lines)[index]["qty"] = fmt_qty(std::strtod(trim(typed).c_str(), nullptr));
    fill();
    return true;
}

void WhMoveScreen::edit_cell(const std::string& iid) {
    const std::optional<Record>& lines = state().whm_lines;
    const size_t index = std::stoul(iid);
    if (!lines || index >= lines->size()) return;
    AppContext& ctx = ctx_;
    ctx_.tables()._tree_edit_cell(*whm_tree, iid, "q", text_of((*lines)[index]["qty"]),
                                  [&ctx, index](const std::string& text) {
                                      WhMoveScreen* s = live(ctx);
                                      return s && s->set_qty(index, text);
                                  });
}

void WhMoveScreen::remove_line(size_t index) {
    std::optional<Record>& lines = state().whm_lines;
    if (!lines || index >= lines->size()) return;
    lines->erase(lines->begin() + static_cast<long>(index));
    fill();
}

void WhMoveScreen::confirm() {
    StoreInterface* store = ctx_.shop_store();
    const std::optional<Record>& lines = state().whm_lines;
    if (!store) return;
    if (!lines || lines->empty()) {
        flash("Əvvəlcə mal əlavə edin", COLOR_AMBER);
        return;
    }
    const Record& user = ctx_.signed_in_user();
    const std::string note = whm_note ? trim(whm_note->get()) : "";
    std::string id;
    try {
        if (state().whm_editing)
            id = store->edit_wh_move(member(*state().whm_editing, "id"), whm_items(*lines), note,
                                     member(user, "full_name"), member(user, "username"));
        else
            id = store->wh_move(whm_items(*lines), state().whm_dir, note, member(user, "full_name"),
                                member(user, "username"));
    } catch (const ValidationError& e) {
        ctx_.dialogs().warning(TITLE, e.what());
        return;
    } catch (const PermissionError& e) {
        ctx_.dialogs().warning(TITLE, e.what());
        return;
    }
    const bool was_edit = state().whm_editing.has_value();
    state().whm_lines.reset();
    state().whm_editing.reset();
    _docs_refresh(ctx_);
    show_whmove();
    flash(was_edit ? "✓ Köçürmə düzəldildi" : "✓ Köçürmə təsdiqləndi", COLOR_EMERALD);
}

void WhMoveScreen::cancel_edit() {
    if (!state().whm_editing) return;
    if (!ctx_.dialogs().ask_yes_no("Düzəliş",
                                   "Düzəlişdən imtina edilsin? Sənəd dəyişmədən qalacaq."))
        return;
    state().whm_editing.reset();
    state().whm_lines.reset();
    show_whmove();
}

}  // namespace varokan::app
