#pragma once

// The "Reference" list of the generator dialogs, and the rows that name a new movement.

#include <string>
#include <tuple>

class QComboBox;
class QFormLayout;
class QLineEdit;
class QWidget;

namespace tavrin {

// Fills the list from the data folder's reference file and selects `selected`, adding it when
// the file lacks it or cannot be read; with no `selected`, nothing is chosen.
void LoadReferenceChoice(QComboBox &box, const std::string &appPath, const char *selected);

// Adds the "Name", "Reference" and "Reference page:" rows every generator dialog shows; their
// fields edName, cbReference and edPage, in that order.
std::tuple<QLineEdit *, QComboBox *, QLineEdit *> AddNamingRows(QFormLayout &form, QWidget *parent,
                                                                bool editableReference);

} // namespace tavrin
