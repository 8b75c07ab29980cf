#pragma once
// The DIR file editor run in this process on the headless console, for the editor's tests:
// Edit DIR Files on conference 0, DIR 1 (UTILS.DIR) of the test BBS, with the keys given typed
// in the editor.

#include <gtest/gtest.h>
#include <utime.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>

#include "bkfiler/edit/edit_dir_files.h"
#include "bkfiler/program_state.h"
#include "bkfiler/tests/filer_bbs.h"
#include "console/ui/insert_state.h"
#include "tests/support/dir_builders.h"
#include "tests/support/headless_driver.h"

namespace brmk::bkfiler::test {

namespace b = brmk::builders;
using brmk::test::HeadlessSession;
using brmk::test::ParseScreenDump;
using brmk::test::ScreenDump;

inline constexpr char kHeader[] = "\r\n  FILES OF THE TEST BBS\r\n";

inline std::string FileLine(const std::string& name, const std::string& size,
                            const std::string& date, const std::string& description) {
  return b::DirFileLine(name, size, date, description) + "\r\n";
}
inline std::string More(const std::string& text) {
  return b::DirContinuationLine(text) + "\r\n";
}

inline void SetFileDate(const std::string& host_path, int year, int month, int day) {
  std::tm when{};
  when.tm_year = year - 1900;
  when.tm_mon = month - 1;
  when.tm_mday = day;
  when.tm_hour = 12;
  when.tm_isdst = -1;
  const std::time_t seconds = std::mktime(&when);
  const utimbuf times{seconds, seconds};
  ASSERT_EQ(utime(host_path.c_str(), &times), 0);
}

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bbs_.LoadIntoProgram();
    KeyboardInsertState().Set(false);
  }

  // Runs Edit DIR Files with `keys` typed in the editor (they end with the Esc that leaves the
  // DIR file), then Esc at the conference list. The session stays for the screens and tones.
  void Edit(const std::string& keys) {
    session_.reset();  // one console backend at a time
    session_ = std::make_unique<HeadlessSession>("{Enter}{Enter}n{wait 12}" + keys + "{Esc}");
    EXPECT_FALSE(session_->Run([] { static_cast<void>(EditDirFiles()); })) << session_->Screen();
  }
  ScreenDump Dump(std::size_t i) const {
    EXPECT_LT(i, session_->Dumps().size());
    return i < session_->Dumps().size() ? ParseScreenDump(session_->Dumps()[i]) : ScreenDump{};
  }
  int StoreTones() const {
    const auto& tones = session_->Tones();
    return static_cast<int>(std::count_if(tones.begin(), tones.end(), [](const RecordedTone& t) {
      return t.frequency_hz == 1250 && t.duration_ticks == 2;
    }));
  }
  int ErrorTones() const {
    const auto& tones = session_->Tones();
    return static_cast<int>(std::count_if(
        tones.begin(), tones.end(), [](const RecordedTone& t) { return t.frequency_hz == 300; }));
  }
  std::string Utils() const { return bbs_.Read("BBS/FILES/UTILS.DIR"); }
  void SetUtils(const std::string& text) const { bbs_.Write("BBS/FILES/UTILS.DIR", text); }

  FilerBbs bbs_;
  std::unique_ptr<HeadlessSession> session_;
};

}  // namespace brmk::bkfiler::test
