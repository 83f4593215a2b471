// The generated sounds and music in the program folder: formats, levels, and that a second
// decoder (xmp) plays every module without complaint.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

#include "base/ini.h"
#include "support/sim_runner.h"

namespace {

const std::string kGame = std::string(SKORVANE_GAME_DIR) + "/";

// pcm holds the channels interleaved, so its size counts samples of all channels: 88200 samples in
// stereo at 44100 Hz last one second. Without channels the length is 0 instead of a division by
// zero.
struct twave {
  int channels = 0, rate = 0, bits = 0;
  std::vector<int16_t> pcm;
  double Seconds() const { return channels ? (double)pcm.size() / channels / rate : 0; }
};

// Little-endian; the caller makes sure that four bytes are there. The top byte is widened to
// unsigned first, since shifting a value from 128 up by 24 would overflow an int.
uint32_t U32(const std::string& s, size_t at) {
  return (uint8_t)s[at] | (uint8_t)s[at + 1] << 8 | (uint8_t)s[at + 2] << 16 |
         (uint32_t)(uint8_t)s[at + 3] << 24;
}
uint16_t U16(const std::string& s, size_t at) {
  return (uint8_t)s[at] | (uint8_t)s[at + 1] << 8;
}

// A canonical 44-byte-header PCM file as the generator and xmp write it; chunks are walked.
bool ReadWave(const std::string& path, twave& w) {
  std::string s = ReadFile(path);
  // compare returns non-zero for a difference, so either wrong tag rejects the file.
  if (s.size() < 12 || s.compare(0, 4, "RIFF") || s.compare(8, 4, "WAVE")) return false;
  for (size_t at = 12; at + 8 <= s.size();) {
    std::string id = s.substr(at, 4);
    uint32_t size = U32(s, at + 4);
    if (id == "fmt ") {
      // Format tag 1 is plain PCM; other encodings are refused.
      if (U16(s, at + 8) != 1) return false;
      w.channels = U16(s, at + 10);
      w.rate = (int)U32(s, at + 12);
      w.bits = U16(s, at + 22);
    } else if (id == "data") {
      // The size is cut to the bytes really present, so a header that promises more cannot make
      // the copy run past the end.
      size = std::min<uint32_t>(size, (uint32_t)(s.size() - at - 8));
      w.pcm.resize(size / 2);
      std::memcpy(w.pcm.data(), s.data() + at + 8, w.pcm.size() * 2);
      // Reading stops at the data, so a file whose format chunk has not come by then has no
      // channels and is rejected.
      return w.channels > 0;
    }
    // Chunks are padded to an even length: one of 5 bytes moves on by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return false;
}

struct tlevels {
  int peak = 0;
  size_t clipped = 0;
  double longestQuiet = 0;  // seconds in 50 ms windows below -50 dBFS
};

// Finds the highest sample, the samples at the limits of the 16-bit range, and the longest run of
// quiet windows. A remainder shorter than a window is ignored.
tlevels Levels(const twave& w) {
  tlevels l;
  for (int16_t v : w.pcm) {
    l.peak = std::max(l.peak, std::abs((int)v));
    if (v >= 32767 || v <= -32768) l.clipped++;
  }
  // A twentieth of a second across all channels: at 44100 Hz in stereo, 2205 * 2 = 4410 samples.
  // The rate must be at least 20, or the window would be empty.
  size_t window = (size_t)w.rate / 20 * w.channels;
  int quiet = 0, longest = 0;
  for (size_t at = 0; at + window <= w.pcm.size(); at += window) {
    double sum = 0;
    for (size_t k = 0; k < window; k++) sum += (double)w.pcm[at + k] * w.pcm[at + k];
    // The root mean square is compared with about 103.5, as 0.00316 is roughly 10 to the power
    // -50/20. One louder window resets the run.
    quiet = std::sqrt(sum / window) < 32768 * 0.00316 ? quiet + 1 : 0;
    longest = std::max(longest, quiet);
  }
  l.longestQuiet = longest * 0.05;
  return l;
}

TEST(GeneratedAudio, SevenSamplesAreCleanMono16BitAt44k) {
  std::set<std::string> contents;
  for (const char* name :
       {"explo.wav", "explo1.wav", "nuke.wav", "laser1.wav", "shock1.wav", "laser2.wav", "railgun.wav"}) {
    SCOPED_TRACE(name);
    twave w;
    ASSERT_TRUE(ReadWave(kGame + "Data/" + name, w));
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.rate, 44100);
    EXPECT_EQ(w.bits, 16);
    EXPECT_GT(w.Seconds(), 0.1);
    EXPECT_LT(w.Seconds(), 6.0);
    tlevels l = Levels(w);
    EXPECT_EQ(l.clipped, 0u);
    EXPECT_GT(l.peak, 26000);  // punchy: within about 2 dB of full scale
    // No click: both ends start and stop at (nearly) zero.
    EXPECT_LT(std::abs((int)w.pcm.front()), 300);
    EXPECT_LT(std::abs((int)w.pcm.back()), 300);
    // The set keeps identical files once, so two equal sounds would bring its size below seven.
    contents.insert(ReadFile(kGame + "Data/" + name));
  }
  EXPECT_EQ(contents.size(), 7u);
}

// Reads the IT and XM headers by their byte offsets, so the files are checked without the help of
// a player.
TEST(GeneratedAudio, ModulesCarryTheirFormatsSignatures) {
  std::string it = ReadFile(kGame + "Data/lonefalc.it");
  ASSERT_GT(it.size(), 0xC0u);
  EXPECT_EQ(it.substr(0, 4), "IMPM");
  uint16_t ordNum = U16(it, 0x20), insNum = U16(it, 0x22), smpNum = U16(it, 0x24), patNum = U16(it, 0x26);
  EXPECT_EQ(insNum, 0);
  ASSERT_GT(smpNum, 0);
  ASSERT_GT(patNum, 0);
  EXPECT_EQ((uint8_t)it[0xC0 + ordNum - 1], 255);  // end marker
  // Each order before the end marker must name an existing pattern.
  for (int i = 0; i < ordNum - 1; i++) EXPECT_LT((uint8_t)it[0xC0 + i], patNum);
  // The offset tables follow the order list and the instrument offsets: four bytes per sample,
  // then four per pattern. With 21 orders and no instruments they start at 192 + 21 = 213.
  size_t table = 0xC0 + ordNum + insNum * 4;
  for (int i = 0; i < smpNum; i++) {
    uint32_t at = U32(it, table + i * 4);
    ASSERT_LT(at + 0x50, it.size());
    EXPECT_EQ(it.substr(at, 4), "IMPS");
    // The length counts samples, not bytes, hence the doubling in the bounds check.
    uint32_t length = U32(it, at + 0x30), pointer = U32(it, at + 0x48);
    EXPECT_LE(pointer + length * 2, it.size());  // 16-bit samples
  }
  for (int i = 0; i < patNum; i++) {
    uint32_t at = U32(it, table + smpNum * 4 + i * 4);
    ASSERT_LT(at + 8, it.size());
    // A pattern has an 8-byte header that begins with the packed length, followed by the row
    // count, which must be 64.
    EXPECT_LE(at + 8 + U16(it, at), it.size());
    EXPECT_EQ(U16(it, at + 2), 64);
  }

  std::string xm = ReadFile(kGame + "Data/champion.xm");
  ASSERT_GT(xm.size(), 336u);
  EXPECT_EQ(xm.substr(0, 17), "Extended Module: ");
  EXPECT_EQ((uint8_t)xm[37], 0x1A);
  EXPECT_EQ(U16(xm, 58), 0x0104);
  // The header size is counted from offset 60, so the patterns begin at 60 + 276 = 336, the size
  // demanded above.
  EXPECT_EQ(U32(xm, 60), 276u);
}

TEST(GeneratedAudio, MusicListNamesModulesAndAStreamThatExist) {
  IniFile msx;
  ASSERT_TRUE(msx.Load(kGame + "Level/Music.msx"));
  int modules = 0, streams = 0, n = 0;
  // The list ends at the first number without a file name, and n is then its length.
  for (;; n++) {
    std::string file = msx.ReadString("Msx", std::to_string(n));
    if (file.empty()) break;
    std::string data = ReadFile(kGame + "Data/" + file);
    ASSERT_FALSE(data.empty()) << file;
    int volume = msx.ReadInteger("Msx", std::to_string(n) + "vol", -1);
    EXPECT_GT(volume, 0) << file;
    EXPECT_LE(volume, 100) << file;
    // The extension decides how a file is checked: names with ".mp" must start like an MP3, the
    // rest only count as modules.
    if (file.find(".mp") != std::string::npos) {
      streams++;
      // An MP3 frame header, and LAME's Info tag in the first frame for gapless looping.
      EXPECT_EQ((uint8_t)data[0], 0xFF) << file;
      // The top three bits complete the 11 set bits with which an MPEG audio frame starts.
      EXPECT_EQ((uint8_t)data[1] & 0xE0, 0xE0) << file;
      EXPECT_NE(data.substr(0, 400).find("Info"), std::string::npos) << file;
    } else {
      modules++;
    }
  }
  EXPECT_GE(n, 3);
  EXPECT_GE(modules, 1);
  EXPECT_GE(streams, 1);
}

// xmp renders each module to a WAV: no message but its banner, the length it should have,
// no clipping and no silent stretch.
TEST(GeneratedAudio, EveryModulePlaysInXmpCleanly) {
  struct Case {
    std::string file;
    double minSeconds, maxSeconds;
  } cases[] = {{"lonefalc.it", 90, 180},
               {"champion.xm", 60, 180},
               {"iondrift.it", 60, 180},
               {"deephull.xm", 60, 180},
               // the boss levels' songs run up to their boss and on through one round of the boss theme
               {"hammer.it", 150, 300},
               {"kern.xm", 150, 300},
               {"morvan.it", 150, 300},
               {"skorvane.xm", 150, 300}};
  std::string dir = MakeTempFolder("xmp");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string wav = dir + c.file + ".wav";
    // Standard error is merged into the pipe, so warnings reach the search below. The quotes keep
    // paths with spaces whole.
    std::string cmd = "xmp --nocmd -o '" + wav + "' '" + kGame + "Data/" + c.file + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    // pclose waits for xmp and returns its wait status; 0 means a normal exit with code 0.
    int status = pclose(p);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("Module type"), std::string::npos) << out;
    // The first letters are left off so that "Warning" and "warning" both match.
    for (const char* bad : {"xmp:", "arning", "rror", "nrecognized", "orrupt"})
      EXPECT_EQ(out.find(bad), std::string::npos) << out;
    twave w;
    ASSERT_TRUE(ReadWave(wav, w)) << out;
    EXPECT_GE(w.Seconds(), c.minSeconds);
    EXPECT_LE(w.Seconds(), c.maxSeconds);
    tlevels l = Levels(w);
    EXPECT_EQ(l.clipped, 0u);
    EXPECT_GT(l.peak, 10000);
    // Quiet is measured in steps of 0.05 seconds, so four quiet windows in a row pass and five
    // fail.
    EXPECT_LT(l.longestQuiet, 0.25);
  }
}

}  // namespace
