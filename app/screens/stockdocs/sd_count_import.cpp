// The "📥  Excel-dən" button of a stocktake: the counted spreadsheet read into the lines,
// the missing products created when the user agrees, and the summary.
#include "app/dialogs/dialogs_service.h"
#include "app/edition.h"
#include "app/kits/text_format.h"
#include "app/list_tables/list_tables.h"
#include "app/screens/stockdocs/count_import.h"
#include "app/screens/stockdocs/stock_docs_screen.h"
#include "store/errors.h"
#include "store/store_interface.h"
#include "ui/dialogs.h"

namespace varokan::app {

namespace {

// Creates the products of `named` in order until the store refuses one; the lines of the
// created ones are appended. Gives how many were created with a line.
std::size_t create_missing(AppContext& ctx, const std::vector<MissingEntry>& named,
                           Records& lines) {
    // Dereferenced without a check, so the caller must have made sure there is a store, as
    // _sd_import_excel does at its start.
    StoreInterface& store = *ctx.shop_store();
    std::size_t created = 0;
    for (const MissingEntry& e : named) {
        std::string id;
        try {
            Record product = product_from_entry(e);
            // The edition's fields are laid over the entry's product, so they win where both have
            // the same key.
            product.update(ctx.edition().STOCK_GOODS_FIELDS);
            id = store.add_product(product);
        } catch (const ValidationError& err) {
            // The first refusal ends the loop. Products added before it stay in the store and keep
            // their lines; the later entries are not tried.
            ctx.dialogs().warning("Məhsul", e.name + ": " + err.what());
            break;
        }
        // The new product is looked up again by its id, so the line holds the store's own record
        // rather than the one built from the spreadsheet.
        const ProductList list = store.products();
        const auto it =
            list ? std::find_if(list->begin(), list->end(),
                                [&id](const Record& p) { return text_of(member(p, "id")) == id; })
                 : Records::const_iterator();
        if (!list || it == list->end()) continue;
        lines.push_back(Record{{"product", *it},
                               {"counted", fmt_qty(e.qty)},
                               {"cost", fmt_cost(member(*it, "cost"))}});
        ++created;
    }
    return created;
}

}  // namespace

// Runs the import from file choice to summary. No store, a cancelled dialog, an unreadable file or
// a missing header each end it before the lines are touched.
void StockDocsScreen::_sd_import_excel() {
    StoreInterface* store = ctx_.shop_store();
    if (!store) return;
    ui::FileDialog dialog;
    dialog.parent = root();
    dialog.title = "Sayım faylı";
    dialog.filetypes = {{"Excel faylı", {".xlsx", ".xls"}}};
    const std::string path = ctx_.tables().dialogs()._table_open_dialog(dialog);
    if (path.empty()) return;
    std::vector<Sheet> sheets;
    try {
        sheets = _read_sheets(path);
    } catch (const std::exception& e) {
        ctx_.dialogs().error("Excel", std::string("Faylı oxumaq alınmadı:\n") + e.what());
        return;
    }
    const std::optional<CountHeader> header = find_count_header(sheets);
    if (!header) {
        ctx_.dialogs().warning(
            "Excel",
            "Faylda başlıq sətri tapılmadı.\n\nLazım olan sütunlar:\n• Barkod və/və ya Ad "
            "(Mal)\n• Sayılan (və ya Say / Qalıq / Miqdar)");
        return;
    }
    const ProductList list = store->products();
    // A reference to the screen's own state: create_missing appends straight into it, which is why
    // the table is redrawn afterwards.
    Records& lines = state().sd_lines;
    CountApplied applied =
        apply_count_rows(sheets[header->sheet], *header, list ? *list : Records{}, lines);
    std::vector<MissingEntry> named, unnamed;
    // Only entries with a name are offered for creation; those without one go straight to the
    // summary. If the user declines, applied.missing keeps both groups.
    for (const MissingEntry& e : applied.missing) (e.name.empty() ? unnamed : named).push_back(e);
    std::size_t created = 0;
    if (!named.empty() && ctx_.dialogs().ask_yes_no("Excel-dən sayım", create_question(named))) {
        created = create_missing(ctx_, named, lines);
        // What is still missing is the nameless entries plus the named ones not created. With five
        // named and the third refused after two got their lines, `created` is 2 and the last three
        // are reported.
        applied.missing = unnamed;
        applied.missing.insert(applied.missing.end(), named.begin() + static_cast<long>(created),
                               named.end());
    }
    _sd_redraw();
    const std::string summary =
        import_summary(applied.ok, static_cast<int>(created), applied.bad, applied.missing);
    // Rows left over or counted as bad turn the summary into a warning; otherwise it is plain
    // information.
    if (!applied.missing.empty() || applied.bad > 0)
        ctx_.dialogs().warning("Excel-dən sayım", summary);
    else
        ctx_.dialogs().info("Excel-dən sayım", summary);
}

}  // namespace varokan::app
