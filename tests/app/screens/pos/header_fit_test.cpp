// The header at a 1366 x 768 screen: in every layout, with everything it can hold (the
// fiscal buttons with a gift key and unsent receipts, a long scan message), what the
// header asks for fits the width its grid cell gives it, so nothing at its right is cut.
#include <string>
#include <vector>

#include "devices/fiscal/fiscal_journal.h"
#include "tests/app/screens/pos/pos_fixture.h"
#include "ui/label.h"
#include "ui/tcl.h"
#include "ui/theme.h"

namespace varokan::app::pos_test {
namespace {

class HeaderFit : public PosTest {
  protected:
    explicit HeaderFit(std::string geometry = "1366x768") : PosTest(std::move(geometry)) {}
    void SetUp() override {
        PosTest::SetUp();
        open_shift();
    }
    void everything_on() {
        store().set_meta("fiscal_on", "1");
        store().set_meta("fiscal_ip", "192.168.1.50");
        store().set_meta("pos_gift_key", "KP_Subtract");
        for (const char* id : {"s-1", "s-2", "s-3", "s-4", "s-5", "s-6", "s-7", "s-8", "s-9", "s-10", "s-11", "s-12"})
            fiscal::FiscalJournal(data_dir()).begin_send(id, "sale", Record{{"total", 5}});
    }
    void build(const std::string& layout) {
        window->_invalidate_views();
        set_layout(layout);
        open_pos();
        loop::wait(150);
    }
    ui::Widget* head() { return page()->scan_msg->parent(); }
    // Whether every widget packed in the header lies within it.
    void expect_within(const std::string& what) {
        ui::Widget* h = head();
        EXPECT_LE(h->req_width(), h->width()) << what;
        EXPECT_LE(h->root_x() + h->width(), window->root_x() + window->width()) << what;
        for (const auto& child : h->children()) {
            if (!child->mapped()) continue;
            EXPECT_GE(child->root_x(), h->root_x()) << what << " " << child->path();
            EXPECT_LE(child->root_x() + child->width(), h->root_x() + h->width()) << what << " " << child->path();
        }
        EXPECT_GE(page()->search_entry->width(), page()->search_entry->req_width()) << what;
    }
};

TEST_F(HeaderFit, EveryLayoutFitsWithAllItCanHold) {
    everything_on();
    for (const char* layout : {"", "col", "dock", "big"}) {
        build(layout);
        expect_within(std::string("layout '") + layout + "'");
        scan("4760009999999");  // the longest message: a code not found
        loop::wait(100);
        expect_within(std::string("layout '") + layout + "', not found");
        till()._clear_scan_error();
    }
}

// A message, short, the longest a scan gives or one of several lines, leaves the header
// its height, so the panels under it stay where they were.
TEST_F(HeaderFit, AMessageLeavesTheHeaderItsHeight) {
    everything_on();
    for (const char* layout : {"", "col", "big"}) {
        build(layout);
        const int high = head()->height();
        const int body_y = page()->_pos_cart_frame->root_y();
        const std::string what = std::string("layout '") + layout + "'";
        scan("4760009999999");
        loop::wait(150);
        EXPECT_EQ(head()->height(), high) << what << ", not found";
        EXPECT_EQ(page()->_pos_cart_frame->root_y(), body_y) << what << ", not found";
        till()._clear_scan_error();
        till()._flash("✗ Çay Azərçay 100 q (qara, ətirli, Lənkəran) — mağazada cəmi 3 əd var, "
                      "anbarda isə 12 əd qalıb",
                      "#ef4444");
        loop::wait(150);
        EXPECT_EQ(head()->height(), high) << what << ", long notice";
        EXPECT_EQ(page()->_pos_cart_frame->root_y(), body_y) << what << ", long notice";
    }
}

// A kiosk till's bar goes on the first line, or on the second when only that can hold it.
TEST_F(HeaderFit, AKioskTillFitsToo) {
    window->kiosk_user = true;
    window->_rebuild_shell();  // a till-only user's shell: the page area alone
    struct Case {
        bool fiscal;
        std::string layout;
    } cases[] = {{false, ""}, {false, "big"}, {true, ""}, {true, "big"}};
    for (const Case& c : cases) {
        if (c.fiscal) everything_on();
        build(c.layout);
        const std::string what = "kiosk, layout '" + c.layout + "'" + (c.fiscal ? ", fiscal" : "");
        expect_within(what);
        EXPECT_TRUE(button(head(), "🚪  Çıxış")->mapped()) << what;
        picture("header_fit_kiosk_" + (c.layout.empty() ? std::string("classic") : c.layout) +
                (c.fiscal ? "_fiscal" : ""));
    }
}

// On two lines the scan entry keeps its buttons, the till-mode bar and the clock on the
// first; the shortcut, gift and fiscal buttons and the message go under it, in the order
// of the one line.
TEST_F(HeaderFit, TheSecondLineKeepsTheOrderOfTheOne) {
    everything_on();
    build("big");
    ASSERT_TRUE(page()->head_lines.two);
    ui::Widget* h = head();
    const std::vector<ui::Widget*> first = {page()->search_entry, button(h, "✕"), button(h, "🔔"),
                                            button(h, "🏠"), page()->pos_clock};
    const std::vector<ui::Widget*> second = {page()->scan_msg, page()->_fiscal_badge,
                                             button(h, "📋  Mallar  F1"),
                                             button(h, "🏷  Qiymət yoxla  F3")};
    for (const auto* line : {&first, &second})
        for (size_t i = 0; i < line->size(); ++i) {
            ASSERT_NE((*line)[i], nullptr) << i;
            if (i) {
                EXPECT_LT((*line)[i - 1]->root_x(), (*line)[i]->root_x()) << i;
            }
        }
    EXPECT_GE(second[1]->root_y(), first[0]->root_y() + first[0]->height());
    // A wide header takes them back onto one line; the header's own width then decides
    // again once its height has changed.
    till()._pos_head_fit(4000);
    EXPECT_FALSE(page()->head_lines.two);
    loop::wait(100);
    EXPECT_TRUE(page()->head_lines.two);
}

// A long fiscal failure on the message line, at a small and at a wide screen: the line
// shows the notice's start, cut with "…" to the label's lines and all of it inside the
// label and the header, and the scan entry beside it keeps a usable width.
class HeaderNotice : public HeaderFit, public ::testing::WithParamInterface<const char*> {
  protected:
    HeaderNotice() : HeaderFit(GetParam()) {}
};

TEST_P(HeaderNotice, ALongRedNoticeShowsItsStartInsideTheHeader) {
    constexpr int ENTRY_USABLE = 280;  // logical px: the placeholder's start and a code
    store().set_meta("fiscal_on", "1");
    store().set_meta("fiscal_ip", "192.168.1.50");
    for (const char* layout : {"", "big"}) {
        build(layout);
        // A sale left unsent while the till is open widens the fiscal badge.
        fiscal::FiscalJournal(data_dir()).begin_send(std::string("s-") + layout, "sale", Record{{"total", 5}});
        window->cash_desk().fiscal()._fiscal_msg(false, "Vergi kassasına qoşulmaq olmadı (http://127.0.0.1:1/v2): aparat "
                                                 "qoşulmanı rədd etdi");
        loop::wait(150);
        const std::string what = std::string(GetParam()) + ", layout '" + layout + "'";
        ui::Label* msg = page()->scan_msg;
        ui::Widget* h = head();
        const std::string whole = "Vergi kassasına qoşulmaq";
        const std::string shown = tk({msg->path(), "itemcget", msg->text_item(), "-text"});
        EXPECT_EQ(shown.find(whole), 0u) << what << ": " << shown;
        EXPECT_EQ(shown.substr(shown.size() - std::string("…").size()), "…") << what << ": " << shown;
        const std::vector<std::string> box = ui::split_list(tk({msg->path(), "bbox", msg->text_item()}));
        ASSERT_EQ(box.size(), 4u) << what;
        EXPECT_GE(std::stoi(box[1]), 0) << what << ": " << shown;
        EXPECT_LE(std::stoi(box[3]), msg->height()) << what << ": " << shown;
        EXPECT_GE(msg->root_y(), h->root_y()) << what;
        EXPECT_LE(msg->root_y() + msg->height(), h->root_y() + h->height()) << what;
        EXPECT_GE(page()->search_entry->width(), h->px(ENTRY_USABLE)) << what;
        expect_within(what);
        picture(std::string("header_notice_") + GetParam() + "_" + (*layout ? layout : "classic"));
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, HeaderNotice, ::testing::Values("1366x768", "1920x1080"));

class HeaderFitPictures : public HeaderFit {};

TEST_F(HeaderFitPictures, EveryLayoutLightAndDark) {
    everything_on();
    for (const char* mode : {"light", "dark"})
        for (const char* layout : {"", "col", "dock", "big"}) {
            ui::set_appearance_mode(mode);
            build(layout);
            const std::string name = std::string("header_fit_") + (*layout ? layout : "classic") + "_" + mode;
            picture(name);
            scan("4760009999999");
            loop::wait(100);
            picture(name + "_not_found");
            till()._clear_scan_error();
        }
    ui::set_appearance_mode("light");
}

}  // namespace
}  // namespace varokan::app::pos_test
