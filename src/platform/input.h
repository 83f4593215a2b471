// Keyboard and joystick sources. The game reads SDL's keyboard state (mapped to DirectInput key
// codes) and SDL joysticks; the harness feeds a scripted source.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// The directions of a pad's hat (D-pad); a diagonal sets two.
inline constexpr uint8_t kHatUp = 1, kHatRight = 2, kHatDown = 4, kHatLeft = 8;

struct JoyState {
  int32_t x = 0, y = 0, z = 0;  // -255 .. 255
  bool buttons[128] = {};
  uint8_t hat = 0;  // every hat of the pad together, kHat* bits
};

// One pad as the source sees it when it turns up.
struct JoyInfo {
  int id = -1;  // the source's handle while the pad stays plugged in; -1 when it failed to open
  bool opened = false;
  std::string name;  // Windows-1252, as the device reports it (untrusted)
  std::string guid;  // 32 lower-case hex digits; identical pads share one
  int axes = 0;
  int buttons = 0;
};

// A pad plugged in (info complete) or pulled out (info.id only).
struct JoyChange {
  bool added = false;
  JoyInfo info;
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // 256 bytes indexed by DirectInput key code, 0x80 = down.
  virtual void ReadKeyboard(uint8_t state[256]) = 0;
  // The pads plugged in now, in the system's order, opened where they can be. Once, at set-up.
  virtual std::vector<JoyInfo> OpenJoysticks() = 0;
  // Plugs and unplugs since OpenJoysticks or the last call, oldest first. A pad that came and went
  // in between may show only as its removal.
  virtual std::vector<JoyChange> TakeJoystickChanges() = 0;
  // False for a pad that is not open (any more).
  virtual bool ReadJoystick(int id, JoyState& out) = 0;
  // The game will not use this pad: let it go.
  virtual void CloseJoystick(int id) = 0;
  // Lets go of every pad; the next OpenJoysticks starts afresh.
  virtual void CloseJoysticks() = 0;
};

// SDL keyboard state and joysticks; plugging and unplugging arrive as SDL's device events.
InputSource& SdlInput();
// DirectInput key code (extended keys + 128) of an SDL scancode by key position; 0 for none.
int DikFromSdlScancode(int scancode);

// The harness's source: the script sets keys and joysticks directly. Script pad k (joystick k + 1
// in the script) is joysticks[k] and has id k.
class ScriptedInput : public InputSource {
 public:
  struct Pad {
    bool present = true;  // plugged in
    bool openable = true;
    std::string guid;  // empty: DefaultGuid
    std::string name;  // empty: "Scripted joystick k+1"
    int axes = 3;
    int buttons = 128;
  };
  uint8_t keys[256] = {};
  std::vector<JoyState> joysticks;
  // Grows with joysticks; a pad without an entry is a plain one, present from the start.
  std::vector<Pad> pads;
  // With a visible window the real keyboard and joysticks count as well.
  InputSource* alsoReal = nullptr;

  // Plugs pad k in (guid empty: the one it had) or pulls it out; the game sees it at its next poll.
  // Detaching a pad that is not there is passed on as it stands: the game must cope.
  void Attach(int k, const std::string& guid = "");
  void Detach(int k);
  // A pad that the script plugs in later is absent at the start-up.
  void AbsentAtStart(int k);
  static std::string DefaultGuid(int k);

  void ReadKeyboard(uint8_t state[256]) override;
  std::vector<JoyInfo> OpenJoysticks() override;
  std::vector<JoyChange> TakeJoystickChanges() override;
  bool ReadJoystick(int id, JoyState& out) override;
  void CloseJoystick(int id) override;
  void CloseJoysticks() override;

 private:
  Pad& PadOf(int k);
  JoyInfo InfoOf(int k);
  std::vector<JoyChange> changes_;
};

InputSource& CurrentInput();
void SetInput(InputSource* source);  // nullptr = SDL

}  // namespace plat
