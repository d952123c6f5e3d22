#include "app/screens/reports/report_export.h"

#include <exception>
#include <optional>
#include <system_error>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/busy_cursor.h"
#include "app/list_tables/list_tables.h"
#include "platform/browser.h"
#include "platform/platform.h"
#include "store/clock.h"
#include "store/store_interface.h"
#include "ui/dialogs.h"

namespace varokan::app {

namespace {

constexpr const char* EXPORT_ERROR_TITLE = "Xəta";

// The day of a period bound as YYYYMMDD; the text itself when it names no day.
std::string digits_of(const std::optional<Day>& day, const std::string& text) {
    if (!day) return text;
    std::string out;
    for (char c : iso_text(*day))
        if (c != '-') out += c;
    return out;
}

// The text of the error box of a failure.
std::string export_failed(const std::string& why) { return "İxrac alınmadı:\n" + why; }

// The workbook of `range` written to `path`; the text of the error box when that failed. Only
// the write of the file is told apart by its permission: the store's own failures (a refusal
// of the user's rights among them) say what they are.
std::optional<std::string> write_workbook(StoreInterface& store, const ReportRange& range,
                                          const std::string& path, const WorkbookWrite& write) {
    Bytes book;
    try {
        book = store.export_report_xlsx(range.start, range.end, range.label);
    } catch (const std::exception& e) {
        return export_failed(e.what());
    }
    if (book.empty()) return export_failed("Fayl boş gəldi.");
    try {
        write(path, book.data);
        return std::nullopt;
    } catch (const std::system_error& e) {
        if (refused_for_permission(e.code()))
            return std::string(
                "Fayla yazmaq mümkün olmadı.\n"
                "Fayl Excel-də açıqdırsa, bağlayıb yenidən cəhd edin.");
        return export_failed(e.what());
    } catch (const std::exception& e) {
        return export_failed(e.what());
    }
}

}  // namespace

bool refused_for_permission(const std::error_code& code) {
    return code == std::errc::permission_denied || code == std::errc::operation_not_permitted ||
           code == std::errc::read_only_file_system;
}

std::string report_file_name(const ReportRange& range) {
    const std::optional<Day> first = iso_day_prefix(range.start);
    std::optional<Day> end = iso_day_prefix(range.end);
    if (end) end = add_days(*end, -1);
    return "Varokan_hesabat_" + digits_of(first, range.start) + "_" + digits_of(end, range.end) +
           ".xlsx";
}

void _export_report(AppContext& ctx, const ReportRange& range, const WorkbookWrite& write) {
    StoreInterface* store = ctx.shop_store();
    if (!store) return;
    ui::FileDialog dialog;
    dialog.parent = &ctx.tables().root();
    dialog.defaultextension = ".xlsx";
    dialog.initialfile = report_file_name(range);
    dialog.filetypes = {{"Excel faylı", {".xlsx"}}};
    const std::string path = ctx.tables().dialogs()._table_save_dialog(dialog);
    if (path.empty()) return;

    BusyCursor busy(ctx);
    if (const auto failed = write_workbook(*store, range, path, write)) {
        ctx.dialogs().error(EXPORT_ERROR_TITLE, *failed);
        return;
    }
    busy.end();
    if (!ctx.dialogs().ask_yes_no("Hazırdır", "Hesabat saxlanıldı:\n" + path + "\n\nİndi açılsın?"))
        return;
    // The path goes to the opener as one argument; a computer without a program for
    // workbooks just opens nothing.
    if (platform::Browser* browser = ctx.os().browser) browser->open_local_page(path);
}

}  // namespace varokan::app
