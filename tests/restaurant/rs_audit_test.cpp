// The audit journal page in the restaurant window: the same page, in the restaurant's
// palette, over the restaurant's journal.
#include <gtest/gtest.h>

#include "app/list_tables/table_tree.h"
#include "app/look/look.h"
#include "app/screens/audit/audit_screen.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "tests/app/event_loop.h"
#include "tests/restaurant/rs_window_fixture.h"
#include "ui/label.h"

namespace varokan::restaurant {
namespace {

// Clears the journal and writes one row straight through the store's connection, then opens the
// page as an administrator, so row "0" of the table can be checked cell by cell, along with its
// tag and the info label's colour. The row goes in before the sign-in because signing in is what
// opens the page.
TEST_F(RsWindowTest, TheAuditPageOpensInTheRestaurantsLook) {
    set_fake_now(local_time(2026, 3, 7, 12, 0));
    auto& conn = dynamic_cast<DataStore&>(*window->shop_store()).conn();
    // An emptied journal keeps earlier entries from taking row "0".
    conn.run("DELETE FROM audit_log");
    conn.run(
        "INSERT INTO audit_log(created_at, username, user, action, details) VALUES (?,?,?,?,?)",
        {"2026-03-07T11:15:00", "u1", "Aysel Quliyeva", "Sifariş ləğv edildi", "Masa 4"});
    sign_in("Admin", "audit");
    auto* s = dynamic_cast<app::AuditScreen*>(window->current_screen());
    ASSERT_NE(s, nullptr);
    // The stored 2026-03-07T11:15:00 is shown as the time alone, 11:15:00.
    EXPECT_EQ(s->aud_tree->values("0"),
              (Texts{"11:15:00", "Aysel Quliyeva", "Sifariş ləğv edildi", "Masa 4"}));
    EXPECT_EQ(s->aud_tree->call("item", {"0", "-tags"}), "red");
    EXPECT_EQ(s->aud_info->cget("text_color"), window->look()._muted());
    app::loop::wait(200);
    app::loop::screenshot("rs_audit");
    set_fake_now(std::nullopt);
}

}  // namespace
}  // namespace varokan::restaurant
