// The question window over a busy shop (50,000 goods, 200,000 sales of three lines) in the
// real retail window: a question from Enter to the drawn answer (engine, title, narrative,
// chart and table, idle drawing done) for the best goods of the month, the daily sales of
// the last 30 days and the day's sales summary, each beside its floor: the same rows by
// plain SQL put into a plain ttk::treeview and drawn. Also `normalize` + `classify` of one
// question beside its search key alone.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "analytics/question_classify.h"
#include "analytics/question_entry.h"
#include "analytics/question_text.h"
#include "app/look/colors.h"
#include "app/main_window.h"
#include "app/module_setup.h"
#include "app/screens/ai_report/ai_report_window.h"
#include "busy_shop.h"
#include "store/clock.h"
#include "store/smart_reports/smart_helpers.h"
#include "store/store_interface.h"
#include "ui/entry.h"
#include "ui/tcl.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

struct AiShop {
    BusyShop shop{"ai_report_bench"};  // made first and gone last: it owns the data folder
    std::unique_ptr<app::MainWindow> window;
    std::shared_ptr<app::AiReportWindow> ai;

    AiShop() {
        set_fake_now(local_time(2026, 2, 28, 12, 0, 0));
        analytics::use_question_engine();
        app::module_setup();
        app::apply_design("");
        window = std::make_unique<app::MainWindow>("market");
        window->replace_store(window->open_local_store("market"));
        window->set_signed_in_user(Record{{"username", "admin1"}, {"role", "Admin"}, {"role_name", "Admin"},
                                          {"full_name", "Aysel Quliyeva"}});
        ui::Tk::get().update();
        app::AiReportWindow::_ai_report_window(*window);
        ai = app::AiReportWindow::open_now();
        ui::Tk::get().update();
        ui::Tk::get().call({"ttk::treeview", ".floor", "-columns", "a b c", "-show", "headings"});
        ui::Tk::get().call({"pack", ".floor"});
    }
    ~AiShop() {
        ai.reset();
        window.reset();
        ui::Tk::shutdown();
    }
};

AiShop* g_ai = nullptr;

size_t asked(const char* q) {
    app::AiReportWindow& w = *g_ai->ai;
    w.qe->erase("0");
    w.qe->remove_placeholder();
    w.qe->insert("0", q);
    w.ask();
    ui::Tk::get().update_idletasks();
    return member(w.state.res, "rows").size();
}

void run_asking(benchmark::State& state, const char* q) {
    size_t rows = 0;
    for (auto _ : state) rows = asked(q);
    state.counters["rows"] = static_cast<double>(rows);
}

// The floor: `sql`'s rows into the plain tree, drawn.
void run_floor(benchmark::State& state, const char* sql) {
    DataStore& st = *g_ai->shop.store;
    size_t rows = 0;
    for (auto _ : state) {
        ui::Tk& tk = ui::Tk::get();
        tk.call({"eval", ".floor delete [.floor children {}]"});
        const auto got = smart::_q(st, sql);
        for (const auto& r : got) {
            std::vector<std::string> cells;
            for (const Record& c : r) cells.push_back(text_of(c));
            tk.call({".floor", "insert", "", "end", "-values", cells});
        }
        tk.update_idletasks();
        rows = got.size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

const char* const TOP_SQL =
    "SELECT COALESCE(p.name, i.name), SUM(i.quantity), SUM(COALESCE(i.net, i.price * i.quantity)) "
    "FROM sale_items i JOIN sales s ON s.id = i.sale_id LEFT JOIN products p ON p.id = i.product_id "
    "WHERE s.status = 'completed' AND s.created_at >= '2026-02-01' AND s.created_at < '2026-03-01' "
    "GROUP BY i.product_id ORDER BY 3 DESC LIMIT 10";
const char* const DAILY_SQL =
    "SELECT substr(created_at, 1, 10), COUNT(*), SUM(total) FROM sales WHERE status = 'completed' "
    "AND created_at >= '2026-01-30' AND created_at < '2026-03-01' GROUP BY 1 ORDER BY 1";
const char* const SUMMARY_SQL =
    "SELECT COUNT(*), SUM(total), SUM(cash_part) FROM sales WHERE status = 'completed' "
    "AND created_at >= '2026-02-28' AND created_at < '2026-03-01'";

void BM_AskTop(benchmark::State& s) { run_asking(s, "Bu ay ən çox satılan 10 mal"); }
void BM_AskDaily(benchmark::State& s) { run_asking(s, "Son 30 gündə günlük satış"); }
void BM_AskSummary(benchmark::State& s) { run_asking(s, "Bu gün satış nə qədər"); }
void BM_FloorTop(benchmark::State& s) { run_floor(s, TOP_SQL); }
void BM_FloorDaily(benchmark::State& s) { run_floor(s, DAILY_SQL); }
void BM_FloorSummary(benchmark::State& s) { run_floor(s, SUMMARY_SQL); }

const char* const QUESTION = "keçən ay ən çox qazandıran 10 mal hansılardır";
void BM_ReadQuestion(benchmark::State& s) {
    for (auto _ : s) benchmark::DoNotOptimize(analytics::classify(analytics::normalize(QUESTION)));
}
void BM_KeyOnly(benchmark::State& s) {
    for (auto _ : s) benchmark::DoNotOptimize(smart::K(QUESTION));
}

}  // namespace

int main(int argc, char** argv) {
    return run_window_benchmarks<AiShop>(
        argc, argv, g_ai, [] { return new AiShop(); },
        {{"ask_top_products_drawn", BM_AskTop},
         {"plain_top_products_tree", BM_FloorTop},
         {"ask_daily_drawn", BM_AskDaily},
         {"plain_daily_tree", BM_FloorDaily},
         {"ask_summary_drawn", BM_AskSummary},
         {"plain_summary_tree", BM_FloorSummary},
         {"normalize_classify_question", BM_ReadQuestion, benchmark::kMicrosecond},
         {"search_key_question", BM_KeyOnly, benchmark::kMicrosecond}},
        {{"ask_top_products_drawn", "plain_top_products_tree"},
         {"ask_daily_drawn", "plain_daily_tree"},
         {"ask_summary_drawn", "plain_summary_tree"},
         {"normalize_classify_question", "search_key_question"}});
}
