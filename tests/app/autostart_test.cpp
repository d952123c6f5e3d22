/*
 * Checks that starting the program at login can be switched on, read back and switched off per
 * edition, against real desktop entries in a temporary config folder. A test opens an edition
 * through the fixture, which pairs a fresh store with a switch on the system platform's autostart;
 * the switch changes the entry and records a successful change in the store's audit log. Some
 * tests call the platform functions directly for quoting and folder choice, and the last puts a
 * fake platform under the switch. XDG_CONFIG_HOME is redirected for the fixture's whole life, so
 * the user's own login entries are not touched.
 */
#include "platform/autostart.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "app/desktop/autostart.h"
#include "platform/platform.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "tests/app/fake_platform.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan::app {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class EnvVar {
  public:
    // The old value is copied before the first set, since setenv may invalidate the pointer getenv
    // returned. A variable that was not set leaves old_ empty, and the destructor then unsets it
    // instead of leaving an empty string behind.
    EnvVar(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        set(value);
    }
    ~EnvVar() { set(old_); }
    void set(const std::optional<std::string>& value) {
        if (value)
            setenv(name_, value->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// A file that cannot be opened reads as an empty string, so a test that must tell a missing entry
// from an empty one checks fs::exists as well.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Resolves the /proc link of the running process, here the test binary, which is the program the
// switch is expected to register.
std::string self_exe() { return fs::read_symlink("/proc/self/exe").string(); }

class Autostart : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::init_store_module(true);
        set_data_dir(data.path().string());
    }
    // The switch of the edition `mode` on this computer's autostart, auditing in the
    // edition's store (none for a mode without one).
    AutostartSwitch& open(const std::string& mode) {
        // The old store is released before the next one opens, and emplace then replaces the
        // switch that still pointed to it. A reference from an earlier call must not be used as
        // that earlier edition's switch afterwards.
        store.reset();
        if (APP_TITLES.count(mode)) store = open_store(mode);
        autostart.emplace(mode, *platform::system_platform().autostart, store.get());
        return *autostart;
    }
    fs::path entry(const std::string& file) const { return config.path() / "autostart" / file; }
    // Dereferences the store, so open() must have been called with a mode that has one.
    Texts audit_rows() { return varokan::testing::audit_details(*store, "Avtomatik açılış"); }

    // The order of these members matters: xdg reads config's path while it is being built, so
    // config comes first. Destruction runs backwards: the switch goes before the store it points
    // to, and the variable is restored before the folders go.
    testing::TempDir data, config;
    EnvVar xdg{"XDG_CONFIG_HOME", config.path().string()};
    std::unique_ptr<DataStore> store;
    std::optional<AutostartSwitch> autostart;
};

TEST_F(Autostart, SwitchingOnWritesAnEntryThatStartsTheRunningProgram) {
    AutostartSwitch& w = open("market");
    EXPECT_FALSE(w._autostart_get());
    EXPECT_EQ(w._autostart_cmd(), "\"" + self_exe() + "\"");
    ASSERT_TRUE(w._autostart_set(true));
    EXPECT_TRUE(w._autostart_get());
    EXPECT_EQ(read_file(entry("varokan-market.desktop")),
              "[Desktop Entry]\nType=Application\nName=Varokan Market\nExec=\"" + self_exe() +
                  "\"\nTerminal=false\nX-GNOME-Autostart-enabled=true\n");
    // Twice: still one entry, the same command; each change is audited.
    ASSERT_TRUE(w._autostart_set(true));
    // A default-constructed directory_iterator is the end, so the distance is the number of
    // entries in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(config.path() / "autostart"),
                            fs::directory_iterator()),
              1);
    EXPECT_EQ(audit_rows(), (Texts{"açıq", "açıq"}));

    ASSERT_TRUE(w._autostart_set(false));
    EXPECT_FALSE(fs::exists(entry("varokan-market.desktop")));
    EXPECT_FALSE(w._autostart_get());
    // Switching off what is already off succeeds and is audited as well.
    ASSERT_TRUE(w._autostart_set(false));
    EXPECT_EQ(audit_rows(), (Texts{"açıq", "açıq", "söndürüldü", "söndürüldü"}));
}

TEST_F(Autostart, EachEditionHasAnEntryOfItsOwn) {
    struct Case {
        std::string mode, name, file;
    };
    // The file name follows the displayed name, not the mode: "geyim" is shown as Varokan Ravaz
    // and so gets varokan-ravaz.desktop.
    const std::vector<Case> cases = {{"market", "Varokan Market", "varokan-market.desktop"},
                                     {"restoran", "Varokan Restoran", "varokan-restoran.desktop"},
                                     {"geyim", "Varokan Ravaz", "varokan-ravaz.desktop"},
                                     {"aptek", "Varokan Aptek", "varokan-aptek.desktop"},
                                     {"telefon", "Varokan Telefon", "varokan-telefon.desktop"}};
    // The entries are left in place from round to round, because the checks after the loop need
    // those of market and restoran to exist together.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        AutostartSwitch& w = open(c.mode);
        EXPECT_EQ(w._autostart_name(), c.name);
        ASSERT_TRUE(w._autostart_set(true));
        EXPECT_TRUE(fs::exists(entry(c.file)));
        EXPECT_NE(read_file(entry(c.file)).find("\nName=" + c.name + "\n"), std::string::npos);
    }
    // The restaurant edition switched off leaves the retail edition's entry alone.
    const std::string market = read_file(entry("varokan-market.desktop"));
    ASSERT_TRUE(open("restoran")._autostart_set(false));
    EXPECT_FALSE(autostart->_autostart_get());
    EXPECT_EQ(read_file(entry("varokan-market.desktop")), market);
    EXPECT_TRUE(open("market")._autostart_get());
}

TEST_F(Autostart, AnUnknownEditionIsTheCallersErrorAndChangesNothing) {
    AutostartSwitch& w = open("kitabxana");
    // Reading the name or the state throws for an unknown mode, while a change reports false, so
    // callers have to handle the two differently.
    EXPECT_THROW(w._autostart_name(), std::out_of_range);
    EXPECT_THROW(w._autostart_get(), std::out_of_range);
    EXPECT_FALSE(w._autostart_set(true));
    EXPECT_FALSE(fs::exists(config.path() / "autostart"));
}

TEST_F(Autostart, AnEntryOfTheSameNameCountsUnlessTheSessionWasToldToSkipIt) {
    AutostartSwitch& w = open("market");
    fs::create_directories(config.path() / "autostart");
    struct Case {
        std::string text;
        bool on;
    };
    // Only keys of the [Desktop Entry] group can turn an entry off: Hidden=true in the action
    // group of the fourth case does not count. An empty file has no such key and counts as on.
    const std::vector<Case> cases = {
        {"[Desktop Entry]\nType=Application\nExec=/köhnə/yer/market\n",
         true},  // moved or another copy
        {"[Desktop Entry]\nExec=/opt/market\nHidden=true\n", false},
        {"[Desktop Entry]\nExec=/opt/market\nX-GNOME-Autostart-enabled=false\n", false},
        {"[Desktop Entry]\nExec=/opt/market\n[Desktop Action x]\nHidden=true\n", true},
        {"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the switch reads it; opening it truncates the previous case.
        std::ofstream(entry("varokan-market.desktop"), std::ios::binary) << c.text;
        EXPECT_EQ(w._autostart_get(), c.on);
    }
    // Switching on puts this copy's command in its place.
    ASSERT_TRUE(w._autostart_set(true));
    const std::string text = read_file(entry("varokan-market.desktop"));
    EXPECT_NE(text.find("\nExec=\"" + self_exe() + "\"\n"), std::string::npos);
    EXPECT_EQ(text.find("Hidden"), std::string::npos);
    EXPECT_TRUE(w._autostart_get());
}

TEST_F(Autostart, EveryWordOfTheCommandReachesTheProgramAsItIs) {
    // The quoting of the Exec key: a word in double quotes with '"', '`', '$' and '\'
    // after a backslash, '%' doubled, then each backslash doubled for the string type.
    struct Case {
        std::vector<std::string> argv;
        std::string exec;
    };
    // The raw strings are the exact bytes expected in the file. For a"b the quote first becomes \"
    // and the string type then doubles the backslash, giving \\". A single backslash in the path
    // is escaped to two and then doubled to four.
    const std::vector<Case> cases = {
        {{"/opt/varokan/market"}, R"("/opt/varokan/market")"},
        {{"/opt/Varokan Market/market"}, R"("/opt/Varokan Market/market")"},
        {{"/home/Əli/Masaüstü/market"}, R"("/home/Əli/Masaüstü/market")"},
        {{"/tmp/a\"b"}, R"("/tmp/a\\"b")"},
        {{"/tmp/$(reboot)`id`"}, R"("/tmp/\\$(reboot)\\`id\\`")"},
        {{"/tmp/back\\slash"}, R"("/tmp/back\\\\slash")"},
        {{"/tmp/100%"}, R"("/tmp/100%%")"},
        {{"/tmp/x'; rm -rf ~; '"}, R"("/tmp/x'; rm -rf ~; '")"},
        {{"/opt/market", "--rejim", "a b"}, R"("/opt/market" "--rejim" "a b")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argv[0]);
        EXPECT_EQ(platform::autostart_command(c.argv), c.exec);
    }
    // No words at all, an empty program name and control characters are refused. A line break
    // would end the Exec line and let the rest of the word be read as a key of its own.
    const std::vector<std::vector<std::string>> refused = {
        {}, {""}, {"/opt/a\nb"}, {"/opt/market", "\t"}};
    for (const auto& argv : refused)
        EXPECT_THROW(platform::autostart_command(argv), std::invalid_argument);
    // The refusal has to come before anything is written, so the check below finds no entry.
    EXPECT_THROW(platform::autostart_enable("Varokan Market", {"/opt/a\nExec=/bin/sh"}),
                 std::invalid_argument);
    EXPECT_FALSE(fs::exists(entry("varokan-market.desktop")));
}

TEST_F(Autostart, WithoutAnAbsoluteXdgConfigHomeTheEntryGoesToDotConfig) {
    testing::TempDir home;
    EnvVar home_var("HOME", home.path().string());
    // Unset, empty and relative values must all fall back to .config under HOME, as the XDG base
    // directory rules accept absolute paths only.
    for (const std::optional<std::string>& xdg :
         {std::optional<std::string>(), std::optional<std::string>(""),
          std::optional<std::string>("nisbi/qovluq")}) {
        SCOPED_TRACE(xdg.value_or("(yoxdur)"));
        // Hides the fixture's value for one round and puts it back at the end of the round, before
        // the next value is set.
        EnvVar xdg_var("XDG_CONFIG_HOME", xdg);
        platform::autostart_enable("Varokan Market", {"/opt/market"});
        EXPECT_TRUE(fs::exists(home.path() / ".config" / "autostart" / "varokan-market.desktop"));
        EXPECT_TRUE(platform::autostart_enabled("Varokan Market"));
        platform::autostart_disable("Varokan Market");
        EXPECT_FALSE(fs::exists(home.path() / ".config" / "autostart" / "varokan-market.desktop"));
    }
    // Neither the fixture's folder nor a relative one under the working directory may have been
    // created on the way.
    EXPECT_FALSE(fs::exists(config.path() / "autostart"));
    EXPECT_FALSE(fs::exists("nisbi"));
}

TEST_F(Autostart, AChangeThatFailsReturnsFalseAndIsNotAudited) {
    AutostartSwitch& w = open("market");
    // The autostart folder's place is taken by a file: nothing can be written or removed.
    std::ofstream(config.path() / "autostart") << "fayl";
    EXPECT_FALSE(w._autostart_set(true));
    // Switching off fails here although no entry exists, unlike switching off with a usable
    // folder, which succeeds when there is nothing to remove.
    EXPECT_FALSE(w._autostart_set(false));
    EXPECT_FALSE(w._autostart_get());
    EXPECT_TRUE(audit_rows().empty());
    // Without a store nothing is changed either: the change could not be audited.
    fs::remove(config.path() / "autostart");
    // The blocking file is gone by now, so the missing store is the only reason left for the
    // refusal.
    AutostartSwitch without_store("market", *platform::system_platform().autostart, nullptr);
    EXPECT_FALSE(without_store._autostart_set(true));
    EXPECT_FALSE(fs::exists(config.path() / "autostart"));
}

TEST_F(Autostart, TheSwitchKeepsItsEntryWhereThePlatformSays) {
    // Another platform's way of keeping the entry takes the place of the XDG file.
    testing::FakeAutostart os;
    // Called for the store alone; the switch under test is the next one, which shares that store
    // but writes to the fake.
    open("market");
    AutostartSwitch w("market", os, store.get());
    EXPECT_EQ(w._autostart_cmd(), "/opt/varokan/market");
    ASSERT_TRUE(w._autostart_set(true));
    EXPECT_EQ(os.entries,
              (std::map<std::string, std::string>{{"Varokan Market", "/opt/varokan/market"}}));
    EXPECT_TRUE(w._autostart_get());
    EXPECT_FALSE(fs::exists(config.path() / "autostart"));
    // A change the platform refuses is reported and not audited.
    os.broken = true;
    EXPECT_FALSE(w._autostart_set(false));
    // The refused change leaves the entry in the fake, so the state still reads as on, and the
    // audit log keeps only the row of the successful switch-on.
    EXPECT_TRUE(w._autostart_get());
    EXPECT_EQ(audit_rows(), Texts{"açıq"});
}

}  // namespace
}  // namespace varokan::app
