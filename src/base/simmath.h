// The simulation's own sine, cosine, arc sine, arc cosine and logarithm. The C library's versions
// may differ in the last bit between processors and library versions, and one bit is enough for a
// replay to drift; these use only IEEE +, -, *, / and sqrt in a fixed order, so every machine that
// builds them without contraction (our CMake turns it off) gets the same bits.
#pragma once

// Radians. A NaN or an infinity gives NaN, as the C library's do.
double SimSin(double x);
double SimCos(double x);
// x in [-1, 1]; beyond that (or NaN) NaN.
double SimAsin(double x);
double SimAcos(double x);
// Natural logarithm: x > 0; 0 gives -infinity, below 0 or NaN gives NaN, +infinity stays.
double SimLog(double x);
