// A clothing shop's PDF order chosen with the receiving form's "📥 Fayl" button: the file
// is read on a worker thread (within a time limit), then the order window opens, and the
// rate of a foreign currency is fetched on another worker and filled in when it comes.
// A reader that is missing, a file that cannot be read and an order without goods lines
// each end with one message box.
//
// Window thread only.
#pragma once

#include <chrono>
#include <string>

namespace varokan::app {

class AppContext;
class ReceivingScreen;

// How long reading one PDF order may take before the import gives up on it.
inline constexpr std::chrono::seconds PDF_READ_LIMIT{60};

// Starts the import of the order at `path` into the receipt open on `screen`.
void _gy_pdf_import(AppContext& ctx, ReceivingScreen& screen, const std::string& path);

// Puts the import in place as the invoice file button's PDF hand-off.
void install_pdf_order_import();

}  // namespace varokan::app
