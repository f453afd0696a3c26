#ifndef QUILLBAX_TEST_CASE_NAME_H_
#define QUILLBAX_TEST_CASE_NAME_H_

#include <gtest/gtest.h>

#include <string>

namespace quillbax {

// Names each row of a parameterised test by its `name` field, so a failure names its row.
struct CaseName {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& row) const {
    return row.param.name;
  }
};

}  // namespace quillbax

#endif  // QUILLBAX_TEST_CASE_NAME_H_
