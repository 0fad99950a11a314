#pragma once

// Where a dialog stood: kept under "Profile"/<object name> + "wd", "ht", "lf", "tp", restored
// when the dialog is created and saved when it is destroyed.

class QWidget;

namespace tavrin {

class TSettings;

// Sizes and places the window as stored, kept within the screen; does nothing for values not
// stored (0).
void RestoreDialogPlacement(QWidget &window, const TSettings &settings);
// Stores the size and place of a window in its normal state; a maximised or minimised window
// leaves the stored values as they were. Throws EInOutError when the settings cannot be written.
void SaveDialogPlacement(const QWidget &window, TSettings &settings);

} // namespace tavrin
