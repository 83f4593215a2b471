// The replay file on its own: what is written reads back the same, and what is not a whole replay
// of this format is named as such: not one, another version, cut or damaged.
#include "replay/replay_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Gives the tests below one full replay whose frame pattern they rely on: the size bound and the
// cut and flip offsets are worked out from its 700 frames, 300 of them with a new frame time. It
// seeds the global random generator on the way.
treplay Sample() {
  treplay r;
  r.gameVersion = "0.1.0";
  r.dataDigest = 0x1122334455667788ull;
  r.levelIndex = 2;
  r.levelFile = "level3.lvl";
  r.recordedAt = 1700000000;
  r.outcome = 3;
  r.score = 4711;
  r.lastPlayer = 1;
  r.options.sparks = 1;
  r.options.PartDens = 3;
  r.slowTimer = 40;
  SeedRandom(3);
  r.loadRandom = GetRandomState();
  // Drawing one number between the snapshots puts the load state and the start state at different
  // points of the sequence, so mixing up the two fields can be noticed.
  Random(10);
  r.startRandom = GetRandomState();
  r.startedRandom = GetRandomState();
  r.players[0].health = 250;
  r.players[0].weapon = 4;
  r.players[1].shipindex = 1;
  r.players[1].upK = 17;
  r.players[1].diff = 2.5;
  for (int f = 0; f < 700; ++f) {
    treplayframe fr;
    // Frames 0 to 399 repeat 1.0; from frame 400 (0.9) to 699 (1.199) each time differs from the
    // one before, so both repeated and changing times get encoded.
    fr.frameTime = f < 400 ? 1.0 : 0.5 + f * 0.001;
    // The input changes every seventh frame, from 0 in frames 0 to 6 up to 99 in frames 693 to
    // 699.
    fr.input = static_cast<uint16_t>((f / 7) & 0x3FFF);
    if (f == 10) fr.eventCount = 2, fr.events[0] = kReplayPauseKey, fr.events[1] = kReplayPauseKey;
    if (f == 699) fr.eventCount = 1, fr.events[0] = kReplayEscape;
    r.frames.push_back(fr);
  }
  r.digests = {111, 222};
  r.finalDigest = 333;
  return r;
}

}  // namespace

TEST(ReplayFile, ReadsBackWhatItWrote) {
  const treplay r = Sample();
  const std::string bytes = EncodeReplay(r);
  treplay back;
  std::string why;
  ASSERT_EQ(DecodeReplay(bytes, back, why), ReplayFault::None) << why;
  EXPECT_EQ(back.levelFile, "level3.lvl");
  EXPECT_EQ(back.score, 4711);
  EXPECT_EQ(back.lastPlayer, 1);
  EXPECT_EQ(back.options.PartDens, 3);
  EXPECT_EQ(back.startRandom.index, r.startRandom.index);
  EXPECT_EQ(std::memcmp(back.loadRandom.words, r.loadRandom.words, sizeof r.loadRandom.words), 0);
  EXPECT_EQ(back.players[1].upK, 17);
  EXPECT_EQ(back.players[1].diff, 2.5);
  EXPECT_EQ(back.players[0].weapon, 4);
  ASSERT_EQ(back.frames.size(), 700u);
  for (size_t f = 0; f < 700; ++f) {
    // Compared exactly, not nearly: playback is checked by state digests, so a time such as 0.5 +
    // 450 * 0.001 has to come back as the same double.
    ASSERT_EQ(back.frames[f].frameTime, r.frames[f].frameTime) << f;
    ASSERT_EQ(back.frames[f].input, r.frames[f].input) << f;
    ASSERT_EQ(back.frames[f].eventCount, r.frames[f].eventCount) << f;
  }
  EXPECT_EQ(back.frames[10].events[1], kReplayPauseKey);
  EXPECT_EQ(back.digests, r.digests);
  EXPECT_EQ(back.finalDigest, 333u);
  // Unchanged frames cost a byte: 700 frames of which 300 carry a new frame time.
  EXPECT_LT(bytes.size(), 8100u + 700 + 300 * 8 + 100 * 2 + 64);
}

TEST(ReplayFile, NamesWhatIsWrongWithAFile) {
  const std::string good = EncodeReplay(Sample());
  // Counted back from the end: a byte for each of 700 frames, 8 for each of 300 new times and 2
  // for each of 100 inputs, 3300 in all. It is an estimate, so the cases add 50 or 100 to land
  // among the frames. Changing Sample's frames means changing this sum.
  const size_t frameStart = good.size() - 700 - 300 * 8 - 200;
  // Works on a copy and inverts one bit, so the length stays right and the fault has to be
  // Damaged, not Cut.
  auto flip = [&](size_t at) {
    std::string b = good;
    b[at] = static_cast<char>(b[at] ^ 0x10);
    return b;
  };
  std::string otherVersion = good;
  // The version follows the eight bytes of magic. The closing digest is left stale here, so
  // expecting Version also demands that the version is looked at before the digest.
  otherVersion[8] = static_cast<char>(kReplayFormatVersion + 1);
  struct Case {
    const char* name;
    std::string bytes;
    ReplayFault fault;
  } cases[] = {
      {"empty", "", ReplayFault::NotReplay},
      {"a text file", "[Gen]\nConfig=1\n", ReplayFault::NotReplay},
      {"magic only", good.substr(0, 8), ReplayFault::Cut},
      {"another version", otherVersion, ReplayFault::Version},
      {"cut in the header", good.substr(0, 200), ReplayFault::Cut},
      {"cut in the frames", good.substr(0, frameStart + 100), ReplayFault::Cut},
      {"cut before the digest", good.substr(0, good.size() - 1), ReplayFault::Cut},
      {"a byte more", good + "x", ReplayFault::Damaged},
      {"flipped in the time", flip(40), ReplayFault::Damaged},
      {"flipped in the frames", flip(frameStart + 50), ReplayFault::Damaged},
      {"flipped in the final digest", flip(good.size() - 12), ReplayFault::Damaged},
  };
  for (const Case& c : cases) {
    treplay r;
    std::string why;
    EXPECT_EQ(DecodeReplay(c.bytes, r, why), c.fault) << c.name << ": " << why;
    if (c.fault != ReplayFault::None) {
      EXPECT_FALSE(why.empty()) << c.name;
      // A refused file must not leave a partly read run behind in the caller's replay.
      EXPECT_TRUE(r.frames.empty()) << c.name;
    }
  }
}

// A version-2 file (before the comfort settings) plays as it was recorded: today's defaults for the
// settings it lacks. It is built from a file of ours by cutting out the three comfort bytes.
TEST(ReplayFile, ReadsTheVersionBeforeTheComfortSettingsWithTheirDefaults) {
  treplay slow = Sample();
  slow.options.gameSpeed = 50;
  const std::string now = EncodeReplay(slow);
  const std::string plain = EncodeReplay(Sample());
  // Both files come from the same sample except for the game speed, so the first byte that differs
  // is where the comfort settings begin.
  size_t at = 0;
  while (at < now.size() && now[at] == plain[at]) ++at;
  ASSERT_LT(at, now.size());
  ASSERT_EQ(static_cast<uint8_t>(now[at]), 50);
  // Leaves out the three bytes at that offset and also the closing eight, which hold a digest that
  // no longer fits.
  std::string old = now.substr(0, at) + now.substr(at + 3, now.size() - 8 - at - 3);
  old[8] = 2, old[9] = 0;
  // The digest covers everything before it, the changed version included, so it is taken only
  // after the edits and then appended lowest byte first.
  tdigest d;
  d.Bytes(old.data(), old.size());
  for (int b = 0; b < 8; ++b) old += static_cast<char>((d.value >> (8 * b)) & 0xFF);

  treplay back;
  std::string why;
  ASSERT_EQ(DecodeReplay(old, back, why), ReplayFault::None) << why;
  EXPECT_EQ(back.options.gameSpeed, 100);
  EXPECT_EQ(back.options.autoFire[0], 0);
  EXPECT_EQ(back.options.autoFire[1], 0);
  EXPECT_EQ(back.options.PartDens, 3);
  EXPECT_EQ(back.score, 4711);
  EXPECT_EQ(back.frames.size(), 700u);
  EXPECT_EQ(back.finalDigest, 333u);

  // The digest is not renewed after this edit; the version has to be refused before a mismatch
  // could be reported as damage.
  old[8] = 1;
  EXPECT_EQ(DecodeReplay(old, back, why), ReplayFault::Version);
  EXPECT_NE(why.find("older version"), std::string::npos) << why;
}

// Values the game would index tables with or round to integers are refused even in a file whose
// own digest is right (a crafted one).
TEST(ReplayFile, RefusesValuesOutOfRangeWhateverTheDigestSays) {
  struct Case {
    const char* name;
    // Each change is applied before encoding, so the digest written matches the bad value and only
    // a range check can refuse it. NaN needs care there: it compares false with both limits, so a
    // test for "too low or too high" lets it through.
    void (*change)(treplay&);
  } cases[] = {
      {"weapon 6", [](treplay& r) { r.players[0].weapon = 6; }},
      {"ship type 2", [](treplay& r) { r.players[1].shipindex = 2; }},
      {"bank 21", [](treplay& r) { r.players[0].bank = 21; }},
      {"health NaN", [](treplay& r) { r.players[0].health = std::nan(""); }},
      {"frame time below 0", [](treplay& r) { r.frames[5].frameTime = -1; }},
      {"frame time of a day", [](treplay& r) { r.frames[5].frameTime = 30.0 * 86400; }},
      {"a typed a", [](treplay& r) { r.frames[5].eventCount = 1, r.frames[5].events[0] = 'a'; }},
      {"three players", [](treplay& r) { r.lastPlayer = 2; }},
      {"game speed 15", [](treplay& r) { r.gameSpeed = 15; }},
      {"a line break in the level name", [](treplay& r) { r.levelFile = "a\nb"; }},
      {"generator position 625", [](treplay& r) { r.startRandom.index = 625; }},
  };
  for (const Case& c : cases) {
    treplay r = Sample();
    c.change(r);
    treplay back;
    std::string why;
    EXPECT_EQ(DecodeReplay(EncodeReplay(r), back, why), ReplayFault::Damaged) << c.name;
  }
}
