// Product pictures on tiles: read once and kept as ready images of each size asked.
//
// A page of tiles is built again after many sales, so each picture is read from the store
// and decoded once per product, picture version and size. The version is part of the key:
// a new picture of a product gets a new key and shows at once. A picture that cannot be
// read is kept as none too, so that a broken file is not read again at every build.
#include <exception>

#include "app/screens/pos/tile_grid.h"
#include "store/store_interface.h"

namespace varokan::app {

namespace {

// The picture of `bytes` without transparency, as a `size` x `size` image; empty when the
// bytes are no picture.
ui::ThemedImage opaque_picture(const std::string& bytes, int size) {
    ui::Pixels pixels = ui::decode_picture(bytes);
    if (pixels.empty()) return {};
    for (size_t i = 3; i < pixels.rgba.size(); i += 4) pixels.rgba[i] = 255;
    return ui::ThemedImage::from_pixels(pixels, size, size);
}

}  // namespace

ui::ThemedImage TileGrid::_prod_img(const Record& p, int size) {
    const Record version = p.value("img", Record(0));
    if (!truth_of(version)) return {};
    const std::string pid = text_of(p.value("id", Record("")));
    auto key = std::make_tuple(pid, text_of(version), size);
    if (const auto it = _img_cache.find(key); it != _img_cache.end()) return it->second;
    ui::ThemedImage image;
    try {
        const std::optional<Bytes> bytes = store().product_image_get(pid);
        if (bytes && !bytes->empty()) image = opaque_picture(bytes->data, size);
    } catch (const std::exception&) {
        image = {};  // shown as no picture
    }
    if (_img_cache.size() > IMG_CACHE_MAX) _img_cache.clear();
    _img_cache.emplace(std::move(key), image);
    return image;
}

}  // namespace varokan::app
