/*
 * Fills the card's controls from the stored settings and turns them back into a settings record on
 * save. The constructor reads the settings once; from then on the switch, menu and entries hold
 * their own values, while the chosen folder is kept in folder_ because its label shows just a
 * caption. Picking a folder changes the card alone. Saving collects the values, writes them and
 * then has the till open or close the display, in that order.
 */
#include "app/screens/customer_display/display_card.h"

#include <exception>
#include <filesystem>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/cards.h"
#include "app/kits/settings_kit.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/customer_display/display_settings.h"
#include "app/screens/customer_display/slides.h"
#include "app/screens/pos/font_spec.h"
#include "app/till_port.h"
#include "store/editions.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/switch.h"

namespace varokan::app {

namespace {

// A path that ends in a separator has an empty last component, so the loop steps up until a name
// appears: "ads/" becomes "ads". A root is its own parent; the last test ends the loop there and
// the result is empty.
std::string last_component(const std::string& folder) {
    std::filesystem::path p(folder);
    while (!p.empty() && p.filename().empty() && p.has_parent_path() && p.parent_path() != p)
        p = p.parent_path();
    return p.filename().string();
}

std::string folder_caption(const std::string& folder) {
    const std::string name = last_component(folder);
    return name.empty() ? "seçilməyib" : name;
}

}  // namespace

// The button callbacks capture this, so the card must stay at its address for as long as its
// buttons can be pressed.
CustomerDisplayCard::CustomerDisplayCard(AppContext& ctx, SettingsPageKit& kit, ui::Widget* body,
                                         int row, int col)
    : ctx_(ctx) {
    const Record cfg = cdisp::read_settings(data_dir());
    folder_ = cdisp::advert_folder(cfg);
    Look& look = ctx_.look();
    SettingsCard* card =
        kit._s_card(body, row, col, "🖥  Müştəri ekranı",
                    "İkinci monitorda alıcı səbəti, cəmi və mağazanın reklam şəkillərini görür. "
                    "Ayarlar yalnız bu kompüterə aiddir.",
                    2);

    SettingsRow* r = kit._s_row(card, "Müştəri ekranı açılsın", "proqram açılanda özü açılır");
    on_var_ = std::make_unique<ui::Variable>(cdisp::display_on(cfg) ? "1" : "0");
    on_switch = kit._s_switch(r, on_var_->name());

    r = kit._s_row(card, "Harada", "ikinci monitor tapılmasa — ayrıca pəncərə");
    Record labels = Record::array();
    for (const cdisp::Placement& p : cdisp::placements()) labels.push_back(p.label);
    where_menu = r->make<ui::OptionMenu>(Record{{"values", labels}, {"width", 170}});
    where_menu->set(cdisp::placement_label(cfg.value("where", Record())));
    where_menu->pack(Record{{"side", "right"}});

    r = kit._s_row(card, "Reklam şəkilləri",
                   "qovluqdakı JPG / PNG növbə ilə göstərilir (məs. aksiyalar)");
    ui::Button* folder_button = _btn2(
        look, r, "📁  Seç", [this] { pick(); }, 34, 90);
    folder_button->pack(Record{{"side", "right"}});
    folder_label = r->make<ui::Label>(Record{
        {"text", folder_caption(folder_)}, {"text_color", look._muted()}, {"font", font_spec(12)}});
    folder_label->pack(Record{{"side", "right"}, {"padx", 8}});

    r = kit._s_row(card, "Şəkil neçə saniyə qalsın");
    // A number is shown as its text and a stored string as it is; any other type leaves the entry
    // empty, which a save counts as 6.
    const Record secs = cfg.value("secs", Record(6));
    secs_entry =
        kit._s_entry(r, 60, secs.is_string() ? secs : Record(secs.is_number() ? secs.dump() : ""),
                     "", "", "center");

    r = kit._s_row(card, "Salam yazısı", "səbət boş olanda");
    const Record welcome = cfg.value("welcome", Record(""));
    welcome_entry = kit._s_entry(r, 220, welcome.is_string() ? welcome : Record(""));

    r = kit._s_row(card, "Yoxla", "ekran açılır — kassada mal vurun, səbət görünəcək");
    // Packing to the right fills from the edge inwards, so the row reads close, test, save from
    // left to right.
    save_button = _btn2(
        look, r, "Yadda saxla", [this] { save(false); }, 34, 120, COLOR_EMERALD);
    save_button->pack(Record{{"side", "right"}});
    test_button = _btn2(
        look, r, "Aç / yoxla", [this] { save(true); }, 34, 110);
    test_button->pack(Record{{"side", "right"}, {"padx", 8}});
    close_button = _btn2(
        look, r, "Bağla", [this] { ctx_.till()._cd_close(); }, 34, 80);
    close_button->pack(Record{{"side", "right"}});

    // The parent window is asked for when the chooser opens, not while the card is being built.
    choose_folder = [this] {
        ui::FileDialog d;
        d.parent = ctx_.content_parent();
        d.title = "Reklam şəkilləri qovluğu";
        return ui::ask_directory(d);
    };
}

void CustomerDisplayCard::pick() {
    // Calling an empty std::function would throw, so a missing chooser counts as a cancel and
    // leaves the folder unchanged.
    const std::string chosen = choose_folder ? choose_folder() : "";
    if (chosen.empty()) return;
    folder_ = chosen;
    folder_label->configure(
        Record{{"text", folder_caption(chosen) + " (" +
                            std::to_string(cdisp::count_pictures(chosen)) + " şəkil)"}});
}

void CustomerDisplayCard::save(bool test) {
    const Record rec = cdisp::card_settings(on_var_->on(), where_menu->get(), folder_,
                                            secs_entry->get(), welcome_entry->get());
    try {
        cdisp::write_settings(data_dir(), rec);
    } catch (const std::exception& e) {
        ctx_.dialogs().error("Müştəri ekranı", std::string("Yadda saxlanmadı: ") + e.what());
    }
    // A test opens the display even with the switch off, yet the record still holds on as false.
    if (truth_of(rec["on"]) || test)
        ctx_.till()._cd_open(test);
    else
        ctx_.till()._cd_close();
}

}  // namespace varokan::app
