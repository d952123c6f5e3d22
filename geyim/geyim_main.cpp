// Entry of the clothing edition: the retail window on the clothing shop's database
// (mode "geyim"), where goods are models whose colour × size variants carry their own
// barcodes, PDF orders go into the goods receipt and the till sells variants by barcode.
#include "app/edition.h"
#include "app/program_entry.h"

int main(int argc, char** argv) {
    return varokan::app::run_program("geyim", varokan::app::retail_edition(), argc, argv);
}
