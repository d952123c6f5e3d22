// The retail program itself, as a process on the tests' virtual screen, with a receipt typed
// on its goods receiving screen as a person types it: two goods scanned, their quantities,
// costs and free part typed into the table's cells, the supplier chosen from the list, the
// paid amount and a note. The program saves the draft by itself and is then killed; started
// again, it opens the receiving screen on the draft, every figure as typed. The receipt is
// confirmed, edited, cancelled and re-activated through the screen's buttons and questions,
// and after each step the database (read by a store of the test's own, beside the running
// program) holds the stock, the costs, the receipt's state and the supplier's debt it must.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/screen_capture.h"
#include "store/editions.h"
#include "store/json_text.h"
#include "store/money.h"
#include "tests/app/screens/receiving/receiving_program_probes.h"
#include "tests/app/till_programs.h"
#include "tests/store/store_rows.h"
#include "tests/ui/screenshot_folder.h"

namespace varokan::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* MILK_CODE = "4760001000011";
constexpr const char* SUGAR_CODE = "4760001000035";
constexpr const char* SEARCH_BOX = "📷  Barkodu oxudun və ya məhsul adını yazın + Enter";
constexpr const char* SUPPLIER = "Azərsun MMC";
constexpr const char* NOTE = "səhər malı";
constexpr const char* CONFIRM = "✓  Qəbulu təsdiqlə";
constexpr const char* CONFIRM_EDIT = "✓  Düzəlişi təsdiqlə";

// What the test's own store reads of one product.
struct Goods {
    double stock, cost;
};
// The figures of the shop after a step: both goods and what the supplier is owed.
struct ShopFigures {
    Goods milk, sugar;
    double debt;
};

class ReceiptDraftProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        init_store_module(true);
        program = std::make_unique<TillProgram>(Record::object());  // a computer of its own
        set_data_dir(program->folder());
        std::unique_ptr<DataStore> s = book();
        s->set_meta("business_name", "Bərəkət Market");  // past the first-start questions
        s->add_user("mudir", "mudir123", "Admin", "Rəşad Müdir");
        milk = s->add_product(Record{{"name", "Süd Atena 1L"}, {"barcode", MILK_CODE}, {"cost", 1.2345},
                                     {"price", 1.9}, {"stock", 0}});
        sugar = s->add_product(Record{{"name", "Şəkər 1 kq"}, {"barcode", SUGAR_CODE}, {"cost", 1.6},
                                      {"price", 2.2}, {"stock", 0}});
        azersun = text_of(s->add_supplier(SUPPLIER, "0552223344")[0]);
        s->close();
    }
    void TearDown() override { program.reset(); }

    // A store of the test's own on the program's database file, opened afresh for each look:
    // it reads what the program has committed, beside the running program.
    std::unique_ptr<DataStore> book() { return open_store("market", program->folder() + "/varokan_market.db"); }
    Goods goods(const std::string& id) {
        const Record row = book()->conn().query_one("SELECT stock, cost FROM products WHERE id = ?", {id});
        return {number_of(row["stock"]), number_of(row["cost"])};
    }
    double debt() { return number_of(book()->supplier_balance(azersun)["debt"]); }
    Record draft() { return json_or(text_of(book()->get_meta("recv_saved_mudir", "")), nullptr); }
    void expect_shop(const ShopFigures& want) {
        const Goods m = goods(milk), s = goods(sugar);
        EXPECT_DOUBLE_EQ(m.stock, want.milk.stock);
        EXPECT_DOUBLE_EQ(m.cost, want.milk.cost);
        EXPECT_DOUBLE_EQ(s.stock, want.sugar.stock);
        EXPECT_DOUBLE_EQ(s.cost, want.sugar.cost);
        EXPECT_DOUBLE_EQ(debt(), want.debt);
    }
    // Waits until the receipts' states are `states` (see receipt_states).
    bool wait_receipts(const std::string& states) {
        return TillProgram::wait_until([&] { return receipt_states() == states; }, 30s);
    }
    // How many receipts are in force and how many cancelled (an edit's old version too).
    std::string receipt_states() {
        std::unique_ptr<DataStore> s = book();
        return std::to_string(count_rows(*s, "receipts WHERE status = 'completed'")) + " completed, " +
               std::to_string(count_rows(*s, "receipts WHERE status = 'cancelled'")) + " cancelled";
    }
    // The receipt in force (null when there is none), with its lines.
    Record receipt_in_force() {
        std::unique_ptr<DataStore> s = book();
        const Record id = s->conn().scalar("SELECT id FROM receipts WHERE status = 'completed'");
        return id.is_null() ? Record() : s->get_receipt(id);
    }

    // The program started on its folder, its window at a laptop's size, the administrator
    // signed in through the login panel and the receiving screen opened from the menu.
    void start_and_open_receiving() {
        TillProgram& t = *program;
        ASSERT_TRUE(t.start());
        ASSERT_TRUE(t.wait_for_interpreter(60s)) << t.output();
        t.send(RECEIVING_PROBES);
        t.send("wm geometry . 1366x768+0+0");
        ASSERT_TRUE(wait_shows("Daxil ol")) << t.texts();
        t.post("probe_login mudir mudir123");
        ASSERT_TRUE(wait_for("probe_click {Mal qəbulu}", "1")) << t.texts();
        ASSERT_TRUE(wait_shows("Qaimələr")) << t.texts();
    }
    bool wait_shows(const std::string& part, std::chrono::seconds limit = 30s) {
        return TillProgram::wait_until([&] { return program->shows(part); }, limit);
    }
    // Waits until `script` answers `answer` in the program.
    bool wait_for(const std::string& script, const std::string& answer, std::chrono::seconds limit = 30s) {
        return TillProgram::wait_until([&] { return program->try_send(script) == answer; }, limit);
    }
    // A press on the button `text`, whose handler may ask; the question's text once it is
    // shown, answered with `button`.
    std::string click_and_answer(const std::string& text, const std::string& button) {
        program->post("probe_click {" + text + "}");
        if (!wait_for("llength [probe_find_boxes .]", "1")) return "<no question>";
        const std::string question = program->try_send("probe_box_text");
        program->send("probe_answer " + button);
        return question;
    }
    // The answer of `script` in the program; a failure of the script fails the test.
    std::string ask(const std::string& script) {
        const std::string answer =
            program->send("if {[catch {" + script + "} m]} {return \"failed: $::errorInfo\"} else {return $m}");
        EXPECT_EQ(answer.rfind("failed: ", 0), std::string::npos) << answer;
        return answer;
    }
    // Waits for the form of "Yeni qəbul" with `lines` lines, ready for typing.
    bool wait_form(int lines) {
        return wait_for("probe_row_count q", std::to_string(lines)) &&
               wait_for(std::string("probe_has_focus {") + SEARCH_BOX + "}", "1");
    }
    // `code` typed into the search box at a scanner's pace and Enter; the table then has
    // `lines` lines.
    void scan(const char* code, int lines) {
        EXPECT_EQ(ask(std::string("probe_enter_into {") + SEARCH_BOX + "} " + code + " 5"), "1");
        EXPECT_TRUE(wait_for("probe_row_count q", std::to_string(lines))) << code;
    }
    // The first receipt of the list tab selected, once the list shows one.
    bool select_listed_receipt() { return wait_for("probe_row_count s", "1") && ask("probe_select_row 0 s") == "1"; }
    // Cell `col` of line `n` typed; what the cell shows then.
    std::string type_cell(int n, const std::string& col, const std::string& text) {
        return ask("probe_cell_edit " + std::to_string(n) + " " + col + " " + text);
    }
    std::string cell(int n, const std::string& col) { return program->send("probe_cell " + std::to_string(n) + " " + col); }
    void shoot(const std::string& name) { program->shoot(name); }

    std::unique_ptr<TillProgram> program;
    std::string milk, sugar, azersun;
};

TEST_F(ReceiptDraftProgram, ADraftTypedBeforeAKillComesBackExactAndLivesThroughItsReceiptsLife) {
    TillProgram& t = *program;
    ASSERT_NO_FATAL_FAILURE(start_and_open_receiving());
    t.post("probe_click {Yeni qəbul}");
    ASSERT_TRUE(wait_form(0)) << t.texts();
    scan(MILK_CODE, 1);
    scan(SUGAR_CODE, 2);
    // The cells show each figure as it was typed (a decimal comma read as the point).
    EXPECT_EQ(type_cell(0, "q", "2,5"), "2.5");
    EXPECT_EQ(type_cell(0, "c", "12345.678"), "12345.678");
    EXPECT_EQ(type_cell(0, "g", "0,5"), "0.5");
    EXPECT_EQ(type_cell(1, "q", "4"), "4");
    EXPECT_EQ(type_cell(1, "c", "1.6051"), "1.6051");
    EXPECT_EQ(ask("probe_type_into {Firma *} Az"), "1");
    ASSERT_TRUE(wait_for(std::string("probe_click {") + SUPPLIER + "}", "1")) << "the supplier offered";
    EXPECT_EQ(ask("probe_type_into {Ödənildi (₼)} 12,50"), "1");
    EXPECT_EQ(ask(std::string("probe_paste_into Qeyd {") + NOTE + "}"), "1");

    // Saved by itself a moment after the last change, with nothing pressed.
    ASSERT_TRUE(TillProgram::wait_until([&] { return draft().is_object() && draft()["note"] == NOTE; }, 30s))
        << t.texts();
    t.stop();  // SIGKILL: the program gets no chance to save anything more
    const Record kept = draft();
    ASSERT_EQ(kept["lines"].size(), 2u) << kept.dump();
    EXPECT_EQ(kept["lines"][0]["pid"], milk);
    EXPECT_EQ(kept["lines"][0]["cost"], "12345.678");
    EXPECT_EQ(kept["lines"][1]["cost"], "1.6051");
    EXPECT_EQ(kept["supplier"], SUPPLIER);
    EXPECT_EQ(kept["paid"], "12,50");
    EXPECT_EQ(receipt_states(), "0 completed, 0 cancelled") << "a draft is no receipt";
    const ShopFigures before{{0, 1.2345}, {0, 1.6}, 0};
    expect_shop(before);

    // Started again: the screen opens on the draft, every line, figure and header field back.
    ASSERT_NO_FATAL_FAILURE(start_and_open_receiving());
    ASSERT_TRUE(wait_form(2)) << t.texts();
    const struct {
        const char *q, *c, *g;
    } lines[] = {{"2.5", "12345.678", "0.5"}, {"4", "1.6051", "—"}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(cell(i, "q"), lines[i].q) << i;
        EXPECT_EQ(cell(i, "c"), lines[i].c) << i;
        EXPECT_EQ(cell(i, "g"), lines[i].g) << i;
    }
    EXPECT_EQ(cell(0, "name"), "Süd Atena 1L");
    EXPECT_EQ(t.send("probe_entry_text {Firma *}"), SUPPLIER);
    EXPECT_EQ(t.send("probe_entry_text {Ödənildi (₼)}"), "12,50");
    EXPECT_EQ(t.send("probe_entry_text Qeyd"), NOTE);
    // The lines' totals, each in money; the free half litre is not paid for.
    const double total = money(money(2 * 12345.678) + money(4 * 1.6051));
    EXPECT_TRUE(t.shows("Alış cəmi:  24,697.78 ₼")) << t.texts();
    shoot("receipt_draft_restored_program");

    // Confirmed: stock and costs as typed, the debt the total less the paid amount.
    t.post(std::string("probe_click {") + CONFIRM + "}");
    ASSERT_TRUE(wait_receipts("1 completed, 0 cancelled")) << t.texts() << t.try_send("probe_box_text");
    Record r = receipt_in_force();
    EXPECT_EQ(r["supplier_id"], azersun);
    EXPECT_DOUBLE_EQ(number_of(r["total"]), total);
    EXPECT_DOUBLE_EQ(number_of(r["paid"]), 12.5);
    ASSERT_EQ(r["items"].size(), 2u);
    EXPECT_DOUBLE_EQ(number_of(r["items"][0]["cost"]), 12345.678);
    EXPECT_DOUBLE_EQ(number_of(r["items"][0]["quantity"]), 2.5);
    EXPECT_DOUBLE_EQ(number_of(r["items"][1]["cost"]), 1.6051);
    // The milk's cost: the paid line total spread over every litre, the free half litre too.
    expect_shop({{2.5, 9876.544}, {4, 1.6051}, money(total - 12.5)});
    EXPECT_TRUE(draft().is_null()) << "the confirmed receipt's draft is gone";

    // Edited on the list: the form loads every cost exactly; the sugar's line is changed.
    ASSERT_TRUE(select_listed_receipt()) << t.texts();
    t.post("probe_click {✎  Düzəlt}");
    ASSERT_TRUE(wait_form(2)) << t.texts() << t.try_send("probe_box_text");
    ASSERT_TRUE(wait_shows(CONFIRM_EDIT)) << t.texts();
    EXPECT_EQ(cell(0, "c"), "12345.678");
    EXPECT_EQ(cell(0, "g"), "0.5");
    EXPECT_EQ(cell(1, "c"), "1.6051");
    EXPECT_EQ(type_cell(1, "q", "6"), "6");
    EXPECT_EQ(type_cell(1, "c", "1.7125"), "1.7125");
    const std::string changes = click_and_answer(CONFIRM_EDIT, "yes");
    EXPECT_NE(changes.find("Şəkər 1 kq: say 4 → 6, alış 1.6051 → 1.7125"), std::string::npos) << changes;
    EXPECT_EQ(changes.find("Süd"), std::string::npos) << "the milk's line did not change: " << changes;
    ASSERT_TRUE(wait_receipts("1 completed, 1 cancelled")) << t.texts() << t.try_send("probe_box_text");
    EXPECT_EQ(count_rows(*book(), "receipts WHERE status = 'cancelled' AND invoice_no = '1' AND "
                                  "cancelled_by LIKE '%(düzəliş)'"),
              1)
        << "the old version stays in the journal as edited";
    const double edited_total = money(money(2 * 12345.678) + money(6 * 1.7125));
    r = receipt_in_force();
    EXPECT_EQ(r["invoice_no"], "1") << "the edit keeps the receipt's number";
    EXPECT_DOUBLE_EQ(number_of(r["total"]), edited_total);
    EXPECT_DOUBLE_EQ(number_of(r["items"][0]["cost"]), 12345.678);
    EXPECT_DOUBLE_EQ(number_of(r["items"][1]["cost"]), 1.7125);
    const ShopFigures edited{{2.5, 9876.544}, {6, 1.7125}, money(edited_total - 12.5)};
    expect_shop(edited);
    const std::string rid = text_of(r["id"]);

    // Cancelled: the goods leave the stock, the costs go back to those before the receipt,
    // the supplier is owed nothing.
    ASSERT_TRUE(select_listed_receipt()) << t.texts();
    const std::string asked = click_and_answer("✖  Ləğv et", "yes");
    EXPECT_EQ(asked.rfind("Qaimə № 1 — 24,701.64 ₼", 0), 0u) << asked;
    ASSERT_TRUE(wait_receipts("0 completed, 2 cancelled")) << t.texts() << t.try_send("probe_box_text");
    expect_shop(before);

    // Re-activated: the same receipt in force again, with its stock, costs and debt.
    ASSERT_TRUE(select_listed_receipt()) << t.texts();
    EXPECT_NE(click_and_answer("↺  Aktiv et", "yes").find("Yenidən aktiv edilsin?"), std::string::npos);
    ASSERT_TRUE(wait_receipts("1 completed, 1 cancelled")) << t.texts() << t.try_send("probe_box_text");
    EXPECT_EQ(text_of(receipt_in_force()["id"]), rid);
    expect_shop(edited);
    shoot("receipt_reactivated_program");
}

}  // namespace
}  // namespace varokan::testing
