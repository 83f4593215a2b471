// Replay files: little-endian binary, header, frames, trailer with the file's own digest.
#include "replay/replay_file.h"

#include <cmath>
#include <cstring>

#include "input/input.h"

// Turns a treplay into the bytes of a replay file and back, and holds the digest that guards them.
// EncodeReplay appends the fields through Writer, packing each frame as its changes from the one
// before, and closes with a digest over the bytes so far. DecodeReplay reads them in the same
// order through Reader, whose sticky fault lets it run through a row of reads and check once. The
// two must change together: a field added on one side shifts everything after it on the other.
bool IsPadLostEvent(uint8_t e) {
  return e > kReplayPadLost && e <= kReplayPadLost + kMaxJoysticks;
}

// kReplayPadLost alone (0x80) is refused, since pad device numbers count from 1.
bool IsReplayEvent(uint8_t e) {
  return e == kReplayPauseKey || e == kReplayEscape || e == kReplayFrameRateKey || IsPadLostEvent(e);
}

// Byte by byte, so feeding data in pieces gives the same value as feeding it whole; the order of
// the pieces counts.
void tdigest::Bytes(const void* data, size_t n) {
  const auto* b = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < n; ++i) {
    value ^= b[i];
    value *= 0x100000001B3ull;
  }
}

// Split by shifts, low byte first, so the digest does not depend on the machine's byte order.
void tdigest::U32(uint32_t v) {
  uint8_t b[4];
  for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
  Bytes(b, 4);
}

void tdigest::U64(uint64_t v) {
  uint8_t b[8];
  for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
  Bytes(b, 8);
}

// Digests the bits, not the number: 0.0 and -0.0 differ, and so does the smallest drift in a
// simulation.
void tdigest::F64(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  U64(bits);
}

// The length goes first to keep neighbouring texts apart: "ab" then "c" must not digest like "a"
// then "bc".
void tdigest::Text(const std::string& s) {
  U64(s.size());
  Bytes(s.data(), s.size());
}

namespace {

// Bits of the byte that opens each frame. A frame with 6 brings a new input and events but keeps
// the previous frame time; a frame where nothing changed is the single byte 0.
enum FrameFlag : uint8_t { kNewFrameTime = 1, kNewInput = 2, kEvents = 4 };

class Writer {
 public:
  std::string out;
  void U8(uint8_t v) { out += static_cast<char>(v); }
  void U16(uint16_t v) { Le(v, 2); }
  void U32(uint32_t v) { Le(v, 4); }
  void I32(int32_t v) { Le(static_cast<uint32_t>(v), 4); }
  void U64(uint64_t v) { Le(v, 8); }
  void I64(int64_t v) { Le(static_cast<uint64_t>(v), 8); }
  void F64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    U64(bits);
  }
  // One length byte, then the characters. A longer text is cut to 255, the most that byte can
  // tell.
  void Text(const std::string& s) {
    const size_t n = s.size() < kReplayMaxText ? s.size() : kReplayMaxText;
    U8(static_cast<uint8_t>(n));
    out.append(s, 0, n);
  }
  void Random(const trandomstate& s) {
    for (uint32_t w : s.words) U32(w);
    U32(s.index);
  }
  // Overloads for VisitPlayer.
  void operator()(double v) { F64(v); }
  void operator()(int32_t v) { I32(v); }
  void operator()(uint32_t v) { U32(v); }
  void operator()(uint8_t v) { U8(v); }

 private:
  // Low byte first: 300 as two bytes is 2C 01.
  void Le(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  }
};

// Reads until the bytes run out (cut) or a value is out of its range (damaged); the first fault
// sticks and every later read gives zero.
class Reader {
 public:
  explicit Reader(const std::string& bytes) : b_(bytes) {}
  ReplayFault fault = ReplayFault::None;
  std::string why;
  size_t pos = 0;

  // Checks without moving pos; the caller advances it. pos never passes the size, so the
  // subtraction can't wrap round.
  bool Take(size_t n) {
    if (fault != ReplayFault::None) return false;
    if (b_.size() - pos < n) {
      Fail(ReplayFault::Cut, "the file ends early");
      return false;
    }
    return true;
  }
  void Fail(ReplayFault f, const std::string& w) {
    if (fault != ReplayFault::None) return;
    fault = f;
    why = w;
  }
  uint64_t Le(int n) {
    if (!Take(static_cast<size_t>(n))) return 0;
    uint64_t v = 0;
    // The cast to uint8_t comes first: where char is signed, a byte such as 0x80 would otherwise
    // widen with its high bits set and spoil the bytes above it.
    for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(b_[pos + i])) << (8 * i);
    pos += static_cast<size_t>(n);
    return v;
  }
  uint8_t U8() { return static_cast<uint8_t>(Le(1)); }
  uint16_t U16() { return static_cast<uint16_t>(Le(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Le(4)); }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  uint64_t U64() { return Le(8); }
  int64_t I64() { return static_cast<int64_t>(U64()); }
  double F64(const char* what) {
    uint64_t bits = U64();
    double v;
    std::memcpy(&v, &bits, 8);
    // NaN must be caught here: both comparisons in F64In are false for it, so it would pass as in
    // range.
    if (!std::isfinite(v)) {
      Fail(ReplayFault::Damaged, std::string(what) + " is not a finite number");
      return 0;
    }
    return v;
  }
  double F64In(const char* what, double lo, double hi) {
    double v = F64(what);
    // The value is returned even when out of range; callers go by fault, not by what they got.
    if (v < lo || v > hi) Fail(ReplayFault::Damaged, std::string(what) + " out of range");
    return v;
  }
  int32_t I32In(const char* what, int32_t lo, int32_t hi) {
    int32_t v = I32();
    if (v < lo || v > hi) Fail(ReplayFault::Damaged, std::string(what) + " out of range");
    return v;
  }
  uint8_t U8In(const char* what, uint8_t hi) {
    uint8_t v = U8();
    if (v > hi) Fail(ReplayFault::Damaged, std::string(what) + " out of range");
    return v;
  }
  // Printable ASCII only: the texts are shown and compared, never used as a path.
  std::string Text(const char* what) {
    size_t n = U8();
    if (!Take(n)) return "";
    std::string s = b_.substr(pos, n);
    pos += n;
    for (char c : s)
      if (c < 0x20 || c > 0x7E) Fail(ReplayFault::Damaged, std::string(what) + " holds an unprintable byte");
    return s;
  }
  void Random(trandomstate& s) {
    for (uint32_t& w : s.words) w = U32();
    s.index = U32();
    // The position may equal 624 but not pass it.
    if (s.index > 624) Fail(ReplayFault::Damaged, "random generator position out of range");
  }

 private:
  const std::string& b_;
};

// A player record as the file holds it, each field in its range: the game indexes tables with
// some of them and rounds others to integers.
void ReadPlayer(Reader& r, tplayer& p) {
  // The reads below follow VisitPlayer's order, which is how EncodeReplay wrote the record. A
  // field added, moved or given another type there needs the same change here.
  auto f = [&](const char* what, double lo, double hi) { return r.F64In(what, lo, hi); };
  constexpr double kFar = 1.0e6;
  p.posX = f("position", -kFar, kFar);
  p.posY = f("position", -kFar, kFar);
  p.rockets = r.I32In("rockets", -1000000, 1000000);
  p.weapon = r.I32In("weapon", 0, 5);
  p.maxWeapon = r.I32In("weapon", 0, 5);
  p.colour = r.U32();
  p.lightPhase = f("light", -kFar, kFar);
  p.lightDelay = f("light", -kFar, kFar);
  p.lightSet = r.U8In("light set", 1);
  p.health = f("health", -kFar, 300);
  p.scoreShown = f("score", -3.0e9, 3.0e9);
  p.score = r.I32();
  p.diff = f("difficulty", 1.0e-3, 1000);
  // Bindings are taken as they are, with no range check.
  for (int32_t* k : {&p.leftK, &p.leftD, &p.rightK, &p.rightD, &p.upK, &p.upD, &p.downK, &p.downD, &p.shoot1K,
                     &p.shoot1D, &p.shoot2K, &p.shoot2D, &p.changeK, &p.changeD})
    *k = r.I32();
  p.bank = f("bank", 0, 20);
  p.fireCooldown = f("cooldown", -kFar, kFar);
  p.rocketCooldown = f("cooldown", -kFar, kFar);
  p.altSide = r.I32In("side", 0, 1);
  p.rocketSide = r.I32In("side", 0, 1);
  p.deathTimer = f("death timer", -kFar, kFar);
  p.changeCooldown = f("cooldown", -kFar, kFar);
  p.shipindex = r.I32In("ship type", 0, 1);
  // The ship type reference is not in the file; shipindex, held to 0 or 1, stands for it.
  p.ship = nullptr;
}

// Takes just the first n bytes, so that the trailer's digest can leave itself out.
uint64_t FileDigest(const std::string& bytes, size_t n) {
  tdigest d;
  d.Bytes(bytes.data(), n);
  return d.value;
}

}  // namespace

// The size is tested first, so a file shorter than the magic is refused without reading past its
// end.
bool LooksLikeReplay(const std::string& firstBytes) {
  return firstBytes.size() >= sizeof kReplayMagic &&
         std::memcmp(firstBytes.data(), kReplayMagic, sizeof kReplayMagic) == 0;
}

// Writes the current format version whatever version r was read from. Fields go out unchecked; the
// ranges are enforced in DecodeReplay.
std::string EncodeReplay(const treplay& r) {
  Writer w;
  w.out.reserve(8000 + r.frames.size() * 3);
  w.out.append(kReplayMagic, sizeof kReplayMagic);
  w.U16(kReplayFormatVersion);
  w.Text(r.gameVersion);
  w.U64(r.dataDigest);
  w.I32(r.levelIndex);
  w.Text(r.levelFile);
  w.Text(r.language);
  w.I64(r.recordedAt);
  w.U8(r.outcome);
  w.I32(r.score);
  w.U8(static_cast<uint8_t>(r.lastPlayer));
  w.U8(r.randomMusic);
  const treplayoptions& o = r.options;
  for (uint8_t v : {o.noanim, o.alphastars, o.lflares, o.sflares, o.sparks, o.swaves, o.glows}) w.U8(v);
  w.I32(o.PartDens);
  w.U8(static_cast<uint8_t>(o.gameSpeed));
  w.U8(o.autoFire[0]);
  w.U8(o.autoFire[1]);
  w.F64(r.gameSpeed);
  w.F64(r.slowTimer);
  w.F64(r.tickAccumulator);
  w.Random(r.loadRandom);
  w.Random(r.startRandom);
  w.Random(r.startedRandom);
  for (const tplayer& p : r.players) VisitPlayer(p, w);
  w.U32(static_cast<uint32_t>(r.frames.size()));
  double frameTime = 0;
  uint16_t input = 0;
  size_t digest = 0;
  for (size_t f = 0; f < r.frames.size(); ++f) {
    const treplayframe& fr = r.frames[f];
    uint8_t flags = 0;
    // Compares bits, so the decoder gets back exactly the recorded time. The first frame is
    // compared with 0, the value DecodeReplay starts from too.
    if (std::memcmp(&fr.frameTime, &frameTime, 8) != 0) flags |= kNewFrameTime;
    if (fr.input != input) flags |= kNewInput;
    if (fr.eventCount > 0) flags |= kEvents;
    w.U8(flags);
    if (flags & kNewFrameTime) w.F64(fr.frameTime);
    if (flags & kNewInput) w.U16(fr.input);
    if (flags & kEvents) {
      w.U8(fr.eventCount);
      for (int e = 0; e < fr.eventCount; ++e) w.U8(fr.events[e]);
    }
    frameTime = fr.frameTime;
    input = fr.input;
    const size_t number = f + 1;
    // With 600 frames a digest follows frame 300 but not 600, whose state finalDigest covers; with
    // 601 both get one. The decoder expects eight bytes at each such place, so a missing digest is
    // written as 0.
    if (number % kReplayDigestEvery == 0 && number < r.frames.size())
      w.U64(digest < r.digests.size() ? r.digests[digest++] : 0);
  }
  w.U64(r.finalDigest);
  // The digest is worked out before U64 appends it, so it covers everything up to and including
  // finalDigest.
  w.U64(FileDigest(w.out, w.out.size()));
  return w.out;
}

// On any fault out is left empty, never half filled, and why is set; on success why is not
// touched.
ReplayFault DecodeReplay(const std::string& bytes, treplay& out, std::string& why) {
  out = treplay{};
  if (!LooksLikeReplay(bytes)) {
    why = "not a replay";
    return ReplayFault::NotReplay;
  }
  if (bytes.size() > kReplayMaxBytes) {
    why = "larger than a replay may be";
    return ReplayFault::Damaged;
  }
  Reader r(bytes);
  r.pos = sizeof kReplayMagic;
  const uint16_t version = r.U16();
  if (r.fault != ReplayFault::None) {
    why = r.why;
    return r.fault;
  }
  // Tested before any other field is read, because the layout depends on it: 2 and 3 go on, 1 and
  // 4 are refused.
  if (version < kReplayOldestPlayableVersion || version > kReplayFormatVersion) {
    why = "format version " + std::to_string(version) + " (this build reads " +
          std::to_string(kReplayFormatVersion) + ")";
    if (version < kReplayOldestPlayableVersion) why += ": recorded by an older version of the game, which played differently";
    return ReplayFault::Version;
  }
  out.gameVersion = r.Text("game version");
  out.dataDigest = r.U64();
  out.levelIndex = r.I32In("level number", 0, 1000000);
  out.levelFile = r.Text("level file");
  out.language = r.Text("language");
  out.recordedAt = r.I64();
  out.outcome = r.U8In("outcome", 3);
  out.score = r.I32();
  out.lastPlayer = r.U8In("player count", 1);
  out.randomMusic = r.U8In("random music", 1);
  treplayoptions& o = out.options;
  for (uint8_t* v : {&o.noanim, &o.alphastars, &o.lflares, &o.sflares, &o.sparks, &o.swaves, &o.glows})
    *v = r.U8();
  o.PartDens = r.I32();
  // A version-2 file has no bytes here; reading them would shift all that follows. The struct's
  // defaults stay: 100 percent, auto-fire off.
  if (version >= 3) {
    o.gameSpeed = r.U8In("game speed percent", 100);
    // Steps of ten from 50 to 100: 70 passes, 75 and 40 do not.
    if (o.gameSpeed < 50 || o.gameSpeed % 10 != 0)
      r.Fail(ReplayFault::Damaged, "game speed percent out of range");
    o.autoFire[0] = r.U8In("auto-fire", 1);
    o.autoFire[1] = r.U8In("auto-fire", 1);
  }
  out.gameSpeed = r.F64("game speed");
  // Exactly 0 or 30; nothing between is accepted.
  if (out.gameSpeed != 0 && out.gameSpeed != 30) r.Fail(ReplayFault::Damaged, "game speed out of range");
  out.slowTimer = r.F64In("slow motion", -1.0e6, 1.0e6);
  out.tickAccumulator = r.F64In("tick", -1.0e6, 1.0e6);
  r.Random(out.loadRandom);
  r.Random(out.startRandom);
  r.Random(out.startedRandom);
  for (tplayer& p : out.players) ReadPlayer(r, p);
  const uint32_t count = r.U32();
  // Fail doesn't leave the function, so the resize below has its own test of the fault.
  if (count > kReplayMaxFrames) r.Fail(ReplayFault::Damaged, "more frames than a replay may hold");
  // Every frame takes a byte at least: a count the rest of the file can't hold is a cut file,
  // found before anything is reserved for it.
  if (r.fault == ReplayFault::None && count > bytes.size() - r.pos)
    r.Fail(ReplayFault::Cut, "the file ends early");
  if (r.fault == ReplayFault::None) {
    out.frames.resize(count);
    out.digests.reserve(count / kReplayDigestEvery);
  }
  // What a frame without the flag inherits; both must start as in EncodeReplay.
  double frameTime = 0;
  uint16_t input = 0;
  for (uint32_t f = 0; f < count && r.fault == ReplayFault::None; ++f) {
    treplayframe& fr = out.frames[f];
    const uint8_t flags = r.U8();
    // An unknown bit could announce bytes this reader doesn't know of, and the rest would be
    // misread.
    if (flags & ~(kNewFrameTime | kNewInput | kEvents)) r.Fail(ReplayFault::Damaged, "unknown frame flags");
    if (flags & kNewFrameTime) frameTime = r.F64In("frame time", 0, kReplayMaxFrameTime);
    if (flags & kNewInput) input = r.U16();
    if (flags & kEvents) {
      const uint8_t n = r.U8();
      // The fault set here keeps the loop below from running, so a count of 9 never writes past
      // the eight events.
      if (n == 0 || n > kReplayMaxEvents) r.Fail(ReplayFault::Damaged, "event count out of range");
      for (uint8_t e = 0; e < n && r.fault == ReplayFault::None; ++e) {
        fr.events[e] = r.U8();
        if (!IsReplayEvent(fr.events[e])) r.Fail(ReplayFault::Damaged, "unknown event");
      }
      fr.eventCount = r.fault == ReplayFault::None ? n : 0;
    }
    fr.frameTime = frameTime;
    fr.input = input;
    // The same condition as in EncodeReplay; if the two differed, the eight digest bytes would be
    // read as frames.
    if ((f + 1) % kReplayDigestEvery == 0 && f + 1 < count) out.digests.push_back(r.U64());
  }
  out.finalDigest = r.U64();
  // Marks where the stored digest begins: FileDigest runs over the bytes before it, as when
  // writing.
  const size_t digestAt = r.pos;
  const uint64_t stored = r.U64();
  // The digest covers nothing behind itself, so added bytes have to be caught by the position.
  if (r.fault == ReplayFault::None && r.pos != bytes.size())
    r.Fail(ReplayFault::Damaged, "bytes after the end of the replay");
  if (r.fault == ReplayFault::None && stored != FileDigest(bytes, digestAt))
    r.Fail(ReplayFault::Damaged, "the file's digest does not match its bytes");
  if (r.fault != ReplayFault::None) {
    why = r.why;
    ReplayFault f = r.fault;
    out = treplay{};
    return f;
  }
  return ReplayFault::None;
}
