// The audit journal page in the retail window, as an administrator: the filters by day,
// action, user and text against what audit_log holds, red rows, the detail box, a page
// left open past midnight, a record that cannot be read, the 5000-row cap, and pictures
// in the light and the dark appearance.
#include "app/screens/audit/audit_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/main_window.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/errors.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/option_menu_choice.h"
#include "tests/app/pointer.h"
#include "tests/app/widget_walk.h"
#include "tests/app/window_fixture.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/tcl.h"

namespace varokan::app {
namespace {

using varokan::testing::FakeDialogs;

// A store that refuses the journal, as a server does to a user who may not read it.
class RefusingStore : public DataStore {
  public:
    using DataStore::DataStore;
    Record list_audit(const Record&, const Record&, const Record&, const Record&, const Record&,
                      const Record&) override {
        throw PermissionError("İcazə yoxdur");
    }
    Record audit_actions() override { throw PermissionError("İcazə yoxdur"); }
};

class AuditScreenTest : public varokan::testing::ShellFixture<MainWindow> {
  protected:
    AuditScreenTest() : ShellFixture("1366x768") {}
    void SetUp() override {
        // Saturday 15 March 2025, 12:00.
        set_fake_now(local_time(2025, 3, 15, 12, 0));
        ShellFixture::SetUp();
        dialogs = &varokan::testing::install_fake_dialogs(*window);
        open_own_store();
        window->_build_layout();
        db().add_user("kassir1", "parol1234", "Kassir", "Leyla Məmmədova");
        db().conn().run("DELETE FROM audit_log");
        add_records();
        loop::settle();
    }
    void TearDown() override {
        ShellFixture::TearDown();
        set_fake_now(std::nullopt);
    }
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }

    void record(const std::string& at, const std::string& login, const std::string& name,
                const std::string& action, const std::string& details) {
        db().conn().run(
            "INSERT INTO audit_log(created_at, username, user, action, details) VALUES (?,?,?,?,?)",
            {at, login, name, action, details});
    }
    void add_records() {
        record("2025-03-08T23:59:59", "admin1", "Aysel Quliyeva", "Satış", "köhnə");
        record("2025-03-09T00:00:00", "admin1", "Aysel Quliyeva", "Pul qutusu", "açıldı");
        record("2025-03-12T08:00:00", "kassir1", "Leyla Məmmədova", "Silindi", "50% endirim");
        record("2025-03-14T18:30:00", "", "", "Giriş", "");
        record("2025-03-15T09:05:37", "admin1", "Aysel Quliyeva", "Mal silindi",
               "Çörək\nbarkod 123");
        record("2025-03-15T10:00:00", "kassir1", "", "Satış", "Çek AB12");
    }
    // How many records audit_log holds from `start` on, before `end` when given.
    int64_t logged(const std::string& start, const std::string& end = "9999") {
        return db()
            .conn()
            .scalar("SELECT COUNT(*) FROM audit_log WHERE created_at >= ? AND created_at < ?",
                    {start, end})
            .get<int64_t>();
    }
    AuditScreen& open() {
        window->_navigate("audit");
        loop::settle();
        return dynamic_cast<AuditScreen&>(*window->current_screen());
    }
    static Texts rows(AuditScreen& s) { return s.aud_tree->items(); }
    static Texts column(AuditScreen& s, size_t i) {
        Texts out;
        for (const std::string& iid : s.aud_tree->items())
            out.push_back(s.aud_tree->values(iid).at(i));
        return out;
    }
    static std::string info(AuditScreen& s) { return s.aud_info->cget("text").get<std::string>(); }
    static std::string hint(const std::string& head) {
        return head + "  •  ətraflı baxmaq üçün sətrə iki dəfə basın";
    }
    void choose(ui::OptionMenu* m, const std::string& value) {
        varokan::testing::choose_in_menu(m, value);
    }
    // Types `text` into the search field key by key, each with its key release.
    void type(AuditScreen& s, const std::string& text, const std::vector<std::string>& keys) {
        const std::string entry = s.aud_q->entry_path();
        loop::give_focus(entry);
        s.aud_q->erase("0", "end");
        s.aud_q->insert("0", text);
        for (const std::string& key : keys)
            tk({"event", "generate", entry, "<KeyRelease>", "-keysym", key});
        loop::settle();
    }

    // Two quick presses in the middle of the first cell of row `iid`.
    static void double_click(ListTable& tree, const std::string& iid) { loop::double_click_row(tree, iid); }

    FakeDialogs* dialogs = nullptr;
};

TEST_F(AuditScreenTest, OpensOnTodayWithEveryActionAndUser) {
    AuditScreen& s = open();
    Texts labels;
    for (ui::Label* l : varokan::testing::widgets_under<ui::Label>(window->content_parent()))
        labels.push_back(l->cget("text").get<std::string>());
    ASSERT_GE(labels.size(), 2u);
    EXPECT_EQ(labels[0], "Hərəkət jurnalı");
    EXPECT_EQ(labels[1], "  kim, nə vaxt, nəyi dəyişdi — son 7 gün saxlanılır, dəyişdirilmir");
    EXPECT_EQ(s.aud_q->placeholder(), "Axtar (məhsul, çek №, ad)...");
    EXPECT_EQ(s.period_menu->values(),
              (Texts{"Bu gün", "Dünən", "13.03.2025", "12.03.2025", "11.03.2025", "10.03.2025",
                     "09.03.2025", "Bütün 7 gün"}));
    EXPECT_EQ(s.period_menu->get(), "Bu gün");
    EXPECT_EQ(s.action_menu->values(), (Texts{"Bütün əməliyyatlar", "Giriş", "Mal silindi",
                                              "Pul qutusu", "Satış", "Silindi"}));
    const Texts users = s.user_menu->values();
    ASSERT_GE(users.size(), 3u);
    EXPECT_EQ(users[0], "Bütün istifadəçilər");
    EXPECT_NE(std::find(users.begin(), users.end(), "Leyla Məmmədova (kassir1)"), users.end());

    EXPECT_EQ(rows(s), (Texts{"0", "1"}));
    EXPECT_EQ(s.aud_tree->values("0"), (Texts{"10:00:00", "kassir1", "Satış", "Çek AB12"}));
    EXPECT_EQ(s.aud_tree->values("1"),
              (Texts{"09:05:37", "Aysel Quliyeva", "Mal silindi", "Çörək barkod 123"}));
    EXPECT_EQ(s.aud_tree->call("item", {"1", "-tags"}), "red odd");
    EXPECT_EQ(s.aud_tree->call("item", {"0", "-tags"}), "");
    EXPECT_EQ(s.aud_tree->call("tag", {"configure", "red", "-foreground"}), COLOR_RED);
    EXPECT_EQ(rows(s).size(), static_cast<size_t>(logged("2025-03-15", "2025-03-16")));
    EXPECT_EQ(info(s), hint("2 qeyd"));
}

TEST_F(AuditScreenTest, MenusNarrowByDayActionAndUser) {
    AuditScreen& s = open();
    choose(s.period_menu, "12.03.2025");
    EXPECT_EQ(column(s, 0), Texts{"08:00:00"});
    EXPECT_EQ(s.aud_tree->call("item", {"0", "-tags"}), "") << "Silindi with a capital is not red";
    choose(s.period_menu, "Dünən");
    EXPECT_EQ(s.aud_tree->values("0"), (Texts{"18:30:00", "—", "Giriş", ""}));
    choose(s.period_menu, "11.03.2025");
    EXPECT_TRUE(rows(s).empty());
    EXPECT_EQ(info(s), hint("Bu gündə qeyd yoxdur"));

    // All seven days start at 00:00 of 09.03 and show the day with the time.
    choose(s.period_menu, "Bütün 7 gün");
    EXPECT_EQ(column(s, 0),
              (Texts{"15.03 10:00", "15.03 09:05", "14.03 18:30", "12.03 08:00", "09.03 00:00"}));
    EXPECT_EQ(rows(s).size(), static_cast<size_t>(logged("2025-03-09T00:00:00")));
    EXPECT_EQ(s.aud_tree->call("item", {"4", "-tags"}), "red");

    choose(s.action_menu, "Satış");
    EXPECT_EQ(column(s, 3), Texts{"Çek AB12"}) << "the older sale lies outside the seven days";
    choose(s.action_menu, "Bütün əməliyyatlar");
    EXPECT_EQ(rows(s).size(), 5u);
    choose(s.user_menu, "Leyla Məmmədova (kassir1)");
    EXPECT_EQ(column(s, 3), (Texts{"Çek AB12", "50% endirim"}));
    choose(s.action_menu, "Giriş");
    EXPECT_TRUE(rows(s).empty());
    EXPECT_EQ(info(s), hint("Bu gündə qeyd yoxdur"));
    EXPECT_EQ(ui::Tk::get().errors_reported(), 0);
}

TEST_F(AuditScreenTest, TheSearchRunsOnce300msAfterTheLastKey) {
    AuditScreen& s = open();
    choose(s.period_menu, "Bütün 7 gün");
    type(s, "  ÇÖRƏK ", {"c", "o", "space"});
    EXPECT_EQ(rows(s).size(), 5u) << "nothing asked before the delay";
    loop::wait(330);
    EXPECT_EQ(column(s, 2), Texts{"Mal silindi"});
    EXPECT_EQ(info(s), hint("1 qeyd"));

    struct Case {
        std::string text;
        Texts actions;
    };
    const Case cases[] = {
        {"   ", {"Satış", "Mal silindi", "Giriş", "Silindi", "Pul qutusu"}},  // blanks: no search
        {"kassir1", {}},               // the login is not searched
        {"leyla", {"Silindi"}},        // the full name is, in any case
        {"pul QUTU", {"Pul qutusu"}},  // the action
        {"50_", {"Silindi"}},          // "_" stands for one character
        {"ç%ab", {"Satış"}},           // "%" for any run
    };
    for (const Case& c : cases) {
        type(s, c.text, {"x"});
        loop::wait(330);
        EXPECT_EQ(column(s, 2), c.actions) << c.text;
    }

    // Leaving before the search comes due: the late refresh finds no page and does nothing.
    type(s, "a", {"a"});
    window->_navigate("pos");
    loop::wait(330);
    EXPECT_EQ(ui::Tk::get().errors_reported(), 0);
}

TEST_F(AuditScreenTest, ALetterTypedInTheTableSearchesForIt) {
    AuditScreen& s = open();
    ASSERT_TRUE(loop::give_focus(s.aud_tree->path()));
    tk({"event", "generate", s.aud_tree->path(), "<KeyPress>", "-keysym", "l"});
    loop::settle();
    EXPECT_EQ(s.aud_q->get(), "l");
    EXPECT_EQ(focus_asked(), s.aud_q->entry_path());
    // The key's release reaches the search field, which now has the focus.
    tk({"event", "generate", s.aud_q->entry_path(), "<KeyRelease>", "-keysym", "l"});
    loop::wait(330);
    EXPECT_EQ(column(s, 2), Texts{"Mal silindi"}) << "kassir1's sale holds no l but in the login";
}

TEST_F(AuditScreenTest, EnterOnTheFocusedRowShowsTheWholeRecord) {
    AuditScreen& s = open();
    loop::give_focus(s.aud_tree->path());
    tk({"event", "generate", s.aud_tree->path(), "<Return>"});
    loop::settle();
    EXPECT_TRUE(dialogs->messages.empty()) << "no row has the focus";

    s.aud_tree->select_only("1");
    loop::give_focus(s.aud_tree->path());
    tk({"event", "generate", s.aud_tree->path(), "<Return>"});
    loop::settle();
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0],
              "info|Mal silindi|09:05:37  •  Aysel Quliyeva\n\nÇörək barkod 123");

    // A double click on a row of another day focuses that row and shows it.
    choose(s.period_menu, "Dünən");
    double_click(*s.aud_tree, "0");
    ASSERT_EQ(dialogs->messages.size(), 2u);
    EXPECT_EQ(dialogs->messages[1], "info|Giriş|18:30:00  •  —\n\n");
}

TEST_F(AuditScreenTest, PastMidnightTodayKeepsItsDayAndAllDaysMoveOn) {
    AuditScreen& s = open();
    set_fake_now(local_time(2025, 3, 16, 0, 30));
    s._audit_refresh();
    EXPECT_EQ(column(s, 0), (Texts{"10:00:00", "09:05:37"}));
    choose(s.period_menu, "Bütün 7 gün");
    EXPECT_EQ(rows(s).size(), 4u) << "09.03 is no longer among the seven days";
    EXPECT_EQ(rows(s).size(), static_cast<size_t>(logged("2025-03-10T00:00:00")));
}

TEST_F(AuditScreenTest, ARecordThatCannotBeReadLeavesTheListAsItWas) {
    AuditScreen& s = open();
    record("2025-03-15Tbad", "admin1", "Aysel Quliyeva", "Satış", "");
    EXPECT_THROW(s._audit_refresh(), std::runtime_error);
    EXPECT_EQ(rows(s), (Texts{"0", "1"}));
    EXPECT_EQ(info(s), hint("2 qeyd"));
}

TEST_F(AuditScreenTest, ARecordThatCannotBeReadAtTheBuildLeavesThePageEmpty) {
    record("2025-03-15Tbad", "admin1", "Aysel Quliyeva", "Satış", "");
    const int64_t before = ui::Tk::get().errors_reported();
    AuditScreen& s = open();
    EXPECT_EQ(ui::Tk::get().errors_reported(), before + 1);
    EXPECT_TRUE(rows(s).empty());
    EXPECT_EQ(info(s), "");
    // The other days still read.
    choose(s.period_menu, "Dünən");
    EXPECT_EQ(rows(s), Texts{"0"});
}

TEST_F(AuditScreenTest, AStoreThatRefusesTheJournalLeavesThePageStanding) {
    window->replace_store(std::make_unique<RefusingStore>("market"));
    const int64_t before = ui::Tk::get().errors_reported();
    AuditScreen& s = open();
    EXPECT_EQ(ui::Tk::get().errors_reported(), before + 2);
    EXPECT_EQ(s.action_menu->values(), Texts{"Bütün əməliyyatlar"});
    EXPECT_GE(s.user_menu->values().size(), 2u) << "the users still read";
    EXPECT_TRUE(rows(s).empty());
    EXPECT_EQ(info(s), "");
}

TEST_F(AuditScreenTest, AtMost5000NewestRecordsAreShown) {
    std::vector<Params> many;
    for (int i = 0; i < 5100; ++i) {
        char at[32];
        std::snprintf(at, sizeof at, "2025-03-13T%02d:%02d:%02d", i / 3600, i / 60 % 60, i % 60);
        many.push_back({std::string(at), "admin1", "Aysel Quliyeva", "Qiymət dəyişdi",
                        "məhsul " + std::to_string(i)});
    }
    db().conn().run_many(
        "INSERT INTO audit_log(created_at, username, user, action, details) VALUES (?,?,?,?,?)",
        many);
    AuditScreen& s = open();
    choose(s.period_menu, "13.03.2025");
    EXPECT_EQ(rows(s).size(), 5000u);
    EXPECT_EQ(s.aud_tree->values("0").at(3), "məhsul 5099");
    EXPECT_EQ(info(s), hint("5000 qeyd"));
}

class AuditPictures : public AuditScreenTest {};

TEST_F(AuditPictures, LightAndDark) {
    AuditScreen& s = open();
    choose(s.period_menu, "Bütün 7 gün");
    s.aud_tree->select_only("2");
    loop::wait(250);
    loop::screenshot("audit_light");
    window->_toggle_theme();
    loop::settle();
    AuditScreen& dark = dynamic_cast<AuditScreen&>(*window->current_screen());
    choose(dark.period_menu, "Bütün 7 gün");
    loop::wait(250);
    loop::screenshot("audit_dark");
}

}  // namespace
}  // namespace varokan::app
