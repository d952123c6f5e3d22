// The roles editor "Rollar": a modal window over the main window where an administrator
// manages the roles users can be given. The three base roles always exist, keep their names
// and may have their visible sections changed or reset to the standard; custom roles stand on
// a base role (whose rights they share) with their own sections, and are made, renamed and
// deleted here. The left column lists the roles, the right one edits the role picked there.
//
// The editor keeps no role data of its own: every panel is built from the store and every
// change goes through the store's role operations, which check it and may refuse it; a
// refusal is shown word for word in the panel's message line.
//
// The object lives as long as its window and ends with it. Closing ("Bağla", Escape or the
// close box) runs the caller's `on_close` once, after the window is gone.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/fixed_tables/tables.h"

namespace varokan::ui {
class Button;
class CheckBox;
class Entry;
class Frame;
class Label;
class ScrollableFrame;
class SegmentedButton;
class Toplevel;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

inline constexpr const char* ROLES_NO_SECTION = "Ən azı bir bölmə seçin";
inline constexpr const char* ROLES_SAVED = "✓ Yadda saxlanıldı";
inline constexpr const char* ROLES_SAVE = "✓  Yadda saxla";
inline constexpr const char* ROLES_CREATE = "✓  Rolu yarat";
inline constexpr const char* ROLES_RESET = "Standarta qaytar";
inline constexpr const char* ROLES_DELETE = "Rolu sil";
inline constexpr const char* ROLES_NEW = "＋  Yeni rol";
inline constexpr const char* ROLES_CUSTOM_MARK = "  ★";

class RolesEditor {
  public:
    // One role's button of the list, as built.
    struct ListEntry {
        std::string role;
        ui::Button* button = nullptr;
    };
    // The edit panel now shown; made anew for every role shown.
    struct Panel {
        std::optional<std::string> role;  // none for a new role
        bool base = false;                // the role is one of the base roles
        ui::Entry* name = nullptr;
        ui::SegmentedButton* base_choice = nullptr;
        std::vector<std::pair<std::string, ui::CheckBox*>> sections;  // offered order
        ui::Label* message = nullptr;
    };

    // Opens the editor on "Kassir", or, when the signed-in user is no administrator, opens
    // nothing (null).
    static std::shared_ptr<RolesEditor> open(AppContext& ctx, std::function<void()> on_close);

    // Rebuilds the role list from the store, the shown role highlighted.
    void render_list();
    // Shows `role` in the edit panel, or the panel for a new role when none.
    void edit(const std::optional<std::string>& role);
    // The save button: stores the panel's role through the store and shows it anew.
    void save();
    // The middle button: resets a base role, deletes a custom one; nothing for a new role.
    void remove();
    // Destroys the window, then runs `on_close`. Once the window has gone, however it went,
    // the operations above do nothing.
    void close();

    ui::Toplevel* window() const { return win_; }
    const std::vector<ListEntry>& list() const { return list_entries_; }
    ui::Button* new_button() const { return new_btn_; }
    const Panel& panel() const { return panel_; }
    ui::Button* save_button() const { return save_btn_; }
    ui::Button* middle_button() const { return middle_btn_; }
    ui::Button* close_button() const { return close_btn_; }

    // The sections offered for every role: the view ids of the edition's Admin row, each with
    // its title (the bare view id where the edition's title table has none).
    static std::vector<std::pair<std::string, std::string>> offered_sections(AppContext& ctx);
    // The standard sections of the base role `base` (the "Kassir" row for a role the table
    // lacks).
    static Texts default_sections(AppContext& ctx, const std::string& base);

  private:
    RolesEditor(AppContext& ctx, std::function<void()> on_close)
        : ctx_(ctx), on_close_(std::move(on_close)) {}
    void make_window();
    void place_window();
    void make_strip(ui::Frame* card);
    void make_name_and_base(const std::optional<std::string>& role);
    void make_sections(const Texts& ticked);
    void make_notes();
    void show_message(const std::string& text, const std::string& color);
    // The ticks a panel starts with: the stored list, else the standard of `base`.
    Texts starting_ticks(const std::optional<std::string>& role, const std::string& base);
    void forget_widgets();

    AppContext& ctx_;
    std::function<void()> on_close_;
    ui::Toplevel* win_ = nullptr;
    ui::Frame* card_ = nullptr;
    ui::ScrollableFrame* list_ = nullptr;
    ui::Frame* edit_area_ = nullptr;
    ui::Button* new_btn_ = nullptr;
    ui::Button* save_btn_ = nullptr;
    ui::Button* middle_btn_ = nullptr;
    ui::Button* close_btn_ = nullptr;
    std::vector<ListEntry> list_entries_;
    Panel panel_;
    bool closed_ = false;
    std::shared_ptr<RolesEditor> self_;  // held while the window lives
};

}  // namespace varokan::app
