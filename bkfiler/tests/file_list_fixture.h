#pragma once
// The DIR files of FilerBbs made to show what the file list does with them, and the list that
// "/LIST LIST.TXT 0-2/2/" writes from them: UTILS.DIR begins with an include line
// "%C:\BBS\FILES\INTRO.TXT" (whose "@CLS@" and colour codes go, and whose "%" lines are left
// out), has colour codes and a "%" line in its header, and "|" continuation lines and a "%"
// line among its entries; GAMES.DIR (DIR 2) is excluded; OTHER.DIR is as FilerBbs makes it.

#include <string>

#include "bkfiler/tests/filer_bbs.h"

namespace brmk::bkfiler::test {

void WriteListFixture(const FilerBbs& bbs);

// True when `list` is the list of the fixture: every line as expected, the date line (the
// second) in its form "mm/dd/yy @ hh:mm", centred.
bool MatchesListFixture(const std::string& list);

}  // namespace brmk::bkfiler::test
