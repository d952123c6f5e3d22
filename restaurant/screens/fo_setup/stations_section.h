// The section "Hazırlanma yerləri və printerlər" of the setup page: one row per preparation
// station (its name, its printer, a test print and removal), rows added and removed on
// screen, and "Yadda saxla", which stores the whole list. Rows changed here exist only on
// screen until a save succeeds; a row saved for the first time takes the id the store gave
// it, so saving again keeps that station's id.
//
// Window thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "store/record.h"

namespace varokan::ui {
class Entry;
class Label;
class OptionMenu;
class Widget;
}  // namespace varokan::ui

namespace varokan::restaurant::fs {

class FoSetupHost;

// The printer menus' first entry: the receipt printer, stored as the empty printer.
extern const char* const RECEIPT_PRINTER;

// The printer menu of a station whose printer is `printer` (empty: the receipt printer):
// the receipt printer, the installed printers, and last a printer no longer installed.
Texts printer_choices(const Texts& installed, const std::string& printer);

class StationsSection : public std::enable_shared_from_this<StationsSection> {
  public:
    struct Row {
        Record id;  // the station's id; null for a row not saved yet
        ui::Entry* name = nullptr;
        ui::OptionMenu* printer = nullptr;
        ui::Widget* frame = nullptr;
    };

    // Appends the section to `parent` with a row per stored station.
    static std::shared_ptr<StationsSection> build(FoSetupHost& host, ui::Widget* parent);
    StationsSection(FoSetupHost& host) : host_(host) {}

    // A row at the bottom for `station` ({id, name, printer}, any of them missing).
    std::shared_ptr<Row> add_row(const Record& station);
    // "+ Hazırlanma yeri": an empty row with the receipt printer, its name field focused.
    void add();
    // "✕": the row leaves the screen at once; nothing is stored until a save.
    void remove(std::shared_ptr<Row> row);
    // "Test": prints a test ticket of the row as it shows now on the row's printer.
    void test(std::shared_ptr<Row> row);
    // "Yadda saxla": stores the rows in screen order; a refusal shows in the message line.
    void save();

    std::vector<std::shared_ptr<Row>> rows;
    ui::Widget* rows_area = nullptr;
    ui::Label* msg = nullptr;
    ui::Label* no_direct_note = nullptr;  // only without direct printing

  private:
    void build_in(ui::Widget* parent);
    // The row's printer as stored: empty for the receipt printer.
    static std::string chosen_printer(const Row& row);
    void say(const std::string& text, const std::string& color);

    FoSetupHost& host_;
    Texts printers_;
};

}  // namespace varokan::restaurant::fs
