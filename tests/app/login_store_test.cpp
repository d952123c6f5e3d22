// Opening the store at start-up by this computer's role, with the services it starts
// later, the fall-backs of a network till and the recovery of a local database.
#include <gtest/gtest.h>

#include <chrono>

#include "app/main_window.h"
#include "store/data_store.h"
#include "store/demo_store.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/text_fold.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_links.h"
#include "tests/app/fake_net.h"
#include "tests/app/window_fixture.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"
#include "tests/ui/message_box_answer.h"
#include "ui/tcl.h"

namespace varokan::app {
namespace {

using ui::Tk;

// Thrown where start-up would end the program. The hook it comes from is [[noreturn]], so an
// exception is its only way back to the test, which expects it with EXPECT_THROW.
struct Quit {};

// The branch points of start-up are answered from the fields below; whatever is not overridden
// runs the real MainWindow code. A test sets the fields before open().
class TestWindow : public MainWindow {
  public:
    // No server answers.
    explicit TestWindow(const std::string& mode) : MainWindow(mode) {
        testing::install_fake_links(servers);
    }
    // Returned by value, so what the opening changes in its own record does not reach cfg.
    Record _load_config() const override { return cfg; }
    // The post-decrement makes `retries` the number of yes answers: with 2 the answers are yes,
    // yes, no, which gives three questions.
    bool _ask_retry(const std::string& title, const std::string& message) override {
        asked.push_back(title);
        last_message = message;
        return retries-- > 0;
    }
    [[noreturn]] void _quit_start() override { throw Quit{}; }
    // `c` is the caller's record, so the host written here is the one start-up goes on with.
    // Without client_offline the real opening runs against the fake links and finds nobody.
    ClientStore _open_client(const std::string& mode, Record& c) override {
        ++client_tries;
        if (!client_offline) return MainWindow::_open_client(mode, c);
        c["host"] = "10.0.0.9";  // a known server answered instead
        return ClientStore{open_local_store(mode), true};
    }
    std::unique_ptr<StoreInterface> _pick_store(const std::string&, Record&) override {
        asked.push_back("picker");
        return nullptr;  // the user chose this computer's own database
    }
    // No value means the database file is fine and the opening goes on; a text is the reason
    // handed to _recovery_center.
    std::optional<std::string> _db_needs_recovery(const std::string&) override { return reason; }
    // The text left in _recovered is what the opening later writes to the audit once a store is
    // open. False means the user left the centre without a database.
    bool _recovery_center(const std::string&, const std::string& why) override {
        reasons.push_back(why);
        if (!recover) return false;
        store_opening()._recovered = "Nüsxədən bərpa edildi";
        return true;
    }
    // Each failure is used up by one call, so with `failures` at 1 the first opening throws and
    // the one after the recovery succeeds.
    std::unique_ptr<DataStore> open_local_store(const std::string& mode) const override {
        if (failures > 0) {
            --failures;
            throw DbError(26, failure_text);
        }
        return MainWindow::open_local_store(mode);
    }
    Record cfg = Record::object();
    // `asked` takes both the retry titles and "picker", so one list shows which road start-up took
    // and in what order.
    std::vector<std::string> asked, reasons;
    std::string last_message, failure_text = "file is not a database";
    int retries = 0, client_tries = 0;
    // Mutable because open_local_store is const and still counts its failures down.
    mutable int failures = 0;
    bool client_offline = false, recover = true;
    std::optional<std::string> reason;
};

// The services started later and a lost connection are noted by the fake network services;
// the questions are answered by the fake dialogs.
class LoginStore : public testing::WindowFixture<TestWindow> {
  protected:
    // The fakes are put into the window, so the base's SetUp comes first.
    void SetUp() override {
        WindowFixture::SetUp();
        net = &testing::install_fake_net(*window);
        dialogs = &testing::install_fake_dialogs(*window);
    }
    // The titles of the questions asked so far.
    std::vector<std::string> question_titles() const {
        std::vector<std::string> titles;
        // A question is kept as "title|message"; the cut is at the first bar.
        for (const std::string& q : dialogs->questions) titles.push_back(q.substr(0, q.find('|')));
        return titles;
    }
    // _open_store runs before replace_store, so when it throws Quit the window keeps the store it
    // had.
    void open() { window->replace_store(window->_open_store("market")); }
    // Turns the event loop instead of sleeping: the services start from Tk timers, which fire only
    // while events are handled.
    void wait(int ms) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) Tk::get().update();
    }
    testing::FakeNet* net = nullptr;
    testing::FakeDialogs* dialogs = nullptr;
};

// No role and "kassa" behave alike; "server" puts the LAN server in front of the same two
// services.
TEST_F(LoginStore, OwnDatabaseRolesStartTheirServicesLater) {
    struct Case {
        Record cfg;
        std::vector<std::string> started;
    } cases[] = {
        {Record::object(), {"mobile", "bridge"}},
        {Record{{"role", "kassa"}}, {"mobile", "bridge"}},
        {Record{{"role", "server"}, {"port", 9000}}, {"server", "mobile", "bridge"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cfg.dump());
        window->cfg = c.cfg;
        // The fake adds to this list, so names from the case before would spoil the comparison.
        net->started.clear();
        open();
        ASSERT_NE(dynamic_cast<DataStore*>(window->shop_store()), nullptr);
        wait(400);
        EXPECT_TRUE(net->started.empty());  // nothing before 500 ms
        // 400 + 2300 = 2700 ms since the opening, by when the last service has started; the later
        // tests wait the same time in one go.
        wait(2300);
        EXPECT_EQ(net->started, c.started);
        EXPECT_TRUE(window->asked.empty());
        EXPECT_TRUE(dialogs->questions.empty());
    }
}

// The demo shop entered before the server's start keeps the shop's own store aside: the
// server starts on that store, never on the demo.
TEST_F(LoginStore, TheServerStartsOnTheOwnStoreWhileTheDemoStandsInItsPlace) {
    window->cfg = Record{{"role", "server"}, {"port", 9000}};
    open();
    // Noted before the swap, because shop_store() answers the demo afterwards.
    StoreInterface* own = window->shop_store();
    // The swap hands back the shop's own store and _demo_real keeps it alive. Dropping it here
    // would leave `own` dangling before the delayed server start serves it.
    window->demo->_demo_real = window->demo_swap_store(std::make_unique<DemoStore>("market"));
    wait(2700);
    EXPECT_EQ(net->started, (std::vector<std::string>{"server", "mobile", "bridge"}));
    EXPECT_EQ(net->served, own);
    EXPECT_TRUE(window->shop_store()->is_demo());
}

TEST_F(LoginStore, AClientWithoutItsServerMayOpenItsOwnDatabaseOnce) {
    window->cfg = Record{{"role", "client"}, {"host", "10.0.0.5"}};
    window->retries = 2;
    open();
    EXPECT_EQ(window->client_tries, 3);  // the first try and two retries
    EXPECT_EQ(window->asked,
              (std::vector<std::string>{"Server tapılmadı", "Server tapılmadı", "Server tapılmadı"}));
    // Asked once, after the last refused retry, not after each failed try.
    EXPECT_EQ(question_titles(), std::vector<std::string>{"Bu dəfə öz bazası ilə"});
    EXPECT_NE(window->last_message.find("\n\n\"Yenidən cəhd\" — bir daha yoxla."),
              std::string::npos);
    ASSERT_NE(dynamic_cast<DataStore*>(window->shop_store()), nullptr);
    EXPECT_EQ(window->cfg["role"], "client");  // the next start tries the server again
    wait(2700);
    // The same services as a till with its own database; "server" is missing because the role is
    // still client.
    EXPECT_EQ(net->started, (std::vector<std::string>{"mobile", "bridge"}));
}

TEST_F(LoginStore, AClientThatWillNotOpenItsOwnDatabaseQuits) {
    window->cfg = Record{{"role", "client"}, {"host", "10.0.0.5"}};
    // With no retries granted, this refusal answers the question about the own database, and
    // nothing is left to open.
    dialogs->answer = false;
    EXPECT_THROW(open(), Quit);
}

TEST_F(LoginStore, TheOwnDatabaseQuestionIsAskedWithBəliAndXeyr) {
    window->cfg = Record{{"role", "client"}, {"host", "10.0.0.5"}};
    window->set_dialogs(nullptr);  // the window's own boxes
    for (const char* press : {"no", "yes"}) {
        SCOPED_TRACE(press);
        ui::testing::Seen seen;
        // Arranged before open(), which does not return until the box is answered.
        ui::testing::answer_box(".__tk__messagebox", press, &seen);
        if (std::string(press) == "no") {
            EXPECT_THROW(open(), Quit);
        } else {
            open();
            EXPECT_NE(dynamic_cast<DataStore*>(window->shop_store()), nullptr);
        }
        EXPECT_EQ(seen.title, "Bu dəfə öz bazası ilə");
        EXPECT_EQ(seen.buttons, (std::vector<std::string>{"yes:Bəli", "no:Xeyr"}));
        // Enter pressed without reading must not open a separate database, so the default is "no".
        EXPECT_EQ(seen.default_button, "no");
    }
}

TEST_F(LoginStore, SeveralShopsGoToThePickerAndOwnDatabaseStartsNothing) {
    // Two ways to the picker: a listed shop whose host differs from the configured one, or the
    // "multi" flag alone.
    const Record cases[] = {
        Record{{"role", "client"},
               {"host", "10.0.0.5"},
               {"stores", Record::array({Record{{"host", "10.0.0.6"}}})}},
        Record{{"role", "client"}, {"multi", true}},
    };
    for (const Record& cfg : cases) {
        window->cfg = cfg;
        window->asked.clear();
        net->started.clear();
        open();
        EXPECT_EQ(window->asked, std::vector<std::string>{"picker"});
        EXPECT_TRUE(dialogs->questions.empty());
        EXPECT_EQ(window->client_tries, 0);
        wait(2700);
        // Unlike the one-time fall-back of a single-server client, which starts "mobile" and
        // "bridge", an own database chosen in the picker starts no service.
        EXPECT_TRUE(net->started.empty());
    }
    // One shop, the server's own, is the single-server road.
    window->cfg = Record{{"role", "client"},
                         {"host", "10.0.0.5"},
                         {"stores", Record::array({Record{{"host", "10.0.0.5"}}})}};
    // From here _open_client succeeds with another host, so neither the retry nor the fall-back
    // question may appear.
    window->client_offline = true;
    window->asked.clear();
    open();
    EXPECT_TRUE(window->asked.empty());
    EXPECT_TRUE(dialogs->questions.empty());
    // The title names the host that _open_client wrote into the record, not the configured one.
    EXPECT_EQ(Tk::get().call({"wm", "title", "."}), "Varokan Market — şəbəkə: 10.0.0.9");
    wait(1000);
    EXPECT_TRUE(net->started.empty());
    // The connection counts as lost from the start, which is noted instead of starting services.
    EXPECT_EQ(net->lost, std::vector<std::string>{"start"});
}

TEST_F(LoginStore, ALocalDatabaseThatWillNotOpenGoesToTheRecoveryCentre) {
    // One failure only: the opening after the recovery has to succeed.
    window->failures = 1;
    window->failure_text = std::string(500, 'x');
    open();
    ASSERT_EQ(window->reasons.size(), 1u);
    EXPECT_EQ(window->reasons[0].rfind("Baza açılmadı: DbError: xxx", 0), 0u) << window->reasons[0];
    // The prefix "Baza açılmadı: DbError: " takes 24 of the 400, leaving 376 for the error's own
    // text. Three of its letters need two bytes in UTF-8, so a count of bytes would give another
    // result.
    EXPECT_EQ(char_count(window->reasons[0]), 400u);  // characters, the prefix included
    auto& db = dynamic_cast<DataStore&>(*window->shop_store());
    EXPECT_EQ(testing::audit_details(db, "Bərpa mərkəzi"), Texts{"Nüsxədən bərpa edildi"});
    // A vanished database goes there before anything is opened; leaving it quits.
    window->replace_store(nullptr);
    // `failures` is back at 0 here, so this reason alone leads to the centre.
    window->reason = "Bazanın faylı tapılmadı";
    window->recover = false;
    window->reasons.clear();
    EXPECT_THROW(open(), Quit);
    EXPECT_EQ(window->reasons, std::vector<std::string>{"Bazanın faylı tapılmadı"});
}

}  // namespace
}  // namespace varokan::app
