/*
 * Keeps a current item and the first item of the visible page in step, draws that page and loops
 * over keys. HandleKey turns a key into a move cut to the items, then FollowCurrent shifts the
 * page so that the item stays visible. RunPickList draws before each wait and stops at the first
 * key that is not a move.
 */
#include "console/ui/pick_list.h"

#include <algorithm>
#include <utility>

#include "console/console.h"
#include "console/keys.h"

namespace brmk {

PickList::PickList(int item_count, PickListShape shape, int current,
                   std::vector<PickKeyAlias> aliases)
    : item_count_(std::max(item_count, 0)), shape_(shape), aliases_(std::move(aliases)) {
  // Both are at least 1: page_items() divides below, and a step of 0 would keep FollowCurrent
  // looping forever.
  shape_.rows_per_column = std::max(shape_.rows_per_column, 1);
  shape_.columns_per_page = std::max(shape_.columns_per_page, 1);
  current_ = std::clamp(current, 0, std::max(item_count_ - 1, 0));
  // Integer division rounds down to a whole page: item 40 with 36 items to a page gives 40 / 36 *
  // 36 = 36.
  page_start_ = current_ / page_items() * page_items();
}

void PickList::SetPageStart(int page_start) {
  page_start_ = std::max(page_start, 0);
  FollowCurrent();
}

void PickList::FollowCurrent() {
  const int column = shape_.rows_per_column;
  while (current_ < page_start_) {
    page_start_ = std::max(page_start_ - column, 0);
  }
  while (current_ >= page_start_ + page_items()) {
    page_start_ += column;
  }
}

bool PickList::HandleKey(int key) {
  for (const PickKeyAlias& alias : aliases_) {
    if (alias.key == key) {
      // The first matching alias wins, and the key it gives is not looked up among the aliases
      // again.
      key = alias.acts_as;
      break;
    }
  }
  const int last = std::max(item_count_ - 1, 0);
  switch (key) {
    case key::kDown:
      current_ = std::min(current_ + 1, last);
      break;
    case key::kUp:
      current_ = std::max(current_ - 1, 0);
      break;
    case key::kRight:
      current_ = std::min(current_ + shape_.rows_per_column, last);
      break;
    case key::kLeft:
      current_ = std::max(current_ - shape_.rows_per_column, 0);
      break;
    default:
      return true;
  }
  FollowCurrent();
  return false;
}

int PickList::PageForward(int from) const {
  // With 40 items and 36 to a page, 0 goes on to 36, but 4 stays, since item 40 does not exist.
  return from + page_items() < item_count_ ? from + page_items() : from;
}

int PickList::PageBack(int from) const {
  return std::max(from - page_items(), 0);
}

void DrawPickList(const PickList& list, const std::vector<std::string>& items,
                  const PickListLook& look) {
  const PickListShape& shape = list.shape();
  const auto width = static_cast<std::size_t>(std::max(look.item_width, 0));
  for (int place = 0; place < list.page_items(); ++place) {
    const int item = list.page_start() + place;
    const int row = look.first_row + place % shape.rows_per_column;
    // With 18 rows to a column, place 20 is 2 rows down in the second column.
    const int column =
        look.first_column + place / shape.rows_per_column * (look.item_width + look.column_gap);
    std::string text;
    if (item < list.item_count() && static_cast<std::size_t>(item) < items.size()) {
      text = items[static_cast<std::size_t>(item)].substr(0, width);
    }
    // Filling to the full width wipes what a longer item or an earlier page left in these cells.
    text.resize(width, ' ');
    const bool highlighted = item == list.current();
    PrintAt(text, row, column, highlighted ? look.highlight_attribute : look.normal_attribute);
  }
}

PickResult RunPickList(PickList& list, const std::vector<std::string>& items,
                       const PickListLook& look) {
  for (;;) {
    DrawPickList(list, items, look);
    const int key = WaitKey();
    if (list.HandleKey(key)) {
      return {key, list.current()};
    }
  }
}

}  // namespace brmk
