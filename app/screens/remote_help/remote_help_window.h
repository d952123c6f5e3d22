// The window "Uzaqdan kömək" where the user lets the maker's support look at this screen:
// the introduction, a status box with the ID in large digits once the host has one, and
// the buttons "Bağla" and "✓  İcazə ver", which become "💬  WhatsApp-a göndər" and
// "⏹  Dayandır" once the ID is known, with a note line on sending the ID. It only shows:
// what the buttons do is the remote help's (remote_help.h), and closing the window stops
// nothing.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/window.h"

namespace varokan::ui {
class Button;
class Frame;
class Label;
}  // namespace varokan::ui

namespace varokan::app {

class Look;

class RemoteHelpWindow : public ui::Toplevel {
  public:
    struct Actions {
        std::function<void()> allow, wa, stop;
    };
    static constexpr int WIDTH = 520, HEIGHT = 470, CLOSE_AFTER_STOP_MS = 900;
    static constexpr int FOCUS_MS = 120;  // the keyboard comes once the window is mapped
    static constexpr const char* READY_TEXT = "Hazırdır — «İcazə ver» basın.";

    RemoteHelpWindow(ui::Widget* owner, Look& look, Actions actions);
    ~RemoteHelpWindow() override { *alive_ = false; }

    void set_status(const std::string& text, const std::string& color);
    // "✓  İcazə ver" can no longer be pressed (the host is connecting).
    void disable_go();
    // The ID shown (`pretty`, "—" when empty), the second pair of buttons and the note line.
    void show_id(const std::string& pretty);
    // The note line's text; its colour only when given.
    void set_note(const std::string& text, const std::optional<std::string>& color = std::nullopt);
    // Remote help stopped: the message, and the window closes a moment later.
    void show_stopped();

    std::weak_ptr<bool> alive() const { return alive_; }
    ui::Label* status() const { return status_; }
    ui::Label* id_label() const { return id_lbl_; }
    ui::Label* note() const { return note_; }
    ui::Frame* buttons() const { return btns_; }

  private:
    void build();
    void first_buttons();
    void fit();

    Look& look_;
    Actions actions_;
    ui::Label* status_ = nullptr;
    ui::Label* id_lbl_ = nullptr;
    ui::Label* note_ = nullptr;
    ui::Frame* btns_ = nullptr;
    ui::Frame* card_ = nullptr;
    ui::Button* go_ = nullptr;
    bool id_shown_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace varokan::app
