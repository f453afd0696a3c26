#ifndef QUILLBAX_PLATFORM_TARGET_FILE_POSIX_H_
#define QUILLBAX_PLATFORM_TARGET_FILE_POSIX_H_

#include <optional>
#include <string>
#include <utility>

#include "patch/target_file.h"
#include "platform/handles-posix.h"
#include "platform/signals_held-posix.h"

namespace quillbax {

// The game path is taken as a host path in UTF-16; it is opened as UTF-8.
//
// A file that another process has open or mapped (a game running under Wine maps its program
// file) is not opened: it fails as a file in use fails on Windows. That is told by a write
// lease, which is held from the open until the file is closed, so nothing else opens the file
// meanwhile. Where no lease can be had (a file system without them, a file of another owner
// without CAP_LEASE), the file is opened all the same. Another run of this program holds the
// file for a few milliseconds, the running game for as long as it runs: a file found in use is
// tried again a few times over about a quarter of a second before it counts as in use, each
// process waiting times of its own, so that of two runs started together one patches.
//
// The process must not be ended by SIGIO: the kernel sends it to the lease holder when another
// process opens the file. With SIGIO ignored, that process waits for the close instead.
//
// From the first write until the file is committed or closed, the signals that end or stop a
// program wait (SignalsHeld): the writes and the flush are one step, never cut part-way, and
// the process never stops (Ctrl-Z) holding the lease on a file written in part, which Wine,
// opening the game meanwhile, would wait for and then run. A stop held meanwhile stops the
// process after the close. SIGSTOP, which cannot be held, still stops it where it falls.
//
// Each step that fails records why, as one value (fault()).
class PosixTargetFile : public TargetFile {
 public:
  // kReadOnly opens the file for reading alone (looking, not patching); WriteAt then fails.
  enum class Access { kReadWrite, kReadOnly };
  explicit PosixTargetFile(Access access = Access::kReadWrite) : access_(access) {}

  bool Open(const GamePath& path) override;
  bool OpenHostPath(const std::string& path);
  // 0 when this process may write the file at `path`; else the errno that says why not (a
  // read-only file system, an immutable file, no permission), as an open for writing would.
  static int WhyNotWritable(const std::string& path);
  std::optional<std::uint64_t> RegularFileSize() override;
  bool ReadAt(std::uint64_t offset, std::span<std::byte> bytes) override;
  bool WriteAt(std::uint64_t offset, std::span<const std::byte> bytes) override;
  bool Commit() override;
  void Close() override;

  enum class Lease { kHeld, kInUse, kUnknown };
  // How the lease taken at the open went; kUnknown when nothing is open.
  Lease lease() const { return lease_; }

  // The host path last opened, or tried; empty before any.
  const std::string& host_path() const { return path_; }

  enum class Problem {
    kSystemError,     // the system's error number says why
    kPathNotUnicode,  // the game path is not valid UTF-16
    kUnresolved,      // the game path leads to no host path (see WineTargetFile::refusal)
    kInUse,           // another process has the file open or mapped
    kNotRegularFile,  // a folder, a FIFO, a device
    kEndsEarly,       // a read reached the end of the file
    kWroteNothing,    // a write wrote nothing, with no error
  };
  struct Fault {
    Problem problem;
    int error = 0;  // the errno of a kSystemError
    bool operator==(const Fault&) const = default;
  };
  // Why a step on the file failed, the last to fail since the last open was begun; nothing
  // when none did.
  const std::optional<Fault>& fault() const { return fault_; }
  // The size RegularFileSize last found.
  std::optional<std::uint64_t> size() const { return size_; }

 protected:
  bool Refuse(Problem problem, int error = 0);

 private:
  // Opens path_ once and takes the lease: kInUse (and nothing open) where another process holds
  // the file or a lease on it; kUnknown with nothing open where the open failed otherwise, its
  // errno in `error`.
  Lease OpenOnce(int& error);
  Lease TakeWriteLease();
  // Reads or writes (`transfer`: pread or pwrite) all of `bytes` at `offset`, a piece at a time
  // as the system takes them; `none_done` where it takes none.
  template <typename Byte, typename Transfer>
  bool AllAt(std::uint64_t offset, std::span<Byte> bytes, Transfer transfer, Problem none_done);
  // Records kSystemError with errno and returns false.
  bool Failed();

  Access access_;
  // Declared before fd_, so that the file is closed before held signals act.
  std::optional<SignalsHeld> writing_;
  UniqueFd fd_;
  Lease lease_ = Lease::kUnknown;
  std::string path_;
  std::optional<Fault> fault_;
  std::optional<std::uint64_t> size_;
};

// This platform's own file layer, for whatever opens host paths.
using SystemTargetFile = PosixTargetFile;

}  // namespace quillbax

#endif  // QUILLBAX_PLATFORM_TARGET_FILE_POSIX_H_
