// The A4 pages of a busy shop, each beside its floor in the same run: a 300-line sale
// invoice and the 50,000-product list, built (request, escaping, page) and written to their
// file, beside escaping and joining the same cells in a plain loop and one write; and a
// designer click (the whole style stored, the miniature drawn again) beside a plain canvas
// redrawn with the same items.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "app/a4/a4_document.h"
#include "app/a4/a4_documents.h"
#include "app/a4/a4_miniature.h"
#include "app/a4/a4_page_file.h"
#include "app/a4/a4_product_list.h"
#include "app/fixed_tables/tables.h"
#include "app/main_window.h"
#include "app/screens/a4_design/a4_design_window.h"
#include "mean_reporter.h"
#include "retail_bench_window.h"
#include "store/data_store.h"
#include "ui/tcl.h"
#include "ui/widget.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int INVOICE_LINES = 300;
constexpr int PRODUCTS = 50000;

void fill_shop(DataStore&) {}

struct Shop {
    RetailBenchWindow win{"a4_pages_bench", fill_shop};
    Record sale = make_sale();
    Records products = make_products();
    std::string folder = (win.dir / "pages").string();

    static Record make_sale() {
        Record items = Record::array();
        for (int i = 0; i < INVOICE_LINES; ++i)
            items.push_back(Record{{"name", "Mal № " + std::to_string(i) + " «Bakı» & Co"},
                                   {"barcode", std::to_string(4760000000000LL + i)},
                                   {"quantity", 1 + i % 7},
                                   {"price", 0.35 + i % 40},
                                   {"discount", i % 9 == 0 ? 0.1 : 0.0}});
        return Record{{"id", "3fa9c2e07b1d"}, {"created_at", "2026-03-05T14:07:00"}, {"cashier", "Leyla"},
                      {"payment_method", "Nəğd"}, {"subtotal", 4200.5}, {"total", 4200.5},
                      {"status", "completed"}, {"items", items}};
    }
    static Records make_products() {
        Records out;
        out.reserve(PRODUCTS);
        for (int i = 0; i < PRODUCTS; ++i)
            out.push_back(Record{{"name", "Məhsul " + std::to_string(i)},
                                 {"category", "Kateqoriya " + std::to_string(i % 60)},
                                 {"barcode", std::to_string(4760000000000LL + i)},
                                 {"cost", 1.5 + i % 30}, {"price", 2.25 + i % 30}, {"stock", i % 50}, {"unit", "ədəd"}});
        return out;
    }
};
Shop* g_shop = nullptr;

app::A4Shop page_shop() {
    app::A4Shop s;
    s.name = "Bərəkət Market";
    s.printed_at = "05.03.2026 14:07";
    s.version = "3.95";
    return s;
}

// The page of `req` built and written to a fresh file, as `_a4_open` does before opening it.
void write_page(const app::A4Request& req) {
    benchmark::DoNotOptimize(app::write_a4_page(g_shop->folder, req.fname, app::a4_page(req, page_shop())));
}

// The floor: every cell escaped and joined in a plain loop, one write.
void plain_write(const app::A4Request& req) {
    std::string out;
    for (const Records& row : req.rows) {
        out += "<tr>";
        for (const Record& c : row) out += "<td>" + app::html_escape(text_of(c)) + "</td>";
        out += "</tr>";
    }
    std::ofstream(g_shop->folder + "/plain.html", std::ios::binary | std::ios::trunc) << out;
}

void BM_Invoice(benchmark::State& state) {
    for (auto _ : state) write_page(app::a4_sale_request(g_shop->sale, app::a4_style("")));
}

void BM_PlainInvoice(benchmark::State& state) {
    const app::A4Request req = app::a4_sale_request(g_shop->sale, app::a4_style(""));
    for (auto _ : state) plain_write(req);
}

void BM_ProductList(benchmark::State& state) {
    for (auto _ : state)
        write_page(*app::a4_product_list_request(g_shop->products, app::A4ListChoice{}, "05.03.2026"));
}

void BM_PlainProductList(benchmark::State& state) {
    const app::A4Request req = *app::a4_product_list_request(g_shop->products, app::A4ListChoice{}, "05.03.2026");
    for (auto _ : state) plain_write(req);
}

void BM_DesignerClick(benchmark::State& state) {
    auto d = app::A4DesignWindow::open(*g_shop->win.window);
    ui::Tk::get().update();
    bool bold = false;
    for (auto _ : state) {
        bold = !bold;
        d->save(Record{{"bold", bold}});
        ui::Tk::get().update_idletasks();
    }
    d->close();
}

void BM_PlainCanvas(benchmark::State& state) {
    ui::Tk& tk = ui::Tk::get();
    const std::string c = ".plain_a4";
    tk.call({"canvas", c, "-width", 420, "-height", 520});
    tk.call({"place", c, "-x", 0, "-y", 0});
    const std::vector<app::MiniItem> items = app::a4_miniature(app::a4_style(""), "Bərəkət Market");
    for (auto _ : state) {
        tk.call({c, "delete", "all"});
        for (const app::MiniItem& item : items) {
            ui::Words words{c, "create", item.kind};
            for (double v : item.coords) words.emplace_back(v);
            for (const std::string& o : item.options) words.emplace_back(o);
            if (!item.font.empty()) {
                words.emplace_back("-font");
                words.emplace_back(item.font);
            }
            tk.call(words);
        }
        tk.update_idletasks();
    }
    tk.call({"destroy", c});
}

}  // namespace

int main(int argc, char** argv) {
    return run_window_benchmarks<Shop>(
        argc, argv, g_shop, [] { return new Shop(); },
        {{"a4_invoice_300_lines", BM_Invoice},
         {"plain_loop_invoice", BM_PlainInvoice},
         {"a4_product_list_50000", BM_ProductList},
         {"plain_loop_product_list", BM_PlainProductList},
         {"a4_designer_click", BM_DesignerClick},
         {"plain_canvas_redraw", BM_PlainCanvas}},
        {{"a4_invoice_300_lines", "plain_loop_invoice"},
         {"a4_product_list_50000", "plain_loop_product_list"},
         {"a4_designer_click", "plain_canvas_redraw"}});
}
