// A document shown as fixed-width text in a window of its own, with a bar of actions and
// "Bağla" at its right: the window the stock document and goods receipt viewers share.
//
// A child window of the main window, modal (the grab 100 ms after it opens); Escape closes
// it. The object ends with its window. Window thread only.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/window.h"

namespace varokan::ui {
class Button;
class Textbox;
}  // namespace varokan::ui

namespace varokan::app {

class Look;

class DocTextWindow : public ui::Toplevel {
  public:
    static constexpr int GRAB_MS = 100;

    struct Action {
        std::string text;
        std::string color;  // "": a plain button
        std::function<void()> run;
    };

    DocTextWindow(ui::Widget* owner, Look& look, const std::string& title, int width, int height);

    // Replaces the text shown (read-only for the user).
    void set_text(const std::string& text);
    // Replaces the action buttons, in this order from the left.
    void set_actions(const std::vector<Action>& actions);
    void close();

    ui::Textbox* body = nullptr;
    // The buttons by their text, "Bağla" among them.
    std::map<std::string, ui::Button*> buttons;

  private:
    Look& look_;
    ui::Widget* bar_ = nullptr;
};

class AppContext;

// The two print buttons of a document window: with the shop's A4 documents on (meta
// `a4_docs` "1") "🖨  Çap (A4)" prints the A4 page and "📃 Çek" the receipt printer's
// text; otherwise "🖨  Çap" the text and "📄 A4" the page.
std::vector<DocTextWindow::Action> a4_print_actions(AppContext& ctx, std::function<void()> on_paper,
                                                    std::function<void()> on_a4);

}  // namespace varokan::app
