// The window of the receipt table's tools tests: the receiving screen with a receipt of
// given lines open, keys and clicks on the table and the find bar, and the modal dialogs
// the tools open driven from a timer while they wait.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "app/screens/receiving/table_tools.h"
#include "ui/check_box.h"
#include "ui/window_exists.h"
#include "tests/app/screens/receiving/receiving_fixture.h"

namespace varokan::app::receiving_test {

class TableToolsTest : public ReceivingTest {
  protected:
    void SetUp() override {
        ReceivingTest::SetUp();
        dialogs = &varokan::testing::install_fake_dialogs(*window);
    }
    // A product with other codes beside its main barcode.
    Record coded(const std::string& name, const std::string& barcode, const std::string& alt = "",
                 double cost = 1, double price = 2) {
        const std::string id = store().add_product(Record{{"name", name}, {"barcode", barcode},
                                                          {"alt_barcodes", alt}, {"cost", cost},
                                                          {"price", price}, {"stock", 0}});
        for (const Record& p : *store().products())
            if (text_of(p["id"]) == id) return p;
        ADD_FAILURE() << "no product " << name;
        return nullptr;
    }
    // The receipt of `products` (one unit each) open on "Yeni qəbul"; their keys.
    Texts open_with(const Records& products) {
        Texts keys;
        for (const Record& p : products) keys.push_back(add_product_line(recv().recv_lines, p).key);
        open_receiving();
        start_new_receipt();
        return keys;
    }
    // Milk, bread and sugar: 7 × 1.2345, 3 × 0.45 and 11 × 1.6 (8.64 + 1.35 + 17.60 = 27.59).
    Texts open_three() {
        const Texts k = open_with({milk, bread, sugar});
        const char* qty[] = {"7", "3", "11"};
        for (std::size_t i = 0; i < k.size(); ++i) line(k[i]).qty = qty[i];
        screen()._recv_redraw();
        return k;
    }
    ReceivingLine& line(const std::string& key) { return *_recv_line(recv().recv_lines, key); }
    std::string cost(const std::string& key) { return line(key).cost; }
    ListTable& tree() { return *screen().recv_tree(); }
    const ReceiptFormWidgets& form() { return screen().form(); }
    ui::Label* message() { return screen().message(); }
    TableTools& tools() { return screen().tools(); }
    FindBar& bar() { return tools().find_bar; }
    std::string focus_row() { return tree().focus_item(); }
    bool has_tag(const std::string& iid, const std::string& tag) {
        const Texts tags = ui::split_list(tree().call("item", {iid, "-tags"}));
        return std::find(tags.begin(), tags.end(), tag) != tags.end();
    }
    void select(const Texts& keys) {
        tree().call("selection", {"set", keys});
        loop::settle();
    }
    // A key pressed and let go on `path`, which has the keyboard first.
    void press_key(const std::string& path, const std::string& keysym, const std::string& state = "") {
        loop::give_focus(path);
        ui::Words press{"event", "generate", path, "<KeyPress>", "-keysym", keysym};
        if (!state.empty()) press.insert(press.end(), {"-state", state});
        ui::Tk::get().call(press);
        loop::settle();
        if (ui::window_exists(path)) ui::Tk::get().call({"event", "generate", path, "<KeyRelease>", "-keysym", keysym});
        loop::settle();
    }
    // Text typed into the find bar's entry, let go as a key.
    void type_in_bar(const std::string& text) {
        ui::Entry* e = bar().entry();
        ASSERT_NE(e, nullptr);
        e->erase("0", "end");
        e->insert("0", text);
        press_key(e->entry_path(), "Shift_L");  // let go: the bar searches again
    }
    std::string counter() { return bar().counter() ? bar().counter()->cget("text") : "<closed>"; }
    // Runs `steps` on the modal dialog the test opens next, once `win` gives its window and
    // it had a moment to settle; a dialog the steps leave open is closed with a failure.
    static void when_open(std::function<void()> steps, std::function<ui::Widget*()> win) {
        auto poll = std::make_shared<std::function<void(int)>>();
        *poll = [=](int tries) {
            if (!win() && tries > 0) {
                ui::Tk::get().after(20, [poll, tries] { (*poll)(tries - 1); });
                return;
            }
            ui::Tk::get().after(200, [=] {
                const std::string path = win() ? win()->path() : "";
                steps();
                ui::Tk::get().after(2000, [path] {
                    if (!ui::window_exists(path)) return;
                    ADD_FAILURE() << "the dialog stayed open";
                    ui::Tk::get().call({"destroy", path});
                });
            });
        };
        ui::Tk::get().after(20, [poll] { (*poll)(150); });
    }

    varokan::testing::FakeDialogs* dialogs = nullptr;
};

}  // namespace varokan::app::receiving_test
