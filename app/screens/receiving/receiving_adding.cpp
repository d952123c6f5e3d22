// The list tab's body, and how products join the open receipt: by a scanned or typed code,
// by a single name match, from a chosen suggestion or from a list. The "Yeni qəbul" tab's
// form is receipt_form.cpp.
#include <algorithm>
#include <cctype>
#include <optional>
#include <set>

#include "app/dialogs/dialogs_service.h"
#include "app/fixed_tables/tables.h"
#include "app/kits/form_keys.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/receiving/receipt_totals.h"
#include "app/screens/receiving/receiving_screen.h"
#include "store/editions.h"
#include "store/money.h"
#include "store/product_folds.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

// A code a scanner or a hand types: digits only.
bool looks_like_code(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

// ----- The two tab bodies -----

void ReceivingScreen::_recv_new(ui::Widget* body) { ReceiptForm(ctx_, *this, form_).build(body); }

void ReceivingScreen::_recv_history(ui::Widget* body) {
    Look& look = ctx_.look();
    auto* card = body->make<ui::Frame>(Record{{"corner_radius", 14},
                                              {"fg_color", look._card()},
                                              {"border_width", 1},
                                              {"border_color", look._border()}});
    card->pack(Record{{"fill", "x"}});
    card->make<ui::Label>(Record{{"text", "Təsdiqlənmiş qaimələrin siyahısı tezliklə burada olacaq."},
                                 {"font", font_spec(14)},
                                 {"text_color", look._muted()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", 22}});
}

// ----- The receipt table -----

TableRow ReceivingScreen::row_of(const ReceivingLine& ln, std::size_t index) const {
    const auto sum = line_sum(ln);
    TableRow row;
    row.iid = _recv_key(ln);
    row.values = Record::array({std::to_string(index + 1), text_of(member(ln.product, "name")), ln.qty,
                                ln.cost, ln.price, sum ? fmt_money(*sum) : "—"});
    return row;
}

void ReceivingScreen::_recv_redraw(const std::string& focus_pid) {
    if (!form_.tree) return;
    const ReceivingLines& lines = state().recv_lines;
    std::vector<TableRow> rows;
    rows.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) rows.push_back(row_of(lines[i], i));
    TableKit::_tree_fill(*form_.tree, rows);
    if (!focus_pid.empty() && form_.tree->call("exists", {focus_pid}) == "1") {
        form_.tree->select_only(focus_pid);
        cursor_key_ = focus_pid;
    }
    _recv_recalc();
}

void ReceivingScreen::_recv_update_row(const ReceivingLine& ln, bool focus) {
    if (!form_.tree) return;
    const std::string key = _recv_key(ln);
    if (form_.tree->call("exists", {key}) != "1") {
        _recv_redraw(key);
        return;
    }
    const ReceivingLines& lines = state().recv_lines;
    std::size_t index = 0;
    while (index < lines.size() && _recv_key(lines[index]) != key) ++index;
    Texts cells;
    for (const Record& v : row_of(ln, index).values) cells.push_back(text_of(v));
    form_.tree->call("item", {key, "-values", cells});
    if (focus) {
        form_.tree->select_only(key);
        cursor_key_ = key;
    }
    _recv_recalc();
}

std::optional<double> ReceivingScreen::_recv_recalc() {
    drafts_._recv_autosave();
    const std::optional<ReceiptTotals> sums = receipt_totals(state().recv_lines);
    if (!form_.total_lbl) return sums ? std::optional<double>(sums->purchase) : std::nullopt;
    if (!sums) {
        form_.total_lbl->configure(Record{{"text", "Alış cəmi:  —"}});
        form_.sale_lbl->configure(Record{{"text", "say və ya qiymət düzgün deyil"}, {"text_color", COLOR_RED}});
        return std::nullopt;
    }
    form_.total_lbl->configure(Record{{"text", "Alış cəmi:  " + fmt_money(sums->purchase)}});
    const double paid = form_.paid ? _num(form_.paid->get()).value_or(0.0) : 0.0;
    form_.sale_lbl->configure(Record{{"text", totals_line(*sums, paid, edit_form_.debt_before(supplier_._recv_cur_debt, supplier_._recv_sup_id))},
                                     {"text_color", ctx_.look()._muted()}});
    return sums->purchase;
}

void ReceivingScreen::_recv_remove_selected() {
    if (!form_.tree) return;
    const Texts keys = form_.tree->selection();
    if (keys.empty()) return;
    const std::string question = keys.size() == 1 ? "Seçilmiş sətir silinsin?"
                                                  : std::to_string(keys.size()) + " sətir silinsin?";
    if (!ctx_.dialogs().ask_yes_no("Sil", question)) return;
    ReceivingLines& lines = state().recv_lines;
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [&keys](const ReceivingLine& ln) { return contains(keys, _recv_key(ln)); }),
                lines.end());
    _recv_redraw();
}

void ReceivingScreen::_recv_clear() {
    ReceivingLines& lines = state().recv_lines;
    if (lines.empty()) return;
    if (!ctx_.dialogs().ask_yes_no("Təmizlə", "Qaimədəki bütün mallar silinsin?")) return;
    lines.clear();
    if (!state().edit.open()) drafts_._recv_saved_drop();
    _recv_redraw();
}

void ReceivingScreen::_recv_status(const std::string& text, const std::string& color) {
    if (form_.msg) form_.msg->configure(Record{{"text", text}, {"text_color", color}});
}

// ----- Adding products -----

void ReceivingScreen::_recv_add_product(const Record& product) {
    ReceivingState& st = state();
    const AddedLine added = add_product_line(st.recv_lines, product);
    st._recv_last_key = added.key;
    if (added.raised) {
        if (const ReceivingLine* ln = _recv_line(st.recv_lines, added.key)) _recv_update_row(*ln, true);
        return;
    }
    _recv_redraw(added.key);
}

void ReceivingScreen::_recv_pick_product(const Record& product) {
    if (form_.search) form_.search->erase("0", "end");
    _recv_add_product(product);
    const std::string& last = state()._recv_last_key;
    _recv_focus_qty(last.empty() ? text_of(member(product, "id")) : last);
}

void ReceivingScreen::_recv_focus_qty(const std::string& key) {
    if (!form_.tree) return;
    ListTable* tree = form_.tree;
    // The timer ends with the table; a table of an earlier build is left alone.
    tree->after(60, while_alive([this, tree, key] {
        if (tree != form_.tree || tree->call("exists", {key}) != "1") return;
        tree->select_only(key);
        tree->focus();
        cursor_key_ = key;
    }));
}

void ReceivingScreen::_recv_add_many(const Records& products) {
    if (products.empty()) return;
    if (products.size() == 1) {
        _recv_add_product(products.front());
        return;
    }
    ReceivingLines& lines = state().recv_lines;
    std::set<std::string> present;
    for (const ReceivingLine& ln : lines) present.insert(line_pid(ln));
    for (const Record& p : products)
        if (!present.count(text_of(member(p, "id")))) lines.push_back(_recv_new_line(p));
    const ReceivingLine* last = _recv_find_line(lines, text_of(member(products.back(), "id")));
    _recv_redraw(last ? _recv_key(*last) : "");
}

void ReceivingScreen::_recv_add_many_blank(const Record& product) { _recv_add_many(Records{product}); }

Record ReceivingScreen::find_by_name(const std::string& text, int& matches) const {
    matches = 0;
    StoreInterface* store = ctx_.shop_store();
    if (!store) return nullptr;
    const ProductList list = store->products();
    if (!list) return nullptr;
    const ProductFoldList folds = store->product_folds();
    const bool folded = folds && folds->fit(*list);
    // The sale screen's name search: the lower-case text in the name, or its search key.
    const NameQuery query(pylower(text));
    const Record* found = nullptr;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Record& p = (*list)[i];
        const bool hit = folded ? query.finds(folds->folds[i].name) : query.finds(fold_name(member(p, "name")));
        if (!hit) continue;
        if (++matches == 1) found = &p;
    }
    return matches == 1 ? *found : Record();
}

const Record* ReceivingScreen::find_by_box(const std::string& code) {
    StoreInterface* store = ctx_.shop_store();
    const ProductList list = store ? store->products() : nullptr;
    return list ? box_codes_.of(list).by_box(code) : nullptr;
}

void ReceivingScreen::_recv_add_from_search() {
    if (!form_.search) return;
    const std::string text = trim(form_.search->get());
    StoreInterface* store = ctx_.shop_store();
    if (text.empty() || !store) return;
    // A barcode, a weight barcode or a box code: only the product is taken, not the weight.
    const Record resolved = store->resolve_barcode(text);
    Record by_code = resolved.is_array() && !resolved.empty() ? resolved[0] : Record();
    if (!by_code.is_object() || by_code.empty())
        if (const Record* box = find_by_box(text)) by_code = *box;
    if (by_code.is_object() && !by_code.empty()) {
        form_.search->erase("0", "end");
        _recv_status("", ctx_.look()._muted());
        _recv_add_product(by_code);
        return;
    }
    if (looks_like_code(text)) {
        if (products_.offer_new(text)) return;
        _recv_status("«" + text + "» barkodu ilə mal yoxdur", COLOR_AMBER);
        return;
    }
    int matches = 0;
    const Record by_name = find_by_name(text, matches);
    if (matches == 1) {
        form_.search->erase("0", "end");
        _recv_status("", ctx_.look()._muted());
        _recv_add_product(by_name);
        return;
    }
    _recv_status(matches ? std::to_string(matches) + " mal uyğun gəlir — adı dəqiqləşdirin"
                         : "«" + text + "» adlı mal tapılmadı",
                 COLOR_AMBER);
}

}  // namespace varokan::app
