// Writes a complete sample BBS into a directory, which stands for drive C: (BRMK_DRIVES=C=DIR):
//
//   C:\BRMK\               home directory: USERS, QXUSERS.INF, BRMKSM.CFG,
//                          BRMKTEXT (the prompt texts, as mkbktext creates it), NODE.BAT
//   C:\BRMK\NODE1 .. NODE3 node directories, each with its SRCONFIG
//   C:\BRMK\INDEX\         user index files (and C:\BRMK\USERS.IDX, the alias name index),
//                          built by brmksm's own index builders
//   C:\BRMK\SIGS\          SIG files and their .sec maps
//   C:\BRMK\CONF\          conference name lists
//   C:\BRMK\SIGUSR\        SIG user files
//   C:\BRMK\MSGS\          the message bases of the conferences
//   C:\BRMK\BKSYS\         system directory: the SIG list and NODEINFO.DAT
//   C:\BRMK\FILES\<SIG>\   the file areas: DIR.LST and DLPATH.LST lists and the DIR files
//   C:\BRMK\DL\, UPLOAD\, PRIVUP\  the download and upload directories (file_areas.h)
//
// Every node is down, so that the operations that need all nodes down run; "--callers" puts
// callers on nodes 2 and 4 of a demo BBS written before (for the node monitor), "--no-callers"
// takes them off again. The data are the same on every run (fixed random seeds).

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "brmksm/maintenance/index_files.h"
#include "brmksm/maintenance/maintenance_files.h"
#include "common/errors.h"
#include "common/sig_files.h"
#include "mkbktext/prompt_file.h"
#include "tests/support/bbs_builders.h"
#include "tools/demo_bbs/demo_files.h"
#include "tools/demo_bbs/file_areas.h"

namespace {

namespace fs = std::filesystem;
using brmk::Conference;
namespace b = brmk::builders;
using brmk::demo::Write;

// MakeUsers makes this many users, and every SIG user file gets as many records in the same order.
constexpr int kUserCount = 240;
// Sizes NODEINFO.DAT only: with record 0 added, 5 nodes give six records. WriteDemo makes node
// directories just for nodes 1 to 3, by a count of its own.
constexpr int kNodeCount = 5;
// Inclusive: a message base gets from 0 to 8 messages.
constexpr int kMaxMessagesPerBase = 8;
constexpr int kConferenceRecordBytes = 300;

// One SIG of the demo. A conference's number is its position in `conferences`, and that number
// goes into its message base's name, its file areas and the bits of the user records, so inserting
// a name in the middle renumbers the ones after it.
struct SigDescription {
  std::string name;
  std::string short_name;  // directory of its message bases
  std::vector<std::string> conferences;
};

// A SIG's number is its position here: the first is SIG 0 and its files are named with 0000. The
// same order goes into SIGLIST.DAT, so the list and the numbered files agree. The static vector is
// built on the first call and then shared.
const std::vector<SigDescription>& Sigs() {
  static const std::vector<SigDescription> sigs = {
      {"Main Board", "MAIN", {"Main Board",     "General Chat",      "SysOp Announcements",
                              "New Users",      "Ham Radio",         "PC Hardware",
                              "Modems & Comms", "DOS Programming",   "Pascal & C",
                              "Games & Doors",  "Shareware Reviews", "For Sale / Wanted",
                              "Local Events",   "Sports Talk",       "Movies & TV",
                              "Music",          "Genealogy",         "Astronomy",
                              "Cooking",        "Politics",          "Help Desk"}},
      {"Programmers' Corner",
       "PROG",
       {"Programmers' Lobby", "Assembly", "QuickBASIC", "Turbo Pascal", "C and C++", "Windows 3.1",
        "Databases", "Source Exchange"}},
      {"Ham Radio Forum",
       "HAM",
       {"Ham Lobby", "Packet Radio", "DX Reports", "License Exams", "Antennas"}},
      {"Gamers' Guild",
       "GAME",
       {"Guild Hall", "Door Games", "Flight Simulators", "Role Playing", "Strategy", "Adventure",
        "Arcade", "Cheats & Hints", "Tournaments", "Game Design", "Retro Games", "Guild Council"}},
  };
  return sigs;
}

// First and last names are drawn independently, so two users can get the same full name. Adding or
// removing an entry changes the remainders of the draws and with them the generated users.
const char* const kFirstNames[] = {
    "JOHN",   "MARY",  "ROBERT",  "LINDA",   "JAMES",   "PATRICIA", "MICHAEL", "BARBARA",
    "DAVID",  "SUSAN", "WILLIAM", "DEBORAH", "RICHARD", "KAREN",    "THOMAS",  "NANCY",
    "GARY",   "DONNA", "KEVIN",   "SANDRA",  "STEVEN",  "CAROL",    "BRIAN",   "SHARON",
    "MARK",   "JANET", "PAUL",    "LISA",    "DONALD",  "BETTY",    "KENNETH", "HELEN",
    "RONALD", "RUTH",  "ANTHONY", "JOYCE",   "LARRY",   "DIANE",    "JEFF",    "ALICE"};
// Some of these hold an apostrophe or spaces, so a full name can have more than two words, as in
// "MARY DE LA CRUZ".
const char* const kLastNames[] = {
    "SMITH",   "JOHNSON",  "WILLIAMS", "BROWN",      "JONES",    "MILLER", "DAVIS",   "GARCIA",
    "WILSON",  "ANDERSON", "TAYLOR",   "THOMAS",     "MOORE",    "MARTIN", "JACKSON", "WHITE",
    "HARRIS",  "THOMPSON", "CLARK",    "LEWIS",      "ROBINSON", "WALKER", "YOUNG",   "ALLEN",
    "KING",    "WRIGHT",   "SCOTT",    "GREEN",      "BAKER",    "ADAMS",  "NELSON",  "HILL",
    "O'BRIEN", "MCDONALD", "VAN DYKE", "DE LA CRUZ", "KOWALSKI", "NGUYEN", "SCHMIDT", "LUND"};

// About a third of the users draw one of these twelve, so the same alias turns up for several
// users.
const char* const kAliases[] = {"NIGHTHAWK",  "DATA WIZARD", "BYTE RIDER",  "SPARKY",
                                "MODEM MAN",  "RED BARON",   "STARGAZER",   "LONE WOLF",
                                "BIT BUCKET", "DOC HOLIDAY", "SILICON SAM", "THE KEYMASTER"};

// What belongs together in one address. MakeUsers draws a whole entry, so that a user's city,
// state, postal code, country and area code agree with each other.
struct City {
  const char* city;
  const char* state;
  const char* postal;
  const char* area_code;
  const char* country;
};
const City kCities[] = {
    {"DALLAS", "TX", "75201", "214", "USA"},         {"AUSTIN", "TX", "78701", "512", "USA"},
    {"HOUSTON", "TX", "77002", "713", "USA"},        {"TULSA", "OK", "74103", "918", "USA"},
    {"DENVER", "CO", "80202", "303", "USA"},         {"PHOENIX", "AZ", "85004", "602", "USA"},
    {"CHICAGO", "IL", "60601", "312", "USA"},        {"SEATTLE", "WA", "98101", "206", "USA"},
    {"PORTLAND", "OR", "97204", "503", "USA"},       {"ATLANTA", "GA", "30303", "404", "USA"},
    {"BOSTON", "MA", "02108", "617", "USA"},         {"MIAMI", "FL", "33130", "305", "USA"},
    {"NEW ORLEANS", "LA", "70112", "504", "USA"},    {"ST. LOUIS", "MO", "63101", "314", "USA"},
    {"TORONTO", "ON", "M5H 2N2", "416", "CANADA"},   {"WINNIPEG", "MB", "R3C 4T3", "204", "CANADA"},
    {"SALT LAKE CITY", "UT", "84111", "801", "USA"}, {"ALBUQUERQUE", "NM", "87102", "505", "USA"}};

const char* const kStreets[] = {"MAIN ST",         "OAK AVE",    "ELM ST",      "MAPLE DR",
                                "CEDAR LN",        "PINE ST",    "LAKEVIEW RD", "HILLCREST DR",
                                "WASHINGTON BLVD", "PARK PLACE", "RIVER RD",    "COUNTY ROAD 12"};

// Repeated values weight the draw: 20 fills four of the fourteen places. The order matters too:
// MakeConferences draws from the first twelve only, so that no conference above number 0 gets the
// 0 or the 5 at the end.
const int kSecurityLevels[] = {10, 10, 10, 20, 20, 20, 20, 30, 30, 50, 50, 100, 0, 5};

// Takes the last two digits of a non-negative number, with a leading zero: 7 gives "07" and 1994
// gives "94".
std::string TwoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value % 100);
  return text;
}

// Yymmdd(94, 3, 9) gives "940309". The year may have two or four digits, since only the last two
// are kept.
std::string Yymmdd(int year, int month, int day) {
  return TwoDigits(year) + TwoDigits(month) + TwoDigits(day);
}

// Phone numbers in the many layouts callers type them in.
std::string Phone(std::mt19937& random, const std::string& area_code) {
  char line[16];
  // The exchange lies between 200 and 999, so it has three digits without padding; the number
  // after it is filled with zeros to four.
  std::snprintf(line, sizeof line, "%03u", 200 + static_cast<unsigned>(random() % 800));
  const std::string exchange = line;
  std::snprintf(line, sizeof line, "%04u", static_cast<unsigned>(random() % 10000));
  const std::string number = line;
  switch (random() % 6) {
    case 0:
      return area_code + "-" + exchange + "-" + number;
    case 1:
      return "(" + area_code + ")" + exchange + "-" + number;
    case 2:
      return area_code + " " + exchange + " " + number;
    case 3:
      return area_code + exchange + number;
    case 4:
      return area_code + "/" + exchange + "-" + number;
    // The last of the six layouts leaves the area code out, as in a local call.
    default:
      return exchange + "-" + number;
  }
}

// Both ends are included: for 10 to 99 the remainder is taken over 90 values and added to 10.
// `high` must not be below `low`, since a span of zero would divide by zero. Each call takes
// exactly one number from the generator.
int Between(std::mt19937& random, int low, int high) {
  return low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
}

// The two records of one user. They go to different files, and user.extended_record is the link
// from the first to the second.
struct DemoUser {
  b::UserFields user;
  b::ExtendedUserFields extended;
};

// Fills both records of every user from one generator. User 0 is the SysOp, with a fixed name,
// alias, password, level and call count and never deleted. The values depend on the order of the
// draws, so a draw added or moved here changes the users after it and what WriteDemo draws later.
std::vector<DemoUser> MakeUsers(std::mt19937& random) {
  // Extended record numbers: the users were sorted once, so USERS and QXUSERS.INF are in
  // different orders. The SysOp's own record stays first.
  std::vector<int> extended(kUserCount);
  // Record numbers count from 1. Shuffling keeps each number from 1 to 240 exactly once, so that
  // every slot of QXUSERS.INF is filled and no two users share one.
  for (int i = 0; i < kUserCount; ++i) {
    extended[static_cast<std::size_t>(i)] = i + 1;
  }
  // Starting one past the beginning leaves number 1 with user 0.
  std::shuffle(extended.begin() + 1, extended.end(), random);

  std::vector<DemoUser> users(kUserCount);
  for (int i = 0; i < kUserCount; ++i) {
    DemoUser& demo = users[static_cast<std::size_t>(i)];
    b::UserFields& u = demo.user;
    b::ExtendedUserFields& x = demo.extended;
    const City& city = kCities[random() % std::size(kCities)];
    // Both names are drawn for user 0 as well, though only the others use them in full.
    const std::string first = kFirstNames[random() % std::size(kFirstNames)];
    const std::string last = kLastNames[random() % std::size(kLastNames)];
    u.name = i == 0 ? "SYSOP" : first;
    if (i != 0) {
      u.name += ' ';
      u.name += last;
    }
    u.alias =
        i == 0 ? "THE SYSOP" : (random() % 3 == 0 ? kAliases[random() % std::size(kAliases)] : "");
    u.city_state = std::string(city.city) + ", " + city.state;
    // At most four letters of the last name and two digits: "SMITH" with 47 gives "SMIT47".
    u.password = i == 0 ? "SECRET" : last.substr(0, 4) + std::to_string(Between(random, 10, 99));
    // Both phones use the area code of the drawn city; about a quarter of the users have no voice
    // phone.
    u.data_phone = Phone(random, city.area_code);
    u.voice_phone = random() % 4 == 0 ? "" : Phone(random, city.area_code);
    // Days stop at 28, so that any month drawn gives a real date.
    u.last_called = Yymmdd(Between(random, 91, 95), Between(random, 1, 12), Between(random, 1, 28));
    u.protocol = "ZXYGK"[random() % 5];
    u.security_level = i == 0 ? 255 : kSecurityLevels[random() % std::size(kSecurityLevels)];
    u.times_called = i == 0 ? 4123 : Between(random, 1, 900);
    u.screen_lines = random() % 5 == 0 ? 43 : 23;
    u.files_uploaded = Between(random, 0, 150);
    u.files_downloaded = Between(random, 0, 1200);
    u.bytes_downloaded_today = random() % 3 == 0 ? Between(random, 0, 900000) : 0;
    u.messages_left = Between(random, 0, 2500);
    u.files_downloaded_today = Between(random, 0, 12);
    u.flags = static_cast<int>(random() % 8);
    u.minutes_today = Between(random, 0, 90);
    u.expiration = random() % 3 == 0 ? "000000"
                                     : Yymmdd(Between(random, 94, 97), Between(random, 1, 12),
                                              Between(random, 1, 28));
    // Whole kilobytes turned into bytes: up to 40000 * 1024 = 40,960,000 downloaded.
    u.total_bytes_downloaded = static_cast<double>(Between(random, 0, 40000)) * 1024.0;
    u.total_bytes_uploaded = static_cast<double>(Between(random, 0, 9000)) * 1024.0;
    u.deleted = i != 0 && random() % 12 == 0 ? 'Y' : 'N';
    // A deleted user loses the level drawn above, so this has to come after it.
    if (u.deleted == 'Y') {
      u.security_level = 0;
    }
    u.birth_day_number =
        b::DayNumber(Between(random, 1935, 1980), Between(random, 1, 12), Between(random, 1, 28));
    u.extended_record = extended[static_cast<std::size_t>(i)];

    x.cost_per_hour = static_cast<float>(Between(random, 0, 4)) * 0.5f;
    // Drawn in tenths of an hour, so 0.0 to 400.0. At 120.5 hours and a rate of 1.5 per hour, the
    // money used below comes to 180.75.
    x.hours_used = static_cast<float>(Between(random, 0, 4000)) / 10.0f;
    x.money_received = static_cast<float>(Between(random, 0, 120)) * 5.0f;
    x.money_used = x.hours_used * x.cost_per_hour;
    // A payment date goes only with money received; without any, the day number is 0.
    x.last_payment_day_number = x.money_received > 0
                                    ? b::DayNumber(Between(random, 1993, 1995),
                                                   Between(random, 1, 12), Between(random, 1, 28))
                                    : 0;
    x.street1 =
        std::to_string(Between(random, 100, 9999)) + " " + kStreets[random() % std::size(kStreets)];
    x.street2 = random() % 6 == 0 ? "APT " + std::to_string(Between(random, 1, 40)) : "";
    x.city = city.city;
    x.state = city.state;
    x.postal_code = city.postal;
    x.country = city.country;
    x.sex = random() % 2 == 0 ? 'M' : 'F';
    x.user_comment = random() % 4 == 0 ? "LOOKING FOR PASCAL SOURCE AND HAM RADIO FILES" : "";
    x.sysop_comment = random() % 5 == 0 ? "VERIFIED BY VOICE CALL" : "";
    x.clear_screen = random() % 2 == 0 ? 'Y' : 'N';
    x.scroll_header = random() % 2 == 0 ? 'Y' : 'N';
    x.highlight_method = random() % 3 == 0 ? 'N' : 'Y';
  }
  return users;
}

// The text is keyed by line number, and all three nodes get the same. The C:\BRMK paths must match
// where WriteDemo puts the files under root/BRMK, because WriteIndexFiles reads this configuration
// back to find them. Moving a file means changing both places.
std::string MakeSrconfig() {
  std::map<int, std::string> lines = {
      {1, "THE BRENMARK DEMO BBS"},
      {2, "JOE SYSOP"},
      {3, "C:\\BRMK"},
      {59, "1"},
      {135, "C:\\BRMK\\INDEX\\"},
      {154, "C:\\BRMK\\QXUSERS.INF"},
      {170, "C:\\BRMK\\SIGS\\SIG0000.@@@"},
      {171, "C:\\BRMK\\CONF\\SIG0000.lst"},
      {172, "C:\\BRMK\\USERS"},
      {173, "C:\\BRMK\\SIGUSR\\sig0000.usr"},
      {216, "C:\\BRMK\\BKSYS\\SIGLIST.DAT"},
      {222, "C:\\BRMK\\BKSYS\\"},
  };
  return b::SrconfigText(lines, 240);
}

// Builds a SIG's conferences in the order of their names. WriteDemo passes the result both to the
// SIG file and to WriteFileAreas, so that the paths stored and the areas written agree.
std::vector<Conference> MakeConferences(const SigDescription& sig, std::mt19937& random) {
  std::vector<Conference> conferences;
  for (std::size_t c = 0; c < sig.conferences.size(); ++c) {
    Conference conference;
    const std::string number = std::to_string(c);
    conference.name = sig.conferences[c];
    // WriteMessageBases must create the same name: conference 3 of PROG is MSGS\PROG\CONF3 here
    // and MSGS/PROG/CONF3 there.
    conference.message_base_path = "C:\\BRMK\\MSGS\\" + sig.short_name + "\\CONF" + number;
    brmk::demo::SetFileAreaPaths(conference, sig.short_name, static_cast<int>(c));
    // Conference 0 asks for no level, so that every user can enter it. The others draw from 10 to
    // 100.
    conference.required_security_level = c == 0 ? 0 : kSecurityLevels[random() % 12];
    conferences.push_back(conference);
  }
  return conferences;
}

// NODEINFO.DAT: record 0 belongs to no node; every node waits for a call, or nodes 2 and 4
// have callers.
bool WriteNodeInfo(const fs::path& root, bool with_callers) {
  // One more than the nodes, so that a node's number is its index. Entries not set below keep the
  // defaults of NodeRecord.
  std::vector<b::NodeRecord> nodes(kNodeCount + 1);
  if (with_callers) {
    nodes[2] = {3, 0, "MARY JOHNSON", "DALLAS, TX"};
    nodes[4] = {5, 2, "KEVIN NGUYEN", "TORONTO, ON"};
  }
  // The file is written whole each time, which is why taking callers off again needs no look at
  // the old contents.
  return Write(root / "BRMK" / "BKSYS" / "NODEINFO.DAT", b::NodeInfo(nodes));
}

const char* const kSubjects[] = {"Welcome aboard", "Modem settings",  "File request",
                                 "Net mail down?", "Weekend meeting", "Upload ratio",
                                 "New door game",  "Help with ZMODEM"};
const char* const kSentences[] = {
    "Thanks for the quick reply last night.",   "Has anyone tried the new 14.4 modems yet?",
    "The file area has a fresh copy uploaded.", "Please keep the chat friendly, folks.",
    "I will bring the disks to the meeting.",   "Try lowering the port speed to 9600.",
    "See you all on Saturday at the library.",  "The SysOp says the board goes down at two."};

// Messages for every conference's message base: a few each, some conferences none.
bool WriteMessageBases(const fs::path& root, std::mt19937& random) {
  bool ok = true;
  for (const SigDescription& sig : Sigs()) {
    for (std::size_t c = 0; c < sig.conferences.size(); ++c) {
      std::vector<std::string> bodies;
      // A count of 0 still writes a message base, with no messages in it, so every conference has
      // its file.
      const int count = Between(random, 0, kMaxMessagesPerBase);
      for (int m = 0; m < count; ++m) {
        std::string body = "From: " + std::string(kFirstNames[random() % std::size(kFirstNames)]) +
                           "\r\nSubject: " + kSubjects[random() % std::size(kSubjects)] +
                           "\r\n\r\n";
        // The number of lines is drawn once, before the loop: 1 to 12 sentences, each ended by CR
        // LF.
        for (int line = Between(random, 1, 12); line > 0; --line) {
          body += kSentences[random() % std::size(kSentences)];
          body += "\r\n";
        }
        bodies.push_back(body);
      }
      // After a failed write, later ones are skipped and the result stays false.
      ok = ok && Write(root / "BRMK" / "MSGS" / sig.short_name / ("CONF" + std::to_string(c)),
                       b::MessageBase(bodies));
    }
  }
  return ok;
}

// The user index files and the alias name index, built from the users just written as brmksm
// builds them (the drive mapping points C: at the demo for the while).
bool WriteIndexFiles(const fs::path& root) {
  const char* saved = std::getenv("BRMK_DRIVES");
  // The value is copied because setenv may make the pointer from getenv invalid.
  const std::string saved_drives = saved != nullptr ? saved : "";
  // The path is made absolute while the old current directory still holds: a relative root would
  // point elsewhere after the change of directory below.
  setenv("BRMK_DRIVES", ("C=" + fs::absolute(root).string()).c_str(), 1);
  brmk::MaintenanceConfig config;
  // Reads back node 1's SRCONFIG through the drive mapping, so WriteDemo has to write it, USERS
  // and QXUSERS.INF before calling this.
  bool ok = brmk::ReadMaintenanceConfig("C:\\BRMK\\NODE1\\SRCONFIG", config).status ==
            brmk::SrconfigStatus::kOk;
  const fs::path saved_directory = fs::current_path();
  std::error_code error;
  fs::current_path(root / "BRMK", error);  // the sort engine's run files go there
  if (ok) {
    const brmk::brmksm::MaintenanceFiles files = brmk::brmksm::FilesOf(config);
    // The alias index is built only when the user indexes succeeded.
    ok = brmk::brmksm::RebuildUserIndexFiles(files, {}).ok() &&
         brmk::brmksm::RebuildAliasIndex(files, nullptr).ok();
  }
  // The directory and the variable are put back on failure as well, since the code above records
  // errors in `ok` instead of returning early.
  fs::current_path(saved_directory, error);
  // An unset variable is removed again rather than left empty, which getenv would tell apart.
  if (saved != nullptr) {
    setenv("BRMK_DRIVES", saved_drives.c_str(), 1);
  } else {
    unsetenv("BRMK_DRIVES");
  }
  if (!ok) {
    std::fprintf(stderr, "demo_bbs: cannot build the user index files\n");
  }
  return ok;
}

// What the node monitor runs for the selected node, as NODE.BAT NODEn n, through the command
// interpreter: something to see, and a key to go back.
constexpr char kNodeBatch[] =
    "# NODE.BAT: run by the node monitor for the selected node as NODE.BAT NODEn n.\n"
    "echo\n"
    "echo \"  NODE.BAT was started for node $2 (first parameter: $1).\"\n"
    "echo \"  A SysOp's NODE.BAT might show that node's log or start a local log-in.\"\n"
    "echo\n"
    "printf '  Press Enter to go back to the node monitor. '\n"
    "read answer\n";

// Writes the whole demo from fixed seeds. The first failed write makes `ok` false, and the `ok &&`
// steps after it are skipped. The order counts twice: the users, then each SIG's conferences and
// registrations, draw on one generator, and the index files can be built only once the files they
// read are there.
bool WriteDemo(const fs::path& root) {
  std::mt19937 random(19940812);
  const fs::path home = root / "BRMK";
  bool ok = true;

  const std::string srconfig = MakeSrconfig();
  for (int node = 1; node <= 3; ++node) {
    ok = ok && Write(home / ("NODE" + std::to_string(node)) / "SRCONFIG", srconfig);
  }
  std::error_code error;
  // None of the writes in this function puts a file into INDEX, so the directory is made on its
  // own.
  fs::create_directories(home / "INDEX", error);

  const std::vector<DemoUser> users = MakeUsers(random);
  b::Bytes users_file;
  // Sized for all users at once, because the extended records are stored by record number and not
  // in the order of the loop.
  b::Bytes extended_file(users.size() * b::kUserRecordBytes, 0);
  for (const DemoUser& demo : users) {
    const b::Bytes record = b::UsersRecord(demo.user);
    users_file.insert(users_file.end(), record.begin(), record.end());
    const b::Bytes extended = b::QxusersRecord(demo.extended);
    // Record numbers start at 1, so record 1 goes to offset 0 and record 5 to four record lengths.
    // USERS, by contrast, is filled simply in the order of the users.
    std::copy(extended.begin(), extended.end(),
              extended_file.begin() + static_cast<std::ptrdiff_t>((demo.user.extended_record - 1) *
                                                                  b::kUserRecordBytes));
  }
  ok = ok && Write(home / "USERS", users_file) && Write(home / "QXUSERS.INF", extended_file);
  ok = ok && Write(home / "BRMKSM.CFG", b::TextLines({"C:\\TOOLS\\QE.EXE", "C:\\TOOLS\\TD.EXE"}));

  std::vector<std::string> sig_names;
  for (std::size_t s = 0; s < Sigs().size(); ++s) {
    const SigDescription& sig = Sigs()[s];
    const int sig_number = static_cast<int>(s);
    sig_names.push_back(sig.name);
    const std::vector<Conference> conferences = MakeConferences(sig, random);
    const int count = static_cast<int>(conferences.size());
    std::vector<int> automatic;
    // Marks every second conference: a SIG with five gets {0, 2, 4}.
    for (int c = 0; c < count; c += 2) {
      automatic.push_back(c);
    }
    // One SIG number names all three files, so the SIG file, its map and its name list belong
    // together by name.
    ok = ok &&
         Write(home / "SIGS" / brmk::SigFilePath("", sig_number, ".@@@"),
               b::SigFile(conferences, kConferenceRecordBytes)) &&
         Write(home / "SIGS" / brmk::SigFilePath("", sig_number, ".sec"),
               b::ConferenceBitMap(count, automatic)) &&
         Write(home / "CONF" / brmk::SigFilePath("", sig_number, ".lst"),
               b::TextLines(sig.conferences)) &&
         brmk::demo::WriteFileAreas(root, sig.short_name, conferences);

    // Every user is registered in conference 0 and in a few others; the SysOp in all.
    b::Bytes sig_users;
    // Record i belongs to user i of USERS, so a record is added for every user, deleted ones
    // included.
    for (int i = 0; i < kUserCount; ++i) {
      std::vector<int> registered = {0};
      std::vector<int> cosysop;
      for (int c = 1; c < count; ++c) {
        // The SysOp takes no draw here, as the test stops at i == 0; the others join each further
        // conference with a chance of one in three.
        if (i == 0 || random() % 3 == 0) {
          registered.push_back(c);
        }
      }
      if (i == 0) {
        cosysop = registered;
      } else if (random() % 40 == 0) {
        cosysop.push_back(Between(random, 0, count - 1));
      }
      const b::Bytes record = b::SigUserRecord(count, registered, cosysop);
      sig_users.insert(sig_users.end(), record.begin(), record.end());
    }
    char name[16];
    // SIG 2 gives "sig0002.usr", in the lower case that MakeSrconfig uses for this path.
    std::snprintf(name, sizeof name, "sig%04d.usr", sig_number);
    ok = ok && Write(home / "SIGUSR" / name, sig_users);
  }
  ok = ok && Write(home / "BKSYS" / "SIGLIST.DAT", b::SigList(sig_names));

  ok = ok && WriteNodeInfo(root, /*with_callers=*/false);
  // The message bases draw on random numbers of their own, so that the rest stays as it was.
  std::mt19937 message_random(19950301);
  ok = ok && WriteMessageBases(root, message_random);
  ok = ok && Write(home / "NODE.BAT", std::string(kNodeBatch));

  // Runs after the users and the configuration are on disk, since it works from the files and not
  // from the vectors above.
  ok = ok && WriteIndexFiles(root);
  ok = ok && brmk::mkbktext::CreatePromptFile((home / "BRMKTEXT").string()) == brmk::kOk;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string option = argc == 3 ? argv[1] : "";
  // One argument is a directory to write the demo to, unless it is --help; two must be a known
  // option and a directory.
  const bool valid = (argc == 2 && std::string(argv[1]) != "--help") ||
                     (argc == 3 && (option == "--callers" || option == "--no-callers"));
  if (!valid) {
    // A single argument gets here only when it is --help, so the usage goes to standard output
    // with status 0. Wrong arguments send it to standard error with status 2.
    const bool asked = argc == 2;
    std::fputs(
        "usage: demo_bbs [--callers | --no-callers] DIRECTORY\n"
        "Writes a sample BBS into DIRECTORY, which stands for drive C:, with every node down.\n"
        "Then run  BRMK_DRIVES=C=DIRECTORY brmksm  in DIRECTORY/BRMK/NODE1.\n"
        "  --callers      put callers on nodes 2 and 4 of the demo BBS in DIRECTORY\n"
        "  --no-callers   take them off again\n",
        asked ? stdout : stderr);
    return asked ? 0 : 2;
  }
  if (argc == 3) {
    // The options change a demo that exists already. Checking for its system directory avoids
    // leaving a lone NODEINFO.DAT somewhere else.
    if (!fs::is_directory(fs::path(argv[2]) / "BRMK" / "BKSYS")) {
      std::fprintf(stderr, "demo_bbs: %s holds no demo BBS\n", argv[2]);
      return 1;
    }
    // Only NODEINFO.DAT is written again; users, SIGs and messages stay as they are.
    return WriteNodeInfo(argv[2], option == "--callers") ? 0 : 1;
  }
  return WriteDemo(argv[1]) ? 0 : 1;
}
