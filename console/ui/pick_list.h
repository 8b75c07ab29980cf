#pragma once
// The pick list of the conference, DIR and SIG lists: items laid out column by column, R rows
// to a column, a page of C columns visible. Down and Up move by one item, Right and Left by a
// column (R items), never past the last or the first item; when the current item leaves the
// page, the page moves by one column. Every other key ends the pick list and is handed to the
// caller with the current item. Items are counted from 0.

#include <string>
#include <vector>

namespace brmk {

struct PickListShape {
  int rows_per_column = 1;
  int columns_per_page = 1;
};

// A key that moves as one of Down, Up, Right and Left (the conference list moves with PgDn
// as with Right).
struct PickKeyAlias {
  int key;
  int acts_as;
};

class PickList {
 public:
  static constexpr int kNoItem = -1;

  // `current` is cut to the items; the page is the one of whole pages (C x R items from the
  // first) that holds it.
  PickList(int item_count, PickListShape shape, int current = 0,
           std::vector<PickKeyAlias> aliases = {});

  // Starts the page at `page_start` instead, moved by whole columns if it does not hold the
  // current item.
  void SetPageStart(int page_start);

  // Applies `key`; true when it ends the pick list (the moving keys never do).
  bool HandleKey(int key);

  int item_count() const { return item_count_; }
  // The current item; kNoItem when there are no items.
  int current() const { return item_count_ == 0 ? kNoItem : current_; }
  int page_start() const { return page_start_; }
  int page_items() const { return shape_.rows_per_column * shape_.columns_per_page; }
  const PickListShape& shape() const { return shape_; }

  // PgDn and PgUp of the SIG lists: `from` a page of items on when the item there exists, else
  // `from`; and a page back, to the first item at most.
  int PageForward(int from) const;
  int PageBack(int from) const;

 private:
  // Moves the page by whole columns until it holds the current item.
  void FollowCurrent();

  int item_count_;
  PickListShape shape_;
  std::vector<PickKeyAlias> aliases_;
  int current_ = 0;
  int page_start_ = 0;
};

struct PickListLook {
  int first_row = 1, first_column = 1;
  int item_width = 1;  // cells of an item; its text is cut or filled with blanks to it
  int column_gap = 0;  // cells between two columns, left as they are
  int normal_attribute = 0x07;
  int highlight_attribute = 0x70;
};

// Draws the page: every item of it in the normal attribute (the cells of places past the last
// item blank), the current item painted in the highlight attribute.
void DrawPickList(const PickList& list, const std::vector<std::string>& items,
                  const PickListLook& look);

struct PickResult {
  int key = 0;                   // the key that ended the pick list
  int item = PickList::kNoItem;  // the current item then
};

// Draws the list and reads keys, drawing again after each move, until a key ends it. The list
// keeps its place: running it again goes on from there.
PickResult RunPickList(PickList& list, const std::vector<std::string>& items,
                       const PickListLook& look);

}  // namespace brmk
