// Fills four-bar patterns layer by layer from a song plan. Every pattern starts each channel
// afresh (a note or a cut on row 0), so any order of patterns, and the loop, sounds clean.
#include "audio/compose.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// Turns a song plan into a tracker song, with one 64-row pattern for each planned section.
// ComposeSong hands each section to a fresh builder, which parses the chords first and then lets
// the layers write into one shared cell grid, each on channels of its own. Bass, pads and arpeggio
// read the same chord list by bar, which keeps them in harmony. Identical patterns are stored once
// and repeated through the order list. The loop jump goes in last, after patterns have been
// compared and the final one is known to be used only once.
constexpr int kRowsPerBar = 16;
constexpr int kBars = 4;
constexpr int kRows = kRowsPerBar * kBars;

// Two patterns may share storage only if all four fields agree; a different volume alone keeps
// them apart.
bool SameCell(const tcell& a, const tcell& b) {
  return a.note == b.note && a.instrument == b.instrument && a.volume == b.volume && a.jump == b.jump;
}

struct tchord {
  int root = 0;            // pitch class
  std::vector<int> tones;  // pitch classes, root first
};

// Reads a letter, an optional accidental and the quality: Bb starts at 11, drops to 10 and yields
// tones 10, 2, 5. The letter indexes a table, so anything outside A to G stops the tool.
tchord ParseChord(const std::string& name) {
  static const int kLetters[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
  tchord c;
  size_t i = 0;
  if (name.empty() || name[0] < 'A' || name[0] > 'G') {
    std::fprintf(stderr, "assetgen: bad chord '%s'\n", name.c_str());
    std::abort();
  }
  c.root = kLetters[name[i++] - 'A'];
  if (i < name.size() && name[i] == '#') c.root++, i++;
  if (i < name.size() && name[i] == 'b') c.root--, i++;
  // Cb stands at -1 here; adding 12 before the remainder makes it 11 instead of leaving it
  // negative.
  c.root = (c.root + 12) % 12;
  std::string quality = name.substr(i);
  int third = quality.rfind("m", 0) == 0 ? 3 : 4;
  c.tones = {c.root, (c.root + third) % 12, (c.root + 7) % 12};
  // The list stays at three tones to suit the three pad channels: E7 becomes 4, 8, 2. The bass
  // takes its second pitch from this slot, so it plays the seventh too.
  if (quality.find('7') != std::string::npos) c.tones[2] = (c.root + 10) % 12;  // 7th over the 5th
  return c;
}

// Expects a letter A to G first. Bb5 gives pitch class 10 and 5 * 12 + 10 = 70; Cb5 gives 59,
// because the octave belongs to the written letter.
int ParseNote(const std::string& t) {
  static const int kLetters[] = {9, 11, 0, 2, 4, 5, 7};
  size_t i = 0;
  int pc = kLetters[t[i++] - 'A'];
  if (i < t.size() && t[i] == '#') pc++, i++;
  if (i < t.size() && t[i] == 'b') pc--, i++;
  int octave = std::atoi(t.c_str() + i);
  return octave * 12 + pc;  // C5 = 60
}

// Holds references to the plan and section, so both must outlive it.
class tbuilder {
 public:
  tbuilder(const tsongplan& plan, const tsection& s) : plan_(plan), s_(s) {
    pattern_.rows = kRows;
    pattern_.cells.assign((size_t)kRows * kChannelCount, tcell{});
    // Bars index this list directly, so it needs four entries: a short list repeats its last
    // chord, an empty one plays C, and entries past the fourth are parsed but not played.
    for (const std::string& name : s.chords) chords_.push_back(ParseChord(name));
    while (chords_.size() < kBars) chords_.push_back(chords_.empty() ? ParseChord("C") : chords_.back());
  }

  tpattern Build() {
    Drums();
    Bass();
    Pads();
    Arp();
    Lead();
    return pattern_;
  }

 private:
  // Cells lie row by row, ten channels each, so row 2, channel 3 is cell 23. The row is not
  // checked here; Note, Cut and Volume do that first.
  tcell& At(int row, int ch) { return pattern_.cells[(size_t)row * kChannelCount + ch]; }
  void Note(int row, int ch, int note, int ins, int volume) {
    if (row < 0 || row >= kRows) return;
    tcell& c = At(row, ch);
    c.note = (int16_t)std::clamp(note, 12, 107);  // range both formats can hold
    c.instrument = (uint8_t)ins;
    c.volume = (int8_t)std::clamp(volume, 0, 64);
  }
  void Cut(int row, int ch) {
    if (row < 0 || row >= kRows) return;
    tcell& c = At(row, ch);
    c = tcell{};
    c.note = kNoteCut;
  }
  // Changes the level alone, so a sounding note carries on more quietly. A lead note that fills
  // the pattern to its end asks for row 64, which the row check drops.
  void Volume(int row, int ch, int volume) {
    if (row < 0 || row >= kRows) return;
    At(row, ch).volume = (int8_t)std::clamp(volume, 0, 64);
  }

  void Drums() {
    if (s_.crash) Note(0, kChCrash, kMiddleC, kInCrash, 44);
    if (s_.drums == kDrumsNone) {
      Cut(0, kChKick), Cut(0, kChSnare), Cut(0, kChHat);
      if (!s_.crash) Cut(0, kChCrash);
      return;
    }
    for (int bar = 0; bar < kBars; bar++) {
      int b = bar * kRowsPerBar;
      bool fillBar = s_.fill && bar == kBars - 1;
      switch (s_.drums) {
        case kDrumsFloor:
          for (int beat = 0; beat < 4; beat++) Note(b + beat * 4, kChKick, kMiddleC, kInKick, 60);
          Note(b + 4, kChSnare, kMiddleC, kInSnare, 50);
          Note(b + 12, kChSnare, kMiddleC, kInSnare, 52);
          for (int r = 0; r < 16; r += 2)
            Note(b + r, kChHat, kMiddleC, r % 4 == 2 ? kInHat : kInHat, r % 4 == 2 ? 40 : 22);
          // Must follow the closed-hat loop: it replaces the hit already on row 14 of every second
          // bar.
          if (bar % 2 == 1) Note(b + 14, kChHat, kMiddleC, kInOpenHat, 30);
          break;
        case kDrumsBreak:
          Note(b, kChKick, kMiddleC, kInKick, 60);
          Note(b + 6, kChKick, kMiddleC, kInKick, 52);
          Note(b + 10, kChKick, kMiddleC, kInKick, 56);
          if (bar % 2 == 1) Note(b + 11, kChKick, kMiddleC, kInKick, 40);
          Note(b + 4, kChSnare, kMiddleC, kInSnare, 52);
          Note(b + 12, kChSnare, kMiddleC, kInSnare, 54);
          Note(b + 15, kChSnare, kMiddleC, kInSnare, 14);
          for (int r = 0; r < 16; r++)
            Note(b + r, kChHat, kMiddleC, kInHat, r % 4 == 0 ? 34 : r % 2 ? 16 : 26);
          break;
        case kDrumsHalf:
          Note(b, kChKick, kMiddleC, kInKick, 62);
          Note(b + 10, kChKick, kMiddleC, kInKick, 50);
          Note(b + 8, kChSnare, kMiddleC, kInSnare, 56);
          for (int r = 0; r < 16; r += 2) Note(b + r, kChHat, kMiddleC, kInHat, r % 4 ? 18 : 30);
          if (bar == kBars - 1) Note(b + 14, kChHat, kMiddleC, kInOpenHat, 26);
          break;
        case kDrumsPulse:
          Note(b, kChKick, kMiddleC, kInKick, 50);
          Note(b + 8, kChKick, kMiddleC, kInKick, 40);
          Note(b + 4, kChHat, kMiddleC, kInHat, 18);
          Note(b + 12, kChHat, kMiddleC, kInHat, 22);
          break;
      }
      // Written after the style so the run replaces the backbeat from row 8 on, rising from 22 to
      // 57. A section without drums has already returned and gets no fill.
      if (fillBar) {
        // A snare run that climbs into the next section.
        for (int r = 8; r < 16; r++) Note(b + r, kChSnare, kMiddleC, kInSnare, 22 + (r - 8) * 5);
        Note(b + 8, kChKick, kMiddleC, kInKick, 56);
      }
    }
    // Neither the styles nor the fill hit the snare on row 0, so the end of a previous fill would
    // ring on without this cut.
    if (At(0, kChSnare).note < 0) Cut(0, kChSnare);
  }

  int BassNote(int pc) { return plan_.bassOctave + pc; }

  void Bass() {
    if (s_.bass == kBassNone) {
      Cut(0, kChBass);
      return;
    }
    for (int bar = 0; bar < kBars; bar++) {
      int b = bar * kRowsPerBar;
      const tchord& c = chords_[bar];
      int root = BassNote(c.root), fifth = BassNote(c.tones[2]);
      // Keeps the second pitch above the root: with bassOctave 36, Bb is 46 and its F is 41, which
      // is raised to 53.
      if (fifth < root) fifth += 12;
      switch (s_.bass) {
        case kBassEighths:
          for (int r = 0; r < 16; r += 2) {
            int n = (r == 6 || r == 14) ? root + 12 : root;
            Note(b + r, kChBass, n, kInBass, r % 4 == 0 ? 50 : 40);
            Cut(b + r + 1, kChBass);
          }
          break;
        case kBassDrive:
          for (int r = 0; r < 16; r++) {
            int n = r % 4 == 2 ? root + 12 : root;
            Note(b + r, kChBass, n, kInBass, r % 4 == 0 ? 52 : r % 2 ? 34 : 42);
          }
          break;
        case kBassHeld:
          Note(b, kChBass, root, kInBass, 52);
          Note(b + 10, kChBass, fifth, kInBass, 40);
          Note(b + 12, kChBass, root, kInBass, 46);
          break;
        case kBassSyncopated: {
          const int rows[] = {0, 3, 6, 8, 10, 13};
          const int notes[] = {root, root, fifth, root, root + 12, fifth};
          for (int k = 0; k < 6; k++) {
            Note(b + rows[k], kChBass, notes[k], kInBass, k == 0 ? 52 : 44);
            // The cuts for the hits on 6 and 8 land on rows 8 and 10, where the next hits start.
            // The next pass writes its note over them, so the rows must stay in ascending order.
            Cut(b + rows[k] + 2, kChBass);
          }
          break;
        }
      }
    }
  }

  void Pads() {
    const int chs[3] = {kChPad1, kChPad2, kChPad3};
    if (s_.padVolume <= 0) {
      for (int ch : chs) Cut(0, ch);
      return;
    }
    // Gives bar 0 a voicing to be near. Dm then settles on 57, 62, 65 at cost 2 + 1 = 3, and a
    // following Bb on 58, 62, 65, so only the first pad voice moves.
    std::vector<int> previous = {57, 62, 67};
    for (int bar = 0; bar < kBars; bar++) {
      const tchord& c = chords_[bar];
      // Closest voicing to the chord before: the pad moves by steps, not jumps.
      std::vector<int> best;
      int bestCost = 1 << 30;
      // Tries three-note stacks up to 76 that contain every chord tone. The close-position chord
      // from a root between 50 and 61 always fits, so best is never left empty.
      for (int a = 50; a < 74; a++) {
        if (a % 12 != c.tones[0] && a % 12 != c.tones[1] && a % 12 != c.tones[2]) continue;
        for (int d1 = 1; d1 < 12; d1++)
          for (int d2 = 1; d2 < 12; d2++) {
            std::vector<int> v = {a, a + d1, a + d1 + d2};
            std::vector<int> pcs = {v[0] % 12, v[1] % 12, v[2] % 12};
            bool all = true;
            for (int t : c.tones) all &= std::find(pcs.begin(), pcs.end(), t) != pcs.end();
            if (!all || v[2] > 76) continue;
            int cost = 0;
            for (int k = 0; k < 3; k++) cost += std::abs(v[k] - previous[k]);
            cost += std::abs(v[0] + v[2] - 124) / 2;  // stay near the middle
            if (cost < bestCost) bestCost = cost, best = v;
          }
      }
      // A voice that keeps its pitch is not struck again and rings through the bar line. Bar 0
      // strikes all three, so the pattern does not depend on the one before it.
      for (int k = 0; k < 3; k++)
        if (bar == 0 || best[k] != previous[k])
          Note(bar * kRowsPerBar, chs[k], best[k], kInPad, s_.padVolume);
      previous = best;
    }
  }

  void Arp() {
    if (s_.arp == kArpNone) {
      Cut(0, kChArp);
      return;
    }
    for (int bar = 0; bar < kBars; bar++) {
      int b = bar * kRowsPerBar;
      const tchord& c = chords_[bar];
      std::vector<int> tones;
      for (int t : c.tones) tones.push_back(t < 5 ? 72 + t : 60 + t);  // between F5 and E6
      std::sort(tones.begin(), tones.end());
      // The chord followed by its octave: Dm gives 65, 69, 74, 77, 81, 86, six rungs for sequence
      // steps 0 to 5.
      std::vector<int> ladder = tones;
      for (int t : tones) ladder.push_back(t + 12);
      if (s_.arp == kArpBells) {
        const int rows[] = {0, 6, 12};
        // Each bar starts one rung higher and wraps at six: bar 0 takes rungs 0, 2, 4 and bar 3
        // takes 3, 5, 1.
        for (int k = 0; k < 3; k++)
          Note(b + rows[k], kChArp, ladder[(bar + k * 2) % ladder.size()] + 12, kInBell,
               s_.arpVolume - k * 4);
        continue;
      }
      static const std::vector<int> kUp = {0, 1, 2, 3, 4, 5}, kUpDown = {0, 1, 2, 3, 4, 3, 2, 1},
                                    kBroken = {0, 2, 1, 3, 2, 4, 3, 5};
      const std::vector<int>& seq = s_.arp == kArpUp ? kUp : s_.arp == kArpUpDown ? kUpDown : kBroken;
      for (int r = 0; r < 16; r++) {
        // The step count runs on across bars. Six steps do not divide 16 rows, so the upward run
        // enters bar 1 at step 4, while the eight-step runs restart with each bar.
        int idx = std::clamp(seq[(bar * 16 + r) % seq.size()], 0, (int)ladder.size() - 1);
        Note(b + r, kChArp, ladder[idx], kInPluck, r % 4 == 0 ? s_.arpVolume : s_.arpVolume - 8);
      }
    }
  }

  void Lead() {
    if (s_.lead.empty()) {
      Cut(0, kChLead);
      return;
    }
    struct tevent {
      int note;  // -1 rest
      int rows;
    };
    std::vector<tevent> events;
    std::istringstream in(s_.lead);
    std::string token;
    while (in >> token) {
      size_t colon = token.find(':');
      int rows = colon == std::string::npos ? 4 : std::atoi(token.c_str() + colon + 1);
      std::string name = token.substr(0, colon);
      // A length of at least one row keeps the write position moving forward.
      events.push_back({name == "-" ? -1 : ParseNote(name) + s_.leadTranspose, std::max(1, rows)});
    }
    int row = 0;
    if (events.empty() || events[0].note < 0) Cut(0, kChLead);
    for (size_t i = 0; i < events.size() && row < kRows; i++) {
      const tevent& e = events[i];
      if (e.note >= 0) {
        Note(row, kChLead, e.note, kInLead, s_.leadVolume);
        // With "D6:4 A5:2 -:2" at volume 44, A5 starts on row 4, drops to 17 on row 6 and is cut
        // on row 7. Without a rest, the next note simply replaces this one.
        int end = row + e.rows;
        bool restFollows = i + 1 < events.size() && events[i + 1].note < 0;
        if (restFollows) {
          // Release: a step down in level, then silence, inside the rest.
          Volume(end, kChLead, s_.leadVolume * 2 / 5);
          if (events[i + 1].rows > 1) Cut(end + 1, kChLead);
        }
      }
      row += e.rows;
    }
  }

  const tsongplan& plan_;
  const tsection& s_;
  std::vector<tchord> chords_;
  tpattern pattern_;
};

}  // namespace

// Needs at least one section, since the last order is looked up after the loop.
tsong ComposeSong(const tsongplan& plan) {
  tsong song;
  song.title = plan.title;
  song.channels = kChannelCount;
  song.tempo = plan.tempo;
  // At speed 6 with four rows to a beat, the tempo value equals beats per minute.
  song.speed = 6;
  song.instruments = plan.instruments;
  for (size_t i = 0; i < song.instruments.size() && i < plan.volumes.size(); i++)
    song.instruments[i].volume = plan.volumes[i];
  // Kick and bass in the middle, the rest spread a little for width.
  song.pans = {32, 30, 40, 32, 18, 32, 46, 28, 40, 34};
  song.channelVolumes.assign(kChannelCount, 64);
  for (const tsection& s : plan.sections) {
    tpattern p = tbuilder(plan, s).Build();
    // Sections A, B, A, C give patterns 0, 1, 2 and orders 0, 1, 0, 2.
    int found = -1;
    for (size_t k = 0; k < song.patterns.size() && found < 0; k++) {
      const tpattern& q = song.patterns[k];
      if (q.rows == p.rows && std::equal(q.cells.begin(), q.cells.end(), p.cells.begin(), SameCell))
        found = (int)k;
    }
    if (found < 0) {
      found = (int)song.patterns.size();
      song.patterns.push_back(p);
    }
    song.orders.push_back(found);
  }
  // The loop jump lives in the last pattern: give it a pattern of its own if it is shared.
  int last = song.orders.back();
  // With A, B, A the jump would otherwise fire at the end of the first A; the copy turns orders 0,
  // 1, 0 into 0, 1, 2.
  if (std::count(song.orders.begin(), song.orders.end(), last) > 1) {
    song.patterns.push_back(song.patterns[last]);
    song.orders.back() = (int)song.patterns.size() - 1;
  }
  song.loopOrder = plan.loopSection;
  // Taken only after the last push_back, which may move the patterns in memory.
  tpattern& end = song.patterns[song.orders.back()];
  // Each section adds exactly one order, so a section index is also a valid jump target.
  end.cells[(size_t)(end.rows - 1) * kChannelCount + kChCrash].jump = (int16_t)plan.loopSection;
  return song;
}
