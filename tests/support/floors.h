// The floors of src/: which folder may include which. The table is the "floors:" line of
// README.md, top floor first: "sim/ → shell/ → ... → graphics/, audio/, input/ → base/ → ...".
// A file may include headers of its own floor and of every floor below it, never above; and the
// units of one floor (a unit: x.h with x.cpp) include each other in no circle.
#pragma once
#include <map>
#include <string>
#include <vector>

// Folder name (without the slash) to floor number, 0 the top.
using tfloors = std::map<std::string, int>;

// The table from the README's "floors:" line; empty when the README has none.
tfloors ReadFloors(const std::string& readmePath);

// One finding: an include that runs up a floor, or a source file in a folder the table lacks.
struct tfloorbreach {
  std::string file;  // relative to src/, e.g. "effects/shots.cpp"
  int line = 0;
  std::string included;  // as written between the quotes; empty for a folder on no floor
  std::string text;      // the message a test prints
};

// Reads every #include "folder/..." line of the .h and .cpp files under srcDir. Files directly in
// srcDir (the program's entry) stand on the top floor; includes of folders outside the table
// (system and library headers) are not floors and are skipped.
std::vector<tfloorbreach> FindFloorBreaches(const std::string& srcDir, const tfloors& floors);

// A circle of units on one floor: each includes (from its .h or .cpp) the header of the next, the
// last the first's. Units are paths relative to src/ without extension ("gameplay/game").
struct tunitcircle {
  std::vector<std::string> units;  // starting with the alphabetically first of the circle
  std::string text;                // the message a test prints, with the include lines that close it
};

// One circle (the shortest through its first unit) for every group of units on one floor that
// reach each other through includes. Includes between floors are left to FindFloorBreaches: a
// circle through two floors has a breach in it.
std::vector<tunitcircle> FindUnitCircles(const std::string& srcDir, const tfloors& floors);
