// The supplier card and the payment dialog on the restaurant window: its palette, and a
// supplier made and paid there.
#include <gtest/gtest.h>

#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/suppliers/supplier_card.h"
#include "app/screens/suppliers/supplier_payment_dialog.h"
#include "tests/app/event_loop.h"
#include "tests/restaurant/rs_window_fixture.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::restaurant {
namespace {

// Walks a supplier through the card and then the payment dialog on one window, checking colours on
// the way and the stored balance at the end. The supplier saved by the card is the one whose
// balance the payment changes.
TEST_F(RsWindowTest, TheSupplierCardAndPaymentDialogTakeTheRestaurantsLook) {
    sign_in("Admin");
    window->shop_store()->set_actor("u1", "Aysel Quliyeva");
    window->current_view = "home";
    auto card = app::SupplierCard::_supplier_form(*window, nullptr, nullptr);
    app::loop::wait(160);
    EXPECT_EQ(card->win->cget("fg_color"), window->look()._bg());
    card->entries["name"]->insert("0", "Ət Tədarük MMC");
    card->save_btn->invoke();
    app::loop::settle();
    const Records listed = window->shop_store()->list_suppliers(true, false);
    ASSERT_EQ(listed.size(), 1u);

    auto dlg = app::SupplierPaymentDialog::open(*window, nullptr);
    ASSERT_TRUE(dlg);
    app::loop::wait(160);
    EXPECT_EQ(text_of(dlg->debt_lbl->cget("text")), "Borc yoxdur");
    EXPECT_EQ(dlg->debt_lbl->cget("text_color"), app::COLOR_EMERALD);
    // The constant keeps its name but holds the restaurant's own accent, so the colour is pinned
    // by value as well.
    EXPECT_EQ(app::COLOR_EMERALD, "#C8743A");
    // Saving with the amount still empty brings up the error line and leaves the dialog open for
    // the next attempt.
    dlg->save_btn->invoke();
    EXPECT_EQ(dlg->err->cget("text_color"), "#C4553F");
    app::loop::screenshot("rs_supplier_payment_dialog", dlg->win->path());
    dlg->amount_e->insert("0", "250");
    dlg->save_btn->invoke();
    app::loop::settle();
    EXPECT_EQ(dlg->win, nullptr);
    // Nothing was owed, so paying 250 takes the debt from 0 to -250, an advance to the supplier.
    EXPECT_DOUBLE_EQ(number_of(window->shop_store()->supplier_balance(listed[0]["id"])["debt"]), -250.0);
}

}  // namespace
}  // namespace varokan::restaurant
