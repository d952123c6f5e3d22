/*
 * Builds the gallery once and takes pictures of it in light mode, dark mode and dark mode at 1.25
 * scaling; the test fails if Tk reported an error meanwhile.
 */
#include "ui/gallery/gallery.h"

#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.h"

namespace varokan::ui::testing {

using Gallery = UiTest;

TEST_F(Gallery, EveryKindShowsInLightAndDarkWithoutErrors) {
    root->geometry("900x720+0+0");
    build_gallery(root.get());
    screenshot("gallery_light");
    set_appearance_mode("dark");
    screenshot("gallery_dark");
    root->set_scaling(1.25);
    root->geometry("900x720+0+0");  // logical: 1125x900 on the screen
    screenshot("gallery_dark_125");
    EXPECT_EQ(Tk::get().errors_reported(), 0);
}

}  // namespace varokan::ui::testing
