// The product screen with a shop-sized catalogue (50,000 products in 40 categories from 20
// firms) in the
// real window: opening it (the build and the first fill), a search refresh, and the
// category folder view with every folder open. Each is printed beside its floor measured
// in the same run: the same rows, made beforehand, put into a plain tree view by the table
// kit's `_tree_fill`. Then the list picker opened in folder mode with every folder open,
// beside the same rows by `_tree_fill`, and the product suggestions for a three-letter
// query beside a plain substring scan of the lower-case names.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/kits/goods_suggestions.h"
#include "app/kits/list_picker.h"
#include "app/kits/pct_labels.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/screens/products/product_rows.h"
#include "app/screens/products/products_screen.h"
#include "plain_tree_fill.h"
#include "retail_bench_window.h"
#include "store/data_store.h"
#include "store/text_fold.h"
#include "ui/entry.h"
#include "ui/tcl.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int PRODUCTS = 50000;
const char* const QUERY = "məhsul 12";  // 1,111 of the 50,000 names

RetailBenchWindow* g_shop = nullptr;

app::ProductsScreen& open_products() { return g_shop->show<app::ProductsScreen>("products"); }

void BM_Open(benchmark::State& state) {
    size_t rows = 0;
    for (auto _ : state) {
        app::ProductsScreen& s = open_products();
        rows = s.pr_tree->items().size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void set_query(app::ProductsScreen& s, const std::string& q) {
    s.pr_q->erase("0");
    if (!q.empty()) s.pr_q->insert("0", q);
}

void BM_Search(benchmark::State& state) {
    app::ProductsScreen& s = open_products();
    set_query(s, QUERY);
    s._products_refresh();  // the 50,000 rows of the opening go before the timing
    ui::Tk::get().update();
    time_redraws(state, [&s] { s._products_refresh(); });
    state.counters["rows"] = static_cast<double>(s.pr_tree->items().size());
}

void BM_FoldersOpen(benchmark::State& state) {
    app::ProductsScreen& s = open_products();
    s.head_cat();
    for (const std::string& folder : s.pr_tree->items()) s._pr_open.insert(folder.substr(5));
    s._products_refresh();
    ui::Tk::get().update();
    time_redraws(state, [&s] { s._products_refresh(); });
    state.counters["rows"] = static_cast<double>(s._pr_visible().size());
}

// The rows the screen shows for `q` (every folder open with `folders`), made once.
std::vector<app::TableRow> screen_rows(const std::string& q, bool folders) {
    DataStore& db = g_shop->db();
    const ProductList list = db.products();
    app::ProductFilter f;
    f.q = q;
    const app::SupplierIndex suppliers = app::supplier_index(db.product_suppliers());
    const auto kept = app::kept_products(*list, f, suppliers, db.product_folds().get());
    app::ProductCellTexts t;
    app::PctLabels& pct = g_shop->window->pct_labels();
    t.pct = [&pct](std::optional<double> c, std::optional<double> p) { return pct._pct_txt(c, p); };
    t.suppliers = &suppliers;
    if (!folders) return app::list_rows(kept, t);
    std::vector<app::TableRow> rows;
    int counter = 0, number = 0;
    for (const app::ProductFolder& folder : app::product_folders(kept)) {
        app::FolderRow fr = app::folder_row(folder, ++number, true, nullptr, t, counter);
        rows.push_back(fr.row);
        for (app::TableRow& c : fr.children) rows.push_back(std::move(c));
    }
    return rows;
}

// The floor: the same rows into a plain tree view of the same columns.
void BM_PlainFill(benchmark::State& state, const std::string& q, bool folders) {
    const std::vector<app::TableRow> rows = screen_rows(q, folders);
    fill_plain_tree(state, *g_shop->window, open_products().pr_tree->columns(), rows);
}

// ----- The list picker and the suggestions -----

app::PickerRows picker_rows() {
    app::PickerRows rows;
    for (const Record& p : *g_shop->db().products())
        rows.push_back({text_of(p["id"]), Record::array({p["name"], p["category"], fmt_money(p["price"])}), {}, p});
    return rows;
}

const app::ColumnDefs& picker_columns() {
    static const app::ColumnDefs cols{{"name", "Malın adı", 320, "w", true},
                                      {"cat", "Kateqoriya", 160, "w", false},
                                      {"price", "Qiymət", 90, "e", false}};
    return cols;
}

void BM_PickerFolders(benchmark::State& state) {
    const app::PickerRows rows = picker_rows();
    size_t shown = 0;
    for (auto _ : state) {
        app::ListPickerOptions o;
        o.group_fn = [](const Record& p) { return text_of(p["category"]); };
        o.group_col = "cat";
        o.groups_open = true;
        auto picker = app::ListPicker::_list_picker(
            g_shop->window->tables(), g_shop->window->look(), "Mallar", picker_columns(),
            [&rows](const std::string&) { return rows; }, [](const Record&) {}, o);
        ui::Tk::get().update_idletasks();
        shown = picker->payloads.size();
        state.PauseTiming();
        picker->close();
        ui::Tk::get().update();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(shown);
}

// The floor: the same folder and item rows by `_tree_fill` into a plain tree view.
void BM_PickerPlain(benchmark::State& state) {
    std::vector<app::TableRow> rows;
    std::map<std::string, std::vector<const Record*>> by_cat;
    const ProductList list = g_shop->db().products();
    for (const Record& p : *list) by_cat[text_of(p["category"])].push_back(&p);
    for (const auto& [cat, ps] : by_cat) {
        rows.push_back({"cat::" + cat, Record::array({cat, "", ""}), {"catrow"}});
        for (const Record* p : ps)
            rows.push_back({text_of((*p)["id"]), Record::array({(*p)["name"], cat, fmt_money((*p)["price"])}), {}});
    }
    fill_plain_tree(state, *g_shop->window, picker_columns(), rows);
}

const char* const SUGGESTED = "hsu";  // inside every "Məhsul N"

void BM_Suggestions(benchmark::State& state) {
    const ProductList list = g_shop->db().products();
    size_t found = 0;
    for (auto _ : state) found = app::product_suggestions(*list, SUGGESTED).size();
    state.counters["found"] = static_cast<double>(found);
}

void BM_PlainScan(benchmark::State& state) {
    const ProductList list = g_shop->db().products();
    size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const Record& p : *list)
            if (pylower(text_of(p["name"])).find(SUGGESTED) != std::string::npos) ++found;
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
}

}  // namespace

int main(int argc, char** argv) {
    WindowBenchRun run(argc, argv);
    if (!run.ready()) return 1;
    g_shop = new RetailBenchWindow("products_bench", [](DataStore& db) {
        fill_bench_goods(db, PRODUCTS, 5);
        // Twenty firms, each the supplier of every twentieth product.
        for (int i = 0; i < 20; ++i) {
            const std::string sid = text_of(db.add_supplier("Firma " + std::to_string(i))[0]);
            db.conn().run("UPDATE products SET supplier_id = ? WHERE rowid % 20 = ?", {sid, i});
        }
        db.reload_products();
    });
    in_ms("screen_open", BM_Open);
    in_ms("plain_fill_all", BM_PlainFill, std::string(), false);
    in_ms("screen_search", BM_Search);
    in_ms("plain_fill_search", BM_PlainFill, std::string(QUERY), false);
    in_ms("screen_folders_open", BM_FoldersOpen);
    in_ms("plain_fill_folders", BM_PlainFill, std::string(), true);
    in_ms("picker_folders_open", BM_PickerFolders);
    in_ms("plain_fill_picker", BM_PickerPlain);
    in_ms("suggestions_3_letters", BM_Suggestions);
    in_ms("plain_name_scan", BM_PlainScan);
    const MeanReporter& reporter = run.run();
    print_beside_floors(reporter,
                        {{"screen_open", "plain_fill_all"},
                         {"screen_search", "plain_fill_search"},
                         {"screen_folders_open", "plain_fill_folders"},
                         {"picker_folders_open", "plain_fill_picker"}},
                        "the same rows by _tree_fill", 20);
    const double sug = reporter.ms("suggestions_3_letters"), scan = reporter.ms("plain_name_scan");
    if (sug > 0 && scan > 0)
        std::printf("%-20s %8.2f ms; floor (a plain substring scan of the names) %8.2f ms: %.2fx\n",
                    "suggestions", sug, scan, sug / scan);
    delete g_shop;
    return 0;
}
