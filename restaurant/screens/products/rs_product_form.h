// The product form of the catalogue's editor panel: the header (name, kind and category),
// the scrolling body with its sections (name, kind, category and unit, price and cost,
// stock and barcode, the front-office menu), the error line under them and the footer
// with its buttons and the confirmation label; and what the built form does: the kind
// switch, the margin line, the category suggestions, the Enter order and the save.
//
// The rules that need no window (which sections a kind shows, the margin line, the
// category suggestions, the record sent to the store) are free functions here.
//
// Window thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/record.h"

namespace varokan::ui {
class Label;
class SegmentedButton;
class Switch;
class Widget;
}  // namespace varokan::ui

namespace varokan::restaurant {

class RsProductsScreen;

// The form's input fields in form order.
const Texts& rsp_fields();
// The units a kind offers, its default first.
Texts rsp_units(const std::string& kind);
// The sections each kind shows, in form order.
Texts rsp_visible(const std::string& kind);
// The section a field stands in.
std::string rsp_section_of(const std::string& field);
// A stored number in full, as short as reads back to the same value (123.4567 stays
// "123.4567", 2 is "2"); "" for none.
std::string full_number(const Record& v);
// A number typed in a form ("2,5" and "2.5" alike, blanks around it allowed, blank is 0);
// none when it does not read.
std::optional<double> read_number(const std::string& text);

// The margin line under the prices: its text, and its colour ("" keeps the last one).
struct RspMargin {
    std::string text;
    std::string color;
};
// For a sellable kind with a price and a cost above 0: "Maya payı (food cost): <fc>%   ·
// qazanc <price − cost>", brick above 40 %, ochre above 32 %, else sage (the unrounded
// share decides); an empty line otherwise, also when either text is no number.
RspMargin rsp_margin(const std::string& kind, const std::string& price, const std::string& cost);

// The suggestions of the category field for `q` (trimmed, lower case) out of `cats`: all
// of them for an empty `q`, else those starting with it, then those holding it elsewhere,
// each in `cats` order; each item a record of `label` and `cat`.
std::vector<Record> rsp_cat_items(const Texts& cats, const std::string& q);

// The station id of the first station of `smap` (id → name, in order) named `name`; the
// first station's id when none is.
std::string rsp_station_id(const Record& smap, const std::string& name);

// What the form shows, read for the record the store takes.
struct RspFormValues {
    std::string kind;                          // the chosen kind key
    std::map<std::string, std::string> texts;  // the fields' texts by key
    bool cost_enabled = true;                  // the cost field takes input
    std::string station;                       // the station id chosen
    bool menu = true;                          // "Front office menyusunda göstər"
};
// The product record of a save: name, kind, category, unit (trimmed; the kind's first when
// blank), station and menu always; price only for sellable kinds, cost only while its field
// takes input, minimum stock and barcode only for stocked kinds; an empty number is 0. The
// texts go as typed: the store trims, reads and refuses.
Record rsp_record(const RspFormValues& v);

// One built form: its state and the operations its widgets call. Each build of the form
// makes its own; the widgets' callbacks hold it weakly.
class RspForm : public std::enable_shared_from_this<RspForm> {
  public:
    RspForm(RsProductsScreen& screen, Record p, std::optional<std::string> pid);

    Record p;                                     // the product, or a new one's preset
    std::optional<std::string> pid;               // none: a new product
    std::map<std::string, ui::Widget*> f;         // the input fields by key (the unit of an
                                                  // existing product a read-only entry)
    std::map<std::string, ui::Widget*> sections;  // the section containers by key
    ui::SegmentedButton* kind_var = nullptr;      // the kind selector (group titles)
    ui::Widget* station_var = nullptr;            // the station selector
    ui::Switch* menu_var = nullptr;               // "Front office menyusunda göstər"
    ui::Label* margin = nullptr;
    ui::Label* cost_note = nullptr;
    ui::Label* err = nullptr;
    ui::Widget* body = nullptr;      // the scrolling body of the sections
    Record smap = Record::object();  // station id → name, read once

    // A transparent container in `body` kept under `key`; not shown.
    ui::Widget* section(ui::Widget* body, const std::string& key);
    // The chosen kind's sections shown (then the error line), its units offered, the price
    // and cost fields enabled by kind, the cost note, the margin line.
    void on_kind();
    void update_margin();
    std::vector<Record> cat_items(const std::string& q);
    void cat_pick(const Record& item);
    // The fields Enter visits now: those the kind shows that take input, in order.
    Texts chain() const;
    // Sends the form to the store; a refusal stands in the error line, a success opens the
    // next form (a new product's successor, or the stored product again).
    void save();

    std::string kind() const;  // the chosen kind key
    std::string text(const std::string& key) const;
    bool enabled(const std::string& key) const;
    // The record a save sends now.
    Record record() const;

  private:
    void set_enabled(const std::string& key, bool on);
    void refused(const std::string& message);
    void cost_rule(const std::string& k);
    void saved_new(const Record& data);
    void saved_existing(const std::string& id);

    RsProductsScreen& screen_;
};

}  // namespace varokan::restaurant
