#pragma once

// Change selected movements: one header property set on many movements of a library at once.

#include <functional>
#include <string>
#include <vector>

namespace tavrin {

class TIndexFile;

enum class TChangeKind { BoardsPerSet, MaxBoard, Reference, ReloadDescriptions, Page };

struct TChangeRequest {
    TChangeKind Kind = TChangeKind::BoardsPerSet;
    int Number = 0;   // boards per set or maximum board, 1 to 99
    std::string Text; // reference or page (Windows-1252)
};

inline constexpr const char *kChangeQuestion = "This will change the selected movements.\nDo you want to proceed?";

// Opens each numbered movement of `library`, changes its header, saves and closes it; a
// reference or page goes into its index entry too, and the index is saved at the end. A
// description is reloaded from the type's template and the first name line; a movement whose
// type has none keeps its description. `progress` is called after each movement with the number
// done. Throws ERangeError for a number outside 1 to 99, and what opening or saving a file
// throws (the movements before it are changed, the index saved).
void ChangeMovements(const std::string &appPath, const std::string &library, TIndexFile &index,
                     const std::vector<int> &numbers, const TChangeRequest &request,
                     const std::function<void(int done)> &progress = {});

} // namespace tavrin
