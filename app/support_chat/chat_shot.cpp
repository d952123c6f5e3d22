/*
 * Turns a captured screen picture into the JPEG that goes with a message, shrinking it first when
 * it is too wide. A picture that keeps its size is encoded straight from its RGB bytes; a wide one
 * passes through RGBA, because the resizer works on ui::Pixels, and back to RGB for the encoder.
 */
#include "app/support_chat/chat_shot.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "app/kits/rgb_jpeg.h"
#include "ui/images.h"

namespace varokan::app {

namespace {

ui::Pixels shot_rgba(const platform::RgbImage& picture) {
    ui::Pixels px(picture.width, picture.height);
    const size_t n = static_cast<size_t>(picture.width) * picture.height;
    for (size_t i = 0; i < n; ++i) {
        px.rgba[i * 4] = picture.rgb[i * 3];
        px.rgba[i * 4 + 1] = picture.rgb[i * 3 + 1];
        px.rgba[i * 4 + 2] = picture.rgb[i * 3 + 2];
        // The capture has no alpha channel, so every pixel is made opaque.
        px.rgba[i * 4 + 3] = 255;
    }
    return px;
}

std::vector<unsigned char> shot_rgb(const ui::Pixels& px) {
    const size_t n = static_cast<size_t>(px.width) * px.height;
    std::vector<unsigned char> rgb(n * 3);
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = px.rgba[i * 4 + c];
    return rgb;
}

}  // namespace

std::pair<int, int> chat_shot_size(int width, int height) {
    if (width <= CHAT_SHOT_MAX_WIDTH) return {width, height};
    // 2560×1080 becomes 1600×675. The product is taken in long long because height × 1600 could
    // overflow an int for very tall pictures.
    return {CHAT_SHOT_MAX_WIDTH, static_cast<int>(static_cast<long long>(height) * CHAT_SHOT_MAX_WIDTH / width)};
}

std::string chat_shot_jpeg(const platform::RgbImage& picture) {
    // The exact byte count is required because the conversion loop and the encoder read width ×
    // height × 3 bytes without checking further.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgb.size() != static_cast<size_t>(picture.width) * picture.height * 3)
        throw std::runtime_error("boş şəkil");
    const auto [w, h] = chat_shot_size(picture.width, picture.height);
    std::string jpeg;
    if (w == picture.width && h == picture.height) {
        jpeg = rgb_jpeg(picture.rgb.data(), w, h, CHAT_SHOT_QUALITY);
    } else {
        // A very flat picture can round down to no height: 4000×2 gives 2 × 1600 / 4000 = 0, so at
        // least one row is kept.
        const ui::Pixels small = ui::resize_pixels(shot_rgba(picture), w, std::max(h, 1));
        if (small.empty()) throw std::runtime_error("şəkil kiçildilmədi");
        jpeg = rgb_jpeg(shot_rgb(small).data(), small.width, small.height, CHAT_SHOT_QUALITY);
    }
    if (jpeg.empty()) throw std::runtime_error("JPEG yazılmadı");
    return jpeg;
}

std::string chat_shot_label(size_t bytes) {
    // Whole kilobytes, rounded down: 2047 bytes show as 1 KB.
    return "📷 Ekran şəkli əlavə olundu (" + std::to_string(bytes / 1024) + " KB)";
}

}  // namespace varokan::app
