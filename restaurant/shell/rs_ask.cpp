// The restaurant's one-line question dialog, the window's dialogs' question with quick
// answers: a caption, an entry, optional quick choices and the confirm and cancel buttons,
// on the restaurant dialog frame.
#include <memory>

#include "restaurant/zidezizadev.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::restaurant {

std::optional<std::string> ZidezizaDev::_rs_ask_window(const std::string& title,
                                                       const std::string& label,
                                                       const std::string& initial,
                                                       const Texts& quick, bool secret) {
    const RsAskDialog outer = _rs_ask_dlg;  // a question asked from another one's caller
    RsDialog d = _rs_dialog(title);
    RsWidgets w = widgets();
    d.body
        ->make<ui::Label>(Record{{"text", label},
                                 {"font", F(14)},
                                 {"text_color", _text()},
                                 {"wraplength", 400},
                                 {"justify", "left"},
                                 {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}, {"pady", Record::array({0, 10})}});
    ui::Entry* entry =
        w._entry(d.body, initial, 400, secret ? Record{{"show", "•"}} : Record::object());
    entry->pack(Record{{"anchor", "w"}});

    auto answer = std::make_shared<std::optional<std::string>>();
    ui::Toplevel* win = d.win;
    auto ok = [win, entry, answer] {
        *answer = trim_ascii(entry->get());
        win->destroy();
    };
    RsAskDialog dlg{win, entry, nullptr, nullptr};
    if (!quick.empty()) {
        auto* block = d.body->make<ui::Frame>(Record{{"fg_color", "transparent"}});
        block->pack(Record{{"anchor", "w"}, {"pady", Record::array({10, 0})}});
        dlg.quick = block;
        for (size_t i = 0; i < quick.size(); ++i) {
            const std::string choice = quick[i];
            // As narrow as its text allows: a pill per choice, four to a row.
            auto* b = block->make<ui::Button>(Record{{"text", choice},
                                                     {"width", 10},
                                                     {"height", 32},
                                                     {"corner_radius", 16},
                                                     {"font", F(12)},
                                                     {"fg_color", _raise()},
                                                     {"hover_color", _border()},
                                                     {"text_color", _text()}},
                                              [entry, choice, ok] {
                                                  entry->erase("0", "end");
                                                  entry->insert("0", choice);
                                                  ok();
                                              });
            b->grid(Record{{"row", static_cast<int>(i / 4)},
                           {"column", static_cast<int>(i % 4)},
                           {"sticky", "w"},
                           {"padx", Record::array({0, 6})},
                           {"pady", 3}});
        }
    }
    auto* bar = d.body->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    bar->pack(Record{{"fill", "x"}, {"pady", Record::array({16, 0})}});
    dlg.ok = w._accent_btn(bar, "Təsdiqlə", ok, Record{{"width", 140}});
    dlg.ok->pack(Record{{"side", "left"}});
    w._ghost_btn(
         bar, "Ləğv", [win] { win->destroy(); }, "", Record{{"width", 90}})
        ->pack(Record{{"side", "right"}});
    // Enter confirms from the entry; on the buttons it keeps its usual meaning.
    for (const char* key : {"<Return>", "<KP_Enter>"})
        entry->bind(key, [ok](const ui::Event&) {
            ok();
            return ui::Flow::Break;
        });
    _rs_ask_dlg = dlg;
    _rs_dialog_show(win, d.card, 460);
    win->after(120, [entry] {
        if (!entry->exists()) return;
        entry->focus();
        ui::Tk::get().call({entry->entry_path(), "select", "range", "0", "end"});
    });
    win->wait_window();
    _rs_ask_dlg = outer;
    return *answer;
}

}  // namespace varokan::restaurant
