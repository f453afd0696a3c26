#ifndef QUILLBAX_TEST_CASE_NAME_H_
#define QUILLBAX_TEST_CASE_NAME_H_

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace quillbax {

// Names each row of a parameterised test by its `name` field, so a failure names its row.
struct CaseName {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& row) const {
    return row.param.name;
  }
};

// Prints a row as its name, where gtest would dump its bytes, padding and all. Tables in an
// unnamed namespace bring it in with `using quillbax::PrintTo;`.
template <typename Case>
requires requires(const Case& row) { std::string_view(row.name); }
void PrintTo(const Case& row, std::ostream* os) { *os << row.name; }

}  // namespace quillbax

#endif  // QUILLBAX_TEST_CASE_NAME_H_
