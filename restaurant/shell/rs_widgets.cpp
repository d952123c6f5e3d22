/*
 * Builds the restaurant's widgets from the fonts and colours of `look_`, and keeps their text and
 * layout fitting as widths change. A screen normally starts with `page_in`, fills the returned
 * page with `_section` cards, and puts captions, entries, buttons and figures into the body frame
 * a card returns; `soon_in` fills a page with placeholder text instead. Entries and buttons pass
 * their fixed settings and the caller's extras through `with_more` before the widget is made.
 * Resizing is handled in `<Configure>` handlers that hold plain widget pointers, so the widgets
 * they capture must live as long as the binding.
 */
#include "restaurant/shell/rs_widgets.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "app/fixed_tables/tables.h"
#include "restaurant/restaurant_look.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/option_records.h"

namespace varokan::restaurant {

namespace {

// The widest a section's note runs before it wraps.
constexpr int NOTE_WRAP = 460;

// `fixed` with the caller's further settings added; a fixed setting repeated among them
// is the caller's error, except those in `may_replace`.
Record with_more(Record fixed, const Record& more, const Texts& may_replace = {}) {
    // `fixed` is taken by value, so the merge changes a copy and the caller's record stays as it
    // was.
    for (auto it = more.begin(); it != more.end(); ++it) {
        // For example, a `height` of 30 replaces the 38 of a button, which lists `height` as
        // replaceable, but throws for an entry, which lists nothing. A key that is not among the
        // fixed settings is simply added.
        if (fixed.contains(it.key()) && !app::contains(may_replace, it.key()))
            throw std::invalid_argument("Parametr iki dəfə verilib: " + it.key());
        fixed[it.key()] = it.value();
    }
    return fixed;
}

// The text form of an entry's starting value; "" for none and for an empty text.
std::string value_text(const Record& value) {
    // Null has to be caught before `dump()`, which would turn it into the word "null" and show
    // that in the field.
    if (value.is_null()) return "";
    // A string is taken as it is, because `dump()` would put it in quotes. Other values take their
    // JSON form, so the number 5 becomes "5" and true becomes "true".
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}

}  // namespace

ui::Label* RsWidgets::_label(ui::Widget* parent, const std::string& text) const {
    return parent->make<ui::Label>(Record{{"text", az_upper(text)},
                                          {"font", F(11, "bold")},
                                          {"text_color", look_._muted()},
                                          {"anchor", "w"}});
}

ui::Entry* RsWidgets::_entry(ui::Widget* parent, const Record& value, std::optional<int> width,
                             const Record& more) const {
    Record fixed{{"height", 38},
                 {"corner_radius", 8},
                 {"font", F(14)},
                 {"fg_color", look_._bg()},
                 {"border_color", look_._border()},
                 {"border_width", 1},
                 {"text_color", look_._text()}};
    // The width joins the fixed settings before the merge, so giving it both here and in `more`
    // throws. With no width, or 0, `more` may still carry one.
    if (width && *width != 0) fixed["width"] = *width;
    auto* entry = parent->make<ui::Entry>(with_more(fixed, more));
    const std::string text = value_text(value);
    // The text goes in at index 0 of the new, still empty field. Nothing is inserted for an empty
    // text, so the field is left untouched.
    if (!text.empty()) entry->insert("0", text);
    return entry;
}

ui::Button* RsWidgets::_accent_btn(ui::Widget* parent, const std::string& text,
                                   ui::Callback command, const Record& more) const {
    const Record fixed{
        {"height", 38},       {"font", F(13, "bold")},       {"corner_radius", 8},
        {"fg_color", ACCENT}, {"hover_color", ACCENT_HOVER}, {"text_color", "#FFFFFF"},
        {"text", text}};
    // Only height and font may be replaced. `text` is among the fixed settings too, so a second
    // text or another fill colour in `more` throws before the button is made.
    return parent->make<ui::Button>(with_more(fixed, more, {"height", "font"}), std::move(command));
}

ui::Button* RsWidgets::_ghost_btn(ui::Widget* parent, const std::string& text, ui::Callback command,
                                  const std::string& color, const Record& more) const {
    // The border and the hover fill come from the look, while a non-empty `color` changes only the
    // text.
    const Record fixed{{"height", 38},
                       {"font", F(13)},
                       {"corner_radius", 8},
                       {"fg_color", "transparent"},
                       {"border_width", 1},
                       {"border_color", look_._border()},
                       {"hover_color", raise_of(look_)},
                       {"text_color", color.empty() ? look_._text() : color},
                       {"text", text}};
    return parent->make<ui::Button>(with_more(fixed, more, {"height", "font"}), std::move(command));
}

// `color` applies to the figure alone; the caption under it is always muted. Both labels are
// packed inside the block, but the block itself is returned unplaced.
ui::Widget* RsWidgets::_stat(ui::Widget* parent, const std::string& value, const std::string& label,
                             const std::string& color) const {
    auto* block = parent->make<ui::Frame>(TRANSPARENT);
    const Record west{{"anchor", "w"}};
    block
        ->make<ui::Label>(Record{{"text", value},
                                 {"font", N(40)},
                                 {"text_color", color.empty() ? look_._text() : color},
                                 {"anchor", "w"}})
        ->pack(west);
    block
        ->make<ui::Label>(Record{
            {"text", label}, {"font", F(13)}, {"text_color", look_._muted()}, {"anchor", "w"}})
        ->pack(west);
    return block;
}

void wrap_to_width(ui::Widget* area, ui::Label* label, ui::Widget* beside) {
    area->bind(
        "<Configure>",
        [area, label, beside](const ui::Event& e) {
            // The neighbour's requested width is read at each event, so a change in its content
            // counts from the next resize on.
            const int taken = beside ? beside->req_width() : 0;
            // Event and requested widths are in screen pixels, while `wraplength` is given
            // unscaled, hence the division. With a width of 600, a neighbour of 150 and a scaling
            // of 1.5, the label wraps at 300.
            const int room = static_cast<int>((e.width - taken) / area->scaling());
            // The floor of 80 also covers a neighbour wider than the area, where `room` is
            // negative. In Tk a wrap length of 0 or less turns wrapping off.
            label->configure(Record{{"wraplength", std::max(room, 80)}});
            return ui::Flow::Go;
        },
        true);
}

ui::Widget* RsWidgets::_section(ui::Widget* parent, const std::string& title,
                                const std::string& note) const {
    // Unlike the other makers, this one packs its result itself, so `parent` must be a widget
    // whose children are packed, not gridded.
    auto* card =
        parent->make<ui::Frame>(Record{{"fg_color", look_._card()}, {"corner_radius", 12}});
    card->pack(Record{{"fill", "x"}, {"pady", pad(0, 18)}});
    auto* head = card->make<ui::Label>(Record{{"text", title},
                                              {"font", S(20)},
                                              {"text_color", look_._text()},
                                              {"anchor", "w"},
                                              {"justify", "left"}});
    head->pack(Record{{"anchor", "w"}, {"padx", 24}, {"pady", pad(20, 0)}});
    // Stays null when there is no note; the resize handler below captures it and tests it.
    ui::Label* label = nullptr;
    if (!note.empty()) {
        label = card->make<ui::Label>(Record{{"text", note},
                                             {"font", F(12)},
                                             {"text_color", look_._muted()},
                                             {"anchor", "w"},
                                             {"justify", "left"},
                                             {"wraplength", NOTE_WRAP}});
        label->pack(Record{{"anchor", "w"}, {"padx", 24}, {"pady", pad(2, 0)}});
    }
    // The title and the note wrap inside their card, also in a column narrower than they
    // are long. The binding is added to the card's own drawing, which it must not replace,
    // and lives with the card, and the labels as long as the card.
    card->bind(
        "<Configure>",
        [card, head, label](const ui::Event& e) {
            // Takes off the 24 of padding on both sides. A card 600 pixels wide at scaling 1.5
            // gives 400 - 48 = 352 for title and note; one 800 wide at scaling 1 gives the title
            // 752, while the note stops at 460.
            const int room = std::max(static_cast<int>(e.width / card->scaling()) - 2 * 24, 120);
            head->configure(Record{{"wraplength", room}});
            if (label) label->configure(Record{{"wraplength", std::min(room, NOTE_WRAP)}});
            return ui::Flow::Go;
        },
        true);
    // The caller's widgets go into this inner frame, so they share the card's side padding and may
    // use their own layout manager there.
    auto* body = card->make<ui::Frame>(TRANSPARENT);
    body->pack(Record{{"fill", "x"}, {"padx", 24}, {"pady", pad(14, 22)}});
    return body;
}

RsPage RsWidgets::page_in(ui::Widget* content, const std::string& title,
                          const std::string& subtitle, bool scroll) const {
    // The cast gives both branches of the conditional one pointer type. The rest of the function
    // treats a scrolling and a plain page alike.
    ui::Widget* page =
        scroll ? static_cast<ui::Widget*>(content->make<ui::ScrollableFrame>(TRANSPARENT))
               : content->make<ui::Frame>(TRANSPARENT);
    // The page takes the cell at row 0, column 0 of `content` and sticks to all four sides, so it
    // grows only as far as that cell is given room.
    page->grid(
        Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}, {"padx", 40}, {"pady", pad(28, 24)}});
    auto* head = page->make<ui::Frame>(TRANSPARENT);
    head->pack(Record{{"fill", "x"}, {"pady", pad(0, 22)}});
    auto* left = head->make<ui::Frame>(TRANSPARENT);
    left->pack(Record{{"side", "left"}});
    left
        ->make<ui::Label>(Record{
            {"text", title}, {"font", S(32)}, {"text_color", look_._text()}, {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}});
    if (!subtitle.empty()) {
        left->make<ui::Label>(Record{{"text", subtitle},
                                     {"font", F(13)},
                                     {"text_color", look_._muted()},
                                     {"anchor", "w"}})
            ->pack(Record{{"anchor", "w"}, {"pady", pad(2, 0)}});
    }
    // The frame is made even if the page has no buttons, and is returned empty for the caller to
    // fill.
    auto* actions = head->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"height", 1}});
    actions->pack(Record{{"side", "right"}, {"anchor", "s"}});
    // Called once both frames are packed side by side, which is the state the handler assumes at
    // its start.
    wrap_actions_when_narrow(head, left, actions);
    return {page, actions};
}

void RsWidgets::wrap_actions_when_narrow(ui::Widget* head, ui::Widget* left, ui::Widget* actions) {
    // A narrow window cannot hold the title and a wide action bar side by side: the bar
    // then goes under the title instead of being cut at the window's edge.
    auto below = std::make_shared<bool>(false);
    // `below` remembers the current arrangement between events. It sits behind a shared pointer
    // because the lambda holds it by copy and cannot change its own captures.
    head->bind(
        "<Configure>",
        [head, left, actions, below](const ui::Event&) {
            // Requested widths are compared, not actual ones, so buttons added after `page_in`
            // returned are counted. A title of 300 and a bar of 400 need 724 with the gap, so a
            // header 700 wide puts the bar below.
            const bool narrow = left->req_width() + actions->req_width() + 24 > head->width();
            // Repacking happens only when the arrangement flips. Repacking changes the header's
            // height and so can raise `<Configure>` again; this test ends that round.
            if (narrow == *below) return ui::Flow::Go;
            *below = narrow;
            // The title keeps its place in the packing order, so the bar follows it.
            left->pack(Record{{"side", narrow ? "top" : "left"}, {"anchor", "w"}});
            // Tk keeps earlier pack options that are not named again, so both branches spell out
            // side, anchor and `pady`; without the 0, the bar would keep its upper gap of 14 after
            // moving back to the right.
            if (narrow)
                actions->pack(Record{{"side", "top"}, {"anchor", "w"}, {"pady", pad(14, 0)}});
            else
                actions->pack(Record{{"side", "right"}, {"anchor", "s"}, {"pady", 0}});
            return ui::Flow::Go;
        },
        true);
}

void RsWidgets::soon_in(ui::Widget* page, const Texts& points, const std::string& stage) const {
    auto* block = page->make<ui::Frame>(TRANSPARENT);
    block->pack(Record{{"anchor", "w"}, {"pady", pad(20, 0)}});
    block
        ->make<ui::Label>(
            Record{{"text", "Mərhələ " + stage}, {"font", F(12, "bold")}, {"text_color", ACCENT}})
        ->pack(Record{{"anchor", "w"}});
    block
        ->make<ui::Label>(
            Record{{"text", "Bu bölmə hazırlanır"}, {"font", S(22)}, {"text_color", look_._text()}})
        ->pack(Record{{"anchor", "w"}, {"pady", pad(6, 14)}});
    // Every point gets a row frame of its own, so dash and text sit side by side while the rows
    // stack. With no points, only the stage line and the heading appear.
    for (const std::string& point : points) {
        auto* row = block->make<ui::Frame>(TRANSPARENT);
        row->pack(Record{{"anchor", "w"}, {"pady", pad(3, 3)}});
        row->make<ui::Label>(Record{{"text", "—"}, {"font", F(14)}, {"text_color", ACCENT}})
            ->pack(Record{{"side", "left"}, {"padx", pad(0, 10)}});
        row->make<ui::Label>(
               Record{{"text", point}, {"font", F(14)}, {"text_color", look_._muted()}})
            ->pack(Record{{"side", "left"}});
    }
}

}  // namespace varokan::restaurant
