// Files from web services: HTTPS with the certificate checked, plain HTTP only on this
// computer, redirections only to HTTPS, one time limit for a whole call and a size limit on
// the reply, against test servers on 127.0.0.1.
#include "net/web_get.h"

#include <gtest/gtest.h>

#include <chrono>

#include "tests/net/test_web_servers.h"

namespace varokan::net {
namespace {

using testing::TestWebServer;
using Outcome = WebReply::Outcome;
using Ms = std::chrono::milliseconds;

// The defaults suit the tests that are not about limits: three seconds and the usual size limit,
// so those cases name just the address.
WebReply get(const std::string& url, Ms limit = Ms(3000), std::size_t max_bytes = WEB_REPLY_MAX) {
    return web_get({url, "Varokan/test", limit, max_bytes});
}

TEST(WebGet, AnswersStatusesAndCertificates) {
    TestWebServer plain("plain"), tls("tls"), stranger("stranger");
    // All three servers get the same paths, so a different outcome for /f.xml comes from the
    // connection and not from the content.
    for (TestWebServer* s : {&plain, &tls, &stranger}) {
        s->serve("/f.xml", "<a/>");
        s->status("/gone.xml", 404);
        s->status("/broken.xml", 500);
    }
    // Three kinds of outcome are told apart: Body with the content, Status when the server
    // answered with an error code, whose body stays empty, and Failed with status 0 when there was
    // no HTTP answer to use.
    struct Case {
        std::string url;
        Outcome outcome;
        int status;
        std::string body;
    } cases[] = {
        {plain.url("/f.xml"), Outcome::Body, 200, "<a/>"},
        {plain.url("/gone.xml"), Outcome::Status, 404, ""},
        {tls.url("/f.xml"), Outcome::Body, 200, "<a/>"},
        {tls.url("/broken.xml"), Outcome::Status, 500, ""},
        {tls.url("/nothing-here"), Outcome::Status, 404, ""},
        // A certificate no trusted authority signed: no answer to go by.
        {stranger.url("/f.xml"), Outcome::Failed, 0, ""},
        // Plain HTTP to this computer by name works; HTTPS to a plain server does not.
        {"http://localhost:" + plain.url().substr(plain.url().rfind(':') + 1) + "/f.xml",
         Outcome::Body, 200, "<a/>"},
        {"https://127.0.0.1:" + plain.url().substr(plain.url().rfind(':') + 1) + "/f.xml",
         Outcome::Failed, 0, ""},
    };
    for (const Case& c : cases) {
        const WebReply r = get(c.url);
        EXPECT_EQ(r.outcome, c.outcome) << c.url << " " << r.why;
        EXPECT_EQ(r.status, c.status) << c.url;
        EXPECT_EQ(r.body, c.body) << c.url;
    }
    EXPECT_EQ(tls.last_agent(), "Varokan/test");
    EXPECT_EQ(stranger.hits("/f.xml"), 0);  // refused in the handshake, before the request
}

TEST(WebGet, RefusesAddressesWithoutAsking) {
    // Besides foreign hosts over plain HTTP and other schemes, the list has malformed addresses:
    // no scheme, no host, a user name before the host, a port above 65535, a port with a letter in
    // it, and the empty string.
    for (const char* bad :
         {"http://example.com/x.xml", "http://10.0.0.5/x.xml", "file:///etc/passwd",
          "ftp://127.0.0.1/x", "127.0.0.1/rates.xml", "http://", "https://:443/",
          "https://user@127.0.0.1/x", "https://127.0.0.1:99999/x", "https://127.0.0.1:8a/x", ""}) {
        EXPECT_FALSE(web_address_allowed(bad)) << bad;
        // The call itself must refuse as well, so a caller who skips web_address_allowed() is
        // still stopped.
        EXPECT_EQ(get(bad).outcome, Outcome::Failed) << bad;
    }
    // The allowed addresses are only judged, not fetched, so the test needs no network outside
    // this computer.
    EXPECT_TRUE(web_address_allowed("https://www.cbar.az/currencies/05.01.2026.xml"));
    EXPECT_TRUE(web_address_allowed("http://127.0.0.1:8080/x"));
}

TEST(WebGet, FollowsRedirectionsOnlyToHttps) {
    TestWebServer plain("plain"), tls("tls");
    tls.serve("/new/f.xml", "<new/>");
    // A target without a leading slash is resolved against the folder of the redirecting page:
    // from /rel, "new/f.xml" becomes /new/f.xml. The next line gives the absolute path and another
    // redirect status.
    tls.redirect("/rel", "new/f.xml");
    tls.redirect("/abs", "/new/f.xml", 301);
    tls.redirect("/to-plain", plain.url("/f.xml"));
    tls.redirect("/loop", "/loop");
    plain.serve("/f.xml", "<plain/>");
    plain.redirect("/to-tls", tls.url("/new/f.xml"), 307);
    plain.redirect("/to-plain", "/f.xml");
    // The start may be plain HTTP on this computer, but each hop must lead to HTTPS. So plain to
    // TLS gives the body, while plain to plain fails even though the same /f.xml could be asked
    // for directly.
    struct Case {
        std::string url;
        Outcome outcome;
        std::string body;
    } cases[] = {
        {tls.url("/rel"), Outcome::Body, "<new/>"},
        {tls.url("/abs"), Outcome::Body, "<new/>"},
        {plain.url("/to-tls"), Outcome::Body, "<new/>"},
        {tls.url("/to-plain"), Outcome::Failed, ""},
        {plain.url("/to-plain"), Outcome::Failed, ""},
        {tls.url("/loop"), Outcome::Failed, ""},
    };
    for (const Case& c : cases) {
        const WebReply r = get(c.url);
        EXPECT_EQ(r.outcome, c.outcome) << c.url << " " << r.why;
        EXPECT_EQ(r.body, c.body) << c.url;
    }
    EXPECT_EQ(plain.hits("/f.xml"), 0);  // never followed to plain HTTP
    // The first request plus MAX_REDIRECTS followed ones reach the server; the redirection after
    // that is not followed.
    EXPECT_EQ(tls.hits("/loop"), MAX_REDIRECTS + 1);
}

TEST(WebGet, OneTimeLimitAndOneSizeLimit) {
    TestWebServer tls("tls");
    tls.stall("/stall");
    tls.trickle("/trickle", Ms(50));
    tls.endless("/endless");
    // The two bodies lie on either side of the 1000 bytes allowed below: exactly 1000 still
    // passes, 1001 fails. The limit itself is thus a permitted size.
    tls.serve("/exact", std::string(1000, 'x'));
    tls.serve("/over", std::string(1001, 'x'));
    struct Case {
        const char* path;
        Ms limit;
        std::size_t max_bytes;
        Outcome outcome;
    } cases[] = {
        {"/stall", Ms(400), WEB_REPLY_MAX, Outcome::Failed},
        {"/trickle", Ms(400), WEB_REPLY_MAX, Outcome::Failed},
        {"/endless", Ms(20000), WEB_REPLY_MAX, Outcome::Failed},
        {"/exact", Ms(3000), 1000, Outcome::Body},
        {"/over", Ms(3000), 1000, Outcome::Failed},
    };
    for (const Case& c : cases) {
        const auto started = std::chrono::steady_clock::now();
        const WebReply r = get(tls.url(c.path), c.limit, c.max_bytes);
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_EQ(r.outcome, c.outcome) << c.path << " " << r.why;
        // The bound is the case's limit plus 1.5 s of slack, but never over 10 s: 1.9 s for
        // /stall, 4.5 s for /exact and 10 s for /endless.
        EXPECT_LT(took, std::min<Ms>(c.limit + Ms(1500), Ms(10000))) << c.path;
        // Holds for failed calls too: a reply that was cut off must not hand back more than the
        // limit.
        EXPECT_LE(r.body.size(), c.max_bytes) << c.path;
    }
}

}  // namespace
}  // namespace varokan::net
