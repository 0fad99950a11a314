#pragma once

// The "Reference" list of the generator dialogs.

#include <string>

class QComboBox;

namespace tavrin {

// Fills the list from the data folder's reference file and selects `selected`, adding it when
// the file lacks it or cannot be read; with no `selected`, nothing is chosen.
void LoadReferenceChoice(QComboBox &box, const std::string &appPath, const char *selected);

} // namespace tavrin
