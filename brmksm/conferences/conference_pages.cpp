/*
 * Works out which conference is selected and which block of sixteen holds it. Only the selected
 * number is stored; page and slot are derived from it, so they cannot disagree.
 */
#include "brmksm/conferences/conference_pages.h"

#include <algorithm>

namespace brmk::brmksm {

ConferencePages::ConferencePages(int conference_count) : count_(std::max(conference_count, 0)) {}

int ConferencePages::page_end() const {
  // With 40 conferences the page from 32 ends at 40, not 48.
  return std::min(page_first() + kConferencesPerPage, count_);
}

bool ConferencePages::Up() {
  if (slot() > 0) {
    --selected_;
    return false;
  }
  if (page_first() > 0) {
    return ShowPageOf(page_first() - 1);
  }
  return ShowPageOf(std::max(count_ - 1, 0));
}

bool ConferencePages::Down() {
  if (selected_ >= count_ - 1) {
    return ShowPageOf(0);
  }
  if (slot() == kConferencesPerPage - 1) {
    return ShowPageOf(selected_ + 1);
  }
  ++selected_;
  return false;
}

bool ConferencePages::PageDown() {
  // With 40 conferences, 20 goes to 36, whose page starts at 32. The outer max keeps an empty list
  // at 0.
  return ShowPageOf(std::max(std::min(selected_ + kConferencesPerPage, count_ - 1), 0));
}

bool ConferencePages::PageUp() {
  if (selected_ < kConferencesPerPage) {
    return false;
  }
  return ShowPageOf(selected_ - kConferencesPerPage);
}

SlotPlace PlaceOfSlot(int slot) {
  const bool right_box = slot >= kConferencesPerBox;
  const int shift = right_box ? 38 : 0;
  // Slot 11 falls in the right box: row 13, name at column 51.
  return {10 + slot % kConferencesPerBox, 10 + shift, 13 + shift, 35 + shift, 37 + shift};
}

}  // namespace brmk::brmksm
