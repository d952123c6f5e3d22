// The first complete restaurant order on the real window, printed through a print server of
// the test's own: a waiter's PIN, a table, dishes (the plov made from rice by its recipe),
// sending with a ticket for the kitchen and one for the bar on their own printers, a
// pre-bill, a split bill (the tea paid alone by card, a cashier's PIN and the shift opened
// on the way), the rest paid mixed in cash and card, each with its receipt, and the Z that
// closes the shift. Every document
// arrives as a job of its printer's queue; the sale, the stock and the shift are read back
// from the database.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/printing.h"
#include "restaurant/front_office/payment_dialog.h"
#include "restaurant/front_office/shift_window.h"
#include "restaurant/front_office/split_dialog.h"
#include "tests/platform/private_cups.h"
#include "tests/restaurant/front_office/road_fixture.h"
#include "ui/entry.h"
#include "ui/segmented_button.h"
#include "ui/window.h"

namespace varokan::restaurant {
namespace {

namespace fs = std::filesystem;
using testing::find_program;
using testing::PrivateCups;

class FirstOrder : public RoadTest {
  protected:
    void SetUp() override {
        RoadTest::SetUp();
        if (find_program("cupsd").empty() || find_program("lpadmin").empty())
            GTEST_SKIP() << "cupsd or lpadmin is not installed (cups-daemon, cups-client)";
        if (geteuid() != 0)
            GTEST_SKIP() << "the private print server runs its device as root: run as root";
        cups_ = std::make_unique<PrivateCups>();
        spooler_ = platform::make_system_spooler(3000, cups_->socket());
        ASSERT_TRUE(cups_->wait_ready(*spooler_)) << cups_->log();
        for (const char* queue : {"Kassa", "Metbex", "Bar"})
            ASSERT_EQ(cups_->lpadmin({"-p", queue, "-v",
                                      "capture:" + cups_->file(queue).string(), "-E"}),
                      0)
                << cups_->log();
        platform::Platform os = window->os();
        os.spooler = spooler_.get();
        window->set_os(os);
        window->settings["receipt_print_mode"] = "escpos";
        window->settings["receipt_printer"] = "Kassa";
        rs().rs_save_stations(Record::array({{{"id", "kitchen"}, {"name", "Mətbəx"},
                                              {"printer", "Metbex"}},
                                             {{"id", "bar"}, {"name", "Bar"}, {"printer", "Bar"}}}));
        rule("rs_tickets", true);
        // The plov takes 0.2 kq of rice a portion; 10 kq are in stock.
        rice = window->shop_store()->add_product({{"name", "Düyü"}, {"unit", "kq"}, {"cost", 2.0}});
        sql("UPDATE products SET rs_kind = 'raw', stock = 10 WHERE id = ?", {rice});
        sql("INSERT INTO rs_recipe_items (product_id, ingredient_id, qty_gross, qty_net, sort) "
            "VALUES (?, ?, 0.2, 0.2, 0)",
            {plov, rice});
        rs().reload_products();
    }

    // The jobs of queue `queue` in the order they were printed, once `count` have arrived.
    std::vector<std::string> jobs(const std::string& queue, size_t count) {
        std::vector<std::pair<int, fs::path>> found;
        for (int i = 0; i < 200; ++i) {
            found.clear();
            for (const auto& entry : fs::directory_iterator(cups_->file("").parent_path())) {
                const std::string name = entry.path().filename().string();
                const std::string prefix = queue + ".job";
                if (name.rfind(prefix, 0) == 0)
                    found.emplace_back(std::stoi(name.substr(prefix.size())), entry.path());
            }
            if (found.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::sort(found.begin(), found.end());
        std::vector<std::string> out;
        for (const auto& [number, path] : found) out.push_back(testing::read_file(path));
        return out;
    }
    static bool holds(const std::string& bytes, const std::string& text) {
        return bytes.find(text) != std::string::npos;
    }

    std::unique_ptr<PrivateCups> cups_;
    std::unique_ptr<platform::Spooler> spooler_;
    std::string rice;
};

TEST_F(FirstOrder, TableDishesTicketsBillSplitMixedPaymentReceiptsAndZ) {
    window->global_keys()._bind_global_keys();
    enter(true);
    type_pin(WAITER_PIN);
    ASSERT_EQ(fo()._fo_view, "floor");

    // A free table, two plov and a tea.
    tap(tile_of("Masa 1"));
    ASSERT_EQ(fo()._fo_view, "order");
    const std::string oid = fo()._fo_oid;
    chip_tap("Əsas yeməklər");
    dish_tap("Plov");
    dish_tap("Plov");
    chip_tap("İçkilər");
    dish_tap("Çay");
    app::loop::screenshot("fo_first_order_1_order");

    // Sending: the kitchen's ticket on the kitchen's printer, the bar's on the bar's.
    press_button(text_of(screen()._fo_send_btn->cget("text")));
    const std::vector<std::string> kitchen = jobs("Metbex", 1);
    const std::vector<std::string> bar = jobs("Bar", 1);
    ASSERT_EQ(kitchen.size(), 1u) << cups_->log();
    ASSERT_EQ(bar.size(), 1u) << cups_->log();
    EXPECT_TRUE(holds(kitchen[0], "METBEX"));
    EXPECT_TRUE(holds(kitchen[0], "2 x Plov"));
    EXPECT_FALSE(holds(kitchen[0], "Cay"));
    EXPECT_TRUE(holds(bar[0], "1 x Cay"));
    EXPECT_FALSE(holds(bar[0], "Plov"));

    // The pre-bill on the receipt printer, marked on the bill once printed.
    press_button("Hesab çapı");
    const std::vector<std::string> prebill = jobs("Kassa", 1);
    ASSERT_EQ(prebill.size(), 1u) << cups_->log();
    EXPECT_TRUE(holds(prebill[0], "HESAB"));
    EXPECT_FALSE(holds(prebill[0], "Odenis")) << "a pre-bill takes no payment";
    EXPECT_TRUE(holds(prebill[0], "19.00"));
    EXPECT_EQ(number_of(scalar("SELECT bill_printed FROM rs_orders WHERE id = ?", {oid})), 1);

    // The split: the guest with the tea pays it alone, by card. The waiter may not take
    // money, the cashier's PIN may; the shift opens on the way with 50 manat in the drawer.
    press_button("Böl");
    ASSERT_NE(fo().split_dialog(), nullptr);
    fo::SplitDialog& split = *fo().split_dialog();
    const std::string tea_line = text_of(scalar(
        "SELECT uid FROM rs_order_items WHERE order_id = ? AND name = 'Çay'", {oid}));
    split.step(tea_line, 1);
    app::loop::wait(250);
    app::loop::screenshot("fo_first_order_2_split", split.window()->path());
    answer_questions({std::string(CASHIER_PIN), "50"});
    split.go();
    app::loop::settle();
    ASSERT_NE(fo().payment_dialog(), nullptr);
    fo::PaymentDialog& by_card = *fo().payment_dialog();
    by_card.method_sel->set("Kart");
    by_card.mode();
    by_card.ok_btn->invoke();
    app::loop::settle();
    ASSERT_EQ(fo()._fo_view, "order") << "the table's bill comes back with what is left";
    EXPECT_EQ(fo()._fo_oid, oid);

    std::vector<std::string> receipt = jobs("Kassa", 2);
    ASSERT_EQ(receipt.size(), 2u) << cups_->log();
    EXPECT_TRUE(holds(receipt[1], "CEK"));
    EXPECT_TRUE(holds(receipt[1], "1 x 2.00"));
    EXPECT_FALSE(holds(receipt[1], "Plov"));
    EXPECT_TRUE(holds(receipt[1], "Kart"));

    // The rest, mixed: 10.50 by card, the cash part 6.50; the cashier's PIN again.
    answer_questions({std::string(CASHIER_PIN)});
    press_button("Ödəniş");
    ASSERT_NE(fo().payment_dialog(), nullptr);
    fo::PaymentDialog& pay = *fo().payment_dialog();
    pay.method_sel->set("Qarışıq");
    pay.mode();
    pay.card_e->erase("0");
    pay.card_e->insert("0", "10.50");
    pay.upd();
    app::loop::wait(250);
    app::loop::screenshot("fo_first_order_3_payment", pay.window()->path());
    pay.ok_btn->invoke();
    app::loop::settle();
    EXPECT_EQ(fo()._fo_view, "floor");

    receipt = jobs("Kassa", 3);
    ASSERT_EQ(receipt.size(), 3u) << cups_->log();
    EXPECT_TRUE(holds(receipt[2], "CEK"));
    EXPECT_TRUE(holds(receipt[2], "Qarisiq"));
    EXPECT_TRUE(holds(receipt[2], "17.00"));
    EXPECT_TRUE(holds(receipt[2], "10.50"));
    EXPECT_TRUE(holds(receipt[2], "6.50"));
    EXPECT_FALSE(holds(receipt[2], "Cay")) << "the tea was paid on its own";

    // The database: the table's bill and the separate bill paid, a sale for each under the
    // front-office shift, the rice of two plov off the stock.
    const Record bill =
        one("SELECT status, payment, cash_part, card_part, sale_id, shift_id FROM rs_orders "
            "WHERE id = ?",
            {oid});
    EXPECT_EQ(bill["status"], "paid");
    EXPECT_EQ(bill["payment"], "Qarışıq");
    EXPECT_DOUBLE_EQ(number_of(bill["cash_part"]), 6.5);
    EXPECT_DOUBLE_EQ(number_of(bill["card_part"]), 10.5);
    const Records sales = rows("SELECT total, payment_method, shift_id FROM sales ORDER BY total");
    ASSERT_EQ(sales.size(), 2u);
    EXPECT_DOUBLE_EQ(number_of(sales[0]["total"]), 2.0);
    EXPECT_DOUBLE_EQ(number_of(sales[1]["total"]), 17.0);
    for (const Record& sale : sales) EXPECT_EQ(sale["shift_id"], bill["shift_id"]);
    EXPECT_DOUBLE_EQ(number_of(scalar("SELECT stock FROM products WHERE id = ?", {rice})), 9.6);

    // The Z: the cashier's PIN again, the drawer counted, the shift closed and its report
    // printed.
    answer_questions({std::string(CASHIER_PIN)});
    fo()._fo_shift_dialog();
    app::loop::settle();
    ASSERT_NE(fo().shift_window(), nullptr);
    fo::ShiftWindow& shift = *fo().shift_window();
    ASSERT_NE(shift.counted, nullptr);
    shift.counted->erase("0");
    shift.counted->insert("0", "56.50");
    app::loop::wait(250);
    app::loop::screenshot("fo_first_order_4_shift", shift.window()->path());
    dialogs().answers = {true};
    shift.do_z();
    app::loop::settle();
    receipt = jobs("Kassa", 4);
    ASSERT_EQ(receipt.size(), 4u) << cups_->log();
    EXPECT_TRUE(holds(receipt[3], "Z HESABATI"));
    EXPECT_TRUE(holds(receipt[3], "56.50"));
    EXPECT_TRUE(holds(receipt[3], "19.00"));
    const Record closed = one("SELECT status, counted_cash FROM shifts WHERE id = ?",
                              {bill["shift_id"]});
    EXPECT_NE(closed["status"], "open");
    EXPECT_DOUBLE_EQ(number_of(closed["counted_cash"]), 56.5);
}

}  // namespace
}  // namespace varokan::restaurant
