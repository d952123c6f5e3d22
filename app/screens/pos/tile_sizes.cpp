// The tile sizes of this computer: the size in force, read once from the network file,
// and the choice on the size switch, written back to it.
#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/colors.h"
#include "app/screens/pos/sale_till.h"
#include "net/network_config.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

// Whether the file at `path` is missing, blank or a settings object.
bool settings_file_or_none(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return !std::filesystem::exists(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return trim(text).empty() || Record::parse(text, nullptr, false).is_object();
}

// Writes `key` as the network file's `tile_size`, keeping the rest of the file. A file
// that exists but cannot be read as settings is left as it is (its server and shops
// would be lost), and so is one that cannot be written: false then.
bool save_tile_size(const std::string& key) {
    try {
        Record cfg = net::load_config();
        if (cfg.empty() && !settings_file_or_none(net::config_path())) return false;
        cfg["tile_size"] = key;
        net::save_config(cfg);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

const TileSize& SaleTill::_tile() {
    std::optional<std::string>& key = host_.tile_key();
    if (!key) {
        const std::string stored = net::cfg_text(net::load_config(), "tile_size");
        key = stored.empty() ? "M" : stored;
    }
    return tile_size(*key);
}

void SaleTill::_pos_set_tile_size(const std::string& key) {
    const auto& sizes = TILE_SIZES();
    if (std::none_of(sizes.begin(), sizes.end(), [&](const TileSize& t) { return t.key == key; }))
        return;
    host_.tile_key() = key;
    if (!save_tile_size(key)) _flash("Plitə ölçüsü bu kompüterdə yadda saxlanmadı", COLOR_RED);
    pos_page = 0;
    _refresh_product_grid();
}

}  // namespace varokan::app
