/*
 * Checks the number parsers and the float formatter by themselves, then lookup in an IniFile
 * loaded from text, and last the load, write and save cycle on disk. Sections and keys match in
 * any case, and a missing or malformed number gives the caller's default. Writing changes single
 * lines, so comments and unknown keys outlast a save.
 */
#include "base/ini.h"

#include <gtest/gtest.h>

#include "support/sim_runner.h"

// The whole text must be one number, with spaces allowed around it. Decimal has to fit a signed
// 32-bit value, so 2147483648 fails, while hexadecimal may use all 32 bits and 0xFFFFFFFF gives
// -1.
TEST(Ini, IntegerParsing) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  } cases[] = {
      {"42", true, 42},          {" -7 ", true, -7},      {"0x1F", true, 31},       {"0XfF", true, 255},
      {"0xFFFFFFFF", true, -1},  {"2147483647", true, 2147483647}, {"2147483648", false, 0},
      {"-2147483648", true, INT32_MIN}, {"", false, 0}, {"12abc", false, 0}, {"1.5", false, 0},
      {"0x", false, 0},          {"+3", true, 3},         {"0x100000000", false, 0},
      // Only 0x marks hexadecimal: a "$" prefix is no number at all.
      {"$1F", false, 0},         {"-$10", false, 0},      {"$", false, 0},
  };
  for (const Case& c : cases) {
    int32_t v = 0;
    EXPECT_EQ(ParseIniInteger(c.text, v), c.ok) << c.text;
    // The value is compared on success alone; what a failed parse leaves in v is not laid down
    // here.
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

// Stricter than strtod, which would take nan, inf and 0x10. A decimal comma is refused as well.
TEST(Ini, FloatParsing) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {{"1.5", true, 1.5}, {"-0.25", true, -0.25}, {"3", true, 3}, {"1e2", true, 100},
               {"1,5", false, 0},  {"nan", false, 0},      {"inf", false, 0}, {"0x10", false, 0},
               {".5", true, 0.5},  {"", false, 0},         {"1.2.3", false, 0}};
  for (const Case& c : cases) {
    double v = 0;
    EXPECT_EQ(ParseIniFloat(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
  }
  EXPECT_EQ(FormatIniFloat(1.0), "1");
  EXPECT_EQ(FormatIniFloat(0.5), "0.5");
  EXPECT_EQ(FormatIniFloat(1.2), "1.2");
}

// Covers the reading rules in one text. count is 16, not 99, as the first of two equal keys wins
// even across blocks, and byteval=256 keeps its low byte, 0. The last section ends its lines with
// a bare LF and must read the same.
TEST(Ini, ReadingRules) {
  IniFile ini;
  ini.LoadFromText(
      "; a comment line\r\n"
      "orphan=1\r\n"
      "[General]\r\n"
      "  Speed = 2.5  \r\n"
      "count=0x10\r\n"
      "bad=12x\r\n"
      "byteval=256\r\n"
      "count=99\r\n"
      "[general]\r\n"
      "Length=100\r\n"
      "[BG]\n"
      "0IMG=3\n");
  EXPECT_DOUBLE_EQ(ini.ReadFloat("GENERAL", "speed", 0), 2.5);
  EXPECT_EQ(ini.ReadInteger("general", "COUNT", 0), 16) << "the first of duplicated keys wins";
  EXPECT_EQ(ini.ReadInteger("General", "bad", 5), 5) << "malformed numbers give the default";
  EXPECT_EQ(ini.ReadByte("General", "byteval", 0), 0) << "byte fields keep the low 8 bits";
  EXPECT_EQ(ini.ReadInteger("General", "Length", 7), 100) << "a repeated section adds its keys";
  EXPECT_EQ(ini.ReadInteger("bg", "0img", -1), 3);
  EXPECT_EQ(ini.ReadInteger("bg", "1img", -1), -1);
  EXPECT_EQ(ini.ReadString("General", "missing", "def"), "def");
  EXPECT_FALSE(ini.HasKey("", "orphan")) << "keys before any section belong to none";
  EXPECT_FALSE(ini.HasKey("General", "; a comment line"));
}

TEST(Ini, WriterKeepsForeignLinesAndRoundTrips) {
  std::string dir = MakeTempFolder("ini");
  WriteFile(dir + "Test.INI",
            "; written by hand\r\n[Options]\r\nmusic=0\r\nmystery=keep me\r\n\r\n[Other]\r\nx=1\r\n");
  IniFile ini;
  ASSERT_TRUE(ini.Load(dir + "test.ini")) << "file names resolve without regard to case";
  ini.WriteInteger("options", "Music", 1);
  // A new key goes behind the last one of its section, before the blank line; a new section such
  // as Players goes to the end of the file.
  ini.WriteInteger("Options", "sound", 1);
  ini.WriteFloat("Players", "0Diff", 1.5);
  // Must save onto the existing Test.INI, as the text is read back from there.
  ASSERT_TRUE(ini.Save(dir + "test.ini"));
  std::string text = ReadFile(dir + "Test.INI");
  EXPECT_EQ(text,
            "; written by hand\r\n[Options]\r\nmusic=1\r\nmystery=keep me\r\nsound=1\r\n\r\n[Other]\r\nx=1\r\n\r\n"
            "[Players]\r\n0Diff=1.5\r\n");
  IniFile again;
  again.Load(dir + "TEST.ini");
  EXPECT_DOUBLE_EQ(again.ReadFloat("players", "0diff", 0), 1.5);
  EXPECT_EQ(again.ReadString("Options", "mystery"), "keep me");
  EXPECT_EQ(again.ReadInteger("Options", "music", 0), 1);
}

// A failed Load leaves the object usable, so callers may go on and get their defaults.
TEST(Ini, MissingFileReadsAsEmpty) {
  IniFile ini;
  EXPECT_FALSE(ini.Load(MakeTempFolder("ini") + "nope.ini"));
  EXPECT_EQ(ini.ReadInteger("Gen", "Config", 0), 0);
}
