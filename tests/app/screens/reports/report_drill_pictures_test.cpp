// Pictures for a person to look at: the supplier goods window and the "Bonuslar" tab in a
// card of the retail window, light and dark.
#include <gtest/gtest.h>

#include "app/screens/reports/bonus_report_tab.h"
#include "app/screens/reports/supplier_goods_window.h"
#include "tests/app/screens/reports/report_drill_fixture.h"
#include "ui/frame.h"
#include "ui/theme.h"

namespace varokan::app::report_drill {
namespace {

// Fills the shop with five received and sold products, two customers and bonus settings, then
// takes four pictures for a person to judge. In each appearance mode the test opens the supplier
// window for one supplier, photographs and closes it, then draws the bonus report into a card on
// the main window and photographs that. No pixels are compared, so a pass only means that the
// drawing ran through.
class ReportDrillPictures : public ReportDrillTest {
  protected:
    void SetUp() override {
        ReportDrillTest::SetUp();
        const std::string alfa = supplier("Alfa Qida MMC");
        const char* names[] = {"Çay Azərçay 100q", "Qənd 1kq", "Şəkər tozu", "Düyü Basmati 1kq",
                               "Un Ələkli 2kq"};
        for (int i = 0; i < 5; ++i) {
            const std::string pid = add(names[i], 0, i % 2 ? "Ərzaq" : "Quru mallar");
            receive(pid, "Alfa Qida MMC", alfa);
            // Stocks become 10, -2, 12, 13 and 14, so one product is below zero. They are set
            // after the receipt, so these are the final figures.
            varokan::testing::set_stock(db(), pid, i == 1 ? -2 : 10 + i);
            // Totals fall 200, 160, 120, 80, 40. The last line figure is 70% of the unit price.
            // Customers cycle cu0, cu1, cu2, and no customer is inserted for cu2 below.
            const double total = 40.0 * (5 - i);
            sold("p" + std::to_string(i), "2026-03-1" + std::to_string(i) + "T10:00:00", total,
                 {{pid, names[i], total / (i + 2), static_cast<double>(i + 2), Record(total),
                   Record(total * 0.7 / (i + 2))}},
                 {{"seller", i % 2 ? "Əli Həsənov" : "Rəna Quliyeva"},
                  {"cashier_bonus", total * 0.015},
                  {"customer_id", "cu" + std::to_string(i % 3)},
                  {"bonus_earned", total * 0.03}});
        }
        db().reload_products();
        varokan::testing::insert_customer(db(), "cu0", "Aysel Məmmədova", {{"bonus", 12.5}});
        varokan::testing::insert_customer(db(), "cu1", "Bəxtiyar Əliyev",
                                          {{"bonus", 3}, {"phone", ""}});
        ASSERT_EQ(db().save_bonus_settings("3", "20", "1.5"), std::nullopt);
    }
};

TEST_F(ReportDrillPictures, SupplierWindowAndBonusTabLightAndDark) {
    for (const char* mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        loop::settle();
        auto w = SupplierGoodsWindow::_report_supplier_window(*window, "Alfa Qida MMC", MARCH);
        loop::wait(350);
        loop::screenshot(std::string("report_supplier_goods_") + mode, w->win->path());
        // Closed before the card is built, so that it cannot cover the main window in the next
        // picture.
        w->close();
        auto* card = window->content_parent()->make<ui::Frame>(
            Record{{"fg_color", window->look()._card()}, {"corner_radius", 16}});
        card->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}});
        _render_bonus_report(*window, card, MARCH);
        loop::wait(350);
        loop::screenshot(std::string("report_bonus_tab_") + mode, window->path());
        // The dark pass puts a new card in the same grid cell, so the light one has to go first.
        card->destroy();
        loop::settle();
    }
}

}  // namespace
}  // namespace varokan::app::report_drill
