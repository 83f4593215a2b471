// Script reader.
#include "sim/script.h"

#include <cctype>
#include <sstream>

#include "platform/input.h"

namespace {
// Turns script text into events grouped by the frame they belong to. ParseScript cuts each line
// into words, checks them with ToInt, ToGuid and its local downUp, and files a finished
// ScriptEvent under its frame; the first bad line ends the run through Fail. Lines may stand in
// any frame order, since the map sorts the frames, while events of one frame keep the order of
// their lines. A second pass over the sorted events then finds the pads that are plugged in only
// after the start.
bool ToInt(const std::string& s, int64_t& v) {
  if (s.empty()) return false;
  size_t i = 0;
  if (s[0] == '-' || s[0] == '+') i = 1;
  if (i >= s.size()) return false;
  // std::stoll stops at the first character that is no digit, so without this loop "12ab" would
  // pass as 12.
  for (size_t k = i; k < s.size(); ++k)
    if (s[k] < '0' || s[k] > '9') return false;
  // With only digits left after the sign, the remaining failure is a number too large for 64 bits,
  // which stoll reports by throwing.
  try {
    v = std::stoll(s);
  } catch (...) {
    return false;
  }
  return true;
}

// Accepts exactly 32 hex digits and stores them in lower case, so "AB..." and "ab..." give the
// same text. On a bad digit guid keeps the part copied so far; the caller then rejects the line
// and drops the event.
bool ToGuid(const std::string& s, std::string& guid) {
  if (s.size() != 32) return false;
  guid.clear();
  for (char c : s) {
    // The cast matters: std::isxdigit is undefined for a negative char other than EOF, which a
    // non-ASCII byte can be.
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    guid.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return true;
}

// Returns false so that a caller can set the error and leave in one statement.
bool Fail(std::string& error, int line, const std::string& why) {
  error = "line " + std::to_string(line) + ": " + why;
  return false;
}
}  // namespace

// Adds to out without clearing it, so pass a fresh Script. On failure the events of earlier lines
// stay in out and pluggedInLater has not been worked out; error is written only on failure.
bool ParseScript(const std::string& text, Script& out, std::string& error) {
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    // Blank and comment lines count too, so the number in an error matches the one in a text
    // editor.
    ++lineNo;
    size_t hash = raw.find('#');
    // Cuts raw itself, because the drop branch reads raw again and must not see the comment
    // either.
    if (hash != std::string::npos) raw.resize(hash);
    std::istringstream ls(raw);
    std::vector<std::string> t;
    // Splitting at white space also swallows a trailing carriage return, so the word counts below
    // hold for files with CR LF line ends.
    for (std::string w; ls >> w;) t.push_back(w);
    if (t.empty()) continue;
    int64_t frame;
    if (!ToInt(t[0], frame) || frame < 1) return Fail(error, lineNo, "bad frame number");
    if (t.size() < 2) return Fail(error, lineNo, "missing event");
    ScriptEvent ev{};
    int64_t a = 0, b = 0, c = 0;
    const std::string& kind = t[1];
    // Writes v only when the word matches. The conditions below call it last, after the word count
    // has shown that its word exists.
    auto downUp = [&](const std::string& s, int32_t& v) {
      if (s == "down") v = 1;
      else if (s == "up") v = 0;
      else return false;
      return true;
    };
    if (kind == "key") {
      // The order of the tests matters: the count comes first so that t[2] and t[3] exist, and the
      // range is checked in 64 bits before the value is narrowed.
      if (t.size() != 4 || !ToInt(t[2], a) || a < 0 || a > 255 || !downUp(t[3], ev.b))
        return Fail(error, lineNo, "expected: key <code 0..255> down|up");
      ev.kind = ScriptEvent::Key;
      ev.a = static_cast<int32_t>(a);
    } else if (kind == "char") {
      if (t.size() != 3 || !ToInt(t[2], a) || a < 0 || a > 255) return Fail(error, lineNo, "expected: char <byte>");
      ev.kind = ScriptEvent::Char;
      ev.a = static_cast<int32_t>(a);
    } else if (kind == "mouse") {
      if (t.size() != 4 || !ToInt(t[2], a) || !ToInt(t[3], b)) return Fail(error, lineNo, "expected: mouse <x> <y>");
      ev.kind = ScriptEvent::Mouse;
      ev.a = static_cast<int32_t>(a);
      ev.b = static_cast<int32_t>(b);
    } else if (kind == "button") {
      if (t.size() != 4 || (t[2] != "left" && t[2] != "right") || !downUp(t[3], ev.b))
        return Fail(error, lineNo, "expected: button left|right down|up");
      ev.kind = ScriptEvent::Button;
      ev.a = t[2] == "left" ? 1 : 3;
    } else if (kind == "joy") {
      // Four words are the least any joy event has, which makes t[3] safe to read in the tests
      // that follow.
      if (t.size() < 4 || !ToInt(t[2], a) || a < 1 || a > 16) return Fail(error, lineNo, "expected: joy <n 1..16> ...");
      if (t[3] == "button") {
        if (t.size() != 6 || !ToInt(t[4], b) || b < 0 || b > 127 || !downUp(t[5], ev.c))
          return Fail(error, lineNo, "expected: joy <n> button <0..127> down|up");
        ev.kind = ScriptEvent::JoyButton;
      } else if (t[3] == "axis") {
        if (t.size() != 6 || (t[4] != "x" && t[4] != "y" && t[4] != "z") || !ToInt(t[5], c) || c < -255 || c > 255)
          return Fail(error, lineNo, "expected: joy <n> axis x|y|z <-255..255>");
        ev.kind = ScriptEvent::JoyAxis;
        b = t[4] == "x" ? 0 : (t[4] == "y" ? 1 : 2);
        ev.c = static_cast<int32_t>(c);
      } else if (t[3] == "attach") {
        // Four words mean no GUID, and ev.guid stays empty; a fifth word must be a valid one.
        if (t.size() > 5 || (t.size() == 5 && !ToGuid(t[4], ev.guid)))
          return Fail(error, lineNo, "expected: joy <n> attach [GUID of 32 hex digits]");
        ev.kind = ScriptEvent::JoyAttach;
      } else if (t[3] == "detach") {
        if (t.size() != 4) return Fail(error, lineNo, "expected: joy <n> detach");
        ev.kind = ScriptEvent::JoyDetach;
      } else {
        return Fail(error, lineNo, "expected: joy <n> button|axis|attach|detach ...");
      }
      // Shared by the four joy events. b holds the button number or axis index here, and is still
      // 0 for attach and detach.
      ev.a = static_cast<int32_t>(a);
      if (ev.kind == ScriptEvent::JoyButton) ev.b = static_cast<int32_t>(b);
      else ev.b = static_cast<int32_t>(b);
      // Tracks the highest number named by joy and pad lines together: a script that names only
      // pad 3 gives 3, not 1.
      if (a > out.maxJoystick) out.maxJoystick = static_cast<int>(a);
    } else if (kind == "pad") {
      if (t.size() < 4 || !ToInt(t[2], a) || a < 1 || a > 16)
        return Fail(error, lineNo, "expected: pad <n 1..16> ...");
      if (t[3] == "button") {
        int32_t button = -1;
        // kPadRight is the last button accepted, so the bound is inclusive. The word count is
        // tested inside the loop because the full check comes only afterwards; an unknown name
        // leaves button at -1.
        for (int i = 0; i <= plat::kPadRight; ++i)
          if (t.size() > 4 && t[4] == plat::kPadButtonNames[i]) button = i;
        if (t.size() != 6 || button < 0 || !downUp(t[5], ev.c))
          return Fail(error, lineNo,
                      "expected: pad <n> button a|b|x|y|back|guide|start|leftstick|rightstick|leftshoulder|"
                      "rightshoulder|dpup|dpdown|dpleft|dpright down|up");
        ev.kind = ScriptEvent::PadButton;
        ev.b = button;
      } else if (t[3] == "axis") {
        int32_t axis = -1;
        for (int i = 0; i < plat::kPadAxisCount; ++i)
          if (t.size() > 4 && t[4] == plat::kPadAxisNames[i]) axis = i;
        // Pad axes take the full signed 16-bit range, unlike the -255 to 255 of a joy axis.
        if (t.size() != 6 || axis < 0 || !ToInt(t[5], c) || c < -32768 || c > 32767)
          return Fail(
              error, lineNo,
              "expected: pad <n> axis leftx|lefty|rightx|righty|lefttrigger|righttrigger <-32768..32767>");
        ev.kind = ScriptEvent::PadAxis;
        ev.b = axis;
        ev.c = static_cast<int32_t>(c);
      } else if (t[3] == "attach") {
        static const std::pair<const char*, plat::PadType> kinds[] = {
            {"generic", plat::PadType::Generic},
            {"xbox", plat::PadType::Xbox},
            {"playstation", plat::PadType::PlayStation},
            {"nintendo", plat::PadType::Nintendo}};
        ev.b = static_cast<int32_t>(plat::PadType::Generic);
        // Without a kind word the pad stays Generic, as set above; with one, the word has to match
        // an entry of the table.
        bool known = t.size() == 4;
        for (const auto& [word, type] : kinds)
          if (t.size() == 5 && t[4] == word) {
            ev.b = static_cast<int32_t>(type);
            known = true;
          }
        if (!known)
          return Fail(error, lineNo, "expected: pad <n> attach [xbox|playstation|nintendo|generic]");
        ev.kind = ScriptEvent::PadAttach;
      } else if (t[3] == "detach") {
        if (t.size() != 4) return Fail(error, lineNo, "expected: pad <n> detach");
        ev.kind = ScriptEvent::PadDetach;
      } else {
        return Fail(error, lineNo, "expected: pad <n> button|axis|attach|detach ...");
      }
      ev.a = static_cast<int32_t>(a);
      if (a > out.maxJoystick) out.maxJoystick = static_cast<int>(a);
      // Any valid pad event marks its number as a controller, even a detach; joy lines never do.
      out.controllers.insert(ev.a);
    } else if (kind == "focus") {
      if (t.size() != 3 || (t[2] != "lost" && t[2] != "gained"))
        return Fail(error, lineNo, "expected: focus lost|gained");
      ev.kind = ScriptEvent::Focus;
      ev.a = t[2] == "gained" ? 1 : 0;
    } else if (kind == "pause") {
      if (t.size() != 2) return Fail(error, lineNo, "expected: pause");
      ev.kind = ScriptEvent::Pause;
    } else if (kind == "drop") {
      // The path is the rest of the line: a file manager's names may hold spaces.
      const size_t at = raw.find("drop");
      // Taken from raw, since the split words have lost the spacing. The first "drop" is the event
      // word because only a number stands before it: "12 drop my drop.txt" gives "my drop.txt"
      // after trimming.
      const std::string path = raw.substr(at + 4);
      const size_t first = path.find_first_not_of(" \t");
      // getline leaves the carriage return of a CR LF line in place, so it is trimmed here with
      // the blanks.
      const size_t last = path.find_last_not_of(" \t\r");
      if (first == std::string::npos) return Fail(error, lineNo, "expected: drop <path>");
      ev.kind = ScriptEvent::Drop;
      ev.path = path.substr(first, last - first + 1);
    } else if (kind == "close") {
      if (t.size() != 2) return Fail(error, lineNo, "expected: close");
      ev.kind = ScriptEvent::Close;
    } else {
      return Fail(error, lineNo, "unknown event '" + kind + "'");
    }
    out.byFrame[frame].push_back(ev);
  }
  // Holds the pads whose first plug event has been met; joy and pad lines share one numbering.
  std::set<int> plugged;
  for (const auto& [frame, events] : out.byFrame) {
    for (const ScriptEvent& e : events) {
      const bool attach = e.kind == ScriptEvent::JoyAttach || e.kind == ScriptEvent::PadAttach;
      if (!attach && e.kind != ScriptEvent::JoyDetach && e.kind != ScriptEvent::PadDetach) continue;
      // insert reports true only for a number's first plug event. Pad 2 attached at frame 100 and
      // detached at 200 is entered as plugged in later; pad 1 detached at 50 and attached at 90 is
      // not, since its first event shows it was there from the start.
      if (plugged.insert(e.a).second && attach) out.pluggedInLater.insert(e.a);
    }
  }
  return true;
}
