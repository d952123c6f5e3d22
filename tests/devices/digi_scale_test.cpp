// The DIGI direct upload against loopback listeners standing for scales and a fake transfer
// program (a script that, like DIGI's, finds the scale through the hosts file, sends it the
// data file and writes its result code into "error"), with the hosts file in a temporary
// folder and the real hosts helper rewriting it.
#include "devices/digi_scale.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "devices/digi_f25.h"
#include "store/file_bytes.h"
#include "store/private_folder.h"

namespace varokan::devices {
namespace {

namespace fs = std::filesystem;

// A TCP listener on a loopback address; it keeps what the first connection sends.
class ScaleListener {
  public:
    ScaleListener(const std::string& address, int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        ::inet_pton(AF_INET, address.c_str(), &a.sin_addr);
        bound_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd_, 128) == 0;
    }
    ~ScaleListener() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        if (reader_.joinable()) reader_.join();
    }
    bool bound() const { return bound_; }
    // Starts keeping the bytes of the next connection.
    void receive() {
        reader_ = std::thread([this] {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            char buf[4096];
            for (ssize_t n; (n = ::read(c, buf, sizeof buf)) > 0;) got_.append(buf, static_cast<size_t>(n));
            ::close(c);
        });
    }
    std::string received() {
        if (reader_.joinable()) reader_.join();
        return got_;
    }

  private:
    int fd_ = -1;
    bool bound_ = false;
    std::thread reader_;
    std::string got_;
};

void write_text(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::string read_text(const fs::path& file) { return fs::exists(file) ? read_file_bytes(file.string()) : ""; }

// The fake transfer program: the scale's address from the hosts line of S00NN, the data file
// sent to port 2000 + NN, then `tail` (the script's own ending: result code and output).
std::string fake_program(const fs::path& hosts, const std::string& tail) {
    return "#!/bin/bash\n"
           "echo \"$@\" > args.txt\n"
           "n=$2\n"
           "ip=$(awk -v h=S00$n 'tolower($2)==tolower(h){print $1}' '" + hosts.string() + "' | tail -1)\n"
           "if [ -n \"$ip\" ] && { exec 3<>/dev/tcp/$ip/$((2000 + 10#$n)); } 2>/dev/null; then cat sm${n}f25.dat >&3; "
           "exec 3>&-; "
           "sent=1; fi\n" + tail;
}

const Records TWO = {Record{{"plu", 12}, {"code", "12"}, {"name", "Alma"}, {"flag", "22"}, {"price_qepik", 350}},
                     Record{{"plu", 13}, {"code", "13"}, {"name", "Armud"}, {"flag", "22"}, {"price_qepik", 200}}};

class DigiUpload : public ::testing::Test {
  protected:
    DigiUpload() : box_("vr_digi_test_") {
        fs::create_directories(tools_);
        fs::create_directories(work_);
        write_text(hosts_, "127.0.0.1    localhost\n");
        pc_.hosts_file = hosts_.string();
        pc_.hosts_fixer = {VAROKAN_HOSTS_FIX};
        pc_.windows_runner = std::vector<std::string>{};  // the fake runs by itself
        pc_.work_dir = work_.string();
        ::setenv("VAROKAN_HOSTS_FILE", hosts_.string().c_str(), 1);
    }
    ~DigiUpload() override { ::unsetenv("VAROKAN_HOSTS_FILE"); }

    // The fake program with this ending, in the shop's folder.
    std::string tool(const std::string& tail) {
        const fs::path exe = tools_ / TOOL;
        write_text(exe, fake_program(hosts_, tail));
        fs::permissions(exe, fs::perms::owner_all);
        return exe.string();
    }
    void map(const std::string& address, const std::string& host) { write_text(hosts_, read_text(hosts_) + address + " " + host + "\n"); }

    PrivateFolder box_;
    fs::path tools_ = box_.path() / "DIGI" / "bin", work_ = box_.path() / "work", hosts_ = box_.path() / "hosts";
    DigiComputer pc_;
};

TEST(DigiScale, ScaleNumberGuessedFromTheAddress) {
    const std::pair<std::string, int> cases[] = {
        {"192.168.1.82", 82}, {"192.168.1.10", 10}, {"192.168.1.5", 99}, {"192.168.1.150", 99},
        {" 192.168.1.82 ", 82}, {"192.168.1.x", 99}, {"", 99}, {"scale", 99},
    };
    for (const auto& [address, want] : cases) EXPECT_EQ(scale_number(address), want) << address;
    EXPECT_EQ(host_name(5), "S0005");
    EXPECT_EQ(data_file_name(82), "sm82f25.dat");
}

TEST(DigiScale, DetectNumberTriesTheGuessAloneThenTheSmallestAnswering) {
    // The guess 86 answers: the scale on 2005 of the same address is never looked at. (The
    // upload test listens on 127.0.0.82:2082 and may run at the same time.)
    ScaleListener guess("127.0.0.86", 2086), other("127.0.0.86", 2005);
    ASSERT_TRUE(guess.bound() && other.bound());
    EXPECT_EQ(detect_number("127.0.0.86"), 86);
    // The guess (99) is silent: of 2005 and 2040 the smaller number.
    ScaleListener a("127.0.0.150", 2005), b("127.0.0.150", 2040);
    ASSERT_TRUE(a.bound() && b.bound());
    EXPECT_EQ(detect_number("127.0.0.150"), 5);
    // A documentation address no network routes: nothing answers, within about two time-outs.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(detect_number("192.0.2.1"), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
}

TEST(DigiScale, HostsLinesAreReadByTheirFields) {
    struct Case {
        std::string text;
        bool ok;
    } cases[] = {
        {"192.168.1.82    S0082\n", true},
        {"192.168.1.82 s0082  # the scale\n", true},
        {"192.168.1.82\tlocal S0082\n", true},
        {"# 192.168.1.82 S0082\n", false},
        {"192.168.1.82 S0082\n192.168.1.99 S0082\n", false},
        {"192.168.1.99 S0082\n192.168.1.82 S0082\n", false},
        {"192.168.1.82 XS0082 S00821\n", false},
        {"192.168.1.820 S0082\n", false},
        {"S0082\n", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(hosts_text_ok(c.text, "192.168.1.82", "S0082"), c.ok) << c.text;
    EXPECT_FALSE(hosts_ok("/nonexistent/hosts", "192.168.1.82", "S0082"));
    // Only lines whose host fields name the scale go; comments and longer names stay.
    EXPECT_EQ(hosts_with("127.0.0.1 localhost\n"
                         "10.0.0.5 S0082 other\n"
                         "# old 10.0.0.4 S0082\n"
                         "10.0.0.6 XS0082\n"
                         "10.0.0.7 s0082",
                         "192.168.1.82", "S0082"),
              "127.0.0.1 localhost\n# old 10.0.0.4 S0082\n10.0.0.6 XS0082\n192.168.1.82    S0082\n");
    for (const char* yes : {"192.168.1.82", "0.0.0.0", "255.255.255.255"}) EXPECT_TRUE(is_ipv4(yes)) << yes;
    for (const char* no : {"", "192.168.1", "192.168.1.256", "192.168.01.1", " 192.168.1.1", "1.2.3.4; rm -rf /",
                           "1.2.3.4.5", "a.b.c.d"})
        EXPECT_FALSE(is_ipv4(no)) << no;
}

TEST_F(DigiUpload, HostsFixRewritesTheFileThroughTheHelper) {
    write_text(hosts_, "127.0.0.1 localhost\n10.0.0.5 S0082\n10.0.0.6 XS0082\n");
    EXPECT_EQ(hosts_fix(pc_, "192.168.1.82", "S0082"), Answer(true, ""));
    EXPECT_EQ(read_text(hosts_), "127.0.0.1 localhost\n10.0.0.6 XS0082\n192.168.1.82    S0082\n");
    EXPECT_TRUE(hosts_ok(hosts_.string(), "192.168.1.82", "S0082"));
    // Nothing outside an IPv4 address and a scale name reaches the helper.
    const std::string before = read_text(hosts_);
    EXPECT_FALSE(hosts_fix(pc_, "1.2.3.4 evil", "S0082").first);
    EXPECT_FALSE(hosts_fix(pc_, "1.2.3.4", "S0082\n1.2.3.5 bank").first);
    EXPECT_EQ(read_text(hosts_), before);
    // A helper that changes nothing (the user refused), and one that cannot start.
    pc_.hosts_fixer = {"/bin/true"};
    EXPECT_EQ(hosts_fix(pc_, "192.168.1.83", "S0083"), Answer(false, "hosts faylı dəyişmədi (icazə verilmədi?)"));
    pc_.hosts_fixer = {(box_.path() / "missing").string()};
    const Answer missing = hosts_fix(pc_, "192.168.1.83", "S0083");
    EXPECT_FALSE(missing.first);
    EXPECT_EQ(missing.second.rfind("hosts faylı yazılmadı: ", 0), 0u) << missing.second;
}

TEST_F(DigiUpload, FindToolSearchesThreeLevelsDeepFirstFolderFirst) {
    const fs::path root = box_.path() / "search";
    fs::create_directories(root / "a" / "b" / "c" / "d");
    fs::create_directories(root / "other");
    write_text(root / "a" / "b" / "c" / "d" / "TWSWTCP.EXE", "");
    EXPECT_EQ(find_tool({root.string()}), std::nullopt) << "four levels below is too deep";
    write_text(root / "a" / "b" / "c" / "twswtcp.exe", "");
    EXPECT_EQ(find_tool({"", (box_.path() / "none").string(), root.string()}),
              (root / "a" / "b" / "c" / "twswtcp.exe").string());
    write_text(root / "other" / "TwSwTcp.Exe", "");
    EXPECT_EQ(find_tool({(root / "other").string(), root.string()}), (root / "other" / "TwSwTcp.Exe").string());
    EXPECT_EQ(find_tool({}), std::nullopt);
}

TEST_F(DigiUpload, RefusedBeforeAnyFileIsWritten) {
    const std::string exe = tool("echo 0 > error\n");
    EXPECT_EQ(upload(pc_, {}, "127.0.0.82", exe), Answer(false, "Çəki malı yoxdur"));
    EXPECT_EQ(upload(pc_, TWO, "127.0.0.82", exe), Answer(false, "HOSTS"));
    map("127.0.0.82", "S0082");
    DigiComputer no_wine = pc_;
    no_wine.windows_runner.reset();
    const Answer wine = upload(no_wine, TWO, "127.0.0.82", exe);
    EXPECT_FALSE(wine.first);
    EXPECT_NE(wine.second.find("Wine"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(work_));
    Records bad = TWO;
    bad[0]["plu"] = 0;
    EXPECT_EQ(upload(pc_, bad, "127.0.0.82", exe), Answer(false, "PLU 0: 1–99999 olmalıdır"));
    EXPECT_FALSE(fs::exists(work_ / "sm82f25.dat"));
}

TEST_F(DigiUpload, TheProgramSendsTheDataFileToTheScaleOfTheHostsLine) {
    ScaleListener scale("127.0.0.82", 2082);
    ASSERT_TRUE(scale.bound());
    scale.receive();
    map("127.0.0.82", "S0082");
    write_text(work_ / "error", "0");  // a result left from an earlier run is never read
    const std::string exe = tool("if [ -n \"$sent\" ]; then echo 0 > error; echo 'sent OK'; fi\n");
    EXPECT_EQ(upload(pc_, TWO, "127.0.0.82", exe), Answer(true, "2 PLU tərəziyə yazıldı (127.0.0.82)"));
    EXPECT_EQ(scale.received(), build_f25(TWO));
    EXPECT_EQ(read_text(work_ / "args.txt"), "f25 82\n");
    EXPECT_EQ(read_text(work_ / "sm82f25.dat"), build_f25(TWO));
    EXPECT_EQ(read_text(work_ / TOOL), read_text(exe));  // run from the work folder's copy
    // The copy itself may be given as the program: it is run, not copied onto itself.
    EXPECT_TRUE(upload(pc_, TWO, "127.0.0.82", (work_ / TOOL).string()).first);
}

TEST_F(DigiUpload, AGivenNumberNamesHostFileAndArguments) {
    ScaleListener scale("127.0.0.9", 2005);
    ASSERT_TRUE(scale.bound());
    scale.receive();
    map("127.0.0.9", "S0005");
    const std::string exe = tool("[ -n \"$sent\" ] && echo 0 > error\n");
    EXPECT_EQ(upload(pc_, TWO, "127.0.0.9", exe, 5), Answer(true, "2 PLU tərəziyə yazıldı (127.0.0.9)"));
    EXPECT_EQ(read_text(work_ / "args.txt"), "f25 05\n");
    EXPECT_TRUE(fs::exists(work_ / "sm05f25.dat"));
    EXPECT_EQ(scale.received().size(), 188u);
}

TEST_F(DigiUpload, TheResultIsJudgedByTheCodeAndTheOutput) {
    map("127.0.0.82", "S0082");
    const std::string long_out(250, 'x');
    struct Case {
        std::string tail, want;
    } cases[] = {
        {"echo 'nothing written'\n", "tərəzi xəta qaytardı. Kod: ? • nothing written"},
        {"", "tərəzi xəta qaytardı. Kod: ?"},
        {"echo 0 > error; echo 'upload FAILED'\n", "tərəzi xəta qaytardı. Kod: 0 • upload FAILED"},
        {"echo 3 > error; echo 'getservbyname; cannot connect' >&2\n",
         "tərəziyə qoşulmaq alınmadı — IP, kabel və tərəzinin açıq olmasını yoxlayın. Kod: 3 • "
         "getservbyname; cannot connect"},
        {"echo 5 > error; echo 'getservbyname'\n", "şəbəkə xidməti tapılmadı (services faylı). Kod: 5 • getservbyname"},
        {"echo 1 > error; printf 'y%.0s' {1..10}; echo " + long_out + "\n",
         "tərəzi xəta qaytardı. Kod: 1 • " + long_out.substr(50)},
    };
    for (const Case& c : cases) EXPECT_EQ(upload(pc_, TWO, "127.0.0.82", tool(c.tail)), Answer(false, c.want)) << c.tail;
}

TEST_F(DigiUpload, AHangingProgramIsEndedAtTheTimeLimit) {
    map("127.0.0.82", "S0082");
    const std::string exe = tool("sleep 30 & wait\n");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(upload(pc_, TWO, "127.0.0.82", exe, std::nullopt, 0.5),
              Answer(false, "Tərəzi cavab vermədi (vaxt bitdi) — tərəzinin açıq və şəbəkədə olduğunu yoxlayın"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace varokan::devices
