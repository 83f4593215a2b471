// The comfort screen: language, game speed, auto-fire, hitbox, calmer flashes, shot rims and the
// pads' rumble. Every change takes effect at once and is written back with config.ini.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct tslider;

// One control of the comfort screen, or the button that opens it on the options screen, with the
// box its own click test uses: the menu's keyboard and pad navigation steps between these.
struct tcomfortcontrol {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  tslider* slider = nullptr;
};

// Where the options screen shows the comfort button.
inline constexpr int32_t comfortButtonX = 700, comfortButtonY = 470;

// Sets the screen's sliders from the configuration (the start-up, and after a replay changed it).
void BuildComfortScreen();
// One frame of the screen; true when a click changed the language (the menu renews its labels).
bool RunComfortScreen();
// The options screen's button; true when clicked (the caller opens the screen).
bool RunComfortButton();
// The controls of the open screen, for the navigation.
std::vector<tcomfortcontrol> ComfortControls();

// Switches the shown language to the setting ("system", "de", "en") and renews the credits and
// the screens' own texts (the menu's labels are the menu's to renew). False, with the texts German and the
// reason logged, when its catalogue is missing.
bool ApplyLanguageSetting(const std::string& setting);
