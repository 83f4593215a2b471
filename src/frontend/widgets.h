// The menu's own look for a button and a slider, shared by the main menu and the screens it opens.
#pragma once
#include <cstdint>
#include <string>

// The colour of every menu text: ColorRGB(102, 204, 255).
constexpr uint32_t menuBlue = 0xFF66CCFFu;

struct tslider {
  int32_t x = 0, y = 0;
  int32_t maxValue = 0;
  double value = 0;  // 0 .. maxValue
  bool visible = false;
};

// The radius of the arrow ring around the pointer: a hovered button draws it in.
extern double ringRadius;

// Additive sprite of a fixed texture with its pivot at the top-left corner.
void DrawMenuSprite(int32_t k, int32_t depth, int32_t frame, double x, double y, double w, double h,
                    int32_t intensity);
// Draws a button, tracks its hover glow; hovered and clicked say what the pointer did.
void DrawMenuButton(const std::string& text, int32_t x, int32_t y, int32_t glyphSize, double& glow,
                    bool& hovered, bool& clicked);
// A slider of the menu's look: the track, the knob and its drag; value stays in 0..maxValue.
void RunSlider(tslider& s);
// A button of the menu's look at x, y (glow kept by the caller, as a menu item's); true when clicked.
bool RunScreenButton(const std::string& text, int32_t x, int32_t y, double& glow);
