// The tile sizes of this computer: the size in force, read once from the network file,
// and the choice on the size switch, written back to it.
#include <algorithm>

#include "app/fixed_tables/tables.h"
#include "app/screens/pos/tile_grid.h"
#include "app/screens/pos/till_host.h"
#include "net/network_config.h"

namespace varokan::app {

namespace {

// Writes `key` as the network file's `tile_size`, keeping the rest of the file. A file
// that exists but cannot be read as settings is left as it is (its server and shops
// would be lost), and so is one that cannot be written: false then.
bool save_tile_size(const std::string& key) { return net::set_config_value("tile_size", key); }

}  // namespace

const TileSize& TileGrid::_tile() {
    std::optional<std::string>& key = till_host_.tile_key();
    if (!key) {
        // The network file is read once in the life of the window; a strange key is kept
        // as read and drawn at the medium size until a size is picked.
        const std::string stored = net::cfg_text(net::load_config(), "tile_size");
        key = stored.empty() ? "M" : stored;
    }
    return tile_size(*key);
}

int TileGrid::TILE_W() { return _tile().w; }

int TileGrid::TILE_H() { return _tile().h; }

void TileGrid::_tile_set(const std::string& k) {
    const auto& sizes = TILE_SIZES();
    const bool known =
        std::any_of(sizes.begin(), sizes.end(), [&](const TileSize& t) { return t.key == k; });
    till_host_.tile_key() = known ? k : "M";
    // A file that cannot be written only loses the choice at the next start.
    save_tile_size(*till_host_.tile_key());
    pos_page = 0;
    _refresh_product_grid();
    host_._focus_search();
}

void TileGrid::_pos_set_tile_size(const std::string& key) { _tile_set(key); }

}  // namespace varokan::app
