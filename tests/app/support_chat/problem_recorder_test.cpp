// The problem video from the maker panel's contact row: a fake recorder at the
// installation's recorder path started on its own with the shop and the edition as its
// arguments and one audit row per start; the download question when none is installed;
// the error box when it cannot start.
#include "app/support_chat/problem_recorder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/screens/maker_panel/maker_panel_window.h"
#include "app/screens/maker_panel/shop_maker_panel.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/installation.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_net.h"
#include "tests/app/fake_platform.h"
#include "tests/app/pointer.h"
#include "tests/app/views_window.h"
#include "tests/app/widget_walk.h"
#include "tests/app/window_fixture.h"
#include "tests/store/store_rows.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"

namespace varokan::app {
namespace {

namespace fs = std::filesystem;
using Base = varokan::testing::ShellFixture<varokan::testing::ViewsWindow>;

// Each test presses the problem video's button, by a click in the maker panel or by calling
// _record_problem directly, and then looks at what the outside world saw. A shell script in the
// temporary folder stands in for the recorder and writes its process number, arguments and open
// files there. The tests wait for the argument file, which the script puts in place last, and then
// compare the notes, the audit rows and the fake dialogs. Teardown kills the processes noted in
// the pids file, so a test need not stop its own.
Texts lines_of(const fs::path& file) {
    Texts out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class ProblemRecorderTest : public Base {
  protected:
    ProblemRecorderTest() : Base("1000x700") {}
    void SetUp() override {
        Base::SetUp();
        dialogs = &varokan::testing::install_fake_dialogs(*window);
        varokan::testing::install_fake_net(*window);
        open_own_store();
        window->set_os(os.bundle());
        window->set_maker_panel(std::make_unique<ShopMakerPanel>(*window));
        recorder = dir.path() / "ekran" / "varokan-ekran";
        fs::create_directories(recorder.parent_path());
        // Only the folder is made here, not the file. A test that wants a recorder calls
        // install_recorder; without that call the path leads to nothing and the download question
        // is expected.
        set_recorder_path(recorder.string());
    }
    void TearDown() override {
        // The script ends in a 60 second sleep, so a process still running would outlive the test.
        // When no recorder ran, the pids file is missing, lines_of gives an empty list and nothing
        // is killed.
        for (const std::string& pid : lines_of(dir.path() / "pids")) ::kill(std::stoi(pid), SIGKILL);
        set_recorder_path("");
        Base::TearDown();
    }
    // The fake recorder: notes its process, its arguments one to a line and the files it
    // holds open, then waits to be stopped.
    void install_recorder(mode_t mode = 0755) {
        const fs::path out = dir.path();
        // The shell's number stays valid after exec because sleep takes over the same process.
        // Arguments go to a .tmp name and are renamed after the open files are listed, so once
        // args exists, pids and fds are complete. Process numbers are appended, while args holds
        // the latest start only.
        std::ofstream(recorder) << "#!/bin/sh\n"
                                << "echo $$ >> '" << (out / "pids").string() << "'\n"
                                << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << (out / "args").string() << ".tmp'\n"
                                << "ls -l /proc/$$/fd > '" << (out / "fds").string() << "'\n"
                                << "mv '" << (out / "args").string() << ".tmp' '" << (out / "args").string() << "'\n"
                                << "exec sleep 60\n";
        ::chmod(recorder.c_str(), mode);
    }
    // Returns at once if args is left over from an earlier start, so it has to be removed before
    // the next one.
    bool wait_for_args() { return run_until([&] { return fs::exists(dir.path() / "args"); }, 10000, 10); }
    Texts audit_rows() {
        return varokan::testing::audit_details(dynamic_cast<DataStore&>(*window->shop_store()), RECORDER_TITLE);
    }
    // Replaces the whole settings record, not just the name.
    void set_shop_name(const std::string& name) { window->settings = Record{{"business_name", name}}; }
    // Opens the maker panel on its contact tab and clicks the problem video's row.
    void panel_open_contact_and_click() {
        window->maker_panel()._vr_panel("contact");
        loop::settle();
        MakerPanelWindow* panel = nullptr;
        for (const auto& child : window->children())
            if (auto* w = dynamic_cast<MakerPanelWindow*>(child.get())) panel = w;
        // A failed ASSERT leaves only this helper; the calling test goes on and then fails while
        // waiting for the arguments.
        ASSERT_NE(panel, nullptr);
        ui::Label* row = nullptr;
        for (auto* l : varokan::testing::widgets_under<ui::Label>(panel->body()))
            if (text_of(l->cget("text")) == RECORDER_TITLE) row = l;
        ASSERT_NE(row, nullptr);
        loop::screenshot("maker_panel_problem_video_row", panel->path());
        loop::click_widget(row);
    }

    varokan::testing::FakePlatform os;
    varokan::testing::FakeDialogs* dialogs = nullptr;
    fs::path recorder;
};

TEST_F(ProblemRecorderTest, TheRowStartsTheRecorderOnItsOwnWithTheShopAndTheEdition) {
    install_recorder();
    // The spaces around the name must be gone from the argument, while the one inside it must not
    // split it in two.
    set_shop_name("  Günəş Market  ");
    panel_open_contact_and_click();
    ASSERT_TRUE(wait_for_args());
    EXPECT_EQ(lines_of(dir.path() / "args"),
              (Texts{"--destek", "--shop", "Günəş Market", "--app", "Market " + app_version("market")}));
    EXPECT_EQ(audit_rows(), Texts{"Ekran yazısı açıldı"});
    EXPECT_TRUE(dialogs->messages.empty());
    // It runs on its own: no file of this program stays open in it, and it is not waited for.
    const std::string fds = [&] {
        std::ifstream in(dir.path() / "fds");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // The listing shows what each descriptor points to, so an inherited database file or socket
    // would appear here by name.
    EXPECT_EQ(fds.find(".db"), std::string::npos) << fds;
    EXPECT_EQ(fds.find("socket:"), std::string::npos) << fds;
    const int pid = std::stoi(lines_of(dir.path() / "pids").at(0));
    // Signal 0 delivers nothing and only asks whether the process exists.
    EXPECT_EQ(::kill(pid, 0), 0) << "the recorder still runs";
    // A session's leader has a session number equal to its own process number.
    EXPECT_EQ(::getsid(pid), pid) << "in a session of its own";
    // Stopped, it leaves no zombie behind.
    ::kill(pid, SIGTERM);
    // A dead child keeps its /proc entry until it is reaped, so the entry's disappearance proves
    // that more than the sleep's end took place.
    EXPECT_TRUE(run_until([&] { return !fs::exists("/proc/" + std::to_string(pid)); }, 5000, 10));
    // A second press starts it again and writes another row.
    fs::remove(dir.path() / "args");
    window->_record_problem(nullptr);
    ASSERT_TRUE(wait_for_args());
    EXPECT_EQ(audit_rows(), (Texts{"Ekran yazısı açıldı", "Ekran yazısı açıldı"}));
}

TEST_F(ProblemRecorderTest, TheShopNameIsOneArgumentCutToSixtyCharacters) {
    struct Case {
        Record settings;
        std::string shop;
    } cases[] = {
        {Record{{"business_name", "Şəki Ərzaq Mağazası — " + std::string(60, 'x')}},
         "Şəki Ərzaq Mağazası — " + std::string(60 - 22, 'x')},
        {Record{{"business_name", ""}}, ""},
        {Record::object(), ""},
    };
    install_recorder();
    // The long name has 22 characters before the x's, so 38 of the 60 remain. Those 22 take 29
    // bytes in UTF-8; a cut by bytes would leave only 31. An empty name and a missing one both
    // still pass an empty argument, keeping the later ones in position.
    for (const Case& c : cases) {
        fs::remove(dir.path() / "args");
        window->settings = c.settings;
        window->_record_problem(nullptr);
        ASSERT_TRUE(wait_for_args()) << c.settings.dump();
        const Texts args = lines_of(dir.path() / "args");
        // Guards the indexing below. An empty argument is written as an empty line, which still
        // counts as one of the five.
        ASSERT_EQ(args.size(), 5u) << c.settings.dump();
        EXPECT_EQ(args[1], "--shop");
        EXPECT_EQ(args[2], c.shop);
        EXPECT_EQ(args[3], "--app");
    }
}

TEST_F(ProblemRecorderTest, WithoutTheRecorderItsDownloadPageIsOfferedAndNothingIsAudited) {
    struct Case {
        bool yes;
        std::vector<std::string> opened;
    } cases[] = {{false, {}}, {true, {MAKER_SITE() + "/yukle.php?p=ekran"}}};
    for (const Case& c : cases) {
        os.browser.opened.clear();
        dialogs->questions.clear();
        // One answer for the one question expected in this round; the fakes are shared by both
        // rounds, hence the clearing above.
        dialogs->answers = {c.yes};
        window->_record_problem(nullptr);
        ASSERT_EQ(dialogs->questions.size(), 1u);
        EXPECT_EQ(dialogs->questions[0],
                  "Problemi videoya çək|Bunun üçün pulsuz \"Varokan Ekran yazısı\" proqramı lazımdır.\n\n"
                  "İndi saytdan yüklənsin? Quraşdırandan sonra bu düyməni yenidən basın.");
        EXPECT_EQ(os.browser.opened, c.opened);
    }
    EXPECT_TRUE(audit_rows().empty());
}

TEST_F(ProblemRecorderTest, ARecorderThatCannotStartIsToldAndNotAudited) {
    // The file is there but has no execute bit, so starting it is refused, for root as well.
    install_recorder(0644);
    window->_record_problem(nullptr);
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0], "error|Problemi videoya çək|Proqram açılmadı:\nPermission denied");
    // A recorder that is present but will not start must not lead to the download question.
    EXPECT_TRUE(dialogs->questions.empty());
    EXPECT_TRUE(audit_rows().empty());
}

}  // namespace
}  // namespace varokan::app
