#include "restaurant/screens/receiving/rs_receiving_screen.h"

#include <exception>
#include <memory>
#include <vector>

#include "app/list_tables/table_tree.h"
#include "app/screens/placeholder/placeholder_screen.h"
#include "restaurant/zidezizadev.h"
#include "ui/entry.h"
#include "ui/widget.h"

namespace varokan::restaurant {

const char* const RS_RECV_PLACEHOLDER = "Məhsulun adını yazın + Enter   (xammal, yarımfabrikat, hazır mal)";

namespace {

const char* const UNIT_COLUMN = "bc";

bool has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The text a widget shows; "" for one without text.
std::string text_of_widget(ui::Widget* w) {
    try {
        const Record t = w->cget("text");
        return t.is_string() ? t.get<std::string>() : "";
    } catch (const std::exception&) {
        return "";
    }
}

}  // namespace

bool rs_keeps_tool(const std::string& text, bool labels_on, bool scale_on) {
    if (has(text, "Etiket")) return labels_on;
    if (has(text, "Tərəzi")) return scale_on;
    return true;
}

void rs_unit_cell(const app::ColumnDefs& columns, const Record& product, Texts& values) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].id != UNIT_COLUMN) continue;
        if (i >= values.size()) return;
        const std::string unit = text_of(member(product, "unit"));
        values[i] = unit.empty() ? "—" : unit;
        return;
    }
}

void RsReceivingScreen::_recv_new(ui::Widget* body) {
    ReceivingScreen::_recv_new(body);
    adapt_tools();
    try {
        if (ui::Entry* search = recv_search()) search->configure(Record{{"placeholder_text", RS_RECV_PLACEHOLDER}});
    } catch (const std::exception&) {
        // The retail placeholder stays.
    }
    adapt_table();
}

void RsReceivingScreen::adapt_tools() {
    ui::Widget* row = form().search_row;
    if (!row) return;
    const bool labels = window_._rs_flag("rs_svc_labels");
    const bool scale = window_._rs_flag("rs_svc_scale");
    // A copy of the row's widgets: destroying one changes the row's list.
    std::vector<ui::Widget*> tools;
    for (const auto& child : row->children()) tools.push_back(child.get());
    for (ui::Widget* w : tools)
        if (!rs_keeps_tool(text_of_widget(w), labels, scale)) w->destroy();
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

app::ScreenFactory rs_receiving_factory() {
    return [](app::AppContext& ctx) -> std::unique_ptr<app::Screen> {
        auto* window = dynamic_cast<ZidezizaDev*>(&ctx);
        if (!window) return std::make_unique<app::PlaceholderScreen>(ctx, "receiving");
        return std::make_unique<RsReceivingScreen>(ctx, *window);
    };
}

}  // namespace varokan::restaurant
