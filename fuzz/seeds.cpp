// fuzz_seeds GAME_FOLDER CORPUS_FOLDER: the seed corpora of the fuzz targets, made from the
// bundled data (the generated program folder), one folder a target.
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "base/ini.h"
#include "base/text.h"
#include "net/packet.h"
#include "net/session.h"
#include "shell/savefiles.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

int written = 0;

void Seed(const fs::path& corpus, const std::string& target, const std::string& name,
          const std::string& bytes) {
  fs::create_directories(corpus / target);
  std::ofstream(corpus / target / name, std::ios::binary) << bytes;
  ++written;
}

std::vector<fs::path> FilesIn(const fs::path& dir, const std::string& pattern) {
  std::vector<fs::path> out;
  std::regex re(pattern, std::regex::icase);
  for (auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file() && std::regex_match(e.path().filename().string(), re)) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

// A small archive as the pack writer makes them; "" when libzip can't write it.
std::string Zip(const fs::path& tmp, const std::vector<std::pair<std::string, std::string>>& files,
                bool encrypt, bool store, bool withLink) {
  int err = 0;
  zip_t* za = zip_open(tmp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!za) return "";
  zip_dir_add(za, "Data/", ZIP_FL_ENC_UTF_8);
  for (const auto& [name, data] : files) {
    zip_source_t* src = zip_source_buffer(za, data.data(), data.size(), 0);
    zip_int64_t idx = zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8);
    if (idx < 0) continue;
    if (store) zip_set_file_compression(za, static_cast<zip_uint64_t>(idx), ZIP_CM_STORE, 0);
    if (encrypt) zip_file_set_encryption(za, static_cast<zip_uint64_t>(idx), ZIP_EM_AES_256, "Sk0rv4ne");
  }
  if (withLink) {
    static const char target[] = "../../etc";
    zip_source_t* src = zip_source_buffer(za, target, sizeof target - 1, 0);
    zip_int64_t idx = zip_file_add(za, "Data/link", src, ZIP_FL_ENC_UTF_8);
    if (idx >= 0)
      zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(idx), 0, ZIP_OPSYS_UNIX, 0120777u << 16);
  }
  if (zip_close(za) != 0) {
    zip_discard(za);
    return "";
  }
  std::string bytes = Read(tmp);
  fs::remove(tmp);
  return bytes;
}

// A BMP of w x h pixels, 24 bits, from a pattern; small seeds let the fuzzer work on headers.
std::string SmallBmp(int w, int h, int bits) {
  int rowBytes = ((w * bits / 8) + 3) & ~3;
  int palette = bits == 8 ? 256 * 4 : 0;
  int dataSize = rowBytes * h;
  std::string b(54 + palette + dataSize, '\0');
  auto put = [&](size_t at, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  b[0] = 'B', b[1] = 'M';
  put(2, static_cast<uint32_t>(b.size()), 4);
  put(10, static_cast<uint32_t>(54 + palette), 4);
  put(14, 40, 4);
  put(18, static_cast<uint32_t>(w), 4);
  put(22, static_cast<uint32_t>(h), 4);
  put(26, 1, 2);
  put(28, static_cast<uint32_t>(bits), 2);
  put(34, static_cast<uint32_t>(dataSize), 4);
  for (int i = 0; i < palette / 4; ++i) put(54 + 4 * i, static_cast<uint32_t>(i * 0x010101), 4);
  for (int i = 0; i < dataSize; ++i) b[54 + palette + i] = static_cast<char>(i * 37);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz_seeds GAME_FOLDER CORPUS_FOLDER\n");
    return 2;
  }
  const fs::path game = argv[1], corpus = argv[2];
  if (!fs::is_directory(game / "Level")) {
    std::fprintf(stderr, "fuzz_seeds: %s holds no generated game\n", argv[1]);
    return 2;
  }

  // INI reader and configuration: every INI-style file of the game.
  std::vector<fs::path> iniFiles = {game / "config.ini", game / "Level/Bitmaps.gfx",
                                    game / "Level/Music.msx"};
  for (const fs::path& p : FilesIn(game / "Level", ".*\\.lvl")) iniFiles.push_back(p);
  for (const fs::path& p : FilesIn(game / "Enm", ".*\\.enm")) iniFiles.push_back(p);
  for (const fs::path& p : iniFiles) Seed(corpus, "ini", p.filename().string(), Read(p));
  Seed(corpus, "config", "config.ini", Read(game / "config.ini"));
  Seed(corpus, "config", "marker-only.ini", "[Gen]\r\nConfig=1\r\n");
  Seed(corpus, "config", "hex-and-floats.ini", "[Gen]\nConfig=0x1\n[players]\n0diff=1.25\n1upK=0xC8\n");

  // Scores and progress: the files the shutdown writes, in the target's layout (first byte: which
  // files exist and Game.sav's length).
  {
    fs::path tmp = corpus / ".scores";
    fs::create_directories(tmp);
    DefaultHighscores();
    highscores[9] = {123456, W1252("Mira Ölund")};
    highscores[0].name = "";
    levelReached = 3;
    WriteSaveFiles(tmp.string() + "/");
    std::string sav = Read(tmp / "Game.sav"), scores = Read(tmp / "scores.ini");
    fs::remove_all(tmp);
    Seed(corpus, "scores", "both", std::string(1, 0x07) + sav + scores);
    Seed(corpus, "scores", "scores-only", std::string(1, 0x02) + scores);
    Seed(corpus, "scores", "sav-only", std::string(1, 0x05) + sav);
  }

  for (const char* name : {"lights0.row", "lights1.row"})
    Seed(corpus, "lights", name, Read(game / "Data" / name));

  // Levels: each level file with the enemy files it names.
  for (const fs::path& level : FilesIn(game / "Level", ".*\\.lvl")) {
    std::string input = Read(level);
    IniFile ini;
    ini.LoadFromText(input);
    for (int n = 0;; ++n) {
      std::string name = ini.ReadString("EnemyCFG", std::to_string(n));
      if (name.empty()) break;
      input += '\0' + name + '\n' + Read(game / "Enm" / name);
    }
    Seed(corpus, "level", level.filename().string(), input);
  }

  // Packs: small archives of a few bundled files, encrypted or not, deflated or stored.
  {
    std::vector<std::pair<std::string, std::string>> files = {
        {"Level/levels.txt", Read(game / "Level/levels.txt")},
        {"Enm/mine.enm", Read(game / "Enm/mine.enm")},
        {"Data/cred.crd", Read(game / "Data/cred.crd")},
        {"Data/lights0.row", Read(game / "Data/lights0.row")}};
    fs::path tmp = corpus / ".pack.zip";
    Seed(corpus, "pack", "aes-deflate.zip", Zip(tmp, files, true, false, false));
    Seed(corpus, "pack", "plain-deflate.zip", Zip(tmp, files, false, false, true));
    Seed(corpus, "pack", "plain-stored.zip", Zip(tmp, files, false, true, false));
  }

  // Images: the small bundled ones as they are, and tiny BMPs of each depth the loader reads.
  for (const fs::path& p : FilesIn(game / "Data", ".*\\.(bmp|jpg)"))
    if (fs::file_size(p) <= 8192) Seed(corpus, "image", p.filename().string(), Read(p));
  for (const fs::path& p : FilesIn(game / "Gfx", ".*\\.(bmp|jpg)"))
    if (fs::file_size(p) <= 8192) Seed(corpus, "image", p.filename().string(), Read(p));
  Seed(corpus, "image", "tiny24.bmp", SmallBmp(7, 3, 24));
  Seed(corpus, "image", "tiny32.bmp", SmallBmp(4, 4, 32));
  Seed(corpus, "image", "tiny8.bmp", SmallBmp(9, 2, 8));

  // Replays: the pilot's real recordings, made by the harness beside the data (short ones: the
  // fuzzer works best on small inputs), one with a pause and a typed key in it.
  {
    fs::path tmp = corpus / ".replay";
    fs::create_directories(tmp);
    std::ofstream(tmp / "keys.script") << "20 pause\n25 pause\n30 char 102\n";
    const std::string sim = "'" + (game / "skorvane-sim").string() + "' --program-folder '" + game.string() +
                            "' --null-device --no-shutdown --pilot ";
    const std::pair<std::string, std::string> recordings[] = {
        {"level1-350.skvreplay", "--level 0 --frames 350"},
        {"level2-40-keys.skvreplay",
         "--level 1 --frames 40 --script '" + (tmp / "keys.script").string() + "'"}};
    for (const auto& [name, args] : recordings) {
      const fs::path file = tmp / name;
      const std::string command = sim + args + " --record '" + file.string() + "' >/dev/null 2>&1";
      if (std::system(command.c_str()) == 0 && fs::exists(file))
        Seed(corpus, "replay", name, Read(file));
      else
        std::fprintf(stderr, "fuzz_seeds: no recording %s (%s)\n", name.c_str(), command.c_str());
    }
    fs::remove_all(tmp);
  }

  // Network packets: one of each kind, as a match sends them.
  {
    tnetpacket hello;
    hello.kind = NetKind::Hello;
    hello.gameVersion = "0.1.0";
    hello.arithmetic = NetArithmetic();
    hello.time = 1000;
    tnetpacket welcome = hello;
    welcome.kind = NetKind::Welcome;
    welcome.levelFile = "level1.lvl";
    welcome.echo = 1000;
    welcome.seed = 1;
    tnetpacket input;
    input.kind = NetKind::Input;
    input.ack = 40, input.frame = 44, input.start = 41, input.time = 2000, input.echo = 1990, input.held = 8;
    input.inputs = {0, 0x11, 0x11, 0x51, 0x50};
    tnetpacket digest;
    digest.kind = NetKind::Digest;
    digest.frame = 60;
    digest.digest = 0x1234567890ABCDEFull;
    tnetpacket quit;
    quit.kind = NetKind::Quit;
    quit.frame = 300;
    const std::pair<const char*, tnetpacket> packets[] = {
        {"hello", hello}, {"welcome", welcome}, {"input", input}, {"digest", digest}, {"quit", quit}};
    for (const auto& [name, p] : packets) {
      const std::vector<uint8_t> bytes = EncodeNetPacket(p);
      Seed(corpus, "netpacket", name, std::string(bytes.begin(), bytes.end()));
    }
  }

  std::printf("fuzz_seeds: %d seeds in %s\n", written, corpus.c_str());
  return 0;
}
