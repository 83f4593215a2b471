// Player ships: ship types from their light files, the start-up and level resets and the
// per-frame update of both ships.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "world/players.h"

constexpr double ShipSpeed = 4.0;
constexpr int32_t maxWeaponLevel = 5;

// How the ships ask for their bound actions: InputDown(device, code). Tests hold keys through it.
using tinputquery = bool (*)(int32_t device, int32_t code);
extern tinputquery playerInput;
// The standard layout of the mapped pad that flies player k, asked beside a binding to a key. A
// replay plays back without it: the recorded input holds what the pads did.
using tpadlayoutquery = bool (*)(int32_t k, int32_t action);
extern tpadlayoutquery padLayoutInput;
// Action a (kActUp .. kActChange) of player k is pressed, as the ships and the recorder see it.
bool ActionDown(int32_t k, int32_t a);

// Start-up reset of both players, before their settings are read.
void InitPlayers();
// Fills shipTypes after the textures are loaded; false (with a reason) on a bad light file.
bool LoadShipTypes(std::string& error);
// The lights and engines of one ship type from the bytes of its light file; false with a reason
// naming fileName when the file is too short or has an odd tail.
bool ParseLightFile(const std::vector<uint8_t>& bytes, const std::string& fileName, tplayership& ship,
                    std::string& error);

// Level start: both ships at their start positions with fresh weapons and health.
void ResetPlayersForLevel();
// New game: both scores to 0.
void ResetScores();
// One frame of both ships; false when a ship's death sequence ended in this frame.
bool UpdatePlayers();
// Contact between player k's ship and the enemy at index e of visibleEnemies.
bool ShipTouchesEnemy(int32_t k, int32_t e);
