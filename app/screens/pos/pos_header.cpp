// The header of the sale screen: the till's name, the sub line with the cashier and the
// shift, the clock, the scan message and the scan and search entry.
#include "app/look.h"
#include "app/screens/pos/sale_till.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/variable.h"

namespace varokan::app {

void SaleTill::_pos_build_header(ui::Frame* container, const PosGrid& grid, const std::string&) {
    PosPage& p = *page_;
    Look& look = ctx_.look();
    auto* head = container->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    head->grid(Record{{"row", grid.top_row},
                      {"column", grid.c0},
                      {"columnspan", grid.ncol - grid.c0},
                      {"sticky", "ew"},
                      {"pady", Record::array({0, 8})}});
    head->make<ui::Label>(Record{{"text", host_.terminal_name()},
                                 {"font", Record{{"size", 18}, {"weight", "bold"}}},
                                 {"text_color", look._text()}})
        ->pack(Record{{"side", "left"}});
    p.pos_sub = head->make<ui::Label>(Record{{"text", ""}, {"text_color", look._muted()}});
    p.pos_sub->pack(Record{{"side", "left"}, {"padx", 10}});
    p.pos_clock = head->make<ui::Label>(Record{{"text", ""}, {"text_color", look._muted()}});
    p.pos_clock->pack(Record{{"side", "right"}});
    p.scan_msg = head->make<ui::Label>(Record{{"text", ""}, {"text_color", look._muted()}});
    p.scan_msg->pack(Record{{"side", "right"}, {"padx", 10}});
    p.search_var = std::make_unique<ui::Variable>("");
    p.search_entry = head->make<ui::Entry>(Record{{"textvariable", p.search_var->name()},
                                                  {"placeholder_text", "Barkod və ya ad..."},
                                                  {"height", 40}});
    p.search_entry->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}, {"padx", 10}});
    p.search_entry->bind("<Return>", [this](const ui::Event&) {
        _on_search_enter();
        return ui::Flow::Break;
    });
    p.search_entry->bind("<KP_Enter>", [this](const ui::Event&) {
        _on_search_enter();
        return ui::Flow::Break;
    });
    p.search_entry->bind("<KeyRelease>", [this](const ui::Event& e) {
        _on_search_key(e);
        return ui::Flow::Go;
    });
    _pos_sub_refresh();
    _pos_clock_tick();
}

}  // namespace varokan::app
