// The viewer's receive loop against the host's end of a socket pair: the framebuffer made by
// the session information and written by strips (cut at its edges, dropped before the first
// information, kept and scaled by a smaller one), every picture acknowledged, the ends of a
// session and their texts, bad payloads, and the host's files placed inside the folder of
// received files.
#include <gtest/gtest.h>

#include <fstream>

#include "net/remote_help/changed_rects.h"
#include "net/remote_help/desk_picture.h"
#include "net/remote_help/viewer.h"
#include "tests/remote_help/viewer_pair.h"

namespace varokan::remote_help {
namespace {

using testing::ViewerRecord;
using testing::ViewerTempDir;
using testing::viewer_socket_pair;

platform::RgbImage filled(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    // Three bytes a pixel in r, g, b order, so the loop steps by 3.
    platform::RgbImage img(w, h);
    for (size_t i = 0; i < img.rgb.size(); i += 3) {
        img.rgb[i] = r;
        img.rgb[i + 1] = g;
        img.rgb[i + 2] = b;
    }
    return img;
}

// The payload of an 'F' message: x, y, width and height, then the picture as a JPEG of quality 90.
// A test may pass a position near or past an edge, because nothing is cut here.
Bytes strip(int x, int y, const platform::RgbImage& img) {
    return desk_be16(x) + desk_be16(y) + desk_be16(img.width) + desk_be16(img.height) +
           desk_jpeg(img, {0, 0, img.width, img.height}, 90);
}

// JPEG does not give back exact colours, so each channel may be off by up to 11: for an expected
// 255, a value of 244 passes and 243 does not.
bool near(const uint8_t* px, int r, int g, int b) {
    return std::abs(px[0] - r) < 12 && std::abs(px[1] - g) < 12 && std::abs(px[2] - b) < 12;
}

// Runs a viewer's receive loop on its own thread while the test speaks as the host through host_.
// The test body and the callbacks are on different threads, so the lists in rec_ are read under
// rec_.m or inside rec_.wait.
class ViewerReceive : public ::testing::Test {
  protected:
    void SetUp() override {
        auto pair = viewer_socket_pair();
        host_ = std::move(pair.first);
        ViewerConfig config;
        config.received_dir = dir_.path / "alınan";
        config.open_folder = [this](const std::filesystem::path& p) { rec_.opened.push_back(p); };
        viewer_ = std::make_unique<Viewer>("123456789", "", "", config);
        // The callbacks are set before the loop thread starts, so no message can arrive unrecorded
        // and the functions are not changed while the loop may call them.
        rec_.hook(*viewer_);
        viewer_->attach(std::move(pair.second));
        loop_ = std::thread([this] { viewer_->run(); });
    }
    void TearDown() override {
        // Closing makes run() return, also when it is waiting for a message. Without it the join
        // would hang, and a thread still joinable at destruction would end the program.
        viewer_->close();
        loop_.join();
    }
    std::string end_text() {
        EXPECT_TRUE(rec_.wait([&] { return !rec_.ends.empty(); }));
        std::lock_guard<std::mutex> lock(rec_.m);
        // A failed EXPECT_TRUE does not stop the function, so after a timeout the list can still
        // be empty and must not be indexed.
        return rec_.ends.empty() ? "" : rec_.ends[0];
    }
    std::string file_text(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    ViewerTempDir dir_;
    ViewerRecord rec_;
    std::unique_ptr<Chan> host_;
    std::unique_ptr<Viewer> viewer_;
    std::thread loop_;
};

TEST_F(ViewerReceive, StripsFillTheFramebufferAndEveryPictureIsAcknowledged) {
    // Before any information: the strip is dropped, the picture still acknowledged.
    host_->send('F', strip(0, 0, filled(16, 16, 255, 0, 0)));
    host_->send('E');
    // Messages are handled in order, so once the answer to 'E' is here the strip before it has
    // been dealt with too, and the missing snapshot below is a result and not a matter of timing.
    EXPECT_EQ(host_->recv().kind, 'A');
    EXPECT_FALSE(viewer_->snapshot());

    host_->send('I', R"({"w": 1920, "h": 1080, "name": "Kassa"})");
    host_->send('F', strip(0, 0, filled(64, 64, 0, 0, 255)));
    // Past the right and bottom edge: the inside part is copied.
    host_->send('F', strip(1900, 1060, filled(64, 64, 0, 255, 0)));
    // Of the 64x64 strip at (1900, 1060) only 20x20 pixels lie inside, since 1920 - 1900 = 20 and
    // 1080 - 1060 = 20. They reach the last pixel (1919, 1079), which is checked below.
    host_->send('E');
    EXPECT_EQ(host_->recv().kind, 'A');
    // Both 'E' messages count, also the first one, which came before there was a framebuffer. The
    // count is waited for because on_frame runs on the loop's thread.
    ASSERT_TRUE(rec_.wait([&] { return rec_.frames == 2; }));
    platform::RgbImage fb = *viewer_->snapshot();
    EXPECT_EQ(std::make_pair(fb.width, fb.height), std::make_pair(1920, 1080)) << "no fw, fh: the screen's size";
    EXPECT_TRUE(near(fb.at(10, 10), 0, 0, 255));
    EXPECT_TRUE(near(fb.at(1919, 1079), 0, 255, 0));
    // No strip covered this place, so it shows that a new framebuffer starts black.
    EXPECT_TRUE(near(fb.at(1000, 500), 0, 0, 0));
    EXPECT_EQ(viewer_->info()["fw"], 1920);

    // A smaller frame size: the old picture shrunk into it until strips cover it.
    host_->send('I', R"({"w": 1920, "h": 1080, "fw": 960, "fh": 540})");
    // The information has no acknowledgement, so its callback is the sign that the framebuffer has
    // been replaced.
    ASSERT_TRUE(rec_.wait([&] { return rec_.infos.size() == 2; }));
    fb = *viewer_->snapshot();
    EXPECT_EQ(std::make_pair(fb.width, fb.height), std::make_pair(960, 540));
    // At half size this pixel comes from around (10, 10) of the old picture, inside the blue
    // square that now measures 32x32. No strip was sent after the new size, so the blue can only
    // be the scaled picture.
    EXPECT_TRUE(near(fb.at(5, 5), 0, 0, 255));
    EXPECT_EQ(viewer_->frames(), 2);
}

TEST_F(ViewerReceive, NoticesClipboardAndBadJsonThatIsIgnored) {
    // The first three payloads are unusable: two do not parse and the third is an array where an
    // object is needed. They go first, so the good messages after them also prove that the loop
    // went on.
    host_->send('S', "not json");
    host_->send('n', "{");
    host_->send('L', "[1]");
    host_->send('S', R"({"rtt": 40, "kbps": 900})");
    // The byte FF cannot occur in UTF-8 and arrives as U+FFFD (EF BF BD). The literal is split
    // because "\xffb" would be read as one longer hex escape.
    host_->send('C', "a\xff" "b");
    host_->send('n', R"({"ok": true, "name": "a.txt"})");
    host_->send('L', R"({"n": 2, "names": ["x", "y"]})");
    host_->send('Z', "an unknown kind");
    // The good 'L' comes after the other messages checked here, so its arrival means they were
    // handled as well. The size stays 1 because the array "[1]" was dropped without a callback.
    ASSERT_TRUE(rec_.wait([&] { return rec_.hostfiles.size() == 1; }));
    std::lock_guard<std::mutex> lock(rec_.m);
    EXPECT_EQ(rec_.clips, (std::vector<std::string>{"a\xEF\xBF\xBD" "b"}));
    EXPECT_EQ(rec_.notes, (std::vector<std::string>{"✓ Fayl göndərildi: a.txt"}));
    EXPECT_EQ(rec_.hostfiles[0]["n"], 2);
    EXPECT_EQ(viewer_->stats()["rtt"], 40);
    EXPECT_TRUE(viewer_->alive());
}

TEST_F(ViewerReceive, HostFilesLandInsideTheFolderAndTheFolderIsOpened) {
    std::filesystem::path folder = dir_.path / "alınan";
    std::filesystem::create_directories(folder / "Menu");
    { std::ofstream(folder / "Menu" / "a.txt") << "old"; }
    struct Sent {
        std::string meta, body;
    };
    // In order: a new name, the same name again (which gets a number), a path with a folder in it
    // (which replaces the old file), a path climbing upwards (cut to its file name), and an empty
    // name (which becomes "fayl"). The JSON escape in the third yields one backslash, taken as a
    // folder separator.
    const std::vector<Sent> files = {
        {R"({"rel": "b.txt", "size": 2, "total": 5})", "b1"},
        {R"({"rel": "b.txt", "size": 2, "total": 5})", "b2"},
        {R"({"rel": "Menu\\a.txt", "size": 3, "total": 5})", "new"},
        {R"({"rel": "../../../up.txt", "total": 5})", "up"},
        {R"({"rel": "", "total": 5})", ""},
    };
    // Data and an end without an open file are ignored. They add no note, which the count of 6
    // below depends on.
    host_->send('h', "no file open");
    host_->send('j');
    for (const Sent& f : files) {
        host_->send('g', f.meta);
        // An empty file has no data message: its 'g' is followed directly by 'j'.
        if (!f.body.empty())
            host_->send('h', f.body);
        host_->send('j');
    }
    host_->send('k', R"({"n": 5})");
    // Five notes for the files and one for the closing 'k'. The files are read only after this,
    // when all of them have been written.
    ASSERT_TRUE(rec_.wait([&] { return rec_.notes.size() == 6; }));
    EXPECT_EQ(file_text(folder / "b.txt"), "b1");
    EXPECT_EQ(file_text(folder / "b (1).txt"), "b2");
    EXPECT_EQ(file_text(folder / "Menu" / "a.txt"), "new") << "a copied folder's file overwrites";
    EXPECT_EQ(file_text(folder / "up.txt"), "up") << "no way out of the folder";
    EXPECT_TRUE(std::filesystem::exists(folder / "fayl"));
    EXPECT_FALSE(std::filesystem::exists(dir_.path / "up.txt"));
    std::lock_guard<std::mutex> lock(rec_.m);
    EXPECT_EQ(rec_.notes[0], "⬇ b.txt (1/5)");
    EXPECT_EQ(rec_.notes[1], "⬇ b (1).txt (2/5)");
    EXPECT_EQ(rec_.notes[5], "✓ 5 fayl alındı — Masaüstü → «Varokan Kömək faylları»");
    EXPECT_EQ(rec_.opened, (std::vector<std::filesystem::path>{folder}));
}

// One way for the host to end a session and what the viewer must make of it. `logged` says whether
// the lost connection must also appear in the log, which an ordinary end must not cause.
struct EndCase {
    std::string name;
    std::function<void(Chan&)> host_does;
    std::string text;  // the start of the end text
    bool logged;
};

class ViewerEnds : public ViewerReceive, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ViewerEnds, TheSessionEndsOnceWithItsText) {
    GetParam().host_does(*host_);
    std::string why = end_text();
    // Only the beginning is compared, in bytes, because the details after it may come from a
    // library's own error text.
    EXPECT_EQ(why.substr(0, GetParam().text.size()), GetParam().text) << why;
    EXPECT_FALSE(viewer_->alive());
    // The log is read right after the end callback, so the viewer has to write its line before it
    // reports the end.
    EXPECT_EQ(dir_.log_text().find("Viewer xəta: Bağlantı kəsildi: ") != std::string::npos, GetParam().logged)
        << dir_.log_text();
    std::lock_guard<std::mutex> lock(rec_.m);
    EXPECT_EQ(rec_.ends.size(), 1u);
}

// The odd inputs are exact. C9 opens a two-byte UTF-8 letter whose second byte is absent, so it
// becomes U+FFFD. TooLong is sent raw, a kind and a length one above the limit with no data behind
// it. "1234567" is one byte short of the strip's 8-byte header, while BrokenJpeg has a full header
// and fails in the picture. InfoHuge would need 100000 x 100000 x 3 bytes, about 30 GB.
const EndCase kEnds[] = {
    {"PlainEnd", [](Chan& h) { h.send('X'); }, "Qarşı tərəf sessiyanı bitirdi.", false},
    {"EndWithCutLetter", [](Chan& h) { h.send('X', "xəta \xC9"); },
     "Qarşı tərəf sessiyanı bitirdi.  (xəta \xEF\xBF\xBD)", false},
    {"HostVanished", [](Chan& h) { h.close(); }, "Bağlantı kəsildi: bağlantı kəsildi", true},
    {"TooLong", [](Chan& h) { h.send_raw("F" + desk_be32(kMaxFrameData + 1)); }, "Bağlantı kəsildi: səhv mesaj", true},
    {"InfoNoJson", [](Chan& h) { h.send('I', "{"); }, "Bağlantı kəsildi: ", true},
    {"InfoWithoutHeight", [](Chan& h) { h.send('I', R"({"w": 10})"); }, "Bağlantı kəsildi: ", true},
    {"InfoHuge", [](Chan& h) { h.send('I', R"({"w": 100000, "h": 100000})"); }, "Bağlantı kəsildi: ", true},
    {"ShortStrip", [](Chan& h) { h.send('F', "1234567"); }, "Bağlantı kəsildi: ", true},
    {"BrokenJpeg", [](Chan& h) { h.send('F', std::string(8, '\0') + "\xFF\xD8 nope"); }, "Bağlantı kəsildi: ", true},
    {"FileMetaNoJson", [](Chan& h) { h.send('g', "x"); }, "Bağlantı kəsildi: ", true},
};
// The names become parts of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ViewerEnds, ::testing::ValuesIn(kEnds),
                         [](const auto& info) { return info.param.name; });

TEST(ViewerLoop, ClosingWhileWaitingAndRunningUnconnectedEndQuietly) {
    ViewerTempDir dir;
    {
        Viewer never("1", "", "", {});
        ViewerRecord rec;
        rec.hook(never);
        never.run();
        EXPECT_EQ(rec.ends, (std::vector<std::string>{"Sessiya bitdi."}));
    }
    auto [host, side] = viewer_socket_pair();
    Viewer v("1", "", "", {});
    ViewerRecord rec;
    rec.hook(v);
    v.attach(std::move(side));
    std::thread loop([&] { v.run(); });
    // Gives the loop time to block in its receive, so that close() has to wake it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    v.close();
    loop.join();
    // Read without the lock, which is fine once the loop's thread has been joined. Closing from
    // this side gives the same text as never having connected, and logs nothing.
    EXPECT_EQ(rec.ends, (std::vector<std::string>{"Sessiya bitdi."}));
    EXPECT_EQ(dir.log_text(), "");
}

}  // namespace
}  // namespace varokan::remote_help
