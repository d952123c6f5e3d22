// Pictures of the hall floor with 60 tables in every state, at 100 % and 125 % scaling in
// the light and the dark look, for a person to look at. They check that the tiles fit the
// window's width and stay readable in height.
#include <gtest/gtest.h>

#include "restaurant/front_office/table_tiles.h"
#include "tests/restaurant/front_office/floor_fixture.h"
#include "tests/restaurant/looks.h"
#include "ui/fonts.h"

namespace varokan::restaurant {
namespace {

class FloorPictures : public FloorTest, public ::testing::WithParamInterface<Shot> {
  protected:
    // 60 tables: free tables and cabins, own bills (some printed, some waiting to be sent)
    // and bills of another waiter.
    void sixty_tables() {
        no_halls();
        const std::string h = add_hall("Əsas zal");
        add_hall("Terras", 1);
        for (int i = 0; i < 60; ++i) {
            const bool cabin = i % 9 == 4;
            const std::string t =
                add_seated(h, (cabin ? "Kabinet " : "Masa ") + std::to_string(i + 1), i,
                           cabin ? 8 : 2 + i % 4, cabin ? "cabin" : "table");
            if (i % 3 == 0) continue;
            const std::string oid =
                bill(t, i % 5 == 1 ? waiter2 : waiter,
                     {{"guests", 1 + i % 6},
                      {"bill_printed", i % 7 == 2 ? 1 : 0},
                      {"opened_at", iso_seconds(now() - std::chrono::minutes(7 * i))}});
            bill_line(oid, 12.5 + i, 1 + i % 3, i % 4 != 1);
        }
    }
};

TEST_P(FloorPictures, SixtyTables) {
    const Shot shot = GetParam();
    ui::set_appearance_mode(shot.mode);
    window->set_scaling(shot.scaling);
    // Logical size: 1280 × 800 at 100 %, the whole 1600 × 1000 screen at 125 %.
    window->geometry("1280x800+0+0");
    app::loop::wait(100);
    rule("rs_waiter_own", true);
    sixty_tables();
    enter_as(WAITER_PIN);
    floor().show("Ödəniş qəbul edildi");
    app::loop::wait(200);
    app::loop::screenshot(std::string("fo_floor_") + shot.mode + "_" +
                          std::to_string(static_cast<int>(shot.scaling * 100)));

    const auto t = tiles();
    ASSERT_EQ(t.size(), 60u);
    // The legend and its note stay in view below the scrolling tiles.
    ui::Widget* note = floor().flash_label();
    EXPECT_LE(note->root_y() + note->height(), window->root_y() + window->height());
    EXPECT_LE(note->root_x() + note->width(), window->root_x() + window->width());
    // The same logical width gives the same six columns at either scaling.
    EXPECT_NE(tk({"grid", "info", t[6]->path()}).find("-column 0 -row 1"), std::string::npos);
    const int right = window->root_x() + window->width();
    for (ui::Widget* tile : t) {
        EXPECT_LE(tile->root_x() + tile->width(), right);
        EXPECT_EQ(tile->height(), tile->px(fo::TILE_HEIGHT));
        // Every line of a tile lies inside it, the mark of unsent lines included.
        for (const auto& part : tile->children())
            EXPECT_LE(part->root_y() + part->height(), tile->root_y() + tile->height());
    }
}

// A waiter's line too long for its tile is cut with "…" at a whole letter within the tile's
// text paddings; a short one stays whole.
TEST_P(FloorPictures, WaiterLineFitsItsTile) {
    const Shot shot = GetParam();
    ui::set_appearance_mode(shot.mode);
    window->set_scaling(shot.scaling);
    window->geometry("1280x800+0+0");
    app::loop::wait(100);
    no_halls();
    const std::string h = add_hall("Əsas zal");
    const struct {
        const char* name;
        bool cut;
    } cases[] = {{"Səbinə Rzayeva-Məmmədova", true},
                 {"Şəhriyar Əliağa oğlu Çələbizadə-Qurbanəliyev", true},
                 {"Ali", false}};
    int sort = 0;
    for (const auto& c : cases) {
        const std::string staff = add_staff(c.name, "waiter", std::to_string(7100 + sort));
        bill(add_seated(h, "Masa " + std::to_string(sort + 1), sort, 4), staff);
        ++sort;
    }
    enter_as(MANAGER_PIN);
    app::loop::wait(200);
    app::loop::screenshot("fo_floor_long_waiter" + shot.tail());
    const auto t = tiles();
    ASSERT_EQ(t.size(), std::size(cases));
    for (size_t i = 0; i < t.size(); ++i) {
        const std::string full = std::string(cases[i].name) + "  ·  0 dəq  ·  1 nəf.";
        ui::Widget* line = nullptr;
        for (const auto& part : t[i]->children()) {
            const std::string shown = text_of(part->cget("text"));
            if (shown.rfind(std::string(cases[i].name).substr(0, 3), 0) == 0) line = part.get();
        }
        ASSERT_NE(line, nullptr) << cases[i].name;
        const std::string shown = text_of(line->cget("text"));
        const std::string dots = "…";
        if (!cases[i].cut) {
            EXPECT_EQ(shown, full);
            continue;
        }
        ASSERT_GT(shown.size(), dots.size()) << shown;
        ASSERT_EQ(shown.substr(shown.size() - dots.size()), dots) << shown;
        const std::string head = shown.substr(0, shown.size() - dots.size());
        EXPECT_EQ(full.rfind(head, 0), 0u) << shown;
        // The cut falls between letters, never inside one.
        EXPECT_NE(static_cast<unsigned char>(full[head.size()]) & 0xC0, 0x80) << shown;
        const std::string font = ui::tk_font(ui::font_spec(F(11)), t[i]->scaling());
        EXPECT_LE(std::stoi(tk({"font", "measure", font, shown})),
                  t[i]->width() - t[i]->px(2 * 16))
            << shown;
        EXPECT_LE(line->root_x() + line->width(), t[i]->root_x() + t[i]->width()) << shown;
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, FloorPictures, ::testing::ValuesIn(shots()), shot_name);

}  // namespace
}  // namespace varokan::restaurant
