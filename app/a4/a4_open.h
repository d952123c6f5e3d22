// Printing an A4 document: the page is built from the request and the shop's settings,
// written as a new file into this user's own folder (app/a4/a4_page_file.h) and handed to
// the desktop, which opens it in the browser; with auto-print the page brings up the print
// dialog itself. A failure to write or open shows the box "A4 çap" over the window, and
// nothing else happens.
//
// Window thread only.
#pragma once

#include <string>

#include "app/a4/a4_document.h"

namespace varokan::app {

class AppContext;

// The shop's part of a page from the settings of `ctx` now: the business name, address,
// phone and tax number; the logo when one is stored and the shop prints it on A4 pages
// (meta `logo_a4`); the A4 style's signature switch, family and sizes (meta `a4_style`);
// the print time and the program with its edition's version.
A4Shop a4_shop(AppContext& ctx);

// The shop's A4 style now (meta `a4_style` over the defaults), read afresh on each call.
Record a4_current_style(AppContext& ctx);
// Hands the written page at `path` to the desktop's opener and watches it for a while: an
// opener that fails later shows the box "A4 çap". Throws std::runtime_error when the page
// cannot be handed over at all.
void open_page(AppContext& ctx, const std::string& path);

// Builds, writes and opens the page of `req`. The pages' folder is made under `root`, or
// under a4_pages_root() (this user's runtime or cache folder) when `root` is empty.
void _a4_open(AppContext& ctx, const A4Request& req, const std::string& root = "");

}  // namespace varokan::app
