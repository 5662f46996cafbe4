/*
 * Reads and writes settings as REG_SZ values under a key of HKEY_CURRENT_USER, converting names
 * and texts between GBK and UTF-16.
 */
#include "ui/win32/registry_settings_store.h"

#include <windows.h>

#include "ui/win32/wide_text.h"

namespace drovane {
namespace {

// Far longer than any setting's text; a longer value is damage.
constexpr DWORD LongestValue = 64;

}  // namespace

RegistrySettingsStore::RegistrySettingsStore(std::wstring key) : key_(std::move(key)) {}

std::optional<std::string> RegistrySettingsStore::read(std::string_view name) {
  wchar_t value[LongestValue + 1] = {};
  // size is in bytes and includes room for the terminator. A value longer than LongestValue
  // characters fails to fit, and a non-string value fails RRF_RT_REG_SZ; either way the read
  // reports none.
  DWORD size = sizeof value;
  const LSTATUS status =
      RegGetValueW(HKEY_CURRENT_USER, key_.c_str(), wideFromGbk(name).c_str(), RRF_RT_REG_SZ, nullptr, value, &size);
  if (status != ERROR_SUCCESS) return std::nullopt;
  return gbkFromWide(value);
}

void RegistrySettingsStore::write(std::string_view name, std::string_view value) {
  const std::wstring text = wideFromGbk(value);
  RegSetKeyValueW(HKEY_CURRENT_USER, key_.c_str(), wideFromGbk(name).c_str(), REG_SZ, text.c_str(),
                  static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

}  // namespace drovane
