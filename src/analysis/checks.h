#pragma once

// The validity checks of a movement: who meets whom how often, which board sets each pair or
// player plays, and, for teams, whether team mates play the same boards against each other.
// They list problems as lines of text and never change the movement.

#include <string>
#include <vector>

namespace tavrin {

class TMovementFile;

// The check items of the editor; the command sets them from its options.
struct TAnalysisOptions {
    bool CheckBoards = true;
    bool CheckPairs = true;
    bool CheckTeams = false;
    bool SwitchHalfBoards = false;
};

// Pair numbers the pairs checks accept: Tables with two winners, else 2 x Tables (+ 1 for the
// rover types 22 and 36).
int CheckedPairs(const TMovementFile &file);

// TeamMate[p] for every pair p (index 0 and pairs without a mate hold 0): from the header's
// team-mates list when it has one, else from the built-in pattern for the movement's size.
// Numbers in the list outside the pairs are ignored.
std::vector<int> BuildTeamMates(const TMovementFile &file);

// The error and warning lines of the pairs checks, in order. `modelBoardSets` is the board
// sets of the movement's model. Throws ERangeError for a negative pair or board set.
std::vector<std::string> PairsChecks(TMovementFile &file, const TAnalysisOptions &options, int modelBoardSets);

struct TIndividualsFindings {
    std::vector<std::string> Problems;
    int MaxAgainst = 0; // most times one player meets another as opponent, when above 2
    int MaxPartner = 0; // most times one player partners another, when above 1
};

// The individuals checks. Throws ERangeError for a negative player or board set.
TIndividualsFindings IndividualsChecks(TMovementFile &file, const TAnalysisOptions &options);

// What the director is told when no problem was listed: "Movement appears to be valid but"
// with the repeats, or, for the Verify command only, "Movement appears to be valid". Empty
// when problems were listed or there is nothing to say.
std::string VerificationMessage(const TIndividualsFindings &findings, bool verifyCommand);

} // namespace tavrin
