/*
 * Checks the fixed tables that the app's menus, roles, sale screen, settings, reports and home
 * page read, and the small functions that look things up in them. Most tests compare whole tables
 * with one another, so a key added to one table and forgotten in a related one shows up as a
 * failure. The rest run a list of input and expected pairs through a lookup, with unknown, empty
 * or badly cased keys among them to pin the fallback. Two pieces of state outlive a single test:
 * the fiscal password hash, which a fixture clears after each of its tests, and the store of built
 * alert sounds. The last tests open a main window to show that it answers from the edition it was
 * given.
 */
#include "app/fixed_tables/tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "app/desktop/alert_tones.h"
#include "app/main_window.h"
#include "store/clock.h"
#include "store/installation.h"
#include "tests/app/window_fixture.h"
#include "tests/store/store_fixture.h"

namespace varokan::app {
namespace {

// Flattens the sections into one list without sorting or dropping repeats, so callers can test
// both the order and the uniqueness of what the menu holds.
Texts section_views() {
    Texts views;
    for (const auto& s : NAV_SECTIONS())
        for (const auto& e : s.entries) views.push_back(e.view);
    return views;
}

// A set drops repeats, so its size matches the list's only when no text occurs twice. An empty
// list counts as unique.
bool unique(const Texts& list) {
    return std::set<std::string>(list.begin(), list.end()).size() == list.size();
}

// `part` keeps the relative order of `whole`.
bool keeps_order(const Texts& part, const Texts& whole) {
    // The position in `whole` never moves back, which is what makes this a test of order and not
    // just of membership. With whole {a, b, c}, part {a, c} passes: a is found at 0, b is skipped,
    // c is found at 2. Part {c, a} fails, because the search for a starts after c and runs off the
    // end.
    std::size_t at = 0;
    for (const auto& v : part) {
        while (at < whole.size() && whole[at] != v) ++at;
        if (at == whole.size()) return false;
        // Steps past the match so that one entry of `whole` cannot serve twice: a view repeated in
        // `part` has to be repeated in `whole` as well.
        ++at;
    }
    return true;
}

// Dates become plain day numbers, so the range tests can write the next day as `+ 1` and compare
// ends as integers.
long day(int y, int m, int d) { return days_from_civil(y, m, d); }

// ----- Navigation, roles and shells -----

TEST(TablesNavigation, MenuViewsAreKnownUniqueAndInMenuOrder) {
    Texts views = section_views();
    EXPECT_TRUE(unique(views));
    views.push_back("labelprint");  // the one view no menu holds
    // Compares order as well as content, so a new menu view must go into VIEW_IDS at its menu
    // place, with "labelprint" kept at the very end.
    EXPECT_EQ(views, VIEW_IDS());
    Texts keys;
    for (const auto& s : NAV_SECTIONS()) {
        keys.push_back(s.key);
        EXPECT_TRUE(lookup(NAV_GROUP_TITLES(), s.key)) << s.key;
        EXPECT_TRUE(lookup(TILE_GROUP_COLORS(), s.key)) << s.key;
        for (const auto& e : s.entries) {
            auto [icon, name] = split_nav_label(e.label);
            EXPECT_FALSE(name.empty()) << e.label;
            // A label without the two-space separator comes back as both icon and name, so a
            // difference between the two proves that the separator was found.
            EXPECT_NE(icon, name) << e.label;
        }
    }
    EXPECT_TRUE(unique(keys));
    // Equality of the key lists goes further than the lookups above: it also fails on a title or
    // colour left behind for a section that is gone, and on a different order.
    EXPECT_EQ(keys_of(NAV_GROUP_TITLES()), keys);
    EXPECT_EQ(keys_of(TILE_GROUP_COLORS()), keys);
}

TEST(TablesNavigation, LabelsSplitAtTheFirstTwoSpaces) {
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"🛒  POS Kassa", "🛒", "POS Kassa"},
        {"⏱  Növbə / X", "⏱", "Növbə / X"},
        {"a  b  c", "a", "b  c"},
        {"Tək söz", "Tək söz", "Tək söz"},
    };
    // The third label has two separators and is cut at the first, leaving "b  c" whole as the
    // name. The fourth has a single space, which does not separate, so the full text stands for
    // both parts.
    for (const auto& [label, icon, name] : cases) {
        EXPECT_EQ(split_nav_label(label), std::make_pair(icon, name)) << label;
    }
}

TEST(TablesNavigation, GroupsWithoutTitleOrColourFallBack) {
    // An unknown group shows its own key as the title, while an unknown colour comes from the
    // caller's second argument. A known key such as "PUL" ignores that argument.
    EXPECT_EQ(nav_group_title("ANBAR"), "Anbar");
    EXPECT_EQ(nav_group_title("YENİ"), "YENİ");
    EXPECT_EQ(tile_group_color("PUL", "#123456"), "#d97706");
    EXPECT_EQ(tile_group_color("YENİ", "#123456"), "#123456");
}

TEST(TablesNavigation, RetailGroupsHoldOneViewEachAndNoKey) {
    const auto& groups = NAV_GROUPS();
    ASSERT_EQ(groups.size(), 20u);
    // The retail groups are the menu sections flattened to one view each, so the two tables must
    // list the same views in the same order.
    EXPECT_EQ(nav_group_views(groups), section_views());
    for (const auto& g : groups) {
        EXPECT_FALSE(g.key);
        EXPECT_EQ(g.entries.size(), 1u);
    }
    // With no keyed group, no view belongs to a foldable group, and the answer is empty even for
    // views that the groups do hold.
    for (const auto& v : VIEW_IDS()) EXPECT_FALSE(group_of(groups, v)) << v;
}

TEST(TablesNavigation, GroupOfTakesTheFirstKeyedGroupHoldingTheView) {
    const std::vector<NavGroup> groups = {
        {std::nullopt, std::nullopt, {{"pos", "P"}}},
        {"SATIŞ", "Satış", {{"history", "H"}, {"pos", "P"}}},
        {"HESAB", "Hesab", {{"pos", "P"}, {"reports", "R"}}},
    };
    // "pos" stands in all three groups. The first has no key and is passed over, and "SATIŞ" comes
    // before "HESAB", so "SATIŞ" is the answer.
    EXPECT_EQ(group_of(groups, "pos"), "SATIŞ");
    EXPECT_EQ(group_of(groups, "reports"), "HESAB");
    EXPECT_FALSE(group_of(groups, "users"));
}

TEST(TablesNavigation, RoleDefaultsAreKnownViewsStartingAtTheirStartView) {
    for (const auto& [role, views] : ROLE_VIEWS()) {
        EXPECT_TRUE(unique(views)) << role;
        for (const auto& v : views) EXPECT_TRUE(contains(VIEW_IDS(), v)) << role << " " << v;
    }
    const std::vector<std::pair<std::string, std::string>> starts = {
        {"Admin", "dashboard"}, {"Super", "dashboard"}, {"Operator", "pos"}, {"Kassir", "pos"}};
    // The first view of a role's list doubles as its start view, so putting another view at the
    // front of a list changes where that role begins.
    for (const auto& [role, start] : starts)
        EXPECT_EQ(role_default_views(ROLE_VIEWS(), role).front(), start) << role;
    // An unknown or empty role gets the sale screen alone rather than an empty list, so taking the
    // first view still works for it.
    EXPECT_EQ(role_default_views(ROLE_VIEWS(), "Anbarçı"), Texts{"pos"});
    EXPECT_EQ(role_default_views(ROLE_VIEWS(), ""), Texts{"pos"});
}

TEST(TablesNavigation, SuperIsAdminWithServiceAfterSettings) {
    const Texts admin = *lookup(ROLE_VIEWS(), "Admin");
    // A copy, because the test removes an entry below and the shared table must stay as it is for
    // the other tests.
    Texts super = *lookup(ROLE_VIEWS(), "Super");
    const auto at = std::find(super.begin(), super.end(), "service");
    ASSERT_NE(at, super.end());
    // Guards the step back to `at - 1`, which has no element to read when "service" is the first
    // entry.
    ASSERT_NE(at, super.begin());
    EXPECT_EQ(*(at - 1), "settings");
    // Erasing makes `at` invalid, so the neighbour is checked first. What remains has to equal
    // Admin's list in order too, so a view added to one of the two roles must be added to the
    // other at the same place.
    super.erase(at);
    EXPECT_EQ(super, admin);
    for (const auto& v : VIEW_IDS()) EXPECT_TRUE(contains(*lookup(ROLE_VIEWS(), "Super"), v)) << v;
    EXPECT_TRUE(keeps_order(*lookup(ROLE_VIEWS(), "Operator"), admin));
    EXPECT_TRUE(keeps_order(*lookup(ROLE_VIEWS(), "Kassir"), *lookup(ROLE_VIEWS(), "Operator")));
}

TEST(TablesNavigation, OperatorMenuFollowsTheSideMenuOrder) {
    const Texts op = role_default_views(ROLE_VIEWS(), "Operator");
    Texts menu;
    std::set<std::string> groups;
    // Walks the menu and filters by the role, not the other way round, so the result has the
    // menu's order whatever order the role list has. A section with nothing for the operator
    // leaves no key in `groups`, as the last two checks expect.
    for (const auto& s : NAV_SECTIONS())
        for (const auto& e : s.entries)
            if (contains(op, e.view)) {
                menu.push_back(e.view);
                groups.insert(s.key);
            }
    const Texts want = {"pos",       "history",   "shifts",    "products",
                        "receiving", "whmove",    "inventory", "stockdocs",
                        "documents", "suppliers", "customers", "gift_cards"};
    EXPECT_EQ(menu, want);
    EXPECT_FALSE(groups.count("ANALİZ"));
    EXPECT_FALSE(groups.count("İDARƏ"));
}

TEST(TablesNavigation, RightsListsCoverTheMasterList) {
    const Texts admin = *lookup(ROLE_VIEWS(), "Admin");
    // The rights labels and Admin's views are one list in one order. "service" is Super's addition
    // and has no label here, so its title falls back to the id.
    EXPECT_EQ(keys_of(VIEW_LABELS()), admin);
    EXPECT_EQ(retail_edition().view_title("receiving"), "Mal Qəbulu");
    EXPECT_EQ(retail_edition().view_title("service"), "service");
    for (const auto& v : SERVICE_LOCKED_VIEWS()) EXPECT_TRUE(contains(admin, v)) << v;
    EXPECT_TRUE(keeps_order(MUHASIB_VIEWS(), admin));
    const Texts op = *lookup(ROLE_VIEWS(), "Operator");
    Texts beyond_operator;
    // Collects what this role sees beyond the operator. The exact list makes any widening of
    // either role a deliberate change to this test.
    for (const auto& v : MUHASIB_VIEWS())
        if (!contains(op, v)) beyond_operator.push_back(v);
    EXPECT_EQ(beyond_operator, (Texts{"dashboard", "reports", "expenses", "safe"}));
}

TEST(TablesNavigation, RoleSetsAndSummaries) {
    for (const auto& role : {"Admin", "Super"}) {
        EXPECT_TRUE(can_refund(role));
        EXPECT_TRUE(sees_all(role));
    }
    // Roles outside the two privileged ones, the empty role included, are refused both rights.
    for (const auto& role : {"Operator", "Kassir", "Mühasib", ""}) {
        EXPECT_FALSE(can_refund(role));
        EXPECT_FALSE(sees_all(role));
    }
    EXPECT_EQ(keys_of(ROLE_INFO()), (Texts{"Admin", "Operator", "Kassir"}));
}

TEST(TablesNavigation, TemplatesMatchTheTillNames) {
    Texts names;
    for (const auto& t : USER_TEMPLATES()) {
        names.push_back(t.name);
        // A template may leave the till empty. A till that is given must be one of the known
        // terminal names.
        if (!t.till.empty()) {
            EXPECT_TRUE(contains(TERMINAL_NAMES(), t.till)) << t.till;
        }
        EXPECT_FALSE(t.login.empty());
    }
    EXPECT_TRUE(unique(names));
    // Compared as sets, so the templates may be listed in an order of their own as long as both
    // tables hold the same names.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
              std::set<std::string>(TERMINAL_NAMES().begin(), TERMINAL_NAMES().end()));
    // Both automatic till names are offered.
    EXPECT_TRUE(contains(TERMINAL_NAMES(), "Kassa 1"));
    EXPECT_TRUE(contains(TERMINAL_NAMES(), "Kassa 2"));
}

TEST(TablesNavigation, ShortcutTablesNameKnownViews) {
    for (const auto& k : KIOSK_VIEWS()) EXPECT_TRUE(contains(VIEW_IDS(), k.view)) << k.view;
    Texts tiles;
    for (const auto& t : QUICK_TILES()) {
        tiles.push_back(t.view);
        EXPECT_TRUE(contains(VIEW_IDS(), t.view)) << t.view;
        // A tile's icon is looked up by the view's own id, so renaming a view means renaming its
        // icon too.
        EXPECT_EQ(t.icon, t.view);
        EXPECT_NE(t.color, t.hover);
    }
    EXPECT_TRUE(unique(tiles));
    for (const auto& v : EXT_VIEWS()) EXPECT_TRUE(contains(VIEW_IDS(), v)) << v;
    EXPECT_FALSE(contains(EXT_VIEWS(), "reports"));
    // "home" and "blank" must be accepted as view ids, while a name such as "kitchen" must be
    // turned down.
    EXPECT_TRUE(is_view_id("home"));
    EXPECT_TRUE(is_view_id("blank"));
    EXPECT_FALSE(is_view_id("kitchen"));
}

TEST(TablesNavigation, UnknownLayoutKeysAreTheClassicLayout) {
    for (const auto* table : {&POS_LAYOUTS(), &ADMIN_LAYOUTS()}) {
        EXPECT_TRUE(unique(keys_of(*table)));
        // The classic layout is stored as an empty key and stands first in both tables, so a
        // setting that was never saved already means classic.
        EXPECT_EQ(table->front().first, "");
    }
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"col", "col", ""}, {"rail", "", "rail"}, {"tiles", "", "tiles"},
        {"", "", ""},       {"Col", "", ""},      {"side", "", ""},
    };
    // Each stored key is read by both lookups, because a key of one screen must mean nothing to
    // the other: "col" gives the classic admin layout and "rail" the classic sale screen. Matching
    // is case-sensitive, so "Col" is unknown to both.
    for (const auto& [stored, pos, admin] : cases) {
        EXPECT_EQ(pos_layout_key(stored), pos) << stored;
        EXPECT_EQ(admin_layout_key(stored), admin) << stored;
    }
}

TEST(TablesNavigation, SaleScreenLayoutsKeepTheirStoredKeysBothWays) {
    const std::pair<PosLayout, const char*> rows[] = {
        {PosLayout::Classic, ""},
        {PosLayout::Column, "col"},
        {PosLayout::Dock, "dock"},
        {PosLayout::Big, "big"},
    };
    // Fatal, because the loop indexes POS_LAYOUTS by the rows' positions and would read past its
    // end if the table were shorter.
    ASSERT_EQ(POS_LAYOUTS().size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& [layout, key] = rows[i];
        EXPECT_EQ(pos_layout_text(layout), key);
        EXPECT_EQ(pos_layout_of(key), layout) << key;
        EXPECT_EQ(POS_LAYOUTS()[i].first, key);  // the settings page lists them in this order
    }
    // Unlike `pos_layout_key`, which turns an unknown key into the classic one, this lookup
    // answers with no value, so a caller can tell an unknown key from a stored classic. A leading
    // space is enough to make a key unknown.
    for (const char* unknown : {"Col", "classic", "rail", " dock"})
        EXPECT_EQ(pos_layout_of(unknown), std::nullopt) << unknown;
}

// ----- Sale screen, dashboard and print -----

TEST(TablesSale, StoredKeysOutsideTheTablesCountAsTheDefault) {
    const std::vector<std::pair<std::string, std::string>> pay = {
        {"F7", "F5"}, {"", "F5"}, {"Space", "Space"}, {"KP_Add", "KP_Add"}, {"f4", "F5"}};
    // The payment key falls back to F5 and the gift key to none. F5 and Space belong to payment
    // alone, so as gift keys they count as unknown. Case matters here too: "f4" becomes F5.
    for (const auto& [stored, want] : pay) EXPECT_EQ(pay_key_of(stored), want) << stored;
    const std::vector<std::pair<std::string, std::string>> gift = {
        {"F5", ""}, {"", ""}, {"F12", "F12"}, {"KP_Subtract", "KP_Subtract"}, {"Space", ""}};
    for (const auto& [stored, want] : gift) EXPECT_EQ(gift_key_of(stored), want) << stored;
    const std::vector<std::pair<std::string, std::string>> sound = {
        {"9", "1"}, {"", "1"}, {"0", "0"}, {"5", "5"}};
    for (const auto& [stored, want] : sound) EXPECT_EQ(alert_kind_of(stored), want) << stored;
}

TEST(TablesSale, CheckoutKeysShareOnlyTheBoundKeys) {
    std::set<std::string> bound;
    // Pools the keys of both tables and sets aside F5, Space and the empty choice. A key newly
    // offered in either table makes the set differ, a reminder that it needs binding as well.
    for (const auto* table : {&PAY_KEYS(), &GIFT_KEYS()})
        for (const auto& [key, label] : *table)
            if (key != "F5" && key != "Space" && !key.empty()) bound.insert(key);
    EXPECT_EQ(bound, (std::set<std::string>{"F4", "F12", "KP_Add", "KP_Subtract"}));
    // The label carries the real minus sign U+2212, not the hyphen of the keyboard, so the two do
    // not compare equal.
    EXPECT_EQ(*lookup(GIFT_KEYS(), "KP_Subtract"), "Num \u2212");
}

TEST(TablesSale, ActionTilesWithoutAStyleShowTheCheckInMutedColour) {
    EXPECT_TRUE(unique(keys_of(POS_ACT_STYLE())));
    EXPECT_EQ(POS_ACT_STYLE().size(), 11u);
    // "*" shows the fallback: the check icon and no colour of its own. The colour is optional, and
    // its absence is what tells the caller to use the muted one.
    const ActStyle star = pos_act_style("*");
    EXPECT_EQ(star.icon, "check");
    EXPECT_FALSE(star.color);
    EXPECT_FALSE(pos_act_style("F2").color);
    EXPECT_EQ(pos_act_style("F9").color, "#ef4444");
}

TEST(TablesSale, EverySoundingChoiceHasTones) {
    Texts sounding = keys_of(ALERT_SOUNDS());
    // "0" is the silent choice and has no tones. With it removed, the two tables must list the
    // same kinds in the same order.
    std::erase(sounding, "0");
    EXPECT_EQ(keys_of(ALERT_TONES()), sounding);
    EXPECT_EQ(keys_of(ALERT_SOUNDS()).back(), "0");
    for (const auto& [kind, steps] : ALERT_TONES())
        for (const auto& s : steps) {
            // A pitch of 0 is allowed and makes a pause, but a step must last longer than nothing.
            EXPECT_GE(s.hz, 0) << kind;
            EXPECT_GT(s.sec, 0) << kind;
        }
}

// Reads four bytes, lowest first, by starting at the top one and shifting left. Bytes 22 56 00 00
// (hex) build up as 0, 0, 0x56, 0x5622, which is 22050. The unsigned cast keeps a byte above 0x7F
// from spreading its sign over the upper bits. The caller must make sure that `at + 3` is inside
// the string.
std::uint32_t u32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}
std::uint16_t u16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}
int sample(const std::string& b, std::size_t i) {
    // Counts samples from the end of the header, two bytes each. The signed cast gives the lower
    // half of the wave its sign: 0xFFFF becomes -1 and not 65535.
    return static_cast<std::int16_t>(u16(b, WAV_HEADER_BYTES + 2 * i));
}

TEST(TablesSale, AlertWavHasAMonoSixteenBitHeaderAndTheStepsLength) {
    const std::string& wav = _alert_wav("1");
    // Whole parts of 22050 x 0.16, 22050 x 0.05 (1102.5) and 22050 x 0.3.
    const std::size_t samples = 3528 + 1102 + 6615;
    // Fatal, since the reads below index straight into the bytes. The steps add up to 11245
    // samples, so the file has 44 + 22490 = 22534 bytes.
    ASSERT_EQ(wav.size(), 44 + 2 * samples);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own four bytes and the four-letter tag before it: 22534 - 8 =
    // 22526.
    EXPECT_EQ(u32(wav, 4), wav.size() - 8);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(wav, 16), 16u);
    EXPECT_EQ(u16(wav, 20), 1);       // PCM
    EXPECT_EQ(u16(wav, 22), 1);       // one channel
    EXPECT_EQ(u32(wav, 24), 22050u);  // samples per second
    // Follows from the fields around it: 22050 samples of 2 bytes on one channel. A change of
    // rate, width or channels has to change this field too.
    EXPECT_EQ(u32(wav, 28), 44100u);  // bytes per second
    EXPECT_EQ(u16(wav, 32), 2);
    EXPECT_EQ(u16(wav, 34), 16);
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(u32(wav, 40), 2 * samples);

    EXPECT_EQ(sample(wav, 0), 0);  // faded in
    int peak = 0;
    // Looks at the first tone alone, 0.16 s or 3528 samples. The upper bound keeps the peak well
    // under the 16-bit limit of 32767, where the wave would be cut off.
    for (std::size_t i = 0; i < 3528; ++i) peak = std::max(peak, std::abs(sample(wav, i)));
    EXPECT_GT(peak, 25000);
    EXPECT_LE(peak, 26000);
    // A fatal check inside the loop stops at the first wrong sample instead of reporting up to
    // 1102 of them.
    for (std::size_t i = 3528; i < 3528 + 1102; ++i) ASSERT_EQ(sample(wav, i), 0) << i;  // pause
    EXPECT_LT(std::abs(sample(wav, samples - 1)), 400);  // faded out
}

TEST(TablesSale, AlertWavIsBuiltOncePerChoiceAndUnknownChoicesPlayTheFirst) {
    const std::string& first = _alert_wav("4");
    // Compares addresses, not contents: the second call must hand back the stored sound itself,
    // and a fresh copy with equal bytes would fail.
    EXPECT_EQ(&_alert_wav("4"), &first);
    EXPECT_EQ(first.size(), 44u + 2 * 14332);  // whole part of 22050 x 0.65
    const std::size_t cached = alert_wavs_cached();
    EXPECT_EQ(&_alert_wav("7"), &_alert_wav("1"));
    EXPECT_EQ(&_alert_wav(), &_alert_wav("1"));
    // "7", the default and "1" all lead to one stored sound. It adds one entry at most, or none if
    // an earlier test has already built it.
    EXPECT_LE(alert_wavs_cached(), cached + 1);
    // Without steps there are no samples, and what is left is the bare 44-byte header.
    EXPECT_EQ(tone_wav({}).size(), 44u);
}

TEST(TablesSale, TileSizesGrowInOrderAndUnknownKeysAreMedium) {
    const auto& sizes = TILE_SIZES();
    Texts titles;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        titles.push_back(sizes[i].title);
        EXPECT_LE(sizes[i].cols, 8);
        // The first size has no smaller one to be compared with.
        if (i == 0) continue;
        const auto &a = sizes[i - 1], &b = sizes[i];
        EXPECT_LT(a.w, b.w);
        EXPECT_LT(a.h, b.h);
        EXPECT_LT(a.name, b.name);
        EXPECT_LT(a.price, b.price);
        EXPECT_LT(a.small, b.small);
        // Columns go the other way: the bigger the tile, the fewer may stand side by side.
        EXPECT_GT(a.cols, b.cols);
    }
    EXPECT_TRUE(unique(titles));
    const std::vector<std::tuple<std::string, int, int>> cases = {
        {"XL", 200, 116}, {"", 200, 116}, {"L", 260, 150}, {"S", 150, 92}};
    for (const auto& [key, w, h] : cases) {
        EXPECT_EQ(tile_size(key).w, w) << key;
        EXPECT_EQ(tile_size(key).h, h) << key;
    }
}

TEST(TablesSale, GridSizeFromTheProductArea) {
    struct Case {
        std::string size;
        int w, h, cols, rows;
    };
    // The other rows by the same sum: 250 / 150 is 1, raised to 2. 2000 / 150 is 13, cut to 8, and
    // 954 / 92 gives 10. 104 / 150 is 0, raised to 1. For "M", 700 / 200 is 3 and 854 / 116 is 7,
    // then 900 / 200 is 4 and 454 / 116 is 3. A height of 150 must still count as real: with 500
    // in its place "L" would get 3 rows.
    const std::vector<Case> cases = {
        {"S", 700, 500, 4, 4},     // min(8, 700 / 150), (500 - 46) / 92
        {"S", 250, 500, 2, 4},     // at least two columns
        {"S", 2000, 1000, 8, 10},  // never more than the size's columns
        {"L", 1400, 150, 5, 1},    // at least one row
        {"M", 40, 900, 3, 7},      // no real width yet: 700 wide, the height as it is
        {"M", 900, 50, 4, 3},      // no real height yet: 500 high, the width as it is
        {"M", 1, 1, 3, 3},         // not laid out at all: 700 x 500
    };
    for (const auto& c : cases) {
        const GridSize g = pos_grid_size(tile_size(c.size), c.w, c.h);
        EXPECT_EQ(g.cols, c.cols) << c.size << " " << c.w << "x" << c.h;
        EXPECT_EQ(g.rows, c.rows) << c.size << " " << c.w << "x" << c.h;
    }
}

TEST(TablesSale, TimeLimitsAreStrict) {
    // The limit itself is already too late: 119 is fresh and 120 is not, and likewise 29 and 30
    // for a terminal.
    EXPECT_TRUE(dash_page_fresh(119));
    EXPECT_FALSE(dash_page_fresh(120));
    EXPECT_TRUE(terminal_online(29));
    EXPECT_FALSE(terminal_online(30));
}

TEST(TablesSale, ColourListsWrapAround) {
    // An index past the end starts over, 6 giving the colour of 0 and 7 that of 1, so any further
    // till still gets a colour.
    EXPECT_EQ(kassa_color(6), kassa_color(0));
    EXPECT_EQ(kassa_color(7), KASSA_COLORS()[1]);
    EXPECT_EQ(br_color(8), "#378ADD");
    EXPECT_TRUE(unique(KASSA_COLORS()));
    EXPECT_TRUE(unique(BR_COLORS()));
}

TEST(TablesSale, StoredA4LookKeepsOnlyKnownKeysOfTheRightKind) {
    Record look = a4_style(R"({"size": 16, "extra": 1, "bold": "yes", "family": "Tahoma"})");
    Record want = A4_DEFAULT();
    want["size"] = 16;
    want["family"] = "Tahoma";
    EXPECT_EQ(look, want);  // "bold" as text is ignored, "extra" dropped
    // Text that is empty, broken, or valid JSON but not an object gives the full default look and
    // no error.
    for (const auto* bad : {"", "not json", "[1, 2]", "17"})
        EXPECT_EQ(a4_style(bad), A4_DEFAULT()) << bad;
    EXPECT_EQ(a4_family(a4_style(R"({"family": "Comic Sans"})")), "Arial");
    EXPECT_EQ(a4_family(a4_style(R"({"family": "Verdana"})")), "Verdana");
    // Equal counts, together with every caption's key being a default's key, mean that each
    // setting has its caption, provided no caption key repeats.
    EXPECT_EQ(keys_of(A4_CAPTIONS()).size(), A4_DEFAULT().size());
    for (const auto& [key, caption] : A4_CAPTIONS()) EXPECT_TRUE(A4_DEFAULT().contains(key)) << key;
    EXPECT_TRUE(contains(A4_FAMILIES(), A4_DEFAULT()["family"].get<std::string>()));
    EXPECT_NE(std::find(A4_SIZE_CHOICES().begin(), A4_SIZE_CHOICES().end(), 13),
              A4_SIZE_CHOICES().end());
    EXPECT_NE(std::find(A4_TITLE_CHOICES().begin(), A4_TITLE_CHOICES().end(), 18),
              A4_TITLE_CHOICES().end());
}

// ----- Goods, documents and expenses -----

TEST(TablesGoods, UnknownReceivingTabShowsTheReceipts) {
    // The remembered tab is kept by its title, so a title that is no longer offered, or none at
    // all, opens the receipts.
    EXPECT_EQ(recv_tab_of("Köhnə tab"), "Qaimələr");
    EXPECT_EQ(recv_tab_of(""), "Qaimələr");
    EXPECT_EQ(recv_tab_of("Yeni qəbul"), "Yeni qəbul");
}

TEST(TablesGoods, SuggestionOverflowLine) {
    // Takes the number found and reports what lies beyond the 60 shown: 61 - 60 = 1. At exactly 60
    // nothing is hidden and the line is empty.
    EXPECT_EQ(suggest_more_line(61), "… daha 1 nəticə — axtarışı dəqiqləşdirin");
    EXPECT_EQ(suggest_more_line(60), "");
    EXPECT_EQ(suggest_more_line(0), "");
}

TEST(TablesGoods, ReceivingColumnsEditAndMoveAsTheLineTableNeeds) {
    EXPECT_EQ(keys_of(RECV_COLS()), RECV_NAV_COLS());
    for (const auto& col : {"bc", "st", "n", "name"}) EXPECT_FALSE(recv_editable(col)) << col;
    for (const auto& col : RECV_CHAIN()) EXPECT_TRUE(recv_editable(col)) << col;
    EXPECT_TRUE(recv_editable(RECV_FIRST_COL));
    EXPECT_TRUE(RECV_TEXT_COLS().empty());
    const std::vector<std::tuple<std::string, int, std::string>> moves = {
        {"g", +1, "g"},    {"q", -1, "q"},    {"q", +1, "c"},  {"p", -1, "m"},
        {"name", +1, "c"}, {"name", -1, "q"}, {"bc", +1, "c"},
    };
    // Moves stop at the ends: "g" stays on a step right and "q" on a step left. A column that
    // can't be edited behaves as if the move began at "q", so "name" and "bc" both go to "c" on a
    // step right, and "name" goes to "q" on a step left.
    for (const auto& [from, step, to] : moves)
        EXPECT_EQ(recv_nav_step(from, step), to) << from << step;
    EXPECT_EQ(recv_chain_next("q"), "c");
    EXPECT_FALSE(recv_chain_next("c"));  // the last: focus goes to the search box
    // "p" can be edited but isn't part of the chain, so it has no next column either.
    EXPECT_FALSE(recv_chain_next("p"));
}

TEST(TablesGoods, ExpensePeriodRanges) {
    const long mar1 = day(2024, 3, 1), jan15 = day(2025, 1, 15);
    using R = DayRange;
    // The end day is not part of a range, and no end means up to now. Last month in January
    // reaches into the year before: 1 December 2024 to 1 January 2025. The last 7 days count
    // today, so 15 January goes back 6 days to the 9th. An unknown label has no bounds, the same
    // as "Hamısı".
    const std::vector<std::tuple<std::string, long, R>> cases = {
        {"Keçən ay", mar1, R{day(2024, 2, 1), mar1}},
        {"Keçən ay", jan15, R{day(2024, 12, 1), day(2025, 1, 1)}},
        {"Bu ay", jan15, R{day(2025, 1, 1), std::nullopt}},
        {"Bu gün", jan15, R{jan15, std::nullopt}},
        {"Son 7 gün", jan15, R{day(2025, 1, 9), std::nullopt}},
        {"Son 30 gün", mar1, R{day(2024, 2, 1), std::nullopt}},  // 2024 is a leap year
        {"Hamısı", mar1, R{}},
        {"Naməlum", mar1, R{}},
    };
    for (const auto& [label, today, want] : cases)
        EXPECT_EQ(expense_range(label, today), want) << label;
    // An unhandled label quietly gives an unbounded range, so this loop catches a period that is
    // offered in the list but was never given a range.
    for (const auto& label : EXPENSE_PERIODS())
        if (label != "Hamısı") {
            EXPECT_NE(expense_range(label, mar1), R{}) << label;
        }
}

TEST(TablesGoods, StockDocumentKindsAndUnits) {
    Texts ids, titles;
    for (const auto& k : SD_KINDS()) {
        ids.push_back(k.id);
        titles.push_back(k.title);
    }
    EXPECT_TRUE(unique(ids));
    EXPECT_TRUE(unique(titles));
    EXPECT_EQ(SD_KINDS().front().id, "supplier_return");
    EXPECT_EQ(sd_kind_title(SD_KINDS(), "writeoff"), "Silinmə aktı");
    // A kind missing from the table shows its id as the title.
    EXPECT_EQ(sd_kind_title(SD_KINDS(), "other"), "other");
    EXPECT_EQ(SD_TABS().front(), "Yeni sənəd");
    EXPECT_EQ(UNITS(), (Texts{"ədəd", "kq", "litr", "metr"}));
}

// ----- Settings window -----

Texts keys_of_tabs(const std::vector<SetTab>& tabs) {
    Texts keys;
    for (const auto& t : tabs) keys.push_back(t.key);
    return keys;
}

TEST(TablesSettings, PagesHaveUniqueKeysAndConsecutiveGroups) {
    const Texts keys = keys_of_tabs(SET_TABS());
    EXPECT_TRUE(unique(keys));
    // The three tables keyed by page must follow the pages' own order, so a new page needs an
    // entry in each of them at the same place.
    EXPECT_EQ(keys_of(SET_GROUP_OF()), keys);
    EXPECT_EQ(keys_of(SET_KEYWORDS()), keys);
    EXPECT_EQ(keys_of(SET_DESC()), keys);
    // Every heading's pages stand together, so each heading sits right above its pages.
    Texts seen;
    std::string last;
    for (const auto& k : keys) {
        const std::string g = *lookup(SET_GROUP_OF(), k);
        // Acts where the heading changes. For headings A, A, B, A the list grows to A, B, and the
        // last A is found in it already, which fails: that heading would have to be shown twice.
        if (g != last) {
            EXPECT_FALSE(contains(seen, g)) << g;
            seen.push_back(g);
            last = g;
        }
    }
    EXPECT_EQ(seen, (Texts{"MAĞAZA", "SATIŞ", "MALLAR", "QOŞULMA", "SİSTEM"}));
}

TEST(TablesSettings, SearchKeepsPagesHoldingEveryWord) {
    const std::vector<std::pair<std::string, Texts>> cases = {
        {"printer", {"receipt", "label", "mobile"}},
        {"pul qutusu", {"receipt"}},
        {"kassa", {"rules", "network", "mobile", "fiscal"}},
        {"PLU", {"label"}},
        {"  printer  ", {"receipt", "label", "mobile"}},
        {"printer   tərəzi", {"label"}},
        {"yoxdur-belə-söz", {}},
    };
    // The query is split at spaces, and a page must hold every word. "printer" finds three pages
    // and adding "tərəzi" leaves one. Extra spaces around or between words change nothing, and the
    // pages stay in their usual order.
    for (const auto& [query, want] : cases)
        EXPECT_EQ(keys_of_tabs(set_search(SET_TABS(), query)), want) << query;
    // A query without any word filters nothing out, so clearing the search box brings all pages
    // back.
    EXPECT_EQ(set_search(SET_TABS(), "   ").size(), SET_TABS().size());
    EXPECT_EQ(set_search(SET_TABS(), "").size(), SET_TABS().size());
    // Three pages match but two headings remain: a heading is listed once for its pages, and one
    // without a match is left out.
    EXPECT_EQ(set_headings(set_search(SET_TABS(), "printer")), (Texts{"MAĞAZA", "QOŞULMA"}));
}

TEST(TablesSettings, SubtitlesFallBackToEmpty) {
    EXPECT_EQ(set_desc(SET_DESC(), "nope"), "");
    EXPECT_EQ(set_desc(SET_DESC(), "vrmobil"),
              "Android tətbiqi: dükanı telefondan izləmək, telefonla mal qəbulu və sayım. "
              "İnternet ilə hər yerdən işləyir — məlumat şifrəli gedir.");
}

class TablesFiscal : public ::testing::Test {
  protected:
    // The hash belongs to the process and not to the fixture, so without this a password set here
    // would still be in force in later tests.
    void TearDown() override { set_fiscal_pass_hash(""); }
};

TEST_F(TablesFiscal, PasswordOpensTheLockOnlyAgainstTheInstallationsDigest) {
    EXPECT_EQ(FISCAL_PASS_PREFIX.size(), 14u);
    EXPECT_EQ(FISCAL_PASS_PREFIX.back(), ':');
    const std::string digest = fiscal_pass_digest("4711");
    ASSERT_EQ(digest.size(), 64u);
    EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos);

    set_fiscal_pass_hash("");
    EXPECT_FALSE(fiscal_pass_ok("4711"));  // none set: nothing opens it
    EXPECT_FALSE(fiscal_pass_ok(""));

    set_fiscal_pass_hash(digest);
    // Blanks around the typed password are dropped, but one inside it counts: "47 11" does not
    // open the lock.
    const std::vector<std::pair<std::string, bool>> typed = {
        {"4711", true}, {"  4711\t", true}, {"4712", false}, {"", false}, {"47 11", false}};
    for (const auto& [t, ok] : typed) EXPECT_EQ(fiscal_pass_ok(t), ok) << t;

    std::string upper = digest;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A digest kept in capital hex digits must work like the lower-case one that
    // `fiscal_pass_digest` gives.
    set_fiscal_pass_hash(upper);
    EXPECT_TRUE(fiscal_pass_ok("4711"));
    // A value that is no full digest is turned into an empty one, which replaces the hash set
    // before and leaves the lock with no password that opens it.
    for (const auto* bad : {"abc", "", "zz"}) {
        set_fiscal_pass_hash(bad);
        EXPECT_EQ(FISCAL_PASS_HASH(), "") << bad;
    }
    // The digest can also be handed in directly, and one that is a single digit short matches
    // nothing.
    EXPECT_FALSE(fiscal_pass_ok("4711", digest.substr(0, 63)));
}

TEST_F(TablesFiscal, DigestIsReadFromTheInstallationFile) {
    testing::TempDir dir;
    const std::string digest = fiscal_pass_digest("sirr");
    {
        // The inner block closes the stream, so the text is on disk before the file is read below.
        std::ofstream out(dir.file(INSTALLATION_FILE));
        out << Record{{"db_secret", std::string(64, 'a')}, {"fiscal_pass_hash", digest}}.dump();
    }
    const char* env = std::getenv("VAROKAN_INSTALL_FILE");
    // Copied at once, because the pointer from `getenv` need not stay valid after the variable is
    // removed.
    const std::string saved = env ? env : "";
    // With the variable out of the way, the result depends on the directory passed in and not on
    // the machine that runs the test.
    unsetenv("VAROKAN_INSTALL_FILE");
    load_fiscal_pass_hash(dir.path().string());
    EXPECT_EQ(FISCAL_PASS_HASH(), digest);
    EXPECT_TRUE(fiscal_pass_ok(" sirr "));

    testing::TempDir empty;
    // A directory without the file must clear the digest loaded just before, not leave it in
    // force.
    load_fiscal_pass_hash(empty.path().string());
    EXPECT_EQ(FISCAL_PASS_HASH(), "");
    // A number where text is expected counts as no digest and raises no error.
    EXPECT_EQ(fiscal_pass_hash_of(Record{{"fiscal_pass_hash", 5}}), "");
    if (!saved.empty()) setenv("VAROKAN_INSTALL_FILE", saved.c_str(), 1);
}

// ----- Reports, messaging and races -----

TEST(TablesReports, PresetRangesAreHalfOpen) {
    const long wed = day(2024, 5, 15);  // a Wednesday
    using R = DayRange;
    // Ranges that include today end at `wed + 1`, since the end day is left out. This differs from
    // the expense ranges, which have no end there. The last 30 days count today, so 15 May goes
    // back 29 days to 16 April.
    const std::vector<std::tuple<std::string, R>> cases = {
        {"Bu gün", R{wed, wed + 1}},
        {"Dünən", R{wed - 1, wed}},
        {"Bu həftə", R{day(2024, 5, 13), wed + 1}},
        {"Keçən həftə", R{day(2024, 5, 6), day(2024, 5, 13)}},
        {"Bu ay", R{day(2024, 5, 1), wed + 1}},
        {"Keçən ay", R{day(2024, 4, 1), day(2024, 5, 1)}},
        {"Son 7 gün", R{day(2024, 5, 9), wed + 1}},
        {"Son 30 gün", R{day(2024, 4, 16), wed + 1}},
        {"Bu il", R{day(2024, 1, 1), wed + 1}},
    };
    for (const auto& [label, want] : cases) EXPECT_EQ(report_range(label, wed), want) << label;
    EXPECT_FALSE(report_range("Xüsusi", wed));
    // The one period without a row above is "Xüsusi", whose dates can't be worked out from its
    // label. A new period changes the count and so asks for a row here.
    EXPECT_EQ(REPORT_PERIODS().size(), cases.size() + 1);
    // A Monday is the start of its own week, a Sunday belongs to the week before it.
    EXPECT_EQ(monday_of(day(2024, 5, 13)), day(2024, 5, 13));
    EXPECT_EQ(monday_of(day(2024, 5, 19)), day(2024, 5, 13));
}

TEST(TablesReports, RememberedChoicesFallBack) {
    EXPECT_EQ(report_period_of("Keçən il"), "Bu ay");
    EXPECT_EQ(report_period_of("Dünən"), "Dünən");
    EXPECT_EQ(report_tab_of("Mallar"), "Məhsullar");
    EXPECT_EQ(report_tab_of(""), "Məhsullar");
    EXPECT_EQ(report_tab_of("Bonuslar"), "Bonuslar");
    // The tabs shown are one more than REPORT_TABS, so the two lists are not interchangeable.
    EXPECT_EQ(report_tabs_shown().size(), REPORT_TABS().size() + 1);
    EXPECT_TRUE(unique(report_tabs_shown()));
    EXPECT_TRUE(unique(REPORT_PERIODS()));
}

TEST(TablesReports, RacePeriods) {
    const long sun = day(2024, 6, 30);  // a Sunday
    const std::vector<std::tuple<std::string, std::string, long>> cases = {
        {"day", "day", sun},
        {"week", "week", day(2024, 6, 24)},
        {"month", "month", day(2024, 6, 1)},
        {"year", "day", sun},
        {"", "day", sun},
    };
    // The start is worked out from the stored text with the same fallback, so "year" and "" both
    // count as the day. From Sunday 30 June the week goes back six days to Monday the 24th.
    for (const auto& [stored, key, start] : cases) {
        EXPECT_EQ(race_period_of(stored), key) << stored;
        EXPECT_EQ(race_start(stored, sun), start) << stored;
    }
    EXPECT_EQ(race_key_of_label("Bu həftə"), "week");
    EXPECT_EQ(race_key_of_label("Bu il"), "day");
}

TEST(TablesReports, PharmacyExampleComesFirst) {
    const Texts aptek = ai_examples("aptek");
    // Fatal, because `front()` below needs a list that is not empty.
    ASSERT_EQ(aptek.size(), 16u);
    EXPECT_EQ(aptek.front(), AI_EXAMPLES_APTEK().front());
    EXPECT_EQ(ai_examples("market"), AI_EXAMPLES());
    EXPECT_TRUE(unique(aptek));
}

TEST(TablesReports, MessageDefaults) {
    for (const auto& [kind, text] : BDAY_DEFAULTS()) {
        // Three line breaks make four lines. The text must not end in a break, which would add an
        // empty line to the message.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << kind;
        EXPECT_NE(text.back(), '\n');
    }
    EXPECT_EQ(bday_default("gift"), *lookup(BDAY_DEFAULTS(), "gift"));
    EXPECT_EQ(bday_default("başqa"), *lookup(BDAY_DEFAULTS(), "discount"));
    EXPECT_EQ(WB_COUPON.front(), ' ');
    // {kupon} stands right after the "!" with a space behind it. A coupon text therefore brings
    // its own leading space, and leaving the coupon out leaves one space there, not two.
    EXPECT_NE(WB_TPL.find("!{kupon} "), std::string::npos);
    EXPECT_EQ(message_text("", WB_TPL), WB_TPL);
    EXPECT_EQ(message_text("Salam!", WB_TPL), "Salam!");
    // A text that equals the template once trimmed is stored as empty, and `message_text` turns
    // empty back into the template. An unedited message thus keeps following the template when its
    // wording changes.
    EXPECT_EQ(message_stored_form("  " + BONUS_TPL + "\n", BONUS_TPL), "");
    EXPECT_EQ(message_stored_form("Öz mətnim", BONUS_TPL), "Öz mətnim");
}

// ----- Home page, weather, currencies and background jobs -----

TEST(TablesHome, StoredCityIsTrimmedAndUnknownGivesBaku) {
    EXPECT_EQ(home_city_of("  Gəncə ").name, "Gəncə");
    EXPECT_EQ(home_city_of("Paris").name, "Bakı");
    EXPECT_EQ(home_city_of("").name, "Bakı");
    Texts names;
    for (const auto& c : HOME_CITIES()) {
        names.push_back(c.name);
        // A box around the country. It also catches swapped coordinates, since a longitude of 45
        // to 51 is above the latitude limit of 42.
        EXPECT_TRUE(c.lat > 38 && c.lat < 42 && c.lon > 45 && c.lon < 51) << c.name;
    }
    EXPECT_TRUE(unique(names));
}

TEST(TablesHome, WeatherCodesWithoutATextStillGetAnIcon) {
    std::set<int> kind_codes;
    // `insert` reports false for a code that is already there, so a code listed twice fails by
    // name.
    for (const auto& [code, kind] : WX_KIND()) EXPECT_TRUE(kind_codes.insert(code).second) << code;
    EXPECT_EQ(kind_codes.size(), 28u);
    std::set<int> text_codes;
    for (const auto& [code, row] : WMO()) {
        EXPECT_TRUE(text_codes.insert(code).second) << code;
        // Holds in one direction: every code with a text needs an icon kind, but 56 has a kind and
        // no text, so it shows a thermometer and an empty text.
        EXPECT_TRUE(kind_codes.count(code)) << code;
    }
    EXPECT_EQ(wmo(56).symbol, "🌡");
    EXPECT_EQ(wmo(56).text, "");
    EXPECT_EQ(wx_kind(56), "drizzle");
    EXPECT_EQ(wmo(4).symbol, "🌡");
    EXPECT_EQ(wx_kind(4), "cloud");
    // The sun is followed by U+FE0F, which asks for the coloured emoji form. Without it the
    // comparison fails though the sign looks alike.
    EXPECT_EQ(wmo(0).symbol, "\u2600\uFE0F");
}

TEST(TablesHome, CurrencyBadges) {
    EXPECT_EQ(FX_SYM().size(), 32u);
    EXPECT_TRUE(unique(keys_of(FX_SYM())));
    // A colour may be missing, as for SEK, which gets the grey, but a currency with a colour must
    // also have a sign.
    for (const auto& [code, color] : FX_COL()) EXPECT_TRUE(lookup(FX_SYM(), code)) << code;
    const std::vector<std::tuple<std::string, std::string, std::string, std::string>> cases = {
        {"SEK", "kr", "kr", "#475569"},
        {"USD", "$", "$", "#16a34a"},
        {"XYZ", "", "X", "#475569"},
        {"KGS", "\u0441", "\u0441", "#475569"},
    };
    // The badge is the sign, or the first letter of the code when there is no sign: XYZ gives "X".
    // The sign for KGS is the Cyrillic letter U+0441, which looks like a Latin c but is a
    // different character.
    for (const auto& [code, sign, badge, color] : cases) {
        EXPECT_EQ(fx_sym(code), sign) << code;
        EXPECT_EQ(fx_badge(code), badge) << code;
        EXPECT_EQ(fx_col(code), color) << code;
    }
}

TEST(TablesHome, CabinetWindowAndTimers) {
    // The age is in seconds. At 47 hours two days are enough, while from 48 hours on, or with no
    // earlier time known, the whole history is asked for.
    EXPECT_EQ(cabinet_days(47 * 3600.0), 2);
    EXPECT_EQ(cabinet_days(48 * 3600.0), CABINET_HISTORY);
    EXPECT_EQ(cabinet_days(std::nullopt), CABINET_HISTORY);
    EXPECT_LT(CABINET_TICK_MS, BR_TICK_MS);
    EXPECT_LT(BR_TICK_MS, CLOUD_TICK_MS);
}

TEST(TablesHome, MakerLinks) {
    int own_pages = 0;
    // The comparison adds 1 for each product that has a page of its own.
    for (const auto& p : VR_PRODUCTS()) own_pages += !p.page.empty();
    EXPECT_EQ(own_pages, 3);
    // The first product leads to the base address exactly as given, while a product with a page
    // gets that page appended.
    EXPECT_EQ(vr_product_link(VR_PRODUCTS().front(), "https://x.az/"), "https://x.az/");
    EXPECT_EQ(vr_product_link(VR_PRODUCTS()[1], "https://x.az"), "https://x.az/restoran");
    EXPECT_EQ(EKRAN_PATHS().size(), 1u);
}

// ----- The window reads the tables an edition replaces from its edition -----

// An edition whose groups are keyed, so that they fold, and whose labels are its own.
Edition keyed_edition() {
    // Starts from a full copy of the retail edition, so the two tables replaced below are the
    // whole difference.
    Edition edition = retail_edition();
    edition.NAV_GROUPS = {{"ZAL", "Zal", {{"pos", "P"}, {"history", "H"}}}};
    edition.VIEW_LABELS = {{"pos", "Zal"}};
    return edition;
}

using TablesWindow = testing::WindowFixture<MainWindow>;

TEST_F(TablesWindow, RetailWindowAnswersTheRetailTables) {
    const Edition& edition = window->edition();
    EXPECT_FALSE(window->_group_of("pos"));
    EXPECT_EQ(edition.VIEW_LABELS, VIEW_LABELS());
    EXPECT_EQ(edition.ROLE_VIEWS, ROLE_VIEWS());
    EXPECT_EQ(edition.SD_KINDS, SD_KINDS());
    EXPECT_EQ(edition.SET_TABS, SET_TABS());
    EXPECT_EQ(edition.SET_DESC, SET_DESC());
    EXPECT_EQ(edition.SERVICE_LOCKED_VIEWS, SERVICE_LOCKED_VIEWS());
    EXPECT_EQ(edition.NAV_SECTIONS, NAV_SECTIONS());
    EXPECT_EQ(edition.NAV_GROUPS, NAV_GROUPS());
    EXPECT_EQ(window->TILE_W(), 200);  // no kept choice: "M"
    // The tile size is worked out from the key on each call, so a new choice takes effect without
    // rebuilding the window. The unknown "XXL" falls back to "M", 116 high.
    window->_tile_key = "L";
    EXPECT_EQ(window->TILE_W(), 260);
    EXPECT_EQ(window->TILE_H(), 150);
    window->_tile_key = "XXL";
    EXPECT_EQ(window->TILE_H(), 116);
}

TEST_F(TablesWindow, AnEditionsTablesReachEveryReader) {
    // Destroys the fixture's window first. Assigning alone would build the second main window
    // while the first was still alive.
    window.reset();
    window = std::make_unique<MainWindow>("restoran", keyed_edition());
    const MainWindow& base = *window;
    EXPECT_EQ(base._group_of("history"), "ZAL");
    // "reports" is in none of this edition's groups, so it has no group, even though the retail
    // menu may list it.
    EXPECT_FALSE(base._group_of("reports"));
    EXPECT_EQ(base.edition().view_title("pos"), "Zal");
}

}  // namespace
}  // namespace varokan::app
