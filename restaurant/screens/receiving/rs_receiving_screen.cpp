/*
 * Adapts the retail receiving screen through its overridable steps: the base builds the form, then
 * the placeholder and one table heading are changed, and row values, suggestions and admission are
 * altered as they come up. The dish rules live in rs_goods_rules; this code gives them the store's
 * recipe lookup and the message line for a refusal. The heading and the row values are changed
 * separately, yet both must address the column `bc`.
 */
#include "restaurant/screens/receiving/rs_receiving_screen.h"

#include <exception>
#include <memory>
#include <vector>

#include "app/list_tables/table_tree.h"
#include "app/screens/placeholder/placeholder_screen.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/screens/receiving/rs_goods_rules.h"
#include "restaurant/screens/receiving/rs_recv_picker.h"
#include "restaurant/screens/rs_store_of.h"
#include "restaurant/store/product_kinds.h"
#include "restaurant/zidezizadev.h"
#include "ui/entry.h"
#include "ui/widget.h"

namespace varokan::restaurant {

const char* const RS_RECV_PLACEHOLDER = "Məhsulun adını yazın + Enter   (xammal, yarımfabrikat, hazır mal)";

namespace {

const char* const UNIT_COLUMN = "bc";

}  // namespace

bool rs_keeps_tool(const std::string& tool, bool labels_on, bool scale_on) {
    if (tool == "labels") return labels_on;
    if (tool == "scale") return scale_on;
    return true;
}

bool rs_recv_tool_on(app::AppContext& ctx, const std::string& tool) {
    auto* window = dynamic_cast<ZidezizaDev*>(&ctx);
    // A context that is no ZidezizaDev has no service switches to read, so no tool is withheld.
    if (!window) return true;
    return rs_keeps_tool(tool, window->_rs_flag("rs_svc_labels"), window->_rs_flag("rs_svc_scale"));
}

void rs_unit_cell(const app::ColumnDefs& columns, const Record& product, Texts& values) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].id != UNIT_COLUMN) continue;
        // Values belong to columns by position, so a row too short to reach `bc` stays as it is
        // instead of being written past its end. With the columns name, bc, qty and the unit "kq",
        // the row "Un", "123", "2" becomes "Un", "kq", "2".
        if (i >= values.size()) return;
        const std::string unit = text_of(member(product, "unit"));
        values[i] = unit.empty() ? "—" : unit;
        return;
    }
}

void RsReceivingScreen::_recv_new(ui::Widget* body) {
    // The base goes first, because the search box and the table changed below belong to the form
    // it builds. Each change has its own try, so a failed placeholder does not keep the table from
    // being adapted.
    ReceivingScreen::_recv_new(body);
    try {
        if (ui::Entry* search = recv_search()) search->configure(Record{{"placeholder_text", RS_RECV_PLACEHOLDER}});
    } catch (const std::exception&) {
        // The retail placeholder stays.
    }
    adapt_table();
}

void RsReceivingScreen::adapt_table() {
    app::ListTable* tree = recv_tree();
    if (!tree || !tree->column(UNIT_COLUMN)) return;
    try {
        tree->call("heading", {UNIT_COLUMN, "-text", "Ölçü vahidi", "-anchor", "center"});
        tree->call("column", {UNIT_COLUMN, "-anchor", "center", "-width", "110"});
    } catch (const std::exception&) {
        // The retail heading stays.
    }
}

void RsReceivingScreen::_recv_vals_edition(const app::ReceivingLine& ln, Texts& values) const {
    if (app::ListTable* tree = recv_tree()) rs_unit_cell(tree->columns(), ln.product, values);
}

std::optional<Record> RsReceivingScreen::_recv_admit(const Record& product) {
    return rs_admit_goods(ctx_, product, [this](const std::string& why) { _recv_flash(why, BRICK); });
}

// True exactly where rs_admit_goods returns the product at once, without a refusal or a question;
// the two tests of the kind must stay alike.
bool RsReceivingScreen::_recv_admits_unasked(const Record& product) const { return rs_kind_of(product) != "dish"; }

void RsReceivingScreen::_recv_suggestions_edition(std::vector<Record>& items) const {
    RestoranInterface& rs = rs_store_of(ctx_);
    // Capturing `rs` by reference is enough, since the filter calls the lambda only while it runs
    // and does not keep it.
    items = rs_goods_suggestions(items, true, [&rs](const std::string& pid) { return rs.rs_has_recipe(pid); });
}

void RsReceivingScreen::_recv_pick_list() { RsRecvPicker::open(ctx_, window_); }

app::ScreenFactory rs_receiving_factory() {
    return [](app::AppContext& ctx) -> std::unique_ptr<app::Screen> {
        auto* window = dynamic_cast<ZidezizaDev*>(&ctx);
        if (!window) return std::make_unique<app::PlaceholderScreen>(ctx, "receiving");
        return std::make_unique<RsReceivingScreen>(ctx, *window);
    };
}

}  // namespace varokan::restaurant
