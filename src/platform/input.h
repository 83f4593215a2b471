// Keyboard and joystick sources. The game reads SDL's keyboard state (mapped to DirectInput key
// codes) and SDL joysticks, through SDL's GameController layer for every pad it has a mapping for;
// the harness feeds a scripted source.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// The directions of a pad's hat (D-pad); a diagonal sets two.
inline constexpr uint8_t kHatUp = 1, kHatRight = 2, kHatDown = 4, kHatLeft = 8;

// A mapped pad's standard buttons and axes, in SDL's GameController order (its names in
// kPadButtonNames, kPadAxisNames).
enum PadButton : uint8_t {
  kPadA,
  kPadB,
  kPadX,
  kPadY,
  kPadBack,
  kPadGuide,
  kPadStart,
  kPadLeftStick,
  kPadRightStick,
  kPadLeftShoulder,
  kPadRightShoulder,
  kPadUp,
  kPadDown,
  kPadLeft,
  kPadRight,
  kPadMisc,
  kPadPaddle1,
  kPadPaddle2,
  kPadPaddle3,
  kPadPaddle4,
  kPadTouchpad,
  kPadButtonCount
};
enum PadAxis : uint8_t {
  kPadLeftX,
  kPadLeftY,
  kPadRightX,
  kPadRightY,
  kPadLeftTrigger,
  kPadRightTrigger,
  kPadAxisCount
};
// SDL's own names (gamecontrollerdb.txt, the harness's script); the first fifteen buttons are the
// standard ones.
extern const char* const kPadButtonNames[kPadButtonCount];
extern const char* const kPadAxisNames[kPadAxisCount];

// What kind of pad SDL says it is; it decides the labels a player sees. None: a plain joystick
// (no mapping), read by its raw buttons and axes alone.
enum class PadType : uint8_t { None, Generic, Xbox, PlayStation, PlayStation5, Nintendo };

struct JoyState {
  int32_t x = 0, y = 0, z = 0;  // -255 .. 255
  bool buttons[128] = {};
  uint8_t hat = 0;  // every hat of the pad together, kHat* bits
  // A mapped pad only (its raw buttons and axes above stay as well): SDL's standard layout.
  // Sticks -32768..32767 (down and right positive), triggers 0..32767.
  bool padButtons[kPadButtonCount] = {};
  int16_t padAxes[kPadAxisCount] = {};
};

// One pad as the source sees it when it turns up.
struct JoyInfo {
  int id = -1;  // the source's handle while the pad stays plugged in; -1 when it failed to open
  bool opened = false;
  std::string name;  // Windows-1252, as the device reports it (untrusted)
  std::string guid;  // 32 lower-case hex digits; identical pads share one
  int axes = 0;
  int buttons = 0;
  PadType controller = PadType::None;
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
  // Both motors 0..1 for ms milliseconds (0, 0 stops); false where the pad has none.
  virtual bool Rumble(int id, double low, double high, uint32_t ms) = 0;
  // The player lights of a mapped pad: 0 for player 1, 1 for player 2, -1 for none.
  virtual void SetPlayerLights(int id, int index) = 0;
  // Adds the Linux lines of a gamecontrollerdb.txt before the pads are opened; the number taken,
  // -1 when the file cannot be read or is no mapping file.
  virtual int AddPadMappings(const std::string& path) = 0;
};

// Sets SDL's GameController layer up: positional buttons (south is A on every pad, whatever is
// printed on it) and the controller subsystem. Before the first pad is opened.
bool InitPadLayer();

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
    PadType controller = PadType::None;  // a scripted game controller of that kind
    // What the game asked of it last: the player lights' index and the rumble.
    int lights = -1;
    double rumbleLow = 0, rumbleHigh = 0;
    uint32_t rumbleMs = 0;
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
  // Plugs pad k in as a game controller of that kind.
  void AttachController(int k, PadType type);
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
  bool Rumble(int id, double low, double high, uint32_t ms) override;
  void SetPlayerLights(int id, int index) override;
  int AddPadMappings(const std::string& path) override;

 private:
  Pad& PadOf(int k);
  JoyInfo InfoOf(int k);
  std::vector<JoyChange> changes_;
};

InputSource& CurrentInput();
void SetInput(InputSource* source);  // nullptr = SDL

}  // namespace plat
