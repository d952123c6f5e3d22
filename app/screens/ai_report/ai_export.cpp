// The answer's workbook (sheet "Hesabat": title, question, an empty row, the headings and the
// rows as they stand) and the smart order sent through a WhatsApp chat link.
#include <filesystem>
#include <system_error>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_dialogs.h"
#include "app/screens/ai_report/ai_report_texts.h"
#include "app/screens/ai_report/ai_report_window.h"
#include "app/screens/receipt/whatsapp.h"
#include "app/screens/reports/report_export.h"
#include "platform/browser.h"
#include "platform/platform.h"
#include "store/clock.h"
#include "store/digest.h"
#include "store/file_bytes.h"
#include "store/store_interface.h"
#include "store/xlsx_writer.h"
#include "ui/dialogs.h"

namespace varokan::app {

namespace {

constexpr const char* ERROR_TITLE = "Xəta";

// A member that is missing or no list counts as an empty list, so callers can loop over the result
// or test it for emptiness without checking its type.
Record list_of(const Record& r, const char* key) {
    const Record& v = member(r, key);
    return v.is_array() ? v : Record::array();
}

// Columns count from 1. Numbers, nulls and strings are passed on with their own type; booleans and
// nested values are turned into text first.
void write_row(XlsxSheet& sheet, int row, const Record& values, const CellLook& look = {}) {
    int col = 1;
    for (const Record& v : values) sheet.write(row, col++, v.is_number() || v.is_null() || v.is_string() ? v : Record(text_of(v)), look);
}

// The workbook's bytes, made in a file of its own so that the chosen path is written in
// one step (a refused or failed write leaves the old file as it was).
std::string workbook_bytes(const ReportWindowState& state) {
    namespace fs = std::filesystem;
    // The random part of the name keeps two exports from writing to the same temporary file.
    const fs::path tmp = fs::temp_directory_path() / ("varokan-ai-" + random_hex(8) + ".xlsx");
    struct Gone {
        fs::path p;
        // Runs on a normal return and on an exception alike, so the temporary file goes either
        // way. The error-code form of the removal matters: an exception leaving a destructor
        // during unwinding would end the program.
        ~Gone() {
            std::error_code ec;
            fs::remove(p, ec);
        }
    } gone{tmp};
    {
        // The book has a block of its own inside the lifetime of `gone`, so it is finished with
        // the file before the file is read and removed.
        XlsxBook book(tmp.string());
        XlsxSheet sheet = book.add_sheet("Hesabat");
        const std::string title = field(state.ans, "title");
        // The heading falls back from the answer's title to the question, then to a fixed text, so
        // it is not left blank.
        sheet.write(1, 1, !title.empty() ? title : (!state.q.empty() ? state.q : "AI hesabat"), CellLook{"", 13, true});
        sheet.write(2, 1, "Sual: " + state.q);
        const Record cols = list_of(state.res, "cols");
        CellLook bold;
        bold.bold = true;
        write_row(sheet, 4, cols, bold);
        int row = 5;
        // A row that is no list is wrapped as a row of one cell, so its value still reaches the
        // sheet.
        for (const Record& r : list_of(state.res, "rows")) write_row(sheet, row++, r.is_array() ? r : Record::array({r}));
        for (size_t i = 0; i < cols.size(); ++i)
            sheet.set_column_width(static_cast<int>(i) + 1, ai_export_width(text_of(cols[i])));
        book.close();
    }
    // The bytes are read into the result before `gone` is destroyed and removes the file.
    return read_file_bytes(tmp.string());
}

}  // namespace

void _ai_export(AppContext& ctx, const ReportWindowState& state, ui::Widget* parent) {
    if (list_of(state.res, "rows").empty()) return;
    ui::FileDialog dialog;
    dialog.parent = parent;
    dialog.defaultextension = ".xlsx";
    dialog.initialfile = ai_export_name(field(state.ans, "title"), local_today());
    dialog.filetypes = {{"Excel faylı", {".xlsx"}}};
    // An empty path means that no file was chosen, and the export ends without a message.
    const std::string path = ctx.tables().dialogs()._table_save_dialog(dialog);
    if (path.empty()) return;
    try {
        // The workbook is built in full before the write starts, so a failure while building it
        // does not touch the chosen file.
        write_file_atomic(path, workbook_bytes(state));
    } catch (const std::system_error& e) {
        // This handler has to stand before the general one, since a system error is also a
        // `std::exception`. Only a refusal for lack of permission gets the hint about the file
        // being open in Excel.
        ctx.dialogs().error(ERROR_TITLE, refused_for_permission(e.code())
                                             ? "Fayla yazmaq olmadı — Excel-də açıqdırsa bağlayın."
                                             : std::string("Excel alınmadı: ") + e.what());
        return;
    } catch (const std::exception& e) {
        ctx.dialogs().error(ERROR_TITLE, std::string("Excel alınmadı: ") + e.what());
        return;
    }
    // Reached only after a successful write; both handlers return before it.
    if (platform::Browser* browser = ctx.os().browser) browser->open_local_page(path);
}

void _ai_send_order(AppContext& ctx, const ReportWindowState& state) {
    const Record rows = list_of(state.res, "rows");
    if (rows.empty()) return;
    Texts cols;
    for (const Record& c : list_of(state.res, "cols")) cols.push_back(text_of(c));
    const std::string shop = text_of(ctx._get_meta("business_name", ""));
    const std::string message = ai_order_message(shop, cols, Records(rows.begin(), rows.end()), local_today());
    std::string phone;
    const Record& sid = member(state.ans, "supplier_id");
    // The supplier's number is optional: without an id, without an open store or after a failed
    // lookup, `phone` stays empty and the order still goes out.
    if (given(sid)) {
        try {
            if (StoreInterface* store = ctx.shop_store()) phone = _wa_number(member(store->get_supplier(sid), "phone"));
        } catch (const std::exception&) {
            phone.clear();
        }
    }
    try {
        ui::clipboard_set(message);
    } catch (const std::exception&) {
        // The chat still opens with the message in its link.
    }
    if (platform::Browser* browser = ctx.os().browser) browser->open_url(ai_order_link(phone, message));
    // Shown after the chat link is opened, and only when there was no number to put in it.
    if (phone.empty())
        ctx.dialogs().info("📲 Sifariş",
                           "Firmanın telefonu yazılmayıb — WhatsApp-da kimə göndərəcəyinizi seçin.\n"
                           "Mətn həm də kopyalandı (Ctrl+V ilə yapışdırmaq olar).");
}

}  // namespace varokan::app
