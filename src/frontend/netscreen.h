// The network game's screen in the menu: host on a port (with the level the match plays) or join
// an address, typed in as a name is; then a waiting line that says what the session does, and
// a button (or Escape) that cancels it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One frame of the screen (the menu runs it while netScreen is set).
void RunNetScreen();
// A typed character while the screen is open: true when it went into a field (or started the
// action the field belongs to, with Enter).
bool NetScreenTakesChar(uint8_t ch);
// The screen's buttons, and the command line's --host [PORT] and --join ADDRESS[:PORT] (whose
// caller opens the screen first): the session starts; false, with the reason on the screen, when
// it cannot.
bool NetScreenHost(uint16_t port);
bool NetScreenJoin(const std::string& address);
// The screen's fields and buttons as it drew them last frame, for the menu's keyboard and pad
// cursor. Enter in a field starts what the field is for, so it clicks only on a button.
struct tnetcontrol {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool field = false;
};
std::vector<tnetcontrol> NetScreenControls();
// The screen's form is open (not its waiting screen): its fields take what is typed.
bool NetScreenTyping();

// The texts of the screen's fields as typed, and the level the host offers.
struct tnetform {
  std::string port;
  std::string address;
  bool typingAddress = true;  // which field takes what is typed
  int32_t level = 0;
  std::string problem;  // why the last start failed, shown until the next
};
extern tnetform netForm;
