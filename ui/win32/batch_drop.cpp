/*
 * Turns a drop's data object into a BatchOpening. A CF_HDROP list gives its first file; otherwise
 * CF_UNICODETEXT text is converted to UTF-8 and kept only if isBatchText accepts it.
 * BatchDropTarget judges each drag once in DragEnter, repeats that answer in DragOver, and judges
 * the data again at Drop before handing it to open_.
 */
#include "ui/win32/batch_drop.h"

#include <shellapi.h>

#include "ui/batch/batch_rows_input.h"
#include "ui/win32/owned_handle.h"
#include "ui/win32/wide_text.h"

namespace drovane {
namespace {

// The data in one format, held until this goes.
class Medium {
 public:
  Medium(IDataObject& data, CLIPFORMAT format) {
    FORMATETC wanted{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    // On failure the medium stays zeroed and held_ stays false, so global() gives null and the
    // destructor releases nothing.
    held_ = SUCCEEDED(data.GetData(&wanted, &medium_));
  }
  ~Medium() {
    if (held_) ReleaseStgMedium(&medium_);
  }
  Medium(const Medium&) = delete;
  Medium& operator=(const Medium&) = delete;

  HGLOBAL global() const { return held_ ? medium_.hGlobal : nullptr; }

 private:
  STGMEDIUM medium_{};
  bool held_ = false;
};

std::optional<std::filesystem::path> firstFile(IDataObject& data) {
  const Medium medium(data, CF_HDROP);
  if (medium.global() == nullptr) return std::nullopt;
  const auto drop = static_cast<HDROP>(medium.global());
  // With a null buffer the call gives the first name's length without its NUL. A result of 0 means
  // there is nothing to take.
  const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
  if (length == 0) return std::nullopt;
  std::wstring file(static_cast<std::size_t>(length) + 1, L'\0');
  // The buffer has room for the NUL, and resizing to the copied count drops it: a 20-character
  // name gives a 20-character path.
  file.resize(DragQueryFileW(drop, 0, file.data(), length + 1));
  return std::filesystem::path(file);
}

// The text up to its end or its first NUL, within the memory that holds it.
std::wstring unicodeText(IDataObject& data) {
  const Medium medium(data, CF_UNICODETEXT);
  if (medium.global() == nullptr) return {};
  const GlobalLockOf lock(medium.global());
  if (lock.memory() == nullptr) return {};
  // The block may be larger than the text, so the text is cut at its first NUL. With no NUL, find
  // gives npos and the whole block is kept.
  const std::wstring_view whole(static_cast<const wchar_t*>(lock.memory()), GlobalSize(medium.global()) / sizeof(wchar_t));
  return std::wstring(whole.substr(0, whole.find(L'\0')));
}

}  // namespace

std::optional<BatchOpening> batchInputOfDrop(IDataObject& data) {
  // When the data carries both, a file wins over text.
  if (std::optional<std::filesystem::path> file = firstFile(data)) return BatchOpening{std::move(file), {}};
  std::string text = utf8FromWide(unicodeText(data));
  if (!isBatchText(text)) return std::nullopt;
  return BatchOpening{std::nullopt, std::move(text)};
}

HRESULT BatchDropTarget::QueryInterface(REFIID id, void** object) {
  if (object == nullptr) return E_POINTER;
  if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDropTarget)) {
    *object = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG BatchDropTarget::AddRef() { return ++references_; }

ULONG BatchDropTarget::Release() {
  const ULONG left = --references_;
  // The count starts at 1 for the creator. At zero the object deletes itself, which is why its
  // destructor is private.
  if (left == 0) delete this;
  return left;
}

HRESULT BatchDropTarget::DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) {
  accepting_ = data != nullptr && batchInputOfDrop(*data).has_value();
  *effect = accepting_ ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  return S_OK;
}

HRESULT BatchDropTarget::DragOver(DWORD, POINTL, DWORD* effect) {
  *effect = accepting_ ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  return S_OK;
}

HRESULT BatchDropTarget::DragLeave() {
  accepting_ = false;
  return S_OK;
}

HRESULT BatchDropTarget::Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) {
  accepting_ = false;
  // The data is judged again here rather than trusting accepting_, and accepting_ is cleared so
  // the next drag starts fresh.
  const std::optional<BatchOpening> input = data != nullptr ? batchInputOfDrop(*data) : std::nullopt;
  *effect = input ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  if (input && open_) open_(*input);
  return S_OK;
}

}  // namespace drovane
