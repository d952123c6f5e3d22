// The document's lines: finding, adding or raising, removing and clearing them, the change
// of kind, and the short message beside the scan entry.
#include <algorithm>
#include <set>

#include "app/dialogs/dialogs_service.h"
#include "app/edition.h"
#include "app/kits/text_format.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/screens/stockdocs/sd_rows.h"
#include "app/screens/stockdocs/stock_docs_screen.h"
#include "app/screens/stockdocs/typed_number.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/segmented_button.h"

namespace varokan::app {

namespace {


}  // namespace

std::string StockDocsScreen::_sd_field() const { return kind() == "inventory" ? "counted" : "qty"; }

Record* StockDocsScreen::_sd_line(const std::string& pid) {
    for (Record& ln : state().sd_lines)
        if (pid_of(ln) == pid) return &ln;
    return nullptr;
}

void StockDocsScreen::_sd_add(const Record& product, double qty) {
    // The lines on the screen are being sent to the other shop and go when it answers: a
    // code scanned meanwhile would go with them unsent.
    if (state().transfer_running) {
        _sd_flash("Mal göndərilir — o mağazanın cavabını gözləyin, sonra oxudun", COLOR_AMBER);
        return;
    }
    const std::string f = _sd_field();
    const std::string name = text_of(member(product, "name"));
    if (Record* ln = _sd_line(text_of(member(product, "id")))) {
        const double current = _sd_num(member(*ln, f), 0.0).value_or(0.0);
        (*ln)[f] = fmt_qty(current + qty);
        _sd_update_row(*ln, true);
        _sd_flash("✓ " + name + ": " + text_of((*ln)[f]), COLOR_EMERALD);
        return;
    }
    Record line{{"product", product}};
    line[f] = fmt_qty(qty);
    line["cost"] = fmt_cost(member(product, "cost"));
    state().sd_lines.push_back(std::move(line));
    _sd_redraw(text_of(member(product, "id")));
    _sd_flash("✓ " + name, COLOR_EMERALD);
}

void StockDocsScreen::_sd_pick(const Record& product, double qty) {
    if (alive(form_.search)) form_.search->erase("0", "end");
    const std::optional<Record> admitted = _sd_admit(product);
    if (admitted) _sd_add(*admitted, qty);
    after(10, [this] {
        if (alive(form_.search)) form_.search->focus();
    });
}

void StockDocsScreen::_sd_remove(const std::string& pid) {
    Records& lines = state().sd_lines;
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [&pid](const Record& ln) { return pid_of(ln) == pid; }),
                lines.end());
    _sd_redraw();
}

void StockDocsScreen::_sd_remove_selected() {
    if (!alive(form_.tree)) return;
    const Texts sel = form_.tree->selection();
    if (sel.empty()) return;
    if (sel.size() > 1 &&
        !ctx_.dialogs().ask_yes_no("Sənəd", std::to_string(sel.size()) + " sətir silinsin?"))
        return;
    const std::set<std::string> gone(sel.begin(), sel.end());
    Records& lines = state().sd_lines;
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [&gone](const Record& ln) { return gone.count(pid_of(ln)); }),
                lines.end());
    _sd_redraw();
}

void StockDocsScreen::_sd_clear() {
    Records& lines = state().sd_lines;
    if (!lines.empty() && !ctx_.dialogs().ask_yes_no("Sənəd", "Sənəd təmizlənsin?")) return;
    lines.clear();
    _sd_redraw();
}

void StockDocsScreen::_sd_set_kind(const std::string& title) {
    const std::vector<SdKind>& kinds = ctx_.edition().SD_KINDS;
    const auto it = std::find_if(kinds.begin(), kinds.end(),
                                 [&title](const SdKind& k) { return k.title == title; });
    if (it == kinds.end() || it->id == kind()) return;
    auto put_back = [this, &kinds] {
        if (alive(form_.kind_btn)) form_.kind_btn->set(sd_kind_title(kinds, kind()));
    };
    SdState& st = state();
    if (st._sd_editing.is_object()) {
        ctx_.dialogs().info("Düzəliş",
                            "Sənəd düzəlişdədir — əvvəlcə təsdiqləyin və ya imtina edin.");
        put_back();
        return;
    }
    if (!st.sd_lines.empty() &&
        !ctx_.dialogs().ask_yes_no("Sənəd növü", "Sənəddəki sətirlər silinəcək. Davam edilsin?")) {
        put_back();
        return;
    }
    st.sd_kind = it->id;
    st.sd_lines.clear();
    _sd_render_body();
}

void StockDocsScreen::_sd_flash(const std::string& text, const std::string& color) {
    if (!alive(form_.msg)) return;
    form_.msg->configure(Record{{"text", text}, {"text_color", color}});
    // Every message empties the line of the form shown then 2.5 s after itself.
    after(2500, [this] {
        if (alive(form_.msg)) form_.msg->configure(Record{{"text", ""}});
    });
}

}  // namespace varokan::app
