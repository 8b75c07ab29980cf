// The rules of the maintenance operations that need no files: dates across the century, the
// purge rule, the phone layout and the name key of the sort.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brmksm/maintenance/call_dates.h"
#include "brmksm/maintenance/phone_layout.h"
#include "brmksm/maintenance/purge_users.h"
#include "brmksm/maintenance/sort_users.h"

namespace brmk::brmksm {
namespace {

std::string KeyText(std::string_view yymmdd) {
  const CallDateKey key = KeyOfCallDate(yymmdd);
  return std::string(key.begin(), key.end());
}

TEST(CallDates, OrderAsDatesAcrossTheCenturyWithNeverCalledFirst) {
  // Each date orders after every one before it.
  const std::vector<std::string> in_order = {"      ", "000000", "800101", "941231", "950101",
                                             "991231", "000101", "251231", "791231"};
  for (std::size_t i = 1; i < in_order.size(); ++i) {
    EXPECT_LT(KeyOfCallDate(in_order[i - 1]), KeyOfCallDate(in_order[i]))
        << in_order[i - 1] << " before " << in_order[i];
  }
  EXPECT_EQ(KeyText("991231"), "19991231");
  EXPECT_EQ(KeyText("000101"), "20000101");
  EXPECT_EQ(KeyText("000000"), "00000000");
  EXPECT_EQ(KeyText("1A0101"), "001A0101");  // not a date: before every date, kept as typed
}

TEST(PurgeRule, CutOffsAndCallDatesAcrossTheCentury) {
  const struct {
    const char* typed_cut_off;  // mmddyy
    const char* last_called;    // yymmdd
    int level;
    int keep_level;
    bool purged;
  } rows[] = {
      {"010195", "941231", 10, 20, true},   // the day before the cut-off
      {"010195", "950101", 10, 20, false},  // on the cut-off day
      {"010195", "941231", 20, 20, false},  // at the level kept
      {"010195", "000000", 10, 20, true},   // never called
      {"000000", "000000", 10, 20, false},  // nothing is before "never"
      {"123199", "991230", 10, 20, true},
      {"123199", "000101", 10, 20, false},  // a caller of 2000 is not before 1999
      {"123199", "251231", 10, 20, false},
      {"010100", "991231", 10, 20, true},  // a caller of 1999 is before 2000
      {"010126", "251231", 10, 20, true},
      {"010126", "260101", 10, 20, false},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(PurgedByRule(row.last_called, row.level, YymmddOfTypedDate(row.typed_cut_off),
                           row.keep_level),
              row.purged)
        << row.typed_cut_off << " " << row.last_called << " level " << row.level;
  }
  EXPECT_EQ(YymmddOfTypedDate("123199"), "991231");
  // A level of 300 typed acts as 44.
  EXPECT_EQ(KeepLevelOfTyped("300"), 44);
  EXPECT_EQ(KeepLevelOfTyped("20"), 20);
  EXPECT_TRUE(PurgedByRule("941231", 43, "950101", KeepLevelOfTyped("300")));
  EXPECT_FALSE(PurgedByRule("941231", 44, "950101", KeepLevelOfTyped("300")));
}

TEST(PhoneLayout, EveryDigitCountHasItsLayout) {
  const struct {
    const char* field;
    const char* laid_out;
  } rows[] = {
      {"             ", "             "},
      {"NONE", "             "},
      {"1", "1            "},
      {"12", "12           "},
      {"(123)", "123          "},
      {"12-34", "1234         "},
      {"12345", " 1 2345      "},
      {"123456", " 123 456     "},
      {"555.1212", " 555 1212    "},
      {"1234-5678", "1234 5678    "},
      {"123456789", " 123 456-789 "},
      {"(800)555-1212", " 800 555-1212"},
      {"1-800-5551212", "1800 555-1212"},
      {"1-800-555-1212", " 180 055-5121"},  // 14 characters: only the field's 13 count
      {"18005551212", "1800 555-1212"},
      {"123456789012", "12345678-9012"},
      {"1234567890123", "1234567890123"},
  };
  for (const auto& row : rows) {
    const std::string laid_out = StandardPhoneLayout(row.field);
    EXPECT_EQ(laid_out, row.laid_out) << row.field;
    EXPECT_EQ(StandardPhoneLayout(laid_out), laid_out) << "a second run changes " << row.field;
  }
}

TEST(SortKeys, TheNameKeyPutsTheLastWordFirst) {
  auto key = [](std::string_view name) {
    const NameKey bytes = NameSortKey(name);
    return std::string(bytes.begin(), bytes.end());
  };
  EXPECT_EQ(key("MARY ANN JONES           "), "JONES MARY ANN           ");
  EXPECT_EQ(key("JOHN A SMITH             "), "SMITH JOHN A             ");
  EXPECT_EQ(key("SYSOP                    "), "SYSOP                    ");
  EXPECT_EQ(key("                         "), "                         ");
  EXPECT_EQ(SortKeyOf(1).menu_text, std::string("Name"));
  EXPECT_EQ(SortKeyOf(10).offset, 87);
}

}  // namespace
}  // namespace brmk::brmksm
