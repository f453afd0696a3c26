#ifndef QUILLBAX_TEST_FAKES_H_
#define QUILLBAX_TEST_FAKES_H_

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "patch/dialog.h"
#include "patch/game_path.h"
#include "patch/registry.h"
#include "patch/target_file.h"

namespace quillbax {

// A registry that holds at most one key: the one `key_path` names.
class FakeRegistry : public Registry {
 public:
  struct DefaultValue {
    std::uint32_t type;
    std::vector<std::byte> data;
  };

  std::optional<std::u16string> key_path;     // nothing: no key at all
  std::optional<DefaultValue> default_value;  // nothing: the key has no default value

  bool key_open = false;
  int reads = 0;

  bool OpenMachineKey(std::u16string_view path) override {
    key_open = key_path && *key_path == path;
    return key_open;
  }

  Value ReadDefaultValue(std::span<std::byte> buffer) override {
    ++reads;
    if (!key_open) return {};
    if (!default_value) return {ReadStatus::kMissing, 0, 0};
    const std::vector<std::byte>& data = default_value->data;
    if (data.size() > buffer.size())
      return {ReadStatus::kTooLarge, default_value->type, data.size()};
    std::copy(data.begin(), data.end(), buffer.begin());
    return {ReadStatus::kRead, default_value->type, data.size()};
  }
};

// A file in memory, with every operation able to fail on demand.
class FakeTargetFile : public TargetFile {
 public:
  // The file, as the system would find it.
  bool exists = true;
  bool regular = true;
  std::vector<std::byte> contents;

  // Faults: the write with this index (counted from 0) fails, and so on.
  std::optional<int> failing_write;
  std::optional<int> failing_read;
  bool read_fails = false;
  bool commit_fails = false;

  // What happened.
  std::optional<std::u16string> opened_path;
  bool open = false;
  int opens = 0;
  std::size_t bytes_read = 0;
  int reads = 0;
  std::vector<std::pair<std::uint64_t, std::size_t>> writes;  // offset, size
  int commits = 0;

  bool Open(const GamePath& path) override {
    ++opens;
    opened_path = std::u16string(path.view());
    open = exists;
    return open;
  }

  std::optional<std::uint64_t> RegularFileSize() override {
    if (!open || !regular) return std::nullopt;
    return contents.size();
  }

  bool ReadAt(std::uint64_t offset, std::span<std::byte> bytes) override {
    if (failing_read == reads++) return false;
    if (!open || read_fails || offset + bytes.size() > contents.size()) return false;
    std::copy_n(contents.begin() + static_cast<std::ptrdiff_t>(offset), bytes.size(),
                bytes.begin());
    bytes_read += bytes.size();
    return true;
  }

  bool WriteAt(std::uint64_t offset, std::span<const std::byte> bytes) override {
    if (!open) return false;
    const int index = static_cast<int>(writes.size());
    writes.emplace_back(offset, bytes.size());
    if (failing_write == index) return false;
    if (offset + bytes.size() > contents.size())
      contents.resize(static_cast<std::size_t>(offset + bytes.size()));
    std::copy(bytes.begin(), bytes.end(), contents.begin() + static_cast<std::ptrdiff_t>(offset));
    return true;
  }

  bool Commit() override {
    ++commits;
    const bool was_open = open;
    open = false;
    return was_open && !commit_fails;
  }

  void Close() override { open = false; }
};

// Records each message, and what was still open when it was shown.
class FakeDialog : public Dialog {
 public:
  struct Shown {
    DialogKind kind;
    std::string text;
    bool key_open;
    bool file_open;
  };

  FakeDialog(const FakeRegistry& registry, const FakeTargetFile& file)
      : registry_(registry), file_(file) {}

  std::vector<Shown> shown;

  void Show(DialogKind kind, std::string_view cp1251_text) override {
    shown.push_back({kind, std::string(cp1251_text), registry_.key_open, file_.open});
  }

 private:
  const FakeRegistry& registry_;
  const FakeTargetFile& file_;
};

}  // namespace quillbax

#endif  // QUILLBAX_TEST_FAKES_H_
