// The restaurant's opening of the roles editor and its rights wording.
#include "restaurant/screens/roles/rs_roles_editor.h"

#include "app/app_context.h"
#include "store/store_interface.h"
#include "ui/widget.h"
#include "ui/window.h"

namespace varokan::restaurant {

namespace {

// A byte that belongs to a word: an ASCII letter or digit, or any byte of a longer UTF-8
// letter (the editor's texts hold no other non-ASCII characters right before a word).
bool word_byte(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
}

void reword_tree(ui::Widget& w) {
    if (w.kind() == "Button" || w.kind() == "Label") {
        const std::string text = text_of(w.cget("text"));
        const std::string worded = rights_wording(text);
        if (worded != text) w.configure(Record{{"text", worded}});
    }
    for (const auto& child : w.children()) reword_tree(*child);
}

}  // namespace

std::string rights_wording(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) {
        const bool starts_word = i == 0 || !word_byte(static_cast<unsigned char>(text[i - 1]));
        if (starts_word && text.compare(i, 3, "rol") == 0) {
            out += "hüquq";
            i += 3;
        } else if (starts_word && text.compare(i, 3, "Rol") == 0) {
            out += "Hüquq";
            i += 3;
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::shared_ptr<app::RolesEditor> open_rs_roles_editor(app::AppContext& ctx,
                                                       std::function<void()> on_close) {
    if (!ctx._is_admin()) return nullptr;
    StoreInterface& store = *ctx.shop_store();
    bool waiter = false;
    for (const Record& r : store.all_roles()) waiter = waiter || text_of(r) == RS_WAITER_ROLE;
    if (!waiter) store.save_role(RS_WAITER_ROLE, "Kassir", Record::array({"frontoffice"}), nullptr);
    std::shared_ptr<app::RolesEditor> editor = app::RolesEditor::open(ctx, std::move(on_close));
    if (editor && editor->window()) {
        editor->window()->title(RS_ROLES_TITLE);
        reword_tree(*editor->window());
    }
    return editor;
}

}  // namespace varokan::restaurant
