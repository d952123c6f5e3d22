// The retail till on the clothing edition's store: a variant of a clothing model is scanned
// by its own barcode and sold like any product, and the clothing reports see the sale.
#include "clothing/store/geyim_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/screens/pos/pos_fixture.h"

namespace varokan::app::pos_test {
namespace {

// Gives each test a signed-in admin, an open shift and a laid-out window on a store opened with
// "geyim". The tests work on the same store the window sells from, through gy(), and drive the
// sale through till().
class ClothingTill : public varokan::testing::ShellFixture<PosWindow> {
  protected:
    ClothingTill() : ShellFixture("1366x768", "geyim") {}
    void SetUp() override {
        // Set before the base SetUp so that it is in place while the base builds the window.
        // TearDown clears it only after the base has finished, so that no later test inherits it.
        pos_test_till = make_scripted_pay_till;
        ShellFixture::SetUp();
        varokan::testing::install_fake_dialogs(*window);
        open_own_store();
        window->set_signed_in_user(Record{{"username", "admin1"}, {"role", "Admin"},
                                         {"role_name", "Admin"}, {"full_name", "Aysel Quliyeva"}});
        window->allowed = role_default_views(ROLE_VIEWS(), "Admin");
        window->settings = Record{{"business_name", "Ravaz Butik"}};
        window->shop_store()->open_shift("admin1", "Aysel Quliyeva", 0.0);
        window->_build_layout();
        loop::settle();
    }
    void TearDown() override {
        ShellFixture::TearDown();
        pos_test_till = nullptr;
    }
    // A reference cast throws std::bad_cast when the store is of another kind, so a wrong edition
    // stops the test here.
    clothing::GeyimStore& gy() { return dynamic_cast<clothing::GeyimStore&>(*window->shop_store()); }
    SaleTill& till() { return dynamic_cast<SaleTill&>(window->till()); }
};

TEST_F(ClothingTill, AVariantScannedByItsBarcodeIsSoldFromItsOwnStock) {
    const std::string mid = gy().gy_create_model({{"name", "Köynək Slim"}, {"grid", "geyim"}, {"price", 35},
                                                  {"cost", 20}, {"colors", "Ağ, Qara"}, {"sizes", "M, L"}});
    const Record card = gy().gy_model(mid);
    // Two colours by two sizes make four variants, and index 3, the last, is the black L. The
    // assert below pins that order, on which the later stock check relies.
    const Record& black_l = card["variants"][3];
    ASSERT_EQ(black_l["name"], "Köynək Slim · Qara · L");
    // Only this variant gets stock: 4 received less 1 sold must leave the 3 checked at the end.
    gy().add_receipt(Record::array({{{"product_id", black_l["product_id"]}, {"quantity", 4}, {"cost", 20}}}));
    window->_navigate("pos");
    loop::settle();
    // The till is used only once the page cover has stopped freezing the page.
    run_until([this] { return !window->page_cover()._freeze_cov; }, 3000, 1);
    loop::wait(50);
    PosPage* page = till().live_page();
    ASSERT_NE(page, nullptr);
    // Filling the search field and calling its Enter handler does what a scanner does when it
    // types a code and ends it with Enter.
    page->search_var->set(text_of(black_l["barcode"]));
    till().scan()._on_search_enter();
    loop::settle();
    ASSERT_EQ(till().cart().size(), 1u);
    EXPECT_EQ(till().cart().lines[0].product.record["id"], black_l["product_id"]);
    loop::screenshot("clothing_till_cart");
    till()._checkout();
    loop::settle();
    const Records sales = window->shop_store()->query_sales();
    ASSERT_EQ(sales.size(), 1u);
    const Record sale = window->shop_store()->get_sale(sales[0]["id"]);
    EXPECT_DOUBLE_EQ(number_of(sale["total"]), 35);
    EXPECT_EQ(sale["items"][0]["name"], "Köynək Slim · Qara · L");
    EXPECT_DOUBLE_EQ(number_of(gy().gy_model(mid)["variants"][3]["stock"]), 3);
    // The range is wide enough to hold the sale whatever day the test runs, and at(0) throws if
    // the report is empty.
    const Record row = gy().gy_model_report("2000-01-01", "2100-01-01").at(0);
    EXPECT_DOUBLE_EQ(number_of(row["qty"]), 1);
    EXPECT_DOUBLE_EQ(number_of(row["revenue"]), 35);
    // Sizes are judged over all colours: L still has 3 black pieces although white L has none,
    // while M has none in either colour, so only M is out.
    EXPECT_EQ(row["out_sizes"], Record::array({"M"}));
}

}  // namespace
}  // namespace varokan::app::pos_test
