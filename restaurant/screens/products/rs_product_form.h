// The product form of the catalogue's editor panel: the header (name, kind and category),
// the scrolling body with its sections (name, kind, category and unit, price and cost,
// stock and barcode, the front-office menu) and the footer with its buttons and the
// confirmation label. Which sections a kind shows is decided here once per kind.
//
// Window thread only.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "store/record.h"

namespace varokan::ui {
class Label;
class SegmentedButton;
class Switch;
class Widget;
}  // namespace varokan::ui

namespace varokan::restaurant {

// The sections each kind shows, in form order.
Texts rsp_visible(const std::string& kind);
// The section a field stands in.
std::string rsp_section_of(const std::string& field);
// A stored number in full, as short as reads back to the same value (123.4567 stays
// "123.4567", 2 is "2"); "" for none.
std::string full_number(const Record& v);

// What the form's operations share.
struct RspForm {
    std::optional<std::string> pid;   // none: a new product
    std::map<std::string, ui::Widget*> f;         // the input fields by key
    std::map<std::string, ui::Widget*> sections;  // the section containers by key
    ui::SegmentedButton* kind_var = nullptr;      // the kind selector (group titles)
    ui::Widget* station_var = nullptr;            // the station selector
    ui::Switch* menu_var = nullptr;               // "Front office menyusunda göstər"
    ui::Label* margin = nullptr;
    ui::Label* cost_note = nullptr;
    ui::Label* err = nullptr;
    Record smap = Record::object();               // station key → name
};

// The fields Enter walks through now: the form's fields in form order whose section the
// chosen kind shows.
Texts rsp_enter_order(const RspForm& form);
// The form's values as the store takes them; none, with `error` set, for a number that
// does not read.
std::optional<Record> rsp_form_data(const RspForm& form, std::string& error);
// A number typed in a form ("2,5" and "2.5" alike; blank is 0); none when it does not read.
std::optional<double> read_number(const std::string& text);

}  // namespace varokan::restaurant
