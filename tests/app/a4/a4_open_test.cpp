// Writing and opening an A4 page: the page lands in a private folder (mode 0700) under a
// fresh name, nothing planted there is followed or overwritten, earlier pages of the same
// name go, the shop's settings fill the header, and failures show the box "A4 çap".
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <chrono>

#include "app/a4/a4_open.h"
#include "app/a4/a4_page_file.h"
#include "platform/browser.h"
#include "store/digest.h"
#include "tests/app/a4/a4_page_reader.h"
#include "tests/app/fake_context.h"
#include "tests/app/fake_platform.h"
#include "tests/store/store_fixture.h"

namespace varokan::app::a4_tests {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

// Read in binary so that the bytes compare exactly. A file that cannot be opened reads as empty
// text, so an expected non-empty content also proves that the file is there.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary that closes at the end of the statement, so the text is on disk before
// the next step looks at it.
void write_file(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

// lstat reports on a link itself and not on what it points to, so a link in place of the page or
// folder cannot pass with its target's mode. The mask keeps the permission bits and drops the file
// type.
unsigned mode_of(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 0777;
}

class A4OpenTest : public testing::StoreTest {
  protected:
    // The base set-up and open() come first, because the context takes the store's pointer from
    // them. The root is created but the folder for pages is only named, so each test decides what
    // stands there before the first opening.
    void SetUp() override {
        StoreTest::SetUp();
        open();
        ctx.store = store.get();
        ctx.platform_parts = fake.bundle();
        root = dir.path() / "run";
        fs::create_directories(root);
        folder = root / A4_FOLDER_NAME;
    }
    A4Request request(const std::string& fname = "sened") {
        A4Request r;
        r.title = "SİYAHI";
        r.headers = {"Ad", "Say"};
        r.rows = {{"Un", "2"}};
        r.signs = {"İmza:"};
        r.fname = fname;
        // With printing off the page must hold no print call, which the first test looks for.
        r.auto_print = false;
        return r;
    }
    // The pages the browser was handed.
    const std::vector<std::string>& pages() const { return fake.browser.pages; }
    const std::vector<std::string>& messages() const { return ctx.fake_dialogs.messages; }

    testing::FakeContext ctx;
    testing::FakePlatform fake;
    fs::path root, folder;
};

TEST_F(A4OpenTest, WritesAFreshPageIntoAPrivateFolderAndOpensIt) {
    // The same request twice must give two different names, so that the second page never lands on
    // the first.
    _a4_open(ctx, request(), root.string());
    _a4_open(ctx, request(), root.string());
    // The first message is read only if the check fails, when there is one; on success the
    // streamed part is not evaluated.
    EXPECT_TRUE(messages().empty()) << messages().front();
    ASSERT_EQ(pages().size(), 2u);
    EXPECT_NE(pages()[0], pages()[1]);
    EXPECT_EQ(mode_of(folder), 0700u);
    for (const std::string& page : pages()) {
        const fs::path p(page);
        EXPECT_EQ(p.parent_path(), folder);
        // Only the start of the name is fixed, since the rest differs with each page.
        EXPECT_EQ(p.filename().string().rfind("varokan_sened_", 0), 0u) << page;
        EXPECT_EQ(p.extension(), ".html");
        EXPECT_EQ(mode_of(p), 0600u);
        const std::string html = read_file(p);
        EXPECT_EQ(testing::a4_texts(html, "items"), (Rows{{"Ad", "Say"}, {"Un", "2"}}));
        EXPECT_EQ(html.find("window.print"), std::string::npos);
    }
}

TEST_F(A4OpenTest, MissingFoldersAreMadePrivateAndAWideFolderIsNarrowed) {
    const fs::path deep = dir.path() / "cache" / "deeper";
    // Neither "cache" nor "deeper" exists yet. The missing parent must come out as 0700 too, not
    // just the last folder.
    _a4_open(ctx, request(), deep.string());
    EXPECT_EQ(mode_of(deep / A4_FOLDER_NAME), 0700u);
    EXPECT_EQ(mode_of(deep), 0700u);
    fs::create_directories(folder);
    // The folder is opened to everyone, 0777, before the call, which must bring it back to 0700
    // and still open the page.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all);
    _a4_open(ctx, request(), root.string());
    EXPECT_EQ(mode_of(folder), 0700u);
    EXPECT_EQ(pages().size(), 2u);
}

TEST_F(A4OpenTest, TheFileNamePartCannotLeaveTheFolder) {
    // Each byte outside the permitted ones becomes an underscore: "../../" gives six, and "ç"
    // gives two because it is two bytes in UTF-8. An empty name gets a default, so the file name
    // always has this part.
    const std::pair<std::string, std::string> cases[] = {
        {"texnoloji_kart_ab12", "texnoloji_kart_ab12"},
        {"../../etc/x", "______etc_x"},
        {"a b/ç", "a_b___"},
        {"", "sened"},
    };
    for (const auto& [given, safe] : cases) EXPECT_EQ(a4_safe_name(given), safe) << given;
    _a4_open(ctx, request("../../x"), root.string());
    ASSERT_EQ(pages().size(), 1u);
    EXPECT_EQ(fs::path(pages()[0]).parent_path(), folder);
    EXPECT_EQ(fs::path(pages()[0]).filename().string().rfind("varokan_" + std::string("______x_"), 0), 0u);
}

TEST_F(A4OpenTest, AFolderLinkPlantedByOthersIsRefused) {
    const fs::path elsewhere = dir.path() / "elsewhere";
    fs::create_directories(elsewhere);
    // The link stands at the very path of the folder, so following it would put the page into
    // "elsewhere". That folder must stay empty and the browser must get nothing.
    fs::create_directory_symlink(elsewhere, folder);
    _a4_open(ctx, request(), root.string());
    EXPECT_TRUE(pages().empty());
    EXPECT_TRUE(fs::is_empty(elsewhere));
    ASSERT_EQ(messages().size(), 1u);
    // Only the kind of box, its title and the first line are fixed; the reason after the line
    // break may vary.
    EXPECT_EQ(messages()[0].rfind("error|A4 çap|Sənədi açmaq alınmadı:\n", 0), 0u) << messages()[0];
}

TEST_F(A4OpenTest, NothingAtTheNameIsFollowedOrOverwritten) {
    _a4_open(ctx, request(), root.string());  // makes the folder
    const fs::path target = dir.path() / "victim.txt";
    write_file(target, "keep");
    // Opening this name for writing in the usual way would follow the link and replace the text of
    // the target.
    fs::create_symlink(target, folder / "varokan_link.html");
    EXPECT_THROW(create_page_file(folder.string(), "varokan_link.html", "<p>x</p>"),
                 std::runtime_error);
    EXPECT_EQ(read_file(target), "keep");
    // The link must still be there: refusing is not the same as removing it and putting a page in
    // its place.
    EXPECT_TRUE(fs::is_symlink(folder / "varokan_link.html"));
    write_file(folder / "varokan_file.html", "old");
    EXPECT_THROW(create_page_file(folder.string(), "varokan_file.html", "<p>x</p>"),
                 std::runtime_error);
    EXPECT_EQ(read_file(folder / "varokan_file.html"), "old");
    // A free name in the same folder works, so the two refusals above came from what stood at the
    // names and not from the folder.
    create_page_file(folder.string(), "varokan_new.html", "<p>x</p>");
    EXPECT_EQ(read_file(folder / "varokan_new.html"), "<p>x</p>");
    EXPECT_EQ(mode_of(folder / "varokan_new.html"), 0600u);
}

TEST_F(A4OpenTest, EarlierPagesOfTheSameNameGoOnceOld) {
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all);
    const fs::path old_same = folder / "varokan_sened_0123456789abcdef.html";
    const fs::path fresh_same = folder / "varokan_sened_fedcba9876543210.html";
    // This name also begins with "varokan_sened_" but belongs to a document named "sened_x".
    // Matching by that beginning alone would delete another document's page.
    const fs::path old_other = folder / "varokan_sened_x_0123456789abcdef.html";
    const fs::path foreign = folder / "notes.txt";
    for (const fs::path& p : {old_same, fresh_same, old_other, foreign}) write_file(p, "x");
    const auto long_ago = fs::file_time_type::clock::now() - std::chrono::seconds(A4_KEEP_SEC * 3);
    // The times are set after the writing, which would itself make the files new again. fresh_same
    // is left out and keeps the present time, so age is the only thing that sets it apart from
    // old_same.
    for (const fs::path& p : {old_same, old_other, foreign}) fs::last_write_time(p, long_ago);
    _a4_open(ctx, request(), root.string());
    EXPECT_FALSE(fs::exists(old_same));
    EXPECT_TRUE(fs::exists(fresh_same));  // perhaps still loading in the browser
    EXPECT_TRUE(fs::exists(old_other));
    EXPECT_TRUE(fs::exists(foreign));
    ASSERT_EQ(pages().size(), 1u);
    EXPECT_TRUE(fs::exists(pages()[0]));
}

TEST_F(A4OpenTest, AFailedOpeningShowsTheErrorBox) {
    fake.browser.refuse_pages = true;
    // The bundle from SetUp was made before the browser was told to refuse, so a new one is taken.
    ctx.platform_parts = fake.bundle();
    _a4_open(ctx, request(), root.string());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].rfind("error|A4 çap|Sənədi açmaq alınmadı:\n", 0), 0u) << messages()[0];
}

TEST_F(A4OpenTest, TheShopSettingsFillTheHeader) {
    store->set_meta("business_name", "Dadlı <Künc>");
    store->set_meta("business_voen", "1234567891");
    store->set_meta("a4_style", R"({"signs": false})");
    // The first byte lies outside ASCII, so the logo comes back whole only if the base64 text is
    // decoded to raw bytes.
    const std::string png = "\x89PNG\r\n";
    store->set_meta("logo_png", base64_encode(png));
    // The logo is stored, yet "0" here must leave it out of the page's data.
    store->set_meta("logo_a4", "0");
    A4Shop shop = a4_shop(ctx);
    EXPECT_EQ(shop.name, "Dadlı <Künc>");
    EXPECT_EQ(shop.voen, "1234567891");
    EXPECT_FALSE(truth_of(shop.style["signs"]));
    EXPECT_TRUE(shop.logo_png.empty());
    EXPECT_FALSE(shop.version.empty());
    // The time changes with every run, so only its length is compared, against a sample in the
    // same format.
    EXPECT_EQ(shop.printed_at.size(), std::string("05.03.2026 14:07").size());
    store->set_meta("logo_a4", "1");
    // A style that does not parse must not stop the printing: the result equals the style of an
    // empty setting.
    store->set_meta("a4_style", "not json");
    shop = a4_shop(ctx);
    EXPECT_EQ(shop.logo_png, png);
    EXPECT_EQ(shop.style, a4_style(""));  // the defaults, signatures on
    store->set_meta("a4_style", R"({"signs": true, "family": "Verdana"})");

    _a4_open(ctx, request(), root.string());
    ASSERT_EQ(pages().size(), 1u);
    const std::string html = read_file(pages()[0]);
    // The name is escaped only when the page is written; a4_shop above returns it as stored.
    EXPECT_NE(html.find("<h1>Dadlı &lt;Künc&gt;</h1>"), std::string::npos);
    EXPECT_NE(html.find("\"Verdana\", Arial"), std::string::npos);
    EXPECT_NE(html.find("data:image/png;base64,"), std::string::npos);
    EXPECT_EQ(testing::a4_signs(html), (std::vector<std::string>{"İmza:"}));
}

// The environment variables of a test, each given a value or unset (none), put back as
// they were at the end.
class EnvScope {
  public:
    void set(const std::string& name, const std::optional<std::string>& value) {
        // Only the first change of a variable records its old value. Recording again on a later
        // set would keep a value of the test and put that back at the end.
        if (!kept_.count(name)) {
            const char* old = std::getenv(name.c_str());
            // The text is copied at once, because setenv may invalidate the pointer from getenv.
            // None is kept for a variable that was not set, so it can be unset again.
            kept_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        put(name, value);
    }
    ~EnvScope() {
        for (const auto& [name, value] : kept_) put(name, value);
    }

  private:
    static void put(const std::string& name, const std::optional<std::string>& value) {
        // The last argument makes setenv replace a present value; none removes the variable, which
        // differs from setting it to empty text.
        value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }
    std::map<std::string, std::optional<std::string>> kept_;
};

TEST(A4PagesRoot, TheRuntimeFolderFirstThenTheCache) {
    testing::TempDir dir;
    const std::string run = dir.file("run"), cache = dir.file("cache"), home = dir.file("home");
    // Only the runtime folder is created. The cache and home folders are not, so the cases also
    // show that the cache path is returned without having to exist.
    fs::create_directories(run);
    using Env = std::optional<std::string>;
    // The runtime folder counts only if it exists and its path is absolute; otherwise the cache
    // folder is taken. A cache path that is relative or unset gives way to ".cache" under HOME.
    const struct {
        Env runtime, cache_home;
        std::string root;
    } cases[] = {
        {run, cache, run},
        {dir.file("missing"), cache, cache},
        {"relative/run", cache, cache},
        {std::nullopt, cache, cache},
        {std::nullopt, "relative/cache", home + "/.cache"},
        {std::nullopt, std::nullopt, home + "/.cache"},
    };
    EnvScope env;
    env.set("HOME", home);
    for (const auto& c : cases) {
        env.set("XDG_RUNTIME_DIR", c.runtime);
        env.set("XDG_CACHE_HOME", c.cache_home);
        EXPECT_EQ(a4_pages_root(), c.root) << c.runtime.value_or("-") << " " << c.cache_home.value_or("-");
    }
}

TEST(A4LocalPage, FileUrlsEncodeThePath) {
    // "#" and "?" must be encoded, or a browser would read the rest of the path as a fragment or a
    // query. Letters outside ASCII are encoded byte by byte, so "ç" becomes %C3%A7. A path that is
    // not absolute gives no URL.
    const std::pair<std::string, std::string> cases[] = {
        {"/run/user/1000/varokan-a4/varokan_sened_ab.html",
         "file:///run/user/1000/varokan-a4/varokan_sened_ab.html"},
        {"/home/a b/#x?.html", "file:///home/a%20b/%23x%3F.html"},
        {"/tmp/ç", "file:///tmp/%C3%A7"},
        {"relative/page.html", ""},
        {"", ""},
    };
    for (const auto& [path, url] : cases) EXPECT_EQ(platform::file_url(path), url) << path;
}

TEST(A4LocalPage, OnlyARealFileGivenByItsFullPathIsOpened) {
    testing::TempDir dir;
    const fs::path page = dir.path() / "p.html";
    std::ofstream(page) << "x";
    fs::create_symlink(page, dir.path() / "link.html");
    // The link points to a real page and is still refused, like the folder, the bare name and the
    // missing file.
    for (const std::string& path : {std::string("p.html"), dir.path().string(),
                                    (dir.path() / "link.html").string(),
                                    (dir.path() / "missing.html").string()})
        EXPECT_FALSE(platform::open_local_page(path)) << path;
}

// The opener's outcome is watched: an xdg-open that ends with an error (as it does on a
// computer with no program for the page) fails the opening, one that ends well opens it.
// A stand-in xdg-open on the search path plays each part.
TEST(A4LocalPage, TheOpenersOutcomeIsWatched) {
    testing::TempDir dir;
    const fs::path page = dir.path() / "p.html";
    std::ofstream(page) << "x";
    const fs::path bin = dir.path() / "bin";
    fs::create_directories(bin);
    const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The search path holds this folder alone, so no opener installed on the computer can be
    // started. The scripts name /bin/sh in full and still run.
    setenv("PATH", bin.c_str(), 1);
    using State = platform::PageOpening::State;
    const struct {
        const char* what;
        const char* script;  // none: no opener on the path
        State state;
    } cases[] = {
        {"no method for the page", "#!/bin/sh\nexit 3\n", State::Failed},
        {"the page opened", "#!/bin/sh\nexit 0\n", State::Opened},
        {"no opener at all", nullptr, State::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case's script goes first; otherwise the last case, which has none, would
        // find the old opener.
        fs::remove(bin / "xdg-open");
        if (c.script) {
            // The stream closes at the end of the statement, before the script is started: Linux
            // refuses to run a file that is still open for writing.
            std::ofstream(bin / "xdg-open") << c.script;
            fs::permissions(bin / "xdg-open", fs::perms::owner_all);
        }
        const auto opening = platform::open_local_page_watched(page.string());
        // The outcome arrives later, so it is polled for up to 500 × 10 ms = 5 seconds, ending as
        // soon as it is known. An opener still working after that fails the comparison below.
        for (int i = 0; i < 500 && opening->state() == State::Working; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(opening->state(), c.state);
    }
    // A page that is missing is reported as failed at once, so no waiting is needed here.
    EXPECT_EQ(platform::open_local_page_watched((dir.path() / "missing.html").string())->state(), State::Failed);
    // The search path belongs to the whole process, so the tests that follow need it put back.
    setenv("PATH", old_path.c_str(), 1);
}

}  // namespace
}  // namespace varokan::app::a4_tests
