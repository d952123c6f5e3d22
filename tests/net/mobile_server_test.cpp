// The phone till server on the loopback: its POST framing and replies, pairing, PIN login
// with its locks per phone and per user, sessions bound to the phone's key, and a removed
// phone refused. Store work runs on a stand-in window thread.
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>

#include "store/editions.h"
#include "store/phone_devices.h"
#include "tests/net/mobile_server_fixture.h"

namespace varokan::net {
namespace {

// Calls the handler without a socket. The rows also fix the order of the checks: an unknown path
// gets 413 for an oversized body and 400 for a body that is no record, so both come before the
// path lookup. A query string is ignored, but case and a trailing slash count. A refused join code
// is still status 200, with the error in the body.
TEST_F(MobileServerTest, FramingStatusesAndErrors) {
    const struct { const char* path; std::string body; int status; const char* error; } cases[] = {
        {"/api/info", "", 200, nullptr},
        {"/api/info?x=1", "{}", 200, nullptr},
        {"/api/info/", "{}", 404, "Tapılmadı"},
        {"/API/INFO", "{}", 404, "Tapılmadı"},
        {"/api/yox", "[1]", 400, "Səhv sorğu"},
        {"/api/info", "5", 400, "Səhv sorğu"},
        {"/api/info", "{bozuq", 400, "Səhv sorğu"},
        {"/api/info", "\"\xff\"", 400, "Səhv sorğu"},
        {"/api/yox", std::string(200001, ' '), 413, "Sorğu çox böyükdür"},
        {"/api/pair", R"({"code":"1"})", 200, "Birləşmə kodu səhvdir"},
    };
    for (const auto& c : cases) {
        const MobileReply r = server->handle_post(c.path, c.body, "10.0.0.9");
        EXPECT_EQ(r.status, c.status) << c.path;
        // A null error marks the rows that must succeed with the shop's info.
        if (c.error)
            EXPECT_EQ(field(r.body, "error"), c.error) << c.path;
        else
            EXPECT_EQ(field(r.body, "shop"), "Varokan") << r.body;
    }
}

TEST_F(MobileServerTest, LoopbackRepliesCarryTheirHeadersAndTheBodyLimit) {
    // The fixture asks for port 0, so the client must read the real port after the start.
    server->start("127.0.0.1");
    httplib::Client client("127.0.0.1", server->port());
    // Eight bytes surround the text, {"a":" and "}, which makes exactly 200000, the largest body
    // accepted.
    std::string exact = R"({"a":")" + std::string(200000 - 8, 'x') + R"("})";
    ASSERT_EQ(exact.size(), 200000u);
    auto r = client.Post("/api/info", exact, "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->get_header_value("Cache-Control"), "no-store");
    EXPECT_EQ(r->get_header_value("X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(r->get_header_value("Referrer-Policy"), "no-referrer");
    EXPECT_EQ(r->get_header_value("Content-Length"), std::to_string(r->body.size()));
    EXPECT_EQ(Record::parse(r->body)["version"], app_version("market"));
    // The trailing space keeps the JSON valid, so the size alone, 200001, causes the refusal.
    r = client.Post("/api/info", exact + " ", "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 413);
    EXPECT_EQ(Record::parse(r->body)["error"], "Sorğu çox böyükdür");
    // A new client, so that the GET does not depend on the state the 413 left the first connection
    // in.
    httplib::Client again("127.0.0.1", server->port());
    r = again.Get("/");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_NE(r->body.find("Varokan"), std::string::npos);
    EXPECT_EQ(again.Get("/yox")->status, 404);
    server->stop();
    // Stopping a server that is already stopped must do no harm.
    server->stop();
    EXPECT_FALSE(server->running());
}

TEST_F(MobileServerTest, PairedPhoneLogsInAndItsSessionNeedsItsOwnKey) {
    const std::string key = pair();
    ASSERT_EQ(key.size(), 48u);
    const MobileReply hello = post("/api/hello", {{"dev", key}});
    EXPECT_EQ(field(hello.body, "device"), "Telefon 1");
    // The two cashiers who were given PINs in SetUp.
    EXPECT_EQ(hello.body["users"].size(), 2u);
    const MobileReply in = login(key, "kassa1", "1111");
    ASSERT_EQ(in.status, 200) << in.body;
    EXPECT_EQ(in.body["user"]["role"], "Kassir");
    EXPECT_EQ(in.body["max_disc"], 10.0);
    EXPECT_EQ(in.body["terminal"], "Telefon 1");
    const std::string token = field(in.body, "token");
    EXPECT_EQ(server->_session({{"dev", key}, {"token", token}}).user["username"], "kassa1");
    EXPECT_EQ(audit_of("Mobil kassa: giriş"), (Texts{"Leyla Kassir • Telefon 1"}));
    // This key is valid too, so the refusal below comes from the token belonging to the first
    // phone.
    const std::string other = pair();
    EXPECT_THROW(server->_session({{"dev", other}, {"token", token}}), MobileAuth)
        << "a token taken to another phone is refused";
    EXPECT_THROW(server->_session({{"token", token}}), MobileAuth);
    // The clock has stood still since the login, so the session is now 50401 seconds old, one past
    // 14 hours.
    clock += 14 * 3600 + 1;
    EXPECT_THROW(server->_session({{"dev", key}, {"token", token}}), MobileAuth);
}

TEST_F(MobileServerTest, RemovingAPhoneEndsItsSessionsAndRefusesItsKey) {
    const std::string key = pair();
    const std::string token = field(login(key, "kassa1", "1111").body, "token");
    // The session's dev is the id that mobile_remove_device takes below, while requests carry the
    // key from pairing.
    const std::string id = server->_session({{"dev", key}, {"token", token}}).dev;
    // Removed in the store, as the paired phones' list or a LAN client's call does.
    EXPECT_TRUE(truth_of(invoker.call([&] { return Record(mobile_remove_device(*store, id)); })));
    // The removal went straight to the store and the clock has not moved, so the server must
    // notice the missing phone by itself, not through the session's age.
    EXPECT_THROW(server->_session({{"dev", key}, {"token", token}}), MobileAuth);
    const MobileReply hello = post("/api/hello", {{"dev", key}});
    EXPECT_EQ(hello.status, 401);
    EXPECT_EQ(hello.body["auth"], "pair");
    // Even the right PIN gets the answer to pair again, because the phone's key is checked first.
    EXPECT_EQ(login(key, "kassa1", "1111").body["auth"], "pair");
}

TEST_F(MobileServerTest, WrongPinsLockThePhoneAndTheUserBeforeAnyPinCheck) {
    // Both phones are paired up front; b stays unused until the lock per user is tested.
    const std::string a = pair(), b = pair();
    const Texts expected = {"PIN səhvdir (4 cəhd qalıb)", "PIN səhvdir (3 cəhd qalıb)",
                            "PIN səhvdir (2 cəhd qalıb)", "PIN səhvdir (1 cəhd qalıb)", "PIN səhvdir"};
    // Different users on one phone share its count.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(field(login(a, i % 2 ? "kassa2" : "kassa1", "0000").body, "error"), expected[i]);
    clock += 1;  // 299 seconds left show as 5 minutes, 59 as 1
    // This is kassa2's right PIN, refused because of the phone's lock.
    EXPECT_EQ(field(login(a, "kassa2", "2222").body, "error"), "Çox səhv PIN — 5 dəqiqə gözləyin");
    EXPECT_EQ(audit_of("Mobil kassa").front(), "Telefon 1: 5 səhv PIN — telefon bağlandı");
    clock += 240;
    EXPECT_EQ(field(login(a, "kassa2", "2222").body, "error"), "Çox səhv PIN — 1 dəqiqə gözləyin");
    clock += 60;
    // 301 seconds after the lock the phone counts from zero again. An unknown user name gets the
    // same text as a wrong PIN, so the reply does not tell which names exist.
    EXPECT_EQ(field(login(a, "yox", "0000").body, "error"), "PIN səhvdir (4 cəhd qalıb)");
    // One user guessed on several phones is locked too (kassa1 had three wrong PINs on the
    // first phone); the lock is checked before the PIN.
    EXPECT_EQ(field(login(b, "kassa1", "9999").body, "error"), "PIN səhvdir (1 cəhd qalıb)");
    // The fifth wrong PIN for kassa1. The try before it showed 1 left, although phone b had just
    // one wrong PIN: the smaller remainder of phone and user is shown, and the user's count
    // outlived the phone's lock.
    EXPECT_EQ(field(login(b, "kassa1", "9999").body, "error"), "PIN səhvdir");
    // The newest entry comes first; the phone's lock was recorded earlier under the same action.
    EXPECT_EQ(audit_of("Mobil kassa").front(), "kassa1: 5 səhv PIN — istifadəçi bağlandı");
    clock += 1;
    // A newly paired phone and the right PIN, so the user's lock is what refuses.
    EXPECT_EQ(field(login(pair(), "kassa1", "1111").body, "error"), "Çox səhv PIN — 5 dəqiqə gözləyin");
    EXPECT_EQ(login(pair(), "kassa2", "2222").status, 200) << "another user logs in";
}

TEST_F(MobileServerTest, WrongJoinCodesLockTheAddressForTenMinutes) {
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(field(post("/api/pair", {{"code", "999999"}}).body, "error"), "Birləşmə kodu səhvdir");
    // The right code, as set in SetUp, is refused as well once six wrong ones have come from this
    // address.
    EXPECT_EQ(field(post("/api/pair", {{"code", "123456"}}).body, "error"),
              "Çox səhv cəhd — 10 dəqiqə sonra yenidən yoxlayın");
    EXPECT_FALSE(pair("10.0.0.6").empty()) << "another address still pairs";
    // At exactly 600 seconds the lock is over.
    clock += 600;
    EXPECT_FALSE(pair().empty());
}

TEST_F(MobileServerTest, OnlineDevicesAndLogout) {
    const std::string key = pair();
    const std::string token = field(login(key, "kassa1", "1111").body, "token");
    const std::string id = server->_session({{"dev", key}, {"token", token}}).dev;
    // A phone counts as online for less than ten minutes after its last request: at 599 seconds it
    // is listed, at 600 it is gone.
    clock += 599;
    EXPECT_EQ(server->online_devices(), std::set<std::string>{id});
    clock += 1;
    EXPECT_TRUE(server->online_devices().empty());
    EXPECT_EQ(post("/api/logout", {{"token", token}}).body, (Record{{"ok", true}}));
    // Logging out without a token is answered the same way, so a phone that has lost its session
    // gets no error.
    EXPECT_EQ(post("/api/logout", Record::object()).body, (Record{{"ok", true}}));
    const MobileReply after = server->handle_post("/api/hello", "{}", "1.1.1.1");
    EXPECT_EQ(after.status, 401);
    // The session is just 600 seconds old, far from its 14 hours, so the logout is what ended it.
    EXPECT_THROW(server->_session({{"dev", key}, {"token", token}}), MobileAuth);
}

}  // namespace
}  // namespace varokan::net
