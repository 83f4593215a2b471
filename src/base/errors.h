// Input/output errors of the start-up: a missing or truncated file that must exist. The start-up
// stops, the message is shown (error box in the game, stderr in the harness) and the game ends.
#pragma once
#include <stdexcept>
#include <string>

struct IoError : std::runtime_error {
  explicit IoError(const std::string& what) : std::runtime_error(what) {}
};
