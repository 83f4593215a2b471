// Synthesized tracker instruments: drums as one-shots, tonal voices built additively so their
// loops hold a whole number of cycles of every partial and wrap without a click.
#pragma once
#include "audio/song.h"

tinstrument MakeKick(double punch);
tinstrument MakeSnare(double tone);
tinstrument MakeHat(double length);
tinstrument MakeCrash();
// Saw bass with a filter pluck at the start; warmth 0..1 darkens the held part.
tinstrument MakeBass(double warmth, double pluck);
tinstrument MakeSubBass();
// Detuned saw pad (three voices) with a slow attack; brightness 0..1.
tinstrument MakePad(double brightness, double attack, bool hollow);
// Lead: two slightly detuned voices, saw (square=false) or square.
tinstrument MakeLead(bool square, double brightness);
// Plucked synth for arpeggios: decays by itself, no loop.
tinstrument MakePluck(double decay);
tinstrument MakeBell();
