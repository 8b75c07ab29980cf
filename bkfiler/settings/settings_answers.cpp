#include "bkfiler/settings/settings_answers.h"

#include "console/keys.h"

namespace brmk::bkfiler {

namespace {

// The value of a key as a one-character number: a digit's value, 0 for any other character.
int KeyValue(int key) {
  return key >= '0' && key <= '9' ? key - '0' : 0;
}

}  // namespace

int SortMethodAnswer(int key, int method) {
  if (key < '0') {
    return method;
  }
  const int value = KeyValue(key);
  return value >= 1 && value <= 3 ? value : 1;
}

int SortDirectionAnswer(int key, int direction) {
  if (key < '0') {
    return direction;
  }
  return KeyValue(key) == 0 ? 0 : 1;
}

bool SwitchAnswer(int key, bool value) {
  if (key <= key::kEnter) {
    return value;
  }
  return key != 'N';
}

}  // namespace brmk::bkfiler
