// A page drawn at the size it is shown at, and a picture's pixels handed on as RGBA.
#include "devices/page_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "devices/price_tags.h"

namespace varokan::devices {
namespace {

// A page source of one black square in the top-left quarter of a 200 × 100 page.
class QuarterPage : public PageSource {
  public:
    int count() const override { return 1; }
    int width() const override { return 200; }
    int height() const override { return 100; }
    int dpi() const override { return 72; }
    void draw(int, Canvas& canvas) const override {
        canvas.fill(0, 0, width() - 1, height() - 1, RGB_WHITE);
        canvas.fill(0, 0, 99, 49, RGB_BLACK);
    }
};

TEST(PageView, APageIsDrawnScaledToTheShownSize) {
    struct Case {
        int w, h;
    } cases[] = {{50, 25}, {400, 200}, {20, 40}, {0, 0}};
    for (const Case& c : cases) {
        const Picture p = page_at_size(QuarterPage(), 0, c.w, c.h);
        EXPECT_EQ(p.width(), std::max(c.w, 1));
        EXPECT_EQ(p.height(), std::max(c.h, 1));
        if (c.w < 4) continue;
        EXPECT_EQ(p.at(0, 0), RGB_BLACK) << c.w;
        EXPECT_EQ(p.at(c.w / 4, c.h / 4), RGB_BLACK) << c.w;
        EXPECT_EQ(p.at(c.w * 3 / 4, c.h * 3 / 4), RGB_WHITE) << c.w;
    }
    // A price-tag sheet shown small is drawn small: its size, not the page's.
    const PriceTagPages sheet({Record{{"name", "Çay"}, {"price", "1.50"}, {"qty", 3}}}, "s3");
    const Picture small = page_at_size(sheet, 0, 165, 233);
    EXPECT_EQ(small.width(), 165);
}

TEST(PageView, PixelsGoOnAsOpaqueRgba) {
    Picture p(3, 2);
    p.canvas().fill(1, 0, 1, 0, Rgb{10, 20, 30});
    p.canvas().fill(2, 1, 2, 1, RGB_BLACK);
    const std::vector<unsigned char> rgba = picture_rgba(p);
    ASSERT_EQ(rgba.size(), 3u * 2 * 4);
    EXPECT_EQ(std::vector<unsigned char>(rgba.begin(), rgba.begin() + 8),
              (std::vector<unsigned char>{255, 255, 255, 255, 10, 20, 30, 255}));
    EXPECT_EQ(std::vector<unsigned char>(rgba.end() - 4, rgba.end()), (std::vector<unsigned char>{0, 0, 0, 255}));
}

}  // namespace
}  // namespace varokan::devices
