// The X11 clipboard on a private Xvfb, read back through a second X client (a wish process):
// texts both ways (a large one in pieces), file lists both ways as text/uri-list and the file
// managers' copied-files target, the change counter; then a session with a viewer stub whose
// clipboard texts and files go both ways and whose pasted batch reaches a Tk window by the
// Ctrl+V that XTest types.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "net/remote_help/desk_log.h"
#include "net/remote_help/host_session.h"
#include "net/remote_help/test_pattern_grabber.h"
#include "platform/clipboard.h"
#include "platform/input_injection.h"
#include "platform/virtual_display.h"

namespace varokan::remote_help {
namespace {

// A wish process on `display` that runs Tcl scripts sent on its standard input and answers
// each with one line: the result's UTF-8 bytes in hexadecimal.
class WishClient {
  public:
    explicit WishClient(const std::string& display) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::close(in[1]);
            ::close(out[0]);
            ::setenv("DISPLAY", display.c_str(), 1);
            ::execlp("wish", "wish", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        to_ = in[1];
        from_ = out[0];
    }
    ~WishClient() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(to_);
        ::close(from_);
    }
    // The script's result; "ERR: " and the message when it failed.
    std::string eval(const std::string& script, int ms = 10000) {
        std::string line = "if {[catch {" + script +
                           "} r]} {set r \"ERR: $r\"}; puts [binary encode hex [encoding convertto utf-8 $r]]; "
                           "flush stdout\n";
        if (::write(to_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return "ERR: write";
        std::string hex;
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            size_t nl = buf_.find('\n');
            if (nl != std::string::npos) {
                hex = buf_.substr(0, nl);
                buf_.erase(0, nl + 1);
                break;
            }
            int left = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count());
            pollfd p{from_, POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, left) != 1)
                return "ERR: no answer";
            char chunk[65536];
            ssize_t n = ::read(from_, chunk, sizeof chunk);
            if (n <= 0)
                return "ERR: wish ended";
            buf_.append(chunk, static_cast<size_t>(n));
        }
        std::string out;
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        return out;
    }
    // Waits until `script` gives `want` (the clipboard's owner may answer late).
    std::string eval_until(const std::string& script, const std::string& want, int ms = 5000) {
        std::string got;
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        do {
            got = eval(script);
            if (got == want)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < until);
        return got;
    }

  private:
    int pid_ = -1, to_ = -1, from_ = -1;
    std::string buf_;
};

// A Tcl word of `text` in braces is not safe for every text: the tests pass their texts
// through a variable set from hexadecimal.
std::string tcl_text(const std::string& text) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : text) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return "[encoding convertfrom utf-8 [binary decode hex " + hex + "]]";
}

class DeskClipboardX11 : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        screen_ = new platform::VirtualDisplay;
        if (!screen_->start("800x600x24"))
            return;
        wish_ = new WishClient(screen_->display());
        wish_->eval("proc bytes {list} {set s {}; foreach b $list {append s [format %c $b]}; "
                    "encoding convertfrom utf-8 $s}");
        if (wish_->eval("info tclversion").rfind("8.", 0) != 0) {
            delete wish_;
            wish_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete wish_;
        wish_ = nullptr;
        delete screen_;
        screen_ = nullptr;
    }
    void SetUp() override {
        if (!screen_ || !screen_->running() || !wish_)
            GTEST_SKIP() << "no Xvfb or no wish";
        clipboard_ = platform::make_x11_clipboard(screen_->display());
    }
    // The other program copies `text` (optionally as file URIs as well).
    void other_copies(const std::string& text, const std::string& uris = "") {
        std::string script = "clipboard clear; ";
        if (!uris.empty())
            script += "clipboard append -type text/uri-list -- " + tcl_text(uris) + "; ";
        if (!text.empty())
            script += "clipboard append -- " + tcl_text(text) + "; ";
        script += "set _ ok";
        ASSERT_EQ(wish_->eval(script), "ok");
    }
    // Waits for the change counter to move away from `from`.
    bool changes_from(uint32_t from) {
        for (int i = 0; i < 100; ++i) {
            if (clipboard_->seq() != from)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    static platform::VirtualDisplay* screen_;
    static WishClient* wish_;
    std::shared_ptr<platform::Clipboard> clipboard_;
};

platform::VirtualDisplay* DeskClipboardX11::screen_ = nullptr;
WishClient* DeskClipboardX11::wish_ = nullptr;

// Tk shows a target of a type it does not know as a list of byte values: `bytes` makes text
// of them again.
const char* const kReadText = "clipboard get -type UTF8_STRING";
const char* const kReadUris = "bytes [clipboard get -type text/uri-list]";
const char* const kReadGnome = "bytes [clipboard get -type x-special/gnome-copied-files]";

TEST_F(DeskClipboardX11, TextsGoBothWaysAndTheCounterMovesOnEachCopy) {
    const std::string ours = "Şəki halvası — 12,50 ₼";
    uint32_t before = clipboard_->seq();
    ASSERT_TRUE(clipboard_->set_text(ours));
    uint32_t mine = clipboard_->seq();
    EXPECT_NE(mine, before);
    EXPECT_EQ(wish_->eval_until(kReadText, ours), ours);
    EXPECT_EQ(clipboard_->seq(), mine) << "the own write is counted once";

    other_copies("Gəncə çörəyi");
    ASSERT_TRUE(changes_from(mine));
    EXPECT_EQ(clipboard_->text(), "Gəncə çörəyi");
    EXPECT_TRUE(clipboard_->files().empty());

    // Large texts travel in pieces (INCR) from the other program, and whole to it.
    std::string big;
    for (int i = 0; i < 300000; ++i)
        big += "ə" + std::to_string(i % 10);
    uint32_t now = clipboard_->seq();
    other_copies(big);
    ASSERT_TRUE(changes_from(now));
    std::optional<std::string> read = clipboard_->text();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->size(), big.size());
    EXPECT_TRUE(*read == big);
    ASSERT_TRUE(clipboard_->set_text(big + "!"));
    EXPECT_TRUE(wish_->eval(kReadText) == big + "!");
    EXPECT_EQ(wish_->eval("clipboard get -type STRING"), wish_->eval("string repeat ?0?1?2?3?4?5?6?7?8?9 30000") + "!")
        << "Latin-1 for the old STRING target";
}

TEST_F(DeskClipboardX11, FileListsGoBothWaysAsUriListsAndCopiedFiles) {
    const std::vector<std::filesystem::path> ours = {"/tmp/a b/şəkil.png", "/tmp/Menyu"};
    ASSERT_TRUE(clipboard_->set_files(ours));
    const std::string uris = "file:///tmp/a%20b/%C5%9F%C9%99kil.png\r\nfile:///tmp/Menyu\r\n";
    EXPECT_EQ(wish_->eval_until(kReadUris, uris), uris);
    EXPECT_EQ(wish_->eval(kReadGnome), "copy\nfile:///tmp/a%20b/%C5%9F%C9%99kil.png\nfile:///tmp/Menyu");
    EXPECT_EQ(wish_->eval(kReadText), "/tmp/a b/şəkil.png\n/tmp/Menyu");
    EXPECT_EQ(clipboard_->files(), ours);

    uint32_t mine = clipboard_->seq();
    other_copies("/srv/x y.txt", "# a comment\r\nfile:///srv/x%20y.txt\r\nfile://elsewhere/z\r\nfile:///srv/b\r\n");
    ASSERT_TRUE(changes_from(mine));
    EXPECT_EQ(clipboard_->files(), (std::vector<std::filesystem::path>{"/srv/x y.txt", "/srv/b"}));

    // A plain text afterwards holds no files.
    mine = clipboard_->seq();
    other_copies("yalnız mətn");
    ASSERT_TRUE(changes_from(mine));
    EXPECT_TRUE(clipboard_->files().empty());
    EXPECT_EQ(clipboard_->text(), "yalnız mətn");
}

TEST_F(DeskClipboardX11, AnEmptyClipboardHasNoTextAndNoFiles) {
    ASSERT_EQ(wish_->eval("selection own -selection CLIPBOARD .; selection clear -selection CLIPBOARD; set _ ok"), "ok");
    for (int i = 0; i < 50 && clipboard_->text(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(clipboard_->text(), std::nullopt);
    EXPECT_TRUE(clipboard_->files().empty());
}

// The viewer's frame of `kind`, skipping pictures, statistics and the kinds in `skip`.
Frame desk_next_of(Chan& viewer, char kind, const std::string& skip = "IFES") {
    for (;;) {
        Frame f = viewer.recv();
        if (f.kind == kind)
            return f;
        EXPECT_NE(skip.find(f.kind), std::string::npos) << "unexpected " << f.kind << " " << f.data.substr(0, 80);
    }
}

TEST_F(DeskClipboardX11, ASessionSharesTheClipboardBothWaysAndPastesIntoTheFocusedWindow) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("desk_clip_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Menyu");
    std::ofstream(dir / "qaimə.txt") << "12 ədəd";
    std::ofstream(dir / "Menyu" / "şorba.txt") << "mərci";
    set_desk_log_dir(dir);
    int sv[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
    Chan viewer(std::make_unique<SocketStream>(sv[1], 10000, 10000));
    HostSessionTools tools;
    tools.make_grabber = [] { return std::make_unique<TestPatternGrabber>(); };
    const std::string display = screen_->display();
    tools.make_injector = [display] { return platform::make_x11_injector(display); };
    tools.clipboard = clipboard_;
    tools.clip_seconds = 0.1;
    HostSession session(std::make_unique<Chan>(std::make_unique<SocketStream>(sv[0], 10000, 10000)), "Kassa",
                        nullptr, tools);
    // Stopped and joined on every way out of the test, a failed assertion's too.
    struct Running {
        HostSession& session;
        std::thread thread;
        ~Running() {
            session.stop();
            if (thread.joinable())
                thread.join();
        }
    } running{session, std::thread([&] { session.run(); })};
    desk_next_of(viewer, 'I');

    // The viewer's text lands on this computer's clipboard and does not come back.
    viewer.send('C', "Bakı — 5 ₼");
    EXPECT_EQ(wish_->eval_until(kReadText, "Bakı — 5 ₼"), "Bakı — 5 ₼");
    // A program's copy goes to the viewer.
    other_copies("Sumqayıt");
    EXPECT_EQ(desk_next_of(viewer, 'C').data, "Sumqayıt");

    // Files copied in a file manager are announced and fetched.
    other_copies("", platform::clipboard_uri_list({dir / "qaimə.txt", dir / "Menyu"}));
    nlohmann::json note = nlohmann::json::parse(desk_next_of(viewer, 'L').data);
    EXPECT_EQ(note["n"], 2);
    EXPECT_EQ(note["names"], nlohmann::json::array({"qaimə.txt", "Menyu"}));
    viewer.send('G');
    std::vector<std::string> got;
    for (Frame f = desk_next_of(viewer, 'g'); f.kind != 'k'; f = viewer.recv())
        if (f.kind == 'g')
            got.push_back(nlohmann::json::parse(f.data)["rel"]);
        else if (f.kind == 'h')
            got.push_back(f.data);
    EXPECT_EQ(got, (std::vector<std::string>{"qaimə.txt", "12 ədəd", "Menyu/şorba.txt", "mərci"}));

    // A pasted batch: its file list on the clipboard, then Ctrl+V typed into the window that
    // has the keyboard, which reads the list as a file manager would.
    ASSERT_EQ(wish_->eval("wm geometry . 200x100+10+10; update; focus -force .; update; "
                          "bind . <Control-v> {set ::pasted [bytes [clipboard get -type text/uri-list]]}; "
                          "set ::pasted {}; set _ ok"),
              "ok");
    viewer.send('f', R"({"name": "kağız.txt", "rel": "kağız.txt", "size": 3, "batch": "9", "paste": true})");
    viewer.send('d', "abc");
    viewer.send('e');
    viewer.send('P', R"({"batch": "9", "tops": ["kağız.txt"]})");
    EXPECT_EQ(nlohmann::json::parse(desk_next_of(viewer, 'n').data)["name"], "1 element yapışdırıldı");
    std::filesystem::path pasted = session.paste_root() / "9" / "kağız.txt";
    EXPECT_EQ(wish_->eval_until("update; set ::pasted", platform::clipboard_uri_list({pasted})),
              platform::clipboard_uri_list({pasted}));
    EXPECT_EQ(clipboard_->files(), std::vector<std::filesystem::path>{pasted});
    // With DESK_SHOT_DIR set, the window shows what it pasted and the screen is kept there.
    if (const char* shots = std::getenv("DESK_SHOT_DIR")) {
        wish_->eval("wm geometry . 620x90+10+10; pack [label .pasted -text \"Ctrl+V:\\n$::pasted\" -font {Sans 11} -justify left]; update; set _ ok");
        std::string cmd = "import -display " + screen_->display() + " -window root '" + shots + "/desk_paste.png'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        wish_->eval("destroy .pasted");
    }

    // The own paste is not announced back: the next clipboard frame is the next copy.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    other_copies("son");
    EXPECT_EQ(desk_next_of(viewer, 'C', "IFESn").data, "son");

    // The viewer vanishing without its end frame is a log line.
    viewer.close();
    running.thread.join();
    std::ifstream log(dir / "vrdesk.log");
    std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(text.find("HostSession oxuma: bağlantı kəsildi\n"), std::string::npos) << text;
    set_desk_log_dir({});
    std::filesystem::remove_all(session.paste_root());
    std::filesystem::remove_all(dir);
}

TEST(DeskClipboardUris, ListsAreWrittenAndReadBack) {
    struct Case {
        std::string text;
        std::vector<std::filesystem::path> paths;
    };
    const std::vector<Case> cases = {
        {"file:///a\r\nfile:///b%2Fc\n", {"/a", "/b/c"}},
        {"copy\nfile:///home/u/Sənəd.odt", {"/home/u/Sənəd.odt"}},
        {"cut\nfile://localhost/x%20y", {"/x y"}},
        {"file:/z\r\n\r\n# file:///hidden\r\nhttp://site/q\r\nfile://host/r", {"/z"}},
        {"file:///bad%zz%4", {"/bad%zz%4"}},
        {"file:///nul%00x\nfile:relative", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::clipboard_paths_of_uris(c.text), c.paths) << c.text;
    const std::vector<std::filesystem::path> odd = {"/t/100% #1?&.txt", "/t/ə"};
    EXPECT_EQ(platform::clipboard_uri_list(odd), "file:///t/100%25%20%231%3F%26.txt\r\nfile:///t/%C9%99\r\n");
    EXPECT_EQ(platform::clipboard_paths_of_uris(platform::clipboard_uri_list(odd)), odd);
}

TEST(DeskClipboardMemory, CountsEachWriteAndHandsOutCopies) {
    auto clip = platform::make_memory_clipboard();
    EXPECT_EQ(clip->text(), std::nullopt);
    uint32_t s = clip->seq();
    clip->set_text("a");
    EXPECT_EQ(clip->seq(), s + 1);
    clip->set_files({"/x", "/y"});
    EXPECT_EQ(clip->seq(), s + 2);
    std::vector<std::filesystem::path> got = clip->files();
    got.push_back("/z");
    EXPECT_EQ(clip->files(), (std::vector<std::filesystem::path>{"/x", "/y"}));
    EXPECT_EQ(clip->text(), "/x\n/y");
    clip->set_text("b");
    EXPECT_TRUE(clip->files().empty()) << "a copied text replaces the copied files";
}

}  // namespace
}  // namespace varokan::remote_help
