// The offline band of a LAN till on a bare root window: its line while offline, the refused
// queued sales listed with the server's reasons, and the band gone once the till is online
// with nothing refused. Pictures of the band and of the list are left in the screenshot
// folder.
#include "app/screens/offline_band/offline_band.h"

#include <gtest/gtest.h>

#include "app/look/colors.h"
#include "tests/app/table_fixture.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/theme.h"

namespace varokan::app {
namespace {

// On the list-table kit's bare window, laid out with the grid as the main window is.
class OfflineBandTest : public kit_testing::TableTest {
  protected:
    // The window gets a fixed 1200x400 size and a grid of one cell that holds the page.
    void SetUp() override {
        TableTest::SetUp();
        window->geometry("1200x400+0+0");
        // Tk refuses to let pack and grid manage children of the same parent, so the page leaves
        // pack before it enters the grid.
        page->pack_forget();
        page->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}});
        // With weight 1 the cell takes all spare room; at the default weight 0 it would shrink to
        // what the page asks for.
        window->rowconfigure(0, Record{{"weight", 1}});
        window->columnconfigure(0, Record{{"weight", 1}});
        page->make<ui::Label>(Record{{"text", "Satış ekranı"}})->pack(Record{{"pady", 40}});
        loop::settle();
    }
    // The band gets functions, not values: `offline` and `failed` are read from the fixture when
    // the band asks, so a test changes a field and calls refresh(). The offline text is a
    // constant, so the counts written in it do not follow `failed`. A test that needs other rows
    // from the start must set them before this call.
    void open_band() {
        OfflineBandSource source;
        source.offline = [this] { return offline; };
        source.offline_text = [] {
            return std::string("📴  OFLAYN — serverlə əlaqə yoxdur (14:05-dən).  Satış davam edir • 3 satış göndəriləcək • ⚠ 2 xəta");
        };
        source.failed = [this] { return failed; };
        band = window->make<OfflineBand>(source);
        loop::settle();
    }
    static std::string text_of_label(ui::Label* label) { return text_of(label->cget("text")); }

    // Null until open_band() has run, so a test calls that first.
    OfflineBand* band = nullptr;
    bool offline = true;
    // The last value of a row is the sale's amount, shown with two decimals: 2.0 gives "Satış 2.00
    // ₼" and 12.5 gives "Satış 12.50 ₼".
    std::vector<net::FailedCall> failed = {
        {"a1", "add_sale", "2026-12-29T14:06:10", "ValueError: Oflayn satışın ödəniş hissələrinin cəmi (1.00 ₼) çekin məbləğinə (2.00 ₼) bərabər deyil", 1, 2.0},
        {"a2", "add_sale", "2026-12-29T14:09:42", "PermissionError: İstifadəçi aktiv deyil: kassa2", 2, 12.5},
    };
};

// The button's 2 is the number of rows in `failed`. The lines of the list keep the order of those
// rows and join the time, the title with its amount and the server's reason with bullets.
TEST_F(OfflineBandTest, TheBandTellsTheOutageAndListsTheRefusedSalesWithTheirReasons) {
    open_band();
    EXPECT_TRUE(band->shown());
    EXPECT_EQ(band->manager(), "place") << "laid over the window's foot, whatever its layout";
    EXPECT_NE(text_of_label(band->label).find("OFLAYN"), std::string::npos);
    EXPECT_EQ(text_of(band->failed_button->cget("text")), "Server qəbul etmədi (2)");
    loop::screenshot("offline_band", window->path());

    band->failed_button->invoke();
    loop::settle();
    // These two checks stop the test at once, because the lines below go through the pointer and
    // index the list.
    ASSERT_NE(band->failed_window, nullptr);
    ASSERT_EQ(band->failed_window->lines.size(), 2u);
    EXPECT_EQ(text_of_label(band->failed_window->lines[0]),
              "2026-12-29T14:06:10  •  Satış 2.00 ₼  •  ValueError: Oflayn satışın ödəniş hissələrinin cəmi (1.00 ₼) çekin məbləğinə (2.00 ₼) bərabər deyil");
    EXPECT_EQ(text_of_label(band->failed_window->lines[1]),
              "2026-12-29T14:09:42  •  Satış 12.50 ₼  •  PermissionError: İstifadəçi aktiv deyil: kassa2");
    loop::screenshot("offline_failed_rows", band->failed_window->path());
    band->failed_window->close_button->invoke();
    loop::settle();
}

// The band walks through three states: online with two refused rows it stays with another text,
// online with none it goes, and offline again with none it returns without its list button.
TEST_F(OfflineBandTest, OnlineTheBandStaysWhileRefusedRowsAreLeftAndGoesWhenNoneAre) {
    open_band();
    offline = false;
    band->refresh();
    loop::settle();
    EXPECT_TRUE(band->shown());
    EXPECT_NE(text_of_label(band->label).find("2 oflayn əməliyyatı server qəbul etmədi"), std::string::npos);
    failed.clear();
    band->refresh();
    loop::settle();
    EXPECT_FALSE(band->shown());
    // An empty manager means the band is taken off the window but still exists, which is why
    // refresh() can show it again below.
    EXPECT_EQ(band->manager(), "");
    offline = true;
    band->refresh();
    loop::settle();
    EXPECT_TRUE(band->shown());
    EXPECT_EQ(band->failed_button->manager(), "") << "nothing refused: no list button";
}

// These rows carry no amount (null), so the title stands alone. Known operations get a title, as
// rs_void_item gives "Sətrin ləğvi".
TEST_F(OfflineBandTest, ATerminalsRefusedBillWritesAreListedByWhatTheyWere) {
    // Replaced before the band is built, so its button and list start from these three rows.
    failed = {
        {"r1", "rs_set_order", "2026-12-29T14:11:03",
         "PermissionError: PIN sessiyası bitib: PIN kodla yenidən daxil olun", 1, nullptr},
        {"r2", "rs_void_item", "2026-12-29T14:12:40", "ValueError: Ləğvin səbəbini yazın", 3, nullptr},
        {"r3", "rs_unknown_kind", "2026-12-29T14:13:00", "RuntimeError: ?", 1, nullptr},
    };
    open_band();
    band->failed_button->invoke();
    loop::settle();
    ASSERT_NE(band->failed_window, nullptr);
    ASSERT_EQ(band->failed_window->lines.size(), 3u);
    EXPECT_EQ(text_of_label(band->failed_window->lines[0]),
              "2026-12-29T14:11:03  •  Hesabın dəyişikliyi  •  PermissionError: PIN sessiyası bitib: PIN kodla yenidən daxil olun");
    EXPECT_EQ(text_of_label(band->failed_window->lines[1]),
              "2026-12-29T14:12:40  •  Sətrin ləğvi  •  ValueError: Ləğvin səbəbini yazın");
    // An operation without a title keeps its own name.
    EXPECT_NE(text_of_label(band->failed_window->lines[2]).find("rs_unknown_kind"), std::string::npos);
    loop::screenshot("offline_failed_terminal_rows", band->failed_window->path());
    band->failed_window->close_button->invoke();
    loop::settle();
}

}  // namespace
}  // namespace varokan::app
