// The archive window ("Arxiv"): the goods withdrawn from sale, found by name or barcode,
// and brought back into the catalogue. The store refuses a product whose barcode or PLU an
// active product uses now; the window lists those refusals, and the refused goods stay in
// its table. Closing the window after a restore request rebuilds the product screen when it
// is shown, so that the goods brought back and the archive count on its button show.
//
// The store is read at opening and after each restore; a search filters the list the
// window holds. Store failures go to the window's general handling of errors.
//
// Window thread only.
#pragma once

#include <memory>
#include <string>

#include "app/kits/open_now.h"
#include "store/record.h"

namespace varokan::ui {
class Button;
class Entry;
class Label;
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class ListTable;

class ArchiveWindow : public OpenNow<ArchiveWindow> {
  public:
    static constexpr const char* TITLE = "Arxiv";
    static constexpr int WIDTH = 760, HEIGHT = 560;

    // Opens the window over the main window and returns at once; nothing for a user who
    // is not an administrator. The window keeps itself while it is open; the handle is for
    // tests that look at it.
    static std::shared_ptr<ArchiveWindow> _archive_dialog(AppContext& ctx);

    // Reads the archive from the store and fills the table.
    void load();
    // Fills the table with the archived goods the search shows, keeping the selection of
    // rows still shown.
    void fill();
    // Selects every row the table shows.
    void select_all();
    // Brings the selected goods back and reports what the store did.
    void restore();
    // Destroys the window; rebuilds the product screen after a restore request.
    void close();

    // Whether a restore was answered by the store since the window opened.
    bool _arch_dirty = false;
    // The archived goods last read from the store.
    Records list;

    // The window's widgets; null once it has closed.
    ui::Toplevel* win = nullptr;
    ui::Entry* search = nullptr;
    ListTable* tree = nullptr;
    ui::Label* count = nullptr;
    ui::Button* restore_btn = nullptr;
    ui::Button* close_btn = nullptr;

  private:
    explicit ArchiveWindow(AppContext& ctx) : ctx_(ctx) {}
    void build();
    void build_bar(ui::Widget* card);
    void bind_keys();

    AppContext& ctx_;
    std::shared_ptr<ArchiveWindow> self_;  // held while the window is open
};

}  // namespace varokan::app
