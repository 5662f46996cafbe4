// Drops onto the main window that are meant for the batch window, taken
// through OLE so that text comes as well as files: a file (the first of
// several), or text holding more than one share link (isBatchText). Any
// other drop is refused, as the main window's boxes take none.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "ui/batch/batch_opening.h"

namespace drovane {

// The batch input a drop's data carries; nothing when it carries none.
std::optional<BatchOpening> batchInputOfDrop(IDataObject& data);

// A drop target for the main window, registered with RegisterDragDrop.
// Reference counted as COM wants; the window holds one reference from
// registering to revoking.
class BatchDropTarget final : public IDropTarget {
 public:
  explicit BatchDropTarget(std::function<void(const BatchOpening&)> open) : open_(std::move(open)) {}
  BatchDropTarget(const BatchDropTarget&) = delete;
  BatchDropTarget& operator=(const BatchDropTarget&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL point, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragLeave() override;
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override;

 private:
  ~BatchDropTarget() = default;

  std::atomic<ULONG> references_{1};
  std::function<void(const BatchOpening&)> open_;
  bool accepting_ = false;  // what is being dragged over is for the batch window
};

}  // namespace drovane
