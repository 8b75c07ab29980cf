/*
 * Moves the fields of an extended user record between its raw bytes and the values the program
 * works with, one function for each direction. Both go through the same fields in the same order,
 * so a field added to one belongs in the other too, or its changes are lost on the way.
 */
#include "brmksm/records/qxusers_record.h"

#include "brmksm/records/field_bytes.h"
#include "common/text.h"

namespace brmk {

void DecodeQxUsersRecord(const QxUsersRecord& record, QxUserFields& fields) {
  // The number helpers receive a bare pointer, so nothing checks their width against the array;
  // the text helpers take the width from the array's type.
  fields.last_payment = GetInt16(record.last_payment.data());
  fields.cost_per_hour = GetSingle(record.cost_per_hour.data());
  fields.hours_used = GetSingle(record.hours_used.data());
  fields.money_used = GetSingle(record.money_used.data());
  fields.total_money_received = GetSingle(record.total_money_received.data());
  // Texts keep their trailing blanks: `city` has 25 characters after decoding, however short the
  // name is.
  fields.street1 = FieldBytesText(record.street1);
  fields.street2 = FieldBytesText(record.street2);
  fields.city = FieldBytesText(record.city);
  fields.state = FieldBytesText(record.state);
  fields.postal_code = FieldBytesText(record.postal_code);
  fields.country = FieldBytesText(record.country);
  fields.text_163 = FieldBytesText(record.text_163);
  fields.sex = FieldBytesText(record.sex);
  fields.user_comment = FieldBytesText(record.user_comment);
  fields.sysop_comment = FieldBytesText(record.sysop_comment);
  fields.text_312 = FieldBytesText(record.text_312);
  fields.number_337 = GetInt16(record.number_337.data());
  fields.number_339 = GetInt16(record.number_339.data());
  fields.clear_screen = FieldBytesText(record.clear_screen);
  fields.scroll_header = FieldBytesText(record.scroll_header);
  fields.highlight = FieldBytesText(record.highlight);
}

// `record` should already hold the bytes last read for this user, because the range that is not
// encoded keeps whatever it contains.
void EncodeQxUsersRecord(const QxUserFields& fields, QxUsersRecord& record) {
  // The program holds an int but the record has two bytes, so only values from -32768 to 32767
  // survive.
  PutInt16(record.last_payment.data(), fields.last_payment);
  PutSingle(record.cost_per_hour.data(), fields.cost_per_hour);
  PutSingle(record.hours_used.data(), fields.hours_used);
  PutSingle(record.money_used.data(), fields.money_used);
  PutSingle(record.total_money_received.data(), fields.total_money_received);
  // Padding overwrites the whole field, so a shorter text leaves no tail of the old one: a
  // four-letter city is stored with 21 blanks after it.
  WritePaddedText(record.street1, fields.street1);
  WritePaddedText(record.street2, fields.street2);
  WritePaddedText(record.city, fields.city);
  WritePaddedText(record.state, fields.state);
  WritePaddedText(record.postal_code, fields.postal_code);
  WritePaddedText(record.country, fields.country);
  WritePaddedText(record.text_163, fields.text_163);
  // A one-byte field takes the first character of its text, or a blank when the text is empty.
  WritePaddedText(record.sex, fields.sex);
  WritePaddedText(record.user_comment, fields.user_comment);
  WritePaddedText(record.sysop_comment, fields.sysop_comment);
  WritePaddedText(record.text_312, fields.text_312);
  PutInt16(record.number_337.data(), fields.number_337);
  PutInt16(record.number_339.data(), fields.number_339);
  WritePaddedText(record.clear_screen, fields.clear_screen);
  WritePaddedText(record.scroll_header, fields.scroll_header);
  WritePaddedText(record.highlight, fields.highlight);
}

}  // namespace brmk
