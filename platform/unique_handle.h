#ifndef QUILLBAX_PLATFORM_UNIQUE_HANDLE_H_
#define QUILLBAX_PLATFORM_UNIQUE_HANDLE_H_

namespace quillbax {

// Sole owner of one system handle. `Traits` names the handle type, the value that means "no
// handle" for it (which differs between kinds: INVALID_HANDLE_VALUE, NULL, -1) and how to
// close it.
template <typename Traits>
class UniqueHandle {
 public:
  using Handle = typename Traits::Handle;

  UniqueHandle() = default;
  explicit UniqueHandle(Handle handle) : handle_(handle) {}
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  ~UniqueHandle() { Close(); }

  bool valid() const { return handle_ != Traits::Invalid(); }
  Handle get() const { return handle_; }

  // Owns `handle` after closing what was held before.
  void Reset(Handle handle) {
    Close();
    handle_ = handle;
  }

  // True when nothing was held or closing it succeeded; nothing is held afterwards either way.
  bool Close() {
    if (!valid()) return true;
    const Handle handle = handle_;
    handle_ = Traits::Invalid();
    return Traits::Close(handle);
  }

 private:
  Handle handle_ = Traits::Invalid();
};

}  // namespace quillbax

#endif  // QUILLBAX_PLATFORM_UNIQUE_HANDLE_H_
