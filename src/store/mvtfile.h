/*
 * Fixed numeric codes for movement class, movement type, balance and export format, each with its
 * value written out so that renumbering or reordering can be seen as changing what existing files
 * and lists mean.
 */
#pragma once

// Types shared by every deliverable: movement class, type numbers, balance and export format.

#include <cstdint>

namespace tavrin {

// Only 0 and 1 exist; TMovementTypeList accepts only these and matches them against the leading
// digit of each movement-type line.
enum MvmtClass : std::uint8_t {
    mcPairs = 0,
    mcIndividuals = 1,
};

// The numbers are positions in the shipped movement-type list and are stored in files.
enum MvmtType : std::uint8_t {
    // MovementTypeTitle returns an empty title for numbers below 1, so this code never gets a name
    // from the list.
    mtAny = 0,
    mt3QHowell = 1,
    mt1HalfAMitchell = 2,
    mtwhist = 3,
    mtAppHowell = 4,
    mtAppMitchell = 5,
    mtBlackpool = 6,
    mtBlockMitchell = 7,
    mtBowman = 8,
    mtCrissCrossMitchell = 9,
    mtDispMitchell = 10,
    mtDoubleHesMitchell = 11,
    mtDoubleHowell = 12,
    mtDoubleWeaveMitchell = 13,
    mtExtraBoardHowell = 14,
    mtExtraBoardMitchell = 15,
    mtFlowerHowell = 16,
    mtHesitationBowman = 17,
    mtHesitationMitchell = 18,
    mtHowell = 19,
    mtInterwovenHowell = 20,
    mtMitchell = 21,
    mtNSRover = 22,
    mtRelayMitchell = 23,
    mtRovertableMitchell = 24,
    mtSkipMitchell = 25,
    mtStaggerMitchell = 26,
    mtTwinMitchells = 27,
    mtUndefined = 28,
    mtWebMitchell = 29,
    mtiHowelltype = 30,
    mtiMitchelltype = 31,
    mtiIrregular = 32,
    mtiCombination = 33,
    mtiUndefined = 34,
    mtiShomate = 35,
    mtPivotMitchell = 36,
    mt2TAppMitchell = 37,
    mtiUser1 = 38,
    mtiUser2 = 39,
    mtiUser3 = 40,
    mtiUser4 = 41,
    mtiUser5 = 42,
    mtBicyclic = 43,
    mtTriSect = 44,
    mtTwoDouble = 45,
    mtSelfortho = 46,
    mtddlyeven = 47,
};

enum MvmtBalance : std::uint8_t {
    mbRoundSwitched = 0,
    mbBalanced = 1,
    mbNotSwitched = 2,
    mbNotBalanced = 3,
    mbAny = 4, // only in search templates
};

// These codes are the format argument of TMovementFile::SaveToText.
enum ScorerType : std::uint8_t {
    stQor = 0,
    stSB = 1,
    stACBL = 2,
    stGeneric = 3,
    stHTML = 4,
    stHowell = 5,
    stDesign = 6,
    stNGrid = 7,
    stGrid = 8,
    stDGrid = 9,
};

} // namespace tavrin
