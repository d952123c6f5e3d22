// A bare window for the cash-desk designs: the settings page's window with its look in the
// light or dark appearance, a context whose look is that one and whose dashboard memory the
// test fills with today's returns, a private data folder (this computer's network file), and
// helpers that read what was drawn.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/screen_memory.h"
#include "store/editions.h"
#include "tests/app/fake_context.h"
#include "tests/app/settings_page.h"
#include "tests/store/store_fixture.h"
#include "ui/label.h"

namespace varokan::app::kit_testing {

class CashDeskPage : public SettingsPage {
  protected:
    void SetUp() override {
        set_data_dir(dir.path().string());
        SettingsPage::SetUp();
        ctx.other_look = &look;
        fresh_holder();
    }
    // A fresh window in `mode` with an empty holder frame packed across it.
    void open(const std::string& mode) {
        open_window(mode);
        fresh_holder();
    }
    void fresh_holder() {
        holder = body->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
        holder->grid(Record{{"row", 0}, {"column", 0}, {"columnspan", 2}, {"sticky", "nsew"}});
        body->rowconfigure(0, Record{{"weight", 1}});
    }
    void returns(const Record& count_by_terminal) {
        ctx.memory().dash.page.today_returns = Record{{"count_by_terminal", count_by_terminal}};
    }

    // The texts of the labels under `w`, depth first.
    static std::vector<std::string> texts(ui::Widget* w) {
        std::vector<std::string> out;
        for (const auto& c : w->children()) {
            if (dynamic_cast<ui::Label*>(c.get())) out.push_back(text_of(c->cget("text")));
            for (const std::string& t : texts(c.get())) out.push_back(t);
        }
        return out;
    }
    static bool has(ui::Widget* w, const std::string& text) {
        const auto all = texts(w);
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    // The first label under `w` showing `text`; null when none does.
    static ui::Label* label(ui::Widget* w, const std::string& text) {
        for (const auto& c : w->children()) {
            auto* l = dynamic_cast<ui::Label*>(c.get());
            if (l && text_of(l->cget("text")) == text) return l;
            if (ui::Label* found = label(c.get(), text)) return found;
        }
        return nullptr;
    }
    static std::string color_of(ui::Widget* w) { return text_of(w->cget("text_color")); }
    static std::string fill_of(ui::Widget* w) { return text_of(w->cget("fg_color")); }
    // The font size and weight of a label: ("size", bold).
    static std::pair<int, bool> font_of(ui::Widget* w) {
        const Record f = w->cget("font");
        return {static_cast<int>(number_of(member(f, "size"))),
                text_of(member(f, "weight")) == "bold"};
    }
    static ui::Widget* child(ui::Widget* w, std::size_t i) { return w->children().at(i).get(); }
    // Whether `a` lies left of `b` on the screen.
    static bool left_of(ui::Widget* a, ui::Widget* b) {
        return a->root_x() + a->width() <= b->root_x();
    }
    // The grid cell of `w` in its master: {row, column}.
    std::pair<int, int> cell_of(ui::Widget* w) {
        const std::string info = tk({"grid", "info", w->path()});
        auto value = [&](const std::string& key) {
            const auto at = info.find("-" + key + " ");
            return at == std::string::npos ? -1 : std::stoi(info.substr(at + key.size() + 2));
        };
        return {value("row"), value("column")};
    }

    varokan::testing::TempDir dir;
    varokan::testing::FakeContext ctx;
    ui::Frame* holder = nullptr;
};

}  // namespace varokan::app::kit_testing
