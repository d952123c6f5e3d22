// The setup page as the navigation opens it: its title, the way into the front office, the
// two columns and their sections; and pictures of the page and its dialogs in the light and
// the dark look at 100 % and 125 % scaling, for a person to look at.
#include <gtest/gtest.h>

#include "tests/restaurant/fo_setup/fs_fixture.h"
#include "tests/restaurant/looks.h"
#include "ui/button.h"

namespace varokan::restaurant {
namespace {

class SetupPage : public FsTest {};

TEST_F(SetupPage, TheViewOpensThePageWithItsSections) {
    open_page();
    EXPECT_EQ(window->current_view, "fo_setup");
    const Texts labels = label_texts(*window->content);
    for (const char* shown : {"Front office", "Zallar və stollar, işçilər və PIN kodları, qaydalar",
                              "Zallar və stollar", "Heyət", "Front office qaydaları",
                              "Hazırlanma yerləri və printerlər",
                              "Hər işçi Front office-ə öz 4 rəqəmli PIN kodu ilə girir"})
        EXPECT_NE(std::find(labels.begin(), labels.end(), shown), labels.end()) << shown;
    // The left column is wider than the right, 3 : 2.
    ui::Widget* left = page().halls().box()->parent()->parent();
    ui::Widget* right = page().staff().box()->parent()->parent();
    EXPECT_LT(left->root_x(), right->root_x());
    EXPECT_NEAR(static_cast<double>(left->width()) / right->width(), 1.5, 0.05);
}

TEST_F(SetupPage, TheTitleButtonEntersTheFrontOffice) {
    open_page();
    press(*window->content, "Front office-ə keç  →");
    EXPECT_TRUE(fo()._fo_alive());
}

class SetupPictures : public FsTest, public ::testing::WithParamInterface<Shot> {
  protected:
    void look() {
        const Shot shot = GetParam();
        ui::set_appearance_mode(shot.mode);
        window->set_scaling(shot.scaling);
        window->geometry("1280x800+0+0");
        app::loop::wait(100);
    }
    // Every widget under `w` lies inside `outer` sideways.
    void inside(ui::Widget& w, ui::Widget& outer) {
        for (const auto& child : w.children()) {
            if (!child->exists() || child->manager().empty()) continue;
            EXPECT_GE(child->root_x(), outer.root_x()) << child->path();
            EXPECT_LE(child->root_x() + child->width(), outer.root_x() + outer.width())
                << child->path();
            inside(*child, outer);
        }
    }
    // Every text of a label or button under `w` is drawn inside its widget.
    void whole_texts(ui::Widget& w) {
        for (const auto& child : w.children()) {
            if (!child->exists() || child->manager().empty()) continue;
            std::string item;
            if (auto* label = dynamic_cast<ui::Label*>(child.get())) item = label->text_item();
            if (auto* button = dynamic_cast<ui::Button*>(child.get())) item = button->text_item();
            const std::string shown = text_of(child->cget("text"));
            if (!item.empty() && !shown.empty()) {
                const Texts box = ui::split_list(tk({child->path(), "bbox", item}));
                if (box.size() == 4) {
                    EXPECT_GE(std::stoi(box[0]), 0) << shown;
                    EXPECT_LE(std::stoi(box[2]), child->width() + 1) << shown;
                }
            }
            whole_texts(*child);
        }
    }
};

TEST_P(SetupPictures, Page) {
    look();
    add_hall("Teras", 1);
    sql("UPDATE rs_tables SET kind = 'cabin', seats = 8 WHERE id = ?", {tables[1]});
    for (int i = 5; i <= 9; ++i) add_table(hall, "Masa " + std::to_string(i), i);
    add_staff("Aygün Babayeva", "cashier", "5678", false);
    window->_set_meta("rs_printer_kitchen", "Mətbəx printeri (köhnə)");
    open_page();
    app::loop::wait(200);
    app::loop::screenshot("fo_setup_page" + GetParam().tail());
    // The lower part: the rules and the stations.
    ui::Widget* scroller = page().halls().box()->parent()->parent()->parent()->parent();
    while (scroller && scroller->kind() != "ScrollableFrame") scroller = scroller->parent();
    ASSERT_NE(scroller, nullptr);
    tk({scroller->path() + ".canvas", "yview", "moveto", "1"});
    app::loop::wait(100);
    app::loop::screenshot("fo_setup_page_end" + GetParam().tail());
    ui::Widget* card = page().stations().rows_area->parent()->parent();
    inside(*page().stations().rows_area, *card);
    ui::Widget* halls = page().halls().box()->parent();
    inside(*page().halls().box(), *halls);
}

// Every text of the page lies whole inside its widget, and every card is drawn across
// the whole width it is given, at the narrow window widths as on a wide one.
TEST_P(SetupPictures, NothingIsCutAtNarrowWidths) {
    ui::set_appearance_mode(GetParam().mode);
    window->set_scaling(GetParam().scaling);
    add_hall("Teras", 1);
    sql("UPDATE rs_tables SET kind = 'cabin', seats = 8 WHERE id = ?", {tables[1]});
    for (int i = 5; i <= 9; ++i) add_table(hall, "Masa " + std::to_string(i), i);
    window->_set_meta("rs_printer_kitchen", "Mətbəx printeri (köhnə)");
    for (const char* size : {"1200x800+0+0", "1280x800+0+0", "1600x900+0+0"}) {
        SCOPED_TRACE(size);
        window->geometry(size);
        app::loop::wait(100);
        open_page();
        app::loop::wait(200);
        if (std::string(size).rfind("1200", 0) == 0)
            app::loop::screenshot("fo_setup_page_narrow" + GetParam().tail());
        ui::Widget* left = page().halls().box()->parent()->parent();
        ui::Widget* right = page().staff().box()->parent()->parent();
        // The columns keep the ratio 3 : 2.
        EXPECT_NEAR(static_cast<double>(left->width()) / right->width(), 1.5, 0.05);
        for (ui::Widget* column : {left, right})
            for (const auto& card : column->children()) {
                whole_texts(*card);
                const Texts box = ui::split_list(tk({card->path(), "bbox", "all"}));
                ASSERT_EQ(box.size(), 4u);
                EXPECT_NEAR(std::stoi(box[2]), card->width(), 2) << card->path();
            }
    }
}

TEST_P(SetupPictures, Dialogs) {
    look();
    open_page();
    page().staff()._fs_staff_dialog(rs().rs_staff().front());
    app::loop::wait(200);
    auto staff = page().staff().dialog();
    staff->msg->configure(Record{{"text", "Bu PIN artıq başqa işçiyə aiddir"}});
    app::loop::wait(50);
    app::loop::screenshot("fo_setup_staff" + GetParam().tail(), staff->frame.win->path());
    inside(*staff->frame.body, *staff->frame.win);
    staff->frame.win->destroy();
    app::loop::settle();

    page().halls()._fs_table_dialog(hall, rs().rs_tables(hall).front());
    app::loop::wait(200);
    auto table = page().halls().dialog();
    table->msg->configure(Record{{"text", "Stolda açıq hesab var"}});
    app::loop::wait(50);
    app::loop::screenshot("fo_setup_table" + GetParam().tail(), table->frame.win->path());
    inside(*table->frame.body, *table->frame.win);
    table->frame.win->destroy();
    app::loop::settle();
}

INSTANTIATE_TEST_SUITE_P(Looks, SetupPictures, ::testing::ValuesIn(shots()), shot_name);

}  // namespace
}  // namespace varokan::restaurant
