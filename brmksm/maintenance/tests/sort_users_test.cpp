#include "brmksm/maintenance/sort_users.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "brmksm/maintenance/sorted_order.h"
#include "brmksm/maintenance/tests/maintenance_bbs.h"
#include "common/text.h"

namespace brmk::brmksm {
namespace {

using test::MaintenanceBbs;
using test::NumberedUser;
namespace b = brmk::builders;

// The names of the users in USERS, in record order.
std::vector<std::string> Names(const MaintenanceBbs& bbs) {
  const b::Bytes users = bbs.Read("BBS/USERS");
  std::vector<std::string> names;
  for (std::size_t at = 0; at + 400 <= users.size(); at += 400) {
    names.push_back(FieldText(users.data() + at, 25));
  }
  return names;
}

using Names_ = std::vector<std::string>;

// Users "SYSOP" (record 1) and "A" to "E", set up by `setup`.
std::vector<b::UserFields> Users(const std::function<void(std::vector<b::UserFields>&)>& setup) {
  std::vector<b::UserFields> users;
  for (int i = 1; i <= 6; ++i) {
    users.push_back(NumberedUser(i));
    users.back().name = i == 1 ? "SYSOP" : std::string(1, static_cast<char>('A' + i - 2));
  }
  setup(users);
  return users;
}

// Password, voice phone, data phone and city/state, each in an order of its own (the SysOp's
// last of all).
void TextFields(std::vector<b::UserFields>& users) {
  const char* passwords = "931524";
  const char* voice_phones = "925143";
  const char* data_phones = "954312";
  const char* cities = "913254";
  for (std::size_t i = 0; i < users.size(); ++i) {
    users[i].password = std::string(1, passwords[i]);
    users[i].voice_phone = std::string(1, voice_phones[i]);
    users[i].data_phone = std::string(1, data_phones[i]);
    users[i].city_state = std::string(1, cities[i]);
  }
}

TEST(SortUsers, EveryKeyOrdersTheUsersAfterRecordOne) {
  const struct {
    int key;
    std::function<void(std::vector<b::UserFields>&)> setup;
    Names_ ascending;  // descending is the reverse after record 1
  } rows[] = {
      {1,
       [](auto& u) {
         u[1].name = "MARY ANN JONES";
         u[2].name = "ZED ADAMS";
         u[3].name = "BOB";
         u[4].name = "AL SMITH";
         u[5].name = "JOE JONES";
       },
       {"SYSOP", "ZED ADAMS", "BOB", "JOE JONES", "MARY ANN JONES", "AL SMITH"}},
      {2, TextFields, {"SYSOP", "B", "D", "A", "E", "C"}},
      {3, TextFields, {"SYSOP", "C", "A", "E", "D", "B"}},
      {4, TextFields, {"SYSOP", "D", "E", "C", "B", "A"}},
      {5, TextFields, {"SYSOP", "A", "C", "B", "E", "D"}},
      {7,  // the level's byte value: 100 after 20
       [](auto& u) {
         const int levels[] = {255, 100, 20, 5, 255, 30};
         for (int i = 0; i < 6; ++i) {
           u[static_cast<std::size_t>(i)].security_level = levels[i];
         }
       },
       {"SYSOP", "C", "B", "E", "A", "D"}},
      {9,  // messages left, negative first
       [](auto& u) {
         const int left[] = {0, 5, -3, 70000, -70000, 0};
         for (int i = 0; i < 6; ++i) {
           u[static_cast<std::size_t>(i)].messages_left = left[i];
         }
       },
       {"SYSOP", "D", "B", "E", "A", "C"}},
      {8,  // date of birth, negative day numbers first
       [](auto& u) {
         const int born[] = {0, 100, -100, 9000, -29000, 1};
         for (int i = 0; i < 6; ++i) {
           u[static_cast<std::size_t>(i)].birth_day_number = born[i];
         }
       },
       {"SYSOP", "D", "B", "E", "A", "C"}},
      {10,  // last called, as dates across the century
       [](auto& u) {
         const char* called[] = {"250101", "000101", "991231", "000000", "251231", "800101"};
         for (int i = 0; i < 6; ++i) {
           u[static_cast<std::size_t>(i)].last_called = called[i];
         }
       },
       {"SYSOP", "C", "E", "B", "A", "D"}},
      {6,  // expiration, the same way
       [](auto& u) {
         const char* expires[] = {"000000", "991231", "250601", "950101", "000101", "000000"};
         for (int i = 0; i < 6; ++i) {
           u[static_cast<std::size_t>(i)].expiration = expires[i];
         }
       },
       {"SYSOP", "E", "C", "A", "D", "B"}},
  };
  for (const auto& row : rows) {
    for (bool descending : {false, true}) {
      MaintenanceBbs bbs(Users(row.setup), true);
      const b::Bytes old_users = bbs.Read("BBS/USERS");
      ASSERT_EQ(SortUsers(bbs.files(), {row.key, descending}, {}).kind, OperationEnd::kDone)
          << row.key;
      Names_ expected = row.ascending;
      if (descending) {
        std::reverse(expected.begin() + 1, expected.end());
      }
      EXPECT_EQ(Names(bbs), expected) << "key " << row.key << (descending ? " descending" : "");
      EXPECT_EQ(bbs.Read("BBS/USERS.BAK"), old_users) << row.key;
      EXPECT_FALSE(bbs.dir().Exists("BBS/ALIASNM.DAT"));
      EXPECT_FALSE(bbs.dir().Exists("BBS/USERS.ndx"));
      EXPECT_FALSE(bbs.dir().Exists("BBS/USERS.JNL"));
    }
  }
}

TEST(SortUsers, TheNameOrderIsTheFileSortsWhetherOrNotTwoNamesAreAlike) {
  // Enough users for every thread of the sort to take a share; names of one to three words.
  std::mt19937 random(5);
  std::vector<b::UserFields> users;
  std::set<std::string> names;
  while (users.size() < 3000) {
    std::string name;
    for (int words = 1 + static_cast<int>(random() % 3); words > 0; --words) {
      name += name.empty() ? "" : " ";
      for (int letters = 1 + static_cast<int>(random() % 6); letters > 0; --letters) {
        name += static_cast<char>('A' + random() % 26);
      }
    }
    if (name.size() <= 25 && names.insert(name).second) {
      users.push_back(NumberedUser(static_cast<int>(users.size()) + 1));
      users.back().name = name;
    }
  }
  for (const bool alike : {false, true}) {
    for (const bool descending : {false, true}) {
      std::vector<b::UserFields> these = users;
      if (alike) {
        // Pairs of one name, in the same thread's share and in different ones: the file
        // sort's order of each pair decides.
        for (std::size_t pair = 0; pair < 30; ++pair) {
          these[2000 + pair * 30].name = these[10 + pair * 60].name;
        }
      }
      MaintenanceBbs bbs(these, true);
      // The order the file sort gives the same keys.
      b::Bytes keys;
      for (const b::UserFields& user : these) {
        const NameKey key = NameSortKey((user.name + std::string(25, ' ')).substr(0, 25));
        keys.insert(keys.end(), key.begin(), key.end());
      }
      bbs.Write("BBS/KEYS.DAT", keys);
      std::vector<std::int32_t> order;
      ASSERT_TRUE(SortedRecordOrder("C:\\BBS\\KEYS.DAT", "C:\\BBS\\KEYS.NDX",
                                    {0, 25, static_cast<std::int16_t>(descending ? 1 : 0)}, 25,
                                    static_cast<std::int64_t>(these.size()), order)
                      .ok());
      Names_ expected = {these[0].name};
      for (const std::int32_t number : order) {
        if (number != 1) {
          expected.push_back(these[static_cast<std::size_t>(number - 1)].name);
        }
      }
      ASSERT_EQ(SortUsers(bbs.files(), {1, descending}, {}).kind, OperationEnd::kDone);
      EXPECT_EQ(Names(bbs), expected) << alike << descending;
      EXPECT_FALSE(bbs.dir().Exists("BBS/ALIASNM.DAT"));
      EXPECT_FALSE(bbs.dir().Exists("BBS/USERS.ndx"));
    }
  }
}

TEST(SortUsers, TheIndexFilesFollowTheNewOrder) {
  MaintenanceBbs bbs(Users([](auto& u) { u[1].name = "ZED"; }));
  ASSERT_EQ(SortUsers(bbs.files(), {1, false}, {}).kind, OperationEnd::kDone);
  // ZED, first user after the SysOp before the sort, is last after it.
  const b::Bytes z_index = bbs.Read("BBS/IDX/QXPNDX.Z");
  ASSERT_EQ(z_index.size(), 27u);
  EXPECT_EQ(GetInt16(z_index.data()), 6);
  const b::Bytes alias = bbs.Read("BBS/USERS.IDX");
  ASSERT_EQ(alias.size(), 27u * 6);
  EXPECT_EQ(FieldText(alias.data() + 27 * 5, 25), "ALIAS 2");
}

// The user index files a sort leaves are those that rebuilding them from the sorted user file
// makes, users of equal name and city/state among them.
TEST(SortUsers, TheUserIndexFilesAreThoseOfTheSortedUserFile) {
  const struct {
    const char* what;
    std::function<void(std::vector<b::UserFields>&)> setup;
    std::size_t s_entries;  // in QXPNDX.S, the SysOp's among them
  } rows[] = {
      {"no two alike",
       [](auto& u) {
         u[1].name = "SMITH JOHN";
         u[1].city_state = "TULSA";
         u[3].name = "SMITH JOHN";
         u[3].city_state = "AUSTIN";
       },
       3},
      // Sorted by password, the users of one name and city come out the other way round.
      {"two alike",
       [](auto& u) {
         const char* passwords = "054321";
         for (std::size_t i = 0; i < u.size(); ++i) {
           u[i].password = std::string(1, passwords[i]);
         }
         for (std::size_t i : {1, 3, 4}) {
           u[i].name = "SMITH JOHN";
           u[i].city_state = i == 4 ? "TULSA, OK" : "TULSA";
         }
       },
       4},
  };
  for (const auto& row : rows) {
    MaintenanceBbs bbs(Users(row.setup));
    ASSERT_EQ(SortUsers(bbs.files(), {2, false}, {}).kind, OperationEnd::kDone) << row.what;
    std::vector<b::Bytes> sorted_index;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      sorted_index.push_back(bbs.Read(std::string("BBS/IDX/QXPNDX.") + letter));
    }
    ASSERT_EQ(RebuildUserIndexFiles(bbs.files(), {}).kind, OperationEnd::kDone) << row.what;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      EXPECT_EQ(bbs.Read(std::string("BBS/IDX/QXPNDX.") + letter), sorted_index[letter - 'A'])
          << row.what << " " << letter;
    }
    EXPECT_EQ(sorted_index['S' - 'A'].size(), 27 * row.s_entries) << row.what;
  }
}

TEST(SortUsers, AUserFileOfOneRecordStaysAsItIs) {
  MaintenanceBbs bbs({NumberedUser(1)});
  const b::Bytes old_users = bbs.Read("BBS/USERS");
  ASSERT_EQ(SortUsers(bbs.files(), {2, true}, {}).kind, OperationEnd::kDone);
  EXPECT_EQ(bbs.Read("BBS/USERS"), old_users);
}

TEST(SortUsers, AFailureAtAnyStepLeavesEveryFileAsItWas) {
  MaintenanceBbs bbs(Users([](auto& u) { u[2].name = "MARY ANN JONES"; }), true);
  bbs.Write("BBS/USERS.BAK", {'o', 'l', 'd'});
  EXPECT_GT(test::ExpectAllOrNothing(bbs,
                                     [&] {
                                       return SortUsers(bbs.files(), {1, false}, {});
                                     }),
            20);
}

}  // namespace
}  // namespace brmk::brmksm
