// This computer's tile size: read once from its network file, a strange key drawn at the
// medium size, the size switch storing its choice beside the file's other settings.
#include <filesystem>
#include <fstream>

#include "net/network_config.h"
#include "tests/app/screens/pos/tile_fixture.h"
#include "ui/segmented_button.h"

namespace varokan::app::pos_test {
namespace {

// Writes network.json into the test's own directory, opens the till and reads the tile width,
// height, column count and size switch that result. The window holds the key it last read or was
// given in _tile_key, and the grid draws from that key, so a changed file counts only once the key
// is reset. write_config does both steps. Some tests write the file directly instead, to have the
// file and the key in force differ.
class TileSizes : public TileGrid {
  protected:
    void write_config(const Record& cfg) {
        std::ofstream(dir.path() / "network.json") << cfg.dump();
        // Without the reset the grid would go on drawing with the key already held, and the file
        // just written would not be looked at.
        window->_tile_key.reset();
    }
    std::string switch_shows() {
        auto sizes = all<ui::SegmentedButton>(page()->pos_chips_frame);
        return sizes.empty() ? "" : sizes.front()->get();
    }
};

TEST_F(TileSizes, TheNetworkFileChoosesTheSize) {
    struct Case {
        Record cfg;
        std::string kept;
        int w, h, cols;
        std::string title;
    };
    // A missing key and an empty one are both kept as M. XL stays XL in _tile_key but is drawn 200
    // x 116 in 6 columns, so the switch shows the medium title.
    const Case cases[] = {
        {Record::object(), "M", 200, 116, 6, "Orta"},
        {Record{{"tile_size", ""}}, "M", 200, 116, 6, "Orta"},
        {Record{{"tile_size", "S"}}, "S", 150, 92, 8, "Kiçik"},
        {Record{{"tile_size", "L"}}, "L", 260, 150, 5, "İri"},
        {Record{{"tile_size", "XL"}}, "XL", 200, 116, 6, "Orta"},  // kept as read
    };
    store().set_meta("pos_cats", "1");
    open_shift();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cfg.dump());
        write_config(c.cfg);
        window->_invalidate_views();
        open_pos();
        EXPECT_EQ(till().grid().TILE_W(), c.w);
        EXPECT_EQ(till().grid().TILE_H(), c.h);
        EXPECT_EQ(till().grid()._tile().cols, c.cols);
        EXPECT_EQ(window->_tile_key, c.kept);
        EXPECT_EQ(switch_shows(), c.title);
    }
}

TEST_F(TileSizes, TheFileIsReadOnceAWindow) {
    write_config(Record{{"tile_size", "L"}});
    EXPECT_EQ(till().grid()._tile().key, "L");
    // Written past write_config on purpose: the key stays L while the file now says S.
    std::ofstream(dir.path() / "network.json") << Record{{"tile_size", "S"}}.dump();
    open();
    EXPECT_EQ(till().grid()._tile().key, "L") << "a build does not read the file again";
    EXPECT_EQ(till().grid().TILE_W(), 260);
}

TEST_F(TileSizes, APickedSizeIsStoredBesideTheOtherSettings) {
    add_many(200);
    open();
    write_config(Record{{"role", "client"}, {"server", "192.168.1.5"}, {"tile_size", "S"}});
    struct Case {
        std::string key, kept;
    };
    // A key set through _tile_set is checked before it is kept, unlike one read from the file: XL
    // and the empty key both become M. The third case therefore picks M while M is already in
    // force.
    for (const Case& c : {Case{"L", "L"}, Case{"XL", "M"}, Case{"", "M"}, Case{"S", "S"}}) {
        SCOPED_TRACE(c.key);
        till().grid().pos_page = 2;
        till()._refresh_product_grid();
        const std::vector<std::string> before = card_paths();
        till().grid()._tile_set(c.key);
        loop::settle();
        EXPECT_EQ(window->_tile_key, c.kept);
        const Record cfg = net::load_config();
        // The whole record is compared, so a lost role or server fails the test as surely as a
        // wrong size.
        EXPECT_EQ(cfg, (Record{{"role", "client"}, {"server", "192.168.1.5"}, {"tile_size", c.kept}}));
        EXPECT_EQ(till().grid().pos_page, 0) << "back to the first page";
        EXPECT_EQ(names().front(), "Çörək");
        EXPECT_NE(card_paths(), before) << "built anew";
    }
    // The size in force picked again still writes the file and goes to the first page.
    std::ofstream(dir.path() / "network.json") << Record{{"server", "10.0.0.2"}}.dump();
    // The key in force is still S from the last case, while the file has no tile_size, so finding
    // S there afterwards proves that it was written.
    till().grid().pos_page = 1;
    till()._refresh_product_grid();
    const std::vector<std::string> before = card_paths();
    till().grid()._tile_set("S");
    EXPECT_EQ(net::load_config(), (Record{{"server", "10.0.0.2"}, {"tile_size", "S"}}));
    EXPECT_EQ(till().grid().pos_page, 0);
    EXPECT_NE(card_paths(), before);
}

TEST_F(TileSizes, AFileThatCannotBeWrittenKeepsTheSizeForThisRunOnly) {
    open();
    std::filesystem::remove(dir.path() / "network.json");
    std::filesystem::create_directory(dir.path() / "network.json");  // no file can go there
    till().grid()._tile_set("L");
    loop::settle();
    EXPECT_EQ(window->_tile_key, "L");
    EXPECT_EQ(till().grid().TILE_W(), 260);
    EXPECT_TRUE(dialogs->messages.empty()) << "no error is shown";
    EXPECT_EQ(text_of(page()->scan_msg), "");
    std::filesystem::remove(dir.path() / "network.json");
    // L lived in _tile_key alone; with the key reset and no file to read, the grid falls back to
    // M.
    window->_tile_key.reset();  // a restart
    EXPECT_EQ(till().grid()._tile().key, "M");
}

}  // namespace
}  // namespace varokan::app::pos_test
