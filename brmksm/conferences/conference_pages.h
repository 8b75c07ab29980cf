#pragma once
// The pages of the conference registration screen: fixed blocks of sixteen conferences (0-15,
// 16-31, ...), eight in the left box and eight in the right one, and the selected conference
// on the page shown.

namespace brmk::brmksm {

inline constexpr int kConferencesPerPage = 16;
inline constexpr int kConferencesPerBox = 8;

class ConferencePages {
 public:
  // Starts on the first page with conference 0 selected.
  explicit ConferencePages(int conference_count);

  int conference_count() const { return count_; }
  int selected() const { return selected_; }
  // The first conference of the page shown, and the slot of the selection on it (0 to 15).
  int page_first() const { return selected_ / kConferencesPerPage * kConferencesPerPage; }
  int slot() const { return selected_ - page_first(); }
  // One past the last conference the page shows.
  int page_end() const;

  // Each move returns true when it shows a page (anew, or the same page again), whose first
  // conference is then selected, and false when it only moves the selection or does nothing.
  // Up: from the first slot the previous page (from the first page the last one), else the
  // previous slot. Down: from the last conference the first page, from the last slot the next
  // page, else the next slot.
  bool Up();
  bool Down();
  // PgDn: the page of the conference 16 on, or of the last one when there is none (on the last
  // page, that page again). PgUp: the page of the conference 16 back, when there is one;
  // otherwise nothing.
  bool PageDown();
  bool PageUp();

 private:
  bool ShowPageOf(int conference) {
    selected_ = conference / kConferencesPerPage * kConferencesPerPage;
    return true;
  }

  int count_;
  int selected_ = 0;
};

// Where the slot of a page stands: its row (10 to 17), the column at which its number ends, the
// column of its name and the columns of its two marks.
struct SlotPlace {
  int row = 0;
  int number_end_column = 0;
  int name_column = 0;
  int registration_column = 0;
  int co_sysop_column = 0;
};
SlotPlace PlaceOfSlot(int slot);

}  // namespace brmk::brmksm
