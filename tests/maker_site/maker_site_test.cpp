// The signed requests to the maker's site and the cloud backup in parts, against a fake
// maker site on 127.0.0.1 over TLS (the test authority as the trusted root) that checks each
// request's signature, query order and multipart bytes as the real site would.
#include "net/maker_site.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "net/client_link.h"
#include "net/cloud_backup.h"
#include "net/lan_wire.h"
#include "net/maker_uploads.h"
#include "store/digest.h"
#include "store/editions.h"
#include "store/installation.h"
#include "store/text_fold.h"
#include "tests/maker_site/fake_maker_site.h"
#include "tests/net/test_web_servers.h"

namespace varokan::net {
namespace {

using namespace testing_site;

namespace fs = std::filesystem;

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

std::string hex_upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void json(httplib::Response& res, const std::string& body, int status = 200) {
    res.status = status;
    res.set_content(body, "application/json");
}

std::string temp_dir() {
    const fs::path d = fs::temp_directory_path() / ("vr_maker_" + random_hex(6));
    fs::create_directories(d);
    return d.string();
}

void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string pattern(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return s;
}

TEST(MakerSignedRequest, SignedTextQueryAndBodyByteForByte) {
    set_maker_site("https://127.0.0.1:1", key_bytes());
    CloudRequest list;
    list.op = "list";
    list.machine = "AB12CD";
    list.app = "market";
    EXPECT_EQ(cloud_signed_text(list, 1767000000),
              "list|AB12CD|market|||||1767000000|" + EMPTY_SHA);
    EXPECT_EQ(cloud_query(list, 1767000000),
              "op=list&m=AB12CD&a=market&d=&i=&t=&s=&ts=1767000000&z=&n=&v=" +
                  form_encode(app_version("market")));

    CloudRequest put = list;
    put.op = "put";
    put.day = "2026-12-30";
    put.body = std::string("a\0b", 3);
    put.part = 0;
    put.total = 8;
    put.sha = std::string(64, 'f');
    put.size = 5242880;
    put.shop = "Bakı Market & Ko";
    EXPECT_EQ(cloud_signed_text(put, 5),
              "put|AB12CD|market|2026-12-30|0|8|" + std::string(64, 'f') + "|5|" +
                  sha256_hex(std::string("a\0b", 3)));
    const std::string q = cloud_query(put, 5);
    EXPECT_NE(q.find("&i=0&t=8&"), std::string::npos) << q;
    EXPECT_NE(q.find("&z=5242880&n=Bak%C4%B1+Market+%26+Ko&v="), std::string::npos) << q;
    // Shop, size and version are outside the signature.
    CloudRequest other = put;
    other.shop = "Başqa";
    other.size = 1;
    EXPECT_EQ(cloud_signature(put, 5), cloud_signature(other, 5));
    EXPECT_EQ(cloud_signature(put, 5), hmac_sha256_hex(key_bytes(), cloud_signed_text(put, 5)));

    EXPECT_EQ(cloud_body("----VarokanX", "SIG", "DATA"),
              "------VarokanX\r\nContent-Disposition: form-data; name=\"sig\"\r\n\r\nSIG\r\n"
              "------VarokanX\r\nContent-Disposition: form-data; name=\"f\"; "
              "filename=\"part.bin\"\r\nContent-Type: application/octet-stream\r\n\r\nDATA\r\n"
              "------VarokanX--\r\n");
    const std::string b1 = cloud_boundary(), b2 = cloud_boundary();
    EXPECT_NE(b1, b2);
    ASSERT_EQ(b1.size(), 11u + 32u);
    EXPECT_EQ(b1.substr(0, 11), "----Varokan");
    EXPECT_EQ(b1[11 + 12], '4');  // a version-4 UUID
}

TEST(MakerSignedRequest, TheSiteReceivesASignedMultipartPost) {
    FakeMakerSite site;
    site.answer([](const Received&, httplib::Response& res) { json(res, R"({"ok":true})"); });
    CloudRequest r;
    r.op = "stats";
    r.machine = machine_id();
    r.app = "restoran";
    r.body = pattern(3000);
    r.shop = "Şəki Çayxana";
    r.url = CABINET_URL();
    const CloudReply reply = cloud_request(r);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(cloud_json(reply)["ok"], true);
    const std::vector<Received> got = site.received();
    ASSERT_EQ(got.size(), 1u);
    const Received& g = got[0];
    EXPECT_EQ(g.path, "/kabinet/api.php");
    EXPECT_TRUE(FakeMakerSite::signature_ok(g));
    EXPECT_EQ(g.file_part, r.body);
    EXPECT_EQ(g.q.at("n"), "Şəki Çayxana");
    EXPECT_EQ(g.q.at("m"), machine_id());
    EXPECT_EQ(g.agent, "Mozilla/5.0 (Windows NT 10.0; Win64; x64) Varokan/" + app_version("restoran"));
    // One computer identifier, upper case, wherever it is sent.
    EXPECT_EQ(machine_id().find_first_of("abcdef"), std::string::npos) << machine_id();
    // The key never travels.
    for (const std::string& secret : {KEY_HEX, key_bytes()}) {
        EXPECT_EQ(g.raw.find(secret), std::string::npos);
        EXPECT_EQ(g.query_text.find(secret), std::string::npos);
    }
}

TEST(MakerSignedRequest, RefusesWithoutKeyAndOnPlainOrUnreachableAddresses) {
    CloudRequest r;
    r.op = "list";
    r.machine = "M";
    r.app = "market";
    set_maker_site("https://127.0.0.1:1", "");
    EXPECT_THROW(cloud_request(r), std::runtime_error);
    set_maker_site("http://example.com", key_bytes());
    try {
        cloud_request(r);
        FAIL();
    } catch (const MakerNetworkError&) {
        FAIL() << "refused before any connection";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("ünvanı"), std::string::npos);
    }
    set_maker_site("https://127.0.0.1:1", key_bytes());  // nothing listens there
    r.timeout_s = 3;
    try {
        cloud_request(r);
        FAIL();
    } catch (const MakerNetworkError& e) {
        EXPECT_EQ(e.kind(), "ConnectionError");
    }
}

TEST(MakerSignedRequest, RepliesReadAsJson) {
    struct Case {
        int status;
        std::string body;
        std::string error;  // empty: accepted
    } cases[] = {
        {200, R"({"ok":true,"files":[]})", ""},
        {200, "\xEF\xBB\xBF{\"ok\":1}", ""},
        {403, R"({"ok":false,"error":"Kompüter bloklanıb"})", "Kompüter bloklanıb"},
        {200, R"({"ok":false})", "HTTP 200"},
        {200, R"({"ok":""})", "HTTP 200"},
        {500, R"({"ok":true})", "HTTP 500"},
        {502, "", "Server cavabı oxunmadı (HTTP 502)"},
        {502, "  <html>Bad gateway</html>\n", "Server cavabı oxunmadı (HTTP 502): <html>Bad gateway</html>"},
        {200, "{\"ok\":tr\xC3", "Server cavabı oxunmadı (HTTP 200): {\"ok\":tr"},
        {200, "[1,2]", "Server cavabı gözlənilən qaydada deyil (HTTP 200)"},
    };
    for (const Case& c : cases) {
        try {
            cloud_json({c.status, c.body, "application/json"});
            EXPECT_EQ(c.error, "") << c.body;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), c.error) << c.body;
        }
    }
    const std::string long_page(1000, 'x');
    try {
        cloud_json({500, long_page, "text/html"});
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Server cavabı oxunmadı (HTTP 500): " + long_page.substr(0, 200));
    }
}

// The site's half of an upload: keeps the parts, checks them against the announced digest.
struct UploadSite {
    FakeMakerSite site;
    std::mutex m;
    std::map<int, std::string> parts;
    int refuse_part = -1;
    bool say_done = true;

    UploadSite() {
        site.answer([this](const Received& r, httplib::Response& res) {
            if (r.q.at("op") == "list") return json(res, R"({"ok":true,"files":[]})");
            const int i = std::stoi(r.q.at("i"));
            const int total = std::stoi(r.q.at("t"));
            if (i == refuse_part) return json(res, R"({"ok":false,"error":"Disk dolu"})", 507);
            std::lock_guard<std::mutex> lock(m);
            parts[i] = r.file_part;
            std::string whole;
            for (const auto& [k, v] : parts) whole += v;
            const bool done = say_done && static_cast<int>(parts.size()) == total &&
                              sha256_hex(whole) == r.q.at("s") &&
                              std::to_string(whole.size()) == r.q.at("z");
            json(res, done ? R"({"ok":true,"done":true})" : R"({"ok":true,"done":false})");
        });
    }
};

TEST(CloudUpload, SendsThePartsAndReadsTheVerdict) {
    const std::string dir = temp_dir();
    struct Case {
        std::size_t size;
        std::size_t parts;
        std::string text;
    } cases[] = {
        {0, 1, "0.0 MB yükləndi"},
        {CLOUD_CHUNK, 1, "0.7 MB yükləndi"},
        {CLOUD_CHUNK + 1, 2, "0.7 MB yükləndi"},
        {5242880, 8, "5.0 MB yükləndi"},
    };
    for (const Case& c : cases) {
        UploadSite up;
        const std::string path = dir + "/copy.db";
        write_bytes(path, pattern(c.size));
        const auto [ok, text] = cloud_upload(path, "market", "2026-12-30", "  Mağaza", "");
        EXPECT_TRUE(ok) << text;
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(up.parts.size(), c.parts);
        const std::vector<Received> got = up.site.received();
        ASSERT_EQ(got.size(), c.parts + 1);
        EXPECT_EQ(got[0].q.at("op"), "list");
        EXPECT_EQ(got[1].q.at("i"), "0");
        EXPECT_EQ(got[1].q.at("t"), std::to_string(c.parts));
        EXPECT_EQ(got[1].q.at("m"), machine_id());
        if (c.parts == 2) {
            EXPECT_EQ(up.parts[1].size(), 1u);
        }
    }
    fs::remove_all(dir);
}

TEST(CloudUpload, RefusalsAndUnfinishedFiles) {
    const std::string dir = temp_dir();
    const std::string path = dir + "/copy.db";
    write_bytes(path, pattern(5242880));
    {
        UploadSite up;
        up.refuse_part = 2;
        const auto [ok, text] = cloud_upload(path, "market", "2026-12-30");
        EXPECT_FALSE(ok);
        EXPECT_EQ(text, "Hissə 3/8 (5.0 MB fayl): RuntimeError: Disk dolu");
        EXPECT_EQ(up.site.received().size(), 1u + 3u);  // refused at the first try
    }
    {
        UploadSite up;
        up.say_done = false;
        EXPECT_EQ(cloud_upload(path, "market", "2026-12-30"),
                  std::make_pair(false, std::string("Server faylı tamamlamadı")));
    }
    {
        // A site answering a long error: the message is cut to 300 characters.
        FakeMakerSite site;
        site.answer([](const Received&, httplib::Response& res) {
            json(res, R"({"ok":false,"error":")" + repeat("ə", 400) + "\"}", 403);
        });
        const auto [ok, text] = cloud_upload(path, "market", "2026-12-30");
        EXPECT_FALSE(ok);
        EXPECT_EQ(text.rfind("Sayta qoşulmaq alınmadı (yoxlama sorğusu): RuntimeError: ", 0), 0u);
        EXPECT_EQ(char_count(text), 300u);
        EXPECT_EQ(site.received().size(), 1u);  // no part after a failed check
    }
    set_maker_site("https://127.0.0.1:1", key_bytes());
    const auto [ok, text] = cloud_upload(path, "market", "2026-12-30");
    EXPECT_FALSE(ok);
    EXPECT_EQ(text.rfind("Sayta qoşulmaq alınmadı (yoxlama sorğusu): ConnectionError: ", 0), 0u)
        << text;
    fs::remove_all(dir);
}

TEST(CloudUpload, NetworkFailuresAreTriedAgain) {
    const std::string dir = temp_dir();
    const std::string path = dir + "/copy.db";
    write_bytes(path, pattern(3 * CLOUD_CHUNK));
    struct Case {
        int failures_of_second_part;
        bool ok;
    } cases[] = {{2, true}, {3, false}};
    for (const Case& c : cases) {
        UploadSite up;
        int failed = 0;
        detail::set_cloud_transport([&](const CloudRequest& r) {
            if (r.op == "put" && r.part == 1 && failed < c.failures_of_second_part) {
                ++failed;
                throw MakerNetworkError("ConnectionError", "Connection reset");
            }
            return cloud_request(r);
        });
        const auto [ok, text] = cloud_upload(path, "market", "2026-12-30");
        detail::set_cloud_transport({});
        EXPECT_EQ(ok, c.ok) << text;
        if (!c.ok) {
            EXPECT_EQ(text, "Hissə 2/3 (2.0 MB fayl): ConnectionError: Connection reset");
        }
        EXPECT_EQ(up.parts.size(), c.ok ? 3u : 1u);
    }
    fs::remove_all(dir);
}

TEST(CloudList, NewestDayFirst) {
    FakeMakerSite site;
    std::string reply;
    site.answer([&](const Received&, httplib::Response& res) { json(res, reply); });
    reply = R"({"ok":true})";
    EXPECT_TRUE(cloud_list("market").empty());
    reply = R"({"ok":true,"files":null})";
    EXPECT_TRUE(cloud_list("market").empty());
    reply = R"({"ok":true,"files":[{"day":"2026-12-02","size":1},{"size":9},{"day":"2026-12-03"},{"day":"2026-12-01"}]})";
    const std::vector<Record> files = cloud_list("market", "OTHER01");
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files[0]["day"], "2026-12-03");
    EXPECT_EQ(files[1]["day"], "2026-12-02");
    EXPECT_EQ(files[2]["day"], "2026-12-01");
    EXPECT_FALSE(files[3].contains("day"));
    EXPECT_EQ(site.received().back().q.at("m"), "OTHER01");
    reply = R"({"ok":false,"error":"Giriş qadağandır"})";
    try {
        cloud_list("market");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Giriş qadağandır");
    }
}

TEST(CloudDownload, WritesOnlyACheckedFile) {
    FakeMakerSite site;
    const std::string file = pattern(100000);
    const std::string sha = sha256_hex(file);
    int status = 200;
    std::string type = "application/octet-stream; charset=binary", body = file;
    site.answer([&](const Received& r, httplib::Response& res) {
        EXPECT_EQ(r.q.at("op"), "get");
        EXPECT_EQ(r.q.at("d"), "2026-12-29");
        res.status = status;
        res.set_content(body, type);
    });
    const std::string dir = temp_dir();
    const std::string dest = dir + "/yeni.db";
    write_bytes(dest, "OLD");
    struct Case {
        int status;
        std::string type, body, sha;
        int64_t size;
        std::string error;  // empty: written
    } cases[] = {
        {200, "application/octet-stream", file, "", 0, ""},
        {200, "application/octet-stream; x=1", file, sha, static_cast<int64_t>(file.size()), ""},
        {200, "application/octet-stream", file + "x", sha, 0,
         "Endirilən fayl zədəlidir (yoxlama cəmi uyğun deyil) — yenidən cəhd edin"},
        {200, "application/octet-stream", file, hex_upper(sha), 0,
         "Endirilən fayl zədəlidir (yoxlama cəmi uyğun deyil) — yenidən cəhd edin"},
        {200, "application/json", R"({"ok":true})", sha, 0, "Fayl endirilmədi"},
        {404, "application/json", R"({"ok":false,"error":"Bu gün üçün nüsxə yoxdur"})", sha, 0,
         "Bu gün üçün nüsxə yoxdur"},
        {200, "application/octet-stream", "", "", 0, ""},
    };
    for (const Case& c : cases) {
        status = c.status;
        type = c.type;
        body = c.body;
        write_bytes(dest, "OLD");
        try {
            EXPECT_EQ(cloud_download("market", "2026-12-29", dest, "", c.sha, c.size), dest);
            EXPECT_EQ(c.error, "");
            EXPECT_EQ(read_bytes(dest), c.body);
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), c.error);
            EXPECT_EQ(read_bytes(dest), "OLD");  // untouched
        }
    }
    // A reply far longer than the listed size is not read into memory.
    status = 200;
    type = "application/octet-stream";
    body = pattern(400000);
    write_bytes(dest, "OLD");
    EXPECT_THROW(cloud_download("market", "2026-12-29", dest, "", sha, 1000), MakerNetworkError);
    EXPECT_EQ(read_bytes(dest), "OLD");
    fs::remove_all(dir);
}

TEST(MakerUploads, CabinetAndBonusSummaries) {
    FakeMakerSite site;
    std::string reply = R"({"ok":true})";
    int status = 200;
    site.answer([&](const Received&, httplib::Response& res) { json(res, reply, status); });
    const std::string long_shop = repeat("Ş", 120);
    Record cabinet = {{"v", 1}, {"shop", long_shop}, {"days", Record::array({{{"day", "2026-12-29"}}, {{"day", "2026-12-30"}}})}};
    EXPECT_EQ(cabinet_send(cabinet, "market", long_shop),
              std::make_pair(true, std::string("2 gün göndərildi")));
    Received got = site.received().back();
    EXPECT_EQ(got.path, "/kabinet/api.php");
    EXPECT_EQ(got.q.at("op"), "stats");
    EXPECT_EQ(got.q.at("m"), machine_id());
    EXPECT_EQ(got.q.at("n"), cut_chars(long_shop, 100));
    const std::string text_sent = gzip_decompress(got.file_part);
    EXPECT_EQ(Record::parse(text_sent)["shop"], long_shop);  // the body keeps the whole name
    EXPECT_NE(text_sent.find("\"shop\":\"Ş"), std::string::npos);  // letters as they are

    EXPECT_EQ(cabinet_send(Record{{"days", Record::array()}}, "restoran", "", "PC9"),
              std::make_pair(true, std::string("0 gün göndərildi")));
    EXPECT_EQ(site.received().back().q.at("m"), "PC9");

    Record bonus = {{"shop", "Mağaza"}, {"rows", Record::array({{{"h", "a"}}, {{"h", "b"}}, {{"h", "c"}}})}};
    EXPECT_EQ(bonus_send(bonus, "market", "Mağaza"),
              std::make_pair(true, std::string("3 alıcı göndərildi")));
    EXPECT_EQ(site.received().back().path, "/bonus/api.php");
    EXPECT_EQ(site.received().back().q.at("op"), "bonus");
    reply = R"({"ok":true,"n":41})";
    EXPECT_EQ(bonus_send(bonus, "market"), std::make_pair(true, std::string("41 alıcı göndərildi")));

    reply = R"({"ok":false,"error":"Mağaza tapılmadı"})";
    EXPECT_EQ(cabinet_send(cabinet, "market"),
              std::make_pair(false, std::string("RuntimeError: Mağaza tapılmadı")));
    reply = "<html>" + std::string(500, 'x');
    status = 502;
    const auto [ok, text] = bonus_send(bonus, "market");
    EXPECT_FALSE(ok);
    EXPECT_EQ(text.rfind("RuntimeError: Server cavabı oxunmadı (HTTP 502): <html>", 0), 0u) << text;
    EXPECT_LE(char_count(text), 300u);
    set_maker_site("https://127.0.0.1:1", key_bytes());
    const auto [ok2, text2] = cabinet_send(cabinet, "market");
    EXPECT_FALSE(ok2);
    EXPECT_EQ(text2.rfind("ConnectionError: ", 0), 0u) << text2;
}

}  // namespace
}  // namespace varokan::net
