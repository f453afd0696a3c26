#ifndef QUILLBAX_TEST_ENVIRONMENT_SETTING_H_
#define QUILLBAX_TEST_ENVIRONMENT_SETTING_H_

#include <cstdlib>
#include <optional>
#include <string>

namespace quillbax {

// Sets an environment variable for the life of this object (unsets it for nullopt), then puts
// back what was there.
class Setting {
 public:
  Setting(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* was = std::getenv(name)) was_ = was;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~Setting() {
    if (was_) {
      ::setenv(name_, was_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  Setting(const Setting&) = delete;
  Setting& operator=(const Setting&) = delete;

 private:
  const char* name_;
  std::optional<std::string> was_;
};

}  // namespace quillbax

#endif  // QUILLBAX_TEST_ENVIRONMENT_SETTING_H_
