// Both editions' values are complete: every view a menu, a role or the labels name can be
// opened, every view a user is given has a title, every settings page its subtitle, and
// the values and hooks the screens read are in place.
#include "restaurant/restaurant_edition.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>

namespace varokan::app {
namespace {

struct EditionCase {
    const char* name;
    Edition (*make)();
};
void PrintTo(const EditionCase& edition, std::ostream* out) { *out << edition.name; }

const EditionCase EDITIONS[] = {
    {"retail", retail_edition},
    {"restaurant", ::varokan::restaurant::restaurant_edition},
};

class EditionValue : public ::testing::TestWithParam<EditionCase> {
  protected:
    const Edition edition = GetParam().make();

    bool routed(const std::string& view) const {
        for (const auto& r : edition.VIEW_ROUTES)
            if (r.view == view) return true;
        return false;
    }
    bool labelled(const std::string& view) const {
        return lookup(edition.VIEW_LABELS, view) != nullptr;
    }
};

TEST_P(EditionValue, EveryViewItNamesCanBeOpened) {
    std::set<std::string> routes;
    for (const auto& r : edition.VIEW_ROUTES) EXPECT_TRUE(routes.insert(r.view).second) << r.view;
    for (const auto& section : edition.NAV_SECTIONS)
        for (const auto& entry : section.entries) EXPECT_TRUE(routed(entry.view)) << entry.view;
    for (const auto& view : nav_group_views(edition.NAV_GROUPS)) EXPECT_TRUE(routed(view)) << view;
    for (const auto& [role, views] : edition.ROLE_VIEWS)
        for (const auto& view : views) EXPECT_TRUE(routed(view)) << role << " " << view;
    for (const auto& [view, title] : edition.VIEW_LABELS) {
        EXPECT_TRUE(routed(view)) << view;
        EXPECT_FALSE(title.empty()) << view;
    }
}

// The rights lists show a title for every view a role is given; the technician page of
// the service login is in no rights list.
TEST_P(EditionValue, EveryViewAUserIsGivenHasATitle) {
    ASSERT_NE(lookup(edition.ROLE_VIEWS, "Admin"), nullptr);
    for (const auto& [role, views] : edition.ROLE_VIEWS) {
        if (role == "Super") continue;
        for (const auto& view : views) EXPECT_TRUE(labelled(view)) << role << " " << view;
    }
    for (const auto& view : edition.SERVICE_LOCKED_VIEWS) EXPECT_TRUE(labelled(view)) << view;
    EXPECT_EQ(edition.view_title("no-such-view"), "no-such-view");
}

TEST_P(EditionValue, EverySettingsPageAndDocumentKindIsNamed) {
    Texts pages;
    for (const auto& tab : edition.SET_TABS) {
        EXPECT_FALSE(tab.title.empty()) << tab.key;
        pages.push_back(tab.key);
    }
    EXPECT_EQ(keys_of(edition.SET_DESC), pages);
    ASSERT_FALSE(edition.SD_KINDS.empty());
    std::set<std::string> kinds;
    for (const auto& kind : edition.SD_KINDS) {
        EXPECT_TRUE(kinds.insert(kind.id).second) << kind.id;
        EXPECT_FALSE(kind.title.empty()) << kind.id;
    }
}

TEST_P(EditionValue, ValuesAndHooksAreInPlace) {
    EXPECT_TRUE(edition.DEFAULT_THEME == "dark" || edition.DEFAULT_THEME == "light");
    EXPECT_EQ(edition.SETUP_NAME_HINT.rfind("məs. ", 0), 0u) << edition.SETUP_NAME_HINT;
    EXPECT_FALSE(edition.RECV_TITLE.empty());
    if (!edition.LOGIN_STYLE.is_null()) {
        for (const char* key : {"left", "right", "line", "text", "muted", "acc"})
            EXPECT_TRUE(edition.LOGIN_STYLE.contains(key)) << key;
    }
    ASSERT_TRUE(edition._recv_line_extra && edition._recv_item_extra);
    ASSERT_TRUE(edition._recv_sig_extra && edition._label_old_price);
    EXPECT_TRUE(edition._recv_sig_extra(Record::object()).is_array());
}

INSTANTIATE_TEST_SUITE_P(Editions, EditionValue, ::testing::ValuesIn(EDITIONS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varokan::app
