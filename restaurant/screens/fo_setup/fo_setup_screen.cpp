/*
 * Builds the setup page through the host interface: a title button, then two columns whose
 * sections are made and drawn one after another. The screen owns the host and passes the sections
 * a reference to it, so the host is declared before them and destroyed after them. The factory at
 * the end hands the same hall choice to each page it makes.
 */
#include "restaurant/screens/fo_setup/fo_setup_screen.h"

#include "app/screens/placeholder/placeholder_screen.h"
#include "restaurant/screens/fo_setup/hall_editor.h"
#include "restaurant/screens/fo_setup/rules_section.h"
#include "restaurant/screens/fo_setup/staff_list.h"
#include "restaurant/screens/fo_setup/stations_section.h"
#include "restaurant/screens/fo_setup/window_host.h"
#include "restaurant/store/staff_session.h"
#include "restaurant/zidezizadev.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/option_records.h"

namespace varokan::restaurant::fs {

namespace {

}  // namespace

FoSetupScreen::FoSetupScreen(app::AppContext& ctx, std::unique_ptr<FoSetupHost> host,
                             std::shared_ptr<HallChoice> choice)
    : Screen(ctx), host_(std::move(host)), choice_(std::move(choice)) {}

// Defined here because deleting the unique_ptr's section needs its full class, which the header
// only declares.
FoSetupScreen::~FoSetupScreen() = default;

// The parent goes unused, since the host's page() empties the content area and builds there
// itself.
void FoSetupScreen::build(ui::Widget*) { show_fo_setup(); }

void FoSetupScreen::show_fo_setup() {
    const RsPage page =
        host_->page("Front office", "Zallar və stollar, işçilər və PIN kodları, qaydalar", true);
    FoSetupHost* host = host_.get();
    host_->widgets()
        ._accent_btn(
            page.actions, "Front office-ə keç  →", [host] { host->navigate("frontoffice"); },
            Record{{"width", 190}})
        ->pack(Record{{"side", "left"}});

    // Two columns whose widths keep the ratio 3 : 2 whatever they hold.
    auto* columns = page.page->make<ui::Frame>(TRANSPARENT);
    columns->pack(Record{{"fill", "x"}});
    columns->columnconfigure(0, Record{{"weight", 3}, {"uniform", "setup"}});
    columns->columnconfigure(1, Record{{"weight", 2}, {"uniform", "setup"}});
    auto* left = columns->make<ui::Frame>(TRANSPARENT);
    left->grid(
        Record{{"row", 0}, {"column", 0}, {"sticky", "new"}, {"padx", Record::array({0, 12})}});
    auto* right = columns->make<ui::Frame>(TRANSPARENT);
    right->grid(
        Record{{"row", 0}, {"column", 1}, {"sticky", "new"}, {"padx", Record::array({12, 0})}});

    RsWidgets w = host_->widgets();
    halls_ = std::make_shared<HallEditor>(
        *host_,
        w._section(left, "Zallar və stollar",
                   "Stola klikləyin — adını, yer sayını və növünü dəyişin"),
        choice_);
    // Drawing has to wait until make_shared has returned: it calls weak_from_this, which is still
    // empty inside the constructor, and the buttons would then do nothing.
    halls_->_fs_draw_halls();
    staff_ = std::make_shared<StaffList>(
        *host_, w._section(right, "Heyət",
                           "Hər işçi Front office-ə öz " + std::to_string(RS_PIN_LEN) +
                               " rəqəmli PIN kodu ilə girir"));
    staff_->_fs_draw_staff();
    rules_ = std::make_unique<RulesSection>(*host_, right);
    stations_ = StationsSection::build(*host_, right);
}

app::ScreenFactory fo_setup_factory() {
    // Made once for each factory; the lambda's copy of the pointer keeps it alive while no page is
    // open.
    auto choice = std::make_shared<HallChoice>();
    return [choice](app::AppContext& ctx) -> std::unique_ptr<app::Screen> {
        auto* window = dynamic_cast<ZidezizaDev*>(&ctx);
        if (!window) return std::make_unique<app::PlaceholderScreen>(ctx, "fo_setup");
        return std::make_unique<FoSetupScreen>(ctx, window_host(*window), choice);
    };
}

}  // namespace varokan::restaurant::fs
