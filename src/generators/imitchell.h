#pragma once

// The individuals Mitchell: every player line (North, South, East, West) and the board sets move
// their own number of tables a round, each wrapping within its own numbers; a round can be
// split into two or three in which partners change.

#include <string>

namespace tavrin {

class TMovementFile;
class TSettings;

inline constexpr const char *kIMitchellCaption = "Individuals Mitchell type movement";
inline constexpr const char *kOddTablesMessage = "The number of tables must be odd";

// Seats as the player lines are numbered: North 0, East 1, South 2, West 3.
enum TIMitchellSeat : int { isNorth = 0, isEast = 1, isSouth = 2, isWest = 3 };

// "Two partners swap", in the dialog's order.
enum TPartnerSwap : int { psEastSouth = 0, psWestSouth = 1, psEastNorth = 2, psWestNorth = 3 };
// "Stationary player", in the dialog's order.
enum TStayingSeat : int { ssNorth = 0, ssSouth = 1, ssEast = 2, ssWest = 3 };

struct TIMitchellMoves {
    int North = 1;
    int South = -1;
    int East = 2;
    int West = -2;
    int Board = 0;
    bool operator==(const TIMitchellMoves &) const = default;

    // Section "default": NMove, SMove, EMove, WMove, BMove; a value that is not a number reads
    // as its default.
    static TIMitchellMoves Read(const TSettings &settings);
    // Throws EInOutError when the settings cannot be written.
    void Write(TSettings &settings) const;
};

struct TIMitchellOptions {
    int Tables = 0;
    int Rounds = 0;
    TIMitchellMoves Moves;
    int SetNo = 1;
    bool Barometer = false;
    int Partnerships = 1; // 1, 2 or 3 a round
    int Swap = psEastSouth;
    int Staying = ssNorth;
    bool Clockwise = true;
    bool Unique = false;
    int AddNorth = 0;
    int AddEast = 0;
    int AddSouth = 0;
    int AddWest = 0;
    std::string Name; // unquoted
    std::string Reference = "None";
    std::string Page;
};

// Player x of a line moved m tables a round, in round r, brought back into the line's numbers
// low..low + tables - 1.
int MoveSeat(int x, int move, int round, int low, int tables);

// What the dialog's Save does. Refuses an even table count with kOddTablesMessage, writing
// nothing; otherwise writes the header (type 31, description from the template in `appPath`
// when there is one), every round and the table headers' instructions, and returns empty.
// Throws ERangeError for more than 99 rounds or a player number above 99.
std::string MakeIndividualsMitchell(TMovementFile &file, const TIMitchellOptions &options,
                                    const std::string &appPath);

} // namespace tavrin
