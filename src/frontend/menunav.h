// The menu without a mouse: the cursor keys and every pad's stick and hat move the menu's cursor from
// control to control, Enter, space or a pad's button 0 (a game controller's south button) click
// where it stands; a game controller's east button goes back one screen and its Start starts.
#pragma once
#include <cstdint>

// Every frame after the pointer is taken and before the front end runs. Outside the menu it only
// follows the inputs, so a press is never taken twice and a running level sees nothing of it.
void RunMenuNavigation();

// True for a typed character that belongs to a key press which has just clicked in the menu; the
// next screen must not take it as its "any key".
bool MenuNavigationSwallowsChar(uint8_t ch);

// True while the input that made the last click is still held: a binding capture opened by it
// must wait for a fresh press.
bool MenuNavigationClickHeld(int32_t device, int32_t code);

// The keyboard or a pad placed the pointer (it stands on a control the cursor moved to), not the
// mouse.
bool MenuCursorOwned();

// On the network screen Enter belongs to the field being typed into (it hosts or joins) unless the
// cursor keys or a pad put the pointer on a control: then it clicks there, and the field leaves it
// alone.
bool MenuEnterTypes();

// For tests: forgets the cursor, the held inputs and the repeats.
void ResetMenuNavigation();
