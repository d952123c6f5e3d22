// Saving a file support attached to a chat message from a stand-in chat window: the dialog
// offered in the user's download folder under a free name, the download from the fake chat
// service on a worker, the status line, and the question whose yes opens the file, or its
// folder for a program, through the desktop's opener (a fake xdg-open on PATH that notes
// its argument).
#include "app/support_chat/chat_file_save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/look/colors.h"
#include "net/chat_download.h"
#include "platform/browser.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/support_chat/fake_chat_site.h"
#include "tests/app/views_window.h"
#include "tests/app/window_fixture.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

namespace fs = std::filesystem;
using Base = varokan::testing::ShellFixture<varokan::testing::ViewsWindow>;

// Binary mode gives the bytes back unchanged. A file that can't be opened reads as an empty
// string, so a comparison with expected text fails instead of throwing.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sets an environment variable for the test's lifetime.
class EnvSet {
  public:
    // Keeps only the pointer to the name, so the name must outlive the object; the tests pass
    // string literals. The value is copied by setenv and may be a temporary.
    EnvSet(const char* name, const std::string& value) : name_(name) {
        // The old value is copied before setenv, which may invalidate what getenv returned. had_
        // tells a variable that was set but empty from one that was not set, so the destructor can
        // restore each as it was.
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvSet() {
        if (had_) ::setenv(name_, old_.c_str(), 1);
        else ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

class ChatFileSaveTest : public Base {
  protected:
    ChatFileSaveTest() : Base("900x600") {}
    void SetUp() override {
        Base::SetUp();
        site.use();
        dialogs = &varokan::testing::install_fake_dialogs(*window);
        // The folder name has letters outside ASCII, so each path built from it also checks that
        // such names survive user-dirs.dirs, the dialog and the file URL.
        downloads = dir.path() / "Yükləmələr";
        fs::create_directories(downloads);
        fs::create_directories(dir.path() / "config");
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before the flow can read it.
        std::ofstream(dir.path() / "config" / "user-dirs.dirs")
            << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOWNLOAD_DIR=\"" << downloads.string() << "\"\n";
        // Points the lookup of the download folder at the test's own user-dirs.dirs, so a run
        // doesn't depend on the settings of whoever starts it or write into their folders.
        config_env = std::make_unique<EnvSet>("XDG_CONFIG_HOME", (dir.path() / "config").string());
        // The desktop's opener: notes its one argument.
        fs::create_directories(dir.path() / "bin");
        opened_file = dir.path() / "opened.txt";
        const fs::path opener = dir.path() / "bin" / "xdg-open";
        // Appends one line for each call, so the number of lines is the number of times something
        // was opened. The stream is closed again before the script can be run; Linux refuses to
        // execute a file still open for writing.
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened_file.string() << "'\n";
        ::chmod(opener.c_str(), 0755);
        const char* path = std::getenv("PATH");
        // The fake's folder goes first, so it is found before an installed xdg-open, while the
        // rest of PATH stays usable. An unset PATH adds an empty tail instead of building a string
        // from null.
        path_env = std::make_unique<EnvSet>("PATH", (dir.path() / "bin").string() + ":" + (path ? path : ""));
        chat = window->make<ui::Toplevel>(Record{{"fg_color", window->look()._bg()}});
        chat->title("Varokan dəstək");
        status_line = chat->make<ui::Label>(Record{{"text", "hazır"}, {"text_color", window->look()._muted()}});
        status_line->pack(Record{{"padx", 20}, {"pady", 20}});
        loop::settle();
    }
    // Without the resets both variables would keep the test's values through the base's teardown,
    // since the members are destroyed only with the fixture.
    void TearDown() override {
        path_env.reset();
        config_env.reset();
        Base::TearDown();
    }

    // Builds a new host for each call, but its hooks capture this and share the fixture's state.
    // cancel and chat_alive are read when a hook runs, so a test can change them while a download
    // is under way. The fixture has to outlive the flow it started.
    ChatFileSaveHost host() {
        ChatFileSaveHost h;
        h.parent = chat;
        h.look = &window->look();
        h.dialogs = &window->dialogs();
        // Only the text is recorded; the tests read the colour from the label, which holds that of
        // the last report.
        h.status = [this](const std::string& text, const std::string& color) {
            statuses.push_back(text);
            status_line->configure(Record{{"text", text}, {"text_color", color}});
        };
        h.schedule = [this](int ms, std::function<void()> fn) { window->after(ms, std::move(fn)); };
        // Answers from a flag and does not look at the widget, so a test that destroys the chat
        // window must clear chat_alive itself.
        h.window_alive = [this] { return chat_alive; };
        // Stands for the save dialog: it keeps the request for the test, then either cancels,
        // shown by an empty path, or accepts the offered folder and name unchanged.
        h.ask_save = [this](const ui::FileDialog& d) {
            asked.push_back(d);
            return cancel ? std::string() : (fs::path(d.initialdir) / d.initialfile).string();
        };
        return h;
    }
    // Presses the file button of a message of support with `name` and `bytes`; waits until
    // the status line shows the outcome.
    void download(const std::string& name, const std::string& bytes) {
        site.support_says("Fayl göndərdim", name, bytes);  // the site numbers its messages 1, 2, …
        // The id has to match the number the site just gave the message. Both start at 1 and
        // advance together only while download() is the one adding messages in a test.
        Record m{{"id", next_id++}, {"file", {{"name", name}}}};
        // Cleared so that the wait below counts this download's reports alone, also when a test
        // downloads several files in a row.
        statuses.clear();
        chat_file_save(host(), m, chat_service_fetch("market", std::string(43, 't')));
        // The first report says the download began, the second gives its outcome. The result of
        // the wait is not checked here; after a timeout the callers' own expectations on statuses
        // or files fail.
        run_until([&] { return statuses.size() >= 2; }, 30000);
    }
    // The opener is a separate process, so its note may come a little after the question is
    // answered. If nothing is opened, the wait runs out and the list is empty.
    std::vector<std::string> opened() {
        run_until([&] { return fs::exists(opened_file); }, 3000, 10);
        std::vector<std::string> lines;
        std::ifstream in(opened_file);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    varokan::testing_chat::FakeChatSite site;
    varokan::testing::FakeDialogs* dialogs = nullptr;
    fs::path downloads, opened_file;
    std::unique_ptr<EnvSet> config_env, path_env;
    ui::Toplevel* chat = nullptr;
    ui::Label* status_line = nullptr;
    std::vector<std::string> statuses;
    std::vector<ui::FileDialog> asked;
    bool cancel = false, chat_alive = true;
    int64_t next_id = 1;
};

TEST_F(ChatFileSaveTest, TheDialogOffersTheDownloadFolderAndAFreeNameWithItsType) {
    // Takes the plain name, so the first case must be offered "hesabat (2).pdf".
    std::ofstream(downloads / "hesabat.pdf") << "köhnə";
    struct Case {
        std::string name, file, ext, label;
        std::vector<std::string> patterns;
    } cases[] = {
        {"..\\..\\Windows\\hesabat.pdf", "hesabat (2).pdf", ".pdf", ".pdf faylı", {".pdf"}},
        {"README", "README", "", "Fayl", {}},
        {".profile", ".profile", "", "Fayl", {}},
    };
    for (const Case& c : cases) {
        // Cuts the sender's path down to the bare name. Without a backslash find_last_of gives
        // npos, and npos + 1 wraps to 0, so "README" is passed whole.
        const ui::FileDialog d = chat_save_dialog(chat, c.name.substr(c.name.find_last_of('\\') + 1), downloads.string());
        EXPECT_EQ(d.title, "Faylı saxla");
        EXPECT_EQ(d.initialdir, downloads.string());
        EXPECT_EQ(d.initialfile, c.file) << c.name;
        // "README" has no extension, and the leading dot of ".profile" does not start one, so both
        // get an empty default extension and the general label without patterns.
        EXPECT_EQ(d.defaultextension, c.ext) << c.name;
        ASSERT_EQ(d.filetypes.size(), 1u);
        EXPECT_EQ(d.filetypes[0].label, c.label);
        EXPECT_EQ(d.filetypes[0].patterns, c.patterns);
    }
    // Without a folder of its own the flow opens the one user-dirs.dirs names, else
    // ~/Downloads, else home.
    cancel = true;
    // With cancel set the flow ends at the dialog, so asked shows the folder it chose and no
    // download starts.
    chat_file_save(host(), Record{{"id", 1}, {"file", {{"name", "a.txt"}}}}, chat_service_fetch("market", "t"));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].initialdir, downloads.string());
    EXPECT_EQ(asked[0].parent, chat);
    // The folder user-dirs.dirs names is now gone although the entry remains, which makes the flow
    // fall back to ~/Downloads.
    fs::remove_all(downloads);
    // Moves home into the test's folder, so the fallbacks are looked up and created there. It
    // lasts until the end of the test.
    const EnvSet home("HOME", dir.path().string());
    fs::create_directories(dir.path() / "Downloads");
    chat_file_save(host(), Record{{"id", 1}, {"file", {{"name", "a.txt"}}}}, chat_service_fetch("market", "t"));
    EXPECT_EQ(asked.back().initialdir, (dir.path() / "Downloads").string());
    fs::remove_all(dir.path() / "Downloads");
    chat_file_save(host(), Record{{"id", 1}, {"file", {{"name", "a.txt"}}}}, chat_service_fetch("market", "t"));
    EXPECT_EQ(asked.back().initialdir, dir.path().string());
    // A cancelled dialog sends nothing and leaves the status line as it was.
    EXPECT_TRUE(site.hits_of("file").empty());
    EXPECT_TRUE(statuses.empty());
    EXPECT_EQ(text_of(status_line->cget("text")), "hazır");
}

TEST_F(ChatFileSaveTest, ADownloadedFileIsSavedReportedAndOpenedOnYes) {
    dialogs->answers = {true};
    download("hesabat.pdf", "%PDF-1.4 hesabat");
    const fs::path saved = downloads / "hesabat.pdf";
    ASSERT_EQ(statuses, (std::vector<std::string>{"Yüklənir: hesabat.pdf…", "✓ Saxlanıldı: " + saved.string()}));
    EXPECT_EQ(text_of(status_line->cget("text_color")), COLOR_EMERALD);
    EXPECT_EQ(read_file(saved), "%PDF-1.4 hesabat");
    // A file with this suffix left in the folder would mean that an unfinished download stayed
    // beside the saved one.
    EXPECT_FALSE(fs::exists(saved.string() + ".yuklenir"));
    const std::vector<varokan::testing_chat::ChatHit> hits = site.hits_of("file");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].request["id"], 1);
    EXPECT_EQ(hits[0].request["token"], std::string(43, 't'));
    // Unlike the requests of ChatService, which add the shop's name, the request for a file goes
    // without it.
    EXPECT_FALSE(hits[0].request.contains("shop"));
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_EQ(dialogs->questions[0], "Fayl|hesabat.pdf yükləndi.\n\nİndi açılsın?");
    // The opener gets a file URL, not a plain path, and one line shows it was called once.
    EXPECT_EQ(opened(), (std::vector<std::string>{platform::file_url(saved.string())}));
    loop::screenshot("chat_file_saved", chat->path());
}

TEST_F(ChatFileSaveTest, ATakenNameIsKeptAndTheNewFileGetsTheNextNumber) {
    std::ofstream(downloads / "qiymət.xlsx") << "köhnə";
    dialogs->answers = {false};
    download("qiymət.xlsx", "yeni");
    EXPECT_EQ(read_file(downloads / "qiymət.xlsx"), "köhnə");
    EXPECT_EQ(read_file(downloads / "qiymət (2).xlsx"), "yeni");
    // No: the file stays saved and is not opened.
    EXPECT_EQ(dialogs->questions.size(), 1u);
    EXPECT_FALSE(fs::exists(opened_file));
}

TEST_F(ChatFileSaveTest, AProgramOrScriptOpensItsFolderNeverItself) {
    for (const std::string name : {"qur.sh", "Kömək.desktop", "setup.exe"}) {
        // Removes the note of the round before; otherwise opened() would return at once with the
        // old line, and the new one would be a second entry.
        fs::remove(opened_file);
        dialogs->answers = {true};
        download(name, "#!/bin/sh\necho salam\n");
        ASSERT_TRUE(fs::exists(downloads / name)) << name;
        // The answer is yes in each round, yet the URL is that of the folder, so the saved script
        // or program is not handed to the opener.
        EXPECT_EQ(opened(), (std::vector<std::string>{platform::file_url(downloads.string())})) << name;
    }
}

TEST_F(ChatFileSaveTest, ABodyOverSixtyMebibytesIsRefusedAndNothingIsWritten) {
    // One byte over the limit, the smallest body that must be refused.
    download("video.mp4", std::string(net::CHAT_FILE_MAX + 1, 'v'));
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_EQ(statuses[1], "✗ Fayl 60 MB-dan böyükdür — saxlanılmadı.");
    EXPECT_EQ(text_of(status_line->cget("text_color")), COLOR_RED);
    // An empty folder rules out both the finished file and a partial one under another name.
    EXPECT_TRUE(fs::is_empty(downloads));
    EXPECT_TRUE(dialogs->questions.empty());
    loop::screenshot("chat_file_too_big", chat->path());
}

TEST_F(ChatFileSaveTest, AServiceErrorShowsInRedAndWritesNothing) {
    // The status is 200, so the failure can be told only from the JSON body, whose error text then
    // becomes the status line.
    site.raw(200, R"({"error": "Fayl silinib"})", "application/json; charset=utf-8");
    chat_file_save(host(), Record{{"id", 4}, {"file", {{"name", "a.pdf"}}}}, chat_service_fetch("market", "t"));
    ASSERT_TRUE(run_until([&] { return statuses.size() >= 2; }, 30000));
    EXPECT_EQ(statuses[1], "✗ Fayl silinib");
    EXPECT_EQ(text_of(status_line->cget("text_color")), COLOR_RED);
    EXPECT_TRUE(fs::is_empty(downloads));
    EXPECT_TRUE(dialogs->questions.empty());
}

TEST_F(ChatFileSaveTest, AClosedChatWindowGetsNoReportButTheFileIsSaved) {
    site.support_says("Fayl", "a.txt", "mətn");
    chat_file_save(host(), Record{{"id", 1}, {"file", {{"name", "a.txt"}}}}, chat_service_fetch("market", "t"));
    // Set before destroy(), because from then on the status hook would write to a label that is
    // gone. The event loop has not run since the start, so the window closes before the outcome
    // can be reported.
    chat_alive = false;
    chat->destroy();
    ASSERT_TRUE(run_until([&] { return fs::exists(downloads / "a.txt"); }, 30000));
    // The file may appear before the poll that notices it. Two poll intervals give a wrong report
    // the time to show up.
    loop::run_for(2 * CHAT_FILE_POLL_MS);
    EXPECT_EQ(statuses, (std::vector<std::string>{"Yüklənir: a.txt…"}));
    EXPECT_TRUE(dialogs->questions.empty());
}

}  // namespace
}  // namespace varokan::app
