#include "ui/fonts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>

#include "tests/ui/ui_fixture.h"
#include "ui/label.h"

// After the widget headers: Xlib's macros (RootWindow...) would rename their names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace varokan::ui::testing {

namespace {

// What fontconfig's fc-list prints for `pattern` (one font family a line).
std::string fc_list(const std::string& pattern) {
    const std::string command = "fc-list '" + pattern + "' family color 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return "";
    std::string out;
    char buf[256];
    while (fgets(buf, sizeof buf, pipe.get())) out += buf;
    return out;
}

// The Azerbaijani letters beyond ASCII (Ç Ə Ğ I İ Ö Ş Ü in both cases) and the manat sign.
constexpr const char* AZ_CHARSET = "c7 e7 18f 259 11e 11f 130 131 d6 f6 15e 15f dc fc 20bc";

// The ink of a window: positions of pixels that differ from `background`, relative to
// the top-left corner of their bounding box.
std::vector<std::pair<int, int>> ink(const std::string& window_id, unsigned long background) {
    Display* dpy = XOpenDisplay(nullptr);
    const unsigned long id = std::stoul(window_id, nullptr, 16);
    XWindowAttributes attrs;
    XGetWindowAttributes(dpy, id, &attrs);
    XImage* img = XGetImage(dpy, id, 0, 0, attrs.width, attrs.height, AllPlanes, ZPixmap);
    std::vector<std::pair<int, int>> dots;
    int min_x = attrs.width, min_y = attrs.height;
    for (int y = 0; img && y < attrs.height; ++y)
        for (int x = 0; x < attrs.width; ++x)
            if ((XGetPixel(img, x, y) & 0xffffff) != background) {
                dots.emplace_back(x, y);
                min_x = std::min(min_x, x);
                min_y = std::min(min_y, y);
            }
    if (img) XDestroyImage(img);
    XCloseDisplay(dpy);
    for (auto& [x, y] : dots) x -= min_x, y -= min_y;
    return dots;
}

const char* const EMOJI[] = {"📴", "🎁", "🤖"};

}  // namespace

using Fonts = UiTest;

TEST_F(Fonts, TheDefaultFamilyHasTheAzerbaijaniLettersAndTheManatSign) {
    const std::string family = default_family();
    // Tk found the family itself, not a stand-in.
    EXPECT_EQ(tk({"font", "actual", tk_font(FontSpec{}), "-family"}), family);
    EXPECT_NE(fc_list(":family=" + family + ":charset=" + AZ_CHARSET), "")
        << family << " lacks some of: Ə ə Ğ ğ İ ı Ç ç Ö ö Ş ş Ü ü ₼";
    // Windows family names the screens give map to a family that has them too.
    for (const char* windows : {"Segoe UI", "Arial", "Calibri", "Georgia"}) {
        const std::string mapped = machine_family(windows);
        EXPECT_NE(fc_list(":family=" + mapped + ":charset=" + AZ_CHARSET), "")
            << windows << " -> " << mapped;
    }
    // The letters and emoji survive the way into Tk and back.
    const std::string text = "Çay şəkər ğ ı İ ö ü Ə — 12,50 ₼ 📴 🎁 🤖";
    auto* label = root->make<Label>(Record{{"text", text}});
    label->pack();
    settle();
    EXPECT_EQ(tk({label->path(), "itemcget", label->text_item(), "-text"}), text);
}

TEST_F(Fonts, OneSharedFontPerArgumentSetAndANewOnePerScaling) {
    const FontSpec base{"", 13, false, false};
    const std::string name = tk_font(base);
    const size_t made = fonts_made();
    // Asking again, or by a Windows name for the same family, gives the same font.
    EXPECT_EQ(tk_font(base), name);
    EXPECT_EQ(tk_font(FontSpec{"Segoe UI", 13, false, false}), name);
    EXPECT_EQ(tk_font(font_spec(Record::array({"Segoe UI", 13, "normal"}))), name);
    EXPECT_EQ(fonts_made(), made);

    struct Case {
        FontSpec font;
        double scaling;
        int points;
        const char* weight;
        const char* slant;
        const char* overstrike = "0";
    };
    const Case cases[] = {
        {{"", 14, false, false}, 1.0, 14, "normal", "roman"},
        {{"", 13, true, false}, 1.0, 13, "bold", "roman"},
        {{"", 13, false, true}, 1.0, 13, "normal", "italic"},
        {{"", 13, false, false}, 1.25, 16, "normal", "roman"},
        {{"", 13, false, false}, 1.5, 20, "normal", "roman"},  // 19.5 rounds to even
        {{"Georgia", 13, false, false}, 1.0, 13, "normal", "roman"},
        {font_spec(Record{{"size", 13}, {"overstrike", true}}), 1.0, 13, "normal", "roman", "1"},
        {font_spec(Record::array({13, "bold", "overstrike"})), 1.0, 13, "bold", "roman", "1"},
    };
    std::set<std::string> names{name};
    for (const Case& c : cases) {
        const std::string f = tk_font(c.font, c.scaling);
        SCOPED_TRACE(f);
        EXPECT_TRUE(names.insert(f).second) << "shared with another argument set";
        EXPECT_EQ(tk_font(c.font, c.scaling), f);
        EXPECT_EQ(tk({"font", "configure", f, "-size"}), std::to_string(c.points));
        EXPECT_EQ(tk({"font", "configure", f, "-weight"}), c.weight);
        EXPECT_EQ(tk({"font", "configure", f, "-slant"}), c.slant);
        EXPECT_EQ(tk({"font", "configure", f, "-overstrike"}), c.overstrike);
    }
    EXPECT_EQ(fonts_made(), made + std::size(cases));
}

TEST_F(Fonts, TextEmojiComeFromAMonochromeFontAndHaveWidth) {
    // Tk draws no colour glyphs; a colour emoji font picked for these would show nothing.
    const std::string has_emoji = fc_list(":charset=1f4f4 1f381 1f916");
    EXPECT_NE(has_emoji.find("Symbola"), std::string::npos) << has_emoji;
    EXPECT_EQ(fc_list(":charset=1f4f4:color=True"), "") << "a colour emoji font is installed";
    const std::string font = tk_font(FontSpec{});
    for (const char* e : EMOJI) EXPECT_GT(std::stoi(tk({"font", "measure", font, e})), 0) << e;
}

TEST_F(Fonts, EmojiInALabelDrawTheirOwnGlyphsNotEmptyBoxes) {
    // A private-use code point no installed font has: what a missing glyph looks like.
    ASSERT_EQ(fc_list(":charset=e0ff"), "");
    const std::string missing = "\xee\x83\xbf";  // U+E0FF
    std::vector<Label*> labels;
    for (const std::string& text :
         {std::string(EMOJI[0]), std::string(EMOJI[1]), std::string(EMOJI[2]), missing}) {
        auto* l = root->make<Label>(Record{{"text", text},
                                           {"font", Record::array({28})},
                                           {"height", 48},
                                           {"text_color", "#000000"}});
        l->pack(Record{{"side", "left"}, {"padx", 12}, {"pady", 12}});
        labels.push_back(l);
    }
    settle();
    screenshot("fonts_emoji");
    const Rgb bg = rgb_of(tk({labels[0]->path(), "cget", "-background"}));
    const unsigned long background = (unsigned long)bg.r << 16 | bg.g << 8 | bg.b;
    std::vector<std::vector<std::pair<int, int>>> drawn;
    for (auto* l : labels) drawn.push_back(ink(tk({"winfo", "id", l->path()}), background));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(EMOJI[i]);
        EXPECT_GT(drawn[i].size(), 40u) << "hardly any ink";
        EXPECT_NE(drawn[i], drawn[3]) << "drawn like a missing glyph";
        for (int j = i + 1; j < 3; ++j) EXPECT_NE(drawn[i], drawn[j]) << "same as " << EMOJI[j];
    }
}

}  // namespace varokan::ui::testing
