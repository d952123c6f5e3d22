// The audit journal page over a week of 100,000 journal records in the real window: the
// refresh for "Bütün 7 gün" and the refresh that one search keystroke brings (the 300 ms
// wait left out), both drawing the newest 5,000 rows, each beside the same rows read by
// plain SQL and put into a plain ttk::treeview.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/list_tables/table_tree.h"
#include "app/main_window.h"
#include "app/screens/audit/audit_screen.h"
#include "plain_tree_fill.h"
#include "retail_bench_window.h"
#include "store/clock.h"
#include "ui/entry.h"
#include "ui/tcl.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int RECORDS = 100000;
// One typed letter that most records hold, so that the search also draws the cap of rows.
const std::string KEY = "a";

void fill_journal(DataStore& db) {
    const char* actions[] = {
        "Satış",      "Mal silindi", "Qiymət dəyişdi", "Giriş",        "Satış qaytarıldı",
        "Mal qəbulu", "Pul qutusu",  "Qaimə ləğvi",    "Növbə açıldı", "Nisyə kodu səhv"};
    const char* users[][2] = {{"admin1", "Aysel Quliyeva"},
                              {"kassir1", "Leyla Məmmədova"},
                              {"kassir2", "Rəşad Əliyev"},
                              {"anbar1", "Nigar Həsənova"}};
    const Day today = local_today();
    std::vector<Params> rows;
    rows.reserve(RECORDS);
    for (int i = 0; i < RECORDS; ++i) {
        // Oldest first, so that the ids rise with the time as the store writes them.
        const Day d = add_days(today, -6 + i * 7 / RECORDS);
        const int sec = (i * 7 % RECORDS) * 86399 / RECORDS;
        char at[32];
        std::snprintf(at, sizeof at, "%sT%02d:%02d:%02d", iso_text(d).c_str(), sec / 3600,
                      sec / 60 % 60, sec % 60);
        const auto& u = users[i % 4];
        rows.push_back(
            {std::string(at), u[0], u[1], actions[i % 10],
             "Məhsul " + std::to_string(i) + "\nbarkod 4760" + std::to_string(100000 + i)});
    }
    db.conn().run_many(
        "INSERT INTO audit_log(created_at, username, user, action, details) VALUES (?,?,?,?,?)",
        rows);
}

RetailBenchWindow* g_shop = nullptr;

app::AuditScreen& open_all_days(const std::string& search) {
    auto& s = g_shop->show<app::AuditScreen>("audit");
    s.aud_period->set(app::AUDIT_ALL_DAYS);
    s.aud_q->erase("0", "end");
    if (!search.empty()) s.aud_q->insert("0", search);
    s._audit_refresh();
    settle();
    return s;
}

void BM_Page(benchmark::State& state, const std::string& search) {
    app::AuditScreen& s = open_all_days(search);
    time_redraws(state, [&] { s._audit_refresh(); });
    state.counters["rows"] = static_cast<double>(s.aud_tree->items().size());
}

// The floor: the same newest rows by plain SQL (SQLite's own lower() for the search) into a
// plain tree view, one delete and one insert a row.
void BM_Plain(benchmark::State& state, const std::string& search) {
    ui::Tk& tk = ui::Tk::get();
    const PlainListWindow plain(*g_shop->window, "t u a d", 0);
    const std::string start = day_start_iso(add_days(local_today(), -6));
    std::string sql =
        "SELECT created_at, username, user, action, details FROM audit_log "
        "WHERE created_at >= ?";
    Params params{start};
    if (!search.empty()) {
        sql += " AND (lower(details) LIKE ? OR lower(user) LIKE ? OR lower(action) LIKE ?)";
        const std::string p = "%" + search + "%";
        params.insert(params.end(), {p, p, p});
    }
    sql += " ORDER BY id DESC LIMIT 5000";
    size_t shown = 0;
    for (auto _ : state) {
        plain.clear();
        shown = 0;
        for (const Record& r : g_shop->db().conn().query(sql, params))
            tk.call({plain.tree, "insert", "", "end", "-id", std::to_string(shown++), "-values",
                     ui::Words::value_type(Texts{text_of(r["created_at"]), text_of(r["user"]),
                                                 text_of(r["action"]), text_of(r["details"])})});
        tk.update_idletasks();
    }
    state.counters["rows"] = static_cast<double>(shown);
}

}  // namespace

int main(int argc, char** argv) {
    WindowBenchRun run(argc, argv);
    if (!run.ready()) return 1;
    g_shop = new RetailBenchWindow("audit_bench", fill_journal);
    in_ms("audit_all_days", BM_Page, std::string());
    in_ms("plain_all_days", BM_Plain, std::string());
    in_ms("audit_search_key", BM_Page, KEY);
    in_ms("plain_search_key", BM_Plain, KEY);
    const MeanReporter& reporter = run.run();
    print_beside_floors(
        reporter, {{"audit_all_days", "plain_all_days"}, {"audit_search_key", "plain_search_key"}},
        "plain SQL into a plain ttk::treeview", 18);
    delete g_shop;
    return 0;
}
