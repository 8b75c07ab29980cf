/*
 * Checks how QxUserFields map onto the 400 bytes of a QXUSERS.INF record. One test encodes known
 * fields over a filled record and compares the raw bytes at each offset. The other decodes an
 * arbitrary record and encodes it back into the same buffer, which must leave it unchanged.
 */
#include "brmksm/records/qxusers_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brmksm/records/tests/record_bytes.h"

namespace brmk {
namespace {

using testing_records::Bytes;
using testing_records::FilledRecord;
using testing_records::RawBytes;
using testing_records::Text;

struct Placed {
  int offset;
  Bytes bytes;
};

TEST(QxUsersRecord, EveryFieldLandsAtItsOffsetAndKeptBytesStay) {
  QxUserFields q;
  q.last_payment = -2;
  q.cost_per_hour = 1.0f;
  q.hours_used = 2.0f;
  q.money_used = -1.0f;
  q.total_money_received = 0.5f;
  q.street1 = "1 MAIN ST";
  q.street2 = std::string(40, 'S');
  q.city = "SPRINGFIELD";
  q.state = "IL";
  q.postal_code = "62701";
  q.country = "USA";
  q.text_163 = "ABCDEFGHIJ";  // cut to its 8 bytes
  q.sex = "M";
  q.user_comment = "LIKES CHESS";
  q.sysop_comment = "PAID";
  q.text_312 = "T";
  // 258 is 0x0102, stored low byte first as 02 01.
  q.number_337 = 258;
  q.number_339 = -1;
  q.clear_screen = "Y";
  q.scroll_header = "N";
  q.highlight = "";  // written as a blank

  // The fill value makes bytes that the encoder leaves alone recognisable afterwards.
  QxUsersRecord record = FilledRecord<QxUsersRecord>(0xEE);
  EncodeQxUsersRecord(q, record);
  const Bytes raw = RawBytes(record);
  auto padded = [](std::string text, std::size_t width) {
    text.resize(width, ' ');
    return Text(text);
  };
  // The entries follow each other without a gap from offset 0 to 343, so a field that moves or
  // changes its width disturbs at least one of them.
  const std::vector<Placed> placed = {
      {0, Bytes{0xFE, 0xFF}},
      {2, Bytes{0x00, 0x00, 0x80, 0x3F}},
      {6, Bytes{0x00, 0x00, 0x00, 0x40}},
      {10, Bytes{0x00, 0x00, 0x80, 0xBF}},
      {14, Bytes{0x00, 0x00, 0x00, 0x3F}},
      {18, padded("1 MAIN ST", 40)},
      {58, padded(std::string(40, 'S'), 40)},
      {98, padded("SPRINGFIELD", 25)},
      {123, padded("IL", 15)},
      {138, padded("62701", 10)},
      {148, padded("USA", 15)},
      {163, Text("ABCDEFGH")},
      {171, Text("M")},
      {172, padded("LIKES CHESS", 70)},
      {242, padded("PAID", 70)},
      {312, padded("T", 25)},
      {337, Bytes{0x02, 0x01}},
      {339, Bytes{0xFF, 0xFF}},
      {341, Text("YN ")},
  };
  for (const Placed& p : placed) {
    EXPECT_EQ(Bytes(raw.begin() + p.offset, raw.begin() + p.offset + p.bytes.size()), p.bytes)
        << "offset " << p.offset;
  }
  // The last 56 bytes belong to no field, and the encoder must keep them.
  for (int i = 344; i < kUserRecordBytes; ++i) {
    EXPECT_EQ(raw[i], 0xEE) << "kept byte " << i;
  }
}

TEST(QxUsersRecord, ARecordReadAndWrittenBackIsByteIdentical) {
  // Texts with NUL bytes and odd codes, numbers of every kind: all come back as they were.
  QxUsersRecord record{};
  Bytes raw(kUserRecordBytes);
  for (int i = 0; i < kUserRecordBytes; ++i) {
    // The factor 53 is odd, so any 256 consecutive bytes take every value once.
    raw[i] = static_cast<std::uint8_t>(i * 53 + 7);
  }
  // Offset 20 lies in street1 and offset 200 in user_comment, so a text handled as a C string
  // would be cut there.
  raw[20] = 0;
  raw[200] = 0;
  std::memcpy(&record, raw.data(), sizeof record);
  const QxUsersRecord original = record;
  QxUserFields fields;
  DecodeQxUsersRecord(record, fields);
  // Encoding goes into the record that was read, since the bytes outside the fields exist only
  // there.
  EncodeQxUsersRecord(fields, record);
  EXPECT_EQ(RawBytes(record), RawBytes(original));
}

}  // namespace
}  // namespace brmk
