// The social block of a receipt: nothing without a network, else an empty line, the
// heading and one centred line per network, each with its link as a QR code unless the
// caller or the shop's switch leaves the codes out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/receipt_printing_fixture.h"

namespace varokan::app {
namespace {

using Lines = std::vector<devices::EscposLine>;
using SocialLines = testing::ReceiptPrinterTest;

// Checks the lines _receipt_social_lines builds from the window's settings, with the networks, the
// code switch and the width varied. The constants are the blocks' expected lines, each a text with
// its style, and the tests compare them in order. Only window->settings is changed between calls,
// so each result follows from the record set just before it.
const devices::EscposLine EMPTY{"", ""};
const devices::EscposLine HEADING{"Bizi izləyin:", "CB"};
const devices::EscposLine IG{"Instagram: @cinar.baku", "C"};
const devices::EscposLine IG_QR{"https://www.instagram.com/cinar.baku", "QR"};
const devices::EscposLine TT{"TikTok: @CinarBaku", "C"};
// The link keeps the "@" and the capitals of the handle, while the Instagram link above has no
// "@".
const devices::EscposLine TT_QR{"https://www.tiktok.com/@CinarBaku", "QR"};

TEST_F(SocialLines, FollowTheNetworksTheQrSwitchAndTheCallersChoice) {
    // A null field leaves its key out of the settings, which is a different case from a key
    // holding an empty text.
    struct Case {
        const char* what;
        Record instagram, tiktok, social_qr;  // null: the key is missing
        bool qr;
        Lines expected;
    };
    const Record none = nullptr;
    // Handles are accepted bare, with "@", or inside a link, with or without a scheme, and a query
    // such as "?hl=az" is dropped. Blank text, a lone "@" or a link without a handle counts as no
    // network, so even the heading is left out. Codes need both the caller's consent and the
    // switch; a missing or empty switch counts as on, "0" as off.
    const std::vector<Case> cases = {
        {"no network", none, none, none, true, {}},
        {"empty settings", "", " \t ", "1", true, {}},
        {"no handle in either", "https://instagram.com/", "@", "1", true, {}},
        {"Instagram alone, switch missing",
         "@cinar.baku",
         none,
         none,
         true,
         {EMPTY, HEADING, IG, IG_QR}},
        {"switch empty", "cinar.baku", none, "", true, {EMPTY, HEADING, IG, IG_QR}},
        {"switch off", "cinar.baku", "CinarBaku", "0", true, {EMPTY, HEADING, IG, TT}},
        {"caller without codes", "cinar.baku", "CinarBaku", "1", false, {EMPTY, HEADING, IG, TT}},
        {"both, Instagram first",
         "https://www.instagram.com/cinar.baku/?hl=az",
         "https://m.tiktok.com/@CinarBaku",
         "1",
         true,
         {EMPTY, HEADING, IG, IG_QR, TT, TT_QR}},
        {"TikTok alone", "", "tiktok.com/@CinarBaku", none, true, {EMPTY, HEADING, TT, TT_QR}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->settings = Record::object();
        if (!c.instagram.is_null()) window->settings["social_instagram"] = c.instagram;
        if (!c.tiktok.is_null()) window->settings["social_tiktok"] = c.tiktok;
        if (!c.social_qr.is_null()) window->settings["social_qr"] = c.social_qr;
        const Lines got = window->receipt_printer()._receipt_social_lines(40, c.qr);
        // Stops here on a different length, since the loop below indexes both lists.
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, c.expected[i].text) << i;
            EXPECT_EQ(got[i].style, c.expected[i].style) << i;
        }
    }
}

TEST_F(SocialLines, NetworkLinesAreCutInCharactersAndLinksNever) {
    window->settings = {{"social_instagram", "çinar_şirniyyat_evi_bakı"}};
    // The label with its "@" takes 12 characters, so width 20 leaves 8 of the handle. Cutting at
    // 20 bytes would end inside the two-byte "ş".
    struct Case {
        int w;
        std::string line;
    } cases[] = {
        {12, "Instagram: @"},
        {20, "Instagram: @çinar_şi"},  // the letters count once each, not by their bytes
        {60, "Instagram: @çinar_şirniyyat_evi_bakı"},
        {0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        const Lines got = window->receipt_printer()._receipt_social_lines(c.w);
        // Even at width 0 the block keeps its four lines: the network line is empty, but the link
        // is still whole.
        ASSERT_EQ(got.size(), 4u);
        EXPECT_EQ(got[2].text, c.line);
        EXPECT_EQ(got[3].text, "https://www.instagram.com/çinar_şirniyyat_evi_bakı");
    }
}

TEST_F(SocialLines, AnUnreadSettingsRecordCountsAsEmpty) {
    // The settings are a null record here, not an empty object, and reading them must not fail.
    window->settings = nullptr;
    EXPECT_TRUE(window->receipt_printer()._receipt_social_lines(40).empty());
}

}  // namespace
}  // namespace varokan::app
