// Owners of Win32 handles and COM references: each frees what it holds when
// it goes, once, on every path out, and hands it on only by moving.
#pragma once

#include <windows.h>

#include <utility>

namespace drovane {

template <typename Handle, void (*Free)(Handle)>
class Owned {
 public:
  Owned() = default;
  explicit Owned(Handle handle) : handle_(handle) {}
  ~Owned() { reset(); }
  Owned(Owned&& other) noexcept : handle_(other.release()) {}
  Owned& operator=(Owned&& other) noexcept {
    reset(other.release());
    return *this;
  }

  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  // Hands the handle over to whoever frees it now.
  Handle release() { return std::exchange(handle_, nullptr); }
  // Frees the handle held, then holds handle. While it is freed, get()
  // still gives it: a window's own messages during DestroyWindow need to
  // know it as theirs.
  void reset(Handle handle = nullptr) {
    if (handle_ != nullptr) Free(handle_);
    handle_ = handle;
  }

 private:
  Handle handle_ = nullptr;
};

namespace owned_detail {
inline void destroyWindow(HWND window) { DestroyWindow(window); }
inline void deleteFont(HFONT font) { DeleteObject(font); }
inline void freeGlobal(HGLOBAL block) { GlobalFree(block); }
inline void freeLocal(HLOCAL block) { LocalFree(block); }
inline void releaseScreen(HDC screen) { ReleaseDC(nullptr, screen); }
template <typename Interface>
void release(Interface* object) {
  object->Release();
}
}  // namespace owned_detail

using OwnedWindow = Owned<HWND, owned_detail::destroyWindow>;
using OwnedFont = Owned<HFONT, owned_detail::deleteFont>;
using OwnedGlobal = Owned<HGLOBAL, owned_detail::freeGlobal>;
using OwnedLocal = Owned<HLOCAL, owned_detail::freeLocal>;
using ScreenDeviceContext = Owned<HDC, owned_detail::releaseScreen>;  // GetDC(nullptr)'s
template <typename Interface>
using ComReference = Owned<Interface*, owned_detail::release<Interface>>;

// A movable global block locked for its memory while this lives.
class GlobalLockOf {
 public:
  explicit GlobalLockOf(HGLOBAL block) : block_(block), memory_(block != nullptr ? GlobalLock(block) : nullptr) {}
  ~GlobalLockOf() {
    if (memory_ != nullptr) GlobalUnlock(block_);
  }
  GlobalLockOf(const GlobalLockOf&) = delete;
  GlobalLockOf& operator=(const GlobalLockOf&) = delete;

  // nullptr when the block could not be locked.
  void* memory() const { return memory_; }

 private:
  HGLOBAL block_;
  void* memory_;
};

}  // namespace drovane
