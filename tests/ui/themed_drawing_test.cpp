// How themed widgets draw: what they cost in Tcl commands, items made only once they show
// something, and widgets changed after creation looking as if made that way.
#include <gtest/gtest.h>
#include <tcl.h>

#include <functional>
#include <vector>

#include "tests/ui/ui_fixture.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"

// After the window headers: X11 defines a RootWindow macro.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace varokan::ui::testing {

namespace {

int count_command(ClientData data, Tcl_Interp*, int, const char*, Tcl_Command, int,
                  Tcl_Obj* const*) {
    ++*static_cast<long*>(data);
    return TCL_OK;
}

// The Tcl commands run while `fn` runs, Tk's own scripts and our callbacks included.
long commands_during(const std::function<void()>& fn) {
    long n = 0;
    Tcl_Trace trace = Tcl_CreateObjTrace(Tk::get().interp(), 0, 0, count_command, &n, nullptr);
    fn();
    Tcl_DeleteTrace(Tk::get().interp(), trace);
    return n;
}

// Every pixel of the Tk window `path` as the screen shows it.
std::vector<unsigned long> pixels_of(const std::string& path) {
    Tk& tk = Tk::get();
    const int w = std::stoi(tk.call({"winfo", "width", path}));
    const int h = std::stoi(tk.call({"winfo", "height", path}));
    Display* dpy = XOpenDisplay(nullptr);
    const unsigned long id = std::stoul(tk.call({"winfo", "id", path}), nullptr, 16);
    XImage* img = XGetImage(dpy, id, 0, 0, w, h, AllPlanes, ZPixmap);
    std::vector<unsigned long> out;
    for (int y = 0; img && y < h; ++y)
        for (int x = 0; x < w; ++x) out.push_back(XGetPixel(img, x, y));
    if (img) XDestroyImage(img);
    XCloseDisplay(dpy);
    return out;
}

}  // namespace

using ThemedDrawing = UiTest;

// Building a screen of themed widgets was several times dearer than plain Tk while each
// widget ran some thirty commands; these budgets (the making, its placing and the first
// drawing, Tk's own commands included) keep the cost where it is now.
TEST_F(ThemedDrawing, BuildingAWidgetStaysWithinItsCommandBudget) {
    struct Case {
        const char* name;
        std::function<void(Widget*)> make;
        long budget;
    };
    const std::vector<Case> cases = {
        {"plain label",
         [](Widget* p) { p->make<Label>(Record{{"text", "Məhsul"}})->pack(); }, 11},
        {"button",
         [](Widget* p) { p->make<Button>(Record{{"text", "Əlavə et"}})->pack(); }, 19},
        {"bordered button",
         [](Widget* p) {
             p->make<Button>(Record{{"text", "Sil"}, {"border_width", 1}})->pack();
         },
         23},
        {"entry",
         [](Widget* p) { p->make<Entry>(Record{{"placeholder_text", "Miqdar"}})->pack(); }, 28},
        {"card",
         [](Widget* p) {
             p->make<Frame>(Record{{"corner_radius", 8}, {"border_width", 1}})
                 ->pack(Record{{"fill", "x"}});
         },
         17},
    };
    for (const auto& c : cases) {
        auto* page = root->make<TkWidget>("frame");
        page->pack();
        c.make(page);  // the fonts and corner pictures it shares with later ones
        settle();
        const long n = commands_during([&] {
            c.make(page);
            Tk::get().update_idletasks();
        });
        EXPECT_LE(n, c.budget) << c.name;
        page->destroy();
    }
}

TEST_F(ThemedDrawing, ARecolourSendsOnlyTheNewColour) {
    auto* l = root->make<Label>(Record{{"text", "Cəmi"}, {"fg_color", "#eeeeee"}});
    l->pack();
    settle();
    EXPECT_EQ(commands_during([&] { l->configure(Record{{"text_color", "#aa0000"}}); }), 1);
    EXPECT_EQ(tk({l->path(), "itemcget", l->text_item(), "-fill"}), "#aa0000");
}

TEST_F(ThemedDrawing, APlainLabelIsOneRectangleUnderItsText) {
    auto* l = root->make<Label>(Record{{"text", "Məhsul"}, {"fg_color", "#dddddd"}});
    l->pack();
    settle();
    const auto items = split_list(tk({l->path(), "find", "all"}));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(tk({l->path(), "type", items[0]}), "rectangle");
    EXPECT_EQ(items[1], l->text_item());
}

// Parts that showed nothing are made when they first show: they must look as if they had
// been there from the start and lie beneath the text.
TEST_F(ThemedDrawing, AWidgetGivenCornersAndBorderLaterLooksAsIfMadeWithThem) {
    const Record look{{"corner_radius", 10},  {"border_width", 2},        {"fg_color", "#2563eb"},
                      {"text_color", "#ffffff"}, {"border_color", "#111111"}};
    Record plain = look;
    plain["corner_radius"] = 0;
    plain["border_width"] = 0;
    for (const char* kind : {"Label", "Button"}) {
        auto make = [&](const Record& options) -> Widget* {
            Record o = options;
            o["text"] = "Ödə ₼";
            o["width"] = 120;
            o["height"] = 40;
            if (std::string(kind) == "Label") return root->make<Label>(o);
            return root->make<Button>(o);
        };
        Widget* from_start = make(look);
        Widget* later = make(plain);
        from_start->pack(Record{{"pady", 4}});
        later->pack(Record{{"pady", 4}});
        settle();
        later->configure(look);
        settle();
        EXPECT_EQ(pixels_of(later->path()), pixels_of(from_start->path())) << kind;
        const auto items = split_list(tk({later->path(), "find", "all"}));
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(tk({later->path(), "type", items.back()}), "text") << kind;
        from_start->destroy();
        later->destroy();
    }
}

TEST_F(ThemedDrawing, APictureGivenLaterLiesBetweenShapeAndText) {
    tk({"image", "create", "photo", "vrtestpic", "-width", 12, "-height", 12});
    tk({"vrtestpic", "put", "#ff0000", "-to", 0, 0, 12, 12});
    auto* l = root->make<Label>(Record{{"text", "Nağd"}, {"fg_color", "#dddddd"}});
    l->pack();
    settle();
    const std::string w_before = tk({"winfo", "reqwidth", l->path()});
    l->configure(Record{{"image", "vrtestpic"}});
    settle();
    const auto items = split_list(tk({l->path(), "find", "all"}));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(tk({l->path(), "type", items[0]}), "rectangle");
    EXPECT_EQ(tk({l->path(), "type", items[1]}), "image");
    EXPECT_EQ(items[2], l->text_item());
    EXPECT_GT(std::stoi(tk({"winfo", "reqwidth", l->path()})), std::stoi(w_before));
    l->configure(Record{{"image", ""}});
    EXPECT_EQ(tk({"winfo", "reqwidth", l->path()}), w_before);
}

// A widget drawn before it was placed is drawn again at the size it is given there.
TEST_F(ThemedDrawing, AStretchedCardIsDrawnAtItsPlacedSize) {
    auto* card = root->make<Frame>(
        Record{{"corner_radius", 8}, {"border_width", 2}, {"border_color", "#ff0000"}});
    card->pack(Record{{"fill", "x"}});
    card->make<Label>(Record{{"text", "Kassa"}})->pack(Record{{"padx", 10}, {"pady", 10}});
    settle();
    const int w = card->width(), h = card->height();
    ASSERT_GT(w, 300);
    EXPECT_EQ(split_list(tk({card->path(), "bbox", "shape"})),
              (std::vector<std::string>{"0", "0", std::to_string(w), std::to_string(h)}));
    EXPECT_EQ(pixel(card->path(), w - 1, h / 2), "#ff0000");
    EXPECT_EQ(pixel(card->path(), w / 2, h - 1), "#ff0000");
}

// A panel rebuilt from scratch finds its corner pictures ready for the screen: they stay
// in use after the last widget showing them ended, even when their holder was destroyed.
TEST_F(ThemedDrawing, CornerPicturesStayReadyAfterTheirWidgetsEnd) {
    for (int radius : {7, 9}) {
        auto* b = root->make<Button>(Record{{"text", "Ödə"}, {"corner_radius", radius}});
        b->pack();
        settle();
        const std::string corner =
            tk({b->path(), "itemcget", split_list(tk({b->path(), "find", "all"})).front(),
                "-image"});
        ASSERT_FALSE(corner.empty());
        b->destroy();
        settle();
        EXPECT_EQ(tk({"image", "inuse", corner}), "1") << radius;
        // Windows Tk made by itself may be swept away (a window reset does): a new picture
        // is held again.
        for (const auto& p : split_list(tk({"winfo", "children", "."}))) tk({"destroy", p});
    }
    EXPECT_EQ(Tk::get().errors_reported(), 0);
}

}  // namespace varokan::ui::testing
