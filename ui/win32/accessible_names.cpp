/*
 * Creates the in-process accessibility property service and gives each control listed by
 * controlPlaces() its accessible name on its client object. If the service cannot be created, it
 * returns and the controls keep their default names.
 */
#include "ui/win32/accessible_names.h"

#include <oleacc.h>

#include <string>

#include "ui/main/window_layout.h"
#include "ui/win32/owned_handle.h"
#include "ui/win32/wide_text.h"

namespace drovane {

void nameControlsForScreenReaders(HWND window) {
  IAccPropServices* made = nullptr;
  if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                              reinterpret_cast<void**>(&made)))) {
    return;
  }
  const ComReference<IAccPropServices> services(made);
  for (const ControlPlace& control : controlPlaces()) {
    // Each name is converted by wideFromGbk. The result of SetHwndPropStr is not checked, so a
    // control that cannot be named does not stop the rest.
    const std::wstring name = wideFromGbk(control.accessibleName);
    services.get()->SetHwndPropStr(GetDlgItem(window, control.id), static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                             PROPID_ACC_NAME, name.c_str());
  }
}

}  // namespace drovane
