// How themed widgets draw: what they cost in Tcl commands, items made only once they show
// something, and widgets changed after creation looking as if made that way.
#include <gtest/gtest.h>
#include <tcl.h>

#include <functional>
#include <vector>

#include "tests/ui/ui_fixture.h"
#include "ui/button.h"
#include "ui/content.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/fonts.h"
#include "ui/label.h"
#include "tests/app/event_loop.h"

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
// drawing, Tk's own commands and the shared event handlers included) keep the cost where
// it is now: a canvas made in its size, items made in their place, no bindings of its own.
TEST_F(ThemedDrawing, BuildingAWidgetStaysWithinItsCommandBudget) {
    struct Case {
        const char* name;
        std::function<void(Widget*)> make;
        long budget;
    };
    const std::vector<Case> cases = {
        {"plain label",
         [](Widget* p) { p->make<Label>(Record{{"text", "Məhsul"}})->pack(); }, 6},
        {"button",
         [](Widget* p) { p->make<Button>(Record{{"text", "Əlavə et"}})->pack(); }, 11},
        {"bordered button",
         [](Widget* p) {
             p->make<Button>(Record{{"text", "Sil"}, {"border_width", 1}})->pack();
         },
         15},
        {"entry",
         [](Widget* p) { p->make<Entry>(Record{{"placeholder_text", "Miqdar"}})->pack(); }, 19},
        {"card",
         [](Widget* p) {
             p->make<Frame>(Record{{"corner_radius", 8}, {"border_width", 1}})
                 ->pack(Record{{"fill", "x"}});
         },
         14},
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

// A label over its parent's colour is its text alone: the canvas's background is the
// colour behind it already. Given a colour of its own later, it looks as if made with it.
TEST_F(ThemedDrawing, ALabelWithoutAColourOfItsOwnIsItsTextAlone) {
    auto* later = root->make<Label>(Record{{"text", "Cəmi"}, {"width", 90}});
    auto* from_start =
        root->make<Label>(Record{{"text", "Cəmi"}, {"width", 90}, {"fg_color", "#dddddd"}});
    later->pack();
    from_start->pack();
    settle();
    EXPECT_EQ(split_list(tk({later->path(), "find", "all"})),
              std::vector<std::string>{later->text_item()});
    later->configure(Record{{"fg_color", "#dddddd"}});
    settle();
    const auto items = split_list(tk({later->path(), "find", "all"}));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(tk({later->path(), "type", items[0]}), "rectangle");
    EXPECT_EQ(items[1], later->text_item());
    EXPECT_EQ(pixels_of(later->path()), pixels_of(from_start->path()));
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

// A small rounded shape is one shared picture, a large one items; both look the same:
// the same corners, the same border and fill.
TEST_F(ThemedDrawing, AShapeDrawnAsOnePictureLooksAsItsItemsDo) {
    const Record look{{"corner_radius", 10}, {"border_width", 2}, {"fg_color", "#3366cc"},
                      {"border_color", "#112233"}};
    auto make = [&](int w, int h) {
        Record o = look;
        o["width"] = w;
        o["height"] = h;
        auto* f = root->make<Frame>(o);
        f->pack(Record{{"anchor", "nw"}});
        return f;
    };
    auto* small = make(200, 60);
    auto* large = make(400, 200);
    settle();
    auto types = [&](Widget* w) {
        std::vector<std::string> out;
        for (const auto& item : split_list(tk({w->path(), "find", "all"})))
            out.push_back(tk({w->path(), "type", item}));
        return out;
    };
    EXPECT_EQ(types(small), std::vector<std::string>{"image"});
    EXPECT_EQ(types(large).front(), "image");  // a corner
    EXPECT_GT(types(large).size(), 5u);
    const auto a = pixels_of(small->path()), b = pixels_of(large->path());
    auto at = [](const std::vector<unsigned long>& px, int w, int x, int y) {
        return px[static_cast<size_t>(y) * w + x];
    };
    // Every corner pixel, counted from its own corner, and the sides and inside.
    for (int j = 0; j < 12; ++j)
        for (int i = 0; i < 12; ++i) {
            ASSERT_EQ(at(a, 200, i, j), at(b, 400, i, j)) << i << "," << j;
            ASSERT_EQ(at(a, 200, 199 - i, 59 - j), at(b, 400, 399 - i, 199 - j)) << i << "," << j;
        }
    for (int d : {0, 1, 2}) {
        EXPECT_EQ(at(a, 200, 100, d), at(b, 400, 200, d)) << d;
        EXPECT_EQ(at(a, 200, d, 30), at(b, 400, d, 100)) << d;
    }
    EXPECT_EQ(pixel(small->path(), 100, 1), "#112233");
    EXPECT_EQ(pixel(small->path(), 100, 30), "#3366cc");
}

// Widgets of one size and look share one picture; pictures no widget shows any more are
// kept for the next screen, but only so many.
TEST_F(ThemedDrawing, ShapePicturesAreSharedAndTheUnusedOnesLetGo) {
    auto* a = root->make<Button>(Record{{"text", "Ödə"}, {"corner_radius", 6}});
    auto* b = root->make<Button>(Record{{"text", "Ödə"}, {"corner_radius", 6}});
    a->pack();
    b->pack();
    settle();
    auto picture = [&](Widget* w) {
        return tk({w->path(), "itemcget", split_list(tk({w->path(), "find", "all"})).front(),
                   "-image"});
    };
    EXPECT_EQ(picture(a), picture(b));
    std::vector<Widget*> many;
    for (int i = 0; i < 120; ++i) {
        many.push_back(root->make<Frame>(
            Record{{"corner_radius", 6}, {"width", 40 + i}, {"height", 20}, {"fg_color", "#445566"}}));
        many.back()->place(Record{{"x", 0}, {"y", 0}});
    }
    settle();
    const size_t while_shown = shape_pictures_kept();
    EXPECT_GE(while_shown, 120u);
    for (Widget* w : many) w->destroy();
    settle();
    auto* last = root->make<Frame>(
        Record{{"corner_radius", 6}, {"width", 39}, {"height", 20}, {"fg_color", "#445566"}});
    last->place(Record{{"x", 0}, {"y", 0}});
    settle();
    // The buttons' picture, the new one and the newest unused ones.
    EXPECT_LE(shape_pictures_kept(), 2u + 64u);
    EXPECT_EQ(picture(a), picture(b));
    EXPECT_EQ(Tk::get().errors_reported(), 0);
}

// A shape that grows past what one picture holds goes on as items, still beneath its text,
// and back to one picture when it shrinks.
TEST_F(ThemedDrawing, AShapeChangingItsWayOfDrawingStaysBeneathItsText) {
    auto* l = root->make<Label>(
        Record{{"text", "Cəmi"}, {"corner_radius", 6}, {"fg_color", "#223344"}, {"width", 120}});
    l->pack(Record{{"anchor", "nw"}});
    settle();
    auto items = [&] { return split_list(tk({l->path(), "find", "all"})); };
    ASSERT_EQ(items().size(), 2u);
    EXPECT_EQ(items().back(), l->text_item());
    l->configure(Record{{"width", 300}, {"height", 300}});
    settle();
    EXPECT_GT(items().size(), 2u);
    EXPECT_EQ(items().back(), l->text_item());
    l->configure(Record{{"width", 120}, {"height", 28}});
    settle();
    ASSERT_EQ(items().size(), 2u);
    EXPECT_EQ(tk({l->path(), "type", items().front()}), "image");
    EXPECT_EQ(items().back(), l->text_item());
}

// Text is measured without a canvas item: the measure must be what the canvas's box of
// the item reports, or labels and buttons would cut their text or pad it.
TEST_F(ThemedDrawing, TextIsMeasuredAsTheCanvasBoxesIt) {
    struct Case {
        std::string text;
        Record font;
        int wrap;
        const char* justify;
    };
    const Record bold{{"size", 13}, {"weight", "bold"}};
    const std::string long_name = "Uzun bir məhsul adı sətirlərə bölünür";
    const std::vector<Case> cases = {
        {"Məhsul", Record{{"size", 13}}, 0, "center"},
        {"🏷  Qiymət yoxla  F3", bold, 0, "center"},
        {"✗ Məhsul tapılmadı   (Enter — davam)", Record{{"size", 15}, {"weight", "bold"}}, 0, "left"},
        {"12,50 ₼", Record{{"size", 20}, {"weight", "bold"}}, 0, "left"},
        {"İki\nsətir", Record{{"size", 11}}, 0, "left"},
        {long_name, Record{{"size", 13}}, 90, "center"},
        {long_name, Record{{"size", 13}, {"slant", "italic"}}, 90, "right"},
    };
    tk({"canvas", ".measure"});
    for (const auto& c : cases)
        for (double scaling : {1.0, 1.5}) {
            const std::string f = tk_font(font_spec(c.font), scaling);
            const std::string item = tk({".measure", "create", "text", 0, 0, "-anchor", "nw", "-text",
                                         c.text, "-font", f, "-width", c.wrap, "-justify", c.justify});
            const auto box = split_list(tk({".measure", "bbox", item}));
            ASSERT_EQ(box.size(), 4u);
            const auto [w, h] = canvas_text_size(c.text, f, c.wrap, c.justify);
            EXPECT_EQ(w, std::stoi(box[2]) - std::stoi(box[0])) << c.text << " at " << scaling;
            EXPECT_EQ(h, std::stoi(box[3]) - std::stoi(box[1])) << c.text << " at " << scaling;
        }
    EXPECT_EQ(canvas_text_size("", tk_font(font_spec(bold)), 0, "center"),
              (std::pair<int, int>{0, 0}));
    tk({"destroy", ".measure"});
}

// The widget's own handlers (its size, hover and click) do not live among the bindings
// screens give it: replacing or removing those leaves the widget working.
TEST_F(ThemedDrawing, ScreenBindingsLeaveTheWidgetsOwnHandlers) {
    int clicks = 0, entered = 0;
    auto* b = root->make<Button>(
        Record{{"text", "Ödə"}, {"fg_color", "#2563eb"}, {"hover_color", "#1d4ed8"}},
        [&] { ++clicks; });
    b->pack();
    auto* l = root->make<Label>(Record{{"text", "Cəmi"}, {"fg_color", "#dddddd"}});
    l->pack(Record{{"fill", "x"}});
    b->bind("<Enter>", [&](const Event&) {
        ++entered;
        return Flow::Go;
    });
    b->bind("<ButtonRelease-1>", [](const Event&) { return Flow::Go; });
    l->unbind("<Configure>");
    settle();
    tk({"event", "generate", b->path(), "<Enter>", "-x", 5, "-y", 5});
    EXPECT_TRUE(b->hovered());
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(pixel(b->path(), b->width() / 2, 2), "#1d4ed8");
    tk({"event", "generate", b->path(), "<ButtonRelease-1>", "-x", 5, "-y", 5});
    EXPECT_EQ(clicks, 1);
    tk({"event", "generate", b->path(), "<ButtonRelease-1>", "-x", -3, "-y", 5});  // dragged off
    EXPECT_EQ(clicks, 1);
    tk({"event", "generate", b->path(), "<Leave>"});
    EXPECT_FALSE(b->hovered());

    root->geometry("520x300");
    settle();
    const int w = l->width();
    ASSERT_GT(w, 400);
    EXPECT_EQ(split_list(tk({l->path(), "bbox", "shape"}))[2], std::to_string(w));
    EXPECT_EQ(Tk::get().errors_reported(), 0);
}

// A click whose command ends the button (a dialog's close button, a rebuilt panel) leaves
// nothing behind that still runs.
TEST_F(ThemedDrawing, AButtonMayEndInItsOwnClick) {
    Button* b = nullptr;
    b = root->make<Button>(Record{{"text", "Bağla"}}, [&] { b->destroy(); });
    b->pack();
    settle();
    const std::string path = b->path();
    tk({"event", "generate", path, "<ButtonRelease-1>", "-x", 4, "-y", 4});
    settle();
    EXPECT_EQ(tk({"winfo", "exists", path}), "0");
    EXPECT_EQ(Tk::get().errors_reported(), 0);
}

// The placeholder hides while the field has the focus and comes back when it leaves; a
// press on the field's canvas puts the focus into the field. While it shows, the empty
// field above it is a pixel wide, still mapped, so that Tab and focus reach it.
TEST_F(ThemedDrawing, AnEntryFollowsTheFocusOfItsField) {
    auto* e = root->make<Entry>(Record{{"placeholder_text", "Barkod"}});
    auto* other = root->make<Entry>();
    e->pack();
    other->pack();
    settle();
    ASSERT_TRUE(e->placeholder_showing());
    const std::string item = e->placeholder_item();
    ASSERT_FALSE(item.empty());
    auto state = [&] { return tk({e->path(), "itemcget", item, "-state"}); };  // "" shows
    EXPECT_EQ(tk({e->path(), "itemcget", item, "-text"}), "Barkod");
    EXPECT_NE(state(), "hidden");
    EXPECT_EQ(tk({"winfo", "width", e->entry_path()}), "1");
    EXPECT_EQ(tk({"winfo", "ismapped", e->entry_path()}), "1");
    tk({"focus", "-force", "."});
    tk({"event", "generate", e->path(), "<Button-1>", "-x", 2, "-y", 2});
    settle();
    EXPECT_EQ(tk({"focus"}), e->entry_path());
    EXPECT_FALSE(e->placeholder_showing());
    EXPECT_EQ(state(), "hidden");
    EXPECT_GT(std::stoi(tk({"winfo", "width", e->entry_path()})), 100);
    app::loop::give_focus(other->entry_path());
    settle();
    EXPECT_TRUE(e->placeholder_showing());
    EXPECT_NE(state(), "hidden");
    EXPECT_EQ(tk({"winfo", "width", e->entry_path()}), "1");
    // Text put in from elsewhere takes the placeholder away and the field its width.
    e->insert("end", "4760001");
    settle();
    EXPECT_EQ(state(), "hidden");
    EXPECT_GT(std::stoi(tk({"winfo", "width", e->entry_path()})), 100);
    EXPECT_EQ(e->get(), "4760001");
}

}  // namespace varokan::ui::testing
