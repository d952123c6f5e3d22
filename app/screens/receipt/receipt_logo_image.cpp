/*
 * Turns the logo's bytes into a grey picture of the wanted width: decode, work out the height,
 * recolour each pixel, then wrap the result at the shown size.
 */
#include "app/screens/receipt/receipt_logo_image.h"

#include <cmath>

namespace varokan::app {

int logo_height(int width, int height, int shown) {
    if (width <= 0 || height <= 0) return 0;
    // Keeps the proportions: 300 × 100 shown 160 wide gives 53.33, so 53. A very flat picture
    // would round to 0 and gets 1.
    const double h = std::nearbyint(static_cast<double>(height) * shown / width);
    return h < 1 ? 1 : static_cast<int>(h);
}

ui::Pixels logo_grey(const ui::Pixels& picture, bool dark) {
    if (picture.empty()) return {};
    ui::Pixels out(picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const unsigned char* p = picture.at(x, y);
            const double a = p[3] / 255.0;
            // The ITU-R 601 luma of the colour laid on white.
            const double luma =
                (0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) * a + 255.0 * (1.0 - a);
            // The weights add up to 1, so the value stays within 0 to 255 and fits the byte.
            auto v = static_cast<unsigned char>(std::lround(luma));
            // A fully transparent pixel is 255 by now and becomes 0 here.
            if (dark) v = static_cast<unsigned char>(255 - v);
            unsigned char* q = out.at(x, y);
            q[0] = q[1] = q[2] = v;
            q[3] = 255;
        }
    }
    return out;
}

ui::ThemedImage receipt_logo_image(const std::string& png, int shown, bool dark) {
    if (png.empty()) return {};
    const ui::Pixels picture = ui::decode_picture(png);
    const int height = logo_height(picture.width, picture.height, shown);
    if (picture.empty() || height <= 0) return {};
    return ui::ThemedImage::from_pixels(logo_grey(picture, dark), shown, height);
}

}  // namespace varokan::app
