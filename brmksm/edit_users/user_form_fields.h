#pragma once
// The fields of the two Edit Users pages: where each one stands, how it is shown, which editor
// edits it and the rule that applies after editing.

#include <optional>

#include "brmksm/fields/field_editor.h"

namespace brmk::brmksm {

inline constexpr int kFirstPageFieldCount = 21;
inline constexpr int kSecondPageFieldCount = 17;

// The number of fields of a page (first or second).
int FormFieldCount(bool second_page);

// What the editors need besides the field: the attributes of the current set and the record
// position of the form.
FieldContext FormFieldContext();

// Writes every field of the page, and the record line, from the user in memory.
void ShowFirstPageFields();
void ShowSecondPageFields();
// "    5 of   500" at row 5, column 62.
void ShowRecordLine();

// Edits field `index` (0-based, in cursor order) of a page and applies its rule. Empty when the
// rule wants the field edited again.
std::optional<FieldResult> EditFormField(bool second_page, int index);

}  // namespace brmk::brmksm
