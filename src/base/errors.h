// Input/output errors of the start-up: a missing or truncated file that must exist. The start-up
// stops, the message is shown (error box in the game, stderr in the harness) and the game ends.
#pragma once
#include <stdexcept>
#include <string>

struct IoError : std::runtime_error {
  // Whose file it is says what the player can do about it.
  enum class Kind {
    GameData,     // shipped with the game: reinstalling brings it back
    PlayerFile,   // a save or score file of the player's that cannot be read
    PlayerFolder  // the player's folder or a file in it cannot be made or written
  };
  explicit IoError(const std::string& what, Kind kind = Kind::GameData)
      : std::runtime_error(what), kind(kind) {}
  Kind kind;
};
