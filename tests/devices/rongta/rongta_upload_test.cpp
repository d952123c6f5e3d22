// The Rongta direct upload through the helper's native build and a stand-in of the scale
// maker's library that records what it is given: the 72-byte PLU records byte for byte, the
// clusters of four, the progress lines, the department from the weight-barcode prefix, names
// cut, prices beyond the scale's field refused before anything runs, and every outcome of a
// run read into the user's message.
#include "devices/rongta_upload.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>

#include "devices/child_program.h"
#include "store/file_bytes.h"
#include "store/private_folder.h"

namespace varokan::devices {
namespace {

namespace fs = std::filesystem;

// Must equal RECORD_SIZE in the fake library, because the tests cut its log into pieces of this
// length.
constexpr size_t RECORD = 72;

// One PLU record as the library reads it: zero but the given 32-bit fields.
std::string record_bytes(const std::vector<std::pair<int, int32_t>>& fields) {
    std::string r(RECORD, '\0');
    // Copies each value in the machine's own byte order. Nothing checks the offset, so it must be
    // at most 68 for four bytes to fit in the 72.
    for (const auto& [at, v] : fields) std::memcpy(r.data() + at, &v, 4);
    return r;
}

// Offsets 0 and 8 are left out because the fake zeroes the name and code pointers there before
// logging. Only the PLU, price and department differ between the goods of these tests; the other
// four values are the same in every expected record.
std::string expected_record(int32_t plu, int32_t price, int32_t department) {
    return record_bytes({{4, plu}, {12, 7}, {16, price}, {20, 4}, {24, department}, {40, 15}, {56, 5}});
}

// The flag is the weight-barcode prefix and ends up as the department number, so the default "22"
// is expected as 22 at offset 24. Prices are whole qepik.
Record item(long long plu, const std::string& code, const std::string& name, long long price, const std::string& flag = "22") {
    return Record{{"plu", plu}, {"code", code}, {"name", name}, {"flag", flag}, {"price_qepik", price}};
}

// Price is always 100 times the PLU, so a record's expected content follows from its position
// alone: item 3 has code "103", name "Mal 3" and price 300.
Records goods(int n) {
    Records out;
    for (int i = 1; i <= n; ++i) out.push_back(item(i, std::to_string(100 + i), "Mal " + std::to_string(i), 100 * i));
    return out;
}

class RongtaUpload : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(sdk);
        // A copy for each test keeps the logs apart, since the fake writes them beside itself, and
        // lets a test overwrite the library without touching the built one.
        fs::copy_file(VAROKAN_FAKE_PBUSDRV, sdk / "PBUSDRV.dll");
        write_file_atomic((sdk / "LFZK.DAT").string(), "x");
        write_file_atomic((sdk / "SYSTEM.CFG").string(), "x");
        pc.helper = std::vector<std::string>{VAROKAN_RONGTA_HELPER};
    }
    // Replaces the whole settings file, so a fault set for an earlier case does not carry over.
    void behave(const std::string& settings) { write_file_atomic((sdk / "fake_pbus.cfg").string(), settings); }
    // A file that was never written reads as "", which is how the tests show that the library was
    // not called.
    std::string got(const char* file) {
        const fs::path p = sdk / file;
        return fs::exists(p) ? read_file_bytes(p.string()) : "";
    }
    Answer send(const Records& items, double timeout_s = 30) {
        return scale_direct_upload(pc, items, "10.0.0.7", sdk.string(), timeout_s, (tmp.path() / "unpacked").string());
    }
    // The helper's own output for `items`, run by hand on a data file of ours.
    std::string helper_output(const Records& items) {
        const fs::path data = tmp.path() / "plu.txt";
        write_file_atomic(data.string(), rongta_data_text(items));
        // The -Lfzk and -Cfg values need not be real paths here, because the fake library only
        // writes them to its log.
        const ProgramRun run = run_program({VAROKAN_RONGTA_HELPER, "-Dll", (sdk / "PBUSDRV.dll").string(), "-Lfzk", "L",
                                            "-Cfg", "C", "-Ip", "10.0.0.7", "-Data", data.string()},
                                           "", 30);
        return run.out;
    }
    // The paths that end those failure messages which point at the library; other failures come
    // without them.
    std::string suffix() const {
        return "\nDLL: " + (sdk / "PBUSDRV.dll").string() + "\nCFG: " + (sdk / "SYSTEM.CFG").string();
    }

    // Has to be declared before sdk, whose initializer calls tmp.path(); members are initialized
    // in the order of declaration.
    PrivateFolder tmp{"vr_rongta_test_"};
    fs::path sdk = tmp.path() / "sdk";
    RongtaComputer pc;
};

TEST_F(RongtaUpload, RecordsReachTheLibraryByteForByte) {
    const std::string long_name(40, 'A');
    const Records items = {item(7, "123", "Pendir", 950, "27"),           // short barcode as its code
                           item(12, "12", "Sog\tan\xC9\x99\r\n", 120, "2"),  // code is its PLU; tab, ə, CR LF lost
                           item(99999, "99999", long_name, INT32_MAX)};
    const Answer a = send(items);
    EXPECT_EQ(a, Answer(true, "3 mal tərəziyə yükləndi."));
    const std::string bin = got("pbus_records.bin");
    ASSERT_EQ(bin.size(), 4 * RECORD);  // one cluster, the last record twice
    EXPECT_EQ(bin.substr(0, RECORD), expected_record(7, 950, 27));
    EXPECT_EQ(bin.substr(RECORD, RECORD), expected_record(12, 120, 2));
    EXPECT_EQ(bin.substr(2 * RECORD, RECORD), expected_record(99999, INT32_MAX, 22));
    EXPECT_EQ(bin.substr(3 * RECORD, RECORD), bin.substr(2 * RECORD, RECORD));
    // The names and codes are checked through this second log because the records hold only zeroed
    // pointers. The 40-letter name arrives cut to 36 letters, and the repeated last record is
    // logged here too.
    EXPECT_EQ(got("pbus_texts.txt"), "Pendir\t123\nSogan\t12\n" + std::string(36, 'A') + "\t99999\n" +
                                             std::string(36, 'A') + "\t99999\n");
    EXPECT_EQ(got("pbus_connect.txt"), (sdk / "LFZK.DAT").string() + "\n" + (sdk / "SYSTEM.CFG").string() + "\n10.0.0.7\n");
    EXPECT_EQ(got("pbus_calls.txt"), "connect\ncluster\n");  // never a disconnect
}

TEST_F(RongtaUpload, GoodsGoFourACallWithProgressEveryTenthCluster) {
    // The clusters are the goods divided by four, rounded up: 5 goods take 2 calls and 100 take
    // 25. Progress is printed for clusters 0, 10 and 20, hence "transfer" 0, 40 and 80, and once
    // more after the last cluster. The final count is that of the real goods, "sent 5" and not 8,
    // so the filling is not counted.
    struct Case {
        int goods;
        std::string output;
        size_t clusters;
    } cases[] = {{5, "STEP load\nSTEP loaded\nSTEP connect\nSTEP connected 0\nSTEP transfer 0\nSTEP sent 4\nSTEP sent 5\nOK 5\n", 2},
                 {100,
                  "STEP load\nSTEP loaded\nSTEP connect\nSTEP connected 0\nSTEP transfer 0\nSTEP sent 4\n"
                  "STEP transfer 40\nSTEP sent 44\nSTEP transfer 80\nSTEP sent 84\nSTEP sent 100\nOK 100\n",
                  25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goods);
        // The fake appends to this log, so records left from the case before would spoil the size
        // check.
        fs::remove(sdk / "pbus_records.bin");
        EXPECT_EQ(helper_output(goods(c.goods)), c.output);
        const std::string bin = got("pbus_records.bin");
        ASSERT_EQ(bin.size(), c.clusters * 4 * RECORD);
        // Every record in list order; a short last cluster is filled up with the last one.
        for (size_t k = 0; k < 4 * c.clusters; ++k) {
            // With 5 goods there are 8 records; k = 0 to 4 expect items 1 to 5, and k = 5 to 7
            // expect item 5 again.
            const int32_t n = static_cast<int32_t>(std::min<size_t>(k + 1, c.goods));
            EXPECT_EQ(bin.substr(k * RECORD, RECORD), expected_record(n, 100 * n, 22)) << k;
        }
    }
    fs::remove(sdk / "pbus_records.bin");
    EXPECT_EQ(send(goods(5)), Answer(true, "5 mal tərəziyə yükləndi."));
}

TEST_F(RongtaUpload, FieldsBeyondTheScalesRangeStopTheUploadBeforeItRuns) {
    // 2147483648 is one more than a signed 32-bit field holds, while the byte-for-byte test sends
    // INT32_MAX itself successfully. A negative price gets the same message. 4294967296 is 2^32,
    // which would become 0 if it were simply cut to 32 bits.
    struct Case {
        Record bad;
        std::string message;
    } cases[] = {{item(8, "8", "Kür", 2147483648LL),
                  "«Kür» (PLU 8): qiymət tərəzinin sahəsinə sığmır (ən çoxu 21,474,836.47 ₼)"},
                 {item(8, "8", "Kür", -5), "«Kür» (PLU 8): qiymət tərəzinin sahəsinə sığmır (ən çoxu 21,474,836.47 ₼)"},
                 {item(4294967296LL, "8", "Kür", 100), "«Kür» (PLU 4294967296): PLU tərəzinin sahəsinə sığmır"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The bad item stands second, so the whole list has to be checked before the first record
        // goes out.
        EXPECT_EQ(send({item(1, "1", "Pendir", 100), c.bad}), Answer(false, c.message));
        EXPECT_EQ(got("pbus_calls.txt"), "");  // nothing half sent
    }
}

TEST_F(RongtaUpload, WhatIsMissingIsToldBeforeTheHelperRuns) {
    RongtaComputer none;
    none.missing = "Wine yoxdur";
    const std::string unpacked = (tmp.path() / "unpacked").string();
    // The first case lacks both the folder and the address, and the folder is reported first. In
    // the last case all inputs are good and the computer's own reason is passed on unchanged.
    struct Case {
        const RongtaComputer* pc;
        Records items;
        std::string ip, sdk_dir, message;
    } cases[] = {{&pc, goods(1), "", "", "Tərəzi SDK qovluğu tapılmadı: (seçilməyib)"},
                 {&pc, goods(1), "", sdk.string(), "Tərəzinin IP ünvanını yazın."},
                 {&pc, {}, "10.0.0.7", sdk.string(), "Çəki malı yoxdur"},
                 {&none, goods(1), "10.0.0.7", sdk.string(), "Wine yoxdur"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(scale_direct_upload(*c.pc, c.items, c.ip, c.sdk_dir, 30, unpacked), Answer(false, c.message));
    }
    EXPECT_EQ(got("pbus_calls.txt"), "");
}

TEST_F(RongtaUpload, TheLibrarysFailuresReachTheUserInTheShopsWords) {
    // The number that ends a transfer error is the count sent before the failing cluster. With
    // fail_at=2 that is 8, but the last "STEP sent" line says 4, because progress is printed only
    // every tenth cluster; the message therefore shows 4 / 100 beside an error ending in 8. A
    // death in cluster 0 leaves no sent count, so the step is named instead, while a death in
    // cluster 1 is told as 4 of 5 sent.
    struct Case {
        std::string settings;
        int goods;
        Answer answer;
    } cases[] = {
            {"connect=-3\n", 5, {false, "Tərəziyə qoşulmaq alınmadı (ERR connect -3). IP ünvanını yoxlayın, tərəzi açıq olsun." + suffix()}},
            {"fail_at=0\n", 5, {false, "Yükləmə yarımçıq qaldı (ERR transfer -7 0)."}},
            {"fail_at=2\n", 100, {false, "Yükləmə yarımçıq: 4 / 100 mal göndərildi. ERR transfer -7 8" + suffix()}},
            {"die_at=0\n", 5, {false, "Tərəzi DLL-i PLU göndərilərkən dayandı (Delphi xətası)." + suffix()}},
            {"die_at=1\n", 5, {false, "Yükləmə yarımçıq: 4 / 5 mal göndərildi. STEP sent 4" + suffix()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        behave(c.settings);
        EXPECT_EQ(send(goods(c.goods)), c.answer);
    }
    behave("hang_at=0\n");
    // The one-second limit cuts off a cluster that never returns, without waiting for the default
    // 30.
    EXPECT_EQ(send(goods(5), 1), Answer(false, "Tərəzi cavab vermədi (vaxt bitdi). IP ünvanını və kabeli yoxlayın."));
    // Destroys this test's copy of the library, so cases that need a working one must come before
    // it.
    write_file_atomic((sdk / "PBUSDRV.dll").string(), "not a library");
    EXPECT_EQ(send(goods(5)), Answer(false, "PBUSDRV.dll yüklənmədi (32-bit DLL-dir, SDK faylları tam olmalıdır)."));
    pc.helper = std::vector<std::string>{"/no/such/helper"};
    EXPECT_EQ(send(goods(1)).second.rfind("Yükləmə başlamadı: ", 0), 0u);
}

TEST_F(RongtaUpload, UnderWineTheHelperGetsDriveZPaths) {
    // A stand-in for Wine and the helper: it keeps its arguments and answers as the helper does.
    const fs::path runner = tmp.path() / "wine.sh";
    // Started as "/bin/sh script", so the file needs no execute permission. "$0" is then the
    // script's path, which puts the argument list beside it, one argument a line.
    write_file_atomic(runner.string(), "printf '%s\\n' \"$@\" > \"$0.args\"; echo 'OK 1'\n");
    pc.helper = std::vector<std::string>{"/bin/sh", runner.string()};
    pc.windows_paths = true;
    EXPECT_EQ(send(goods(1)), Answer(true, "1 mal tərəziyə yükləndi."));
    const std::string args = read_file_bytes(runner.string() + ".args");
    // The expected form is the absolute path behind "Z:" with each slash turned round, so /tmp/a
    // becomes Z:\tmp\a.
    std::string dll = "Z:" + (sdk / "PBUSDRV.dll").string();
    std::replace(dll.begin(), dll.end(), '/', '\\');
    // The inner find gives the end of the first line and the outer one the end of the second, so
    // exactly the first two arguments are compared.
    EXPECT_EQ(args.substr(0, args.find('\n', args.find('\n') + 1) + 1), "-Dll\n" + dll + "\n");
    EXPECT_NE(args.find("\n-Ip\n10.0.0.7\n-Data\nZ:\\"), std::string::npos);
    EXPECT_NE(args.find("\\plu.txt\n"), std::string::npos);
}

TEST(RongtaOutcome, TheHelpersLinesGiveTheResult) {
    const std::string d = "\nDLL: D\nCFG: C";
    // Once all 100 goods are reported sent, a later exception still counts as success with a
    // warning. "STEP sent x" and "STEP sent" hold no number and give no count, so the last step
    // decides the wording; a step without wording of its own, such as "connected 0", is quoted as
    // it is.
    struct Case {
        // The error stream is used when the output is empty or blank. Its invalid byte becomes
        // U+FFFD, and a long text keeps its last 300 characters, not bytes: 400 x and one ə give
        // 299 x and the ə.
        std::string out, err;
        size_t n;
        Answer answer;
    } cases[] = {
            {"STEP sent 5\r\nOK 5\r\n", "", 5, {true, "5 mal tərəziyə yükləndi."}},
            {"STEP sent 100\nERR exception access violation\n", "", 100,
             {true, "100 mal tərəziyə yükləndi (ayrılma zamanı xəbərdarlıq oldu, zərərsizdir)."}},
            {"STEP sent 4\nSTEP transfer 40\nSTEP sent 44\n", "", 100,
             {false, "Yükləmə yarımçıq: 44 / 100 mal göndərildi. STEP sent 44" + d}},
            {"STEP sent x\nSTEP sent\nSTEP loaded\n", "", 3, {false, "Tərəzi DLL-i qoşulmadan əvvəl dayandı (Delphi xətası)." + d}},
            {"STEP load\n", "", 3, {false, "Tərəzi DLL-i DLL yüklənərkən dayandı (Delphi xətası)." + d}},
            {"STEP connect\n", "", 3, {false, "Tərəzi DLL-i tərəziyə qoşularkən dayandı (Delphi xətası)." + d}},
            {"STEP connected 0\n", "", 3, {false, "Tərəzi DLL-i connected 0 dayandı (Delphi xətası)." + d}},
            {"ERR load\n", "", 3, {false, "PBUSDRV.dll yüklənmədi (32-bit DLL-dir, SDK faylları tam olmalıdır)."}},
            {"ERR empty\n", "", 3, {false, "Naməlum nəticə: ERR empty"}},
            {"", "", 3, {false, "Naməlum nəticə: cavab yoxdur"}},
            {"  \r\n", "wine: \xff bad\n", 3, {false, "Naməlum nəticə: wine: \xEF\xBF\xBD bad"}},
            {"", std::string(400, 'x') + "ə", 3, {false, "Naməlum nəticə: " + std::string(299, 'x') + "ə"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        EXPECT_EQ(rongta_outcome(c.out, c.err, c.n, "D", "C"), c.answer);
    }
}

}  // namespace
}  // namespace varokan::devices
