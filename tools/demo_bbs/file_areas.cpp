/*
 * Gives conferences their file-area paths and writes the files behind them. SetFileAreaPaths comes
 * first: it fills or clears the paths in a conference record, and WriteFileAreas later reads those
 * records, taking an empty dir_lst_path as "no file area". WriteFileAreas writes the upload
 * directories of the SIG, then a large area for conference 0 of MAIN and a small one for the
 * others that have paths. The areas describe their files as DemoFile lists, which WriteDir turns
 * into files on disk and a DIR listing. Results are chained through `ok`, so the first failed
 * write stops the later ones.
 */
#include "tools/demo_bbs/file_areas.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tests/support/archive_builders.h"
#include "tests/support/bbs_builders.h"
#include "tests/support/dir_builders.h"
#include "tools/demo_bbs/demo_files.h"

namespace brmk::demo {

namespace {

namespace fs = std::filesystem;
namespace b = brmk::builders;

// The conferences with file areas: the first six of the main SIG, the first of the others.
bool HasFileArea(const std::string& sig_short_name, int number) {
  // Conference 0 has an area in every SIG; in MAIN so do 1 to 5. So ("MAIN", 5) is true, ("MAIN",
  // 6) and any other SIG with 1 are false.
  return number == 0 || (sig_short_name == "MAIN" && number <= 5);
}

using Date = b::ArchiveDate;

// Month, day and two-digit year, each padded to two digits: {2003, 6, 14} gives "06-14-03". The
// century is lost, so 1903 and 2003 would look alike.
std::string DirDate(const Date& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%02d", date.month, date.day, date.year % 100);
  return text;
}

// A file of the demo: written under its download directory with the given date, or only
// listed (it lives on a CD-ROM that is not in the drive, or in another download path).
struct DemoFile {
  std::string name;
  std::string contents;  // empty: listed only
  // Shown on the DIR line in every case; set on the file itself only when WriteDir writes the
  // contents.
  Date date;
  std::vector<std::string> description;  // the first line goes on the file line
  std::int64_t listed_size_bytes = 0;    // the size a listed-only file shows
};

// The host path of a DOS path of the demo (drive C: is `root`).
fs::path HostOf(const fs::path& root, std::string dos_path) {
  // The path must begin with a drive and a backslash, three characters that are cut off:
  // "C:\BRMK\DL\" becomes `root`/BRMK/DL/. Were the leading slash kept, the path would be absolute
  // and operator/ would drop `root`.
  for (char& c : dos_path) {
    c = c == '\\' ? '/' : c;
  }
  return root / dos_path.substr(3);
}

// --- Pictures and archives ------------------------------------------------------------------

// A GIF picture of `width` x `height` pixels in 16 colours: a sky, a sun and hills, varied by
// `seed`. The image data are LZW codes of 5 bits, a clear code every 12 pixels, so that the
// code table never grows (every decoder reads it).
std::string GifPicture(int width, int height, int seed) {
  // 48 bytes are 16 entries of three; the count must agree with the table size announced in the
  // flag byte 0xF3 below, or a decoder would take the wrong bytes for the image.
  constexpr std::array<std::uint8_t, 48> kPalette = {
      0,  0,   0,   0,   0,   170, 0,   170, 0,  0,   170, 170, 170, 0,   0,   170,
      0,  170, 170, 85,  0,   170, 170, 170, 85, 85,  85,  85,  85,  255, 85,  255,
      85, 85,  255, 255, 255, 85,  85,  255, 85, 255, 255, 255, 85,  255, 255, 255};
  std::string gif = "GIF89a";
  // GIF stores 16-bit numbers low byte first: a width of 80 goes out as 50 00 in hex.
  const auto put16 = [&gif](int value) {
    gif += static_cast<char>(value & 0xFF);
    gif += static_cast<char>((value >> 8) & 0xFF);
  };
  put16(width);
  put16(height);
  gif += static_cast<char>(0xF3);  // a global table of 16 colours
  gif += '\0';
  gif += '\0';
  gif.append(kPalette.begin(), kPalette.end());
  gif += ',';
  put16(0);
  put16(0);
  put16(width);
  put16(height);
  gif += '\0';
  gif += '\x04';  // the smallest code size: 4 bits of colour

  std::string codes;
  std::uint32_t bits = 0;
  int bit_count = 0;
  // Packs codes from the low bit upwards, as GIF wants, and moves each full byte to `codes`. At
  // most 7 bits wait between calls, so `bits` holds 12 at the most. For the first two codes of a
  // picture, 16 and then 9, the bits are 16 + (9 << 5) = 0x130: byte 0x30 goes out and 2 bits
  // wait.
  const auto emit = [&](int code) {
    bits |= static_cast<std::uint32_t>(code) << bit_count;
    bit_count += 5;
    while (bit_count >= 8) {
      codes += static_cast<char>(bits & 0xFF);
      bits >>= 8;
      bit_count -= 8;
    }
  };
  // With 4 bits of colour the codes 0 to 15 are the colours, 16 and 17 are reserved by GIF, and
  // new table entries start at 18.
  constexpr int kClear = 16;
  constexpr int kEnd = 17;
  // Keeps the centre of the sun in the middle half of the picture: width 80 and seed 3 give 20 +
  // 21 % 40 = 41. The width must be at least 2, or the remainder is taken by zero.
  const int sun_x = width / 4 + seed * 7 % (width / 2);
  for (int pixel = 0; pixel < width * height; ++pixel) {
    // Pixel 0 also gets a clear code, so the stream opens with one. After a clear the first colour
    // adds no table entry and the next 11 add 18 to 28; the table stays below 32, where codes
    // would widen to 6 bits. A longer interval than 12 must keep to that limit.
    if (pixel % 12 == 0) {
      emit(kClear);
    }
    const int x = pixel % width;
    const int y = pixel / width;
    // The hill line is a small sawtooth about two thirds down: at height 50 it starts at row 33
    // and the remainder, 0 to 16, divided by 4 adds 0 to 4 rows.
    const int hill = height * 2 / 3 + ((x * 3 + seed * 5) % 17) / 4;
    int colour = y < height / 3 ? 9 : 11;  // the sky, darker above
    // Squared distances avoid a square root; the radius is about an eighth of the height. At
    // height 50 the limit is 2500 / 64 = 39, so pixels up to 6 away are in the sun.
    if ((x - sun_x) * (x - sun_x) + (y - height / 4) * (y - height / 4) < height * height / 64) {
      colour = 14;
    }
    if (y > hill) {
      colour = y % 4 == 0 ? 2 : 10;
    }
    emit(colour);
  }
  emit(kEnd);
  // The last bits rarely fill a byte; without this the end of the stream would be lost. An 80 x 50
  // picture has 4000 colours, 334 clears and one end code: 21,675 bits, or 2,709 bytes and 3 bits
  // over.
  if (bit_count > 0) {
    codes += static_cast<char>(bits & 0xFF);
  }
  // Image data go in blocks of at most 255 bytes, each after its length byte; the zero byte after
  // the loop closes the series. The 2,710 bytes of an 80 x 50 picture make ten full blocks and one
  // of 160.
  for (std::size_t at = 0; at < codes.size(); at += 255) {
    const std::string block = codes.substr(at, 255);
    gif += static_cast<char>(block.size());
    gif += block;
  }
  gif += '\0';
  gif += ';';
  return gif;
}

// The members of an archive: its FILE_ID.DIZ, a picture and two text files.
std::vector<std::pair<std::string, std::string>> ArchiveMembers(const std::string& title,
                                                                const std::vector<std::string>& diz,
                                                                int seed) {
  std::string diz_text;
  for (const std::string& line : diz) {
    diz_text += line + "\r\n";
  }
  return {{"FILE_ID.DIZ", diz_text},
          {"SCREEN.GIF", GifPicture(64, 48, seed)},
          {"README.TXT", b::TextLines({title, "", "Unpack into a directory of its own and run",
                                       "SETUP.  Shareware: register with the author."})},
          {"ORDER.TXT", b::TextLines({"Registration form", "Name: ________________",
                                      "Address: _____________"})}};
}

// Makes an archive of `members` as `path` (its kind from its extension). A missing tool
// leaves the archive out, with a note.
bool MakeArchive(const fs::path& path,
                 const std::vector<std::pair<std::string, std::string>>& members,
                 const Date& date) {
  // Failure is only reported, so callers cannot learn from the result that the archive is absent.
  // WriteDir finds that out by looking on disk.
  if (!b::WriteArchive(path, members, date)) {
    std::fprintf(stderr, "demo_bbs: %s could not be made (are zip and arj installed?)\n",
                 path.c_str());
  }
  return true;  // the demo goes on without it
}

// --- DIR files --------------------------------------------------------------------------------

std::string DirHeader(const std::string& title) {
  return "\r\n@X0F  " + title + "\r\n\r\n" +
         "@X0B  Filename     Size      Date      Description of File Contents\r\n" + "@X0E" +
         std::string(79, '\xC4') + "\r\n";
}

// A DIR file listing `files` (each file's size from its contents, when it has them), and the
// files in `download` with their dates.
bool WriteDir(const fs::path& dir_path, const fs::path& download, const std::string& title,
              const std::vector<DemoFile>& files) {
  std::string text = DirHeader(title);
  bool ok = true;
  for (const DemoFile& file : files) {
    const fs::path path = download / file.name;
    // The size is a first guess from the contents or the listed size; whatever lies on disk under
    // that name replaces it below.
    std::string size =
        std::to_string(file.contents.empty() ? file.listed_size_bytes
                                             : static_cast<std::int64_t>(file.contents.size()));
    if (!file.contents.empty()) {
      ok = ok && Write(path, file.contents);
      b::SetFileDate(path, file.date);
    }
    // This also catches files made earlier by other code: the archives have empty contents in
    // UtilityFiles, and their real size comes from here. An archive that could not be made keeps
    // its listed size, 0.
    if (fs::exists(path)) {
      size = std::to_string(fs::file_size(path));
    }
    text += b::DirFileLine(file.name, size, DirDate(file.date),
                           file.description.empty() ? "" : file.description.front()) +
            "\r\n";
    for (std::size_t i = 1; i < file.description.size(); ++i) {
      text += b::DirContinuationLine(file.description[i]) + "\r\n";
    }
  }
  // After a failed write the DIR file is not written either, so no listing is left that promises
  // those files.
  return ok && Write(dir_path, text);
}

// The archives of the utilities DIR, made at demo time: each holds a FILE_ID.DIZ, a picture and
// two text files.
bool WriteArchives(const fs::path& download) {
  const struct {
    const char* name;
    Date date;
    std::vector<std::string> diz;
  } archives[] = {
      {"PKZ204G.ZIP",
       {1993, 2, 1},
       {"PKZIP 2.04g - the archiver everyone uses.", "Compress, list",
        "and extract ZIP archives."}},
      {"DIRTOOLS.ZIP",
       {2003, 6, 14},
       {"DIRTOOLS 3.1 - keep your DIR files tidy:", "sorts, merges", "and checks file listings."}},
      {"ARJ241.ARJ",
       {1994, 11, 20},
       {"ARJ 2.41 - the archiver with the best", "compression for", "your BBS file areas."}},
      {"LHA213.LZH",
       {1991, 8, 5},
       {"LHA 2.13 - the freeware archiver from", "Japan; small and", "fast."}},
      {"QMODEM.LZH",
       {1996, 3, 30},
       {"QMODEM 5.0 - a terminal program with", "scripts and ZMODEM."}},
  };
  // A different seed for each archive, 1 to 5, moves the sun and the hills in its SCREEN.GIF.
  int seed = 1;
  for (const auto& archive : archives) {
    const fs::path path = download / archive.name;
    if (!MakeArchive(path, ArchiveMembers(archive.diz.front(), archive.diz, seed++),
                     archive.date)) {
      return false;
    }
    b::SetFileDate(path, archive.date);
  }
  return true;
}

// Entries without contents are of two kinds: archives that WriteArchives has already put on disk,
// and files absent from this directory, which carry a size of their own. Names and dates of the
// archives are repeated from WriteArchives and must be changed in both places, or the DIR date and
// the file date part ways. Descriptions differ on purpose of content: DIRTOOLS.ZIP has none here
// but holds a FILE_ID.DIZ.
std::vector<DemoFile> UtilityFiles() {
  return {
      {"PKZ204G.ZIP",
       "",
       {1993, 2, 1},
       {"PKZIP 2.04g - the archiver everyone uses.", "Compress, list and extract ZIP archives."}},
      {"ARJ241.ARJ", "", {1994, 11, 20}, {"ARJ 2.41 archiver, best compression."}},
      {"LHA213.LZH", "", {1991, 8, 5}, {"LHA 2.13 freeware archiver from Japan."}},
      {"DIRTOOLS.ZIP", "", {2003, 6, 14}, {"No Description Available"}},
      {"QMODEM.LZH",
       "",
       {1996, 3, 30},
       {"QMODEM 5.0 terminal program with scripts,", "ZMODEM and a dialing directory.",
        "Shareware; registration $50."}},
      {"FILELIST.TXT",
       b::TextLines({"The files of the Brenmark demo BBS", "See the DIR files."}),
       {2001, 1, 15},
       {"The list of every file of this BBS."}},
      {"SYSOPS.DOC",
       b::TextLines({"Notes for SysOps", "Back up your DIR files."}),
       {1995, 9, 9},
       {"Notes for SysOps running Brenmark.", "Backups, file areas and the upload",
        "DIRs explained."}},
      {"VIRUSCAN.ZIP",
       "",
       {1995, 4, 1},
       {"Virus scanner (moved to the CD-ROM, not on disk)."},
       254'112},
      {"4DOS55.ZIP", "", {1996, 2, 2}, {"4DOS 5.5 command interpreter (offline)."}, 611'884},
      {"EXTRAS.TXT", "", {2004, 7, 7}, {"Extras kept in the second download path."}, 26},
  };
}

std::vector<DemoFile> PictureFiles() {
  std::vector<DemoFile> files;
  files.reserve(6);
  const char* const names[] = {"SUNSET", "HILLS", "MORNING", "VALLEY", "SUMMER"};
  for (int i = 0; i < 5; ++i) {
    // Seeds 3 to 7 vary the pictures, and the dates run from 1995-01-10 to 2003-05-14.
    files.push_back({std::string(names[i]) + ".GIF",
                     GifPicture(80, 50, i + 3),
                     {1995 + i * 2, 1 + i, 10 + i},
                     {std::string("A 16-colour picture: ") + names[i] + ".", "80 x 50 pixels."}});
  }
  files.push_back(
      {"MISSING.GIF", "", {1992, 12, 1}, {"A picture that was deleted from disk."}, 40'960});
  return files;
}

// The CD-ROM listing: 12,000 entries of three lines, more than 32,500 lines in all.
std::string CdromDir() {
  // The fixed seed gives the same listing on each run of the same build.
  std::mt19937 random(12000);
  std::string text = DirHeader("SHAREWARE CD-ROM (listing only, the disc is not mounted)");
  for (int i = 0; i < 12'000; ++i) {
    char name[16];
    // The running number makes names unique whatever the two random letters are, and seven
    // characters fit a DOS name: entry 42 ends in "00042.ZIP".
    std::snprintf(name, sizeof name, "%c%c%05d.ZIP", 'A' + static_cast<int>(random() % 26),
                  'A' + static_cast<int>(random() % 26), i);
    // Days stop at 28 so that every month and year drawn gives a real date.
    const Date date{1985 + static_cast<int>(random() % 20), 1 + static_cast<int>(random() % 12),
                    1 + static_cast<int>(random() % 28)};
    text += b::DirFileLine(name, std::to_string(1000 + random() % 900'000), DirDate(date),
                           "Shareware program number " + std::to_string(i + 1)) +
            "\r\n" +
            b::DirContinuationLine("from the collection of the BBS, volume " +
                                   std::to_string(i / 1000 + 1)) +
            "\r\n" + b::DirContinuationLine("see the CD-ROM index for details") + "\r\n";
  }
  return text;
}

// Writes the lists first, then the files on disk, then the DIR files, whose sizes are read from
// that disk. The DOS paths inside DIR.LST must name the same places as the host paths built here,
// or the listings and their files no longer meet.
bool WriteMainBoardArea(const fs::path& root, const Conference& conference) {
  const fs::path files = HostOf(root, "C:\\BRMK\\FILES\\MAIN\\");
  const fs::path utilities = HostOf(root, "C:\\BRMK\\DL\\MAIN\\UTILS\\");
  const fs::path pictures = HostOf(root, "C:\\BRMK\\DL\\MAIN\\GIFS\\");
  const fs::path extras = HostOf(root, "C:\\BRMK\\DL\\MAIN\\EXTRA\\");
  bool ok = Write(
      HostOf(root, conference.dir_lst_path),
      b::DirList({{"C:\\BRMK\\FILES\\MAIN\\UTILS.DIR", "C:\\BRMK\\DL\\MAIN\\UTILS\\",
                   "DOS Utilities & Archivers"},
                  {"C:\\BRMK\\FILES\\MAIN\\GIFS.DIR", "C:\\BRMK\\DL\\MAIN\\GIFS\\", "GIF Pictures"},
                  {"C:\\BRMK\\FILES\\MAIN\\CDROM.DIR", "C:\\BRMK\\CDROM\\",
                   "Shareware CD-ROM (listing only)"}}));
  ok = ok && Write(HostOf(root, conference.dlpath_lst_path),
                   b::DownloadPathList({"C:\\BRMK\\DL\\MAIN\\EXTRA\\", "C:\\BRMK\\CDROM\\"}));
  std::error_code error;
  // The archives do not go through Write, which creates directories itself, so theirs is made
  // beforehand. The error is not looked at here; NEWUTIL.TXT goes to the same directory and its
  // Write would report the trouble.
  fs::create_directories(utilities, error);
  ok = ok && WriteArchives(utilities);
  // Lies outside the UTILS directory, so WriteDir does not find it there and shows the size given
  // in UtilityFiles.
  ok = ok && Write(extras / "EXTRAS.TXT", b::TextLines({"Found through DLPATH.LST."}));
  // A file on disk that the DIR file does not list yet.
  ok = ok && Write(utilities / "NEWUTIL.TXT", b::TextLines({"Uploaded by the SysOp, not listed."}));
  ok = ok && WriteDir(files / "UTILS.DIR", utilities, "DOS UTILITIES & ARCHIVERS", UtilityFiles());
  ok = ok && WriteDir(files / "GIFS.DIR", pictures, "GIF PICTURES", PictureFiles());
  ok = ok && Write(files / "CDROM.DIR", CdromDir());
  return ok;
}

bool WriteSmallArea(const fs::path& root, const Conference& conference, const std::string& name,
                    int number) {
  const std::string base = "C:\\BRMK\\FILES\\" + name + "\\C" + std::to_string(number);
  const std::string download = "C:\\BRMK\\DL\\" + name + "\\C" + std::to_string(number) + "\\";
  bool ok = Write(HostOf(root, conference.dir_lst_path),
                  b::DirList({{base + ".DIR", download, conference.name + " Files"}}));
  ok = ok && Write(HostOf(root, conference.dlpath_lst_path), b::DownloadPathList({}));
  std::vector<DemoFile> files;
  for (int i = 0; i < 6; ++i) {
    const std::string file = "NOTE" + std::to_string(number) + std::to_string(i) + ".TXT";
    // The sixth note has no contents and is only listed, at 1,024 bytes; for the other five
    // WriteDir takes the real size instead.
    files.push_back(
        {file,
         i == 5 ? "" : b::TextLines({conference.name, "Note " + std::to_string(i)}),
         {1989 + i * 3, 1 + i, 1 + i * 4},
         {"Notes of the " + conference.name + " conference, part " + std::to_string(i + 1) + "."},
         1'024});
  }
  return ok && WriteDir(HostOf(root, base + ".DIR"), HostOf(root, download),
                        conference.name + " FILES", files);
}

// The directories built here must match those SetFileAreaPaths puts in the records. They depend on
// the SIG alone, so its conferences share them and one call per SIG is enough.
bool WriteUploadDirs(const fs::path& root, const std::string& name) {
  const fs::path upload = HostOf(root, "C:\\BRMK\\UPLOAD\\" + name + "\\");
  const fs::path files = HostOf(root, "C:\\BRMK\\FILES\\" + name + "\\");
  bool ok =
      WriteDir(files / "UPLOAD.DIR", upload, "NEW UPLOADS",
               {{"GAME" + name.substr(0, 2) + ".ZIP",
                 b::TextLines({"a game"}),
                 {2005, 5, 5},
                 {"A game uploaded by a caller."}},
                {"TOOLS.LZH", b::TextLines({"tools"}), {1999, 12, 31}, {"Tools for the BBS."}}});
  // Uploads that the DIR file does not list yet.
  ok = ok && Write(upload / "UNLISTED.TXT", b::TextLines({"not listed"}));
  if (name == "MAIN") {
    const fs::path private_uploads = HostOf(root, "C:\\BRMK\\PRIVUP\\MAIN\\");
    ok = ok && WriteDir(files / "PRIVUP.DIR", private_uploads, "PRIVATE UPLOADS",
                        {{"FORSYSOP.TXT",
                          b::TextLines({"for the SysOp"}),
                          {2002, 2, 2},
                          {"For the SysOp's eyes only."}}});
  }
  return ok;
}

}  // namespace

void SetFileAreaPaths(Conference& conference, const std::string& sig_short_name, int number) {
  // Clearing all six paths wipes what the record held before, and the empty dir_lst_path makes
  // WriteFileAreas skip the conference.
  if (!HasFileArea(sig_short_name, number)) {
    conference.dir_lst_path.clear();
    conference.dlpath_lst_path.clear();
    conference.public_upload_dir.clear();
    conference.private_upload_dir.clear();
    conference.public_upload_dir_file.clear();
    conference.private_upload_dir_file.clear();
    return;
  }
  const std::string files = "C:\\BRMK\\FILES\\" + sig_short_name + "\\";
  const std::string n = std::to_string(number);
  // The lists carry the conference number, as DIR2.LST and DLP2.LST for conference 2; the upload
  // paths below do not.
  conference.dir_lst_path = files + "DIR" + n + ".LST";
  conference.dlpath_lst_path = files + "DLP" + n + ".LST";
  conference.public_upload_dir = "C:\\BRMK\\UPLOAD\\" + sig_short_name + "\\";
  conference.private_upload_dir = "C:\\BRMK\\PRIVUP\\" + sig_short_name + "\\";
  conference.public_upload_dir_file = files + "UPLOAD.DIR";
  conference.private_upload_dir_file = files + "PRIVUP.DIR";
}

bool WriteFileAreas(const fs::path& root, const std::string& sig_short_name,
                    const std::vector<Conference>& conferences) {
  bool ok = WriteUploadDirs(root, sig_short_name);
  // The position in the vector serves as the conference number, so it must equal the `number`
  // given to SetFileAreaPaths for that record. Conferences without an area therefore have to stay
  // in the vector.
  for (std::size_t c = 0; c < conferences.size() && ok; ++c) {
    const Conference& conference = conferences[c];
    if (conference.dir_lst_path.empty()) {
      continue;
    }
    ok = sig_short_name == "MAIN" && c == 0
             ? WriteMainBoardArea(root, conference)
             : WriteSmallArea(root, conference, sig_short_name, static_cast<int>(c));
  }
  return ok;
}

}  // namespace brmk::demo
