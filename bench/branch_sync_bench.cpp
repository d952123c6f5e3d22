// The branch network's database work: 50,000 goods published by the centre (the changes
// against an empty snapshot) and applied by a branch's third sync stage (one transaction,
// one reload), beside the same rows written by plain SQL in one transaction; and the day
// summary over the busy shop's 200,000 sales beside the bare queries it runs, and the
// longest slice a branch tick takes of the window thread (the sync's first stage) beside
// the same bare queries.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_run.h"
#include "busy_shop.h"
#include "net/filial/branch_config.h"
#include "net/filial/catalogue_changes.h"
#include "net/filial/day_summary.h"
#include "net/filial/sync_cycle.h"
#include "shop_catalogue.h"
#include "store/smart_reports/smart_helpers.h"

using namespace varokan;

namespace {

constexpr const char* KEY = "bench-network-key";
// Also used as the sequence number the hand-made relay answer carries in BM_Stage3Apply.
constexpr int GOODS = 50000;

bench::ShopCatalogue* g_centre = nullptr;
bench::ShopCatalogue* g_branch = nullptr;
bench::BusyShop* g_busy = nullptr;
// The centre's changes, each wrapped under "p". Both the sync stage and the plain insert read this
// one list, so they write the same goods.
Records g_pulled;

// The network's main id is "c": a store given that bid is the centre, while "b" makes it an
// ordinary branch. The catalogue sequence starts at 0, behind the 50,000 of the prepared answer.
Record linked(const char* bid) {
    return Record{{"gid", "1"}, {"key", KEY}, {"bid", bid}, {"main", "c"}, {"send_cat", true},
                  {"recv_cat", true}, {"cat_seq", 0}};
}

void empty_branch() {
    // Plain SQL goes past the store's own product list, so the reload has to follow or the list
    // would still hold the deleted goods.
    g_branch->store->conn().run("DELETE FROM products");
    g_branch->store->reload_products();
}

void BM_Publish(benchmark::State& state) {
    size_t n = 0;
    // `first` holds the changes; `second` is the snapshot, which is not saved here, so each round
    // again starts from an empty one and finds the same changes.
    for (auto _ : state) n = filial::cat_changes(*g_centre->store).first.size();
    state.counters["changes"] = static_cast<double>(n);
}

void BM_Stage3Apply(benchmark::State& state) {
    // The results of the two earlier stages are written by hand, so that the third runs alone:
    // nothing queued, no snapshot, no transfers, and a catalogue that arrived whole.
    const Record prep{{"c", linked("b")}, {"queue", Record::array()}, {"snap", nullptr}};
    const Record p{{"ok", true}, {"cat", Record(g_pulled)}, {"cat_seq", GOODS}, {"names", Record::object()},
                   {"tr", Record::array()}, {"cat_ok", true}, {"queue_left", Record::array()}};
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied before each round, outside the timing; otherwise the second round would meet the
        // goods of the first.
        empty_branch();
        state.ResumeTiming();
        const Record out = filial::sync_finish(*g_branch->store, prep, p, "Bench");
        benchmark::DoNotOptimize(out);
    }
    // Taken from the store's list after the last round, as a check that the goods really went in.
    state.counters["products"] = static_cast<double>(g_branch->store->products()->size());
}

void BM_PlainInsert(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        empty_branch();
        state.ResumeTiming();
        Database& db = g_branch->store->conn();
        // One transaction around all rows, as in the stage it is compared with; a commit for each
        // row would swell the floor.
        db.transaction([&] {
            for (const Record& r : g_pulled) {
                const Record& ch = r["p"];
                // Inserts behind the store's back and without a reload, so the floor holds the
                // bare writing. The next `empty_branch` brings table and list together again.
                db.run("INSERT INTO products(id, name, barcode, price, unit, category, stock, type) "
                       "VALUES (?,?,?,?,?,?,0,'market')",
                       {uid(), ch["name"], ch["barcode"], ch["price"], ch["unit"], ch["category"]});
            }
        });
    }
}

// The longest window-thread slice of a tick: stage 1 of a sync at a publishing centre of
// 50,000 goods and 200,000 sales whose catalogue is published already.
void BM_TickStage1(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(filial::sync_prepare(*g_busy->store));
}

void BM_Summary(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(filial::summary(*g_busy->store));
}

// The statements `summary` runs, on the same database, with nothing put together.
void BM_SummaryQueries(benchmark::State& state) {
    Database& db = g_busy->store->conn();
    // The left join keeps lines whose product no longer exists, so their money still counts.
    const std::string lines = " FROM sales s CROSS JOIN sale_items i ON s.id = i.sale_id LEFT JOIN products p ON p.id = i.product_id";
    // Periods take in `from` and leave out `to`. The times are ISO texts, which sort in time
    // order: "2026-02-28T09:00:00" lies after "2026-02-28" and before "2026-03-01".
    const auto period = [&](const char* from, const char* to) {
        db.query("SELECT COUNT(*), SUM(total) FROM sales WHERE status = 'completed' AND created_at >= ? AND created_at < ?",
                 {from, to});
        db.query(std::string("SELECT SUM(") + smart::REV + "), SUM(" + smart::COST + ")" + lines +
                     " WHERE s.status = 'completed' AND s.created_at >= ? AND s.created_at < ?",
                 {from, to});
        // Refunds are counted by the day of the refund, not of the sale.
        db.query("SELECT SUM(total) FROM sales WHERE status = 'refunded' AND refunded_at >= ? AND refunded_at < ?",
                 {from, to});
    };
    // Money taken and money given back are each counted on their own day, and a sale refunded on
    // the day it was made drops out of both. One sold on 25 February and refunded on the 28th is
    // in the first query for the 25th and in the second for the 28th.
    const auto pay = [&](const char* from, const char* to) {
        db.query("SELECT SUM(cash_part), SUM(card_part), SUM(credit_part) FROM sales WHERE created_at >= ? AND "
                 "created_at < ? AND (status = 'completed' OR substr(refunded_at, 1, 10) != substr(created_at, 1, 10))",
                 {from, to});
        db.query("SELECT SUM(cash_part), SUM(card_part), SUM(credit_part) FROM sales WHERE status = 'refunded' AND "
                 "refunded_at >= ? AND refunded_at < ? AND substr(refunded_at, 1, 10) != substr(created_at, 1, 10)",
                 {from, to});
    };
    for (auto _ : state) {
        // Today, yesterday and the month, as seen from the clock main sets to 28 February 2026.
        // These dates are fixed texts and must move with that clock. As the 28th ends the month, 1
        // March closes both the day and the month.
        period("2026-02-28", "2026-03-01");
        period("2026-02-27", "2026-02-28");
        period("2026-02-01", "2026-03-01");
        db.query("SELECT MAX(created_at) FROM sales WHERE status = 'completed'");
        db.query("SELECT COUNT(*) FROM shifts WHERE status = 'open'");
        // ORDER BY 2 sorts by the second column, the revenue, which gives the five best sellers of
        // the day.
        db.query(std::string("SELECT MAX(i.name), SUM(") + smart::REV + ")" + lines +
                     " WHERE s.status = 'completed' AND s.created_at >= ? GROUP BY i.product_id ORDER BY 2 DESC LIMIT 5",
                 {"2026-02-28"});
        pay("2026-02-28", "2026-03-01");
        pay("2026-02-01", "2026-03-01");
        // Seven days, 22 to 28 February. A sale refunded on a later day still counts on the day it
        // was made.
        db.query("SELECT substr(created_at, 1, 10), SUM(total) FROM sales WHERE created_at >= ? AND created_at < ? "
                 "AND (status = 'completed' OR substr(refunded_at, 1, 10) != substr(created_at, 1, 10)) GROUP BY 1",
                 {"2026-02-22", "2026-03-01"});
        db.query(std::string("SELECT substr(s.created_at, 1, 10), SUM(") + smart::REV + ") - SUM(" + smart::COST +
                     ")" + lines + " WHERE s.status = 'completed' AND s.created_at >= ? GROUP BY 1",
                 {"2026-02-22"});
        // Characters 12 and 13 of the time are the hour: "2026-02-28T18:05:00" gives "18". The
        // hour with the highest takings comes first and is the one kept.
        db.query("SELECT substr(created_at, 12, 2), SUM(total) FROM sales WHERE status = 'completed' AND "
                 "created_at >= ? GROUP BY 1 ORDER BY 2 DESC LIMIT 1",
                 {"2026-02-22"});
    }
}

}  // namespace

int main(int argc, char** argv) {
    bench::BenchRun run(argc, argv);
    g_centre = new bench::ShopCatalogue("branch_centre_bench", GOODS, 1, 0, 5.0);
    // The link has to be stored before the changes are asked for on the next line.
    g_centre->store->set_meta(filial::CFG_KEY, filial::json_text(linked("c")));
    for (Record& ch : filial::cat_changes(*g_centre->store).first) g_pulled.push_back(Record{{"p", ch}});
    // Its single product does not matter, as the branch is emptied before each round.
    g_branch = new bench::ShopCatalogue("branch_branch_bench", 1, 1, 0, 0.0);
    g_branch->store->set_meta(filial::CFG_KEY, filial::json_text(linked("b")));
    g_busy = new bench::BusyShop("branch_summary_bench");
    // Makes 28 February 2026 today for what follows. The shop's sales run on to 2 March 2026 at
    // about 506 a day, so today, yesterday and the month all have figures.
    set_fake_now(local_time(2026, 2, 28, 12, 0, 0));
    g_busy->store->set_meta(filial::CFG_KEY, filial::json_text(linked("c")));
    // Saves the snapshot as if the catalogue had been published, so that stage 1 meets no changed
    // goods; without it, all 50,000 would count as new.
    g_busy->store->set_meta(filial::CAT_SNAP_KEY, text_of(filial::cat_changes(*g_busy->store).second));
    // The number of rounds is fixed, as the library would otherwise choose it itself.
    bench::in_ms("cat_changes_50k", BM_Publish)->Iterations(3);
    bench::in_ms("stage3_apply_50k", BM_Stage3Apply)->Iterations(3);
    bench::in_ms("plain_insert_50k", BM_PlainInsert)->Iterations(3);
    bench::in_ms("summary_200k", BM_Summary)->Iterations(5);
    bench::in_ms("summary_queries_200k", BM_SummaryQueries)->Iterations(5);
    bench::in_ms("tick_stage1_busy", BM_TickStage1)->Iterations(5);
    const bench::MeanReporter& reporter = run.run();
    // Publishing has no floor of its own and is set beside the plain insert of the same goods. The
    // names must match those registered above.
    bench::print_beside_floors(reporter, {{"stage3_apply_50k", "plain_insert_50k"},
                                          {"cat_changes_50k", "plain_insert_50k"}},
                               "plain SQL in one transaction", 20);
    bench::print_beside_floors(reporter, {{"summary_200k", "summary_queries_200k"},
                                          {"tick_stage1_busy", "summary_queries_200k"}},
                               "bare queries", 20);
    // Gives the real clock back once the figures are printed; the shops then go in the reverse
    // order of their making.
    set_fake_now(std::nullopt);
    delete g_busy;
    delete g_branch;
    delete g_centre;
    return 0;
}
