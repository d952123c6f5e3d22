// The cash a shift sent to the safe at closing stays with the shift: its Z report, opened
// again from the list of closed shifts, shows the same safe deposit and what was left in
// the drawer, also on files written before the deposit was kept with the shift.
#include <gtest/gtest.h>

#include "store/clock.h"
#include "store/json_text.h"
#include "store/money.h"
#include "store/safe_book.h"
#include "store/shift_report_text.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

class ShiftSafeDeposit : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
        set_fake_now(local_time(2026, 3, 15, 21, 0, 0));
    }
    void TearDown() override {
        set_fake_now(std::nullopt);
        StoreTest::TearDown();
    }
    // The summary stored with shift `id`, as the closed-shift list reads it.
    Record listed_summary(const std::string& id) {
        for (const Record& s : store->list_shifts("closed", nullptr, 100))
            if (s["id"] == id) return s["summary"];
        ADD_FAILURE() << "shift " << id << " is not listed as closed";
        return nullptr;
    }
    Record stored_summary_text(const std::string& id) {
        return store->conn().scalar("SELECT summary FROM shifts WHERE id = ?", {id});
    }
    // A move of the safe from shift `id`, written straight into the book as an older
    // release did, without touching the shift.
    void old_deposit(const std::string& id, double amount, const std::string& at) {
        SafeMove move("z_in", amount, "Növbə");
        move.shift_id = id;
        move.created_at = at;
        store->conn().transaction([&] { SafeBook(store->conn()).insert(move); });
    }
    void closed_shift(const std::string& id, const Record& summary) {
        insert_shift(*store, id,
                     {{"status", "closed"},
                      {"closed_at", "2025-03-01T20:00:00"},
                      {"counted_cash", 100},
                      {"summary", summary}});
    }
};

Texts lines_from(const std::string& text, const std::string& first_label) {
    Texts out;
    size_t at = text.find("\n" + first_label);
    while (at != std::string::npos) {
        const size_t end = text.find('\n', at + 1);
        out.push_back(text.substr(at + 1, end - at - 1));
        if (out.size() == 2) break;
        at = end;
    }
    return out;
}

TEST_F(ShiftSafeDeposit, LaterZReportShowsTheDepositMadeAtClosing) {
    const Record shift = store->open_shift("kassir1", "Kassir Bir", 500, nullptr, nullptr);
    const std::string id = shift["id"];
    Record closed = store->close_shift(id, 500, nullptr);
    ASSERT_FALSE(closed.is_null());
    ASSERT_TRUE(store->safe_from_shift(id, 400, "Admin", "admin1", nullptr).is_string());
    // The closing dialog adds the deposit to the summary it shows at once.
    closed["summary"]["to_safe"] = 400.0;
    const std::string at_closing = shift_report_text(closed, closed["summary"], true, "Market");

    for (bool reopened : {false, true}) {
        if (reopened) reopen();
        Record later = store->list_shifts("closed", nullptr, 100).at(0);
        EXPECT_EQ(later["summary"]["to_safe"], 400.0);
        const std::string text = shift_report_text(later, later["summary"], true, "Market");
        EXPECT_EQ(text, at_closing) << (reopened ? "after reopening the file" : "");
        EXPECT_EQ(lines_from(text, "Seyfə qoyuldu"),
                  (Texts{"Seyfə qoyuldu                     400.00",
                         "Kassada qaldı                     100.00"}));
    }
}

// A drawer of 2.675 all put into the safe: the opening, the count, the deposit the closing
// shows at once and the one the safe keeps are one amount, and nothing is left in the drawer.
TEST_F(ShiftSafeDeposit, ATieOfCentsIsOneAmountInTheDrawerTheSafeAndTheReport) {
    const Record shift = store->open_shift("kassir1", "Kassir Bir", 2.675, nullptr, nullptr);
    EXPECT_EQ(shift["opening_cash"], 2.68);
    const std::string id = shift["id"];
    Record closed = store->close_shift(id, 2.675, nullptr);
    EXPECT_EQ(closed["counted_cash"], 2.68);
    EXPECT_EQ(closed["summary"]["difference"], 0.0);
    ASSERT_TRUE(store->safe_from_shift(id, 2.675, "", "", nullptr).is_string());
    closed["summary"]["to_safe"] = money(2.675);  // as the closing dialog shows it
    EXPECT_EQ(listed_summary(id)["to_safe"], closed["summary"]["to_safe"]);
    EXPECT_EQ(store->conn().scalar("SELECT amount FROM safe_moves WHERE shift_id = ?", {id}), 2.68);
    const Record later = store->list_shifts("closed", nullptr, 1).at(0);
    EXPECT_EQ(shift_report_text(later, later["summary"], true, "Market"),
              shift_report_text(closed, closed["summary"], true, "Market"));
    EXPECT_EQ(lines_from(shift_report_text(later, later["summary"], true, "Market"), "Seyfə qoyuldu"),
              (Texts{"Seyfə qoyuldu                       2.68",
                     "Kassada qaldı                       0.00"}));
}

TEST_F(ShiftSafeDeposit, OnlyTheOneDepositOfAShiftIsKept) {
    const std::string id = store->open_shift("kassir1", "Kassir Bir", 0, nullptr, nullptr)["id"];
    store->close_shift(id, 80, nullptr);
    store->safe_from_shift(id, 75.555, "", "", nullptr);
    // A replayed or repeated deposit writes no move and leaves the stored amount alone.
    store->safe_from_shift(id, 10, "", "", nullptr);
    EXPECT_EQ(listed_summary(id)["to_safe"], 75.56);
    EXPECT_EQ(count("safe_moves"), 1);
}

TEST_F(ShiftSafeDeposit, DepositReplayedBeforeTheClosingIsInTheStoredSummary) {
    // A till that worked offline replays its queue; should the deposit come first, the
    // closing still stores it with the shift.
    const std::string id = store->open_shift("kassir1", "Kassir Bir", 0, nullptr, nullptr)["id"];
    store->safe_from_shift(id, 30, "", "", nullptr);
    EXPECT_TRUE(stored_summary_text(id).is_null()) << "an open shift has no summary to write";
    const Record closed = store->close_shift(id, 30, "2026-03-15T20:00:00");
    EXPECT_EQ(closed["summary"]["to_safe"], 30.0);
    EXPECT_EQ(listed_summary(id)["to_safe"], 30.0);
}

TEST_F(ShiftSafeDeposit, NoDepositNoSafeLines) {
    const std::string id = store->open_shift("kassir1", "Kassir Bir", 20, nullptr, nullptr)["id"];
    store->close_shift(id, 20, nullptr);
    store->safe_from_shift(id, 0, "", "", nullptr);
    const Record summary = listed_summary(id);
    EXPECT_FALSE(summary.contains("to_safe"));
    const std::string text =
        shift_report_text(store->list_shifts("closed", nullptr, 1).at(0), summary, true, "");
    EXPECT_EQ(text.find("Seyfə qoyuldu"), std::string::npos);
    EXPECT_NE(text.find("\nSayılan"), std::string::npos);
}

TEST_F(ShiftSafeDeposit, DamagedStoredSummaryIsLeftAsItIs) {
    closed_shift("s1", "{not json");
    EXPECT_TRUE(store->safe_from_shift("s1", 50, "", "", nullptr).is_string());
    EXPECT_EQ(stored_summary_text("s1"), "{not json");
    EXPECT_EQ(count("safe_moves"), 1);
}

TEST_F(ShiftSafeDeposit, OpeningAnOlderFileKeepsItsDepositsWithTheirShifts) {
    const Record summary = {
        {"total", 100}, {"expected_cash", 100}, {"counted_cash", 100}, {"difference", 0}};
    closed_shift("with-move", _jdump(summary));
    closed_shift("without-move", _jdump(summary));
    closed_shift("damaged", "{not json");
    closed_shift("no-summary", nullptr);
    insert_shift(*store, "still-open", {{"username", "kassir2"}});
    old_deposit("with-move", 60, "2025-03-01T20:05:00");
    old_deposit("damaged", 10, "2025-03-01T20:05:00");
    old_deposit("no-summary", 10, "2025-03-01T20:05:00");
    old_deposit("still-open", 10, "2025-03-01T20:05:00");

    for (int opening = 0; opening < 2; ++opening) {
        reopen();
        Record expected = summary;
        expected["to_safe"] = 60.0;
        // (The closed-shift list itself cannot be read while a summary is damaged.)
        EXPECT_EQ(_jload(stored_summary_text("with-move")), expected) << "opening " << opening;
        EXPECT_EQ(_jload(stored_summary_text("without-move")), summary);
        EXPECT_EQ(stored_summary_text("damaged"), "{not json");
        EXPECT_TRUE(stored_summary_text("no-summary").is_null());
        EXPECT_TRUE(stored_summary_text("still-open").is_null());
    }
}

}  // namespace
