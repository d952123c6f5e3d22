// An unsold gift card scanned at the retail till opens its sale window; the sale goes into
// the user's open shift, the till names the sold card, the slip is offered and no
// follow-up is run.
#include "app/screens/gift_cards/gift_sell_window.h"
#include "tests/app/event_loop.h"
#include "tests/app/screens/pos/pos_fixture.h"
#include "tests/app/widget_walk.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/window.h"

namespace varokan::app::pos_test {
namespace {

class GiftScanSale : public PosTest {
  protected:
    void SetUp() override {
        PosTest::SetUp();
        open_shift();
        store().set_meta("gift_cards", "1");
        open_pos();
    }
};

TEST_F(GiftScanSale, AnUnsoldCardScannedOpensItsSaleWindow) {
    const std::string code = varokan::text_of(store().gift_create(50, 1, "Aysel Quliyeva")[0]);
    scan(code);
    loop::settle();
    ui::Toplevel* win = nullptr;
    for (ui::Toplevel* t : varokan::testing::widgets_under<ui::Toplevel>(window.get()))
        if (t->title() == "Hədiyyə kartı satışı") win = t;
    ASSERT_TRUE(win) << "the sale window opens";
    loop::wait(600);
    loop::screenshot("gift90_till_scan_sale", "");
    dialogs->answers = {false};
    std::vector<ui::Entry*> entries = varokan::testing::widgets_under<ui::Entry>(win);
    ASSERT_EQ(entries.size(), 2u);
    entries[1]->insert("0", "0501112233");
    for (ui::Button* b : varokan::testing::widgets_under<ui::Button>(win))
        if (varokan::text_of(b->cget("text")) == "✓  Sat — 50.00 ₼") b->invoke();
    loop::settle();
    const Record card = store().gift_get(code);
    EXPECT_EQ(varokan::text_of(card["status"]), "sold");
    EXPECT_EQ(varokan::text_of(card["customer_phone"]), "0501112233");
    EXPECT_EQ(varokan::text_of(card["sold_shift_id"]), varokan::text_of(window->access()._my_shift()["id"]));
    EXPECT_EQ(text_of(page()->scan_msg), "🎁 Kart satıldı: " + code + " • 50.00 ₼ • Nəğd");
    EXPECT_EQ(dialogs->questions.back(), "Hədiyyə kartı|Müştəriyə qəbz çap edilsin?");
}

}  // namespace
}  // namespace varokan::app::pos_test
