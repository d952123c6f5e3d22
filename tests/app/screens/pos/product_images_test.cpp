// Product pictures on tiles: a stored JPEG or PNG gives an opaque square image of the size
// asked, anything else no picture; each (product, version, size) is read once, a failure
// included; a new version is read at once; the cache empties when it grows past 600.
#include <gd.h>

#include <filesystem>
#include <fstream>

#include "tests/app/screens/pos/pos_fixture.h"
#include "tests/gd_pictures.h"

namespace varokan::app::pos_test {
namespace {

using varokan::testing::run_sql;

// A 16 x 16 picture: the left half red, the right half blue or fully transparent.
std::string picture_bytes(const std::string& format, bool clear_right = false) {
    gdImagePtr im = gdImageCreateTrueColor(16, 16);
    // Blending is switched off so that the fill stores its alpha in the pixels. With blending on,
    // a fully transparent colour would leave what was there before. gd counts alpha from 0,
    // opaque, to 127, transparent.
    gdImageAlphaBlending(im, 0);
    // Without this flag gd writes the PNG without its alpha channel, and the transparent case
    // would test an ordinary opaque picture.
    gdImageSaveAlpha(im, 1);
    gdImageFilledRectangle(im, 0, 0, 7, 15, gdImageColorAllocateAlpha(im, 255, 0, 0, 0));
    gdImageFilledRectangle(im, 8, 0, 15, 15,
                           gdImageColorAllocateAlpha(im, 0, 0, 255, clear_right ? 127 : 0));
    int size = 0;
    // The encoder returns a buffer of its own, so the image can be destroyed before the bytes are
    // used.
    void* data = format == "png" ? gdImagePngPtr(im, &size) : gdImageJpegPtr(im, &size, 95);
    gdImageDestroy(im);
    return varokan::testing::gd_bytes(data, size);
}

class ProductImages : public PosTest {
  protected:
    void SetUp() override {
        PosTest::SetUp();
        open_shift();
        open_pos();
    }
    // Looks the product up in the current list at each call and returns a copy, so a version
    // changed by a reload is seen. An unknown id gives an empty record.
    Record product(const std::string& pid) {
        for (const Record& p : *store().products())
            if (varokan::text_of(p["id"]) == pid) return p;
        return Record();
    }
    // The folder is created on the way, so writing works on a fresh directory. The name ends in
    // ".jpg" for PNG bytes too, hence the format has to be recognised from the content.
    std::filesystem::path file_of(const std::string& pid) {
        std::filesystem::create_directories(dir.path() / "images");
        return dir.path() / "images" / (pid + ".jpg");
    }
    void write_file(const std::string& pid, const std::string& bytes) {
        std::ofstream(file_of(pid), std::ios::binary) << bytes;
    }
    // The photo's alpha at (x, y) of the light picture at scaling 1.
    bool opaque_at(const ui::ThemedImage& img, int x, int y) {
        // The first of the two names is the light photo. Tk answers "0" for a pixel that is not
        // transparent.
        const std::string photo = img.names(1.0).first;
        return ui::Tk::get().call({photo, "transparency", "get", x, y}) == "0";
    }
};

TEST_F(ProductImages, AStoredPictureBecomesAnOpaqueSquareAndAnythingElseNoPicture) {
    struct Case {
        const char* why;
        std::string bytes;  // "" : no file
        int version;
        bool shown;
    };
    const Case cases[] = {
        {"a JPEG", picture_bytes("jpeg"), 1, true},
        {"a PNG with a transparent half", picture_bytes("png", true), 2, true},
        {"broken bytes", "bu şəkil deyil", 1, false},
        {"half a PNG", picture_bytes("png").substr(0, 40), 1, false},
        {"no file although a version is set", "", 3, false},
        {"a file but version 0", picture_bytes("png"), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The file of the previous case is removed first, otherwise the case without a file would
        // still find one.
        std::filesystem::remove(file_of(plov));
        if (!c.bytes.empty()) write_file(plov, c.bytes);
        run_sql(db(), "UPDATE products SET img = ? WHERE id = ?", {c.version, plov});
        db().reload_products();
        // Several cases share version 1 and size 48, which is the same cache key. Without
        // clearing, the broken bytes would be answered with the JPEG read before them.
        till().grid()._img_cache.clear();
        const ui::ThemedImage img = till().grid()._prod_img(product(plov), 48);
        EXPECT_EQ(img.empty(), !c.shown);
        if (!c.shown) continue;
        EXPECT_EQ(img.width(), 48);
        EXPECT_EQ(img.height(), 48);
        // The picture grows from 16 to 48 px, a factor of 3, so x = 40 comes from source column
        // 13, inside the half that was transparent.
        EXPECT_TRUE(opaque_at(img, 40, 20)) << "the transparent half is shown opaque";
    }
    EXPECT_TRUE(till().grid()._prod_img(Record{{"id", plov}}, 48).empty()) << "no version at all";
}

TEST_F(ProductImages, EachProductVersionAndSizeIsReadOnceFailuresToo) {
    store().product_image_set(plov, Bytes{picture_bytes("jpeg")});
    const ui::ThemedImage small = till().grid()._prod_img(product(plov), 48);
    ASSERT_FALSE(small.empty());
    // With the file gone, a picture can come from the cache alone. The same size still succeeds,
    // and size 110, not asked for before, fails.
    std::filesystem::remove(file_of(plov));
    EXPECT_EQ(till().grid()._prod_img(product(plov), 48), small) << "kept: the file is not read again";
    EXPECT_TRUE(till().grid()._prod_img(product(plov), 110).empty()) << "another size is read anew";
    // One entry is the picture at 48, the other the failure at 110: failures take a place in the
    // cache as well.
    EXPECT_EQ(till().grid()._img_cache.size(), 2u);

    // A missing picture is remembered as none until its version changes.
    run_sql(db(), "UPDATE products SET img = 3 WHERE id = ?", {milk});
    db().reload_products();
    EXPECT_TRUE(till().grid()._prod_img(product(milk), 48).empty());
    // A readable file now exists, but product, version and size are unchanged, so the remembered
    // failure is still the answer. Storing through the store raises the version from 3 to 4, which
    // makes a new key.
    write_file(milk, picture_bytes("png"));
    EXPECT_TRUE(till().grid()._prod_img(product(milk), 48).empty()) << "the failure is kept";
    store().product_image_set(milk, Bytes{picture_bytes("png")});  // version 4
    EXPECT_EQ(varokan::number_of(product(milk)["img"]), 4);
    EXPECT_FALSE(till().grid()._prod_img(product(milk), 48).empty()) << "a new version is read at once";
}

TEST_F(ProductImages, TheCacheEmptiesWhenItGrowsPastSixHundred) {
    till().grid()._img_cache.clear();
    // None of these products has a file, so the cache fills with failures, which count towards the
    // limit like pictures. It is cleared beforehand because entries left in it would shift the
    // count.
    for (int i = 1; i <= 601; ++i) till().grid()._prod_img(Record{{"id", "x" + std::to_string(i)}, {"img", 1}}, 48);
    EXPECT_EQ(till().grid()._img_cache.size(), 601u) << "the 601st is stored normally";
    // The limit is tested before storing: the 601st finds 600 entries, which is not over the
    // limit, while the 602nd finds 601, clears them and is then stored alone.
    till().grid()._prod_img(Record{{"id", "x602"}, {"img", 1}}, 48);
    EXPECT_EQ(till().grid()._img_cache.size(), 1u) << "the 602nd empties it first";
    // The key is made of the id, the version as text and the size.
    EXPECT_EQ(till().grid()._img_cache.count({"x602", "1", 48}), 1u);
}

TEST_F(ProductImages, AnIdThatCouldLeaveThePicturesFolderGivesNoPicture) {
    // The id used below leads back to this same valid picture, so a missing file cannot explain
    // the empty result: the id itself has to be refused.
    write_file(plov, picture_bytes("png"));
    EXPECT_TRUE(till().grid()._prod_img(Record{{"id", "../images/" + plov}, {"img", 1}}, 48).empty());
}

}  // namespace
}  // namespace varokan::app::pos_test
