// The scale upload dialog in the real window over a shop of 50,000 goods of which 5,000 are
// weighed with PLUs: the dialog opened until its list is drawn, beside the same rows read by
// one plain SQL query into a plain ttk::treeview in a plain toplevel; and its workbook
// export (the goods read and the XLSX file written) beside the same rows by plain SQL
// written with plain libxlsxwriter. Each figure beside its floor, measured in the same run.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <string>

#include "app/screens/scale_upload/scale_dialog.h"
#include "retail_bench_window.h"
#include "store/data_store.h"
#include "store/scale_barcodes.h"
#include "store/scale_items.h"
#include "ui/tcl.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int PRODUCTS = 50000;
constexpr int WEIGHED_EVERY = 10;  // 5,000 weighed goods
constexpr const char* PLAIN_SQL =
    "SELECT plu, name, price, barcode FROM products WHERE weighed = 1 AND plu <> '' AND archived = 0 ORDER BY plu";

RetailBenchWindow* g_shop = nullptr;

void fill(DataStore& store) {
    set_scale_format("22", 5);
    store.conn().transaction([&] {
        for (int i = 0; i < PRODUCTS; ++i) {
            const bool weighed = i % WEIGHED_EVERY == 0;
            char plu[16];
            std::snprintf(plu, sizeof plu, "%05d", i / WEIGHED_EVERY + 1);
            store.conn().run(
                    "INSERT INTO products(id, name, category, price, cost, stock, barcode, plu, weighed, type) "
                    "VALUES (?,?,?,?,?,?,?,?,?, 'market')",
                    {uid(), "Məhsul şəkər " + std::to_string(i), "Kateqoriya", 1.5 + i % 100, 1.0, 5,
                     std::to_string(4760000000000LL + i), weighed ? std::string(plu) : std::string(), weighed ? 1 : 0});
        }
    });
    store.reload_products();
}

// Routes that never leave the machine: the benchmark presses no upload button.
app::ScaleRoutes quiet_routes() {
    app::ScaleRoutes r;
    r.save_file = [](const ui::FileDialog&) { return std::string(); };
    r.choose_dir = r.save_file;
    return r;
}

void BM_Dialog(benchmark::State& state) {
    time_openings(
            state,
            [] {
                app::ScaleDialog::_scale_dialog(*g_shop->window, quiet_routes());
                ui::Tk::get().update_idletasks();
            },
            [] {
                if (auto d = app::ScaleDialog::open_now()) d->close();
            });
}

void BM_PlainTree(benchmark::State& state) {
    ui::Tk& tk = ui::Tk::get();
    const std::string top = ".plain_scale";
    time_openings(
            state,
            [&] {
                tk.call({"toplevel", top});
                const std::string tree = top + ".t";
                tk.call({"ttk::treeview", tree, "-columns", "plu name price bc st", "-show", "headings"});
                tk.call({"pack", tree, "-fill", "both", "-expand", "1"});
                for (const Record& r : g_shop->db().conn().query(PLAIN_SQL))
                    tk.call({tree, "insert", "", "end", "-values",
                             std::vector<std::string>{text_of(r["plu"]), text_of(r["name"]), text_of(r["price"]),
                                                      text_of(r["barcode"]), "—"}});
                tk.update_idletasks();
            },
            [&] { tk.call({"destroy", top}); });
}

std::string out_file(const char* name) { return (g_shop->dir / name).string(); }

void BM_DialogXlsx(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(write_scale_file(out_file("dialog.xlsx"), "generic", g_shop->db().scale_items()));
}

void BM_PlainXlsx(benchmark::State& state) {
    for (auto _ : state) {
        lxw_workbook* book = workbook_new(out_file("plain.xlsx").c_str());
        lxw_worksheet* sheet = workbook_add_worksheet(book, "PLU");
        lxw_row_t row = 0;
        for (const Record& r : g_shop->db().conn().query(PLAIN_SQL)) {
            worksheet_write_string(sheet, row, 0, text_of(r["plu"]).c_str(), nullptr);
            worksheet_write_string(sheet, row, 1, text_of(r["name"]).c_str(), nullptr);
            worksheet_write_number(sheet, row, 2, number_of(r["price"]), nullptr);
            worksheet_write_string(sheet, row, 3, text_of(r["barcode"]).c_str(), nullptr);
            ++row;
        }
        workbook_close(book);
    }
}

}  // namespace

int main(int argc, char** argv) {
    WindowBenchRun run(argc, argv);
    if (!run.ready()) return 1;
    g_shop = new RetailBenchWindow("scale_dialog_bench", fill);
    in_ms("dialog_5000_rows", BM_Dialog);
    in_ms("plain_sql_treeview", BM_PlainTree);
    in_ms("dialog_xlsx", BM_DialogXlsx);
    in_ms("plain_libxlsxwriter", BM_PlainXlsx);
    const MeanReporter& reporter = run.run();
    print_beside_floors(reporter, {{"dialog_5000_rows", "plain_sql_treeview"}, {"dialog_xlsx", "plain_libxlsxwriter"}},
                        "the same rows by plain SQL into plain Tk or plain libxlsxwriter", 20);
    delete g_shop;
    return 0;
}
