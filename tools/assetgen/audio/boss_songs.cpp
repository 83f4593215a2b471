// The boss levels' songs. Each plays its approach sections while the level scrolls towards the
// boss, holds its breath on the dominant in the last one, and crashes into the boss theme in the
// moment the boss comes on screen (data/boss_cues.h); the loop then stays on the boss theme.
#include "audio/boss_songs.h"

#include <cstdio>
#include <cstdlib>

#include "audio/songs.h"
#include "data/boss_cues.h"

// Sections name only the layers they use; the rest keep their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// Builds the song plans of four boss fights from one common form. Each public function fills a
// tbosstheme with chords, melodies and sound settings, and BossSong lays these out as sections: an
// intro, cycles of themes a and b, two sections of tension and four of boss theme. The boss file
// name selects the cue, which supplies the tempo and the number of approach sections, so the boss
// theme begins at that section index. Playback is meant to loop from there, leaving the approach
// to be heard once.
struct tbosstheme {
  std::string title, boss;
  tsound sound;
  int bassOctave = 36;
  std::vector<std::string> a, b, tension, boss1, boss2;  // four chords each
  // Notes are written as pitch:length, with - for a rest. Each melody below adds up to 64 steps,
  // 16 for each of the four chords; a changed note should keep these sums, or the melody drifts
  // against the harmony.
  std::string leadA, leadA2, bossLead1, bossLead2;
};

tsongplan BossSong(const tbosstheme& t) {
  const tbosscue& cue = BossCue(t.boss);
  tsongplan p;
  p.title = t.title;
  p.tempo = cue.tempo;
  p.bassOctave = t.bassOctave;
  Kit(p, t.sound);
  const int n = cue.approachSections;
  // The intro and the tension take two sections each, so six is the least that leaves room for a
  // pair on theme a. With fewer than four the loop below would add nothing and the boss theme
  // would still start too late.
  if (n < 6) {
    std::fprintf(stderr, "assetgen: %s needs at least six approach sections\n", t.title.c_str());
    std::abort();
  }
  // Approach: an intro, then cycles of the two themes, every other cycle lighter.
  p.sections.push_back({.chords = t.a, .padVolume = 34, .arp = kArpBells, .arpVolume = 38});
  p.sections.push_back({.chords = t.a,
                        .drums = kDrumsPulse,
                        .fill = true,
                        .bass = kBassHeld,
                        .padVolume = 34,
                        .arp = kArpBells});
  // Stops two short of n to leave room for the tension. With n = 12 it adds eight sections, i = 2
  // to 9: one full cycle of four and one light one. If n - 4 is no multiple of four, the last
  // cycle is cut short.
  for (int i = 2; (int)p.sections.size() < n - 2; ++i) {
    int step = (i - 2) % 4;
    bool light = ((i - 2) / 4) % 2 == 1;
    tsection s;
    s.chords = step < 2 ? t.a : t.b;
    s.drums = light ? kDrumsHalf : (step < 2 ? kDrumsFloor : kDrumsBreak);
    // Sections work in pairs: the even step opens with a crash and the odd one closes with a fill.
    s.crash = step % 2 == 0;
    s.fill = step % 2 == 1;
    s.bass = step < 2 ? (light ? kBassHeld : kBassDrive) : kBassSyncopated;
    s.padVolume = light ? 32 : 28;
    s.arp = light ? kArpUpDown : (step < 2 ? kArpUp : kArpBroken);
    s.arpVolume = light ? 30 : 24;
    // Step 3 has no melody, and a light cycle drops the one of step 2 too, so the lead rests
    // before theme a returns.
    s.lead = step == 0 ? t.leadA : step == 1 ? t.leadA2 : step == 2 ? (light ? "" : t.leadA) : "";
    // Step 2 plays leadA over theme b, five semitones up. That suits themes whose b starts a
    // fourth above a, as from Dm to Gm.
    s.leadTranspose = step == 2 ? 5 : 0;
    p.sections.push_back(s);
  }
  // The held breath: the dominant, the drums thinning to a pulse and a run into the crash.
  p.sections.push_back(
      {.chords = t.tension, .bass = kBassHeld, .padVolume = 26, .arp = kArpUpDown, .arpVolume = 24});
  p.sections.push_back({.chords = t.tension,
                        .drums = kDrumsPulse,
                        .fill = true,
                        .bass = kBassHeld,
                        .padVolume = 28,
                        .arp = kArpUp,
                        .arpVolume = 26});
  // The boss theme, looped for as long as the fight lasts.
  p.loopSection = (int)p.sections.size();
  p.sections.push_back({.chords = t.boss1,
                        .drums = kDrumsFloor,
                        .crash = true,
                        .bass = kBassDrive,
                        .padVolume = 30,
                        .arp = kArpBroken,
                        .arpVolume = 26,
                        .lead = t.bossLead1,
                        .leadVolume = 50});
  p.sections.push_back({.chords = t.boss1,
                        .drums = kDrumsFloor,
                        .fill = true,
                        .bass = kBassDrive,
                        .padVolume = 30,
                        .arp = kArpBroken,
                        .arpVolume = 26,
                        .lead = t.bossLead2,
                        .leadVolume = 50});
  // bossLead1 returns over the other chords, an octave lower, so the second half of the loop
  // differs from the first.
  p.sections.push_back({.chords = t.boss2,
                        .drums = kDrumsBreak,
                        .crash = true,
                        .bass = kBassEighths,
                        .padVolume = 32,
                        .arp = kArpUp,
                        .arpVolume = 26,
                        .lead = t.bossLead1,
                        .leadTranspose = -12,
                        .leadVolume = 48});
  // No melody here, which gives the ear a rest before the loop. In all four themes boss2 ends on a
  // dominant seventh that leads back to the first chord of boss1, such as A7 to Dm.
  p.sections.push_back({.chords = t.boss2,
                        .drums = kDrumsBreak,
                        .fill = true,
                        .bass = kBassSyncopated,
                        .padVolume = 34,
                        .arp = kArpBroken,
                        .arpVolume = 32});
  return p;
}

}  // namespace

// In D minor. The tension circles around A and ends on A7, so the first Dm of the boss theme
// resolves it.
tsongplan VargasHammerPlan() {
  tbosstheme t;
  t.title = "Vargas Hammer";
  t.boss = "kreuzer.enm";
  t.sound = {
      .kickPunch = 0.85, .bassWarmth = 0.35, .bassPluck = 0.8, .padBrightness = 0.35, .leadBrightness = 0.6};
  t.a = {"Dm", "Bb", "C", "Am"}, t.b = {"Gm", "Bb", "C", "A"}, t.tension = {"A", "Bb", "A", "A7"};
  // The C# in the melodies belongs to the A chords; the key itself has a C, as in the C chord of
  // theme a.
  t.boss1 = {"Dm", "Dm", "Bb", "A"}, t.boss2 = {"Gm", "A", "Dm", "A7"};
  t.leadA = "D5:4 F5:4 A5:4 G5:2 F5:2 E5:4 G5:4 C6:6 Bb5:2 A5:4 F5:4 E5:4 G5:4 A5:12 -:4";
  t.leadA2 = "D6:4 C6:2 A5:2 F5:4 A5:4 Bb5:4 D6:4 F6:4 D6:4 E6:6 C6:2 G5:4 E5:4 A5:8 C#6:4 E6:4";
  t.bossLead1 =
      "D6:2 D6:2 A5:2 D6:2 F6:4 E6:4 D6:2 D6:2 A5:2 D6:2 G6:4 F6:4 Bb6:6 A6:2 G6:4 F6:4 E6:4 C#6:4 A5:8";
  t.bossLead2 = "G5:4 Bb5:4 D6:4 G6:4 A6:6 G6:2 E6:8 F6:4 E6:2 D6:2 A5:4 D6:4 C#6:4 E6:4 A6:8";
  return BossSong(t);
}

// In C minor, with G and G7 as the dominant; the B natural in the boss melodies is the third of
// that chord.
tsongplan KalvendrithCorePlan() {
  tbosstheme t;
  t.title = "Kalvendrith Core";
  t.boss = "festung.enm";
  t.sound = {.kickPunch = 0.6,
             .snareTone = 1.3,
             .subBass = true,
             .padBrightness = 0.25,
             .padAttack = 0.45,
             .leadSquare = true,
             .leadBrightness = 0.35,
             .pluckDecay = 0.28};
  t.a = {"Cm", "Ab", "Eb", "Bb"}, t.b = {"Fm", "Ab", "Bb", "G"}, t.tension = {"G", "Ab", "G", "G7"};
  t.boss1 = {"Cm", "Cm", "Ab", "G"}, t.boss2 = {"Fm", "G", "Cm", "G7"};
  t.leadA = "C5:4 Eb5:4 G5:8 Ab5:4 G5:4 Eb5:8 G5:4 Bb5:4 Eb6:8 D6:6 C6:2 Bb5:8";
  t.leadA2 = "C6:4 Bb5:2 G5:2 Eb5:8 Ab5:4 C6:4 Eb6:8 G6:4 F6:4 Eb6:4 Bb5:4 D6:12 -:4";
  t.bossLead1 =
      "C6:2 G5:2 C6:2 Eb6:2 D6:4 C6:4 Ab5:2 C6:2 Eb6:2 Ab6:2 G6:8 F6:4 Eb6:4 D6:4 Bb5:4 B5:4 D6:4 G6:8";
  t.bossLead2 = "F5:4 Ab5:4 C6:4 F6:4 G6:6 F6:2 D6:8 Eb6:4 D6:2 C6:2 G5:8 B5:4 D6:4 F6:4 G6:4";
  return BossSong(t);
}

// In E minor. Theme b starts on C rather than on the fourth step Am, so changes to leadA should be
// checked against both chord rows.
tsongplan MorvanPlan() {
  tbosstheme t;
  t.title = "Carrier Morvan";
  t.boss = "traeger.enm";
  t.sound = {.kickPunch = 1.0,
             .bassWarmth = 0.25,
             .bassPluck = 1.0,
             .padBrightness = 0.5,
             .padHollow = true,
             .leadSquare = true,
             .leadBrightness = 0.7,
             .pluckDecay = 0.16};
  t.a = {"Em", "G", "D", "A"}, t.b = {"C", "G", "D", "B"}, t.tension = {"B", "C", "B", "B7"};
  t.boss1 = {"Em", "C", "G", "D"}, t.boss2 = {"Am", "C", "B", "B7"};
  t.leadA = "E5:2 G5:2 B5:4 A5:4 G5:4 F#5:4 D5:4 A5:8 G5:2 A5:2 B5:4 D6:4 E6:4 B5:4 A5:4 F#5:8";
  t.leadA2 = "E6:4 D6:4 B5:4 G5:4 A5:6 B5:2 D6:8 C6:4 B5:4 G5:4 E5:4 F#5:8 D#6:8";
  t.bossLead1 = "E6:2 E6:2 B5:2 E6:2 G6:4 F#6:4 E6:2 D6:2 C6:2 E6:2 G6:8 B6:6 A6:2 G6:4 D6:4 F#6:4 E6:4 D6:8";
  t.bossLead2 = "A5:4 C6:4 E6:4 A6:4 G6:4 E6:4 C6:8 B5:4 D#6:4 F#6:4 B6:4 A6:4 F#6:4 D#6:8";
  return BossSong(t);
}

// In F# minor, with C# as the dominant. The F in the melodies is the third of the C# chord,
// written as F instead of E#.
tsongplan SkorvaneRisingPlan() {
  tbosstheme t;
  t.title = "Skorvane Rising";
  t.boss = "flaggschiff.enm";
  t.sound = {.kickPunch = 0.95,
             .snareTone = 0.9,
             .bassWarmth = 0.45,
             .bassPluck = 0.7,
             .padBrightness = 0.65,
             .padAttack = 0.2,
             .leadBrightness = 0.85,
             .pluckDecay = 0.13};
  t.a = {"F#m", "D", "E", "C#m"}, t.b = {"Bm", "D", "E", "C#"}, t.tension = {"C#", "D", "C#", "C#7"};
  t.boss1 = {"F#m", "F#m", "D", "C#"}, t.boss2 = {"Bm", "E", "A", "C#7"};
  t.leadA = "F#5:4 A5:4 C#6:8 B5:4 A5:2 F#5:2 D6:8 E6:4 D6:2 C#6:2 B5:4 G#5:4 C#6:12 -:4";
  t.leadA2 = "C#6:4 E6:4 F#6:8 E6:4 D6:4 A5:8 G#5:4 B5:4 E6:4 G#6:4 F6:8 C#6:8";
  t.bossLead1 =
      "F#6:2 F#6:2 C#6:2 F#6:2 A6:4 G#6:4 F#6:2 E6:2 D6:2 F#6:2 A6:8 B6:6 A6:2 G#6:4 E6:4 F6:4 G#6:4 C#7:8";
  t.bossLead2 = "B5:4 D6:4 F#6:4 B6:4 G#6:6 E6:2 B5:8 A5:4 C#6:4 E6:4 A6:4 G#6:4 F6:4 C#6:8";
  return BossSong(t);
}
