/*
 * Draws a report screen's strip of figures and turns finished sheets of headers and rows into a
 * saved workbook. The export passes through a permission check, the save dialog and the writing
 * through a temporary file, and a refusal or failure at one step keeps the later ones from
 * running. Column widths are worked out from the same cells that are written. Nothing is kept
 * between calls, so the caller supplies title, sheets and file name each time.
 */
#include "restaurant/screens/reports/rs_report_kit.h"

#include <algorithm>
#include <system_error>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/list_tables/list_tables.h"
#include "app/look/look.h"
#include "app/screens/service/feature_check.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/screens/rs_widget_life.h"
#include "restaurant/shell/rs_widgets.h"
#include "store/text_fold.h"
#include "store/xlsx_writer.h"
#include "ui/dialogs.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::restaurant {

void rs_stats(ui::Widget* container, const std::vector<RsStat>& cells, const app::Look& look) {
    // The old strip goes first, so a reload replaces the figures instead of adding to them. Empty
    // `cells` therefore simply clear the container, which the sales screen uses when a load fails.
    rs_destroy_children(container);
    bool first = true;
    for (const RsStat& cell : cells) {
        // The divider is packed before every cell but the first: five figures get four dividers
        // and none stands at an edge.
        if (!first)
            container
                ->make<ui::Frame>(Record{{"fg_color", look._border()},
                                         {"width", 1},
                                         {"height", 52},
                                         {"corner_radius", 0}})
                ->pack(Record{{"side", "left"}, {"padx", 24}});
        first = false;
        auto* col = container->make<ui::Frame>(Record{{"fg_color", "transparent"}});
        col->pack(Record{{"side", "left"}});
        col->make<ui::Label>(Record{{"text", cell.value},
                                    {"font", N(30)},
                                    {"text_color", cell.color.empty() ? look._text() : cell.color},
                                    {"anchor", "w"}})
            ->pack(Record{{"anchor", "w"}});
        col->make<ui::Label>(Record{{"text", cell.caption},
                                    {"font", F(12)},
                                    {"text_color", look._muted()},
                                    {"anchor", "w"}})
            ->pack(Record{{"anchor", "w"}});
    }
}

namespace {

std::size_t cell_length(const Record& v) {
    if (v.is_null()) return 0;
    return char_count(v.is_string() ? v.get<std::string>() : text_of(v));
}

}  // namespace

int rs_column_width(const RsSheet& sheet, std::size_t column) {
    // A column past the headers starts from 0, and rows too short to reach it are skipped, so rows
    // of uneven length are allowed.
    std::size_t longest = column < sheet.headers.size() ? char_count(sheet.headers[column]) : 0;
    for (const app::Cells& row : sheet.rows)
        if (column < row.size()) longest = std::max(longest, cell_length(row[column]));
    // A longest text of 10 gives 12. An empty column gives 2, raised to 8, and a text of 60 gives
    // 62, lowered to 48.
    return std::clamp(static_cast<int>(longest) + 2, 8, 48);
}

void rs_write_workbook(const std::string& path, const std::string& title,
                       const std::vector<RsSheet>& sheets) {
    app::write_through_temp(path, [&](const std::string& temp) {
        XlsxBook book(temp);
        CellLook title_look;
        title_look.bold = true;
        title_look.size = 13;
        CellLook head;
        head.bold = true;
        head.color = 0xFFFFFF;
        head.fill = 0xC8743A;
        head.center = true;
        CellLook money_look;
        money_look.num_format = "#,##0.00";
        for (const RsSheet& s : sheets) {
            // Excel allows at most 31 characters in a sheet name, and names within one workbook
            // must differ, so they have to differ within that length.
            XlsxSheet sheet = book.add_sheet(cut_chars(s.name, 31));
            sheet.write(1, 1, title, title_look);
            for (std::size_t c = 0; c < s.headers.size(); ++c)
                sheet.write(3, static_cast<int>(c) + 1, s.headers[c], head);
            // Sheet positions count from 1 while `r` and `c` count from 0, so data row 0 lands in
            // row 4, right under the headers.
            for (std::size_t r = 0; r < s.rows.size(); ++r)
                for (std::size_t c = 0; c < s.rows[r].size(); ++c) {
                    const Record& v = s.rows[r][c];
                    const bool is_money =
                        c < s.headers.size() && s.money.count(static_cast<int>(c)) > 0;
                    // Numbers and nulls pass through unchanged so that Excel can calculate with
                    // them; any other value is written as text.
                    sheet.write(static_cast<int>(r) + 4, static_cast<int>(c) + 1,
                                v.is_number() || v.is_null() ? v : Record(text_of(v)),
                                is_money ? money_look : CellLook{});
                }
            // Only the header columns are sized and formatted; cells past them keep the defaults.
            for (std::size_t c = 0; c < s.headers.size(); ++c)
                sheet.set_column_width(static_cast<int>(c) + 1, rs_column_width(s, c));
            sheet.freeze_at(4, 1);
        }
        // Closed inside the callback, so the book is finished before the temporary file takes the
        // place of `path`.
        book.close();
    });
}

void rs_excel(app::AppContext& ctx, const std::string& fname, const std::string& title,
              const std::vector<RsSheet>& sheets) {
    // Asked before the dialog opens, so nobody picks a file name for an export that is then
    // refused.
    if (!app::_can(ctx, "excel")) {
        ctx.dialogs().info("Excel", "Excel ixracı bu quraşdırmada söndürülüb.");
        return;
    }
    ui::FileDialog dialog;
    dialog.defaultextension = ".xlsx";
    dialog.initialfile = fname + "_" + app::today_digits() + ".xlsx";
    dialog.filetypes = {{"Excel faylı", {".xlsx"}}};
    const std::string path = ctx.tables().dialogs()._table_save_dialog(dialog);
    if (path.empty()) return;
    try {
        rs_write_workbook(path, title, sheets);
    } catch (const std::system_error& e) {
        // Windows typically refuses access this way while Excel holds the file open, hence the
        // message about closing it. Other errors go on to the caller, as do the writer's plain
        // std::runtime_error exceptions, which this handler does not catch.
        if (e.code() != std::errc::permission_denied) throw;
        ctx.dialogs().error("Xəta", "Fayla yazmaq mümkün olmadı. Fayl Excel-də açıqdırsa, bağlayın.");
        return;
    }
    ctx.dialogs().info("Excel", "Fayl yadda saxlanıldı:\n" + path);
}

}  // namespace varokan::restaurant
