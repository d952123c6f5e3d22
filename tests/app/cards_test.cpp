// Clickable cards, tiles and the secondary button: clicks on the press, the hover looks,
// and the button's options.
#include "app/kits/cards.h"

#include <gtest/gtest.h>

#include "app/look/colors.h"
#include "tests/app/widget_kit_fixture.h"
#include "ui/button.h"
#include "ui/label.h"

namespace varokan::app {
namespace {

class CardsTest : public kit_testing::KitTest {
  protected:
    // A summary card as the list screens build it: a title and a value on a card.
    ui::Frame* card(const std::string& title, const std::string& value,
                    ui::Widget* parent = nullptr) {
        auto* c = (parent ? parent : row)
                      ->make<ui::Frame>(Record{{"fg_color", look._card()},
                                               {"corner_radius", 12},
                                               {"width", 180},
                                               {"height", 90}});
        c->pack(Record{{"side", "left"}, {"padx", Record::array({0, 10})}});
        c->pack_propagate(false);
        labels.clear();
        labels.push_back(
            c->make<ui::Label>(Record{{"text", title}, {"text_color", look._muted()}}));
        labels.push_back(
            c->make<ui::Label>(Record{{"text", value},
                                      {"font", Record{{"size", 20}, {"weight", "bold"}}},
                                      {"text_color", look._text()}}));
        labels[0]->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", Record::array({12, 2})}});
        labels[1]->pack(Record{{"anchor", "w"}, {"padx", 16}});
        return c;
    }
    std::string cursor(ui::Widget* w) { return tk({w->path(), "cget", "-cursor"}); }
    std::string border(ui::Widget* w) { return w->cget("border_color").get<std::string>(); }
    // The pointer over the middle of `w`.
    void pointer_over(ui::Widget* w) {
        pointer_to(w->root_x() + w->width() / 2, w->root_y() + w->height() / 2);
    }

    std::vector<ui::Label*> labels;
    int clicks = 0;
};

TEST_F(CardsTest, ACardMadeClickableTakesPressesOnItsWidgets) {
    auto* c = card("Satış", "1 250,00 ₼");
    auto* outsider = c->make<ui::Label>(Record{{"text", "qeyd"}});
    outsider->pack(Record{{"anchor", "w"}, {"padx", 16}});
    loop::settle();
    _make_clickable(look, c, {c, labels[0], labels[1]}, [this] { ++clicks; });
    for (ui::Widget* w : std::vector<ui::Widget*>{c, labels[0], labels[1]}) {
        SCOPED_TRACE(w->path());
        EXPECT_EQ(cursor(w), "hand2");
        const int before = clicks;
        press(w->path());
        EXPECT_EQ(clicks, before + 1);  // on the press, not the release
        release(w->path());
        loop::settle();
        EXPECT_EQ(clicks, before + 1);
    }
    press(outsider->path());
    release(outsider->path());
    loop::settle();
    EXPECT_EQ(clicks, 3);
    EXPECT_NE(cursor(outsider), "hand2");
    // Other handlers of the widgets still run.
    int own = 0;
    labels[0]->bind(
        "<Button-1>",
        [&](const ui::Event&) {
            ++own;
            return ui::Flow::Go;
        },
        true);
    click(labels[0]->path());
    EXPECT_EQ(clicks, 4);
    EXPECT_EQ(own, 1);
}

TEST_F(CardsTest, TheCardsBorderLightsUpWhileThePointerIsOverIt) {
    auto* c = card("Xərclər", "320,00 ₼");
    loop::settle();
    _make_clickable(look, c, {c, labels[0], labels[1]}, [this] { ++clicks; });
    loop::settle();
    EXPECT_EQ(c->cget("border_width"), 1);
    EXPECT_EQ(border(c), look._card());  // invisible on the card
    pointer_to(c->root_x() + c->width() - 6, c->root_y() + c->height() - 6);
    EXPECT_EQ(border(c), COLOR_EMERALD);
    pointer_over(labels[1]);  // onto a label of the card: still over the card
    EXPECT_EQ(border(c), COLOR_EMERALD);
    pointer_to(c->root_x() + c->width() + 60, c->root_y() + c->height() + 60);
    EXPECT_EQ(border(c), look._card());
    pointer_over(labels[0]);  // straight onto a label and out again
    EXPECT_EQ(border(c), COLOR_EMERALD);
    pointer_to(5, 5);
    EXPECT_EQ(border(c), look._card());
    EXPECT_EQ(clicks, 0);
}

TEST_F(CardsTest, ACardWithoutABorderStillTakesClicks) {
    // A plain Tk frame has no themed border: the hover look is skipped, the click is not.
    auto* plain = row->make<ui::TkWidget>(
        "frame", ui::Words{"-width", 80, "-height", 40, "-background", "#dddddd"});
    plain->pack(Record{{"side", "left"}});
    loop::settle();
    _make_clickable(look, plain, {plain}, [this] { ++clicks; });
    EXPECT_EQ(cursor(plain), "hand2");
    click(plain->path());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(tk({"bind", plain->path(), "<Enter>"}), "");
}

TEST_F(CardsTest, TilesTakeTheClickAndHoverOfEverythingBoundToThem) {
    struct Case {
        std::optional<std::string> border;
        int width;
        std::string color;
    };
    const std::string fg = look._card(), hover = look._tint(COLOR_EMERALD, 0.15);
    for (const Case& c : {Case{std::nullopt, 0, fg}, Case{look._border(), 1, look._border()}}) {
        SCOPED_TRACE(c.width);
        clicks = 0;
        auto* tile = _click_tile(
            row, [this] { ++clicks; }, fg, hover, c.border, 14,
            Record{{"height", 92}, {"width", 160}});
        tile->pack(Record{{"side", "left"}, {"padx", 8}});
        tile->pack_propagate(false);
        auto* icon = tile->make<ui::Label>(Record{{"text", "🛒"}, {"font", 22}});
        auto* name = tile->make<ui::Label>(
            Record{{"text", "Satış"}, {"font", Record{{"size", 14}, {"weight", "bold"}}}});
        icon->pack(Record{{"pady", Record::array({14, 0})}});
        name->pack();
        tile->_vr_bind(icon);
        tile->_vr_bind(name);
        tile->_vr_bind(name);  // twice: two calls per press
        wait(20);
        EXPECT_EQ(tile->cget("fg_color"), fg);
        EXPECT_EQ(tile->cget("corner_radius"), 14);
        EXPECT_EQ(tile->cget("border_width"), c.width);
        EXPECT_EQ(border(tile), c.color);
        EXPECT_EQ(tile->height(), 92);
        EXPECT_EQ(cursor(tile), "hand2");
        EXPECT_NE(cursor(name), "hand2");  // the binder leaves the cursor alone

        press(tile->path());
        EXPECT_EQ(clicks, 1);
        press(icon->path());
        EXPECT_EQ(clicks, 2);
        press(name->path());
        EXPECT_EQ(clicks, 4);
        release(name->path());

        pointer_over(tile);
        EXPECT_EQ(tile->cget("fg_color"), hover);
        pointer_over(name);  // the frame's Leave, then the label's Enter
        EXPECT_EQ(tile->cget("fg_color"), hover);
        EXPECT_EQ(border(tile), c.color);  // only the fill changes
        pointer_to(5, 5);
        EXPECT_EQ(tile->cget("fg_color"), fg);
        tile->destroy();
        loop::settle();
    }
}

TEST_F(CardsTest, TheSecondaryButton) {
    struct Case {
        const char* what;
        std::function<ui::Button*()> make;
        int height, width;
        std::string color, weight;
    };
    auto cmd = [this] { ++clicks; };
    const std::vector<Case> cases = {
        {"defaults", [&] { return _btn2(look, row, "Bağla", cmd); }, 44, 10, look._text(), "bold"},
        {"red, 40 high", [&] { return _btn2(look, row, "🗑  Sil", cmd, 40, 10, COLOR_RED); }, 40,
         10, COLOR_RED, "bold"},
        {"normal weight, wide",
         [&] { return _btn2(look, row, "Standart", cmd, 38, 160, std::nullopt, false); }, 38, 160,
         look._text(), "normal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui::Button* b = c.make();
        EXPECT_EQ(b->manager(), "");  // the caller places it
        b->pack(Record{{"side", "left"}, {"padx", 6}});
        loop::settle();
        const std::vector<std::pair<std::string, Record>> options = {
            {"height", c.height},
            {"width", c.width},
            {"corner_radius", 12},
            {"fg_color", look._card()},
            {"hover_color", look._bg()},
            {"text_color", c.color},
            {"border_width", 1},
            {"border_color", look._border()},
            {"font", Record{{"size", 13}, {"weight", c.weight}}}};
        for (const auto& [key, want] : options) EXPECT_EQ(b->cget(key), want) << key;
        EXPECT_EQ(b->height(), c.height);
        if (c.width == 10) {  // as narrow as the text allows
            EXPECT_GT(b->width(), 10);
            EXPECT_LT(b->width(), 110);
        } else {
            EXPECT_EQ(b->width(), c.width);
        }
        const int before = clicks;
        click(b->path(), 8, 8);
        EXPECT_EQ(clicks, before + 1);
    }
}

// Picture-only: nothing is checked, the pictures are for a person to look at.
using CardsPictures = CardsTest;

TEST_F(CardsPictures, ACardRowInLightAndDark) {
    for (const std::string mode : {"light", "dark"}) {
        SCOPED_TRACE(mode);
        ui::set_appearance_mode(mode);
        window->configure(Record{{"fg_color", look._bg()}});
        row->configure(Record{{"fg_color", look._bg()}});
        std::vector<ui::Frame*> cards;
        for (const auto& [title, value] : std::vector<std::pair<std::string, std::string>>{
                 {"Bu gün satış", "1 250,00 ₼"}, {"Çeklər", "48"}, {"Borclar", "320,00 ₼"}}) {
            cards.push_back(card(title, value));
            _make_clickable(look, cards.back(), {cards.back(), labels[0], labels[1]},
                            [this] { ++clicks; });
        }
        auto* tiles =
            window->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
        tiles->pack(Record{{"fill", "x"}, {"padx", 20}});
        for (const auto& [icon, text] : std::vector<std::pair<std::string, std::string>>{
                 {"🛒", "Satış"}, {"📦", "Mal qəbulu"}, {"📊", "Hesabatlar"}}) {
            auto* tile = _click_tile(
                tiles, [] {}, look._card(), look._tint(look._accent(), 0.12), look._border(), 14,
                Record{{"height", 92}, {"width", 150}});
            tile->pack(Record{{"side", "left"}, {"padx", Record::array({0, 10})}});
            tile->pack_propagate(false);
            for (const std::string& t : {icon, text}) {
                auto* l = tile->make<ui::Label>(
                    Record{{"text", t},
                           {"font", Record{{"size", t == icon ? 22 : 13}, {"weight", "bold"}}}});
                l->pack(Record{{"pady", Record::array({t == icon ? 14 : 2, 0})}});
                tile->_vr_bind(l);
            }
        }
        auto* buttons =
            window->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
        buttons->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", 20}});
        _btn2(look, buttons, "Bağla", [] {})->pack(Record{{"side", "left"}});
        _btn2(
            look, buttons, "🗑  Sil", [] {}, 40, 10, COLOR_RED)
            ->pack(Record{{"side", "left"}, {"padx", 10}});
        _btn2(
            look, buttons, "Standart", [] {}, 38, 10, std::nullopt, false)
            ->pack(Record{{"side", "left"}});
        wait(30);
        pointer_over(cards[1]);
        screenshot("cards_" + mode);
        pointer_to(880, 580);
        for (ui::Frame* c : cards) c->destroy();
        tiles->destroy();
        buttons->destroy();
        loop::settle();
    }
}

}  // namespace
}  // namespace varokan::app
