/*
 * Builds the dark first-run form in one of two layouts and stores what is typed into it. The mode
 * picks the layout; each layout creates its SetupForm through new_form, registers the entries with
 * add_field and only then hands over the error line, an order that matters because set_error_line
 * wires just the entries registered so far. Enter in a field and the button both lead to save,
 * which shows the store's refusal or calls the host's saved callback. The form's path stays in a
 * window attribute, from which shown_setup_form finds the form again.
 */
#include "app/screens/setup/setup_screen.h"

#include "app/edition.h"
#include "app/kits/form_keys.h"
#include "app/lifecycle/start_focus.h"
#include "app/look/colors.h"
#include "app/look/restaurant_palette.h"
#include "store/editions.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/theme.h"

namespace varokan::app {

namespace {

// Both members are bare pointers, so the text behind them must outlive the struct. Literals do; a
// hint held in a string needs that string kept alive beside it.
struct FieldText {
    const char* caption;
    const char* placeholder;
};

// The toolkit reads a two-element pady as the space above and the space below, so pad_y(10, 4)
// leaves 10 above the widget and 4 under it.
Record pad_y(int above, int below) { return Record::array({above, below}); }

// The weight key is added only for bold: font(15) gives just a size, font(30, true) a size and a
// weight.
Record font(int size, bool bold = false) {
    Record f{{"size", size}};
    if (bold) f["weight"] = "bold";
    return f;
}

// Both forms are dark whatever look the user chose: the host empties the window into the
// form's background and the form stands in the middle of it.
SetupForm* new_form(AppContext& ctx, const SetupHost& host, const std::string& bg,
                    const Record& options) {
    // Clearing comes first because it also hands back the window that the form is made in.
    ui::Widget& window = host.clear_window(bg);
    auto* form = window.make<SetupForm>(ctx, host, options);
    form->place(Record{{"relx", 0.5}, {"rely", 0.5}, {"anchor", "center"}});
    // A path is stored rather than a pointer, so the window holds no address of a form that may
    // since have ended.
    window.attrs()["first_screen"] = form->path();
    return form;
}

// The restaurant's form: a brand line, a serif heading and three captioned fields on the
// bare dark window, all aligned on their left.
SetupForm* restaurant_form(AppContext& ctx, const SetupHost& host) {
    using namespace restaurant;
    // Fixing the second argument here keeps the palette lookups below on one variant, whatever
    // look is stored.
    auto dark = [](const char* key) { return pal(key, true); };
    SetupForm* form =
        new_form(ctx, host, dark("bg"), Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    const Record west{{"anchor", "w"}};

    form->make<ui::Label>(
            Record{{"text", "●  Varokan · Restoran"}, {"font", F(13)}, {"text_color", ACCENT}})
        ->pack(west);
    form
        ->make<ui::Label>(Record{
            {"text", "Restoranınızı tanıyaq"}, {"font", S(36)}, {"text_color", dark("text")}})
        ->pack(Record{{"anchor", "w"}, {"pady", pad_y(10, 4)}});
    form->make<ui::Label>(Record{{"text", "Bu məlumatlar çekdə və giriş ekranında görünəcək."},
                                 {"font", F(14)},
                                 {"text_color", dark("muted")}})
        ->pack(Record{{"anchor", "w"}, {"pady", pad_y(0, 24)}});

    // Rows are matched to KEYS() by position, so both lists must keep the same order and length.
    // Swapping two rows here alone would save the address under business_phone.
    const FieldText texts[] = {{"RESTORANIN ADI", "məs. Dadlı Ocaq"},
                               {"ÜNVAN", "məs. Bakı, Nizami küç. 12"},
                               {"TELEFON", "məs. +994 50 123 45 67"}};
    for (size_t i = 0; i < SetupForm::KEYS().size(); ++i) {
        form
            ->make<ui::Label>(Record{
                {"text", texts[i].caption}, {"font", F(11, "bold")}, {"text_color", dark("muted")}})
            ->pack(west);
        auto* entry = form->make<ui::Entry>(Record{{"placeholder_text", texts[i].placeholder},
                                                   {"width", 400},
                                                   {"height", 44},
                                                   {"corner_radius", 8},
                                                   {"font", F(15)},
                                                   {"fg_color", dark("surface")},
                                                   {"border_width", 1},
                                                   {"border_color", dark("line")},
                                                   {"text_color", dark("text")},
                                                   {"placeholder_text_color", dark("muted")}});
        entry->pack(Record{{"anchor", "w"}, {"pady", pad_y(4, 14)}});
        form->add_field(SetupForm::KEYS()[i], entry);
    }

    auto* error =
        form->make<ui::Label>(Record{{"text", ""}, {"font", F(12)}, {"text_color", BRICK}});
    error->pack(west);
    form->set_error_line(error);
    // The button is a child of the form, so the captured pointer stays good for as long as the
    // button can be pressed.
    form->make<ui::Button>(Record{{"text", "Davam et   →"},
                                  {"width", 400},
                                  {"height", 46},
                                  {"corner_radius", 8},
                                  {"font", F(15, "bold")},
                                  {"fg_color", ACCENT},
                                  {"hover_color", ACCENT_HOVER},
                                  {"text_color", "#FFFFFF"}},
                           [form] { form->save(); })
        ->pack(Record{{"anchor", "w"}, {"pady", pad_y(8, 0)}});
    return form;
}

// The retail card: product name, edition, welcome and three fields on a fixed card in
// the middle of the bare dark window.
SetupForm* retail_card(AppContext& ctx, const SetupHost& host) {
    SetupForm* card = new_form(ctx, host, COLOR_BG_DARK,
                               Record{{"width", 440}, {"height", 520}, {"corner_radius", 16}});
    // Without this the packed children would resize the frame to fit themselves, and the 440 by
    // 520 asked for above would be lost.
    card->pack_propagate(false);

    card->make<ui::Label>(
            Record{{"text", "Varokan"}, {"font", font(30, true)}, {"text_color", COLOR_EMERALD}})
        ->pack(Record{{"pady", pad_y(28, 0)}});
    // A mode that has no entry in APP_TITLES is shown by its own name instead of a title.
    auto title = APP_TITLES.find(ctx.mode());
    card->make<ui::Label>(Record{{"text", title == APP_TITLES.end() ? ctx.mode() : title->second},
                                 {"font", font(15)}})
        ->pack();
    card
        ->make<ui::Label>(Record{
            {"text", "Xoş gəlmisiniz! Başlamaq üçün biznesinizin\nməlumatlarını daxil edin."},
            {"font", font(13)},
            {"text_color", COLOR_TEXT_MUTED_DARK}})
        ->pack(Record{{"pady", 12}});

    // The hint is kept in a local because texts holds only its c_str(), which must stay valid
    // until the last entry has been made.
    const std::string name_hint = ctx.edition().SETUP_NAME_HINT;
    // The index ties each row to its key here too: texts[1], the address row, goes with KEYS()[1],
    // business_address.
    const FieldText texts[] = {{"Biznesin adı *", name_hint.c_str()},
                               {"Ünvan", "məs. Bakı, Nizami küç. 5"},
                               {"Telefon", "məs. +994 50 123 45 67"}};
    for (size_t i = 0; i < SetupForm::KEYS().size(); ++i) {
        card->make<ui::Label>(Record{{"text", texts[i].caption},
                                     {"font", font(12)},
                                     {"text_color", COLOR_TEXT_MUTED_DARK},
                                     {"anchor", "w"}})
            ->pack(Record{{"fill", "x"}, {"padx", 50}, {"pady", pad_y(6, 2)}});
        auto* entry = card->make<ui::Entry>(Record{{"placeholder_text", texts[i].placeholder},
                                                   {"width", 340},
                                                   {"height", 38},
                                                   {"corner_radius", 10}});
        entry->pack();
        card->add_field(SetupForm::KEYS()[i], entry);
    }

    auto* error =
        card->make<ui::Label>(Record{{"text", ""}, {"font", font(12)}, {"text_color", COLOR_RED}});
    error->pack(Record{{"pady", pad_y(8, 0)}});
    card->set_error_line(error);
    card->make<ui::Button>(Record{{"text", "Davam et"},
                                  {"width", 340},
                                  {"height", 44},
                                  {"corner_radius", 12},
                                  {"font", font(14, true)},
                                  {"fg_color", COLOR_EMERALD},
                                  {"hover_color", COLOR_EMERALD_HOVER}},
                           [card] { card->save(); })
        ->pack(Record{{"pady", pad_y(8, 0)}});
    return card;
}

}  // namespace

// The list is built on the first call and then shared by the layouts, which create the fields in
// this order, and by save, which reads them back by the same keys.
const Texts& SetupForm::KEYS() {
    static const Texts keys = {"business_name", "business_address", "business_phone"};
    return keys;
}

// The form keeps its own copy of the host's callbacks but only a reference to the context, which
// must therefore outlive it.
SetupForm::SetupForm(ui::Widget* parent, AppContext& ctx, SetupHost host, const Record& options)
    : ui::Frame(parent, options), ctx_(ctx), host_(std::move(host)) {}

// Entries are borrowed, not owned. Adding a key twice makes the later entry the one that save
// reads.
void SetupForm::add_field(const std::string& key, ui::Entry* entry) {
    fields_[key] = entry;
    // The handler touches nothing of the form once save returns, as a successful save may already
    // have ended it; Break stops further handling of the key press.
    entry->bind("<Return>", [this](const ui::Event&) {
        save();
        return ui::Flow::Break;
    });
}

// Must run before the first save, which writes a refusal through error_ without checking it for
// null.
void SetupForm::set_error_line(ui::Label* label) {
    error_ = label;
    std::vector<ui::Entry*> entries;
    for (const auto& [key, entry] : fields_) entries.push_back(entry);
    _clear_error_on_edit(entries, label);
}

ui::Entry* SetupForm::field(const std::string& key) const {
    auto hit = fields_.find(key);
    return hit == fields_.end() ? nullptr : hit->second;
}

// Gathers the texts by key without judging them; accepting or refusing is left to the store. A key
// without an entry is left out of the record, while a field left blank is still sent, as an empty
// text.
void SetupForm::save() {
    Record data = Record::object();
    for (const std::string& key : KEYS())
        if (const ui::Entry* entry = field(key)) data[key] = entry->get();
    if (const std::optional<std::string> refusal = ctx_.shop_store()->save_settings(data)) {
        error_->configure(Record{{"text", *refusal}});
        return;
    }
    // Calling host_.saved in place would run a function object that is destroyed along with the
    // form while it is still executing; the local copy survives until the call returns.
    const std::function<void()> saved = host_.saved;  // the form ends inside the call
    saved();                                          // nothing of this form may be touched after
}

// Gives null when no path was recorded, and also when the path leads to no widget or to one of
// another type, since the cast yields null for both.
SetupForm* shown_setup_form(ui::Widget& root) {
    const Record& path = root.attrs().value("first_screen", Record());
    if (!path.is_string()) return nullptr;
    return dynamic_cast<SetupForm*>(ui::find_widget(root, path.get<std::string>()));
}

// Every mode other than "restoran" gets the retail card. Both layouts add business_name from
// KEYS(), so the entry to focus exists by the time it is asked for.
void SetupScreen::show_setup() {
    SetupForm* form =
        ctx_.mode() == "restoran" ? restaurant_form(ctx_, host_) : retail_card(ctx_, host_);
    focus_at_start(form->field("business_name"));
}

}  // namespace varokan::app
