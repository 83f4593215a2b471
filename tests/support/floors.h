// The floors of src/: which folder may include which. The table is the "floors:" line of
// README.md, top floor first: "sim/ → shell/ → ... → graphics/, audio/, input/ → base/ → ...".
// A file may include headers of its own floor and of every floor below it, never above.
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
