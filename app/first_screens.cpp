// First-run setup until its own screen is built: a card that names the edition and what
// comes next, so that start-up and closing can be used and tested end to end.
#include "app/app.h"
#include "store/editions.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

void standin_card(App& window, const std::string& headline, const std::string& line) {
    auto* card = window.make<ui::Frame>(Record{{"corner_radius", 16}, {"border_width", 1},
                                               {"width", 420}, {"height", 220}});
    card->place(Record{{"relx", 0.5}, {"rely", 0.5}, {"anchor", "center"}});
    card->pack_propagate(false);
    auto title = APP_TITLES.find(window.mode());
    card->make<ui::Label>(Record{{"text", "Varokan " + (title == APP_TITLES.end() ? window.mode() : title->second)},
                                 {"font", Record{{"size", 22}, {"weight", "bold"}}}})
        ->pack(Record{{"pady", Record::array({40, 6})}});
    card->make<ui::Label>(Record{{"text", headline}, {"font", Record{{"size", 14}}}})
        ->pack(Record{{"pady", 4}});
    card->make<ui::Label>(Record{{"text", line}, {"wraplength", 360}})->pack(Record{{"pady", 4}});
    window.attrs()["first_screen"] = card->path();
}

}  // namespace

void App::show_setup() {
    standin_card(*this, "İlk quraşdırma", "Biznesin adı və əsas məlumatlar daxil edilməlidir.");
}

}  // namespace varokan::app
