/*
 * Checks the log file on disk byte for byte: each message, even an empty one, ends in CRLF, and
 * creating the log again drops what was there.
 */
#include "base/log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/text.h"
#include "support/temp_folders.h"

namespace {
// Binary mode, so that the carriage returns reach the comparison unchanged.
std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}
}  // namespace

TEST(Log, CrlfLinesInWindows1252AndEmptiedOnCreate) {
  std::string dir = MakeTempFolder("log");
  ASSERT_TRUE(LogCreate(dir));
  LogWrite("alt");
  ASSERT_TRUE(LogCreate(dir));  // a second start empties the old log
  LogWrite("Logfile erstellt.");
  LogWrite("");
  LogWrite(W1252("Menü intialisiert."));
  std::string text = ReadAll(dir + "skorvane.log");
  EXPECT_EQ(text, std::string("Logfile erstellt.\r\n\r\nMen\xFC intialisiert.\r\n"));
}
