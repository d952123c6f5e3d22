// This computer's not-found sound: the choice read from the network file, silence, playing
// off the window thread, and the bell menu that stores, plays and names a choice.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/desktop/alert_tones.h"
#include "app/look/colors.h"
#include "net/network_config.h"
#include "platform/platform.h"
#include "tests/app/screens/pos/fake_sound.h"
#include "tests/app/screens/pos/sound_pos_fixture.h"

namespace varokan::app::pos_test {
namespace {

// Drives the till's not-found sound through a network.json in the fixture's directory, a fake
// player that records what it was given, and the Tk menu posted at the bell button. A choice goes
// from the invoked entry into the file, a sound is then played by what the file says, and the scan
// message names the entry picked. Playing happens off the window thread, so the tests wait through
// played() before they look at the player's list.
class AlertSound : public SoundPosTest {
  protected:
    std::filesystem::path net_file() { return dir.path() / "network.json"; }
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // the till reads it. Earlier content is replaced.
    void write_net(const std::string& text) { std::ofstream(net_file()) << text; }
    // Reads the raw bytes, so a broken file can be compared exactly, which a parsed record would
    // not allow.
    std::string read_net() {
        std::ifstream in(net_file());
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Waits up to about a second (100 steps of 10 ms) for n sounds, then 20 ms more, so that one
    // sound too many makes the count differ and the check fail. The n is the total since the test
    // began, not the number of new sounds.
    bool played(std::size_t n) {
        for (int i = 0; i < 100 && fake_sound().played().size() < n; ++i) loop::wait(10);
        loop::wait(20);
        return fake_sound().played().size() == n;
    }
    // The bell menu opened at the bell button: its Tk path.
    std::string open_menu() {
        ui::Button* bell = button(page()->pos_container, "🔔");
        EXPECT_NE(bell, nullptr);
        till()._alert_pick(bell);
        loop::settle();
        return menu_path();
    }
    // Takes the first direct child of the window whose Tk class is Menu, or "" when there is none.
    std::string menu_path() {
        for (const std::string& child : split(tk({"winfo", "children", window->path()})))
            if (tk({"winfo", "class", child}) == "Menu") return child;
        return "";
    }
    // The blank added at the end closes the last word, and a run of blanks gives no empty words.
    static std::vector<std::string> split(const std::string& list) {
        std::vector<std::string> out;
        std::string word;
        for (char c : list + " ") {
            if (c != ' ') {
                word += c;
            } else if (!word.empty()) {
                out.push_back(word);
                word.clear();
            }
        }
        return out;
    }
    // Invoking an entry from a script does not take the menu down as a click does, so it is
    // unposted here. Index 0 is the title, so the sounds start at 1.
    void choose(const std::string& menu, int index) {
        tk({menu, "invoke", index});
        tk({menu, "unpost"});
        loop::settle();
    }
    std::string msg() { return text_of(page()->scan_msg); }
};

TEST_F(AlertSound, TheChoiceIsReadFromTheNetworkFile) {
    // Text and whole numbers are both accepted, except that silence must be the text "0": the
    // number 0 gives "1". Unknown numbers, fractions, booleans, null, broken JSON and a JSON list
    // fall back to "1" as well.
    const struct {
        const char* file;
        const char* kind;
    } cases[] = {
        {"", "1"},
        {"{}", "1"},
        {R"({"alert_sound": "2"})", "2"},
        {R"({"alert_sound": 5})", "5"},
        {R"({"alert_sound": "0"})", "0"},
        {R"({"alert_sound": 0})", "1"},
        {R"({"alert_sound": ""})", "1"},
        {R"({"alert_sound": null})", "1"},
        {R"({"alert_sound": 7})", "1"},
        {R"({"alert_sound": "siren"})", "1"},
        {R"({"alert_sound": 2.5})", "1"},
        {R"({"alert_sound": true})", "1"},
        {"{broken", "1"},
        {"[1, 2]", "1"},
    };
    for (const auto& c : cases) {
        write_net(c.file);
        EXPECT_EQ(till()._alert_kind(), c.kind) << c.file;
    }
    std::filesystem::remove(net_file());
    EXPECT_EQ(till()._alert_kind(), "1") << "no network file";
}

TEST_F(AlertSound, SilencePlaysNothingAndStartsNoThread) {
    write_net(R"({"alert_sound": "0"})");
    // Emptied first, so the zero below counts just what this call scheduled.
    window->scheduled.clear();
    till()._alert_sound();
    // Gives a sound started by mistake the time to show up before the list is found empty.
    loop::wait(100);
    EXPECT_TRUE(fake_sound().played().empty());
    EXPECT_EQ(window->times_scheduled("_alert_wait"), 0);
}

// The player is told to hold its sounds, so both calls return while nothing has finished. Two
// sounds playing at once prove that neither call waited for the other.
TEST_F(AlertSound, TheChosenSoundPlaysWithoutHoldingTheWindow) {
    write_net(R"({"alert_sound": "3"})");
    fake_sound().hold(true);
    till()._alert_sound();  // returns while the sound still plays
    till()._alert_sound();
    EXPECT_TRUE(fake_sound().wait_playing(2));
    EXPECT_TRUE(window->times_scheduled("_alert_wait") >= 1);
    fake_sound().hold(false);
    ASSERT_TRUE(played(2));
    EXPECT_EQ(fake_sound().played()[0], _alert_wav("3"));
    EXPECT_EQ(fake_sound().played()[1], _alert_wav("3"));
}

TEST_F(AlertSound, TheMenuListsTheSoundsWithTheStoredOneSelected) {
    write_net(R"({"alert_sound": 7})");  // no sound of its own: "İki ton"
    const std::string menu = open_menu();
    ASSERT_FALSE(menu.empty());
    EXPECT_EQ(tk({menu, "cget", "-tearoff"}), "0");
    EXPECT_EQ(tk({menu, "index", "end"}), "6");
    EXPECT_EQ(tk({menu, "entrycget", 0, "-label"}), "Mal tapılmayanda səs:");
    EXPECT_EQ(tk({menu, "entrycget", 0, "-state"}), "disabled");
    const std::vector<std::string> labels = {"1. İki ton",  "2. Siren", "3. Üç qısa bip",
                                             "4. Uzun bip", "5. Zəng",  "Səssiz"};
    // Entry 0 is the title, so entry i has the label i - 1.
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(tk({menu, "type", i}), "radiobutton") << i;
        EXPECT_EQ(tk({menu, "entrycget", i, "-label"}), labels[i - 1]) << i;
    }
    // Radio buttons show their choice through a Tcl variable. The stored 7 is no known sound, so
    // the variable holds "1".
    const std::string var = tk({menu, "entrycget", 1, "-variable"});
    EXPECT_EQ(tk({"set", var}), "1");
    // Posted under the bell, holding the grab that closes it on a click elsewhere...
    EXPECT_EQ(tk({"winfo", "ismapped", menu}), "1");
    EXPECT_EQ(tk({"grab", "current"}), menu);
    // ...and no grab is left once a sound is chosen.
    choose(menu, 1);
    EXPECT_EQ(tk({"grab", "current"}), "");
}

TEST_F(AlertSound, AChoiceIsStoredPlayedAndNamed) {
    write_net(R"({"pos_layout": "col", "server": "192.168.1.10"})");
    // The entry's place and the stored key can differ: entry 6 is silence and is stored as "0".
    const struct {
        int entry;
        const char* key;
        const char* flash;
        bool sounds;
    } cases[] = {
        {2, "2", "🔔 Səs: Siren", true},
        {2, "2", "🔔 Səs: Siren", true},  // the selected entry again
        {6, "0", "🔔 Səs: Səssiz", false},
        {5, "5", "🔔 Səs: Zəng", true},
    };
    // Running total for played(): a choice with sound adds 1 and silence adds 0, so the rows
    // expect 1, 2, 2 and 3. The repeated 2 also shows that silence played nothing.
    std::size_t plays = 0;
    for (const auto& c : cases) {
        choose(open_menu(), c.entry);
        const Record cfg = net::load_config();
        EXPECT_EQ(net::cfg_text(cfg, "alert_sound"), c.key) << c.flash;
        EXPECT_EQ(net::cfg_text(cfg, "server"), "192.168.1.10") << "the rest of the file stays";
        plays += c.sounds;
        ASSERT_TRUE(played(plays)) << c.flash;
        if (c.sounds) {
            EXPECT_EQ(fake_sound().played().back(), _alert_wav(c.key)) << c.flash;
        }
        EXPECT_EQ(msg(), c.flash);
        EXPECT_EQ(page()->scan_msg->cget("text_color"), Record(COLOR_EMERALD));
    }
}

// The store step fails here, yet the message names the entry picked. The sound is read from the
// file, which gives no choice, so "1" plays in both halves.
TEST_F(AlertSound, AFileThatCannotBeReadAsSettingsIsNotOverwritten) {
    write_net("{\"server\": \"192.168.1.10\", broken");
    choose(open_menu(), 4);
    EXPECT_EQ(read_net(), "{\"server\": \"192.168.1.10\", broken") << "its server is not lost";
    ASSERT_TRUE(played(1));
    EXPECT_EQ(fake_sound().played()[0], _alert_wav("1")) << "the old choice plays";
    EXPECT_EQ(msg(), "🔔 Səs: Uzun bip");

    // A network file that is no file at all cannot be written either.
    std::filesystem::remove(net_file());
    std::filesystem::create_directory(net_file());
    choose(open_menu(), 2);
    EXPECT_TRUE(std::filesystem::is_directory(net_file()));
    ASSERT_TRUE(played(2));
    EXPECT_EQ(fake_sound().played()[1], _alert_wav("1"));
    EXPECT_EQ(msg(), "🔔 Səs: Siren");
    std::filesystem::remove(net_file());
}

}  // namespace
}  // namespace varokan::app::pos_test
