#pragma once

// Running a dialog without a person: a script in place of the modal loop, and the step
// language of FinderScriptFromSteps (pickmovement.h), which works on any dialog.

#include <functional>
#include <string>

class QDialog;

namespace tavrin {

// Shows the dialog, runs the script on it and returns the result the script left; a dialog
// still open afterwards is rejected.
int RunUnderScript(QDialog &dialog, const std::function<void()> &script);

// Runs the steps in order on the dialog's controls; false at the first one that cannot be done
// (the rest are not run).
bool RunDialogSteps(QDialog &dialog, const std::string &steps);

} // namespace tavrin
