#pragma once
// The answer rules of the settings dialogue's one-key questions. `key` is the key read, letters
// upper-cased; each rule gives the setting's new value from it and the value in force.

namespace brmk::bkfiler {

// A key from "0" upward sets the method to its value (a digit's, 0 for anything else), and a
// value outside 1 to 3 to 1; any other key (Enter, Esc, a blank, an extended key) keeps it.
int SortMethodAnswer(int key, int method);

// A key from "0" upward sets the direction: 0 when its value is 0, else 1 (descending); any
// other key keeps it.
int SortDirectionAnswer(int key, int direction);

// A key above Enter decides: "N" no, anything else (Esc and a blank included) yes; Enter and
// the keys below it, and the extended keys, keep the value.
bool SwitchAnswer(int key, bool value);

}  // namespace brmk::bkfiler
