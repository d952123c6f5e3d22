// The screen layout chooser of the Look page (retail shop mode): for the till and for the
// admin shell a row of four tiles, each with a drawn picture of the arrangement
// (layout_preview.h), its name and a one-line description. The choice belongs to this
// computer: a click stores it in the network file (pos_layout / admin_layout) through the
// one read-modify-write of that file, which refuses a file it cannot read rather than
// writing the one key over the server, role and tokens it holds. A stored choice is
// audited and applied (the shell rebuilt when the admin layout differs from the shell
// built, the settings window shown again on the Look page); a refused one is shown and
// changes nothing.
//
// Window thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/fixed_tables/tables.h"
#include "store/record.h"
#include "ui/images.h"

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class AppContext;
class LookHost;

// The preview palette of the look in force: bg, card, side, acc, border, muted.
class Look;
Record layout_palette(const Look& look);

class LayoutChooser {
  public:
    // Writes one key of this computer's network file; false when it refused.
    using ConfigWriter = std::function<bool(const std::string& key, const Record& value)>;
    // `write` is the network file's own writer unless a test gives another.
    LayoutChooser(AppContext& ctx, LookHost* host, ConfigWriter write = {});

    // One row: the heading `title` and a tile per entry of `table`, pictures in `palette`.
    void _layout_tiles(ui::Widget* parent, const std::string& kind, const Table<Layout>& table,
                       const std::string& title, const Record& palette);
    // Stores and applies `key` for the row of `kind` ("pos" or "admin"); a key its table
    // lacks does nothing. The rebuild runs once the event loop is back, since it ends the
    // page this chooser belongs to.
    void _layout_set(const std::string& kind, const std::string& key);

    // The pictures of the tiles built, kept while the chooser lives.
    const std::vector<ui::ThemedImage>& images() const { return _lay_imgs; }

  private:
    AppContext& ctx_;
    LookHost* host_;
    ConfigWriter write_;
    std::vector<ui::ThemedImage> _lay_imgs;
};

}  // namespace varokan::app
