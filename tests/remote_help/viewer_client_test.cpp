// The viewer's session frames as the host reads them: positions through the host's screen
// size and clamped, key codes cut to 16 bits, view sizes kept within 1..65535, clipboard text
// within its limit, nothing before the session or after its end, "X" once.
#include <gtest/gtest.h>

#include <future>

#include "net/remote_help/desk_setup.h"
#include "net/remote_help/viewer.h"
#include "tests/remote_help/viewer_pair.h"

namespace varokan::remote_help {
namespace {

using testing::viewer_socket_pair;

// Every frame the host's end has received within a short wait.
std::vector<Frame> drain(Chan& host, size_t want) {
    std::vector<Frame> out;
    while (out.size() < want) {
        Frame f = host.recv();
        if (f.kind != 'A')
            out.push_back(f);
    }
    return out;
}

Bytes be16(int v) { return desk_be16(static_cast<uint16_t>(static_cast<int16_t>(v))); }

TEST(ViewerSenders, EachCallSendsItsFrameWithinItsLimits) {
    auto [host, side] = viewer_socket_pair();
    Viewer v("123 456-789", "555", "Operator", {});
    EXPECT_EQ(v.target(), "123456789");
    v.attach(std::move(side));
    // The host's frames are 1280 × 720 of a 1920 × 1080 screen: frame positions grow by 1.5.
    host->send('I', R"({"w": 1920, "h": 1080, "fw": 1280, "fh": 720})");
    std::thread loop([&] { v.run(); });
    for (int i = 0; i < 200 && v.info().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(v.to_full(640, 360), (std::pair<double, double>{960.0, 540.0}));

    struct Case {
        std::function<void()> call;
        char kind;
        Bytes data;
    };
    const std::vector<Case> cases = {
        {[&] { v.mouse(0, 0, 10.9, -3.9); }, 'M', std::string("\0\0", 2) + be16(16) + be16(-5) + be16(0)},
        {[&] { v.mouse(1, 3, 30000, -30000); }, 'M', std::string("\1\3", 2) + be16(32767) + be16(-32768) + be16(0)},
        {[&] { v.mouse(3, 0, 0, 0, -120); }, 'M', std::string("\3\0", 2) + be16(0) + be16(0) + be16(-120)},
        {[&] { v.mouse(3, 0, 0, 0, 99999); }, 'M', std::string("\3\0", 2) + be16(0) + be16(0) + be16(32767)},
        {[&] { v.key(65536 + 13, true); }, 'K', desk_be16(13) + Bytes(1, '\1')},
        {[&] { v.key(0x41, false); }, 'K', desk_be16(0x41) + Bytes(1, '\0')},
        {[&] { v.view_size(0, 100000); }, 'V', desk_be16(1) + desk_be16(65535)},
        {[&] { v.view_size(800.7, 600.2); }, 'V', desk_be16(800) + desk_be16(600)},
        {[&] { v.quality(2); }, 'Q', Bytes(1, '\2')},
        {[&] { v.refresh(); }, 'R', ""},
        {[&] { v.request_files(); }, 'G', ""},
        {[&] { v.clip("ə"); }, 'C', "ə"},
    };
    // The host reads while the viewer writes: a big text does not fit the socket's buffer.
    auto reading = std::async(std::launch::async, [&] { return drain(*host, cases.size() + 1); });
    for (const Case& c : cases)
        c.call();
    // Sent nothing: empty text and text of a million characters.
    v.clip("");
    v.clip(std::string(1000000, 'a'));
    v.clip(std::string(999999, 'b'));
    EXPECT_THROW(v.mouse(256, 0, 0, 0), std::out_of_range);
    EXPECT_THROW(v.quality(-1), std::out_of_range);
    std::vector<Frame> got;
    try {
        got = reading.get();
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what() << " after " << got.size();
        v.close();
        loop.join();
        return;
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(got[i].kind, cases[i].kind) << i;
        EXPECT_EQ(got[i].data, cases[i].data) << i;
    }
    EXPECT_EQ(got.back().data, std::string(999999, 'b'));
    EXPECT_EQ(v.sent(), static_cast<long>(cases.size()) + 1);

    v.close();
    v.close();
    loop.join();
    EXPECT_EQ(host->recv().kind, 'X');
    v.key(13, true);  // after the end: nothing, no error
    EXPECT_THROW(host->recv(), ConnectionError) << "one X and then the end of the stream";
    EXPECT_EQ(v.sent(), static_cast<long>(cases.size()) + 2);
}

TEST(ViewerSenders, NothingIsSentBeforeTheSessionAndPositionsPassUnchangedWithoutInformation) {
    Viewer v("", "", "", {});
    EXPECT_EQ(v.target(), "");
    v.mouse(0, 0, 5, 5);
    v.close();
    EXPECT_EQ(v.sent(), 0);
    EXPECT_EQ(v.to_full(640, 360), (std::pair<double, double>{640, 360}));
    EXPECT_FALSE(v.snapshot());
}

TEST(ViewerSenders, PrettyIdsAndRefusalTexts) {
    EXPECT_EQ(desk_pretty_id("123456789"), "123 456 789");
    EXPECT_EQ(desk_pretty_id("12 34"), "123 4");
    EXPECT_EQ(desk_pretty_id(""), "");
    const std::vector<std::pair<std::string, std::string>> codes = {
        {"offline", "Bu ID hazırda onlayn deyil (proqram bağlıdır və ya ID səhvdir)."},
        {"denied", "Qarşı tərəf qoşulmanı rədd etdi."},
        {"timeout", "Qarşı tərəf 1 dəqiqə ərzində cavab vermədi."},
        {"busy", "Bu ID-yə çox sorğu göndərilib — 1 dəqiqə sonra yenidən yoxlayın."},
        {"limit", "Qısa vaxtda çox cəhd edildi — bir az gözləyib yenidən yoxlayın."},
        {"weird", "Alınmadı: weird"},
        {"", "Alınmadı: cavab yoxdur"},
    };
    for (const auto& [code, text] : codes)
        EXPECT_EQ(viewer_refusal_text(code), text) << code;
}

}  // namespace
}  // namespace varokan::remote_help
