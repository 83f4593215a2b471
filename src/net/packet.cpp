// Network packets: little-endian, magic and kind first.
#include "net/packet.h"

#include <cmath>
#include <cstring>

namespace {

// Appends fields to out one after another, with no names or padding between them, so the order of
// the calls is the packet's layout. Reader has to be called in the same order.
class Writer {
 public:
  std::vector<uint8_t> out;
  void U8(uint8_t v) { out.push_back(v); }
  void U16(uint16_t v) { Le(v, 2); }
  void U32(uint32_t v) { Le(v, 4); }
  void U64(uint64_t v) { Le(v, 8); }
  // The double's bit pattern travels as an integer, so it gets the same byte order as the rest and
  // arrives bit for bit.
  void F64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    U64(bits);
  }
  // A length byte, then the characters without a terminator. Longer texts are cut at kNetMaxText
  // bytes, which keeps the length within its byte and within what Reader::Text accepts.
  void Text(const std::string& s) {
    const size_t n = s.size() < kNetMaxText ? s.size() : kNetMaxText;
    U8(static_cast<uint8_t>(n));
    out.insert(out.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
  }

 private:
  // Lowest byte first, by shifting, so the result does not depend on the processor's byte order:
  // 0x1234 in two bytes goes out as 0x34, 0x12.
  void Le(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
};

// Failure sticks: after the first Fail, the number reads return 0 and pos stays put, so
// DecodeNetPacket can read a whole packet straight through and check ok once at the end. why keeps
// the first cause.
class Reader {
 public:
  Reader(const uint8_t* d, size_t n) : d_(d), n_(n) {}
  bool ok = true;
  std::string why;
  size_t pos = 0;
  void Fail(const std::string& w) {
    if (ok) why = w;
    ok = false;
  }
  uint64_t Le(int n) {
    if (!ok) return 0;
    // Subtracting cannot wrap as long as pos <= n_. The reads keep to that by advancing only after
    // this check, and whoever sets pos directly must keep to it as well.
    if (n_ - pos < static_cast<size_t>(n)) {
      Fail("the packet ends early");
      return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(d_[pos + static_cast<size_t>(i)]) << (8 * i);
    pos += static_cast<size_t>(n);
    return v;
  }
  uint8_t U8() { return static_cast<uint8_t>(Le(1)); }
  uint16_t U16() { return static_cast<uint16_t>(Le(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Le(4)); }
  uint64_t U64() { return Le(8); }
  double F64() {
    uint64_t bits = U64();
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
  }
  std::string Text() {
    const size_t n = U8();
    if (!ok) return {};
    if (n > kNetMaxText) {
      Fail("a text is too long");
      return {};
    }
    if (n_ - pos < n) {
      Fail("the packet ends early");
      return {};
    }
    std::string s(reinterpret_cast<const char*>(d_ + pos), n);
    pos += n;
    // The cast matters where char is signed: bytes from 128 up, as in UTF-8 letters, would be
    // negative there and count as control characters.
    for (char c : s)
      if (static_cast<unsigned char>(c) < 32 || c == 127) Fail("a text holds control characters");
    return s;
  }
  // Stores the byte even when it is bad; the caller relies on ok to discard the packet. The result
  // also reflects failures from earlier reads.
  bool Flag(uint8_t& out) {
    out = U8();
    if (out > 1) Fail("a switch is neither 0 nor 1");
    return ok;
  }

 private:
  const uint8_t* d_;
  size_t n_;
};

void WritePlayer(Writer& w, const tnetplayer& p) {
  w.U8(static_cast<uint8_t>(p.shipindex));
  w.U32(p.colour);
  w.F64(p.diff);
  w.U8(p.autoFire);
}

void ReadPlayer(Reader& r, tnetplayer& p) {
  p.shipindex = r.U8();
  p.colour = r.U32();
  p.diff = r.F64();
  r.Flag(p.autoFire);
  if (p.shipindex > 1) r.Fail("no such ship");
  // NaN makes both comparisons false, so only the isfinite test stops it.
  if (!std::isfinite(p.diff) || p.diff < 0 || p.diff > 100) r.Fail("a difficulty out of range");
}

}  // namespace

// Writes only the fields that belong to p.kind; the others are dropped without notice. A change in
// order or width here needs the same change in DecodeNetPacket.
std::vector<uint8_t> EncodeNetPacket(const tnetpacket& p) {
  Writer w;
  w.out.assign(kNetMagic, kNetMagic + 4);
  w.U8(static_cast<uint8_t>(p.kind));
  switch (p.kind) {
    case NetKind::Hello:
    case NetKind::Welcome:
      w.U16(p.protocol);
      w.Text(p.gameVersion);
      w.Text(p.arithmetic);
      WritePlayer(w, p.player);
      w.U32(p.time);
      w.U32(p.echo);
      if (p.kind == NetKind::Welcome) {
        // With all four texts at 100 bytes a Welcome comes to 463 bytes, within kNetMaxPacket's
        // 512. Count again before adding a field.
        w.U32(static_cast<uint32_t>(p.levelIndex));
        w.Text(p.levelFile);
        w.Text(p.language);
        w.U64(p.dataDigest);
        w.U32(p.seed);
        const treplayoptions& o = p.options;
        for (uint8_t v : {o.noanim, o.alphastars, o.lflares, o.sflares, o.sparks, o.swaves, o.glows}) w.U8(v);
        w.U32(static_cast<uint32_t>(o.PartDens));
        w.U8(static_cast<uint8_t>(o.gameSpeed));
        w.U8(o.autoFire[0]);
        w.U8(o.autoFire[1]);
      } else {
        // Padded: the reply to a request is never larger than the request.
        w.out.resize(kNetMaxPacket, 0);
      }
      break;
    case NetKind::Refuse:
      w.U8(static_cast<uint8_t>(p.refusal));
      w.Text(p.text);
      break;
    case NetKind::Ready:
      w.U32(p.time);
      w.U32(p.echo);
      break;
    case NetKind::Input: {
      w.U32(p.ack);
      w.U32(p.frame);
      w.U32(p.start);
      w.U32(p.time);
      w.U32(p.echo);
      w.U16(p.held);
      // Inputs past the cap are left out, so the count always matches the bytes that follow.
      const size_t n = p.inputs.size() < kNetMaxInputs ? p.inputs.size() : kNetMaxInputs;
      w.U8(static_cast<uint8_t>(n));
      for (size_t i = 0; i < n; ++i) w.U8(p.inputs[i]);
      break;
    }
    case NetKind::Digest:
      w.U32(p.frame);
      w.U64(p.digest);
      break;
    case NetKind::Quit:
      w.U8(static_cast<uint8_t>(p.reason));
      w.U32(p.frame);
      break;
  }
  return w.out;
}

// Resets out first, so fields the kind does not carry hold their defaults. After a false return
// out may be partly filled and must not be used; why is set only then.
bool DecodeNetPacket(const uint8_t* data, size_t size, tnetpacket& out, std::string& why) {
  out = tnetpacket{};
  if (size > kNetMaxPacket) {
    why = "the packet is too long";
    return false;
  }
  // Five bytes are the magic and the kind. The size is tested first so that memcmp does not read
  // past a shorter packet.
  if (size < 5 || std::memcmp(data, kNetMagic, 4) != 0) {
    why = "not a packet of ours";
    return false;
  }
  Reader r(data, size);
  r.pos = 4;
  const uint8_t kind = r.U8();
  // Checked before the cast, so the switch below meets named kinds only.
  if (kind < 1 || kind > 7) {
    why = "an unknown kind of packet";
    return false;
  }
  out.kind = static_cast<NetKind>(kind);
  switch (out.kind) {
    case NetKind::Hello:
    case NetKind::Welcome:
      // For a foreign protocol the remaining fields stay at their defaults although the result is
      // true, so callers must compare protocol before anything else.
      out.protocol = r.U16();
      // Another protocol's packet ends here: its version is all the refusal needs.
      if (out.protocol != kNetProtocolVersion) return true;
      out.gameVersion = r.Text();
      out.arithmetic = r.Text();
      ReadPlayer(r, out.player);
      out.time = r.U32();
      out.echo = r.U32();
      if (out.kind == NetKind::Welcome) {
        // Values from 2^31 up turn negative in the cast and fail the lower bound: 0xFFFFFFFF
        // becomes -1.
        out.levelIndex = static_cast<int32_t>(r.U32());
        if (out.levelIndex < 0 || out.levelIndex > 999) r.Fail("a level number out of range");
        out.levelFile = r.Text();
        out.language = r.Text();
        out.dataDigest = r.U64();
        out.seed = r.U32();
        treplayoptions& o = out.options;
        for (uint8_t* v : {&o.noanim, &o.alphastars, &o.lflares, &o.sflares, &o.sparks, &o.swaves, &o.glows})
          r.Flag(*v);
        o.PartDens = static_cast<int32_t>(r.U32());
        if (o.PartDens < -1000000 || o.PartDens > 1000000) r.Fail("a particle density out of range");
        o.gameSpeed = r.U8();
        // Leaves 50, 60, 70, 80, 90 and 100.
        if (o.gameSpeed < 50 || o.gameSpeed > 100 || o.gameSpeed % 10 != 0)
          r.Fail("a game speed out of range");
        r.Flag(o.autoFire[0]);
        r.Flag(o.autoFire[1]);
      } else {
        // Jumps over the padding without looking at it, so that the check for leftover bytes at
        // the end passes.
        r.pos = size;  // the padding
      }
      break;
    case NetKind::Refuse: {
      const uint8_t reason = r.U8();
      if (reason < 1 || reason > 6) r.Fail("an unknown refusal");
      out.refusal = static_cast<NetRefusal>(reason);
      out.text = r.Text();
      break;
    }
    case NetKind::Ready:
      out.time = r.U32();
      out.echo = r.U32();
      break;
    case NetKind::Input: {
      out.ack = r.U32();
      out.frame = r.U32();
      out.start = r.U32();
      out.time = r.U32();
      out.echo = r.U32();
      out.held = r.U16();
      const uint8_t n = r.U8();
      if (n > kNetMaxInputs) r.Fail("too many inputs");
      // Frame 0 is the state before the first input; inputs count from frame 1.
      if (out.start == 0 && n > 0) r.Fail("an input for frame 0");
      if (out.frame > (1u << 30) || out.start > (1u << 30) || out.ack > (1u << 30))
        r.Fail("a frame out of range");
      for (uint8_t i = 0; r.ok && i < n; ++i) {
        const uint8_t v = r.U8();
        // One bit per action. A higher bit would spill into the other player's bits when the
        // session's BitsOf joins both inputs.
        if (v >= (1u << kReplayActions)) r.Fail("an input with unknown actions");
        out.inputs.push_back(v);
      }
      break;
    }
    case NetKind::Digest:
      out.frame = r.U32();
      out.digest = r.U64();
      break;
    case NetKind::Quit: {
      const uint8_t reason = r.U8();
      if (reason < 1 || reason > 4) r.Fail("an unknown reason to quit");
      out.reason = static_cast<NetQuitReason>(reason);
      out.frame = r.U32();
      break;
    }
  }
  // Each kind has to use up its bytes exactly.
  if (r.ok && r.pos != size) r.Fail("bytes after the packet's end");
  if (!r.ok) {
    why = r.why;
    return false;
  }
  return true;
}
