/*
 * Checks how a release offer is asked for, parsed and verified before its package may be fetched.
 * The fixture installs a public key derived from a constant secret, so the tests can sign replies
 * themselves. They go from the signed line, to the signature check alone, to the checks on a whole
 * reply, and end with real HTTPS exchanges against a local server. The key is state shared outside
 * the fixture, so it is set before each fixture test and set again after it. Refused replies
 * surface as UpdateError, and the tests compare its text.
 */
#include "update/release_check.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "store/digest.h"
#include "tests/net/test_web_servers.h"
#include "update/ed25519.h"

namespace varokan::update {
namespace {

using nlohmann::json;

const std::string SECRET = std::string(32, '\x07');
// Already 64 lower-case digits, the form the signed line uses. No file needs to have this digest,
// because nothing is downloaded here.
const std::string SHA = "ab12cd34ab12cd34ab12cd34ab12cd34ab12cd34ab12cd34ab12cd34ab12cd34";

std::string test_key_hex() { return hex_of(ed25519_public_key(SECRET)); }

std::string sig_for(const std::string& app, const std::string& version, const std::string& sha,
                    const json& size) {
    // Signs the very line the checker rebuilds from the reply. sign_message yields nothing for a
    // size that is not a whole number, so callers must pass a usable one.
    return hex_of(ed25519_sign(SECRET, *sign_message(app, version, sha, size)));
}

// The test key is the one releases are checked under while a test runs.
class ReleaseCheck : public ::testing::Test {
  protected:
    void SetUp() override { detail::set_update_public_key(test_key_hex()); }
    void TearDown() override { detail::set_update_public_key(""); }
    ReleaseAsk ask() const {
        ReleaseAsk a;
        a.app = "restoran";
        a.version = "2.5.1";
        a.machine = "PC-1";
        a.current = "2.4.0";
        a.release_id = 17;
        return a;
    }
    // The signature covers the same app, version, digest and size as the request and the other
    // fields, so changing the digest or size alone breaks it. The URL is not in the signed line;
    // digest and size tie the package to the signature.
    json good_reply() const {
        return json{{"ok", true},
                    {"url", "https://127.0.0.1/Varokan_restoran_2.5.1.deb"},
                    {"sha256", SHA},
                    {"size", 10},
                    {"sig", sig_for("restoran", "2.5.1", SHA, 10)},
                    {"version", "2.5.1"}};
    }
};

TEST(SignedMessage, IsTheReleaseLineWithLowerCaseDigestAndWholeSize) {
    // Text "10" gives the same line as the number 10, and AB12 is written as ab12, so both
    // spellings share one signature.
    EXPECT_EQ(*sign_message("restoran", "2.5.1", "AB12", json("10")), "VRUPD1|restoran|2.5.1|ab12|10");
    // A size beyond 32 bits must keep all its digits and not turn into exponent form.
    EXPECT_EQ(*sign_message("market", "3", "ab", json(1234567890123LL)), "VRUPD1|market|3|ab|1234567890123");
    // A fraction, a negative number, a word or null yields no message at all, so there is nothing
    // that could be signed or verified.
    for (const json& bad : {json("1.5"), json("-3"), json(-3), json("x"), json(nullptr), json(1.5)})
        EXPECT_FALSE(sign_message("market", "3", "ab", bad)) << bad.dump();
}

TEST_F(ReleaseCheck, SignatureTextFormsAreCheckedWithoutThrowing) {
    const std::string sig = sig_for("restoran", "2.5.1", SHA, 10);
    std::string upper = sig;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string spaced;
    // Puts a blank after every two digits, so ab12 would become "ab 12 ".
    for (size_t i = 0; i < sig.size(); i += 2) spaced += sig.substr(i, 2) + " ";
    std::string upper_sha = SHA;
    for (char& c : upper_sha) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(verify("restoran", "2.5.1", SHA, 10, sig));
    EXPECT_TRUE(verify("restoran", "2.5.1", upper_sha, json("10"), upper));
    EXPECT_TRUE(verify("restoran", "2.5.1", SHA, 10, spaced));
    // Blanks are accepted between pairs but not inside one: with "ab12" as the digits, "a b12" is
    // refused though the digits are the same. Dropping two digits leaves 126, one byte short of a
    // signature. The size "10.0" fails because the text is not a whole number, even though its
    // value is ten.
    struct Case {
        const char* name;
        std::string version, sig, key;
        json size;
    } cases[] = {
        {"126 digits", "2.5.1", sig.substr(2), "", 10},
        {"not hexadecimal", "2.5.1", "zz" + sig.substr(2), "", 10},
        {"empty", "2.5.1", "", "", 10},
        {"odd digits", "2.5.1", sig + "a", "", 10},
        {"blank inside a pair", "2.5.1", sig.substr(0, 1) + " " + sig.substr(1), "", 10},
        {"another version", "2.5.2", sig, "", 10},
        {"another size", "2.5.1", sig, "", 11},
        {"size not whole", "2.5.1", sig, "", json("10.0")},
        {"the maker's key", "2.5.1", sig, UPDATE_PUBLIC_KEY, 10},
        {"bad key text", "2.5.1", sig, "xyz", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Unreadable key or signature text must also come back as false; an exception here would
        // fail the test.
        EXPECT_FALSE(verify("restoran", c.version, SHA, c.size, c.sig, c.key));
    }
}

TEST_F(ReleaseCheck, RepliesAreCheckedInOrder) {
    // Changes one field of a fresh good reply and leaves the signature as it was, unless the
    // signature is the field being changed.
    auto with = [&](const char* key, const json& value) {
        json r = good_reply();
        r[key] = value;
        return r;
    };
    auto without = [&](const char* key) {
        json r = good_reply();
        r.erase(key);
        return r;
    };
    struct Case {
        const char* name;
        json reply;
        std::string message;
    } cases[] = {
        {"refused with the site's text", json{{"ok", false}, {"error", "Lisenziya bitib"}}, "Lisenziya bitib"},
        {"refused without text", json{{"ok", 0}}, "Yükləmək alınmadı"},
        {"no ok", without("ok"), "Yükləmək alınmadı"},
        {"size 0", with("size", 0), INCOMPLETE_REPLY},
        {"empty sig", with("sig", ""), INCOMPLETE_REPLY},
        {"no url", without("url"), INCOMPLETE_REPLY},
        {"null sha", with("sha256", nullptr), INCOMPLETE_REPLY},
        {"another version", with("version", "2.5.1.0"), VERSION_MISMATCH},
        {"bad signature", with("sig", sig_for("restoran", "2.5.1", SHA, 11)), BAD_SIGNATURE},
        {"another digest", with("sha256", std::string(64, 'e')), BAD_SIGNATURE},
        {"sig not text", with("sig", 12345), BAD_SIGNATURE},
        {"not an object", json::array({1, 2}), "Sayta qoşulmaq olmadı: cavab JSON obyekti deyil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            checked_release(ask(), c.reply);
            ADD_FAILURE() << "accepted";
        } catch (const UpdateError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
    // The version field may be absent, and the reply comes back unchanged. A size sent as text
    // also passes and stays text, so whoever reads the result must accept both forms.
    EXPECT_EQ(checked_release(ask(), without("version")), without("version"));
    EXPECT_EQ(checked_release(ask(), with("size", "10")), with("size", "10"));
}

// A release endpoint on 127.0.0.1 under the test authority; `answer` decides the reply.
class FakeReleaseSite {
  public:
    using Answer = std::function<void(const httplib::Request&, httplib::Response&)>;
    explicit FakeReleaseSite(Answer answer) : answer_(std::move(answer)) {
        const varokan::testing::TestCa& ca = varokan::testing::test_ca();
        server_ = std::make_unique<httplib::SSLServer>(ca.server_cert.c_str(), ca.server_key.c_str());
        server_->Post("/admin/update.php", [this](const httplib::Request& req, httplib::Response& res) {
            {
                // The handler runs on a server thread, so the copies are made under the lock. The
                // lock is released before the answer callback runs.
                std::lock_guard<std::mutex> lock(m_);
                body_ = req.body;
                agent_ = req.get_header_value("User-Agent");
                type_ = req.get_header_value("Content-Type");
            }
            answer_(req, res);
        });
        // The system picks a free port. Binding happens before the thread starts, so the port is
        // known by the time url() can be called.
        port_ = server_->bind_to_any_port("127.0.0.1");
        // The constructor then waits until the server reports that it is running, so a test cannot
        // send its request too early.
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~FakeReleaseSite() {
        // Stopping comes first because the thread returns from listening only then; joining before
        // it would wait forever.
        server_->stop();
        thread_.join();
    }
    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/admin/update.php"; }
    // What the last request carried, meant to be read after that request has returned.
    std::string body_, agent_, type_;

  private:
    Answer answer_;
    std::unique_ptr<httplib::SSLServer> server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex m_;
};

// Gives the error text, or "accepted" when nothing was thrown. Exceptions of another type pass on
// and fail the calling test.
std::string request_error(const ReleaseAsk& a) {
    try {
        request_download(a);
    } catch (const UpdateError& e) {
        return e.what();
    }
    return "accepted";
}

TEST_F(ReleaseCheck, RequestSendsTheAskAndChecksTheSignedReply) {
    // The reply opens with a UTF-8 byte order mark, which has to be skipped for the JSON to parse.
    const std::string reply = "\xEF\xBB\xBF" + good_reply().dump();
    FakeReleaseSite site([&](const httplib::Request&, httplib::Response& res) {
        res.set_content(reply, "application/json");
    });
    ReleaseAsk a = ask();
    a.url = site.url();
    EXPECT_EQ(request_download(a), good_reply());
    // Compares the raw body, so the order of the keys, the missing spaces and the id as a number
    // are all fixed here.
    EXPECT_EQ(site.body_,
              R"({"app":"restoran","id":17,"version":"2.5.1","machine":"PC-1","current":"2.4.0"})");
    // The agent carries the running version, 2.4.0, not the requested 2.5.1.
    EXPECT_EQ(site.agent_, "Varokan/2.4.0");
    EXPECT_EQ(site.type_, "application/json");
}

TEST_F(ReleaseCheck, RequestFailuresReachTheUserAsUpdateErrors) {
    // An error text in a JSON body wins over the status code; an HTML body falls back to the HTTP
    // number. The forged signature has the full 128 digits, so it is refused by the signature
    // check and not for its form.
    struct Case {
        const char* name;
        int status;
        std::string body;
        std::string message;
    } cases[] = {
        {"403 with the site's error", 403, R"({"ok":false,"error":"Bu kompüterə icazə yoxdur"})",
         "Bu kompüterə icazə yoxdur"},
        {"502 with HTML", 502, "<html>Bad gateway</html>", "Sayt xəta qaytardı (HTTP 502)"},
        {"200 not JSON", 200, "<html>", "Sayta qoşulmaq olmadı: cavab JSON deyil"},
        {"forged signature", 200,
         json{{"ok", true}, {"url", "u"}, {"sha256", SHA}, {"size", 10}, {"sig", std::string(128, '0')}}.dump(),
         BAD_SIGNATURE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own server, which is destroyed at the end of the pass, before the
        // case it refers to goes away.
        FakeReleaseSite site([&](const httplib::Request&, httplib::Response& res) {
            res.status = c.status;
            res.set_content(c.body, "application/json");
        });
        ReleaseAsk a = ask();
        a.url = site.url();
        EXPECT_EQ(request_error(a), c.message);
    }
    ReleaseAsk closed = ask();
    closed.url = "https://127.0.0.1:1/admin/update.php";
    closed.timeout_s = 2;
    // rfind with position 0 tests for a prefix. Only the opening is compared, because the rest
    // depends on the connection error. The plain http address below must end in the same kind of
    // error.
    EXPECT_EQ(request_error(closed).rfind("Sayta qoşulmaq olmadı: ", 0), 0u);
    ReleaseAsk plain = ask();
    plain.url = "http://example.com/admin/update.php";
    EXPECT_EQ(request_error(plain).rfind("Sayta qoşulmaq olmadı: ", 0), 0u);
}

}  // namespace
}  // namespace varokan::update
