#include "platform/mapped_file-posix.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <utility>

namespace quillbax {

std::optional<MappedFile> MappedFile::Map(int fd, std::size_t size) {
  if (size == 0) return MappedFile(nullptr, 0);
  void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (data == MAP_FAILED) return std::nullopt;
  return MappedFile(static_cast<const char*>(data), size);
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile::~MappedFile() {
  if (data_ != nullptr) ::munmap(const_cast<char*>(data_), size_);
}

namespace {

// What the handler knows: the watched bytes, the page size, whether a page was filled, and
// the action it replaced. Set before it is installed, cleared after it is removed.
std::atomic<std::uintptr_t> g_begin{0};
std::atomic<std::uintptr_t> g_end{0};
std::uintptr_t g_page = 0;
volatile sig_atomic_t g_cut = 0;
bool g_watching = false;
struct sigaction g_previous;

// Keeps errno as the interrupted code left it.
class SavedErrno {
 public:
  SavedErrno() : saved_(errno) {}
  ~SavedErrno() { errno = saved_; }

 private:
  int saved_;
};

void OnBus(int signal, siginfo_t* info, void*) {
  const SavedErrno saved;
  const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
  if (info->si_code == BUS_ADRERR && at >= g_begin.load() && at < g_end.load()) {
    // The file was cut short under the mapping: the page reads as zeros from now on, and the
    // read that faulted is tried again. (mmap is a plain system call on Linux, safe here.)
    void* page = reinterpret_cast<void*>(at & ~(g_page - 1));
    if (::mmap(page, g_page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
        MAP_FAILED) {
      g_cut = 1;
      return;
    }
  }
  // Not a page of ours: the action there was before deals with it, on the fault's retry or,
  // for a signal that someone sent, at once.
  ::sigaction(SIGBUS, &g_previous, nullptr);
  if (info->si_code <= 0) ::raise(signal);
}

}  // namespace

ZeroFillOnCut::ZeroFillOnCut(std::string_view text) {
  if (g_watching) return;
  g_cut = 0;
  if (text.empty()) {
    watching_ = true;
    return;
  }
  g_page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  g_begin = reinterpret_cast<std::uintptr_t>(text.data());
  g_end = g_begin + text.size();
  struct sigaction action {};
  action.sa_sigaction = OnBus;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  installed_ = ::sigaction(SIGBUS, &action, &g_previous) == 0;
  watching_ = installed_;
  g_watching = installed_;
}

ZeroFillOnCut::~ZeroFillOnCut() {
  if (!installed_) return;
  ::sigaction(SIGBUS, &g_previous, nullptr);
  g_begin = 0;
  g_end = 0;
  g_watching = false;
}

bool ZeroFillOnCut::cut() const { return watching_ && g_cut != 0; }

}  // namespace quillbax
