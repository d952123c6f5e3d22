// The update window on the main window, against a release site on 127.0.0.1 over TLS that
// serves a release signed with a test key, and a fake pkexec that records its command.
#include "app/screens/update/update_window.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>

#include "app/look/colors.h"
#include "app/screens/update/update_installation.h"
#include "store/data_store.h"
#include "store/digest.h"
#include "store/editions.h"
#include "store/installation.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_net.h"
#include "tests/app/views_window.h"
#include "tests/app/widget_walk.h"
#include "tests/app/window_fixture.h"
#include "tests/net/test_web_servers.h"
#include "tests/store/store_rows.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/progress_bar.h"
#include "ui/tcl.h"
#include "ui/window_exists.h"
#include "update/ed25519.h"
#include "update/release_check.h"

namespace varokan::app::update_window_test {

namespace fs = std::filesystem;
using nlohmann::json;

// The one test key: sign() signs with it and SetUp installs the public key derived from it, so
// both sides must keep using it or every release would be refused.
const std::string SECRET(32, '\x5a');
// Goes into the signed message, the package's control file, the release record and the expected
// file name, here Varokan_market_9.1.deb, so these have to agree.
const std::string VERSION = "9.1";

// The release endpoint and the package, over TLS under the test authority. The reply is made
// by `reply`; the package comes whole, or slowly in blocks while `slow` is set.
class ReleaseSite {
  public:
    // Binds first, then starts the listening thread, and returns only once the server reports that
    // it is running. base() therefore has its real port, and the destructor has a running server
    // to stop.
    ReleaseSite() {
        const varokan::testing::TestCa& ca = varokan::testing::test_ca();
        server_ = std::make_unique<httplib::SSLServer>(ca.server_cert.c_str(), ca.server_key.c_str());
        server_->Post("/admin/update.php", [this](const httplib::Request&, httplib::Response& res) {
            // Counted on a server thread and read by the test on its own, hence atomic. A test
            // that expects no request at all compares it with 0.
            ++asked;
            // sign() replaces `reply` under the same mutex, so a request sees either the old reply
            // or the new one, not a half-written one.
            std::lock_guard<std::mutex> lock(m_);
            res.set_content(reply.dump(), "application/json");
        });
        server_->Get("/pkg.deb", [this](const httplib::Request&, httplib::Response& res) {
            if (!slow) {
                std::lock_guard<std::mutex> lock(m_);
                res.set_content(package, "application/octet-stream");
                return;
            }
            // Chunked sending carries no total length, and the provider has no end of its own. The
            // size in the signed reply is thus the only total the client gets.
            res.set_chunked_content_provider("application/octet-stream",
                                             [this](size_t, httplib::DataSink& sink) {
                // One block of 64 KiB every 40 ms: the 50 MB the tests announce would be 800
                // blocks, at least 32 seconds, so a test has time to act in the middle of the
                // download.
                static const std::string block(64 * 1024, 'z');
                // Returning false breaks off the transfer. Without it a worker could keep sending
                // while the destructor waits for the server to end.
                if (stopping_) return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(40));
                return sink.write(block.data(), block.size());
            });
        });
        // The system picks a free port, so runs side by side do not collide. It must be known
        // before base() is used for the maker site or in a reply.
        port_ = server_->bind_to_any_port("127.0.0.1");
        // listen_after_bind() blocks until stop(), so it needs a thread of its own.
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Makes this site the program's maker site (the window's start-up reads the installation's).
    void use() const { set_maker_site(base(), std::string(32, 'k')); }
    ~ReleaseSite() {
        // Set before stop(), so that a slow transfer under way ends at its next block. The join
        // comes last, because destroying a thread that is still joinable ends the process.
        stopping_ = true;
        server_->stop();
        thread_.join();
    }
    std::string base() const { return "https://127.0.0.1:" + std::to_string(port_); }
    // A reply for the package signed over `signed_sha` and `size`.
    void sign(const std::string& signed_sha, std::uint64_t size) {
        // The signature covers the product, version, digest and size together. `signed_sha` is
        // passed in rather than computed, so a test can sign a digest that is not the package's.
        const std::string sig = hex_of(update::ed25519_sign(
            SECRET, *update::sign_message("market", VERSION, signed_sha, json(size))));
        std::lock_guard<std::mutex> lock(m_);
        // The digest is taken from `package` as it is now. Assign the package before signing;
        // changing it afterwards leaves the reply describing the old bytes.
        reply = json{{"ok", true},   {"url", base() + "/pkg.deb"}, {"sha256", sha256_hex(package)},
                     {"size", size}, {"sig", sig}};
    }
    std::string package;
    json reply;
    std::atomic<bool> slow{false};
    std::atomic<int> asked{0};

  private:
    std::unique_ptr<httplib::SSLServer> server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex m_;
    std::atomic<bool> stopping_{false};
};

// A tiny Debian package made by dpkg-deb, or plain bytes where it is missing.
std::string test_package(const fs::path& dir) {
    const fs::path root = dir / "pkgroot";
    fs::create_directories(root / "DEBIAN");
    // The temporary stream is closed at the end of this statement, so the control file is complete
    // on disk before dpkg-deb reads it.
    std::ofstream(root / "DEBIAN" / "control")
        << "Package: varokan-market\nVersion: " << VERSION
        << "\nArchitecture: all\nMaintainer: Varokan <info@varokan.az>\nDescription: test\n";
    const fs::path deb = dir / "built.deb";
    // The quotes keep a path with blanks in one piece, and the output is dropped to keep the test
    // log readable.
    const std::string cmd = "dpkg-deb --build '" + root.string() + "' '" + deb.string() + "' >/dev/null 2>&1";
    // A missing program also ends the shell with a non-zero status, so that and a failed build
    // both give the 4096 plain bytes. The tests sign whatever bytes come back.
    if (std::system(cmd.c_str()) != 0) return std::string(4096, 'd');
    std::ifstream in(deb, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

using UpdateWindowTestBase = varokan::testing::ShellFixture<varokan::testing::ViewsWindow>;

// Puts the local release site behind the real window and replaces the steps that would touch the
// machine: the installed check, the download folder, the restart and pkexec. What remains visible
// to a test is the window, the journal, the pkexec log and the restart count.
class UpdateWindowTest : public UpdateWindowTestBase {
  protected:
    UpdateWindowTest() : UpdateWindowTestBase("1100x700") {}
    void SetUp() override {
        // The window has to exist before its maker site, dialogs, network and update_world are
        // replaced, so the base comes first.
        UpdateWindowTestBase::SetUp();
        site.use();
        update::detail::set_update_public_key(hex_of(update::ed25519_public_key(SECRET)));
        dialogs = &varokan::testing::install_fake_dialogs(*window);
        varokan::testing::install_fake_net(*window);
        open_own_store();
        db().set_actor("admin1", "Aysel Quliyeva");
        folder = dir.path() / "upd";
        fs::create_directories(folder);
        // Replaces the mode with exactly 0700, whatever the umask gave the new folder.
        fs::permissions(folder, fs::perms::owner_all);
        // The test binary is not an installed program; with false here no update window would
        // open.
        window->update_world.installed = [] { return true; };
        window->update_world.folder = folder;
        // Counts instead of starting a program. The tests wait for this count as the sign that a
        // run went through to its end.
        window->update_world.restart = [this] { ++restarts; };
        fake_pkexec(0);
        site.package = test_package(dir.path());
        // Must follow the line above, since both the digest and the size come from the package.
        site.sign(sha256_hex(site.package), site.package.size());
    }
    void TearDown() override {
        // The key and the environment variable are not members of the fixture and would outlast
        // it, so they are put back here.
        update::detail::set_update_public_key("");
        ::unsetenv("VR_PKEXEC");
        UpdateWindowTestBase::TearDown();
    }
    // A pkexec that writes its arguments to a file and ends with `code`.
    void fake_pkexec(int code) {
        // The script is written over in place, so a test may call this again after SetUp to choose
        // another exit code.
        const fs::path script = dir.path() / "pkexec";
        std::ofstream(script) << "#!/bin/sh\necho \"$@\" >> '" << pkexec_log().string()
                              << "'\nexit " << code << "\n";
        // A newly written file is not executable, and the script has to be run as a program.
        fs::permissions(script, fs::perms::owner_all);
        ::setenv("VR_PKEXEC", script.c_str(), 1);
    }
    fs::path pkexec_log() const { return dir.path() / "pkexec.log"; }
    // The script creates the log on its first run. A missing file reads as an empty string, which
    // therefore means that pkexec was not run.
    std::string pkexec_calls() const {
        std::ifstream in(pkexec_log());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Needs an open store: the pointer is dereferenced without a check. After a successful install
    // it is null, and the test has to open the store again instead.
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }
    // Takes the size from the package at the time of the call, so a test that replaces the package
    // gets a matching record.
    Record release() const {
        return Record{{"id", 41}, {"version", VERSION}, {"size", site.package.size()}};
    }
    // Starts the update as the program does and finds the window among the main window's children.
    // It gives nullptr when none was opened, which is how the refusals are tested.
    UpdateWindow* open(const Record& rel) {
        window->_update_start(rel);
        loop::settle();
        for (const auto& child : window->children())
            if (auto* w = dynamic_cast<UpdateWindow*>(child.get())) return w;
        return nullptr;
    }
    UpdateWindow* open() { return open(release()); }
    bool wait_until(const std::function<bool()>& done, int ms = 15000) {
        return run_until(done, ms, 5);
    }
    static std::string text(ui::Widget* w) { return text_of(w->cget("text")); }
    static std::string color(ui::Widget* w) { return text_of(w->cget("text_color")); }

    ReleaseSite site;
    fs::path folder;
    varokan::testing::FakeDialogs* dialogs = nullptr;
    int restarts = 0;
};

TEST_F(UpdateWindowTest, AnAdminsUpdateRunsFromTheSignedReleaseToTheInstall) {
    // directory_iterator throws on a missing folder, so a store that has no backup folder yet
    // counts as 0 copies.
    const size_t copies_before = fs::exists(db().backup_dir()) ? std::distance(fs::directory_iterator(db().backup_dir()), {}) : 0;
    // Opened for the stored release, as the maker panel's offer opens it.
    db().set_meta("update_release", release().dump());
    // The release was stored as text; reading it back must give an equal record, with the id and
    // size still numbers.
    const Record target = window->_upd_target();
    ASSERT_EQ(target["release"], release());
    UpdateWindow* win = open(target["release"]);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(text(win->header()), "⬆  Market " + VERSION);
    EXPECT_EQ(ui::Tk::get().call({"wm", "title", win->path()}), "Yeniləmə");
    // The one button has two roles: it stops the job while the download runs and closes the window
    // afterwards, when a failed run shows "Bağla".
    EXPECT_EQ(text(win->button()), "Dayandır");
    // The restart comes after the install, so once it is counted the pkexec log can be read
    // without racing the script.
    ASSERT_TRUE(wait_until([&] { return restarts == 1; })) << text(win->status());

    EXPECT_EQ(text(win->status()), INSTALLING_TEXT);
    EXPECT_DOUBLE_EQ(win->bar()->get(), 1.0);
    const fs::path pkg = folder / ("Varokan_market_" + VERSION + ".deb");
    // Comparing the whole log also proves that the installer was started just once, as each run
    // appends a line.
    EXPECT_EQ(pkexec_calls(), "apt-get install -y " + pkg.string() + "\n");
    EXPECT_EQ(window->shop_store(), nullptr);  // closed before the installed program starts
    EXPECT_TRUE(dialogs->questions.empty());
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_FALSE(loop::screenshot("upd94_update_installing", "").empty());

    // The forced copy before the install, and the journal of the run.
    auto again = window->open_local_store("market");
    // Read through the newly opened store, because the window's own is closed by now. The row
    // names the running version and the new one.
    EXPECT_EQ(varokan::testing::audit_details(*again, "Proqram yenilənir"),
              Texts{app_version("market") + " → " + VERSION});
    EXPECT_TRUE(varokan::testing::audit_details(*again, "Yeniləmə alınmadı").empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(again->backup_dir()), {}), copies_before + 1);
}

TEST_F(UpdateWindowTest, RefusedReleasesRunNothing) {
    // Each case starts from a valid release, and `spoil` then breaks one thing, so the message can
    // only come from that fault.
    struct Case {
        const char* name;
        std::function<void(ReleaseSite&)> spoil;
        std::string message;
    } cases[] = {
        {"signature over another file",
         [](ReleaseSite& s) { s.sign(std::string(64, 'a'), s.package.size()); },
         update::BAD_SIGNATURE},
        {"signed file swapped on the site",
         [](ReleaseSite& s) {
             // Signing has to come before the change below; the other way round the reply would
             // carry the digest of the altered bytes and be valid.
             s.sign(sha256_hex(s.package), s.package.size());
             // Flips one bit in the middle. The length stays the same, so the size cannot give it
             // away and only the digest can.
             s.package[s.package.size() / 2] ^= 1;
         },
         update::DIGEST_MISMATCH},
        {"incomplete reply",
         [](ReleaseSite& s) { s.reply.erase("sig"); },
         update::INCOMPLETE_REPLY},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have altered the package and the reply, so both are made anew.
        site.package = test_package(dir.path());
        site.sign(sha256_hex(site.package), site.package.size());
        c.spoil(site);
        UpdateWindow* win = open();
        ASSERT_NE(win, nullptr);
        // The button changes to "Bağla" when the job has ended, so the status, bar and journal are
        // read only after that.
        ASSERT_TRUE(wait_until([&] { return text(win->button()) == "Bağla"; }));
        EXPECT_EQ(text(win->status()), "✗ " + c.message);
        EXPECT_EQ(color(win->status()), COLOR_RED);
        EXPECT_DOUBLE_EQ(win->bar()->get(), 0.0);
        // Rows of the earlier cases are still in the journal; back() takes the one this case
        // added.
        EXPECT_EQ(varokan::testing::audit_details(db(), "Yeniləmə alınmadı").back(),
                  update::failure_details(VERSION, c.message));
        if (std::string(c.name) == "signature over another file")
            EXPECT_FALSE(loop::screenshot("upd94_update_bad_signature", "").empty());
        // Closes the window before the next case, as open() returns the first update window it
        // finds.
        win->button()->invoke();
        loop::settle();
        EXPECT_FALSE(ui::window_exists(win->path()));
    }
    EXPECT_EQ(pkexec_calls(), "");
    EXPECT_EQ(restarts, 0);
    EXPECT_TRUE(varokan::testing::audit_details(db(), "Proqram yenilənir").empty());
    // A refused download may leave a partial file, but it must not be given the package's name.
    for (const auto& f : fs::directory_iterator(folder))
        EXPECT_EQ(f.path().extension(), ".part") << f.path();  // nothing with the final name
    EXPECT_EQ(varokan::testing::audit_details(db(), "Yeniləmə alınmadı").size(), 3u);
}

TEST_F(UpdateWindowTest, StopDuringTheDownloadShowsItsFailureAndInstallsNothing) {
    // Set before the window opens, because the site looks at it when the package request arrives.
    site.slow = true;
    // 50 << 20 is 52,428,800 bytes, shown as "50.0 MB", so the window counts 1,048,576 bytes to
    // the megabyte.
    site.sign(sha256_hex(site.package), 50u << 20);  // 50 MB announced, sent slowly
    UpdateWindow* win = open();
    ASSERT_NE(win, nullptr);
    // 0.005 of the announced size is 262,144 bytes, four of the site's blocks, so the stop below
    // comes well inside the transfer.
    ASSERT_TRUE(wait_until([&] { return win->bar()->get() > 0.005; }));
    EXPECT_NE(text(win->status()).find("Yüklənir: "), std::string::npos) << text(win->status());
    EXPECT_NE(text(win->status()).find(" / 50.0 MB"), std::string::npos) << text(win->status());
    EXPECT_FALSE(loop::screenshot("upd94_update_progress", "").empty());

    // Stopping keeps the window open to show the outcome, and it is journaled as a failure.
    // Closing the window, tested next, journals nothing.
    win->button()->invoke();  // Dayandır
    ASSERT_TRUE(wait_until([&] { return text(win->button()) == "Bağla"; }));
    EXPECT_EQ(text(win->status()), "✗ Yükləmə dayandırıldı");
    EXPECT_EQ(varokan::testing::audit_details(db(), "Yeniləmə alınmadı"),
              Texts{VERSION + ": Yükləmə dayandırıldı"});
    EXPECT_EQ(pkexec_calls(), "");
}

TEST_F(UpdateWindowTest, AWindowClosedDuringTheDownloadStopsTheJobSilently) {
    site.slow = true;
    site.sign(sha256_hex(site.package), 50u << 20);
    UpdateWindow* win = open();
    ASSERT_NE(win, nullptr);
    // The box is shared between the window and its job. This copy keeps it readable after
    // destroy(), when `win` may no longer be used.
    std::shared_ptr<update::UpdateBox> box = win->box();
    // Waits for the first bytes, so that the window is closed during the download and not before
    // it.
    ASSERT_TRUE(wait_until([&] { return box->got > 0; }));
    win->destroy();
    // The job has to end with a result even though no window is left to show it.
    ASSERT_TRUE(wait_until([&] { return box->result().has_value(); }));
    // Keeps the event loop running a little longer, so that a late report would have time to
    // appear before the checks that there is none.
    loop::run_for(400);
    EXPECT_TRUE(box->cancel);
    EXPECT_TRUE(varokan::testing::audit_details(db(), "Yeniləmə alınmadı").empty());
    EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(UpdateWindowTest, ARefusedAdministratorPromptKeepsTheProgramRunning) {
    // 126 is the status pkexec gives when the user dismisses the password prompt.
    fake_pkexec(126);
    UpdateWindow* win = open();
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(wait_until([&] { return !dialogs->messages.empty(); }));
    const std::string why = "Quraşdırıcı işə düşmədi — administrator icazəsi verilmədi";
    EXPECT_EQ(dialogs->messages, Texts{"error|Yeniləmə|Quraşdırıcı işə düşmədi:\n" + why});
    EXPECT_EQ(restarts, 0);
    // Unlike after a successful install, the store is open here, so the user can go on working.
    ASSERT_NE(window->shop_store(), nullptr);
    // The start is journaled before the installer's outcome is known, so a refused prompt leaves
    // both this row and the failure row.
    EXPECT_EQ(varokan::testing::audit_details(db(), "Proqram yenilənir").size(), 1u);
    EXPECT_EQ(varokan::testing::audit_details(db(), "Yeniləmə alınmadı"), Texts{VERSION + ": " + why});
    EXPECT_NE(pkexec_calls(), "");
}

TEST_F(UpdateWindowTest, AWindowClosedDuringTheInstallStillStartsTheInstalledProgram) {
    const fs::path script = dir.path() / "pkexec";
    // Rewriting the file keeps the executable mode that SetUp gave it, and VR_PKEXEC still points
    // to it. The one-second sleep leaves time to close the window during the install.
    std::ofstream(script) << "#!/bin/sh\nsleep 1\necho \"$@\" >> '" << pkexec_log().string() << "'\n";
    UpdateWindow* win = open();
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(wait_until([&] { return text(win->status()) == INSTALLING_TEXT; }));
    // Copied now, because the window is gone by the time its path is checked.
    const std::string path = win->path();
    win->button()->invoke();  // the download has ended: the button closes the window
    loop::settle();
    EXPECT_FALSE(ui::window_exists(path));
    // The install cannot be called back once started, so its end must lead to the restart even
    // without a window.
    ASSERT_TRUE(wait_until([&] { return restarts == 1; }));
    EXPECT_NE(pkexec_calls(), "");
    EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(UpdateWindowTest, AnUnsoldCartIsAskedAboutAndNoStopsTheInstall) {
    window->cart.lines.push_back(CartLine{});
    // Answers the first question with no.
    dialogs->answers = {false};
    UpdateWindow* win = open();
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(wait_until([&] { return !dialogs->questions.empty(); }));
    // Gives an install wrongly started after the answer time to show up in the log and the
    // journal.
    loop::run_for(600);
    EXPECT_EQ(dialogs->questions,
              Texts{"Yeniləmə|Səbətdə vurulmamış mallar var — itəcək.\n\nYenə də yenilənsin?"});
    // The package has been downloaded and checked, and the window stays at that point. The
    // question comes before the start is journaled, so there is no row either.
    EXPECT_EQ(text(win->status()), CHECKED_TEXT);
    EXPECT_EQ(color(win->status()), COLOR_EMERALD);
    EXPECT_EQ(pkexec_calls(), "");
    EXPECT_TRUE(varokan::testing::audit_details(db(), "Proqram yenilənir").empty());
}

TEST_F(UpdateWindowTest, OnlyAnAdminInTheInstalledProgramGetsTheWindow) {
    window->update_world.installed = [] { return false; };
    EXPECT_EQ(open(), nullptr);
    EXPECT_EQ(dialogs->messages,
              Texts{"info|Yeniləmə|Avtomatik yeniləmə yalnız quraşdırılmış proqramda işləyir."});

    window->update_world.installed = [] { return true; };
    // The role is refused silently: the count of messages stays at the one from the first part.
    window->set_signed_in_user(Record{{"username", "k1"}, {"role", "Kassir"}, {"full_name", "Kamran"}});
    EXPECT_EQ(open(), nullptr);
    EXPECT_EQ(dialogs->messages.size(), 1u);
    // Lets a request that was sent late reach the site before the counter is read.
    loop::run_for(300);
    EXPECT_EQ(site.asked, 0);
}

// The notice on the window: the stored records are read through the store, the mark kept.
TEST_F(UpdateWindowTest, TheNoticeReadsTheStoredRecords) {
    const std::string mine = app_version("market");
    // Only the general notice is stored here and no release, so the target has a version but a
    // null release.
    db().set_meta("update_info", json{{"version", VERSION}, {"message", "Yeni"}, {"url", "https://v.az"}}.dump());
    const Record target = window->_upd_target();
    EXPECT_EQ(target["version"], VERSION);
    EXPECT_TRUE(target["release"].is_null());
    window->_update_notice();
    ASSERT_EQ(dialogs->messages.size(), 1u);
    // rfind with position 0 tests that the message starts with this text; what follows it is left
    // open.
    EXPECT_EQ(dialogs->messages[0].rfind("info|Yeni versiya|Varokan-nun yeni versiyası var: " + VERSION +
                                             " (sizdə " + mine + ").\n\nYeni\n\nYükləmək üçün: https://v.az\n\n",
                                         0),
              0u)
        << dialogs->messages[0];
    // The mark joins the version and today's date. It is what keeps the second call below from
    // showing the same notice again.
    EXPECT_EQ(text_of(db().get_meta("update_shown", "")), VERSION + "|" + iso_date(now()));
    window->_update_notice();
    EXPECT_EQ(dialogs->messages.size(), 1u);

    // A record that cannot be parsed must count as absent; the start of the window should not fail
    // on damaged text in the store.
    db().set_meta("update_release", "{not json");
    db().set_meta("update_info", "");
    EXPECT_TRUE(window->_upd_target().is_null());
}

}  // namespace varokan::app::update_window_test
