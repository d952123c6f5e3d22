// The HTTPS address through the mesh VPN's program, against a fake program on PATH: what each
// outcome of its commands gives, the warning's text, and the page's button, whose commands run
// in the background and whose failed switch-off keeps the stored address.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/screens/settings/mobile/tailscale_https.h"
#include "tests/app/screens/settings/fake_tailscale.h"
#include "tests/app/screens/settings/phone_till_page_fixture.h"

namespace varokan::app {
namespace {

// Runs the HTTPS switch against a scripted program, first by calling tailscale_https_run directly
// and then through the page's button. Each test sets the fake's output, exit code or delay before
// the command starts, and reads its log afterwards to see which commands ran. The direct calls
// return a Record with an address, an error or a missing mark; the page tests check what becomes
// of that outcome in the store, the audit list and the dialogs.
TEST(PhoneTillTailscale, EachOutcomeOfTheCommands) {
    // DNSName ends in a dot, which must not reach the https address.
    const std::string self = R"({"Self": {"DNSName": "kassa.tail1.ts.net."}})";
    // Status is asked only after a serve that succeeded, because the address comes from it. A
    // failing command's output becomes the error with its blanks trimmed; without output the exit
    // code is given, as in "kod 1". Switching off needs no status and yields an empty address.
    const struct {
        const char* name;
        bool on;
        const char* serve_out;
        const char* serve_rc;
        std::string status;
        Record outcome;
        const char* calls;
    } cases[] = {
        {"published", true, "", "0", self, Record{{"address", "https://kassa.tail1.ts.net"}},
         "serve --bg 9123\nstatus --json\n"},
        {"serve fails silently", true, "", "1", self, Record{{"err", "kod 1"}}, "serve --bg 9123\n"},
        {"serve says why", true, "  not logged in\n", "3", self, Record{{"err", "not logged in"}}, "serve --bg 9123\n"},
        {"no Self", true, "", "0", R"({"Version": "1.80"})",
         Record{{"err", "Tailscale ünvanı tapılmadı (MagicDNS bağlıdır?)"}}, "serve --bg 9123\nstatus --json\n"},
        {"Self null", true, "", "0", R"({"Self": null})",
         Record{{"err", "Tailscale ünvanı tapılmadı (MagicDNS bağlıdır?)"}}, "serve --bg 9123\nstatus --json\n"},
        {"empty status", true, "", "0", "", Record{{"err", "Tailscale ünvanı tapılmadı (MagicDNS bağlıdır?)"}},
         "serve --bg 9123\nstatus --json\n"},
        {"status no JSON", true, "", "0", "<html>", Record{{"err", "Tailscale cavabı oxunmadı: <html>"}},
         "serve --bg 9123\nstatus --json\n"},
        {"switched off", false, "", "0", self, Record{{"address", ""}}, "serve --https=443 off\n"},
        {"off fails", false, "", "1", self, Record{{"err", "kod 1"}}, "serve --https=443 off\n"},
    };
    for (const auto& c : cases) {
        // A new fake for each case keeps settings and log lines from carrying over to the next.
        const testing::FakeTailscale fake;
        fake.write("serve_out", c.serve_out);
        fake.write("serve_rc", c.serve_rc);
        fake.write("status_out", c.status);
        EXPECT_EQ(tailscale_https_run(c.on, 9123), c.outcome) << c.name;
        EXPECT_EQ(fake.log(), c.calls) << c.name;
    }
}

TEST(PhoneTillTailscale, MissingProgramAndAHangingCommandEnded) {
    {
        // The scope ends the fake without a program before the next one is set up.
        const testing::FakeTailscale none(false);
        EXPECT_EQ(tailscale_https_run(true, 8780), (Record{{"missing", true}}));
    }
    const testing::FakeTailscale fake;
    fake.write("sleep", "");
    const auto start = std::chrono::steady_clock::now();
    // The last argument is the time limit in seconds, the same 1 that the error text names.
    const Record r = tailscale_https_run(true, 8780, 1);
    // Ten seconds leaves room for a slow machine, yet is far below the time the hanging command
    // would take.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(field(r, "err"), "Tailscale 1 saniyədə cavab vermədi");
}

TEST(PhoneTillTailscale, TheWarningCutsTheErrorTo400Characters) {
    const std::string text = tailscale_failure_text(std::string(1000, 'x'));
    // The blank line right after the 400th character shows where the cut falls; the next check
    // makes sure no longer run appears anywhere in the text.
    EXPECT_EQ(text.rfind("HTTPS qurulmadı:\n" + std::string(400, 'x') + "\n\n", 0), 0u);
    EXPECT_EQ(text.find(std::string(401, 'x')), std::string::npos);
    EXPECT_NE(text.find("«MagicDNS» və «HTTPS Certificates»"), std::string::npos);
    EXPECT_EQ(tailscale_missing_text().rfind("Bu kompüterdə Tailscale tapılmadı.\n\n", 0), 0u);
}

class PhoneTillHttpsPage : public PhoneTillPageTest {
  protected:
    // Presses `text` and serves the window until a message came or the address changed.
    void press_and_wait(const std::string& text) {
        // Both values are taken before the press, so even a very quick outcome counts as a change.
        const size_t before = dialogs->messages.size();
        const std::string address = text_of(db().get_meta("mobile_https", ""));
        ui::Button* b = button(text);
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(b) << text;
        b->invoke();
        // Either sign is enough: a failure brings a message but leaves the address alone, while a
        // success changes the address.
        EXPECT_TRUE(run_until([&] {
            return dialogs->messages.size() > before || text_of(db().get_meta("mobile_https", "")) != address;
        }, 15000, 20));
        loop::settle();
    }
    // Counts exact matches, so a result of 1 also rules out a doubled entry.
    int audits(const std::string& details) {
        int n = 0;
        for (const Record& a : db().list_audit())
            if (field(a, "action") == "Mobil kassa" && field(a, "details") == details) ++n;
        return n;
    }
    // A member, so it is in place before SetUp runs and stays there while the page's background
    // commands are running.
    testing::FakeTailscale fake;
};

TEST_F(PhoneTillHttpsPage, SetUpStoresAuditsAndTellsAndAFailedSwitchOffKeepsTheAddress) {
    fake.write("status_out", R"({"Self": {"DNSName": "kassa.tail1.ts.net."}})");
    // A port other than 8780 shows that the command takes the stored one.
    db().set_meta("mobile_port", "8790");
    open_page();
    press_and_wait("Qur");
    EXPECT_EQ(text_of(db().get_meta("mobile_https", "")), "https://kassa.tail1.ts.net");
    EXPECT_EQ(audits("HTTPS ünvanı: https://kassa.tail1.ts.net"), 1);
    ASSERT_FALSE(dialogs->messages.empty());
    EXPECT_EQ(dialogs->messages.back().rfind("info|Tailscale HTTPS|Hazırdır:\nhttps://kassa.tail1.ts.net\n\n", 0), 0u);
    EXPECT_NE(fake.log().find("serve --bg 8790"), std::string::npos) << fake.log();

    open_page();  // as the window's reopening builds it
    EXPECT_TRUE(shows("https://kassa.tail1.ts.net"));
    // The fake now fails without any output, hence "kod 1" in the warning.
    fake.write("serve_rc", "1");
    press_and_wait("Söndür");
    EXPECT_EQ(text_of(db().get_meta("mobile_https", "")), "https://kassa.tail1.ts.net")
        << "the program may still publish it";
    EXPECT_EQ(dialogs->messages.back().rfind("warning|Tailscale HTTPS|HTTPS qurulmadı:\nkod 1\n\n", 0), 0u);

    fake.write("serve_rc", "0");
    // The address was kept, so the button is still offered and a second try can succeed.
    press_and_wait("Söndür");
    // The default "∅" tells a stored empty value from an absent one.
    EXPECT_EQ(text_of(db().get_meta("mobile_https", "∅")), "");
}

TEST_F(PhoneTillHttpsPage, TheWindowServesWhileTheCommandRuns) {
    fake.write("sleep", "");
    open_page();
    // The command hangs for 30 s; the press returns and the window answers at once.
    const auto start = std::chrono::steady_clock::now();
    button("Qur")->invoke();
    button("Qur")->invoke();  // a second press starts no second run
    loop::settle();
    // Three seconds is well under the command's 30, so a press that waited for it would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    // Nothing is stored before the command has given its outcome.
    EXPECT_TRUE(text_of(db().get_meta("mobile_https", "")).empty());
    // The background run writes the log in its own time, so the test serves the window until
    // something is there.
    EXPECT_TRUE(run_until([&] { return !fake.log().empty(); }));
    // A single line proves that one command ran for two presses; 8780 is the port used when none
    // is stored.
    EXPECT_EQ(fake.log(), "serve --bg 8780\n");
}

}  // namespace
}  // namespace varokan::app
