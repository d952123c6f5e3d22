// The clothing edition's program as a process on the tests' virtual screen: its database is
// the clothing store's, a model's colour × size variant is scanned at the till by its own
// barcode and paid, and the sale, the variant's stock and the clothing reports read back in
// the database hold it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "clothing/store/geyim_store.h"
#include "store/editions.h"
#include "tests/app/till_programs.h"

namespace varokan::testing {
namespace {

using namespace std::chrono_literals;

class ClothingProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        init_store_module(true);
        clothing::register_geyim_store();
        program = std::make_unique<TillProgram>(Record::object(), geyim_program());
        set_data_dir(program->folder());
        std::unique_ptr<DataStore> s = book();
        auto& gy = dynamic_cast<clothing::GeyimStore&>(*s);
        s->set_meta("business_name", "Ravaz Butik");  // past the first-start questions
        s->add_user("kassa1", "pass11", "Kassir", "Leyla Kassir");
        model = gy.gy_create_model({{"name", "Köynək Slim"}, {"grid", "geyim"}, {"price", 35}, {"cost", 20},
                                    {"colors", "Ağ, Qara"}, {"sizes", "M, L"}});
        const Record black_l = gy.gy_model(model)["variants"][3];
        ASSERT_EQ(black_l["name"], "Köynək Slim · Qara · L");
        code = text_of(black_l["barcode"]);
        variant = text_of(black_l["product_id"]);
        gy.add_receipt(Record::array({{{"product_id", variant}, {"quantity", 4}, {"cost", 20}}}));
        s->close();
    }
    void TearDown() override { program.reset(); }

    // A store of the test's own on the program's database, opened afresh for each look.
    std::unique_ptr<DataStore> book() { return open_store("geyim", program->folder() + "/varokan_geyim.db"); }
    bool wait_shows(const std::string& part, std::chrono::seconds limit = 30s) {
        return TillProgram::wait_until([&] { return program->shows(part); }, limit);
    }

    std::unique_ptr<TillProgram> program;
    std::string model, variant, code;
};

TEST_F(ClothingProgram, AVariantIsScannedByItsBarcodeAndSoldFromItsOwnStock) {
    TillProgram& t = *program;
    ASSERT_TRUE(t.start());
    ASSERT_TRUE(t.wait_for_interpreter(60s)) << t.output();
    t.send("wm geometry . 1366x768+0+0");
    ASSERT_TRUE(wait_shows("Daxil ol")) << t.texts();
    t.shoot("clothing_program_login");
    t.post("probe_login kassa1 pass11");
    ASSERT_TRUE(wait_shows("Növbə bağlıdır")) << t.texts();
    t.post("probe_type_enter 50");
    ASSERT_TRUE(wait_shows("SATIŞ")) << t.texts();

    t.post("probe_type_enter " + code);
    ASSERT_TRUE(wait_shows("1 çeşid", 15s)) << t.texts();
    EXPECT_TRUE(t.shows("Köynək Slim · Qara · L")) << t.texts();
    t.shoot("clothing_program_cart");
    t.post("probe_key F5");
    ASSERT_TRUE(wait_shows("Ödəniləcək məbləğ", 15s)) << t.texts();
    // Enter pays the amount due. A key that comes while the dialog is still taking the keyboard
    // on a loaded machine is lost, so it is pressed again while the dialog still stands.
    bool sold = false;
    for (int press = 0; press < 5 && !sold; ++press) {
        if (press == 0 || t.shows("Ödəniləcək məbləğ")) t.post("probe_type_enter {} end");
        sold = TillProgram::wait_until([&] { return !book()->query_sales().empty(); }, 4s);
    }
    ASSERT_TRUE(sold) << t.texts();
    t.shoot("clothing_program_sold");

    std::unique_ptr<DataStore> s = book();
    auto& gy = dynamic_cast<clothing::GeyimStore&>(*s);
    const Records sales = s->query_sales();
    ASSERT_EQ(sales.size(), 1u);
    const Record sale = s->get_sale(sales[0]["id"]);
    EXPECT_DOUBLE_EQ(number_of(sale["total"]), 35);
    EXPECT_EQ(sale["cashier_username"], "kassa1");
    EXPECT_EQ(sale["items"][0]["name"], "Köynək Slim · Qara · L");
    EXPECT_DOUBLE_EQ(number_of(gy.gy_model(model)["variants"][3]["stock"]), 3);
    const Record row = gy.gy_model_report("2000-01-01", "2100-01-01").at(0);
    EXPECT_DOUBLE_EQ(number_of(row["qty"]), 1);
    EXPECT_DOUBLE_EQ(number_of(row["revenue"]), 35);
}

}  // namespace
}  // namespace varokan::testing
