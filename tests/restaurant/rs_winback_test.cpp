// The win-back panel and its settings window on the restaurant window: the restaurant's
// look, a lapsed guest listed and a message copied (WhatsApp off) and marked for the user
// of the session, and the settings saved there.
#include <gtest/gtest.h>

#include "app/look/look.h"
#include "app/screens/messaging/winback_panel.h"
#include "app/screens/messaging/winback_settings.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/json_text.h"
#include "tests/app/event_loop.h"
#include "tests/restaurant/rs_window_fixture.h"
#include "tests/store/store_rows.h"
#include "ui/dialogs.h"
#include "ui/entry.h"
#include "ui/window.h"

namespace varokan::restaurant {
namespace {

// Follows one lapsed guest from a stored sale to the win-back list, the copied message and the
// sent mark, then changes the discount in the settings window. The clock, the actor and the stored
// settings are set before the panel opens, as the list, the text and the mark depend on them.
class RsWinbackPanel : public RsWindowTest {};

TEST_F(RsWinbackPanel, WorksOnTheRestaurantWindow) {
    sign_in("Admin");
    auto& db = dynamic_cast<DataStore&>(*window->shop_store());
    db.set_actor("u1", "Aysel Quliyeva");
    // Puts the guest's only sale, on 1 March, 91 days in the past and fixes the date shown in the
    // sent mark.
    set_fake_now(local_time(2024, 5, 31, 12, 0, 0));
    db.set_meta("wa_enabled", "0");
    db.set_meta("winback_pct", "15");
    testing::insert_customer(db, "g1", "Kamran Quliyev", {{"phone", "0501234567"}});
    testing::run_sql(db, "INSERT INTO sales(id, created_at, total, status, customer_id) VALUES "
                         "('s1', '2024-03-01T20:00:00', 80, 'completed', 'g1')");
    auto p = app::WinbackPanel::open(*window);
    app::loop::settle();
    EXPECT_EQ(p->win->cget("fg_color"), window->look()._bg());
    ASSERT_EQ(p->tree->items(), Texts{"g1"});
    p->tree->select_only("g1");
    p->send_sel();
    const std::string copied = ui::clipboard_get();
    // Compares the beginning alone, leaving the coupon code after GD open.
    EXPECT_EQ(copied.rfind("Salam, Kamran bəy! Sizə 15% endirim kuponumuz var — kod: GD", 0), 0u) << copied;
    // The mark is stored as JSON from guest id to the acting user's login.
    EXPECT_EQ(json_or(text_of(db.get_meta("winback_sent_by", "{}")), Record::object()), (Record{{"g1", "u1"}}));
    EXPECT_EQ(p->tree->values("g1").back(), "göndərilib 31.05");
    app::loop::screenshot("rs_winback_panel", p->win->path());

    auto w = app::WinbackSettings::open(*window, p->win);
    app::loop::settle();
    EXPECT_EQ(w->win->cget("fg_color"), window->look()._bg());
    // Without clearing, a field holding 15 would read 2015.
    w->pct->erase("0", "end");
    w->pct->insert("0", "20");
    w->save();
    EXPECT_EQ(text_of(db.get_meta("winback_pct", "")), "20");
    p->close();
    set_fake_now(std::nullopt);
}

}  // namespace
}  // namespace varokan::restaurant
