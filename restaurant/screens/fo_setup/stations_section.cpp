/*
 * Edits the list of preparation stations and the printer of each, and prints a test slip on
 * request. The rows vector and the widgets in it are the working copy: adding, removing and typing
 * change only the screen until save() sends the whole list to the store. After a successful save
 * the stored ids are written back into the rows, so that the next save updates the same stations.
 * Test prints and saves both report through the one message line. Button callbacks hold the
 * section and the rows weakly.
 */
#include "restaurant/screens/fo_setup/stations_section.h"

#include <algorithm>

#include "app/look/look.h"
#include "restaurant/front_office/store_refusal.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/screens/fo_setup/fo_setup_host.h"
#include "restaurant/shell/rs_enter_chain.h"
#include "restaurant/store/restoran_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/option_records.h"

namespace varokan::restaurant::fs {

// Doubles as the menu's first entry and as the marker for "no printer of its own":
// chosen_printer() turns it back into an empty string.
const char* const RECEIPT_PRINTER = "Çek printeri";

namespace {

const char* const NOTE =
    "Məhsul kartında \"Hazırlanır\" buradan seçilir; göndəriləndə hər yerin çeki öz printerinə "
    "gedir";
const char* const NO_DIRECT =
    "Printerlərə birbaşa çap üçün sistemin çap xidməti (CUPS) lazımdır — bu kompüterdə "
    "işləmir. Printerləri sistemin printer parametrlərində qurun.";

// The narrowest the name and the printer of a row become: a row fits the right column of
// the page at the narrowest window, and the printer's choice takes what is left over.
constexpr int NAME_WIDTH = 100;
constexpr int PRINTER_WIDTH = 90;

}  // namespace

// With A and B installed, a station set to C gets "Çek printeri", A, B, C; one set to A, or to
// nothing, gets only the first three.
Texts printer_choices(const Texts& installed, const std::string& printer) {
    Texts out{RECEIPT_PRINTER};
    out.insert(out.end(), installed.begin(), installed.end());
    // A stored printer that is no longer installed stays in the menu; without it the row could not
    // offer the station's own setting.
    if (!printer.empty() &&
        std::find(installed.begin(), installed.end(), printer) == installed.end())
        out.push_back(printer);
    return out;
}

std::shared_ptr<StationsSection> StationsSection::build(FoSetupHost& host, ui::Widget* parent) {
    // Building is a separate step after make_shared because build_in() takes weak references to
    // this object; inside the constructor they would be empty and the buttons would do nothing.
    auto s = std::make_shared<StationsSection>(host);
    s->build_in(parent);
    return s;
}

void StationsSection::build_in(ui::Widget* parent) {
    const app::Look& look = host_.look();
    RsWidgets w = host_.widgets();
    ui::Widget* body = w._section(parent, "Hazırlanma yerləri və printerlər", NOTE);
    // Read once per build. Rows added later use the same list, so a printer installed meanwhile
    // shows up only after the section is built again.
    printers_ = host_.printers();
    // The rows have a frame of their own, so a row added later still lands above the buttons
    // packed below.
    rows_area = body->make<ui::Frame>(TRANSPARENT);
    rows_area->pack(Record{{"fill", "x"}});
    msg = body->make<ui::Label>(Record{{"text", ""},
                                       {"font", F(12)},
                                       {"text_color", SAGE},
                                       {"anchor", "w"},
                                       {"justify", "left"},
                                       {"wraplength", 420}});
    wrap_to_width(body, msg);
    // Rows follow the store's order, and save() sends them back in the order of the rows vector.
    for (const Record& station : host_.rs().rs_stations()) add_row(station);
    auto* bar = body->make<ui::Frame>(TRANSPARENT);
    bar->pack(Record{{"fill", "x"}, {"pady", pad(10, 0)}});
    std::weak_ptr<StationsSection> weak = weak_from_this();
    w._ghost_btn(
         bar, "+ Hazırlanma yeri",
         [weak] {
             if (auto self = weak.lock()) self->add();
         },
         "", Record{{"width", 150}})
        ->pack(Record{{"side", "left"}});
    w._accent_btn(
         bar, "Yadda saxla",
         [weak] {
             if (auto self = weak.lock()) self->save();
         },
         Record{{"width", 130}})
        ->pack(Record{{"side", "right"}});
    // Packed only now, after the button bar, so that the message appears beneath the buttons.
    msg->pack(Record{{"anchor", "w"}, {"pady", pad(6, 0)}});
    if (!host_.direct_printing()) {
        no_direct_note = body->make<ui::Label>(Record{{"text", NO_DIRECT},
                                                      {"font", F(11)},
                                                      {"text_color", look._muted()},
                                                      {"anchor", "w"},
                                                      {"justify", "left"},
                                                      {"wraplength", 420}});
        wrap_to_width(body, no_direct_note);
        no_direct_note->pack(Record{{"anchor", "w"}, {"pady", pad(4, 0)}});
    }
}

// Serves stored stations and new ones alike: add() passes a record with just an empty name, which
// leaves the id null and the printer on the receipt printer.
std::shared_ptr<StationsSection::Row> StationsSection::add_row(const Record& station) {
    const app::Look& look = host_.look();
    RsWidgets w = host_.widgets();
    auto row = std::make_shared<Row>();
    const std::string id = text_of(member(station, "id"));
    // Null marks a station the store has not numbered yet; save() fills the id in later.
    row->id = id.empty() ? Record(nullptr) : Record(id);
    row->frame = rows_area->make<ui::Frame>(TRANSPARENT);
    row->frame->pack(Record{{"fill", "x"}, {"pady", 3}});
    row->name = w._entry(row->frame, member(station, "name"), NAME_WIDTH,
                         Record{{"placeholder_text", "məs. Pizza"}});
    row->name->pack(Record{{"side", "left"}});
    const std::string printer = text_of(member(station, "printer"));
    row->printer = row->frame->make<ui::OptionMenu>(
        Record{{"values", Record(printer_choices(printers_, printer))},
               {"height", 36},
               {"corner_radius", 8},
               {"font", F(12)},
               {"width", PRINTER_WIDTH}});
    // An empty printer is shown as RECEIPT_PRINTER, the reverse of what chosen_printer() does on
    // reading.
    row->printer->set(printer.empty() ? std::string(RECEIPT_PRINTER) : printer);
    row->printer->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}, {"padx", 6}});
    std::weak_ptr<StationsSection> weak = weak_from_this();
    // The rows vector is the lasting owner of a row. A strong capture here would keep a removed
    // row alive for as long as its buttons' callbacks exist.
    std::weak_ptr<Row> weak_row = row;
    row->frame
        ->make<ui::Button>(Record{{"text", "Test"},
                                  {"width", 44},
                                  {"height", 36},
                                  {"corner_radius", 8},
                                  {"font", F(12)},
                                  {"fg_color", "transparent"},
                                  {"border_width", 1},
                                  {"border_color", look._border()},
                                  {"hover_color", host_.raise()},
                                  {"text_color", look._text()}},
                           [weak, weak_row] {
                               auto self = weak.lock();
                               auto r = weak_row.lock();
                               if (self && r) self->test(r);
                           })
        ->pack(Record{{"side", "left"}});
    row->frame
        ->make<ui::Button>(Record{{"text", "✕"},
                                  {"width", 36},
                                  {"height", 36},
                                  {"corner_radius", 8},
                                  {"font", F(13)},
                                  {"fg_color", "transparent"},
                                  {"hover_color", host_.raise()},
                                  {"text_color", BRICK}},
                           [weak, weak_row] {
                               auto self = weak.lock();
                               // This lock holds the row through remove(), which drops it from the
                               // vector before destroying its frame.
                               auto r = weak_row.lock();
                               if (self && r) self->remove(r);
                           })
        ->pack(Record{{"side", "left"}, {"padx", Record::array({4, 0})}});
    rows.push_back(row);
    return row;
}

// The new row exists only on screen until save(); the cursor goes to its name, ready for typing.
void StationsSection::add() { focus_selected(add_row(Record{{"name", ""}})->name); }

// Taken by value so that the row outlives its erasure from the vector, as its frame is still
// needed on the next line. The store learns of the removal only at the next save, when the row is
// absent from the list.
void StationsSection::remove(std::shared_ptr<Row> row) {
    rows.erase(std::remove(rows.begin(), rows.end(), row), rows.end());
    row->frame->destroy();
}

std::string StationsSection::chosen_printer(const Row& row) {
    const std::string chosen = row.printer->get();
    return chosen == RECEIPT_PRINTER ? std::string() : chosen;
}

void StationsSection::say(const std::string& text, const std::string& color) {
    msg->configure(Record{{"text", text}, {"text_color", color}});
}

// Uses the name and printer now on screen, saved or not, so a choice can be tried before it is
// stored.
void StationsSection::test(std::shared_ptr<Row> row) {
    const std::string name = row->name->get();
    // One column short of the receipt's width: 42 columns give a rule of 41 signs. The floor at 0
    // matters because a negative width cast to size_t would ask for an enormous string.
    const int width = std::max(host_.receipt_cols() - 1, 0);
    const std::vector<devices::EscposLine> lines = {
        {az_upper(name.empty() ? std::string("TEST") : name), "CBHW"},
        {"Test çeki", "C"},
        {std::string(static_cast<size_t>(width), '='), ""}};
    // The print path has told the user of a failure in its own box; the line only repeats
    // the outcome, so a failed test never reads as sent.
    if (host_.print(lines, "test", chosen_printer(*row)))
        say("✓ " + name + " — test göndərildi", SAGE);
    else
        say("✗ " + name + " — test göndərilmədi", BRICK);
}

void StationsSection::save() {
    // All rows go out, blank ones too, with a null id for the new ones.
    Record items = Record::array();
    for (const auto& row : rows)
        items.push_back(
            Record{{"id", row->id}, {"name", row->name->get()}, {"printer", chosen_printer(*row)}});
    // Declared outside the lambda, which fills it by reference; the ids are needed after the call.
    Records saved;
    const std::optional<std::string> refusal =
        fo::store_refusal([&] { saved = host_.rs().rs_save_stations(items); });
    // A refusal returns before any id is changed, so the rows keep their input and can be
    // corrected and saved again.
    if (refusal) {
        say("✗ " + *refusal, BRICK);
        return;
    }
    // The store leaves blank rows out and keeps the others in order: each named row takes
    // the id it was stored under, so a second save keeps a new station's id.
    size_t next = 0;
    // For rows "Bar", "" and "Pizza" the store returns two records: "Bar" takes the first, the
    // blank row is skipped without advancing next, and "Pizza" takes the second.
    for (const auto& row : rows) {
        // The test for blank has to agree with the store's, or later rows would take a neighbour's
        // id. The bound keeps the index inside saved if fewer records come back than there are
        // named rows.
        if (trim(row->name->get()).empty() || next >= saved.size()) continue;
        row->id = saved[next++]["id"];
    }
    say("✓ Yadda saxlanıldı", SAGE);
}

}  // namespace varokan::restaurant::fs
