// A supplier's invoice of 300 lines into the goods receipt among a shop-sized catalogue
// (50,000 products), in the real window: opening the import window from the file button
// (the file read, its columns guessed, the name index built, the preview matched and
// drawn), one refill after a column menu changed, and adding the lines to the receipt
// (20 of them as new products); beside a plain ttk treeview filled with the same 300 rows
// plus one map lookup per row.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/screens/receiving/invoice_import/invoice_import.h"
#include "app/screens/receiving/invoice_import/invoice_import_window.h"
#include "app/screens/receiving/invoice_import/invoice_preview.h"
#include "app/screens/receiving/receiving_screen.h"
#include "app/till_port.h"
#include "retail_bench_window.h"
#include "ui/check_box.h"
#include "ui/option_menu.h"
#include "ui/tcl.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int PRODUCTS = 50000;
constexpr int LINES = 300;
constexpr int NEW_GOODS = 20;   // lines that match nothing
constexpr int BY_NAME = 40;     // lines without a barcode, found by name

// The open dialog answers the invoice's path.
class InvoiceAnswer final : public app::TableDialogs {
  public:
    explicit InvoiceAnswer(std::string path) : path_(std::move(path)) {}
    std::string _table_open_dialog(const ui::FileDialog&) override { return path_; }

  private:
    std::string path_;
};

struct Invoice : RetailBenchWindow {
    Invoice() : RetailBenchWindow("invoice_import_bench", [](DataStore& s) { fill_bench_goods(s, PRODUCTS, 10); }) {
        path = (dir / "qaime.xlsx").string();
        write_invoice();
        window->tables().set_dialogs(std::make_unique<InvoiceAnswer>(path));
        window->_navigate("receiving");
        screen()._recv_start_new();
        ui::Tk::get().update();
    }
    app::ReceivingScreen& screen() { return dynamic_cast<app::ReceivingScreen&>(*window->current_screen()); }

    // Company and number lines, the title row, 300 goods lines and a total line.
    void write_invoice() {
        lxw_workbook* book = workbook_new(path.c_str());
        lxw_worksheet* s = workbook_add_worksheet(book, "Qaimə");
        worksheet_write_string(s, 0, 0, "Atena Qida MMC", nullptr);
        worksheet_write_string(s, 1, 0, "Qaimə-faktura № AT-77 tarix 15.03.2026", nullptr);
        const char* titles[] = {"№", "Malın adı", "Barkod", "Miqdar", "Qiymət", "Məbləğ"};
        for (int c = 0; c < 6; ++c) worksheet_write_string(s, 3, static_cast<lxw_col_t>(c), titles[c], nullptr);
        for (int i = 0; i < LINES; ++i) {
            const auto r = static_cast<lxw_row_t>(4 + i);
            const int p = i * (PRODUCTS / LINES);
            const bool fresh = i >= LINES - NEW_GOODS, named = !fresh && i % (LINES / BY_NAME) == 0;
            const std::string name = fresh ? "Yeni mal " + std::to_string(i) : "Məhsul " + std::to_string(p);
            worksheet_write_number(s, r, 0, i + 1, nullptr);
            worksheet_write_string(s, r, 1, name.c_str(), nullptr);
            if (!fresh && !named)
                worksheet_write_string(s, r, 2, std::to_string(4760000000000LL + p).c_str(), nullptr);
            worksheet_write_number(s, r, 3, 1 + i % 7, nullptr);
            worksheet_write_number(s, r, 4, 1.25 + i % 13, nullptr);
            worksheet_write_number(s, r, 5, (1 + i % 7) * (1.25 + i % 13), nullptr);
            rows_written.push_back({name, fresh || named ? "" : std::to_string(4760000000000LL + p)});
        }
        worksheet_write_string(s, static_cast<lxw_row_t>(4 + LINES), 1, "Cəmi", nullptr);
        workbook_close(book);
    }
    std::shared_ptr<app::InvoiceImportWindow> open() {
        app::_recv_import_invoice(*window, screen());
        ui::Tk::get().update_idletasks();
        return app::InvoiceImportWindow::last();
    }
    // What apply left: the lines and the goods it made.
    void undo_apply() {
        screen().state().recv_lines.clear();
        db().conn().run("DELETE FROM products WHERE category = 'Qaimədən'", {});
        db().reload_products();
    }

    std::string path;
    std::vector<std::pair<std::string, std::string>> rows_written;  // name, barcode
};

Invoice* g_inv = nullptr;

void BM_OpenWindow(benchmark::State& state) {
    for (auto _ : state) {
        std::shared_ptr<app::InvoiceImportWindow> w = g_inv->open();
        state.PauseTiming();
        w->close();
        ui::Tk::get().update();
        state.ResumeTiming();
    }
}

void BM_RefillAfterColumnChange(benchmark::State& state) {
    std::shared_ptr<app::InvoiceImportWindow> w = g_inv->open();
    ui::OptionMenu* cost = w->menus.at("cost");
    const std::string guessed = cost->get();
    bool on = true;
    for (auto _ : state) {
        cost->set(on ? "—" : guessed);
        on = !on;
        w->refill();
        ui::Tk::get().update_idletasks();
    }
    w->close();
    ui::Tk::get().update();
}

// `state.range(0)`: whether the 20 unmatched lines become new products.
void BM_Apply(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::shared_ptr<app::InvoiceImportWindow> w = g_inv->open();
        w->sup_var->deselect();
        if (!state.range(0)) w->new_var->deselect();
        state.ResumeTiming();
        w->apply();
        ui::Tk::get().update_idletasks();
        state.PauseTiming();
        g_inv->undo_apply();
        ui::Tk::get().update();
        state.ResumeTiming();
    }
}

// The floor: the same 300 rows into a plain tree view of the preview's columns, each row's
// product found by one lookup in a map of the 50,000 barcodes made beforehand.
void BM_PlainTreeviewWithLookup(benchmark::State& state) {
    std::unordered_map<std::string, const Record*> by_code;
    const ProductList list = g_inv->window->shop_store()->products();
    for (const Record& p : *list) by_code.emplace(text_of(p["barcode"]), &p);
    auto* top = g_inv->window->make<ui::TkWidget>("toplevel");
    auto* tree = top->make<app::ListTable>(app::preview_columns(), "browse");
    ui::Tk::get().call({"pack", tree->path(), "-fill", "both", "-expand", "1"});
    for (auto _ : state) {
        std::vector<app::TableRow> rows;
        int n = 0;
        for (const auto& [name, code] : g_inv->rows_written) {
            const auto at = by_code.find(code);
            const std::string where = at == by_code.end() ? "✗" : "✓ " + text_of(at->second->at("name"));
            rows.push_back({std::to_string(++n), Record::array({n, name, code, "1", "1.25", "", "", where}), {}});
        }
        app::TableKit::_tree_fill(*tree, rows);
        ui::Tk::get().update_idletasks();
    }
    top->destroy();
}

}  // namespace

int main(int argc, char** argv) {
    WindowBenchRun run(argc, argv);
    if (!run.ready()) return 1;
    g_inv = new Invoice();
    in_ms("open_window_300", BM_OpenWindow);
    in_ms("refill_after_column_change_300", BM_RefillAfterColumnChange);
    in_ms("apply_300", BM_Apply)->Arg(1);
    in_ms("apply_280_no_new_goods", BM_Apply)->Arg(0);
    in_ms("plain_treeview_lookup_300", BM_PlainTreeviewWithLookup);
    const MeanReporter& reporter = run.run();
    print_against_floors(reporter, {{"open_window_300", "plain_treeview_lookup_300"},
                                    {"refill_after_column_change_300", "plain_treeview_lookup_300"},
                                    {"apply_300", "plain_treeview_lookup_300"},
                                    {"apply_280_no_new_goods", "plain_treeview_lookup_300"}});
    delete g_inv;
    return 0;
}
