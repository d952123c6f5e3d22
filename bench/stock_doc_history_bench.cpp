// The stock documents screen's history tab over 10,000 stored documents of three lines each
// (the tab lists the newest 300 with their line counts) in the real window: opening the
// screen on that tab, beside the same query by plain SQL and its rows put into a plain tree
// view of the same columns by the table kit's `_tree_fill`.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/main_window.h"
#include "app/screens/stockdocs/stock_docs_screen.h"
#include "app/till_port.h"
#include "retail_bench_window.h"
#include "ui/tcl.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int DOCS = 10000;
constexpr int SHOWN = 300;

void fill_docs(DataStore& db) {
    fill_bench_goods(db, 1000, 10);
    const ProductList list = db.products();
    const char* kinds[] = {"writeoff", "inventory", "supplier_return"};
    db.conn().transaction([&] {
        for (int i = 0; i < DOCS; ++i) {
            const std::string id = uid();
            char at[32];
            std::snprintf(at, sizeof at, "2026-%02d-%02dT%02d:%02d:00", 1 + i % 12, 1 + i % 28, 8 + i % 12, i % 60);
            db.conn().run("INSERT INTO stock_docs(id, kind, doc_no, created_at, supplier, total, user, username) "
                          "VALUES (?, ?, ?, ?, ?, ?, 'Administrator', 'admin1')",
                          {id, kinds[i % 3], std::to_string(i + 1), std::string(at),
                           i % 3 == 2 ? "Firma " + std::to_string(i % 20) : "", 12.5});
            for (int k = 0; k < 3; ++k) {
                const Record& p = (*list)[static_cast<size_t>((i * 3 + k) % 1000)];
                db.conn().run("INSERT INTO stock_doc_items(doc_id, product_id, name, quantity, delta, cost, total) "
                              "VALUES (?, ?, ?, 1, -1, 1, 1)",
                              {id, p["id"], p["name"]});
            }
        }
    });
}

RetailBenchWindow* g_shop = nullptr;

void BM_OpenHistory(benchmark::State& state) {
    size_t rows = 0;
    for (auto _ : state) {
        g_shop->window->memory().sd.sd_tab = "Tarixçə";
        auto& s = g_shop->show<app::StockDocsScreen>("stockdocs");
        rows = s.history_tree() ? s.history_tree()->items().size() : 0;
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// The floor: the same newest rows by plain SQL, into a plain tree view, each iteration.
void BM_PlainHistory(benchmark::State& state) {
    const app::ColumnDefs cols{{"t", "Tarix", 120, "w", false},  {"k", "Növ", 120, "w", false},
                               {"no", "№", 60, "w", false},      {"s", "Firma / mağaza", 200, "w", true},
                               {"l", "Sətir", 60, "e", false},   {"a", "Məbləğ", 100, "e", false},
                               {"u", "İstifadəçi", 120, "w", false}, {"st", "Status", 100, "w", false}};
    auto* top = g_shop->window->make<ui::TkWidget>("toplevel");
    auto* tree = top->make<app::ListTable>(cols, "browse");
    ui::Tk::get().call({"pack", tree->path(), "-fill", "both", "-expand", "1"});
    size_t shown = 0;
    for (auto _ : state) {
        std::vector<app::TableRow> rows;
        for (const Record& d : g_shop->db().conn().query(
                 "SELECT d.*, (SELECT COUNT(*) FROM stock_doc_items i WHERE i.doc_id = d.id) AS lines "
                 "FROM stock_docs d ORDER BY d.created_at DESC LIMIT ?",
                 {SHOWN}))
            rows.push_back({text_of(d["id"]),
                            Record::array({d["created_at"], d["kind"], d["doc_no"], d["supplier"], d["lines"],
                                           d["total"], d["user"], d["status"]}),
                            {}});
        app::TableKit::_tree_fill(*tree, rows);
        ui::Tk::get().update_idletasks();
        shown = rows.size();
    }
    state.counters["rows"] = static_cast<double>(shown);
    top->destroy();
}

}  // namespace

int main(int argc, char** argv) {
    WindowBenchRun run(argc, argv);
    if (!run.ready()) return 1;
    g_shop = new RetailBenchWindow("stock_doc_history_bench", fill_docs);
    in_ms("history_open", BM_OpenHistory);
    in_ms("plain_history", BM_PlainHistory);
    const MeanReporter& reporter = run.run();
    print_beside_floors(reporter, {{"history_open", "plain_history"}},
                        "plain SQL into a plain tree view");
    delete g_shop;
    return 0;
}
