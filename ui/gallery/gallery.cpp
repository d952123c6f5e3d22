/*
 * Builds a demonstration page of themed widgets inside a given parent. build_gallery makes a
 * transparent page frame, draws a badge picture in code and calls one function for each of the
 * four cards. Each of those gets a titled frame from card() and packs its own sample widgets below
 * the title. The page lays its cards out with grid, while a card lays out its content with pack.
 */
#include "ui/gallery/gallery.h"

#include <cmath>

#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/combo_box.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/images.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/progress_bar.h"
#include "ui/radio_button.h"
#include "ui/scrollable_frame.h"
#include "ui/segmented_button.h"
#include "ui/switch.h"
#include "ui/textbox.h"
#include "ui/theme.h"

namespace varokan::ui {

namespace {

Record bold(int size) { return Record{{"size", size}, {"weight", "bold"}}; }

// The returned card already sits in the parent's grid and holds its title. Callers must use pack
// inside it, because Tk refuses to mix grid and pack among the children of one container.
Frame* card(Widget* parent, const std::string& title, int row, int column) {
    auto* f = parent->make<Frame>(Record{{"corner_radius", 14}, {"border_width", 1}});
    f->grid(
        Record{{"row", row}, {"column", column}, {"padx", 10}, {"pady", 10}, {"sticky", "nsew"}});
    // Packed before anything the caller adds, so the title stays on top.
    f->make<Label>(Record{{"text", title}, {"font", bold(14)}})
        ->pack(Record{{"anchor", "w"}, {"padx", 14}, {"pady", Record::array({10, 4})}});
    return f;
}

// A round badge drawn at twice its size and shown at half, as the menu icons are.
ThemedImage badge() {
    const int n = 48;
    Pixels px(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Measured from the pixel's centre, hence the 0.5, to the middle of the square, so the
            // disc comes out symmetric.
            const double d = std::hypot(x + 0.5 - n / 2.0, y + 0.5 - n / 2.0);
            unsigned char* p = &px.rgba[(static_cast<size_t>(y) * n + x) * 4];
            p[0] = 0x16, p[1] = 0xa3, p[2] = 0x4a;
            // Opacity falls from 255 to 0 across the last pixel inside the radius of 24, which
            // smooths the edge: d = 23 gives 255, d = 23.5 gives 127, and d = 24 or more gives 0.
            p[3] = static_cast<unsigned char>(std::clamp((n / 2.0 - d) * 255.0, 0.0, 255.0));
        }
    // Passing the same pixels twice marks the image as one picture for both modes, so one Tk photo
    // serves both.
    return ThemedImage::from_pixels(px, px, 24, 24);
}

void buttons_card(Widget* page, const ThemedImage& icon) {
    auto* f = card(page, "Düymələr", 0, 0);
    auto pad = Record{{"padx", 14}, {"pady", 4}, {"anchor", "w"}};
    f->make<Button>(
         Record{{"text", "💳 Ödə  ₼ 12.50"}, {"height", 38}, {"corner_radius", 10}})
        ->pack(pad);
    // With a transparent fill the text lies on the card's own surface, so it gets a dark and a
    // light colour instead of one fixed value.
    f->make<Button>(Record{{"text", "Ləğv et"},
                           {"fg_color", "transparent"},
                           {"border_width", 2},
                           {"text_color", Record::array({"#1f2328", "#e3e5e8"})},
                           {"corner_radius", 10}})
        ->pack(pad);
    // The photos are chosen for the scaling of the window that holds the card, so the card must
    // exist before the option is asked for.
    f->make<Button>(
         Record{{"text", "Şəkilli"}, {"image", icon.option_for(*f)}, {"compound", "left"}})
        ->pack(pad);
    f->make<Button>(Record{{"text", "Bağlıdır"}, {"state", "disabled"}})->pack(pad);
    f->make<Label>(Record{{"text", "Aktiv"},
                          {"fg_color", "#2563eb"},
                          {"text_color", "#ffffff"},
                          {"corner_radius", 12},
                          {"height", 24},
                          {"padx", 8}})
        ->pack(Record{{"padx", 14}, {"pady", Record::array({4, 12})}, {"anchor", "w"}});
}

void inputs_card(Widget* page) {
    auto* f = card(page, "Sahələr", 0, 1);
    auto pad = Record{{"padx", 14}, {"pady", 4}, {"anchor", "w"}};
    f->make<Entry>(Record{{"placeholder_text", "🔍 Məhsul axtar"},
                          {"width", 240},
                          {"height", 34},
                          {"corner_radius", 17}})
        ->pack(pad);
    auto* secret = f->make<Entry>(Record{{"show", "•"}, {"width", 240}});
    secret->insert("0", "1234");
    secret->pack(pad);
    f->make<OptionMenu>(
         Record{{"values", Record::array({"Nəğd", "Kart", "Nisyə"})}, {"width", 240}})
        ->pack(pad);
    f->make<ComboBox>(
         Record{{"values", Record::array({"Bakı", "Gəncə", "Sumqayıt"})}, {"width", 240}})
        ->pack(pad);
    auto* text = f->make<Textbox>(Record{{"width", 240}, {"height", 70}, {"wrap", "word"}});
    text->insert("1.0", "Qeyd: çay, şəkər və ğ ı ö ü ç ə hərfləri [1] {2} $3");
    text->pack(Record{{"padx", 14}, {"pady", Record::array({4, 12})}, {"anchor", "w"}});
}

void toggles_card(Widget* page) {
    auto* f = card(page, "Seçimlər", 1, 0);
    auto pad = Record{{"padx", 14}, {"pady", 4}, {"anchor", "w"}};
    f->make<SegmentedButton>(
         Record{{"values", Record::array({"Bu gün", "Həftə", "Ay"})}, {"width", 260}})
        ->pack(pad);
    auto* on = f->make<Switch>(Record{{"text", "Bonus aktivdir"}});
    on->select();
    on->pack(pad);
    f->make<Switch>(Record{{"text", "Nisyə satış"}})->pack(pad);
    auto* check = f->make<CheckBox>(Record{{"text", "Çek çap edilsin"}});
    check->select();
    check->pack(pad);
    auto* group = f->make<RadioButton>(Record{{"text", "Kassa 1"}, {"value", "1"}});
    group->select();
    group->pack(pad);
    // Sharing the first button's variable joins the two into one group; the differing values tell
    // which one is chosen.
    f->make<RadioButton>(
         Record{{"text", "Kassa 2"}, {"value", "2"}, {"variable", group->variable()}})
        ->pack(pad);
    auto* bar = f->make<ProgressBar>(Record{{"width", 260}, {"height", 8}});
    bar->set(0.62);
    bar->pack(Record{{"padx", 14}, {"pady", Record::array({8, 14})}, {"anchor", "w"}});
}

void list_card(Widget* page) {
    auto* f = card(page, "Sürüşən siyahı", 1, 1);
    auto* list =
        f->make<ScrollableFrame>(Record{{"width", 260}, {"height", 170}, {"corner_radius", 10}});
    list->pack(
        Record{{"padx", 14}, {"pady", Record::array({4, 14})}, {"fill", "both"}, {"expand", true}});
    // Thirty rows are far more than 170 logical pixels can show, so the list has to scroll. Row 30
    // reads 90.00, three times its number.
    for (int i = 1; i <= 30; ++i)
        list->make<Label>(Record{{"text", std::to_string(i) + ". Məhsul — " +
                                              std::to_string(i * 3) + ".00 ₼"},
                                 {"anchor", "w"}})
            ->pack(Record{{"fill", "x"}, {"padx", 8}});
}

}  // namespace

void build_gallery(Widget* parent) {
    auto* page = parent->make<Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    page->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 10}, {"pady", 10}});
    // Equal weights split spare width evenly between the two columns. Rows get no weight, so spare
    // height is not given to the cards.
    page->columnconfigure(0, Record{{"weight", 1}});
    page->columnconfigure(1, Record{{"weight", 1}});
    static ThemedImage icon;  // the picture lives as long as the program shows it
    // The button receives photo names only, not a handle. If the last handle ended with this call,
    // its State would delete the photos while the button still shows them.
    icon = badge();
    buttons_card(page, icon);
    inputs_card(page);
    toggles_card(page);
    list_card(page);
}

}  // namespace varokan::ui
