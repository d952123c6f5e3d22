// A file support attached to a chat message, downloaded from the fake chat service: the
// name it is saved under, the 60 MiB bound, error replies that write nothing, and which
// files are never opened directly.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "net/chat_download.h"
#include "tests/app/support_chat/fake_chat_site.h"
#include "tests/store/store_fixture.h"

namespace varokan::net {
namespace {

using varokan::testing_chat::FakeChatSite;

// Binary mode returns the bytes unchanged. A file that cannot be opened reads as an empty string,
// so tests for absence ask the file system instead.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ChatDownloadNames, TheServersNameLosesEveryFolder) {
    // Both kinds of slash separate folders, and only what follows the last one is kept. If that
    // leaves nothing or "..", or the message has no usable file entry, the name is "fayl". A
    // leading dot alone does not start an extension, so ".bashrc" has none, and a line break
    // inside a name is dropped.
    struct Case {
        Record message;
        std::string name, ext;
    } cases[] = {
        {{{"file", {{"name", "..\\..\\Windows\\x.dll"}}}}, "x.dll", ".dll"},
        {{{"file", {{"name", "C:\\temp\\y.pdf"}}}}, "y.pdf", ".pdf"},
        {{{"file", {{"name", "../../.bashrc"}}}}, ".bashrc", ""},
        {{{"file", {{"name", "/etc/"}}}}, "fayl", ""},
        {{{"file", {{"name", ".."}}}}, "fayl", ""},
        {{{"file", {{"name", "README"}}}}, "README", ""},
        {{{"file", {{"name", "a\nb.txt"}}}}, "ab.txt", ".txt"},
        {{{"file", "x.pdf"}}, "fayl", ""},
        {Record::object(), "fayl", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chat_suggested_name(c.message), c.name) << c.message.dump();
        EXPECT_EQ(chat_extension(c.name), c.ext) << c.name;
    }
}

TEST(ChatDownloadNames, ATakenNameGetsTheNextNumber) {
    varokan::testing::TempDir dir;
    const std::string folder = dir.file("");
    EXPECT_EQ(chat_fresh_path(folder, "a.pdf"), (std::filesystem::path(folder) / "a.pdf").string());
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // next call looks for it.
    std::ofstream(std::filesystem::path(folder) / "a.pdf") << "x";
    std::ofstream(std::filesystem::path(folder) / "a (2).pdf") << "x";
    // The plain name and number 2 are taken, so numbering goes on to 3; the first copy is numbered
    // 2, not 1.
    EXPECT_EQ(chat_fresh_path(folder, "a.pdf"), (std::filesystem::path(folder) / "a (3).pdf").string());
}

TEST(ChatDownloadNames, ProgramsScriptsAndLaunchersAreNeverOpenedDirectly) {
    varokan::testing::TempDir dir;
    // Either sign is enough: the extension, in any letter case and without the execute bit, or the
    // bit itself. The picture with the bit set therefore counts as something that may run.
    struct Case {
        std::string name;
        bool exec_bit, may_run;
    } cases[] = {
        {"hesabat.pdf", false, false}, {"qiymet.xlsx", false, false}, {"kömək.desktop", false, true},
        {"qur.sh", false, true},       {"QUR.SH", false, true},       {"proqram", true, true},
        {"setup.exe", false, true},    {"yaz.py", false, true},       {"şəkil.png", true, true},
    };
    for (const Case& c : cases) {
        const std::string p = dir.file(c.name);
        std::ofstream(p) << "x";
        ::chmod(p.c_str(), c.exec_bit ? 0755 : 0644);
        EXPECT_EQ(chat_file_may_run(p), c.may_run) << c.name;
    }
}

class ChatDownloadTest : public varokan::testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        site.use();
    }
    // Returns an empty string on success and otherwise the text that tells the user what went
    // wrong.
    std::string fetch(int64_t id, const std::string& target) {
        return chat_file_download({{"op", "file"}, {"id", id}, {"app", "market"}, {"machine", "m"}, {"token", "t"}},
                                  "Varokan/test", target);
    }
    FakeChatSite site;
};

TEST_F(ChatDownloadTest, TheFileIsSavedWholeAtTheTarget) {
    std::string bytes(CHAT_FILE_MAX, '\0');
    // Marks the start of each 4096-byte block with its number, wrapping after 256 blocks, so that
    // a lost or moved block changes the comparison.
    for (std::size_t i = 0; i < bytes.size(); i += 4096) bytes[i] = static_cast<char>(i / 4096);
    site.support_says("Təlimat", "telimat.pdf", bytes);
    const std::string target = dir.file("telimat.pdf");
    EXPECT_EQ(fetch(1, target), "");
    // Compared inside `EXPECT_TRUE` so that a mismatch does not print both 60 MiB strings.
    EXPECT_TRUE(read_file(target) == bytes) << "a body of exactly 60 MiB is saved whole";
    // The side file with this suffix must not remain after a successful download.
    EXPECT_FALSE(std::filesystem::exists(target + ".yuklenir"));
}

TEST_F(ChatDownloadTest, ABodyOverTheLimitIsRefusedAndTheOldFileKept) {
    // One byte over the limit is enough to be refused.
    site.support_says("Böyük", "boyuk.bin", std::string(CHAT_FILE_MAX + 1, 'b'));
    const std::string target = dir.file("boyuk.bin");
    std::ofstream(target) << "köhnə";
    EXPECT_EQ(fetch(1, target), "Fayl 60 MB-dan böyükdür — saxlanılmadı.");
    // The old content survives, so the target must not be truncated before the body is known to
    // fit.
    EXPECT_EQ(read_file(target), "köhnə");
}

TEST_F(ChatDownloadTest, ErrorRepliesWriteNothing) {
    // Status 200 alone is no success: a JSON body is an error reply. Its "error" text is shown if
    // there is one, otherwise a general message; a reply that is not JSON is reported by its
    // status number.
    struct Case {
        int status;
        std::string body, type, want;
    } cases[] = {
        {200, R"({"error": "Fayl silinib"})", "application/json; charset=utf-8", "Fayl silinib"},
        {200, R"({})", "application/json", "Fayl alınmadı"},
        {500, "<html>x</html>", "text/html", "Xəta 500"},
        {403, R"({"error": "İcazə yoxdur"})", "application/json", "İcazə yoxdur"},
    };
    for (const Case& c : cases) {
        site.raw(c.status, c.body, c.type);
        const std::string target = dir.file("x.txt");
        EXPECT_EQ(fetch(1, target), c.want) << c.body;
        EXPECT_FALSE(std::filesystem::exists(target));
    }
}

TEST_F(ChatDownloadTest, AnUnwritableFolderIsReported) {
    site.support_says("Fayl", "a.txt", "abc");
    // The folder "yoxdur" was never created, so the file cannot be opened for writing. Only the
    // start of the message is compared, as the rest may vary.
    const std::string got = fetch(1, dir.file("yoxdur/a.txt"));
    EXPECT_EQ(got.rfind("Fayl yazılmadı: ", 0), 0u) << got;
}

}  // namespace
}  // namespace varokan::net
