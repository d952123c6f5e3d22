// The LAN server on 127.0.0.1 with real HTTPS clients: pairing, sessions, rights, limits,
// repeats, time-outs and the wire form.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "net/client_https.h"
#include "net/lan_server.h"
#include "net/lan_tls.h"
#include "store/editions.h"
#include "store/file_bytes.h"
#include "tests/net/lan_server_fixture.h"
#include "tests/net/raw_tls_client.h"

namespace varokan::testing {
namespace {

using namespace std::chrono_literals;

// Every test begins with a running server on the default options. A test that needs other limits
// calls start_server again, which stops this one and puts another in its place over the same store
// and folder.
class LanServer : public LanServerTest {
  protected:
    void SetUp() override {
        LanServerTest::SetUp();
        start_server(default_options());
    }
    int64_t audit_rows(const std::string& action) {
        return rows("audit_log WHERE action='" + action + "'");
    }
};

// The shape of a refusal. Tests compare it as a record or, through dump(), as the exact text of
// the body.
Record error(const char* kind, const std::string& msg) { return Record{{"error", kind}, {"msg", msg}}; }

TEST_F(LanServer, PingAnswersWithoutPairingInItsFieldOrder) {
    // A longer path and a query that begin with /ping get the same answer as /ping itself.
    for (const char* path : {"/ping", "/pingx", "/ping?a=1"}) {
        const RawReply r = get(path);
        ASSERT_EQ(r.status, 200) << path;
        EXPECT_EQ(r.header("Content-Type"), "application/json; charset=utf-8");
        char host[256] = {};
        // The buffer starts as zeros and its last byte is held back, so the name is terminated
        // even when it is cut.
        gethostname(host, sizeof host - 1);
        const std::string pkey = server->epoch() + ":" + std::to_string(products_ver());
        // The whole body is compared as text, which fixes the order of the fields as well as their
        // values.
        EXPECT_EQ(r.body, R"({"ok":true,"app":"Varokan","version":")" + app_version("market") +
                              R"(","mode":"market","name":"Çiçək Market","host":")" + host +
                              R"(","pkey":")" + pkey + "\"}");
        // The length counts bytes, not letters: the shop's name has letters that take two bytes
        // each in UTF-8.
        EXPECT_EQ(r.header("Content-Length"), std::to_string(r.body.size()));
    }
    const RawReply missing = get("/");
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, R"({"error":"not found"})");
}

TEST_F(LanServer, PingWhileTheWindowIsBusyGivesTheLastKnownName) {
    // The window thread is held for longer than the ping may take, so the name in the answer
    // cannot have been read from the store during this request.
    window.block_for(3000ms);
    const auto start = std::chrono::steady_clock::now();
    const RawReply r = get("/ping");
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.json()["name"], "Çiçək Market");
    // The ping does wait for the window for about two seconds before it falls back. The upper
    // bound lies below the 3000 ms of the block, which shows that the answer did not simply come
    // once the window was free.
    EXPECT_GE(waited, 1900ms);
    EXPECT_LT(waited, 2900ms);
}

TEST_F(LanServer, RequestsBeforePairingAndWithWrongCodesAreRefused) {
    const Record not_paired =
        error("PermissionError", "Bu kompüter serverlə cütləşdirilməyib: birləşmə kodu ilə yenidən qoşulun");
    // A missing token, a wrong one and the join code used as a token all get the same answer. A
    // pairing request without a code is answered like one with a wrong code.
    const struct {
        Record body;
        int status;
        Record answer;
    } cases[] = {
        {Record{{"name", "list_users"}}, 403, not_paired},
        {Record{{"token", JOIN_CODE}, {"name", "list_users"}}, 403, not_paired},
        {Record{{"token", "abc"}, {"kind", "attr"}, {"name", "mode"}}, 403, not_paired},
        {Record{{"kind", "stockq"}, {"name", "x"}}, 403, not_paired},
        {Record{{"kind", "pair"}, {"code", "000000"}}, 403, error("PermissionError", "Birləşmə kodu səhvdir")},
        {Record{{"kind", "pair"}}, 403, error("PermissionError", "Birləşmə kodu səhvdir")},
    };
    for (const auto& c : cases) {
        const RawReply r = post(c.body);
        EXPECT_EQ(r.status, c.status) << c.body.dump();
        EXPECT_EQ(r.body, c.answer.dump()) << c.body.dump();
    }
}

TEST_F(LanServer, AJoinCodeSentAsANumberPairsAndTheTokenServesWithoutTheCode) {
    // The code comes as a JSON number here and still matches the text 482913.
    const Record r = post(Record{{"kind", "pair"}, {"code", 482913}}).json();
    const std::string token = r["result"]["token"];
    EXPECT_EQ(token.size(), 64u);
    // The pairing reply also tells the client the fingerprint it has to pin from then on.
    EXPECT_EQ(r["result"]["fingerprint"], server->fingerprint());
    const Record mode = post(Record{{"token", token}, {"kind", "attr"}, {"name", "mode"}}).json();
    EXPECT_EQ(mode["result"], "market");
}

TEST_F(LanServer, ANewJoinCodeIsNeededForPairingFromThenOnAndPairedComputersStay) {
    // Paired under the old code; the last request of the test shows that this token outlives the
    // change.
    const std::string paired = pair();
    server->set_join_code("730164");
    EXPECT_EQ(post(Record{{"kind", "pair"}, {"code", JOIN_CODE}}).status, 403);
    EXPECT_EQ(post(Record{{"kind", "pair"}, {"code", "730164"}}).status, 200);
    const Record mode = post(Record{{"token", paired}, {"kind", "attr"}, {"name", "mode"}}).json();
    EXPECT_EQ(mode["result"], "market");
}

TEST_F(LanServer, ACodeRenewedInTheStoreHoldsAtTheNextPairingWithoutARestart) {
    const std::string paired = pair();
    // As "Yeni kod" on a LAN client writes it: into the server's database only.
    on_window([&] {
        // Nothing tells the running server about the new code, so it has to look in the store when
        // the next pairing comes. The code it was started with stops working at the same moment.
        store->set_meta("net_token", "051937");
        return Record();
    });
    EXPECT_EQ(post(Record{{"kind", "pair"}, {"code", JOIN_CODE}}).status, 403);
    EXPECT_EQ(post(Record{{"kind", "pair"}, {"code", "051937"}}).status, 200);
    const Record mode = post(Record{{"token", paired}, {"kind", "attr"}, {"name", "mode"}}).json();
    EXPECT_EQ(mode["result"], "market");
}

// The local port of a client's connection: a new connection has a new one.
int connection_port(httplib::SSLClient& client) {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    // The socket must be connected by now; on failure the result is -1, which is no valid port.
    if (::getsockname(client.socket(), reinterpret_cast<sockaddr*>(&a), &len) != 0) return -1;
    return ntohs(a.sin_port);
}

TEST_F(LanServer, ATillsCallsCloseTogetherShareAConnectionThatIsEndedWhenIdle) {
    const std::string paired = pair();
    httplib::SSLClient kept("127.0.0.1", server->port());
    net::pin_server_certificate(kept, server->fingerprint());
    kept.set_keep_alive(true);
    const std::string hello = Record{{"token", paired}, {"kind", "hello"}}.dump();
    // A call of the till's own client, whose connection is kept as well.
    const net::HttpsRequest till{"127.0.0.1", server->port(), "POST", "/rpc", hello, 15, server->fingerprint()};
    // The first call through https_request leaves a kept connection behind, which the last call of
    // the test finds ended.
    ASSERT_EQ(net::https_request(till).status, 200);
    ASSERT_TRUE(kept.Post("/rpc", hello, "application/json"));
    const int first = connection_port(kept);
    // Two seconds of silence are still within what the server allows, so the second call must come
    // from the same local port.
    std::this_thread::sleep_for(2s);
    ASSERT_TRUE(kept.Post("/rpc", hello, "application/json"));
    EXPECT_EQ(connection_port(kept), first);
    // Left idle, the connection gives up its request thread within a few seconds, and the
    // till's next call comes on a new one.
    const int fd = kept.socket();
    // No request is under way, so the socket becomes readable when the server ends the connection.
    // The poll gives it 8 seconds for that.
    pollfd p{fd, POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, 8000), 1) << "the server did not end the idle connection";
    // The till's client finds its kept connection ended and calls on a new one.
    const net::HttpsResult again = net::https_request(till);
    EXPECT_EQ(again.status, 200) << again.why;
}

TEST_F(LanServer, ABodyThatTricklesGivesUpItsRequestThreadWithinSeconds) {
    RawTlsClient client(server->port());
    ASSERT_TRUE(client.open());
    // The headers promise 1000 bytes. At two bytes a second they would take more than eight
    // minutes, so the server's answer must come from a limit on the whole request.
    ASSERT_TRUE(client.send("POST /rpc HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\n"));
    // A byte every half second: never long enough without one for a read to time out.
    const auto t0 = std::chrono::steady_clock::now();
    // The loop ends with the answer, with a failed send or after 12 seconds, so a server that
    // never gives up fails the test instead of hanging it.
    while (!client.answered() && std::chrono::steady_clock::now() - t0 < 12s) {
        if (!client.send("x")) break;
        std::this_thread::sleep_for(500ms);
    }
    const std::string reply = client.read_reply(2s);
    EXPECT_EQ(reply_status(reply), 408) << reply;
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 9s);
    EXPECT_TRUE(client.ended_within(2s));
}

TEST_F(LanServer, StopDoesNotWaitForAnIdleKeptConnection) {
    const std::string paired = pair();
    httplib::SSLClient kept("127.0.0.1", server->port());
    net::pin_server_certificate(kept, server->fingerprint());
    kept.set_keep_alive(true);
    const std::string body = Record{{"token", paired}, {"kind", "attr"}, {"name", "mode"}}.dump();
    // The finished call leaves its connection open and idle, which is the state that stop() has to
    // cope with.
    ASSERT_TRUE(kept.Post("/rpc", body, "application/json"));
    const auto t0 = std::chrono::steady_clock::now();
    // TearDown calls stop() on this server once more, so a second stop must do no harm. An idle
    // connection is kept for at least two seconds, as the test of the shared connection shows, so
    // waiting for it would break the bound below.
    server->stop();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
}

TEST_F(LanServer, WrongCodesLockTheAddressOutEvenForTheRightCode) {
    auto o = default_options();
    // A limit of three and a lockout of one second keep the test short.
    o.pairing.max_wrong = 3;
    o.pairing.lockout = 1s;
    start_server(o);
    // The third wrong code still gets the plain refusal. The lockout shows from the fourth request
    // on, and that one carries the right code.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(post(Record{{"kind", "pair"}, {"code", "111111"}}).json()["msg"],
                  "Birləşmə kodu səhvdir");
    const RawReply locked = post(Record{{"kind", "pair"}, {"code", JOIN_CODE}});
    EXPECT_EQ(locked.status, 403);
    // Only the beginning of the sentence is looked for, so the rest of the message may vary.
    EXPECT_NE(text_of(locked.json()["msg"]).find("Çox sayda səhv birləşmə kodu"), std::string::npos);
    // A little longer than the lockout of one second, after which the right code has to work
    // again.
    std::this_thread::sleep_for(1100ms);
    EXPECT_EQ(pair().size(), 64u);
}

TEST_F(LanServer, AClientPinnedToAnotherCertificateSendsNothing) {
    const std::string other(64, 'a');
    const RawReply r = post_text(Record{{"kind", "pair"}, {"code", "111111"}}.dump(), {}, other);
    // Status 0 is what post_text gives for a failed connection, so no HTTP answer was received.
    EXPECT_EQ(r.status, 0);
    // The refused handshake sent no code: a wrong one would have counted towards a lockout.
    auto o = default_options();
    // With a limit of one, a single wrong code that reached the server would lock this address
    // out, and the pairing after it would fail.
    o.pairing.max_wrong = 1;
    start_server(o);
    post_text(Record{{"kind", "pair"}, {"code", "111111"}}.dump(), {}, other);
    EXPECT_EQ(pair().size(), 64u);
    // A plain HTTP client gets no answer from the TLS port.
    httplib::Client plain("127.0.0.1", server->port());
    plain.set_read_timeout(3);
    auto res = plain.Get("/ping");
    // Either a failed request or a bare 400 will do; what matters is that the ping is not
    // answered.
    EXPECT_TRUE(!res || res->status == 400);
}

TEST_F(LanServer, TheIdentityIsKeptOwnerOnlyAndAPairedComputerStaysPairedAfterARestart) {
    const std::string token = pair();
    const std::string before = server->fingerprint();
    namespace fs = std::filesystem;
    const fs::path tls = dir.path() / "lan_tls";
    // The mask leaves the nine read, write and execute bits: 0700 for the folder and 0600 for the
    // key and the certificate.
    EXPECT_EQ(fs::status(tls).permissions() & fs::perms::all, fs::perms::owner_all);
    for (const char* f : {"server.key", "server.crt"})
        EXPECT_EQ(fs::status(tls / f).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
    // The file is searched for the token as the client holds it, so storing it in plain form
    // anywhere in the file fails the test.
    const std::string devices = read_file_bytes(dir.file("lan_devices.json"));
    EXPECT_EQ(devices.find(token), std::string::npos) << "the token is kept only as a digest";
    // The second server works on the same data folder, so it has to find the certificate and the
    // paired devices there. With a new certificate the clients' pins would no longer match.
    start_server(default_options());
    EXPECT_EQ(server->fingerprint(), before);
    EXPECT_EQ(post(Record{{"token", token}, {"kind", "attr"}, {"name", "mode"}}).json()["result"],
              "market");
}

TEST_F(LanServer, UnreadableOversizedAndTooDeepBodiesAreRefusedBeforeParsing) {
    auto o = default_options();
    // Small limits let short bodies reach them.
    o.max_body_bytes = 4096;
    o.max_body_depth = 8;
    start_server(o);
    const Record bad = error("ValueError", "Səhv sorğu");
    // The bodies with status 400 are, in order, empty, not JSON, not a record, not valid UTF-8, a
    // date that does not exist, and nested nine levels deep, the record plus eight arrays. The
    // last one has 5008 bytes, over the limit of 4096, and gets 413 instead.
    const struct {
        std::string body;
        int status;
        Record answer;
    } cases[] = {
        {"", 400, bad},
        {"not json", 400, bad},
        {"[1,2,3]", 400, bad},
        {"{\"kind\":\"pair\",\"code\":\"\xff\"}", 400, bad},
        {R"({"token":"x","args":[{"__d__":"2024-02-30"}]})", 400, bad},
        {"{\"a\":" + std::string(8, '[') + std::string(8, ']') + "}", 400, bad},
        {"{\"a\":\"" + std::string(5000, 'x') + "\"}", 413, error("ValueError", "Sorğu çox böyükdür")},
    };
    for (const auto& c : cases) {
        const RawReply r = post_text(c.body);
        EXPECT_EQ(r.status, c.status) << c.body.substr(0, 40);
        EXPECT_EQ(r.body, c.answer.dump()) << c.body.substr(0, 40);
    }
    // Eight levels, the record itself counted, are still read (and refused for want of pairing).
    EXPECT_EQ(post_text("{\"a\":" + std::string(7, '[') + std::string(7, ']') + "}").status, 403);
}

// gzip of `mib` mebibytes of zero bytes: about a thousandth of that in size.
std::string gzip_of_zeros(size_t mib) {
    z_stream z{};
    // In zlib 15 asks for the largest window, and adding 16 asks for a gzip header and trailer
    // instead of zlib's own.
    deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    const std::string zeros(1u << 20, '\0');
    std::string out;
    char buf[1 << 16];
    // There is one round more than there are mebibytes: the last has no input and uses Z_FINISH to
    // write out the end of the stream.
    for (size_t i = 0; i <= mib; ++i) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        z.avail_in = i < mib ? static_cast<uInt>(zeros.size()) : 0;
        // A completely filled buffer may mean that more output is waiting, so deflate is called
        // again until it leaves some room.
        do {
            z.next_out = reinterpret_cast<Bytef*>(buf);
            z.avail_out = sizeof buf;
            deflate(&z, i < mib ? Z_NO_FLUSH : Z_FINISH);
            out.append(buf, sizeof buf - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return out;
}

std::string chunk_of(const std::string& data) {
    char size[32];
    // The size is written in hexadecimal as chunked coding wants it: 65536 bytes of data start
    // with 10000.
    std::snprintf(size, sizeof size, "%zx\r\n", data.size());
    return size + data + "\r\n";
}

TEST_F(LanServer, BodiesThatWouldNotBeReadWithinTheLimitAreRefusedBeforeTheyAreSent) {
    // The packed form is only about 256 KB, far below the limit on a body, so its size on the wire
    // would not give it away.
    const std::string bomb = gzip_of_zeros(256);
    // 768 of these blocks make 48 MB, which is over the limit of 32 MB.
    const std::string block(64 * 1024, 'a');
    const std::string small = R"({"kind":"attr","name":"mode"})";
    const std::string length = "Content-Length: ";
    const struct {
        const char* what;
        std::string head;     // the request line and headers
        std::string piece;    // the body is this piece over and over
        size_t pieces;
        // SIZE_MAX lets the client send everything. The smaller values hold back part of the body,
        // so the server has to answer from the headers or from a first part.
        size_t sent_at_most;  // the client stops there and waits for the answer
        int status;
        bool ended;           // the server ends the connection after its answer
    } cases[] = {
        {"48 MB chunked, over the 32 MB limit", "POST /rpc HTTP/1.1\r\nTransfer-Encoding: chunked\r\n",
         chunk_of(block), 768, SIZE_MAX, 413, true},
        {"gzip that unpacks to 256 MB",
         "POST /rpc HTTP/1.1\r\nContent-Encoding: gzip\r\n" + length + std::to_string(bomb.size()) + "\r\n",
         bomb, 1, 16 * 1024, 415, true},
        {"brotli", "POST /rpc HTTP/1.1\r\nContent-Encoding: br\r\n" + length + "1600\r\n",
         std::string(1600, 'b'), 1, 100, 415, true},
        {"deflate after identity",
         "POST /rpc HTTP/1.1\r\nContent-Encoding: identity\r\nContent-Encoding: deflate\r\n" + length +
             "1600\r\n",
         std::string(1600, 'b'), 1, 100, 415, true},
        {"a stated 48 MB", "POST /rpc HTTP/1.1\r\n" + length + std::to_string(48u << 20) + "\r\n", block, 768,
         64 * 1024, 413, true},
        {"a chunked body on a PUT", "PUT /rpc HTTP/1.1\r\nTransfer-Encoding: chunked\r\n", chunk_of(block), 768,
         64 * 1024, 400, true},
        {"a transfer coding the server does not know",
         "POST /rpc HTTP/1.1\r\nTransfer-Encoding: gzip, chunked\r\n", chunk_of(block), 768, 64 * 1024, 501, true},
        {"identity, read as it is", "POST /rpc HTTP/1.1\r\nContent-Encoding: identity\r\n" + length +
             std::to_string(small.size()) + "\r\n", small, 1, SIZE_MAX, 403, false},
        {"chunked within the limit, read as it is", "POST /rpc HTTP/1.1\r\nTransfer-Encoding: chunked\r\n",
         chunk_of(small) + "0\r\n\r\n", 1, SIZE_MAX, 403, false},
    };
    for (const auto& c : cases) {
        RawTlsClient client(server->port());
        ASSERT_TRUE(client.open()) << c.what;
        // The Host line and the empty line are added here, so each head in the table must end
        // right after its last header's line break.
        ASSERT_TRUE(client.send(c.head + "Host: 127.0.0.1\r\n\r\n")) << c.what;
        const size_t total = c.piece.size() * c.pieces;
        size_t sent = 0;
        constexpr size_t SLICE = 64 * 1024;
        while (sent < std::min(total, c.sent_at_most) && !client.answered()) {
            // The body is the piece repeated, and this is the place within the current repetition.
            const size_t at = sent % c.piece.size();
            // A send stops at the end of the piece, at the slice size or at the client's limit,
            // whichever is nearest. A chunk of 65545 bytes goes out as 65536 and then 9, and a
            // limit of 100 gives one send of 100.
            const size_t n = std::min({SLICE, c.piece.size() - at, c.sent_at_most - sent});
            // A failed send is not an error yet: the server may have answered and closed, so the
            // reply is still read below.
            if (!client.send(c.piece.substr(at, n))) break;
            sent += n;
        }
        const std::string reply = client.read_reply(2s);
        EXPECT_EQ(reply_status(reply), c.status) << c.what << ": " << reply.substr(0, 200);
        // A chunked body states no total, so the server can judge it only while reading. It still
        // has to answer before the whole 48 MB have been sent.
        if (c.sent_at_most == SIZE_MAX && c.ended) EXPECT_LT(sent, total) << c.what << ": answered only at the end";
        // A refused body leaves unread bytes behind, so that connection must be closed. After a
        // body that was read in full it must still be open 300 ms later.
        EXPECT_EQ(client.ended_within(c.ended ? 2000ms : 300ms), c.ended) << c.what;
    }
    // The server still serves.
    EXPECT_EQ(pair().size(), 64u);
}

TEST_F(LanServer, SessionsComeFromTheServersOwnLogin) {
    EXPECT_EQ(login("admin1", "123").size(), 64u);
    const Record wrong = post(Record{{"kind", "login"}, {"token", device}, {"username", "admin1"},
                                     {"password", "999"}})
                             .json();
    EXPECT_EQ(wrong, error("PermissionError", "İstifadəçi adı və ya parol səhvdir"));
    const std::string session = login("kassa1", "pass11");
    // Reading a field that is missing from the reply gives null, so this means that there was no
    // error.
    EXPECT_EQ(call(session, "list_users")["error"], nullptr);
    // A session is refused from another paired computer, and after log-out.
    const std::string other = pair();
    // The token is valid and the session is alive, but they belong to different computers. The
    // answer is the one an ended session gets.
    const Record foreign =
        post(Record{{"token", other}, {"session", session}, {"name", "list_users"}}).json();
    EXPECT_EQ(foreign, error("PermissionError", "Sessiya bitib: yenidən daxil olun"));
    // The reply to the log-out is not looked at; the next call shows whether the session is over.
    post(Record{{"kind", "logout"}, {"token", device}, {"session", session}});
    EXPECT_EQ(call(session, "list_users"), error("PermissionError", "Sessiya bitib: yenidən daxil olun"));
    // Logging in again with the ended session still in the request opens a new one.
    const Record again = post(Record{{"kind", "login"}, {"token", device}, {"session", session},
                                     {"username", "kassa1"}, {"password", "pass11"}})
                             .json();
    // The dead session in the request must not get in the way, or a till whose session had ended
    // could not log in again.
    EXPECT_EQ(text_of(again["session"]).size(), 64u) << again.dump();
}

// Before anyone has logged in on a till its login panel lists the users: the server answers
// with active users' names and roles only, never the fields of a logged-in user's read.
TEST_F(LanServer, TheLoginPanelsReadsBeforeASessionGiveThePublicFormOnly) {
    // An inactive user is needed so that there is somebody for the public list to leave out.
    on_window([&] {
        store->add_user("kohne", "pass22", "Kassir", "Köhnə İşçi");
        store->set_active("kohne", false);
        return Record();
    });
    // This login comes before the list is read, so that kassa1 has a last login to show.
    const std::string cashier = login("kassa1", "pass11");
    // An empty session is left out of the request by call(), as on a till where nobody has logged
    // in yet.
    const Record listed = call("", "list_users")["result"];
    ASSERT_TRUE(listed.is_array()) << listed.dump();
    Texts names;
    for (const Record& u : listed) {
        names.push_back(text_of(u["username"]));
        Texts keys;
        for (const auto& [k, v] : u.items()) keys.push_back(k);
        // The names of the fields are compared as a whole list, so an added field fails the test
        // just like a missing one.
        EXPECT_EQ(keys, (Texts{"username", "full_name", "role", "active", "last_login"}));
        // At most 10 rather than exactly 10, since admin1 has not logged in during this test and
        // may have no date.
        EXPECT_LE(text_of(u["last_login"]).size(), 10u) << "the date of the last login, no time";
    }
    EXPECT_EQ(names, (Texts{"admin1", "kassa1"})) << "the inactive user is left out";
    EXPECT_EQ(text_of(listed[1]["last_login"]).size(), 10u) << "kassa1 has logged in";

    // The user is named by position or by keyword. An inactive user and an unknown one get the
    // same null, so the answer does not tell them apart.
    const struct {
        Record args;
        Record kwargs;
        const char* username;  // null: no entry
    } cases[] = {
        {{"kassa1"}, Record::object(), "kassa1"},
        {Record::array(), {{"username", "admin1"}}, "admin1"},
        {{"kohne"}, Record::object(), nullptr},
        {{"heç kim"}, Record::object(), nullptr},
    };
    for (const auto& c : cases) {
        const Record got = call("", "get_user", c.args, Record{{"kwargs", c.kwargs}});
        ASSERT_FALSE(got.contains("error")) << got.dump();
        if (!c.username) {
            EXPECT_TRUE(got["result"].is_null()) << got.dump();
            continue;
        }
        EXPECT_EQ(text_of(got["result"]["username"]), c.username);
        // must_change is one of the fields of a logged-in user's read and serves here as the sign
        // of the full form.
        EXPECT_FALSE(got["result"].contains("must_change")) << got.dump();
    }
    // A logged-in user's read is the store's own, inactive users and all.
    const Record full = call(cashier, "list_users")["result"];
    // admin1, kassa1 and the inactive kohne.
    EXPECT_EQ(full.size(), 3u);
    EXPECT_TRUE(full[0].contains("must_change"));
}

TEST_F(LanServer, EveryCallIsCheckedForTheSessionsUser) {
    const std::string admin = login("admin1", "123");
    const std::string cashier = login("kassa1", "pass11");
    // An empty session text stands for a till before its login.
    const std::string nobody;
    const Record denied = error("PermissionError", "İcazə yoxdur");
    // This refusal names the operation and does not depend on rights: the administrator gets it
    // too, both for names kept to the server and for names that do not exist.
    const auto refused = [](const std::string& name) {
        return error("PermissionError", "Bu əməliyyat şəbəkədən icra olunmur: " + name);
    };
    const struct {
        const char* name;
        Record args;
        // A reference, not a copy: the failure text below finds out whose session it is by
        // comparing addresses.
        const std::string& who;
        Record error;  // null: allowed
    } cases[] = {
        {"list_audit", Record::array(), admin, nullptr},
        {"list_audit", Record::array(), cashier, denied},
        {"list_audit", Record::array(), nobody, denied},
        {"list_users", Record::array(), cashier, nullptr},
        // the login panel's list, in its public form before a session
        {"list_users", Record::array(), nobody, nullptr},
        {"user_perms", {"kassa1"}, nobody, denied},
        // the shop's settings, which the till's window is built with before a login
        {"get_settings", Record::array(), nobody, nullptr},
        {"is_configured", Record::array(), nobody, nullptr},
        {"get_meta", {"return_code_hash"}, nobody, denied},
        {"save_settings", {Record{{"business_name", "X"}}}, nobody, denied},
        {"add_user", {"x1", "pass11", "Kassir", "X"}, cashier, denied},
        {"add_user", {"x1", "pass11", "Kassir", "X"}, admin, nullptr},
        {"change_password", {"kassa1", "yeni456"}, cashier, nullptr},
        {"change_password", {"admin1", "yeni123"}, cashier, denied},
        {"get_meta", {"return_code_hash"}, cashier, denied},
        {"get_meta", {"business_name"}, cashier, nullptr},
        {"set_meta", {"return_code_hash", "x"}, cashier, denied},
        {"set_actor", {"admin1", "Administrator"}, admin, refused("set_actor")},
        {"set_actor", {"admin1", "Administrator"}, cashier, refused("set_actor")},
        {"close", Record::array(), admin, refused("close")},
        {"restore_backup", {"x"}, admin, refused("restore_backup")},
        {"_internal", Record::array(), admin, refused("_internal")},
        {"no_such_operation", Record::array(), admin, refused("no_such_operation")},
        {"authenticate", {"admin1", "123"}, nobody, nullptr},
    };
    // The rows run in order on one server and their changes stay. The cashier changes their own
    // password halfway through, and the rows after it still use the same session.
    for (const auto& c : cases) {
        const Record r = call(c.who, c.name, c.args);
        const std::string who = &c.who == &admin ? "admin" : &c.who == &cashier ? "cashier" : "nobody";
        if (c.error.is_null()) {
            EXPECT_FALSE(r.contains("error")) << c.name << " as " << who << ": " << r.dump();
            // An allowed call also brings the current product key, from which a client can see
            // that its list is out of date.
            EXPECT_TRUE(r.contains("pkey")) << c.name;
        } else {
            EXPECT_EQ(r, c.error) << c.name << " as " << who;
        }
    }
}

TEST_F(LanServer, TheAuditActorIsTheSessionsUserWhateverTheRequestSays) {
    const std::string cashier = login("kassa1", "pass11");
    // The extra field claims another actor than the session's user.
    const Record r = call(cashier, "audit", {"lan_check", "bir"},
                          Record{{"actor", {"admin1", "Administrator"}}});
    ASSERT_FALSE(r.contains("error")) << r.dump();
    // Two counts are needed: one finds the row under the session's user, the other makes sure that
    // no row was written under another name.
    EXPECT_EQ(rows("audit_log WHERE action='lan_check' AND username='kassa1'"), 1);
    EXPECT_EQ(rows("audit_log WHERE action='lan_check' AND username<>'kassa1'"), 0);
    // The store's own actor is back once the call is over.
    EXPECT_EQ(on_window([&] { return Record(store->actor_username()); }), "");
}

TEST_F(LanServer, ARepeatedRequestIdGetsTheFirstAnswerWithoutRunningAgain) {
    const std::string admin = login("admin1", "123");
    const Record first = call(admin, "audit", {"lan_once", "x"}, Record{{"rid", "r-1"}});
    const Record again = call(admin, "audit", {"lan_once", "x"}, Record{{"rid", "r-1"}});
    // The whole replies are compared, so the repeat must bring back the stored answer and not just
    // a similar success.
    EXPECT_EQ(again, first);
    EXPECT_EQ(audit_rows("lan_once"), 1);
    call(admin, "audit", {"lan_once", "x"}, Record{{"rid", "r-2"}});
    // The arguments are the same and only the id is new, so it is the id that decides what counts
    // as a repeat.
    EXPECT_EQ(audit_rows("lan_once"), 2);
    // The same id from another computer is another request.
    const std::string other = pair();
    // The session was opened on the first computer, so this request is refused and adds no third
    // row.
    post(Record{{"token", other}, {"session", admin}, {"name", "audit"}, {"args", {"lan_once", "x"}},
                {"rid", "r-1"}});
    EXPECT_EQ(audit_rows("lan_once"), 2) << "the session belongs to the first computer";
}

TEST_F(LanServer, AWriteThatWaitedTooLongIsNotRunLaterAndItsRepeatRunsItOnce) {
    auto o = default_options();
    // The wait of 0.3 seconds is well below the 800 ms for which the window is blocked, so the
    // call has to give up first.
    o.call_wait_s = 0.3;
    start_server(o);
    // The login comes before the block, so the write is the first request to meet the busy window.
    const std::string admin = login("admin1", "123");
    window.block_for(800ms);
    const auto start = std::chrono::steady_clock::now();
    const Record busy = call(admin, "audit", {"lan_late", "x"}, Record{{"rid", "late-1"}});
    EXPECT_EQ(busy, error("RuntimeError", "TimeoutError: Server məşğuldur"));
    // 750 ms is less than the block, so the refusal was sent while the window thread was still
    // held.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 750ms);
    // A heartbeat is answered while the window thread is still busy.
    const Record hello = post(Record{{"token", device}, {"kind", "hello"}, {"machine", "m1"}}).json();
    EXPECT_EQ(hello["result"], true);
    // The refused call took about 300 ms, and with these 700 ms the block of 800 ms is over. If
    // the write had stayed in the queue, it would have run by now.
    std::this_thread::sleep_for(700ms);
    EXPECT_EQ(audit_rows("lan_late"), 0);
    // The time-out must not be kept as the answer to this id, or the till could never get its
    // write through under it.
    const Record retried = call(admin, "audit", {"lan_late", "x"}, Record{{"rid", "late-1"}});
    EXPECT_FALSE(retried.contains("error")) << retried.dump();
    // Now there is a real answer for the id, so this repeat adds no second row.
    call(admin, "audit", {"lan_late", "x"}, Record{{"rid", "late-1"}});
    EXPECT_EQ(audit_rows("lan_late"), 1);
}

TEST_F(LanServer, RepliesAreWrittenByteForByte) {
    const std::string admin = login("admin1", "123");
    // Nothing in this test changes a product, so the key read here holds for all the replies
    // below.
    const std::string pkey = server->epoch() + ":" + std::to_string(products_ver());
    const RawReply mode = post(Record{{"token", device}, {"kind", "attr"}, {"name", "mode"}});
    EXPECT_EQ(mode.status, 200);
    EXPECT_EQ(mode.body, R"({"result":"market","pver":)" + std::to_string(products_ver()) +
                             R"(,"pkey":")" + pkey + "\"}");
    EXPECT_EQ(mode.header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(mode.header("Content-Length"), std::to_string(mode.body.size()));
    // An attribute that is not on the list is refused with the same message as a missing right.
    EXPECT_EQ(post(Record{{"token", device}, {"kind", "attr"}, {"name", "conn"}}).body,
              R"({"error":"PermissionError","msg":"İcazə yoxdur"})");
    // A text of the size that makes the reply exactly 2048 bytes is sent plain; one more
    // byte and it is compressed for a client that accepts gzip, never for another.
    const std::string shell = R"({"result":"","pver":)" + std::to_string(products_ver()) +
                              R"(,"pkey":")" + pkey + "\"}";
    const httplib::Headers gzip = {{"Accept-Encoding", "gzip, deflate"}};
    // The two sizes stand on either side of the limit: 2048 bytes still go out plain, 2049 are
    // packed.
    for (size_t size : {size_t{2048}, size_t{2049}}) {
        // The shell is the reply with an empty text, so the filling is the difference. If the
        // shell took 60 bytes, 1988 letters would make 2048. The letter q needs no escaping in
        // JSON, so each adds exactly one byte.
        const std::string text(size - shell.size(), 'q');
        ASSERT_FALSE(call(admin, "set_meta", {"lan_note", text}).contains("error"));
        const Record ask = {{"token", device}, {"session", admin}, {"name", "get_meta"},
                            {"args", {"lan_note"}}, {"dv", 1}};
        const RawReply zipped = post(ask, gzip);
        EXPECT_EQ(zipped.header("Content-Encoding"), size > 2048 ? "gzip" : "") << size;
        // The stated length is that of the packed body, not of the text inside it.
        EXPECT_EQ(zipped.header("Content-Length"), std::to_string(zipped.body.size()));
        EXPECT_EQ(zipped.json()["result"], text);
        // The same question without Accept-Encoding must come back plain at both sizes.
        const RawReply plain = post(ask);
        EXPECT_EQ(plain.header("Content-Encoding"), "");
        EXPECT_EQ(plain.body.size(), size);
    }
}

TEST_F(LanServer, HeartbeatsKeepTheTerminalsNameAndFirstTime) {
    pair();
    device = pair();
    // The number of pending items is sent as text and has to come out as the number 3.
    post(Record{{"token", device}, {"kind", "hello"}, {"machine", "PC-1"},
                {"info", {{"name", "Kassa 2"}, {"pending", "3"}, {"user", "Leyla"}}}});
    // This is a copy taken before the second heartbeat, so it still shows the first state when the
    // two are compared.
    const Record first = server->terminals().at("PC-1");
    // An empty name counts as no name and does not wipe out the one already known.
    post(Record{{"token", device}, {"kind", "hello"}, {"machine", "PC-1"}, {"info", {{"name", ""}}}});
    const Record second = server->terminals().at("PC-1");
    EXPECT_EQ(second["name"], "Kassa 2");
    EXPECT_EQ(second["since"], first["since"]);
    EXPECT_EQ(first["pending"], 3);
    EXPECT_EQ(first["ip"], "127.0.0.1");
    // A text that is no number fails the heartbeat with an error, and the terminal's entry keeps
    // the name it had.
    const Record bad = post(Record{{"token", device}, {"kind", "hello"}, {"machine", "PC-1"},
                                   {"info", {{"pending", "üç"}}}})
                           .json();
    EXPECT_EQ(bad["error"], "RuntimeError");
    EXPECT_EQ(server->terminals().at("PC-1")["name"], "Kassa 2");
    // Without a machine id the client's address takes its place, both as the key of the entry and
    // as its name.
    post(Record{{"token", device}, {"kind", "hello"}});
    EXPECT_EQ(server->terminals().at("127.0.0.1")["name"], "127.0.0.1");
    EXPECT_EQ(server->clients().count("127.0.0.1"), 1u);
}

TEST_F(LanServer, AProductChangeSendsTheListOnlyToClientsWithoutDeltas) {
    const std::string admin = login("admin1", "123");
    // The body is built by hand because call() would add dv, and the first request has to go
    // without it.
    Record body = {{"token", device}, {"session", admin}, {"name", "add_product"},
                   {"args", Record::array({product("Çay", 2.5)})}};
    const Record with_list = post(body).json();
    ASSERT_FALSE(with_list.contains("error")) << with_list.dump();
    EXPECT_TRUE(with_list["products"].is_array());
    // Another product in the same body makes the second request a change as well; the only other
    // difference is dv.
    body["args"][0] = product("Qəhvə", 3.1);
    body["dv"] = 1;
    const Record without = post(body).json();
    EXPECT_FALSE(without.contains("products"));
    EXPECT_EQ(without["pkey"], server->epoch() + ":" + std::to_string(products_ver()));
    // A delta asked with another run's epoch gets the whole list.
    const Record delta =
        post(Record{{"token", device}, {"kind", "pdelta"}, {"epoch", "00000000"}, {"since", 1}}).json();
    // The number of products is read from the store on the window thread, so the whole list is
    // expected whatever version the request asked from.
    EXPECT_EQ(delta["result"]["full"].size(),
              on_window([&] { return Record(store->products()->size()); }).get<size_t>());
}

}  // namespace
}  // namespace varokan::testing

namespace varokan::testing {
namespace {

TEST_F(LanServer, ACashierSeesOnlyTheirOwnSalesWhateverUserTheCallNames) {
    on_window([&] {
        const std::string tea = store->add_product(product("Çay", 2.0));
        const Record line = {{"product_id", tea}, {"name", "Çay"}, {"price", 2.0}, {"quantity", 1}};
        // The cashier has one sale and the administrator two, so a list that is not narrowed to
        // the right user has the wrong length or the wrong names.
        store->add_sale(Record::array({line}), 2.0, "Nəğd", "Leyla Kassir", "kassa1");
        store->add_sale(Record::array({line}), 2.0, "Nəğd", "Administrator", "admin1");
        store->add_sale(Record::array({line}), 2.0, "Nəğd", "Administrator", "admin1");
        return Record();
    });
    const std::string cashier = login("kassa1", "pass11");
    const std::string admin = login("admin1", "123");
    // Gives the seller of each sale in the reply, so that lists can be compared by whose sales
    // they hold.
    const auto sellers = [](const Record& reply) {
        std::vector<std::string> out;
        for (const Record& s : reply["result"]) out.push_back(s["cashier_username"]);
        return out;
    };
    const std::vector<std::string> own = {"kassa1"};
    EXPECT_EQ(sellers(call(cashier, "query_sales")), own);
    // The username is the fifth argument, so four nulls stand before it. The cashier asks for the
    // administrator's sales and still gets their own.
    EXPECT_EQ(sellers(call(cashier, "query_sales", {nullptr, nullptr, nullptr, nullptr, "admin1"})), own);
    EXPECT_EQ(sellers(call(admin, "query_sales")).size(), 3u);
    // For the administrator the same argument does work as a filter: two of the three sales
    // remain.
    EXPECT_EQ(sellers(call(admin, "query_sales", {nullptr, nullptr, nullptr, nullptr, "admin1"})).size(), 2u);
    // Here the user is named by keyword, so the rule has to hold for both ways of passing an
    // argument.
    const Record named = post(Record{{"token", device}, {"session", cashier}, {"name", "sales_stats"},
                                     {"kwargs", {{"username", "admin1"}}}, {"dv", 1}})
                             .json();
    const Record admin_stats = call(admin, "sales_stats", {nullptr, nullptr, nullptr, nullptr, "admin1"});
    // The two totals must differ, or the comparison with the cashier's own figures below would
    // prove nothing.
    EXPECT_NE(named["result"], admin_stats["result"]);
    EXPECT_EQ(named["result"], call(cashier, "sales_stats")["result"]);
}

}  // namespace
}  // namespace varokan::testing

namespace varokan::testing {
namespace {

TEST_F(LanServer, TwentyComputersWritingAtOnceHaveEachWriteRunOnce) {
    // The login also fills device before any thread starts. From then on the threads only read it,
    // and they use post(), which does not change it.
    const std::string admin = login("admin1", "123");
    constexpr int CLIENTS = 20, WRITES = 5;
    std::vector<std::thread> tills;
    // The counter is atomic because the twenty threads raise it side by side.
    std::atomic<int> answered{0};
    for (int c = 0; c < CLIENTS; ++c)
        tills.emplace_back([&, c] {
            for (int w = 0; w < WRITES; ++w) {
                // The id is unique for each till and write, such as t3-4, and is also stored as
                // the text of the audit entry.
                const std::string rid = "t" + std::to_string(c) + "-" + std::to_string(w);
                Record body = {{"token", device}, {"session", admin}, {"name", "audit"},
                               {"args", {"lan_busy", rid}}, {"rid", rid}, {"dv", 1}};
                // Each write is sent twice, as a till does that did not hear the answer.
                const Record first = post(body).json();
                const Record again = post(body).json();
                // A write counts when it succeeded and its repeat brought exactly the same answer.
                if (!first.contains("error") && first == again) ++answered;
            }
        });
    for (auto& t : tills) t.join();
    EXPECT_EQ(answered.load(), CLIENTS * WRITES);
    // 200 requests were sent, but just 100 rows may be there: one for each id.
    EXPECT_EQ(audit_rows("lan_busy"), CLIENTS * WRITES);
}

}  // namespace
}  // namespace varokan::testing
