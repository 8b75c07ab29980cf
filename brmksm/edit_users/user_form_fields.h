#pragma once
// The fields of the two Edit Users pages as form tables: where each one stands, which editor
// edits it, how it is shown, and how its value is read from the user in memory and written
// back with the rule that applies after editing.

#include <span>
#include <string>

#include "brmksm/fields/form.h"

namespace brmk::brmksm {

inline constexpr int kFirstPageFieldCount = 21;
inline constexpr int kSecondPageFieldCount = 17;

// The fields of a page (first or second) in cursor order.
std::span<const FormField> PageFields(bool second_page);

// The editors' context on the form and in its questions: the attributes of the current set,
// the record position, the page shown (the second page's QXUSERS.INF texts are edited with
// their control codes as blanks).
FieldContext FormFieldContext();

// Writes every field of the page, and the record line, from the user in memory.
void ShowFirstPageFields();
void ShowSecondPageFields();
// The record line of the current record: "    5 of   500", the record number and the record
// count each right-aligned in five columns.
std::string RecordLineText();
// The record line at row 5, column 62.
void ShowRecordLine();

}  // namespace brmk::brmksm
