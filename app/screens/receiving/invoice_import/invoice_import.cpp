/*
 * Asks for an invoice file, stores its folder in the settings and routes the file by its
 * extension. A PDF goes to the registered import function or to a notice; any other file is read
 * as a table and handed to the import window. A cancelled dialog, a failed read or a table without
 * columns ends the run before a window is made. The PDF function sits in one slot for the whole
 * process, filled by the setter and read by the routing.
 */
#include "app/screens/receiving/invoice_import/invoice_import.h"

#include <filesystem>
#include <utility>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/list_tables/list_tables.h"
#include "app/screens/receiving/invoice_import/column_choice.h"
#include "app/screens/receiving/invoice_import/invoice_import_window.h"
#include "app/screens/receiving/receiving_screen.h"
#include "store/table_file.h"
#include "store/text_fold.h"
#include "ui/dialogs.h"

namespace varokan::app {

namespace {

constexpr const char* BOX_TITLE = "Qaimə faylı";

// A function-local static is made at its first use, so a registration that runs while other
// globals are still being initialised already finds a constructed slot.
PdfOrderImport& pdf_slot() {
    static PdfOrderImport slot;
    return slot;
}

bool clothing(AppContext& ctx) { return ctx.mode() == "geyim"; }

ui::FileDialog invoice_file_dialog(AppContext& ctx) {
    const bool gy = clothing(ctx);
    ui::FileDialog d;
    d.parent = &ctx.tables().root();
    d.title = gy ? "Firmanın qaiməsi (Excel / CSV / PDF)" : "Firmanın qaiməsi (Excel / CSV)";
    d.initialdir = text_of(ctx._get_meta(INVOICE_DIR_KEY, ""));
    std::vector<std::string> kinds{".xlsx", ".xls", ".csv"};
    if (gy) kinds.push_back(".pdf");
    d.filetypes = {{BOX_TITLE, kinds}, {"Hamısı", {}}};
    return d;
}

// The path is lowered first, so "A.PDF" counts too. The size test keeps the subtraction from
// wrapping round for paths under four characters.
bool ends_with_pdf(const std::string& path) {
    const std::string lower = pylower(path);
    return lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".pdf") == 0;
}

// The extension is tested on the path, not by the dialog's filter, so a PDF can arrive here
// outside clothing mode as well. Then, or while the slot is empty, the user gets a notice and
// nothing is read.
void pdf_file(AppContext& ctx, ReceivingScreen& screen, const std::string& path) {
    if (clothing(ctx) && pdf_slot()) {
        pdf_slot()(ctx, screen, path);
        return;
    }
    ctx.dialogs().info(BOX_TITLE,
                       "PDF hələlik yalnız Ravaz proqramında (ölçü cədvəli ilə) oxunur.\n"
                       "Firmadan Excel faylı istəyin.");
}

}  // namespace

void set_pdf_order_import(PdfOrderImport import) { pdf_slot() = std::move(import); }

void _recv_import_invoice(AppContext& ctx, ReceivingScreen& screen) {
    const std::string path = ctx.tables().dialogs()._table_open_dialog(invoice_file_dialog(ctx));
    if (path.empty()) return;
    // Saved before the file is read, so the next dialog starts in this folder even when the
    // reading fails.
    ctx._set_meta(INVOICE_DIR_KEY, std::filesystem::path(path).parent_path().string());
    if (ends_with_pdf(path)) {
        pdf_file(ctx, screen, path);
        return;
    }
    std::vector<SheetRow> rows;
    try {
        rows = read_table_file(path);
    } catch (const std::exception& e) {
        ctx.dialogs().error(BOX_TITLE, std::string("Faylı oxumaq olmadı:\n") + e.what());
        return;
    }
    if (offered_width(rows) == 0) {
        ctx.dialogs().warning(BOX_TITLE, "Fayl boşdur.");
        return;
    }
    InvoiceImportWindow::open(ctx, screen, path, std::move(rows));
}

}  // namespace varokan::app
