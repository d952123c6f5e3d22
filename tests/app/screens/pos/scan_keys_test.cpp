// The scanner's keys in the search entry: its Enter can tell a code that came as a
// scanner's burst from one typed by hand. Real key events, real time.
#include <string>

#include "tests/app/screens/pos/pos_fixture.h"
#include "tests/app/event_loop.h"

namespace varokan::app::pos_test {
namespace {

class ScanKeys : public PosTest {
  protected:
    void SetUp() override {
        PosTest::SetUp();
        open_shift();
        open_pos();
        entry = page()->search_entry->entry_path();
        till().scan()._scan_watch_search(page()->search_entry);
        loop::give_focus(entry);
        loop::settle();
    }
    // Keys as Tk gets them, `pause_ms` apart (0: as fast as the events go).
    void type(const std::string& text, int pause_ms) {
        for (char c : text) {
            tk({"event", "generate", entry, "<KeyPress>", "-keysym", std::string(1, c)});
            if (pause_ms) loop::wait(pause_ms);
        }
    }
    std::string entry;
};

TEST_F(ScanKeys, AFastBurstIsTheScannersCode) {
    type("4760001000028", 0);
    const auto scan = till().scan()._search_scanned();
    ASSERT_TRUE(scan);
    EXPECT_EQ(scan->code, "4760001000028");
    EXPECT_EQ(scan->widget, entry);
    EXPECT_FALSE(till().scan()._search_scanned()) << "asked once per Enter";
}

TEST_F(ScanKeys, KeysTypedByHandAreNoScan) {
    type("123456", 90);
    EXPECT_FALSE(till().scan()._search_scanned());
    // A short code the scanner sent counts only when the caller allows short codes.
    type("1234", 0);
    EXPECT_FALSE(till().scan()._search_scanned());
    type("1234", 0);
    const auto scan = till().scan()._search_scanned(4);
    ASSERT_TRUE(scan);
    EXPECT_EQ(scan->code, "1234");
}

}  // namespace
}  // namespace varokan::app::pos_test
