// The channel's lines and frames over a socket pair: lengths at the limit, streams that end
// early, lines at the line limit, a frame behind an answer line, writers at once.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <thread>

#include "net/remote_help/channel.h"

namespace varokan::remote_help {
namespace {

// A channel on one end of a socket pair; the test writes and reads the other end raw.
struct DeskChanPair {
    DeskChanPair(int read_limit_ms = 0) {
        int sv[2];
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
        chan = std::make_unique<Chan>(std::make_unique<SocketStream>(sv[0], read_limit_ms, 2000));
        peer = sv[1];
    }
    ~DeskChanPair() {
        if (peer >= 0)
            ::close(peer);
    }
    void put(const std::string& bytes) {
        // Written from a thread: a large frame does not fit the socket buffer.
        writers.emplace_back([this, bytes] {
            size_t at = 0;
            while (at < bytes.size()) {
                ssize_t n = ::write(peer, bytes.data() + at, bytes.size() - at);
                if (n <= 0)
                    return;
                at += n;
            }
        });
    }
    void end() {
        for (auto& t : writers)
            t.join();
        writers.clear();
        ::shutdown(peer, SHUT_WR);
    }
    std::string take(size_t n) {
        std::string out(n, '\0');
        size_t at = 0;
        while (at < n) {
            ssize_t got = ::read(peer, out.data() + at, n - at);
            if (got <= 0)
                break;
            at += got;
        }
        out.resize(at);
        return out;
    }
    std::unique_ptr<Chan> chan;
    int peer = -1;
    std::vector<std::thread> writers;
};

std::string header(char kind, uint32_t length) { return std::string(1, kind) + desk_be32(length); }

void expect_connection_error(const std::function<void()>& f, const std::string& text) {
    try {
        f();
        ADD_FAILURE() << "no error, expected " << text;
    } catch (const ConnectionError& e) {
        EXPECT_EQ(std::string(e.what()), text);
    }
}

TEST(DeskChanFrames, EmptyFrameIsFiveBytesAndDataComesBack) {
    DeskChanPair p;
    p.chan->send('E');
    p.chan->send('F', std::string("\x00\x01\xff", 3));
    EXPECT_EQ(p.take(5), header('E', 0));
    EXPECT_EQ(p.take(8), header('F', 3) + std::string("\x00\x01\xff", 3));
    p.put(header('A', 0) + header('C', 2) + "ok");
    Frame a = p.chan->recv();
    EXPECT_EQ(a.kind, 'A');
    EXPECT_TRUE(a.data.empty());
    Frame c = p.chan->recv();
    EXPECT_EQ(c.kind, 'C');
    EXPECT_EQ(c.data, "ok");
    p.end();
}

TEST(DeskChanFrames, LengthAtTheLimitIsReadOneOverIsRefused) {
    DeskChanPair p;
    p.put(header('C', kMaxFrameData) + std::string(kMaxFrameData, 'x'));
    Frame f = p.chan->recv();
    EXPECT_EQ(f.data.size(), kMaxFrameData);
    p.put(header('C', kMaxFrameData + 1) + "y");
    p.end();
    expect_connection_error([&] { p.chan->recv(); }, "səhv mesaj");
    // Nothing of the data was read: the byte behind the header is still there.
    EXPECT_EQ(p.chan->read_line(), "y");
}

TEST(DeskChanFrames, StreamEndingEarlyIsALostConnection) {
    const std::vector<std::string> cuts = {
        "", "K", "K\x00\x00", std::string("K\x00\x00\x00", 4), header('K', 3) + "ab"};
    for (const std::string& cut : cuts) {
        SCOPED_TRACE(cut.size());
        DeskChanPair p;
        p.put(cut);
        p.end();
        expect_connection_error([&] { p.chan->recv(); }, "bağlantı kəsildi");
    }
}

TEST(DeskChanLines, LineLimitCutsAndTheRestFollows) {
    struct Case {
        size_t length;  // with the line feed
        size_t first;
        std::string second;
    };
    const std::vector<Case> cases = {{kMaxLine, kMaxLine, ""}, {kMaxLine + 1, kMaxLine, "\n"}};
    for (const Case& c : cases) {
        DeskChanPair p;
        p.put(std::string(c.length - 1, '7') + "\n");
        p.end();
        Bytes first = p.chan->read_line();
        EXPECT_EQ(first.size(), c.first);
        if (c.second.empty()) {
            EXPECT_EQ(first.back(), '\n');
            expect_connection_error([&] { p.chan->read_line(); }, "bağlantı kəsildi");
        } else {
            EXPECT_NE(first.back(), '\n');
            EXPECT_EQ(p.chan->read_line(), c.second);
        }
    }
}

TEST(DeskChanLines, CutLineIsNotJsonAndEmptyLineIsNotTheEnd) {
    DeskChanPair p;
    p.put("\n{\"a\": " + std::string(kMaxLine, '1') + "}\n");
    EXPECT_EQ(p.chan->read_line(), "\n");
    EXPECT_THROW(p.chan->read_json(), nlohmann::json::exception);
    p.end();
}

TEST(DeskChanLines, FrameBehindTheAnswerInOneWriteIsKept) {
    DeskChanPair p;
    p.put("{\"ok\": true}\n" + header('I', 2) + "{}");
    EXPECT_EQ(p.chan->read_json()["ok"], true);
    Frame f = p.chan->recv();
    EXPECT_EQ(f.kind, 'I');
    EXPECT_EQ(f.data, "{}");
    p.end();
}

TEST(DeskChanLines, JsonIsAsciiWithSpacedSeparatorsInKeyOrder) {
    nlohmann::ordered_json o;
    o["w"] = 1920;
    o["name"] = "Kassa ə 😀";
    o["tops"] = {"a", "b"};
    o["ok"] = true;
    EXPECT_EQ(desk_json_text(o),
              "{\"w\": 1920, \"name\": \"Kassa \\u0259 \\ud83d\\ude00\", \"tops\": [\"a\", \"b\"], "
              "\"ok\": true}");
    DeskChanPair p;
    p.chan->send_json(o);
    std::string line = p.take(desk_json_text(o).size() + 1);
    EXPECT_EQ(nlohmann::json::parse(line)["name"], "Kassa ə 😀");
}

TEST(DeskChanWriters, FramesOfTwoThreadsStayWhole) {
    DeskChanPair p;
    constexpr int kFrames = 200;
    const std::string a(70000, 'a'), b(50000, 'b');
    std::thread t1([&] {
        for (int i = 0; i < kFrames; ++i)
            p.chan->send('h', a);
    });
    std::thread t2([&] {
        for (int i = 0; i < kFrames; ++i)
            p.chan->send('d', b);
    });
    int seen = 0;
    for (int i = 0; i < 2 * kFrames; ++i) {
        std::string head = p.take(5);
        uint32_t length = desk_read_be32(head, 1);
        std::string data = p.take(length);
        EXPECT_EQ(data, head[0] == 'h' ? a : b);
        ++seen;
    }
    t1.join();
    t2.join();
    EXPECT_EQ(seen, 2 * kFrames);
}

TEST(DeskChanClose, CloseReleasesABlockedReaderAndMayComeTwice) {
    DeskChanPair p;
    std::thread reader([&] { expect_connection_error([&] { p.chan->recv(); }, "bağlantı kəsildi"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    p.chan->close();
    reader.join();
    p.chan->close();
    EXPECT_TRUE(p.chan->closed());
    EXPECT_THROW(p.chan->send('X'), ConnectionError);
}

TEST(DeskChanClose, SilentPeerEndsTheReadAtItsLimit) {
    DeskChanPair p(200);
    auto start = std::chrono::steady_clock::now();
    expect_connection_error([&] { p.chan->recv(); }, "bağlantının vaxtı bitdi");
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
}

}  // namespace
}  // namespace varokan::remote_help
