// Song plans. Melodies are written out; notes name the octave with middle C as C5. Each song:
// an intro, a theme A (statement and answer), a theme B, a breakdown, the themes again with
// variations, and a jump back to the first theme (or to the start for the streamed track).
#include "audio/songs.h"

#include "audio/instruments.h"

// Sections name only the layers they use; the rest keep their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// Settings that Kit turns into instruments. The plans fill it with designated initializers, which
// C++ accepts only in declaration order, so reordering fields here breaks those calls. A field
// that a plan leaves out keeps the value given here: IonDriftPlan names no padAttack and gets 0.3.
struct tsound {
  double kickPunch = 0.7, snareTone = 1.0, bassWarmth = 0.5, bassPluck = 0.6;
  // When set, bassWarmth and bassPluck have no effect, since MakeSubBass takes no parameters.
  bool subBass = false;
  double padBrightness = 0.45, padAttack = 0.3;
  bool padHollow = false;
  bool leadSquare = false;
  double leadBrightness = 0.5, pluckDecay = 0.22;
};

// Gives every song the same ten slots: the sixth is the bass whichever kind is chosen, so notes
// can name it without knowing the song. tcell counts instruments from 1, which makes the kick 1
// and the bell 10.
void Kit(tsongplan& plan, const tsound& s) {
  // Both hats come from one generator and differ only in length. Inserting an entry shifts the
  // number of everything after it.
  plan.instruments = {MakeKick(s.kickPunch),
                      MakeSnare(s.snareTone),
                      MakeHat(0.07),
                      MakeHat(0.4),
                      MakeCrash(),
                      s.subBass ? MakeSubBass() : MakeBass(s.bassWarmth, s.bassPluck),
                      MakePad(s.padBrightness, s.padAttack, s.padHollow),
                      MakeLead(s.leadSquare, s.leadBrightness),
                      MakePluck(s.pluckDecay),
                      MakeBell()};
  // Ten values in the order of the ten instruments above: 64 for the kick, 52 for the bass, 44 for
  // the bell. Change both lists together.
  plan.volumes = {64, 56, 40, 36, 40, 52, 40, 48, 40, 44};
}

}  // namespace

// D minor in thirteen sections. The two intro sections play once; the loop holds both themes, a
// bridge, the themes again with their arpeggio patterns swapped, and a closing section without a
// lead.
tsongplan MenuSongPlan() {
  tsongplan p;
  p.title = "Lone Falcon";
  p.tempo = 118;
  // Empty braces take all the defaults of tsound, so editing a default there changes this song.
  Kit(p, {});
  // Four chords against a lead of 64 units leave 16 for each. b and bridge end on A, the dominant,
  // which pulls back to the D minor that opens a.
  const std::vector<std::string> a = {"Dm", "Bb", "F", "C"}, b = {"Gm", "Dm", "Bb", "A"},
                                 bridge = {"Gm", "Bb", "F", "A"};
  // An entry is a note and, after the colon, its length. The first bar is 4 + 2 + 2 + 4 + 4 = 16
  // and four bars make 64. The other leads, in all five plans, add up to 64 too, so a changed
  // length has to be made good within its bar.
  const std::string leadA1 =
      "D6:4 A5:2 F5:2 A5:4 D6:4 F6:6 E6:2 D6:4 C6:4 C6:4 A5:2 C6:2 F6:6 E6:2 E6:6 G6:2 E6:4 C6:4";
  // Answers leadA1 from the same first bar. The closing -:8 is a rest that fills the last bar to
  // 16.
  const std::string leadA2 = "D6:4 A5:2 F5:2 A5:4 D6:4 F6:6 G6:2 F6:4 D6:4 C6:4 F6:4 A6:6 G6:2 E6:8 -:8";
  // The C#6 in the last bar is the major third of the A chord, so that chord has to stay major.
  const std::string leadB =
      "G5:2 Bb5:2 D6:4 C6:2 Bb5:2 A5:4 A5:6 F5:2 D5:8 D6:2 F6:2 D6:4 Bb5:4 F6:4 E6:8 C#6:4 A5:4";
  const std::string leadB2 =
      "G5:2 Bb5:2 D6:4 G6:4 F6:4 F6:6 E6:2 D6:8 D6:2 F6:2 Bb6:4 A6:4 F6:4 E6:6 D6:2 C#6:4 E6:4";
  // Nine long notes where leadA1 has eighteen, written over the bridge chords.
  const std::string air = "D6:8 E6:8 F6:8 G6:4 A6:4 Bb6:8 A6:8 E6:8 C#6:8";
  // Sections mostly come in pairs over the same chords, with crash on the first and fill on the
  // second. A fill leads into a crash except after the sixth section, where the bridge starts
  // without drums.
  p.sections = {
      {.chords = a, .padVolume = 34, .arp = kArpBells, .arpVolume = 40},
      {.chords = a, .drums = kDrumsPulse, .fill = true, .bass = kBassHeld, .padVolume = 36, .arp = kArpBells},
      {.chords = a,
       .drums = kDrumsFloor,
       .crash = true,
       .bass = kBassEighths,
       .padVolume = 28,
       .arp = kArpUp,
       .arpVolume = 28,
       .lead = leadA1},
      {.chords = a,
       .drums = kDrumsFloor,
       .fill = true,
       .bass = kBassEighths,
       .padVolume = 28,
       .arp = kArpUp,
       .arpVolume = 28,
       .lead = leadA2},
      {.chords = b,
       .drums = kDrumsBreak,
       .crash = true,
       .bass = kBassSyncopated,
       .padVolume = 30,
       .arp = kArpBroken,
       .arpVolume = 28,
       .lead = leadB},
      {.chords = b,
       .drums = kDrumsBreak,
       .fill = true,
       .bass = kBassSyncopated,
       .padVolume = 30,
       .arp = kArpBroken,
       .arpVolume = 28,
       .lead = leadB2},
      {.chords = bridge, .bass = kBassHeld, .padVolume = 40, .arp = kArpUpDown, .arpVolume = 34},
      {.chords = bridge,
       .drums = kDrumsPulse,
       .fill = true,
       .bass = kBassHeld,
       .padVolume = 38,
       .arp = kArpUpDown,
       .arpVolume = 30,
       .lead = air,
       .leadVolume = 40},
      {.chords = a,
       .drums = kDrumsFloor,
       .crash = true,
       .bass = kBassDrive,
       .padVolume = 30,
       .arp = kArpBroken,
       .arpVolume = 28,
       .lead = leadA1},
      {.chords = a,
       .drums = kDrumsFloor,
       .fill = true,
       .bass = kBassDrive,
       .padVolume = 30,
       .arp = kArpBroken,
       .arpVolume = 28,
       .lead = leadA2},
      {.chords = b,
       .drums = kDrumsFloor,
       .crash = true,
       .bass = kBassSyncopated,
       .padVolume = 30,
       .arp = kArpUp,
       .arpVolume = 28,
       .lead = leadB},
      {.chords = b,
       .drums = kDrumsFloor,
       .fill = true,
       .bass = kBassSyncopated,
       .padVolume = 30,
       .arp = kArpUp,
       .arpVolume = 28,
       .lead = leadB2},
      {.chords = a,
       .drums = kDrumsBreak,
       .crash = true,
       .bass = kBassEighths,
       .padVolume = 34,
       .arp = kArpUp,
       .arpVolume = 34},
  };
  // Counted from 0, so 2 is the first section with a lead. Adding a section before it means
  // raising this number.
  p.loopSection = 2;
  return p;
}

// C major in twelve sections, with four chord loops against the menu song's three. The first theme
// returns an octave higher in the eighth and ninth sections.
tsongplan CreditsSongPlan() {
  tsongplan p;
  p.title = "Champions of the Rim";
  p.tempo = 128;
  // Warmth darkens the held part of the bass, so 0.3 against the default 0.5 makes it brighter.
  // The snare is not named and stays at 1.0.
  Kit(p, {.kickPunch = 0.9,
          .bassWarmth = 0.3,
          .bassPluck = 0.9,
          .padBrightness = 0.7,
          .padAttack = 0.15,
          .leadBrightness = 0.75,
          .pluckDecay = 0.18});
  // d names C twice because leadD is written for four chords and rests on C for the last two.
  const std::vector<std::string> a = {"C", "G", "Am", "F"}, b = {"F", "G", "Em", "Am"},
                                 c = {"Dm", "G", "C", "Am"}, d = {"F", "G", "C", "C"};
  const std::string leadA = "E5:4 G5:4 C6:6 B5:2 B5:4 G5:4 D5:8 C6:4 B5:2 A5:2 E5:4 A5:4 A5:6 G5:2 F5:4 E5:4";
  const std::string leadA2 =
      "E5:4 G5:4 C6:6 D6:2 D6:4 B5:4 G5:8 E6:4 D6:2 C6:2 A5:4 C6:4 C6:6 B5:2 A5:4 G5:4";
  const std::string leadB = "F5:2 A5:2 C6:4 A5:4 C6:4 D6:4 B5:4 G5:4 D6:4 E6:6 D6:2 B5:4 G5:4 A5:12 -:4";
  // C7:8 ends the third bar and a second C7:8 starts the fourth: splitting the note at the bar
  // line keeps both bars at 16.
  const std::string leadD = "A5:4 C6:4 F6:6 E6:2 D6:4 B5:4 G5:8 E6:4 G6:4 C7:8 C7:8 -:8";
  const std::string leadC = "D6:8 C6:8 B5:8 G5:8 E6:8 D6:8 C6:12 -:4";
  // leadTranspose 12 lifts the highest note of leadA2 from E6 (76) to E7 (88), still inside the
  // 0..119 range of a cell. Both transposed sections set leadVolume to 36.
  p.sections = {
      {.chords = a, .drums = kDrumsPulse, .fill = true, .bass = kBassHeld, .padVolume = 36, .arp = kArpBells},
      {.chords = a,
       .drums = kDrumsFloor,
       .crash = true,
       .bass = kBassEighths,
       .padVolume = 28,
       .arp = kArpUp,
       .arpVolume = 26,
       .lead = leadA},
      {.chords = a,
       .drums = kDrumsFloor,
       .fill = true,
       .bass = kBassEighths,
       .padVolume = 28,
       .arp = kArpUp,
       .arpVolume = 26,
       .lead = leadA2},
      {.chords = b,
       .drums = kDrumsBreak,
       .crash = true,
       .bass = kBassSyncopated,
       .padVolume = 30,
       .arp = kArpBroken,
       .arpVolume = 26,
       .lead = leadB},
      {.chords = d,
       .drums = kDrumsFloor,
       .fill = true,
       .bass = kBassEighths,
       .padVolume = 30,
       .arp = kArpUp,
       .arpVolume = 26,
       .lead = leadD},
      {.chords = c, .bass = kBassHeld, .padVolume = 40, .arp = kArpUpDown, .arpVolume = 32},
      {.chords = c,
       .drums = kDrumsPulse,
       .fill = true,
       .bass = kBassHeld,
       .padVolume = 36,
       .arp = kArpUpDown,
       .arpVolume = 30,
       .lead = leadC,
       .leadVolume = 40},
      {.chords = a,
       .drums = kDrumsFloor,
       .crash = true,
       .bass = kBassDrive,
       .padVolume = 30,
       .arp = kArpBroken,
       .arpVolume = 26,
       .lead = leadA,
       .leadTranspose = 12,
       .leadVolume = 36},
      {.chords = a,
       .drums = kDrumsFloor,
       .fill = true,
       .bass = kBassDrive,
       .padVolume = 30,
       .arp = kArpBroken,
       .arpVolume = 26,
       .lead = leadA2,
       .leadTranspose = 12,
       .leadVolume = 36},
      {.chords = b,
       .drums = kDrumsBreak,
       .crash = true,
       .bass = kBassSyncopated,
       .padVolume = 30,
       .arp = kArpUp,
       .arpVolume = 26,
       .lead = leadB},
      {.chords = d,
       .drums = kDrumsFloor,
       .fill = true,
       .bass = kBassEighths,
       .padVolume = 30,
       .arp = kArpUp,
       .arpVolume = 26,
       .lead = leadD},
      {.chords = c,
       .drums = kDrumsBreak,
       .crash = true,
       .bass = kBassEighths,
       .padVolume = 34,
       .arp = kArpUp,
       .arpVolume = 32},
  };
  // Section 1 brings in leadA, so only the opening section is left out of the loop.
  p.loopSection = 1;
  return p;
}

// E minor in twelve sections. The breakdown returns to the chords of the first theme instead of
// bringing its own, so two chord loops serve the whole song.
tsongplan IonDriftPlan() {
  tsongplan p;
  p.title = "Ion Drift";
  p.tempo = 132;
  // On the scale where kMiddleC is 60, 36 is the C two octaves below it.
  p.bassOctave = 36;
  // The only kit with a hollow pad; the square lead is shared with DeepHullPlan.
  Kit(p, {.kickPunch = 1.0,
          .bassWarmth = 0.2,
          .bassPluck = 1.0,
          .padBrightness = 0.4,
          .padHollow = true,
          .leadSquare = true,
          .leadBrightness = 0.6,
          .pluckDecay = 0.15});
  // a ends on Bm but b on B major, whose D# leads back to the E that opens a. leadB plays that D#6
  // in its last bar.
  const std::vector<std::string> a = {"Em", "C", "D", "Bm"}, b = {"Am", "C", "D", "B"};
  // Opens with 3 + 3 + 2 = 8: two notes push against the beat and the short one brings the line
  // back to the half bar. The third bar does the same.
  const std::string leadA =
      "E5:3 G5:3 B5:2 A5:4 G5:2 F#5:2 E5:4 G5:4 C6:4 B5:4 A5:3 F#5:3 D5:2 A5:4 D6:4 B5:8 F#5:4 B5:4";
  const std::string leadA2 = "E6:3 D6:3 B5:2 G5:4 B5:4 C6:4 E6:4 G6:4 E6:4 F#6:3 E6:3 D6:2 A5:8 B5:12 -:4";
  const std::string leadB =
      "C6:4 B5:2 A5:2 E6:4 C6:4 G5:4 C6:4 E6:4 G6:4 F#6:6 E6:2 D6:4 A5:4 B5:8 D#6:4 F#6:4";
  // arpVolume is 24 wherever a lead plays and 30 or 32 where none does, so the arpeggio makes room
  // for the melody. Keep to that when adding or removing a lead.
  p.sections = {
      {.chords = a,
       .drums = kDrumsPulse,
       .bass = kBassHeld,
       .padVolume = 32,
       .arp = kArpBroken,
       .arpVolume = 32},
      {.chords = a,
       .drums = kDrumsBreak,
       .fill = true,
       .bass = kBassDrive,
       .padVolume = 28,
       .arp = kArpBroken,
       .arpVolume = 30},
      {.chords = a,
       .drums = kDrumsFloor,
       .crash = true,
       .bass = kBassDrive,
       .padVolume = 26,
       .arp = kArpBroken,
       .arpVolume = 24,
       .lead = leadA},
      {.chords = a,
       .drums = kDrumsFloor,
       .fill = true,
       .bass = kBassDrive,
       .padVolume = 26,
       .arp = kArpBroken,
       .arpVolume = 24,
       .lead = leadA2},
      {.chords = b,
       .drums = kDrumsBreak,
       .crash = true,
       .bass = kBassSyncopated,
       .padVolume = 28,
       .arp = kArpUp,
       .arpVolume = 24,
       .lead = leadB},
      {.chords = b,
       .drums = kDrumsBreak,
       .fill = true,
       .bass = kBassSyncopated,
       .padVolume = 28,
       .arp = kArpUp,
       .arpVolume = 30},
      {.chords = a, .bass = kBassHeld, .padVolume = 38, .arp = kArpUpDown, .arpVolume = 32},
      {.chords = a,
       .drums = kDrumsPulse,
       .fill = true,
       .bass = kBassDrive,
       .padVolume = 32,
       .arp = kArpUpDown,
       .arpVolume = 30},
      {.chords = a,
       .drums = kDrumsFloor,
       .crash = true,
       .bass = kBassDrive,
       .padVolume = 26,
       .arp = kArpUp,
       .arpVolume = 24,
       .lead = leadA},
      {.chords = a,
       .drums = kDrumsFloor,
       .fill = true,
       .bass = kBassDrive,
       .padVolume = 26,
       .arp = kArpUp,
       .arpVolume = 24,
       .lead = leadA2},
      {.chords = b,
       .drums = kDrumsFloor,
       .crash = true,
       .bass = kBassEighths,
       .padVolume = 28,
       .arp = kArpBroken,
       .arpVolume = 24,
       .lead = leadB},
      {.chords = b,
       .drums = kDrumsBreak,
       .fill = true,
       .bass = kBassSyncopated,
       .padVolume = 28,
       .arp = kArpBroken,
       .arpVolume = 30},
  };
  // The last section ends with a fill and section 2 opens with a crash, so the jump back sounds
  // like an ordinary change of section.
  p.loopSection = 2;
  return p;
}

// A minor in ten sections, the slowest of the five plans. kDrumsHalf carries both themes at first
// and kDrumsBreak the return of the first.
tsongplan DeepHullPlan() {
  tsongplan p;
  p.title = "Deep Hull";
  p.tempo = 108;
  p.bassOctave = 36;
  // With subBass set, naming bassWarmth or bassPluck would change nothing. padAttack 0.5 is the
  // longest of the five kits.
  Kit(p, {.kickPunch = 0.5,
          .snareTone = 1.4,
          .subBass = true,
          .padBrightness = 0.2,
          .padAttack = 0.5,
          .leadSquare = true,
          .leadBrightness = 0.3,
          .pluckDecay = 0.3});
  // E is major although the key is minor: its G# is held for 12 units at the end of leadA.
  const std::vector<std::string> a = {"Am", "F", "Dm", "E"}, b = {"Am", "Bb", "Am", "G"};
  // Starts on A4, which is note 57, three below middle C, since C5 is 60 in these strings.
  const std::string leadA = "A4:8 C5:4 E5:4 F5:8 E5:4 D5:4 D5:6 F5:2 A5:8 G#5:12 -:4";
  const std::string leadA2 = "A5:8 G5:4 E5:4 F5:6 E5:2 C5:8 D5:4 F5:4 A5:4 D6:4 B5:12 -:4";
  const std::string leadB = "E5:4 A5:4 C6:8 Bb5:6 A5:2 F5:8 A5:4 E5:4 C5:4 A4:4 B4:8 D5:4 G5:4";
  // The ninth section drops drums and lead but keeps the chords of b, so leadB comes back over the
  // same harmony in the tenth, just before the jump.
  p.sections = {
      {.chords = a, .padVolume = 36, .arp = kArpBells, .arpVolume = 38},
      {.chords = a, .drums = kDrumsPulse, .fill = true, .bass = kBassHeld, .padVolume = 34, .arp = kArpBells},
      {.chords = a,
       .drums = kDrumsHalf,
       .crash = true,
       .bass = kBassHeld,
       .padVolume = 30,
       .arp = kArpBells,
       .arpVolume = 30,
       .lead = leadA},
      {.chords = a,
       .drums = kDrumsHalf,
       .fill = true,
       .bass = kBassSyncopated,
       .padVolume = 30,
       .arp = kArpBroken,
       .arpVolume = 24,
       .lead = leadA2},
      {.chords = b,
       .drums = kDrumsHalf,
       .crash = true,
       .bass = kBassEighths,
       .padVolume = 30,
       .arp = kArpBroken,
       .arpVolume = 24,
       .lead = leadB},
      {.chords = b,
       .drums = kDrumsHalf,
       .fill = true,
       .bass = kBassEighths,
       .padVolume = 32,
       .arp = kArpBroken,
       .arpVolume = 30},
      {.chords = a,
       .drums = kDrumsBreak,
       .crash = true,
       .bass = kBassEighths,
       .padVolume = 28,
       .arp = kArpUp,
       .arpVolume = 24,
       .lead = leadA},
      {.chords = a,
       .drums = kDrumsBreak,
       .fill = true,
       .bass = kBassEighths,
       .padVolume = 28,
       .arp = kArpUp,
       .arpVolume = 24,
       .lead = leadA2},
      {.chords = b, .bass = kBassHeld, .padVolume = 38, .arp = kArpBells, .arpVolume = 36},
      {.chords = b,
       .drums = kDrumsHalf,
       .fill = true,
       .bass = kBassSyncopated,
       .padVolume = 30,
       .arp = kArpBroken,
       .arpVolume = 24,
       .lead = leadB},
  };
  // Skips the two bell sections of the intro and lands on the crash that opens leadA.
  p.loopSection = 2;
  return p;
}

// F sharp minor in twelve sections, the fastest plan. Unlike the other four it loops from the very
// start, so its intro is heard on each round.
tsongplan RedNebulaPlan() {
  tsongplan p;
  p.title = "Red Nebula";
  p.tempo = 140;
  p.bassOctave = 36;
  // leadBrightness 0.9 is the highest and pluckDecay 0.14 the shortest of the five kits.
  Kit(p, {.kickPunch = 0.9,
          .bassWarmth = 0.4,
          .bassPluck = 0.8,
          .padBrightness = 0.6,
          .padAttack = 0.2,
          .leadBrightness = 0.9,
          .pluckDecay = 0.14});
  // b ends on C# major, the dominant of F sharp minor, and so leads back into a.
  const std::vector<std::string> a = {"F#m", "D", "A", "E"}, b = {"Bm", "D", "E", "C#"};
  const std::string leadA =
      "F#5:2 A5:2 C#6:4 B5:2 A5:2 G#5:4 F#5:4 A5:4 D6:6 C#6:2 C#6:4 E6:4 A5:4 C#6:4 B5:6 G#5:2 E5:8";
  const std::string leadA2 =
      "F#6:4 E6:2 C#6:2 A5:4 C#6:4 D6:4 F#6:4 A6:6 F#6:2 E6:4 C#6:4 A5:4 E6:4 B5:8 G#5:4 B5:4";
  // The last bar outlines the C# chord: F6 is its major third, E#, spelled as F.
  const std::string leadB =
      "D6:4 C#6:2 B5:2 F#5:4 B5:4 A5:4 F#5:4 D5:4 A5:4 G#5:6 B5:2 E6:8 F6:4 G#6:4 C#6:8";
  // leadTranspose -12 repeats leadB an octave down, taking its lowest note from D5 (62) to D4
  // (50). The last section plays leadA once more and ends with a fill into the first, which has no
  // lead.
  p.sections = {
      {.chords = a,
       .drums = kDrumsPulse,
       .fill = true,
       .bass = kBassHeld,
       .padVolume = 32,
       .arp = kArpUp,
       .arpVolume = 30},
      {.chords = a,
       .drums = kDrumsFloor,
       .crash = true,
       .bass = kBassDrive,
       .padVolume = 26,
       .arp = kArpUp,
       .arpVolume = 24,
       .lead = leadA},
      {.chords = a,
       .drums = kDrumsFloor,
       .fill = true,
       .bass = kBassDrive,
       .padVolume = 26,
       .arp = kArpUp,
       .arpVolume = 24,
       .lead = leadA2},
      {.chords = b,
       .drums = kDrumsBreak,
       .crash = true,
       .bass = kBassSyncopated,
       .padVolume = 28,
       .arp = kArpBroken,
       .arpVolume = 24,
       .lead = leadB},
      {.chords = b,
       .drums = kDrumsBreak,
       .fill = true,
       .bass = kBassSyncopated,
       .padVolume = 28,
       .arp = kArpBroken,
       .arpVolume = 30},
      {.chords = a, .bass = kBassHeld, .padVolume = 38, .arp = kArpUpDown, .arpVolume = 32},
      {.chords = a,
       .drums = kDrumsFloor,
       .crash = true,
       .bass = kBassEighths,
       .padVolume = 26,
       .arp = kArpUpDown,
       .arpVolume = 24,
       .lead = leadA},
      {.chords = a,
       .drums = kDrumsFloor,
       .fill = true,
       .bass = kBassEighths,
       .padVolume = 26,
       .arp = kArpUpDown,
       .arpVolume = 24,
       .lead = leadA2},
      {.chords = b,
       .drums = kDrumsFloor,
       .crash = true,
       .bass = kBassDrive,
       .padVolume = 28,
       .arp = kArpUp,
       .arpVolume = 24,
       .lead = leadB},
      {.chords = b,
       .drums = kDrumsBreak,
       .fill = true,
       .bass = kBassDrive,
       .padVolume = 28,
       .arp = kArpUp,
       .arpVolume = 24,
       .lead = leadB,
       .leadTranspose = -12},
      {.chords = a,
       .drums = kDrumsBreak,
       .crash = true,
       .bass = kBassSyncopated,
       .padVolume = 30,
       .arp = kArpBroken,
       .arpVolume = 30},
      {.chords = a,
       .drums = kDrumsBreak,
       .fill = true,
       .bass = kBassSyncopated,
       .padVolume = 30,
       .arp = kArpBroken,
       .arpVolume = 24,
       .lead = leadA},
  };
  // RenderSeamlessLoop keeps the second half of two passes and needs a return to order 0. With a
  // later loop start the first pass would be longer than the second, and the cut would miss the
  // seam.
  p.loopSection = 0;
  return p;
}
