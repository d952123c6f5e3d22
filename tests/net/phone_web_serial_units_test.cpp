// Serial-numbered units (IMEI) on the phone web app's sell side, in headless Chromium. No store
// of these editions keeps such units, so the page is given a model and the computer's "units"
// and "scan" answers are played by the test; the picker, the cart line and the sale's check
// are the page's own.
#include <gtest/gtest.h>

#include "tests/net/phone_web_app_fixture.h"

namespace varokan::net {
namespace {

class PhoneWebSerialUnits : public PhoneWebApp {
  protected:
    void SetUp() override {
        PhoneWebApp::SetUp();
        if (IsSkipped()) return;
        pair_phone();
        log_in("Leyla Kassir", "1111");
        open_sell();
        browser->run(
            "S.prods.push({id: 'tel1', n: 'Telefon X', p: 300, s: 3, u: 'ədəd', c: 'Telefon', q: 1, im: 1}); reindex();"
            "drawTiles();"
            "const computer = api;"
            "api = async (route, fields) => {"
            "  if (route === 'units') return {units: ["
            "    {imei: '356938035643809', imei2: '356938035643817', at: '2026-12-01'},"
            "    {imei: '490154203237518', imei2: '', at: '2026-12-02'},"
            "    {imei: '012345678901237', imei2: '', at: '2026-12-03'}]};"
            "  if (route === 'scan' && fields.code === 'T-1') return {id: 'tel1', qty: 1, imei: '012345678901237'};"
            "  return computer(route, fields);"
            "};");
    }
    int picker_rows() { return browser->run("return document.querySelectorAll('#m-list .card').length;").get<int>(); }
    Record imeis() { return browser->run("const l = S.cart.find(l => l.id === 'tel1'); return l ? l.imeis : null;"); }
    void search_picker(const std::string& typed) {
        fill("#m-q", typed);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));  // the sheet searches 250 ms after typing
    }
};

TEST_F(PhoneWebSerialUnits, ThePickerListsFreeUnitsAndAWholeNumberIsTakenAtOnce) {
    tap_tile("tel1");
    ASSERT_TRUE(browser->wait_for("document.getElementById('modal').classList.contains('on')"));
    EXPECT_EQ(text_of_id("m-title"), "📱 Telefon X");
    EXPECT_EQ(browser->run("return document.getElementById('m-q').placeholder;"), "IMEI — son rəqəmlər və ya skaner…");
    ASSERT_TRUE(browser->wait_for("document.querySelectorAll('#m-list .card').length === 3"));
    EXPECT_NE(text_of_id("m-list").find("IMEI 2: 356938035643817"), std::string::npos);
    EXPECT_NE(text_of_id("m-list").find("gəlib 2026-12-02"), std::string::npos);
    shot("serial_picker");
    search_picker("3817");  // the second number finds the unit too
    ASSERT_TRUE(browser->wait_for("document.querySelectorAll('#m-list .card').length === 1"));
    browser->click("#m-list .card");
    ASSERT_TRUE(toast_starts("✓ Telefon X · IMEI 356938035643809"));
    EXPECT_EQ(imeis(), Record::array({"356938035643809"}));

    // The unit in the cart is no longer offered; a whole number typed with dashes is taken at once.
    browser->run("unitPicker('tel1');");
    ASSERT_TRUE(browser->wait_for("document.querySelectorAll('#m-list .card').length === 2"));
    search_picker("3568-0938 0356");
    ASSERT_TRUE(browser->wait_for("document.querySelector('#m-list').textContent === 'Tapılmadı'"));
    search_picker("4901-5420-3237518");
    ASSERT_TRUE(browser->wait_for("!document.getElementById('modal').classList.contains('on')"));
    EXPECT_EQ(imeis(), Record::array({"356938035643809", "490154203237518"}));
    EXPECT_EQ(browser->run("return S.cart.find(l => l.id === 'tel1').qty;"), 2);

    browser->run("addImei('tel1', '490154203237518');");
    EXPECT_TRUE(toast_starts("Bu aparat artıq səbətdədir"));
    // A scanned unit goes straight into the cart.
    browser->type("#q", "T-1\n");
    ASSERT_TRUE(browser->wait_for("S.cart.find(l => l.id === 'tel1').qty === 3"));
    EXPECT_EQ(browser->run("return document.getElementById('bar-n').textContent;"), "3 mal");
}

TEST_F(PhoneWebSerialUnits, TheCartDropsTheLastUnitOnAYesAndASaleNeedsEveryUnitChosen) {
    browser->run("addImei('tel1', '356938035643809'); addImei('tel1', '490154203237518');");
    browser->click("#cart-bar");
    ASSERT_TRUE(shown("cart"));
    EXPECT_NE(text_of_id("cart-lines").find("📱 IMEI 356938035643809, 490154203237518"), std::string::npos)
        << text_of_id("cart-lines");
    shot("serial_cart");
    for (const bool yes : {false, true}) {
        browser->click("#cart-lines [data-a=\"-\"]");
        EXPECT_EQ(question(), "Səbətdən çıxsın: IMEI 490154203237518?");
        if (yes) browser->accept_alert();
        else browser->dismiss_alert();
        EXPECT_EQ(imeis().size(), yes ? 1u : 2u);
    }
    browser->click("#cart-lines [data-a=\"+\"]");
    ASSERT_TRUE(browser->wait_for("document.getElementById('modal').classList.contains('on')")) << "\"+\" picks a unit";
    browser->click("#m-close");

    browser->run("S.cart.find(l => l.id === 'tel1').qty = 2; save('cart', S.cart);");
    browser->click("#sell-go");
    EXPECT_TRUE(toast_starts("Telefon X: IMEI seçilməyib"));
    EXPECT_TRUE(sales().empty());
}

}  // namespace
}  // namespace varokan::net
