// Credits (Data\cred.crd), end text (Data\end.end) and config.ini. The font shows no umlauts, so
// the texts spell them out (ae, oe, ue).
#include "data/texts.h"

#include <string>
#include <vector>

#include "data/english.h"
#include "gfx/io.h"

namespace {

// Writes the credits and the end text in German and English, and the default config.ini. Lines
// joins a list of strings into one text with a line break after each, the last included.
// WriteTexts passes the same German lists to English, so both versions come from one source.
// WriteConfig stands apart and writes a fixed text.
std::string Lines(const std::vector<std::string>& lines) {
  std::string s;
  for (auto& l : lines) s += l + "\n";
  return s;
}

}  // namespace

bool WriteTexts() {
  // Empty strings are the blank lines between blocks. Any other line needs its entry in the
  // English texts, or the generator stops.
  const std::vector<std::string> credits = {
      "skorvane:kalvendrith",
      "",
      "ein spiel von",
      "kalvenwerk interaktiv",
      "",
      "",
      "spielentwurf",
      "die skorvane-entwickler",
      "",
      "programmierung",
      "die skorvane-entwickler",
      "",
      "grafik, schiffe und level",
      "erzeugt vom inhaltsgenerator assetgen",
      "",
      "musik und klaenge",
      "erzeugt vom inhaltsgenerator assetgen",
      "",
      "texte und einsatzbesprechungen",
      "die skorvane-entwickler",
      "",
      "",
      "werkzeuge",
      "gcc, cmake, ccache, clang-format",
      "",
      "bibliotheken",
      "sdl2 und sdl2 mixer",
      "opengl 3.3",
      "libzip",
      "stb image und stb image write",
      "googletest und google benchmark",
      "",
      "",
      "getestet von",
      "dem skorvane-sim pruefstand",
      "",
      "",
      "danke fuers spielen.",
  };
  // Each string is one line of its own and is translated on its own, so moving a line break
  // changes the keys and needs new English entries.
  const std::vector<std::string> endText = {
      "das flaggschiff ist gefallen.",
      "",
      "sein reaktor erlosch in einem weissen blitz,",
      "und mit ihm die flotte der skorvane.",
      "",
      "ueber kalvendrith zieht stille ein.",
      "die kolonien sind frei.",
      "",
      "ihr name wird in den logbuechern stehen,",
      "pilot. ruhen sie sich aus.",
      "",
      "fuer den moment.",
  };
  // As in the writes that follow, the call comes before "&& ok", so a failure here does not keep
  // the other files from being written.
  bool ok = WriteTextFile("Data/cred.crd", Lines(credits));
  ok = WriteTextFile("Data/end.end", Lines(endText)) && ok;
  // The English versions, line for line, where the game looks for them first.
  ok = WriteTextFile("Data/en/cred.crd", Lines(English(credits))) && ok;
  // Written even if an earlier file failed, and the result is true only if all four succeeded.
  return WriteTextFile("Data/en/end.end", Lines(English(endText))) && ok;
}

// The adjoining literals form one string, so each entry has to bring its own \r\n or it would run
// into the next key. In [players] the leading digit is the player, 0 or 1. Each control is a pair,
// K with a key code from the list below and D, which is 0 throughout: "0upK=200" is the up arrow
// for player 0.
bool WriteConfig() {
  // key codes: keyboard scan codes, extended keys + 128 (200 up, 208 down, 203 left, 205 right,
  // 157 right ctrl, 54 right shift, 28 enter; 17 w, 31 s, 30 a, 32 d, 29 left ctrl, 42 left shift, 16 q)
  const std::string ini =
      "[Graphics]\r\n"
      "windowed=1\r\n"
      "resX=1024\r\n"
      "resY=768\r\n"
      "texRes=1\r\n"
      "resF=2\r\n"
      "\r\n"
      "[Options]\r\n"
      "noanim=0\r\n"
      "alphastars=1\r\n"
      "lflares=1\r\n"
      "sflares=1\r\n"
      "sparks=1\r\n"
      "swaves=1\r\n"
      "glows=1\r\n"
      "PartDens=2\r\n"
      "music=1\r\n"
      "sound=1\r\n"
      "playercnt=0\r\n"
      "\r\n"
      "[Gen]\r\n"
      "Config=1\r\n"
      "Run=0\r\n"
      "\r\n"
      "[players]\r\n"
      "0R=255\r\n0G=60\r\n0B=40\r\n0diff=1\r\n"
      "0upK=200\r\n0upD=0\r\n0downK=208\r\n0downD=0\r\n0leftK=203\r\n0leftD=0\r\n0rightK=205\r\n0rightD=0\r\n"
      "0shoot1K=157\r\n0shoot1D=0\r\n0shoot2K=54\r\n0shoot2D=0\r\n0changeK=28\r\n0changeD=0\r\n"
      "0shipindex=0\r\n"
      "1R=40\r\n1G=120\r\n1B=255\r\n1diff=1\r\n"
      "1upK=17\r\n1upD=0\r\n1downK=31\r\n1downD=0\r\n1leftK=30\r\n1leftD=0\r\n1rightK=32\r\n1rightD=0\r\n"
      "1shoot1K=29\r\n1shoot1D=0\r\n1shoot2K=42\r\n1shoot2D=0\r\n1changeK=16\r\n1changeD=0\r\n"
      "1shipindex=1\r\n";
  return WriteTextFile("config.ini", ini);
}
