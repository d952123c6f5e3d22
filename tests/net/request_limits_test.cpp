// What the LAN server refuses of a request's framing before it reads the body, and the
// request threads that serve its connections.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "net/request_limits.h"
#include "net/request_threads.h"

namespace varokan::net {
namespace {

using namespace std::chrono_literals;

// The limit passed is 1000 and is itself allowed: 1000 goes through, 1001 gets 413. A length that
// is no plain number, or too large for 64 bits, gets 400 instead. Repeated lengths pass only if
// they agree. Encoding is judged ahead of size, so "br" with 5000 bytes gets 415, and one
// "deflate" beside "identity" is enough to refuse. GET, PUT and DELETE may announce no body,
// though a length of 0 is fine.
TEST(RequestLimits, HeadersThatWouldHaveABodyReadUnlimitedOrUnpackedAreRefused) {
    const struct {
        const char* method;
        httplib::Headers headers;
        // The HTTP status of the refusal, or 0 when the body may be read.
        int status;
    } cases[] = {
        {"POST", {{"Content-Length", "100"}}, 0},
        {"POST", {{"Content-Length", "1000"}}, 0},
        {"POST", {{"Content-Length", "1001"}}, 413},
        {"POST", {{"Content-Length", "99999999999999999999"}}, 400},
        {"POST", {{"Content-Length", "-1"}}, 400},
        {"POST", {{"Content-Length", "1e3"}}, 400},
        {"POST", {{"Content-Length", "10"}, {"Content-Length", "900"}}, 400},
        {"POST", {{"Content-Length", "10"}, {"Content-Length", "10"}}, 0},
        {"POST", {{"Transfer-Encoding", "chunked"}}, 0},
        {"POST", {{"Transfer-Encoding", "Chunked"}}, 0},
        {"POST", {{"Transfer-Encoding", "gzip, chunked"}}, 501},
        {"POST", {{"Transfer-Encoding", ""}}, 501},
        {"POST", {{"Content-Encoding", "identity"}, {"Content-Length", "10"}}, 0},
        {"POST", {{"Content-Encoding", "IDENTITY"}}, 0},
        {"POST", {{"Content-Encoding", "gzip"}}, 415},
        {"POST", {{"Content-Encoding", "x-gzip"}}, 415},
        {"POST", {{"Content-Encoding", "br"}, {"Content-Length", "5000"}}, 415},
        {"POST", {{"Content-Encoding", "identity"}, {"Content-Encoding", "deflate"}}, 415},
        {"GET", {}, 0},
        {"GET", {{"Content-Length", "0"}}, 0},
        {"GET", {{"Content-Length", "10"}}, 400},
        {"PUT", {{"Transfer-Encoding", "chunked"}}, 400},
        {"DELETE", {{"Content-Length", "5"}}, 400},
    };
    for (const auto& c : cases) {
        httplib::Request req;
        req.method = c.method;
        req.headers = c.headers;
        std::string shown = c.method;
        for (const auto& [name, value] : c.headers) shown += " " + name + ": " + value;
        EXPECT_EQ(refusal_before_body(req, 1000), c.status) << shown;
    }
}

TEST(RequestLimits, ABodyIsCountedAsItComesAndCutOffAtTheLimitOrWhenTooSlow) {
    // A reader handing out the body in pieces, as the HTTP layer does.
    auto reader_of = [](size_t pieces, size_t size, std::chrono::milliseconds gap, size_t* given) {
        // The second function, for multipart bodies, fails at once, since these cases send plain
        // bodies only.
        return httplib::ContentReader(
            [=](httplib::ContentReceiver receive) {
                const std::string piece(size, 'a');
                for (size_t i = 0; i < pieces; ++i) {
                    if (gap.count()) std::this_thread::sleep_for(gap);
                    // Counted before the receiver judges the piece, so the piece that breaks the
                    // limit is included: with 100-byte pieces the eleventh reaches 1100 and the
                    // count is 11.
                    ++*given;
                    // A false from the receiver ends the reading, which is why the 1000-piece case
                    // also stops at 11.
                    if (!receive(piece.data(), piece.size())) return false;
                }
                return true;
            },
            [](httplib::MultipartContentHeader, httplib::ContentReceiver) { return false; });
    };
    const struct {
        size_t pieces, size;
        std::chrono::milliseconds gap;
        int status;
        size_t given;  // pieces handed out before the read ended
    } cases[] = {
        {10, 100, 0ms, 200, 10},
        {11, 100, 0ms, 413, 11},
        {1000, 100, 0ms, 413, 11},
        {50, 1, 20ms, 408, 0},
    };
    // The slow case sends 1 byte every 20 ms, about 50 bytes a second against the 1000 asked for.
    // Unstopped it would take a whole second; the 200 ms grace covers roughly its first 10 pieces.
    BodyPace pace;
    pace.grace = 200ms;
    pace.bytes_per_s = 1000;
    for (const auto& c : cases) {
        size_t given = 0;
        const BodyRead read = read_limited_body(reader_of(c.pieces, c.size, c.gap, &given), 1000, pace);
        EXPECT_EQ(read.status, c.status) << c.pieces << " x " << c.size;
        if (c.status == 200) EXPECT_EQ(read.text, std::string(1000, 'a'));
        // A given of 0 marks the slow case, whose exact count depends on timing, so only an upper
        // bound is checked for it.
        if (c.given) EXPECT_EQ(given, c.given) << c.pieces << " x " << c.size;
        if (c.status == 408) EXPECT_LT(given, 20u) << "a trickle stops soon after its grace";
    }
}

TEST(RequestThreads, WorkIsStartedAtOnceWhileOtherWorkWaitsAndTheCeilingHolds) {
    RequestThreads threads(8);
    std::promise<void> release;
    // Each blocked task holds its own copy of the shared future, so a single set_value lets them
    // all go.
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> started{0};
    // Seven of the eight threads are held, leaving one that the next task must get without
    // waiting.
    for (int i = 0; i < 7; ++i)
        threads.enqueue([&, released] {
            ++started;
            released.wait();
        });
    std::promise<void> ran;
    threads.enqueue([&] { ran.set_value(); });
    EXPECT_EQ(ran.get_future().wait_for(2s), std::future_status::ready) << "work waited behind blocked work";
    // Beyond the ceiling, work waits for a free thread.
    for (int i = 0; i < 3; ++i)
        threads.enqueue([&, released] {
            ++started;
            released.wait();
        });
    // Time for any further start to show. The quick task has freed its thread, so one of the last
    // three runs and two stay queued: 7 + 1 = 8.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(started, 8);
    EXPECT_EQ(threads.threads(), 8u);
    // Release comes before shutdown, because the blocked tasks cannot return without it. The final
    // count of 10 is 7 + 3, so shutdown also lets the two queued tasks run; the quick task does
    // not count itself.
    release.set_value();
    threads.shutdown();
    EXPECT_EQ(started, 10);
}

}  // namespace
}  // namespace varokan::net
