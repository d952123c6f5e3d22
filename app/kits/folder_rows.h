// Category folder rows of the goods tables: a table that folds products into category
// folders gives each folder one row whose id is FOLDER_ROW_PREFIX followed by the folder's
// name and whose only tag is "catrow"; such a row never stands for a product.
//
// Window thread only.
#pragma once

#include <string>

namespace varokan::app {

class ListTable;
class Look;

inline constexpr const char* FOLDER_ROW_PREFIX = "cat::";
inline constexpr const char* FOLDER_ROW_TAG = "catrow";

// Whether the row id `iid` is a folder row's.
bool is_folder_row(const std::string& iid);
// The row id of the folder `name`, and the folder name of a folder row's id.
std::string folder_row_id(const std::string& name);
std::string folder_of_row(const std::string& iid);

// Gives the folder rows of `tree` their look for the appearance shown now (bold, amber on
// dark, brown on light). A table that is gone is left alone.
void _cat_tag(ListTable& tree, const Look& look);

}  // namespace varokan::app
