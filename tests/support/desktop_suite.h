// A suite of tests on one X server of its own (1280 x 1024, no window manager), started once for
// the suite; each test gets a fresh copy of the game folder, and the pointer and the keyboard's
// focus as a fresh server gives them.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/sim_runner.h"
#include "support/temp_folders.h"
#include "support/xserver.h"

class DesktopSuite : public testing::Test {
 public:
  static constexpr int kScreenW = 1280, kScreenH = 1024;

 protected:
  static void SetUpTestSuite() {
    server = std::make_unique<XServer>();
    if (!server->Start(kScreenW, kScreenH, serverError)) server.reset();
  }
  static void TearDownTestSuite() { server.reset(); }
  void SetUp() override {
    ASSERT_TRUE(server) << serverError;
    // The tests of a suite run one after another on its server: each starts as on a fresh one.
    std::string why;
    ASSERT_TRUE(server->ResetInput(why)) << why;
    folder = MakeTempFolder("desktop");
    CopyGameFolder(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  inline static std::unique_ptr<XServer> server;
  inline static std::string serverError;
  std::string folder;
};
