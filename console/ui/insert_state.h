#pragma once
// The keyboard's insert state, kept for the whole run as the PC's keyboard kept it: off at
// start, toggled by Ins whichever screen reads the key. A screen that types text passes every
// key it reads through Apply, and shows the state (an indicator, the cursor shape) from on().

namespace brmk {

class InsertState {
 public:
  bool on() const { return on_; }
  void Set(bool on) { on_ = on; }
  // Ins toggles the state; returns true when `key` was Ins.
  bool Apply(int key);

 private:
  bool on_ = false;
};

// The run's one insert state.
InsertState& KeyboardInsertState();

}  // namespace brmk
