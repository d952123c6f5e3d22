#include "restaurant/shell/rs_enter_chain.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "ui/combo_box.h"
#include "ui/entry.h"
#include "ui/widget.h"

namespace varokan::restaurant {

std::string enter_next(const Texts& order, const std::string& key) {
    const auto at = std::find(order.begin(), order.end(), key);
    if (at == order.end() || at + 1 == order.end()) return "";
    return *(at + 1);
}

void focus_selected(ui::Widget* w) {
    try {
        if (auto* entry = dynamic_cast<ui::Entry*>(w)) {
            entry->focus();
            entry->select_all();
            return;
        }
        if (auto* combo = dynamic_cast<ui::ComboBox*>(w)) {
            ui::Tk& tk = ui::Tk::get();
            tk.call({"focus", combo->entry_path()});
            tk.call({combo->entry_path(), "selection", "range", "0", "end"});
            tk.call({combo->entry_path(), "icursor", "end"});
            return;
        }
        w->focus();
    } catch (const std::exception&) {
        // The focus stays where it got; a field that cannot select its text is only focused.
    }
}

void _enter_chain(const EnterFields& fields, EnterOrder order, ui::Callback on_last,
                  const Texts& suggest, SuggestEnter on_suggest) {
    // Each step finds the next field by key at the moment of the press.
    const auto widgets = std::make_shared<EnterFields>(fields);
    for (const auto& [key, widget] : fields) {
        const bool suggests =
            on_suggest && std::find(suggest.begin(), suggest.end(), key) != suggest.end();
        ui::Widget* self = widget;
        const std::string k = key;
        ui::EventCallback step = [=](const ui::Event&) {
            if (suggests) on_suggest(self);
            const std::string next = enter_next(order(), k);
            ui::Widget* target = nullptr;
            for (const auto& [other, w] : *widgets)
                if (!next.empty() && other == next) target = w;
            if (target) {
                focus_selected(target);
            } else {
                const ui::Callback run = on_last;  // the form may end while it runs
                run();
            }
            return ui::Flow::Break;
        };
        for (const char* press : {"<Return>", "<KP_Enter>"}) widget->bind(press, step);
    }
}

void _enter_chain(const std::vector<ui::Entry*>& fields, ui::Callback on_last) {
    EnterFields keyed;
    Texts keys;
    for (size_t i = 0; i < fields.size(); ++i) {
        keys.push_back(std::to_string(i));
        keyed.emplace_back(keys.back(), fields[i]);
    }
    _enter_chain(keyed, [keys] { return keys; }, std::move(on_last));
}

}  // namespace varokan::restaurant
