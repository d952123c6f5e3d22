// The window of the notes tests: the retail main window with its own store in a temporary
// data folder, an administrator signed in, the fake dialogs, the clock pinned to a working
// day, and a test host standing in for the blank start screen: a page with the notes card
// the start screen keeps. Helpers store notes the way the program does and read the rows
// back from the widgets.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/screens/home/note_dialog.h"
#include "app/screens/home/notes_card.h"
#include "app/screens/home/notes_list.h"
#include "app/screens/home/notes_window.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/json_text.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/window_fixture.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/textbox.h"
#include "ui/window.h"

namespace varokan::app::notes_test {

// The pinned day of the tests: Wednesday 30 December 2026, 10:00.
inline const Day NOTES_TODAY{std::chrono::year{2026}, std::chrono::month{12}, std::chrono::day{30}};

// A store whose notes cannot be read, or whose saving fails, while the test says so.
class NotesFailingStore : public DataStore {
  public:
    using DataStore::DataStore;
    Record notes_list() override {
        if (fail_list) throw std::runtime_error("server did not answer");
        return DataStore::notes_list();
    }
    Record note_save(const Record& note) override {
        if (fail_save) throw std::runtime_error("Serverə qoşulmaq olmadı");
        return DataStore::note_save(note);
    }
    bool fail_list = false;
    bool fail_save = false;
};

// One drawn note row as a person sees it.
struct ShownRow {
    std::string tick, tick_color, text, text_color;
    bool struck = false;
    std::string due, due_color;  // "" when the row has no reminder label
};

class NotesTest : public varokan::testing::ShellFixture<MainWindow> {
  protected:
    NotesTest() : ShellFixture("1280x800+0+0") {}
    void SetUp() override {
        ShellFixture::SetUp();
        at(10, 0);
        dialogs = &varokan::testing::install_fake_dialogs(*window);
        open_own_store();
        act_as("admin1", "Aysel Quliyeva");
        window->configure(Record{{"fg_color", window->look()._bg()}});
        host = window->make<ui::Frame>(Record{{"fg_color", window->look()._bg()}, {"corner_radius", 0}});
        host->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 24}, {"pady", 24}});
    }
    void TearDown() override {
        if (auto d = NoteDialog::open_now()) d->close();
        while (auto w = NotesWindow::open_now()) w->close();
        loop::settle();
        set_fake_now(std::nullopt);
        ShellFixture::TearDown();
    }
    // The clock at `hour`:`minute` of the test's day, `days` later.
    static void at(int hour, int minute, int days = 0) {
        const Day d = add_days(NOTES_TODAY, days);
        set_fake_now(local_time(int(d.year()), unsigned(d.month()), unsigned(d.day()), hour, minute, 0));
    }
    static std::string day_iso(int days) { return iso_text(add_days(NOTES_TODAY, days)); }

    StoreInterface& store() { return *window->shop_store(); }
    // The store acts for this user, as entering the program makes it.
    void act_as(const std::string& username, const std::string& full_name) {
        store().set_actor(username, full_name);
    }
    // The store replaced by one that fails when told.
    NotesFailingStore& failing_store() {
        const std::string path = dynamic_cast<DataStore&>(store()).db_path();
        window->replace_store(nullptr);
        auto made = std::make_unique<NotesFailingStore>("market", path);
        NotesFailingStore& kept = *made;
        window->replace_store(std::move(made));
        act_as("admin1", "Aysel Quliyeva");
        return kept;
    }
    // Stores a note as the program does; its id.
    std::string note(const std::string& text, const std::string& due = "", bool done = false) {
        return text_of(
            store().note_save(Record{{"text", text}, {"due", due}, {"done", done}, {"user", "Aysel Quliyeva"}})["id"]);
    }
    // The notes as `notes_json` holds them.
    Record stored() { return json_or(text_of(store().get_meta("notes_json", "")), Record::array()); }
    Record stored_note(const std::string& id) {
        for (const Record& n : stored())
            if (n["id"] == id) return n;
        return nullptr;
    }

    // The start screen's card in the test host.
    ui::Frame* build_card() {
        card = _home_notes_card(*window, host);
        card->pack(Record{{"fill", "x"}});
        loop::settle();
        return card;
    }

    static std::string shown(ui::Widget* w) { return text_of(w->cget("text")); }
    int tk_int(const ui::Words& words) { return std::stoi(tk(words)); }
    static std::string color_of(ui::Widget* w) { return text_of(w->cget("text_color")); }
    // The note rows among the children of `parent`: frames whose first child is the done box.
    static std::vector<ui::Widget*> row_frames(ui::Widget* parent) {
        std::vector<ui::Widget*> out;
        for (const auto& c : parent->children())
            if (c->kind() == "Frame" && !c->children().empty() && c->children()[0]->kind() == "Button")
                out.push_back(c.get());
        return out;
    }
    static ShownRow shown_row(ui::Widget* row) {
        const auto& parts = row->children();
        ShownRow r;
        r.tick = shown(parts[0].get());
        r.tick_color = color_of(parts[0].get());
        ui::Widget* text = parts.back().get();
        r.text = shown(text);
        r.text_color = color_of(text);
        r.struck = member(text->cget("font"), "overstrike") == true;
        if (parts.size() == 4) {
            r.due = shown(parts[2].get());
            r.due_color = color_of(parts[2].get());
        }
        return r;
    }
    static std::vector<std::string> row_texts(ui::Widget* parent) {
        std::vector<std::string> out;
        for (ui::Widget* r : row_frames(parent)) out.push_back(shown_row(r).text);
        return out;
    }
    // The plain labels directly in `parent` (hints and the "… və daha" line).
    static std::vector<std::string> label_texts(ui::Widget* parent) {
        std::vector<std::string> out;
        for (const auto& c : parent->children())
            if (c->kind() == "Label") out.push_back(shown(c.get()));
        return out;
    }
    // The card's head: its title and two buttons.
    ui::Widget* head() { return card->children()[0].get(); }
    std::string title() { return shown(head()->children()[0].get()); }
    ui::Button* head_button(const std::string& text) {
        for (const auto& c : head()->children())
            if (c->kind() == "Button" && shown(c.get()) == text) return static_cast<ui::Button*>(c.get());
        return nullptr;
    }
    static ui::Button* tick_of(ui::Widget* row) { return static_cast<ui::Button*>(row->children()[0].get()); }
    static ui::Button* delete_of(ui::Widget* row) { return static_cast<ui::Button*>(row->children()[1].get()); }
    // A left click on a row's text, as a person opens the note.
    void click_text(ui::Widget* row) {
        tk({"event", "generate", row->children().back()->path(), "<Button-1>", "-x", 5, "-y", 5});
        loop::settle();
    }
    // What the editor holds typed in, as a person leaves it.
    static void type_note(NoteDialog& d, const std::string& text, const std::string& choice,
                          const std::string& typed = "") {
        d.tb->erase("1.0", "end");
        d.tb->insert("1.0", text);
        d.seg->set(choice);
        d.de->erase("0");
        if (!typed.empty()) d.de->insert("0", typed);
    }
    // A key pressed with the keyboard in `path` (Tk hands key events to the focus).
    void key(const std::string& path, const std::string& sequence) {
        ASSERT_TRUE(loop::give_focus(path));
        tk({"event", "generate", path, sequence});
        loop::settle();
    }
    // Ctrl+Enter pressed in the editor's text box.
    void ctrl_enter(NoteDialog& d) { key(d.tb->text_path(), "<Control-Return>"); }
    static std::string err_text(NoteDialog& d) { return shown(d.err); }

    varokan::testing::FakeDialogs* dialogs = nullptr;
    ui::Frame* host = nullptr;
    ui::Frame* card = nullptr;
};

}  // namespace varokan::app::notes_test
