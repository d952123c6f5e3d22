// The safe screen with 20,000 movements over two years, on "Hamısı": one refresh of the open
// screen in the real window (the statement read by the store with the balance after each
// movement, the headline, the four tiles, the table and the pending shifts) beside its
// floor: the same movements read by plain SQL, their running balance summed, and put into a
// plain ttk::treeview with four plain labels.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <string>

#include "app/list_tables/table_tree.h"
#include "app/screens/safe/safe_screen.h"
#include "plain_tree_fill.h"
#include "retail_bench_window.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/money.h"
#include "ui/segmented_button.h"
#include "ui/tcl.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int MOVES = 20000;
constexpr int DAYS = 730;
const char* const KINDS[] = {"z_in", "in", "out", "expense", "z_in", "supplier"};

RetailBenchWindow* g_shop = nullptr;

// 20,000 movements written straight into the table, evenly over the last two years; the
// incoming ones large enough that the balance stays above zero.
void fill_moves(DataStore& store) {
    const TimePoint end = now();
    const auto step = std::chrono::seconds(static_cast<long>(DAYS) * 86400 / MOVES);
    store.conn().transaction([&] {
        for (int i = MOVES - 1; i >= 0; --i) {
            const char* kind = KINDS[i % 6];
            const bool in = std::string(kind) == "z_in" || std::string(kind) == "in";
            store.conn().run(
                "INSERT INTO safe_moves(id, created_at, kind, amount, note, user, username) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)",
                {uid(), iso_micro(end - step * i - std::chrono::seconds(30)), kind,
                 in ? 300.0 + i % 50 : 90.0 + i % 40, "Növbə: Kassir " + std::to_string(i % 7),
                 "Aysel Quliyeva", "admin1"});
        }
    });
}

app::SafeScreen& open_safe() {
    auto& screen = g_shop->show<app::SafeScreen>("safe");
    screen.safe_period->set("Hamısı");
    screen._safe_refresh();
    ui::Tk::get().update();
    return screen;
}

void BM_SafeScreen(benchmark::State& state) {
    app::SafeScreen& screen = open_safe();
    time_redraws(state, [&] { screen._safe_refresh(); });
    state.counters["rows"] = static_cast<double>(screen.safe_tree->items().size());
}

// The floor: the same rows by plain SQL, the running balance, a plain tree and four labels.
void BM_PlainTk(benchmark::State& state) {
    open_safe();
    ui::Tk& tk = ui::Tk::get();
    const PlainListWindow plain(*g_shop->window, "t k n i o b u", 4);
    DataStore& db = g_shop->db();
    size_t rows = 0;
    for (auto _ : state) {
        const Records moves = db.conn().query("SELECT * FROM safe_moves ORDER BY created_at, id");
        std::vector<double> after(moves.size());
        double balance = 0, in = 0, out = 0;
        for (size_t i = 0; i < moves.size(); ++i) {
            const std::string kind = text_of(moves[i]["kind"]);
            const double amount = number_of(moves[i]["amount"]);
            const bool incoming = kind == "z_in" || kind == "in";
            balance = money(balance + (incoming ? amount : -amount));
            (incoming ? in : out) += amount;
            after[i] = balance;
        }
        const double figures[] = {0, in, out, balance};
        for (size_t i = 0; i < plain.labels.size(); ++i)
            tk.call({plain.labels[i], "configure", "-text", fmt_money(figures[i])});
        plain.clear();
        rows = 0;
        for (size_t i = moves.size(); i-- > 0;) {
            const Record& m = moves[i];
            const std::string amount = fmt_money(m["amount"]);
            tk.call({plain.tree, "insert", "", "end", "-id", text_of(m["id"]), "-values",
                     ui::Words::value_type(Texts{text_of(m["created_at"]), text_of(m["kind"]), text_of(m["note"]),
                                                 amount, "", fmt_money(after[i]), text_of(m["user"])})});
            ++rows;
        }
        tk.update_idletasks();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

}  // namespace

int main(int argc, char** argv) {
    return run_window_benchmarks<RetailBenchWindow>(
        argc, argv, g_shop, [] { return new RetailBenchWindow("safe_screen_bench", fill_moves); },
        {{"safe_screen_all", BM_SafeScreen}, {"plain_tk_all", BM_PlainTk}}, {{"safe_screen_all", "plain_tk_all"}});
}
