#!/usr/bin/env python3
"""How a scoring program uses the movement tools library through ctypes.

It lists the movement libraries, the movements of one of them, lets the director pick a
movement in the finder, reads the chosen movement's header and writes it in an export format.

    python3 pick_movement.py /path/to/libTavrinTools.so [--library Standard]
                             [--players 14] [--export movement.txt --format 0]

The libraries are those the desktop program set up (its "AppPath" setting). Texts stored in
the libraries are Windows-1252; library names are folder names. The C declarations of the
functions, with what each promises, are in tavrintools.h (in the C package, or src/tools of the source).
"""

import argparse
import ctypes
import sys

BUFFER_SIZE = 1024  # every text result goes to a buffer of this size
SUCCESS = -1        # every function answers -1 (success) or 0 (failure)

I32 = ctypes.c_int32  # an integer argument: only its low 16 (or 8) bits count
P16 = ctypes.POINTER(ctypes.c_int16)
TEXT = ctypes.c_char_p
BUF = ctypes.c_char_p

SIGNATURES = {
    "GetNextMvtName": [BUF],
    "GetFirstMvtName": [BUF],
    "GetMovementIndex": [P16, TEXT],
    "GetMovementTitle": [I32, I32, BUF],
    "GetMovementName": [I32, BUF],
    "UnLoadMovementText": [],
    "LoadMovementText": [I32],
    "GetLibClose": [],
    "GetNexttLib": [BUF],
    "GetFirstLib": [BUF],
    "ExportMovement": [I32, I32, TEXT, TEXT],
    "PickMovement": [I32, I32, I32, I32, I32, P16, P16, BUF],
    "GetDisplay": [P16] * 7 + [P16, BUF, BUF, BUF],
    "GetDetails": [P16] * 8 + [P16] + [BUF] * 6 + [TEXT],
    "GetMvtClose": [],
    "GetNextMvt": [P16],
    "GetFirstMvt": [I32] * 7 + [P16, TEXT, TEXT],
}

BALANCE = {0: "best only rounds switched", 1: "best available with switching",
           2: "best available with no switching", 3: "not balanced"}


def load(path):
    tools = ctypes.CDLL(path)
    for name, argtypes in SIGNATURES.items():
        function = getattr(tools, name)
        function.argtypes = argtypes
        function.restype = ctypes.c_int32
    return tools


def text(buffer):
    return buffer.value.decode("cp1252")


def first_line(comma_text):
    """The first line of a stored comma text: a quoted line, or the text up to a comma."""
    if comma_text.startswith('"'):
        end = comma_text.find('"', 1)
        return comma_text[1:end] if end > 0 else comma_text[1:]
    return comma_text.split(",")[0]


def libraries(tools):
    names = []
    name = ctypes.create_string_buffer(BUFFER_SIZE)
    found = tools.GetFirstLib(name)
    while found == SUCCESS:
        names.append(name.value.decode())
        found = tools.GetNexttLib(name)
    tools.GetLibClose()
    return names


def type_names(tools, movement_class):
    names = {}
    if tools.LoadMovementText(movement_class) != SUCCESS:
        return names
    name = ctypes.create_string_buffer(BUFFER_SIZE)
    index = ctypes.c_int16()
    found = tools.GetFirstMvtName(name)
    while found == SUCCESS:
        if tools.GetMovementIndex(ctypes.byref(index), name.value) == SUCCESS:
            names[index.value + 1] = text(name)
        found = tools.GetNextMvtName(name)
    tools.UnLoadMovementText()
    return names


def movements(tools, library, players=0):
    """Every pairs movement of one library: (number, tables, rounds, winners, type number, name)."""
    rows = []
    file_no = ctypes.c_int16()
    numbers = [ctypes.c_int16() for _ in range(7)]
    name, reference, page = (ctypes.create_string_buffer(BUFFER_SIZE) for _ in range(3))
    found = tools.GetFirstMvt(0, 0, players, 0, 0, 4, 0, ctypes.byref(file_no), b"Any", library.encode())
    while found == SUCCESS:
        if tools.GetDisplay(*[ctypes.byref(n) for n in numbers], ctypes.byref(file_no), name, reference, page) == SUCCESS:
            tables, rounds, winners, movement_type = (numbers[i].value for i in (0, 1, 2, 6))
            rows.append((file_no.value, tables, rounds, winners, movement_type, first_line(text(name))))
        found = tools.GetNextMvt(ctypes.byref(file_no))
    tools.GetMvtClose()
    return rows


def pick(tools, library, players):
    """Lets the director choose; returns (library, number, boards per set) or None."""
    file_no = ctypes.c_int16()
    brd_per_set = ctypes.c_int16(2)
    chosen = ctypes.create_string_buffer(library.encode(), BUFFER_SIZE)
    if tools.PickMovement(3, 0, players, 0, 0, ctypes.byref(file_no), ctypes.byref(brd_per_set), chosen) != SUCCESS:
        return None
    return chosen.value.decode(), file_no.value, brd_per_set.value


def details(tools, library, number):
    numbers = [ctypes.c_int16() for _ in range(8)]
    texts = [ctypes.create_string_buffer(BUFFER_SIZE) for _ in range(6)]
    file_no = ctypes.c_int16(number)
    if tools.GetDetails(*[ctypes.byref(n) for n in numbers], ctypes.byref(file_no), *texts,
                        library.encode()) != SUCCESS:
        return None
    keys = ("tables", "rounds", "winners", "boards per set", "players", "board sets", "balance", "class")
    values = dict(zip(keys, (n.value for n in numbers)))
    values.update(zip(("name", "type", "description", "reference", "page", "MII"), (text(t) for t in texts)))
    return values


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("library_file", help="path of libTavrinTools.so")
    parser.add_argument("--library", default="Standard", help="the library to list and to start the finder in")
    parser.add_argument("--players", type=int, default=0, help="tables to search for first (0 = any)")
    parser.add_argument("--export", help="write the chosen movement to this file")
    parser.add_argument("--format", type=int, default=0, help="export format, 0 to 9")
    arguments = parser.parse_args()

    tools = load(arguments.library_file)
    print("Libraries:", ", ".join(libraries(tools)) or "none (has the desktop program set them up?)")
    names = type_names(tools, 0)
    print(f"Pairs movements of {arguments.library}:")
    for number, tables, rounds, winners, movement_type, name in movements(tools, arguments.library):
        print(f"  {number:5d}  {tables:2d} tables {rounds:2d} rounds {winners} winner(s)  "
              f"{names.get(movement_type, '-'):<20} {name}")

    choice = pick(tools, arguments.library, arguments.players)
    if choice is None:
        print("No movement chosen.")
        return 1
    library, number, brd_per_set = choice
    print(f"Chosen: movement {number} of {library}, {brd_per_set} boards per set")
    header = details(tools, library, number)
    if header is None:
        print("Its header cannot be read.", file=sys.stderr)
        return 1
    print(f"  {first_line(header['name'])}: {header['type']}, {header['tables']} tables, "
          f"{header['rounds']} rounds, {BALANCE.get(header['balance'], 'not balanced')}, MII {header['MII']}")

    if arguments.export:
        if tools.ExportMovement(arguments.format, number, library.encode(), arguments.export.encode()) != SUCCESS:
            print(f"Export format {arguments.format} could not be written to {arguments.export}.", file=sys.stderr)
            return 1
        print(f"Written to {arguments.export}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
