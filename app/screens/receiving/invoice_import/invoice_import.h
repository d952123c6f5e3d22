// A supplier's invoice file into the goods receipt open on the receiving screen: the
// receiving form's "📥 Fayl" button asks for the file and remembers its folder, reads it
// as a table and opens the import window (invoice_import_window.h). In the clothing
// edition a PDF file goes to the PDF order import instead, which puts itself in place here.
//
// Window thread only.
#pragma once

#include <functional>
#include <string>

namespace varokan::app {

class AppContext;
class ReceivingScreen;

// The settings key of the folder of the invoice file chosen last.
inline constexpr const char* INVOICE_DIR_KEY = "inv_import_dir";

void _recv_import_invoice(AppContext& ctx, ReceivingScreen& screen);

// The clothing edition's PDF order import; empty until one is put in place.
using PdfOrderImport = std::function<void(AppContext&, ReceivingScreen&, const std::string& path)>;
void set_pdf_order_import(PdfOrderImport import);

}  // namespace varokan::app
