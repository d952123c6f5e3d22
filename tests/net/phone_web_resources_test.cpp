// The phone till's GET side on the loopback: the page, manifest, icon and service worker
// with their headers, unknown and miscased paths, HEAD refused, a busy port, and a restart
// that ends the sessions while the phone stays paired.
#include <gtest/gtest.h>
#include <httplib.h>

#include "net/phone_web_resources.h"
#include "store/editions.h"
#include "tests/net/mobile_server_fixture.h"

namespace varokan::net {
namespace {

// Each row is a plain GET through one client. A query string doesn't change which resource is
// served, while letter case does: "/icon.svg" gives 200 and "/Icon.svg" 404. A 404 carries the
// same two protective headers as a hit.
TEST_F(MobileServerTest, StaticResourcesWithTheirTypesAndCacheTimes) {
    server->start("127.0.0.1");
    httplib::Client client("127.0.0.1", server->port());
    const struct { const char* path; int status; const char* type; const char* cache; } cases[] = {
        {"/", 200, "text/html; charset=utf-8", "no-store"},
        {"/?from=qr", 200, "text/html; charset=utf-8", "no-store"},
        {"/index.html", 200, "text/html; charset=utf-8", "no-store"},
        {"/manifest.webmanifest", 200, "application/manifest+json", "max-age=86400"},
        {"/icon.svg", 200, "image/svg+xml", "max-age=86400"},
        {"/sw.js", 200, "text/javascript; charset=utf-8", "no-store"},
        {"/Icon.svg", 404, "text/plain", "no-store"},
        {"/favicon.ico", 404, "text/plain", "no-store"},
        {"/api/info", 404, "text/plain", "no-store"},
        {"/../etc/passwd", 404, "text/plain", "no-store"},
    };
    for (const auto& c : cases) {
        auto r = client.Get(c.path);
        // An empty result means that no HTTP answer came at all, so the test must stop here before
        // r is dereferenced.
        ASSERT_TRUE(r) << c.path;
        EXPECT_EQ(r->status, c.status) << c.path;
        EXPECT_EQ(r->get_header_value("Content-Type"), c.type) << c.path;
        EXPECT_EQ(r->get_header_value("Cache-Control"), c.cache) << c.path;
        EXPECT_EQ(r->get_header_value("X-Content-Type-Options"), "nosniff") << c.path;
        EXPECT_EQ(r->get_header_value("Referrer-Policy"), "no-referrer") << c.path;
        EXPECT_FALSE(r->has_header("Access-Control-Allow-Origin")) << c.path;
        if (c.status == 404) EXPECT_EQ(r->body, "not found") << c.path;
    }
    // The table checks only headers and status for the page, so its body is compared here with the
    // built-in text.
    EXPECT_EQ(client.Get("/")->body, phone_web::page());
}

// These resources are taken straight from phone_web_resource(), so no server is started.
TEST_F(MobileServerTest, WorkerCacheIsNamedForTheVersionAndTheManifestReadsBack) {
    const PhoneWebReply worker = phone_web_resource("/sw.js");
    EXPECT_NE(worker.body.find(std::string("vrm-") + APP_VERSION), std::string::npos) << worker.body;
    // The version must have replaced this marker; one left in the script would give the cache the
    // same name in every version.
    EXPECT_EQ(worker.body.find("__V__"), std::string::npos);

    const Record manifest = Record::parse(phone_web_resource("/manifest.webmanifest").body);
    EXPECT_EQ(manifest["name"], "Varokan Mobil kassa");
    EXPECT_EQ(manifest["start_url"], "/");
    EXPECT_EQ(manifest["display"], "standalone");
    EXPECT_EQ(manifest["icons"][0]["src"], "/icon.svg");
    const std::string icon = phone_web_resource("/icon.svg").body;
    EXPECT_NE(icon.find("viewBox=\"0 0 96 96\""), std::string::npos);
    EXPECT_NE(icon.find("#34D17A"), std::string::npos);
}

TEST_F(MobileServerTest, HeadIsRefusedAndABusyPortLeavesTheTillOff) {
    server->start("127.0.0.1");
    httplib::Client client("127.0.0.1", server->port());
    // The refusal has to be a real HTTP answer with status 501, not a dropped connection.
    auto r = client.Head("/");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 501);

    // The first server still listens on this port, so start() has to throw and running() must stay
    // false afterwards.
    MobileServer second(*store, invoker, server->port());
    EXPECT_THROW(second.start("127.0.0.1"), std::runtime_error);
    EXPECT_FALSE(second.running());
}

TEST_F(MobileServerTest, RestartEndsSessionsButKeepsThePairing) {
    const Record phone = phone_as("kassa1", "1111");
    server->start("127.0.0.1");
    // Shows that the session works before the restart, so the 401 below can only come from the
    // restart.
    EXPECT_EQ(post_http("/api/customers", phone, {{"q", ""}}).status, 200);
    // A new service object, as switching the till off and on makes.
    server->stop();
    // The new object shares only the store and the invoker with the old one, so a pairing that
    // survives can't live in the server object's own memory. Port 0 lets the system choose a free
    // port.
    server = std::make_unique<MobileServer>(*store, invoker, 0);
    server->start("127.0.0.1");
    const MobileReply after = post_http("/api/customers", phone, {{"q", ""}});
    EXPECT_EQ(after.status, 401);
    EXPECT_EQ(field(after.body, "auth"), "login");
    // The same phone record is still accepted here, so only the login has to be repeated.
    EXPECT_EQ(post_http("/api/hello", phone, Record::object()).status, 200);
}

}  // namespace
}  // namespace varokan::net
