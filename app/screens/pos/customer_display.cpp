// The customer display as the sale screen sees it: its settings, whether its window is
// open, and opening it. The display's window is a module of its own; until it comes, no
// window opens and the display never counts as open.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/screens/pos/sale_till.h"
#include "store/editions.h"

namespace varokan::app {

namespace {

// The settings file of the customer display in the data folder.
std::string cd_path() { return (std::filesystem::path(data_dir()) / "musteri_ekrani.json").string(); }

}  // namespace

Record SaleTill::_cd_cfg() {
    Record cfg{{"on", false}, {"where", "auto"}, {"folder", ""}, {"secs", 6},
               {"welcome", "Xoş gəlmisiniz!"}};
    std::ifstream in(cd_path());
    if (!in) return cfg;
    std::stringstream text;
    text << in.rdbuf();
    // A damaged file counts as the defaults: the display stays off.
    const Record stored = Record::parse(text.str(), nullptr, false);
    if (stored.is_object())
        for (auto it = stored.begin(); it != stored.end(); ++it) cfg[it.key()] = it.value();
    return cfg;
}

bool SaleTill::_cd_alive() { return false; }

void SaleTill::_cd_open(bool) {}

}  // namespace varokan::app
