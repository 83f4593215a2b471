// The network packets: what is written reads back, and what breaks a cap or a range is refused.
#include "net/packet.h"

#include <gtest/gtest.h>

namespace {

// The shared sample for three tests. Fields get values other than zero so that one lost on the way
// shows up, while options.autoFire[0] stays unset to prove that slot 1 does not spill into slot 0.
// The byte offset in BrokenPacketsAreRefused follows the lengths of gameVersion and arithmetic.
tnetpacket Welcome() {
  tnetpacket p;
  p.kind = NetKind::Welcome;
  p.gameVersion = "0.1.0";
  p.arithmetic = "eval0";
  p.player = {1, 0xFF112233u, 1.5, 1};
  p.time = 1234;
  p.echo = 99;
  p.levelIndex = 3;
  p.levelFile = "level4.lvl";
  p.language = "en";
  p.dataDigest = 0x0123456789ABCDEFull;
  p.seed = 42;
  p.options.sparks = 1;
  p.options.PartDens = 3;
  p.options.gameSpeed = 70;
  p.options.autoFire[1] = 1;
  return p;
}

TEST(NetPacket, EveryKindReadsBackAsWritten) {
  tnetpacket input;
  input.kind = NetKind::Input;
  input.ack = 10, input.frame = 12, input.start = 11, input.time = 5, input.echo = 4, input.held = 16;
  // 0x7F has all seven low bits set and must pass; BrokenPacketsAreRefused puts 0x80, the next bit
  // up, in the same place and expects a refusal.
  input.inputs = {0, 0x7F, 3};
  tnetpacket digest;
  digest.kind = NetKind::Digest;
  digest.frame = 60;
  digest.digest = 0xFEDCBA9876543210ull;
  tnetpacket quit;
  quit.kind = NetKind::Quit;
  quit.reason = NetQuitReason::Desync;
  quit.frame = 120;
  tnetpacket refuse;
  refuse.kind = NetKind::Refuse;
  refuse.refusal = NetRefusal::Data;
  refuse.text = "level1.lvl";
  for (const tnetpacket& p : {Welcome(), input, digest, quit, refuse}) {
    const std::vector<uint8_t> bytes = EncodeNetPacket(p);
    tnetpacket q;
    std::string why;
    ASSERT_TRUE(DecodeNetPacket(bytes.data(), bytes.size(), q, why)) << why;
    // Encoding the decoded packet again compares everything on the wire without a field-by-field
    // comparison. A field that the encoder left out would still match, so the checks after the
    // loop read single fields.
    EXPECT_EQ(EncodeNetPacket(q), bytes);
  }
  const std::vector<uint8_t> w = EncodeNetPacket(Welcome());
  tnetpacket q;
  std::string why;
  ASSERT_TRUE(DecodeNetPacket(w.data(), w.size(), q, why));
  EXPECT_EQ(q.levelFile, "level4.lvl");
  EXPECT_EQ(q.dataDigest, 0x0123456789ABCDEFull);
  EXPECT_EQ(q.player.colour, 0xFF112233u);
  EXPECT_EQ(q.player.autoFire, 1);
  EXPECT_EQ(q.options.gameSpeed, 70);
  EXPECT_EQ(q.options.autoFire[0], 0);
  EXPECT_EQ(q.options.autoFire[1], 1);
}

// The request is padded to the largest packet: no reply can be larger than the request.
TEST(NetPacket, TheHelloIsNoSmallerThanAnyReply) {
  tnetpacket hello;
  hello.kind = NetKind::Hello;
  const size_t request = EncodeNetPacket(hello).size();
  EXPECT_EQ(request, kNetMaxPacket);
  tnetpacket big = Welcome();
  // A text's length takes one byte in a Welcome, so 500 cannot be written as it is: the encoder
  // has to bound the texts itself.
  big.gameVersion = big.arithmetic = big.levelFile = big.language = std::string(500, 'x');
  EXPECT_LE(EncodeNetPacket(big).size(), request);
  tnetpacket refuse;
  refuse.kind = NetKind::Refuse;
  refuse.text = std::string(1000, 'y');
  EXPECT_LE(EncodeNetPacket(refuse).size(), request);
}

TEST(NetPacket, BrokenPacketsAreRefused) {
  tnetpacket input;
  input.kind = NetKind::Input;
  input.start = 1;
  input.inputs = {1, 2};
  const std::vector<uint8_t> good = EncodeNetPacket(input);
  // 4 + 1 + 20 + 2 = 27, the index of the count byte; the inputs follow it, so the packet's last
  // byte is the second input.
  const size_t countAt = 4 + 1 + 4 * 5 + 2;  // magic, kind, ack frame start time echo, held
  struct tcase {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<tcase> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"other magic", {'X', 'K', 'V', 'N', 5}});
  cases.push_back({"unknown kind", {'S', 'K', 'V', 'N', 9}});
  // The count still says 2, but only one input is left to read.
  cases.push_back({"cut", std::vector<uint8_t>(good.begin(), good.end() - 1)});
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  cases.push_back({"trailing bytes", longer});
  std::vector<uint8_t> many = good;
  many[countAt] = 200;
  cases.push_back({"count past the cap", many});
  std::vector<uint8_t> highBit = good;
  highBit.back() = 0x80;
  cases.push_back({"unknown action", highBit});
  cases.push_back({"too long", std::vector<uint8_t>(kNetMaxPacket + 1, 'S')});
  tnetpacket refuse;
  refuse.kind = NetKind::Refuse;
  refuse.text = "ok";
  std::vector<uint8_t> control = EncodeNetPacket(refuse);
  // Overwrites the text's last letter, the k of "ok", so the length stays right and only the
  // character is bad.
  control.back() = 7;
  cases.push_back({"control character", control});
  // With "0.1.0" and "eval0", each five long after its length byte, the index below is 4 + 1 + 2 +
  // 1 + 5 + 1 + 5 = 19.
  std::vector<uint8_t> welcome = EncodeNetPacket(Welcome());
  // The ship number: after magic, kind, protocol and the two texts.
  welcome[4 + 1 + 2 + 1 + Welcome().gameVersion.size() + 1 + Welcome().arithmetic.size()] = 5;
  cases.push_back({"no such ship", welcome});
  for (const tcase& c : cases) {
    // Fresh for each case, so a reason left by an earlier refusal cannot pass for this one's.
    tnetpacket p;
    std::string why;
    EXPECT_FALSE(DecodeNetPacket(c.bytes.data(), c.bytes.size(), p, why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

// Another protocol's Hello reads as far as its version, so the refusal can name it.
TEST(NetPacket, AnotherProtocolIsReadToItsVersion) {
  // The version is 16 bits, low byte first: 7, 0 reads as 7. The two 0xEE bytes stand for a body
  // laid out differently, which must not make the decoding fail.
  std::vector<uint8_t> bytes = {'S', 'K', 'V', 'N', 1, 7, 0, 0xEE, 0xEE};
  tnetpacket p;
  std::string why;
  ASSERT_TRUE(DecodeNetPacket(bytes.data(), bytes.size(), p, why)) << why;
  EXPECT_EQ(p.protocol, 7);
}

}  // namespace
