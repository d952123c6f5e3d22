/*
 * Exercises the whole life of a store's logo: setting it from a file or from bytes, reading it
 * back, removing it, and refusing bad input. Pictures are drawn with gd, encoded as PNG and given
 * to set_logo directly or through call_operation, and the PNG header of what logo_png returns
 * shows which picture was kept. The logo lives as base64 text under the meta key logo_png, so some
 * tests read or write that key themselves. Audit rows show whether a call left a trace.
 */
#include <gd.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "store/digest.h"
#include "store/dispatch.h"
#include "store/errors.h"
#include "store/logo_image.h"
#include "tests/gd_pictures.h"
#include "tests/store/logo_texts.h"
#include "tests/store/store_fixture.h"

namespace varokan {
namespace {

using testing::StoreTest;

using testing::kLogoTooBig;
using testing::kOpenFailed;

// A PNG of one colour, or of random noise (which no encoder can make small).
std::string picture(int width, int height, bool noise = false) {
    gdImagePtr im = gdImageCreateTrueColor(width, height);
    // The fixed seed gives the same noise on each run, so the size test does not depend on chance.
    std::mt19937 rng(7);
    if (noise) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                gdImageSetPixel(im, x, y, static_cast<int>(rng() & 0xffffff));
    } else {
        // gd includes both corners in the rectangle, hence the last pixel at width - 1, height -
        // 1.
        gdImageFilledRectangle(im, 0, 0, width - 1, height - 1, gdTrueColor(200, 40, 40));
    }
    std::string png = varokan::testing::png_bytes(im);
    gdImageDestroy(im);
    return png;
}

struct PngHeader {
    int width, height, colour_type;
};

// Reads fixed offsets: after the 8 signature bytes come 4 length and 4 type bytes, so width starts
// at 16, height at 20, and colour type is byte 25. Shorter data yields colour type -1, which
// matches no real PNG. A wrong signature only records a failure, so the size check is what keeps
// the reads in range.
PngHeader header_of(const std::string& png) {
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    if (png.size() < 26) return {0, 0, -1};
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        // PNG numbers are big-endian: 00 00 03 E8 becomes 3, then 3 * 256 + 232 = 1000. Without
        // the unsigned cast, a byte such as E8 could be sign-extended and spoil the higher bits.
        for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(png[at + i]);
        return static_cast<int>(v);
    };
    return {be32(16), be32(20), png[25]};
}

class LogoStoreTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
    }
    std::string write_file(const std::string& name, const std::string& bytes) {
        const std::string path = dir.file(name);
        // The temporary stream closes at the end of this statement, so the content is on file
        // before the path is returned. Binary mode keeps line-feed bytes inside a PNG from being
        // translated.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Sorted by id because callers take the last row as the newest entry.
    Records audit_rows() {
        return store->conn().query("SELECT action, details FROM audit_log ORDER BY id");
    }
};

TEST_F(LogoStoreTest, StoresAnOpaquePngNarrowedToTheLogoWidth) {
    struct Case {
        int width, height, stored_width, stored_height;
        const char* details;
    };
    // 2000 is halved to 1000, and 1125 / 2 = 562.5 is kept as 562. A picture already narrower than
    // 1000 keeps its size and is not enlarged.
    const Case cases[] = {
        {2000, 1125, 1000, 562, "1000×562"},
        {500, 300, 500, 300, "500×300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.details);
        const int64_t size = store->set_logo(std::nullopt, Bytes{picture(c.width, c.height)});
        const Bytes png = store->logo_png();
        // The returned size counts the PNG bytes, not the longer base64 text.
        EXPECT_EQ(size, static_cast<int64_t>(png.data.size()));
        const PngHeader h = header_of(png.data);
        EXPECT_EQ(h.width, c.stored_width);
        EXPECT_EQ(h.height, c.stored_height);
        EXPECT_EQ(h.colour_type, 2);  // RGB, no alpha
        EXPECT_EQ(store->get_meta("logo_png"), base64_encode(png.data));
        const Records rows = audit_rows();
        // ASSERT ends the test here, since back() must not be called on an empty list.
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.back()["action"], "Loqo yükləndi");
        EXPECT_EQ(rows.back()["details"], c.details);
    }
}

// The two pictures differ in width, so 40 means the file was used and 30 means the bytes were.
TEST_F(LogoStoreTest, FileWinsOverBytesAndEmptyPathUsesBytes) {
    const std::string file = write_file("logo.png", picture(40, 20));
    const Bytes bytes{picture(30, 10)};

    store->set_logo(file, bytes);
    EXPECT_EQ(header_of(store->logo_png().data).width, 40);
    store->set_logo(std::string(), bytes);
    EXPECT_EQ(header_of(store->logo_png().data).width, 30);
    store->set_logo(file);
    EXPECT_EQ(header_of(store->logo_png().data).width, 40);
}

// A path names a file of the computer that holds the store, so only a caller on that
// computer may name one; a LAN client sends the picture itself.
TEST_F(LogoStoreTest, OverTheLanOnlyThePicturesBytesAreTaken) {
    const std::string file = write_file("logo.png", picture(40, 20));
    const Caller remote{"admin1", true};
    // Same user as remote; only the flag differs, so it alone explains the different outcomes.
    Caller here{"admin1", true};
    here.remote = false;
    // The first path names a good picture that the local caller loads at the end, so its refusal
    // cannot come from the file itself.
    for (const std::string& path : {file, std::string("/etc/passwd"), std::string("../x.db")}) {
        try {
            call_operation(*store, remote, "set_logo", Record::array({path}), nullptr);
            ADD_FAILURE() << path;
        } catch (const PermissionError& e) {
            EXPECT_STREQ(e.what(), "Fayl yolu şəbəkədən qəbul olunmur — faylın özünü göndərin");
        }
        // Named with the bytes beside it, the path is refused all the same.
        EXPECT_THROW(call_operation(*store, remote, "set_logo", nullptr,
                                    {{"path", path}, {"data", picture(30, 10)}}),
                     PermissionError);
    }
    EXPECT_TRUE(store->logo_png().empty());
    EXPECT_TRUE(audit_rows().empty());

    const std::string bytes = picture(30, 10);
    const Record sent = Record::binary(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    EXPECT_GT(call_operation(*store, remote, "set_logo", nullptr, {{"data", sent}}), 0);
    EXPECT_EQ(header_of(store->logo_png().data).width, 30);
    // Positional arguments are path, then data. A null path counts as none given, so the remote
    // call is accepted.
    EXPECT_GT(call_operation(*store, remote, "set_logo", Record::array({nullptr, sent}), nullptr),
              0);
    EXPECT_GT(call_operation(*store, here, "set_logo", Record::array({file}), nullptr), 0);
    EXPECT_EQ(header_of(store->logo_png().data).width, 40);
}

TEST_F(LogoStoreTest, NoPictureRemovesTheLogoOnly) {
    store->set_meta("logo_receipt", "1");
    store->set_meta("logo_size", "L");
    store->set_logo(std::nullopt, Bytes{picture(10, 10)});
    const size_t audits = audit_rows().size();

    EXPECT_EQ(store->set_logo(), 0);
    EXPECT_TRUE(store->logo_png().empty());
    // Removal leaves empty text under the key, not a missing value.
    EXPECT_EQ(store->get_meta("logo_png"), "");
    EXPECT_EQ(audit_rows().size(), audits);  // no audit entry for a removal
    EXPECT_EQ(store->logo_cfg(), (Record{{"receipt", true}, {"a4", false}, {"size", "L"}}));

    // An empty file removes it too.
    store->set_logo(std::nullopt, Bytes{picture(10, 10)});
    // The logo was stored again just before, otherwise this check would pass without the empty
    // file doing anything.
    EXPECT_EQ(store->set_logo(write_file("empty.png", "")), 0);
    EXPECT_TRUE(store->logo_png().empty());
}

TEST_F(LogoStoreTest, FailuresKeepTheStoredLogo) {
    store->set_logo(std::nullopt, Bytes{picture(64, 32)});
    const Record before = store->get_meta("logo_png");
    const size_t audits = audit_rows().size();

    struct Case {
        std::string bytes;
        const char* message;
    };
    // The cut PNG keeps its complete 33-byte signature and header chunk but no pixel data, so a
    // check of the header alone would let it through. The noise picture is about 1000 * 700 * 3 =
    // 2.1 million raw bytes, and at width 1000 narrowing does not shrink it.
    const Case refused[] = {
        {"this is no picture", kOpenFailed},
        {picture(20, 10).substr(0, 40), kOpenFailed},
        {picture(1000, 700, true), kLogoTooBig},
    };
    for (const Case& c : refused) {
        try {
            store->set_logo(std::nullopt, Bytes{c.bytes});
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const ValidationError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(store->get_meta("logo_png"), before);
    }

    // A file that cannot be read raises the system's error, not a validation error.
    for (const std::string& path : {dir.file("missing.png"), dir.path().string()}) {
        SCOPED_TRACE(path);
        try {
            // Valid bytes go along to show that an unreadable path does not fall back to them.
            store->set_logo(path, Bytes{picture(10, 10)});
            ADD_FAILURE() << "no error";
        } catch (const std::filesystem::filesystem_error& e) {
            EXPECT_EQ(e.path1(), path);
            EXPECT_TRUE(e.code());
        }
        EXPECT_EQ(store->get_meta("logo_png"), before);
    }
    EXPECT_EQ(audit_rows().size(), audits);
}

TEST_F(LogoStoreTest, StoredTextIsDecodedLeniently) {
    struct Case {
        const char* stored;
        std::string bytes;
    };
    // Five characters leave one over after a group of four; its 6 bits cannot fill a byte, and the
    // whole text then yields nothing, not the part before it.
    const Case cases[] = {
        {"", ""},
        {"aGVsbG8=", "hello"},    // any content comes back as it is
        {"aGVs\nbG8=", "hello"},  // characters outside the alphabet are skipped
        {"aGVsb", ""},            // five characters do not decode
    };
    for (const Case& c : cases) {
        // Written straight to the key, because set_logo refuses content that is no picture.
        store->set_meta("logo_png", c.stored);
        EXPECT_EQ(store->logo_png().data, c.bytes) << c.stored;
    }
}

TEST_F(LogoStoreTest, DisplaySettingsFallBackToDefaults) {
    EXPECT_EQ(store->logo_cfg(), (Record{{"receipt", false}, {"a4", false}, {"size", "M"}}));
    struct Case {
        const char* receipt;
        const char* a4;
        const char* size;
        Record expected;
    };
    // Only the exact text "1" switches a flag on, so "true" and "yes" count as off. Sizes are
    // case-sensitive, and an unknown or empty one becomes M.
    const Case cases[] = {
        {"1", "", "S", {{"receipt", true}, {"a4", false}, {"size", "S"}}},
        {"true", "1", "L", {{"receipt", false}, {"a4", true}, {"size", "L"}}},
        {"0", "yes", "s", {{"receipt", false}, {"a4", false}, {"size", "M"}}},
        {"", "1", "XL", {{"receipt", false}, {"a4", true}, {"size", "M"}}},
        {"1", "1", "", {{"receipt", true}, {"a4", true}, {"size", "M"}}},
    };
    for (const Case& c : cases) {
        // All three keys are written in each round, so no case inherits a value from the one
        // before.
        store->set_meta("logo_receipt", c.receipt);
        store->set_meta("logo_a4", c.a4);
        store->set_meta("logo_size", c.size);
        EXPECT_EQ(store->logo_cfg(), c.expected) << c.receipt << " " << c.a4 << " " << c.size;
    }
    EXPECT_EQ(DataStore::LOGO_SIZES.at("S"), 0.5);
    EXPECT_EQ(DataStore::LOGO_SIZES.at("M"), 0.75);
    EXPECT_EQ(DataStore::LOGO_SIZES.at("L"), 1.0);
}

}  // namespace
}  // namespace varokan
