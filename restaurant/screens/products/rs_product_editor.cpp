// The catalogue's editor panel: which product is open, a new product started from the
// rail's filters, the filters themselves, the placeholder and the form's confirmation.
#include <algorithm>
#include <vector>

#include "app/list_tables/table_tree.h"
#include "app/look/look.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/screens/products/rs_product_delete.h"
#include "restaurant/screens/products/rs_product_rows.h"
#include "restaurant/screens/products/rs_products_screen.h"
#include "restaurant/store/restoran_interface.h"
#include "restaurant/zidezizadev.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::restaurant {

void RsProductsScreen::_rsp_on_select() {
    if (_rs_tree_keep || !alive(_rsp_tree, tree_path_)) return;
    const Texts sel = _rsp_tree->selection();
    if (sel.empty()) return;
    // The product already open keeps its form and whatever was typed into it.
    if (_rsp_sel && *_rsp_sel == sel.front()) return;
    _rsp_edit(sel.front());
}

void RsProductsScreen::_rsp_edit(const std::string& pid) {
    for (const Record& p : rs().rs_products(nullptr)) {
        if (text_of(member(p, "id")) != pid) continue;
        _rsp_sel = pid;
        _rsp_form(p, pid);
        return;
    }
}

void RsProductsScreen::select_quietly(const std::string& pid) {
    if (!alive(_rsp_tree, tree_path_)) return;
    const Texts rows = _rsp_tree->items();
    if (std::find(rows.begin(), rows.end(), pid) == rows.end()) return;
    _rs_tree_keep = true;
    _rsp_tree->select_only(pid);
    _rs_tree_keep = false;
}

void RsProductsScreen::delete_product(const std::string& pid) {
    std::string selected = _rsp_sel.value_or("");
    app::AppContext& ctx = ctx_;
    _rsp_delete(RspDeleteContext{*ctx_.shop_store(), rs(), ctx_.dialogs(), selected}, pid, [&ctx] {
        if (RsProductsScreen* s = live(ctx)) {
            s->_rsp_build_rail();
            s->_rsp_refresh();
            s->_rsp_editor_empty();
        }
    });
    // The question waits in its own loop: the screen may have gone meanwhile.
    if (live(ctx) == this && selected.empty()) _rsp_sel.reset();
}

void RsProductsScreen::_rsp_new() {
    _rsp_sel.reset();
    try {
        if (alive(_rsp_tree, tree_path_)) _rsp_tree->call("selection", {"set", ""});
    } catch (const std::exception&) {
        // A table that cannot clear its selection does not stop the new form.
    }
    _rsp_form(rsp_preset(rs_products_memory(ctx_).kind, _rsp_cat), std::nullopt);
}

void RsProductsScreen::_rsp_set_kind(const std::optional<std::string>& kind) {
    rs_products_memory(ctx_).kind = kind;
    _rsp_cat.reset();  // a new kind starts with all its categories
    _rsp_build_rail();
    _rsp_refresh();
}

void RsProductsScreen::_rsp_set_cat(const std::optional<std::string>& cat) {
    _rsp_cat = cat;
    _rsp_build_rail();
    _rsp_refresh();
}

void RsProductsScreen::clear_editor() {
    _rsp_flash_lbl = nullptr;
    flash_path_.clear();
    form_.reset();
    if (_rsp_editor) destroy_children(_rsp_editor);
}

void RsProductsScreen::_rsp_editor_empty() {
    clear_editor();
    if (!_rsp_editor) return;
    const app::Look& look = ctx_.look();
    app::AppContext& ctx = ctx_;
    auto* box = _rsp_editor->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    box->place(Record{{"relx", 0.5}, {"rely", 0.45}, {"anchor", "center"}});
    box->make<ui::Label>(Record{{"text", "Məhsul seçin"}, {"font", S(22)}, {"text_color", look._text()}})
        ->pack();
    box->make<ui::Label>(
           Record{{"text", "və ya yenisini əlavə edin"}, {"font", F(13)}, {"text_color", look._muted()}})
        ->pack(Record{{"pady", pad(4, 16)}});
    window_.widgets()
        ._ghost_btn(box, "+  Yeni məhsul",
                    [&ctx] {
                        if (RsProductsScreen* s = live(ctx)) s->_rsp_new();
                    },
                    "", Record{{"width", 180}})
        ->pack();
}

void RsProductsScreen::_rsp_flash(const std::string& text) {
    if (!alive(_rsp_flash_lbl, flash_path_)) return;
    _rsp_flash_lbl->configure(Record{{"text", "✓ " + text}});
    // Each message clears itself; a later one is cleared by the earlier one's time.
    const std::string path = flash_path_;
    app::AppContext& ctx = ctx_;
    window_.after(FLASH_MS, [&ctx, path] {
        RsProductsScreen* s = live(ctx);
        if (s && s->flash_path_ == path && alive(s->_rsp_flash_lbl, path))
            s->_rsp_flash_lbl->configure(Record{{"text", ""}});
    });
}

}  // namespace varokan::restaurant
