// bkfiler in a real terminal (tmux, 80 x 25), handed over from brmksm and back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bkfiler/tests/filer_bbs.h"
#include "tests/support/tmux_driver.h"

namespace brmk::bkfiler {
namespace {

using brmk::test::TmuxOptions;
using brmk::test::TmuxSession;

TEST(BkfilerTerminal, BrmksmHandsOverToBkfilerAndEscHandsBack) {
  test::FilerBbs bbs;
  TmuxOptions options;
  options.working_directory = bbs.Host("BBS/NODE1");
  // Each program finds the other on PATH.
  const std::string path = std::filesystem::path(BKFILER_PATH).parent_path().string() + ":" +
                           std::filesystem::path(BRMKSM_PATH).parent_path().string() + ":" +
                           std::getenv("PATH");
  options.environment = {"BRMK_DRIVES=C=" + bbs.dir().path(), "PATH=" + path,
                         "XDG_CONFIG_HOME=" + bbs.Host("config")};
  TmuxSession tmux(
      {"/bin/sh", "-c", std::string("'") + BRMKSM_PATH + "'; echo \"ENDED $?\"; exec cat"},
      options);
  ASSERT_TRUE(tmux.Started());
  ASSERT_TRUE(tmux.WaitForText("Press <ENTER> to Select or <ESC> to Exit")) << tmux.Capture();

  ASSERT_TRUE(tmux.SendKeys({"g"}));
  ASSERT_TRUE(tmux.WaitForText("Brenmark File Utility")) << tmux.Capture();
  ASSERT_TRUE(tmux.WaitForText("Press <ESC> to Exit")) << tmux.Capture();
  EXPECT_NE(tmux.CaptureRow(6).find("[A]    Edit DIR Files"), std::string::npos) << tmux.Capture();

  ASSERT_TRUE(tmux.SendKeys({"Escape"}));
  ASSERT_TRUE(tmux.WaitForText("Press <ENTER> to Select or <ESC> to Exit")) << tmux.Capture();
  EXPECT_NE(tmux.CaptureRow(2).find("Brenmark SysOp Maintenance"), std::string::npos)
      << tmux.Capture();

  ASSERT_TRUE(tmux.SendKeys({"Escape"}));
  EXPECT_TRUE(tmux.WaitForText("ENDED 0")) << tmux.Capture();
}

}  // namespace
}  // namespace brmk::bkfiler
