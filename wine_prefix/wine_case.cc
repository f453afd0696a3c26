/*
 * Folds single UTF-16 units to upper or lower case by binary search in one constant table, whose
 * order is checked at compile time.
 */
#include "wine_prefix/wine_case.h"

#include <algorithm>
#include <iterator>

namespace quillbax::wine {
namespace {

struct CaseRow {
  char16_t unit, upper, lower;
};

// clang-format off
constexpr CaseRow kCaseRows[] = {
#include "wine_prefix/wine_case_table.inc"
};
// clang-format on

constexpr bool SortedByUnit() {
  for (std::size_t i = 1; i < std::size(kCaseRows); ++i) {
    // Equal neighbours fail too, so a unit has at most one row.
    if (kCaseRows[i - 1].unit >= kCaseRows[i].unit) return false;
  }
  return true;
}
static_assert(SortedByUnit(), "looked up by binary search");

const CaseRow* Find(char16_t unit) {
  const CaseRow* row = std::lower_bound(std::begin(kCaseRows), std::end(kCaseRows), unit,
                                        [](const CaseRow& r, char16_t u) { return r.unit < u; });
  // The search gives the first row not below `unit`, perhaps a higher unit's or the end, which
  // must not be dereferenced.
  return row != std::end(kCaseRows) && row->unit == unit ? row : nullptr;
}

}  // namespace

char16_t WineUpper(char16_t unit) {
  const CaseRow* row = Find(unit);
  // A unit without a row is its own upper case.
  return row ? row->upper : unit;
}

char16_t WineLower(char16_t unit) {
  const CaseRow* row = Find(unit);
  return row ? row->lower : unit;
}

}  // namespace quillbax::wine
