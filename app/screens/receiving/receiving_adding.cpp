// The list tab's body, and how products join the open receipt: by a scanned or typed code,
// by a single name match, from a chosen suggestion or from a list. The "Yeni qəbul" tab's
// form is receipt_form.cpp.
#include <algorithm>
#include <optional>
#include <set>

#include "app/edition.h"
#include "app/fixed_tables/tables.h"
#include "app/kits/form_keys.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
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

// ----- The two tab bodies -----

void ReceivingScreen::_recv_new(ui::Widget* body) {
    // The form object is a temporary and ends with this statement; form_ holds what the later
    // methods here use, such as the search box and the table. The header is restored after the
    // build, when the new form exists.
    ReceiptForm(ctx_, *this, form_).build(body);
    restore_header();
}

void ReceivingScreen::_recv_history(ui::Widget* body) { history_._recv_history(body); }

void ReceivingScreen::_recv_status(const std::string& text, const std::string& color) {
    search_._recv_flash(text, color);
}

bool ReceivingScreen::_recv_tool_on(const std::string& tool) const {
    // An edition that sets no hook has every tool on; otherwise its hook decides for each tool.
    const auto& on = ctx_.edition()._recv_tool_on;
    return !on || on(ctx_, tool);
}

// ----- Adding products -----

bool ReceivingScreen::_recv_add_product(const Record& product) {
    // A refusal leaves the lines and the last key untouched. From here on the admitted record is
    // used, not the one passed in.
    const std::optional<Record> admitted = _recv_admit(product);
    if (!admitted) return false;
    ReceivingState& st = state();
    const AddedLine added = add_product_line(st.recv_lines, *admitted);
    // Set before the table is touched; _recv_pick_product reads it right after this call to find
    // the line to focus.
    st._recv_last_key = added.key;
    // A raised line keeps its place, so updating its one row is enough; a new line needs the table
    // redrawn.
    if (added.raised) {
        if (const ReceivingLine* ln = _recv_line(st.recv_lines, added.key)) _recv_update_row(*ln, true);
        return true;
    }
    _recv_redraw(added.key);
    return true;
}

void ReceivingScreen::_recv_pick_product(const Record& product) {
    // The search box is emptied even when the product is then refused.
    if (form_.search) form_.search->erase("0", "end");
    if (!_recv_add_product(product)) return;
    // The line's key can differ from the product id, as with "7#2", so the id serves only when no
    // key was recorded.
    const std::string& last = state()._recv_last_key;
    _recv_focus_qty(last.empty() ? text_of(member(product, "id")) : last);
}

void ReceivingScreen::_recv_focus_qty(const std::string& key) {
    if (!form_.tree) return;
    ListTable* tree = form_.tree;
    // The timer ends with the table; a table of an earlier build is left alone.
    tree->after(60, while_alive([this, tree, key] {
        if (tree == form_.tree) table_._recv_cur_set(key, "q");
    }));
}

void ReceivingScreen::_recv_add_many(const Records& products) {
    if (products.empty()) return;
    // A single product takes the ordinary way and raises a line it already has, while a longer
    // list skips products already on the receipt.
    if (products.size() == 1) {
        _recv_add_product(products.front());
        return;
    }
    ReceivingLines& lines = state().recv_lines;
    std::set<std::string> present;
    for (const ReceivingLine& ln : lines) present.insert(line_pid(ln));
    std::size_t refused = 0;
    for (const Record& p : products) {
        if (present.count(text_of(member(p, "id")))) continue;
        // A refused product is only counted and the rest go on, so one message after the loop
        // covers them all.
        if (!_recv_admits_unasked(p)) {
            ++refused;
            continue;
        }
        lines.push_back(_recv_new_line(p));
    }
    // Looked up only after the loop, because push_back may move the lines and leave earlier
    // pointers dangling. It is null when the last product was refused and has no line; the redraw
    // then gets an empty key.
    const ReceivingLine* last = _recv_find_line(lines, text_of(member(products.back(), "id")));
    _recv_redraw(last ? _recv_key(*last) : "");
    if (refused > 0)
        _recv_flash("✗ " + std::to_string(refused) + " mal əlavə olunmadı — onları bir-bir əlavə edin", COLOR_RED);
}

// As a list of one this reaches _recv_add_product, so a product already on the receipt goes up by
// one instead of being skipped.
void ReceivingScreen::_recv_add_many_blank(const Record& product) { _recv_add_many(Records{product}); }

}  // namespace varokan::app
