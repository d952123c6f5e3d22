// The settings-card kit: cards in the page grid, rows with separators and second lines,
// captions, fields, entries, switches, status pills and descriptions that re-wrap to the
// card's width.
#include <gtest/gtest.h>

#include "tests/app/settings_page.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/switch.h"
#include "ui/variable.h"

namespace varokan::app {
namespace {

using loop::settle;
using kit_testing::SettingsPage;

class SettingsKit : public SettingsPage {
  protected:
    std::string grid_opt(ui::Widget* w, const std::string& key) {
        const auto info = ui::split_list(tk({"grid", "info", w->path()}));
        for (size_t i = 0; i + 1 < info.size(); i += 2)
            if (info[i] == key) return info[i + 1];
        return "?";
    }
    // The widgets packed straight into a card, in pack order.
    std::vector<std::string> packed(ui::Widget* card) {
        return ui::split_list(tk({"pack", "slaves", card->path()}));
    }
    ui::Widget* child_at(ui::Widget* parent, const std::string& path) {
        for (const auto& c : parent->children())
            if (c->path() == path) return c.get();
        return nullptr;
    }
    int wrap_of(ui::Widget* label) { return label->cget("wraplength").get<int>(); }
    // Makes the card `w` screen pixels wide, as a narrower or wider page column would.
    void resize_card(ui::Widget* card, int w) {
        tk({"event", "generate", card->path(), "<Configure>", "-width", w, "-height", 200});
    }
    ui::Label* description(SettingsCard* card) {
        for (const auto& c : card->children())
            if (auto* l = dynamic_cast<ui::Label*>(c.get());
                l && l->cget("font").value("size", 0) == 12)
                return l;
        return nullptr;
    }
};

TEST_F(SettingsKit, CardsTakeTheirCellsAndMargins) {
    auto* left = page->_s_card(body, 0, 0, "Biznes məlumatları", "Qəbzdə və hesabatlarda görünür.");
    auto* right = page->_s_card(body, 0, 1, "Görünüş");
    auto* wide = page->_s_card(body, 1, 0, "Qəbz və printerlər", "İki sütunu tutan kart.", 2, 1);
    // The description starts at 320 px a column, until the card is first laid out.
    EXPECT_EQ(wrap_of(description(left)), 320);
    EXPECT_EQ(wrap_of(description(wide)), 640);
    settle();
    struct Case {
        SettingsCard* card;
        std::string row, column, span, padx;
    } cases[] = {
        {left, "0", "0", "1", "0 7"}, {right, "0", "1", "1", "7 0"}, {wide, "1", "0", "2", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(text_of(c.card->path()));
        EXPECT_EQ(grid_opt(c.card, "-row"), c.row);
        EXPECT_EQ(grid_opt(c.card, "-column"), c.column);
        EXPECT_EQ(grid_opt(c.card, "-columnspan"), c.span);
        EXPECT_EQ(grid_opt(c.card, "-padx"), c.padx);
        EXPECT_EQ(grid_opt(c.card, "-pady"), "0 14");
        EXPECT_EQ(grid_opt(c.card, "-sticky"), "nesw");
        EXPECT_EQ(c.card->_vr_rows, 0);
        EXPECT_EQ(c.card->cget("fg_color"), Record(look._card()));
        EXPECT_EQ(c.card->cget("border_color"), Record(look._border()));
    }
    // A card without a description has a 4 px spacer under the title instead (the first
    // slave is the foot spacer, 10 px with the border's line).
    EXPECT_EQ(description(right), nullptr);
    const auto slaves = packed(right);
    ASSERT_EQ(slaves.size(), 3u);
    EXPECT_EQ(child_at(right, slaves[0])->height() + 1, 10);
    EXPECT_EQ(text_of_widget(child_at(right, slaves[1])), "Görünüş");
    EXPECT_EQ(child_at(right, slaves[2])->cget("height"), Record(4));
}

TEST_F(SettingsKit, RowsGetSeparatorsAndSecondLines) {
    auto* card = page->_s_card(body, 0, 0, "Satış qaydaları");
    auto* first = page->_s_row(card, "Mənfi stokla satış");
    auto* second = page->_s_row(card, "Endirim limiti", "Kassir bundan çox endirim edə bilməz");
    auto* third = page->_s_row(card, "Qəbz çapı");
    settle();
    EXPECT_EQ(card->_vr_rows, 3);
    EXPECT_EQ(first->_vr_sub, nullptr);
    ASSERT_NE(second->_vr_sub, nullptr);
    EXPECT_EQ(text_of_widget(second->_vr_sub), "Kassir bundan çox endirim edə bilməz");
    EXPECT_EQ(second->_vr_sub->cget("text_color"), Record(look._muted()));
    // foot spacer, title, spacer, row 1, line, row 2, line, row 3: no line above the first.
    std::vector<std::string> kinds;
    for (const std::string& p : packed(card)) {
        ui::Widget* w = child_at(card, p);
        if (w == first || w == second || w == third)
            kinds.push_back("row");
        else if (w->cget("height") == Record(1))
            kinds.push_back("line");
        else
            kinds.push_back("other");
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"other", "other", "other", "row", "line", "row",
                                               "line", "row"}));
    // A page that packs its own content may reset the counter: the next row has no line.
    card->_vr_rows = 0;
    page->_s_row(card, "Yeni qrup");
    EXPECT_EQ(packed(card).size(), kinds.size() + 1);
}

TEST_F(SettingsKit, EntriesAndFieldsShowTheirValues) {
    auto* card = page->_s_card(body, 0, 0, "Məhsul forması");
    auto* row = page->_s_row(card, "Endirim %");
    struct EntryCase {
        Record value;
        std::string show, ph, text;
        bool placeholder;
    } entries[] = {
        {0, "", "", "0", false},       {nullptr, "", "0.00", "", true}, {"", "", "0.00", "", true},
        {12.5, "", "", "12.5", false}, {"abc", "", "", "abc", false},   {"", "•", "PIN", "", true},
    };
    for (const EntryCase& c : entries) {
        SCOPED_TRACE(c.value.dump() + " show=" + c.show);
        ui::Entry* e = page->_s_entry(row, 90, c.value, c.show, c.ph, "center");
        settle();
        EXPECT_EQ(e->get(), c.text);
        EXPECT_EQ(e->placeholder_showing(), c.placeholder);
        EXPECT_EQ(tk({e->entry_path(), "cget", "-show"}), c.show);
        EXPECT_EQ(tk({e->entry_path(), "cget", "-justify"}), "center");
        EXPECT_EQ(e->manager(), "pack");
        e->insert("end", "7");
        EXPECT_EQ(tk({e->entry_path(), "get"}), c.text + "7");  // "" shows in the clear
    }
    EXPECT_EQ(page->_s_entry(row, 90, "x", "", "", "left", false)->manager(), "");

    struct FieldCase {
        Record value;
        std::string text;
    } fields[] = {
        {0, ""}, {false, ""}, {nullptr, ""}, {"", ""}, {"Bərəkət Market", "Bərəkət Market"},
        {7, "7"}};
    for (const FieldCase& c : fields) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(page->_s_field(card, "Mağazanın adı", c.value)->get(), c.text);
    }
}

TEST_F(SettingsKit, SwitchesWriteTheirVariableAndRunTheirCommand) {
    auto* card = page->_s_card(body, 0, 0, "Bonus");
    ui::Variable on("0"), dependent("1");
    // Pages write the setting at once or enable a dependent switch: the variable holds
    // the new value when the command runs.
    std::vector<std::string> seen;
    ui::Switch* sw = page->_s_switch(page->_s_row(card, "Bonus sistemi"), on.name(),
                                     [&] { seen.push_back(on.get()); });
    ui::Switch* locked =
        page->_s_switch(page->_s_row(card, "Bonusla ödəniş"), dependent.name(), {}, "disabled");
    settle();
    EXPECT_EQ(sw->cget("fg_color"), Record("#cbd5d0"));
    EXPECT_EQ(sw->cget("progress_color"), Record(COLOR_EMERALD));
    EXPECT_EQ(sw->manager(), "pack");

    click(sw);
    EXPECT_EQ(on.get(), "1");
    click(sw);
    EXPECT_EQ(on.get(), "0");
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "0"}));
    // A write from elsewhere moves the knob but runs no command.
    on.set("1");
    settle();
    EXPECT_TRUE(sw->get());
    EXPECT_EQ(seen.size(), 2u);

    // The disabled switch shows its variable but takes no toggle until the page enables it.
    EXPECT_TRUE(locked->get());
    click(locked);
    EXPECT_EQ(dependent.get(), "1");
    locked->configure(Record{{"state", "normal"}});
    click(locked);
    EXPECT_EQ(dependent.get(), "0");

    open_window("dark");
    ui::Variable v("0");
    auto* dark_card = page->_s_card(body, 0, 0, "Bonus");
    EXPECT_EQ(page->_s_switch(page->_s_row(dark_card, "Bonus"), v.name())->cget("fg_color"),
              Record("#2b3730"));
}

TEST_F(SettingsKit, PillsPaintTheirTwoStatesInTheColoursOfTheMoment) {
    auto* card = page->_s_card(body, 0, 0, "Şəbəkə");
    auto pill = page->_s_pill(page->_s_row(card, "Server"), "qoşulub", "qoşulmayıb");
    settle();
    EXPECT_EQ(text_of_widget(pill.label), "");
    pill.paint(true);
    EXPECT_EQ(text_of_widget(pill.label), "  qoşulub  ");
    EXPECT_EQ(pill.label->cget("fg_color"), Record("#dcfce7"));
    EXPECT_EQ(pill.label->cget("text_color"), Record(look._accent()));
    pill.paint(false);
    EXPECT_EQ(text_of_widget(pill.label), "  qoşulmayıb  ");
    EXPECT_EQ(pill.label->cget("fg_color"), Record(look._bg()));
    EXPECT_EQ(pill.label->cget("text_color"), Record(look._muted()));
    // Each paint asks the appearance anew.
    ui::set_appearance_mode("dark");
    pill.paint(true);
    EXPECT_EQ(pill.label->cget("fg_color"), Record("#173726"));
    EXPECT_EQ(pill.label->cget("text_color"), Record(look._accent()));
    // A paint after the page went does nothing.
    card->destroy();
    pill.paint(false);
}

TEST_F(SettingsKit, DescriptionsRewrapToTheCardsWidth) {
    auto* card = page->_s_card(body, 0, 0, "Ehtiyat nüsxələr",
                               "Gündəlik nüsxələr kompüterdə və seçdiyiniz qovluqda saxlanılır; "
                               "ən son 30 nüsxə qalır.");
    ui::Label* about = description(card);
    auto* note =
        card->make<ui::Label>(Record{{"text", "Qeyd: nüsxələr şifrələnir."}, {"wraplength", 300}});
    note->pack(Record{{"anchor", "w"}});
    auto* gone = card->make<ui::Label>(Record{{"text", "silinəcək"}});
    gone->pack();
    page->_s_wrap(card, {note, gone});
    page->_s_wrap(card, {});  // binds a handler that changes nothing
    settle();
    // Laid out in its column: the wrap follows the card's real width.
    const int laid = card->width();
    EXPECT_EQ(wrap_of(about), std::max(160, laid - 40));
    EXPECT_EQ(wrap_of(note), std::max(160, laid - 40));

    // The window is resized: every label of the card follows, a destroyed one is skipped.
    gone->destroy();
    window->geometry("700x700");
    settle();
    loop::run_for(100);
    ASSERT_LT(card->width(), laid);
    EXPECT_EQ(wrap_of(about), card->width() - 40);
    EXPECT_EQ(wrap_of(note), card->width() - 40);

    struct Case {
        double scaling;
        int width, wrap;
    } cases[] = {{1.0, 500, 460}, {1.25, 500, 360}, {1.0, 150, 160}, {1.5, 90, 160}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scaling) + " " + std::to_string(c.width));
        window->set_scaling(c.scaling);
        settle();
        resize_card(card, c.width);
        EXPECT_EQ(wrap_of(about), c.wrap);
        EXPECT_EQ(wrap_of(note), c.wrap);
    }
    window->set_scaling(1.0);
}

// A settings card with every kind of row, in both appearances.
TEST_F(SettingsKit, EveryRowKindOnACard) {
    for (const std::string mode : {"light", "dark"}) {
        open_window(mode);
        ui::Variable bonus("1"), print("0"), locked("1");
        auto* card =
            page->_s_card(body, 0, 0, "Satış qaydaları və kodlar",
                          "Kassada hansı əməliyyatların icazə tələb etdiyini seçin. Kodlar heç "
                          "vaxt göstərilmir — yalnız təyin olunub-olunmadığı.");
        page->_s_switch(page->_s_row(card, "Bonus sistemi", "Hər satışdan müştəriyə bonus yazılır"),
                        bonus.name());
        page->_s_switch(page->_s_row(card, "Qəbzi avtomatik çap et"), print.name());
        page->_s_switch(page->_s_row(card, "Bonusla ödəniş", "Bonus sistemi açıq olanda"),
                        locked.name(), {}, "disabled");
        page->_s_entry(page->_s_row(card, "Maksimal endirim, %"), 80, 15, "", "", "center");
        auto pill = page->_s_pill(page->_s_row(card, "Fiskal kassa"), "qoşulub", "qoşulmayıb");
        pill.paint(true);
        page->_s_pill(page->_s_row(card, "Tərəzi"), "qoşulub", "qoşulmayıb").paint(false);
        page->_s_code_row(
            card, "Silmə kodu", [] { return true; }, [](const std::string&) {}, "məs. 1234");
        page->_s_code_row(
            card, "Qaytarma kodu", [] { return false; }, [](const std::string&) {}, "məs. 4521",
            "bağlı");
        auto* other =
            page->_s_card(body, 0, 1, "Biznes məlumatları", "Qəbzin başlığında çap olunur.");
        page->_s_field(other, "Mağazanın adı", "Bərəkət Market");
        page->_s_field(other, "Ünvan", "Bakı, Nizami küçəsi 12");
        page->_s_label(other, "VÖEN");
        page->_s_entry(other, 200, "", "", "10 rəqəm", "left", false)
            ->pack(Record{{"anchor", "w"}, {"padx", 18}});
        const std::string file = screenshot("settings_card_" + mode);
        EXPECT_TRUE(std::filesystem::exists(file));
    }
}

}  // namespace
}  // namespace varokan::app
