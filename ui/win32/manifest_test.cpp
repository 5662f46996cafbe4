// The application manifest as Windows reads it: resource 1 of type
// RT_MANIFEST in each program, naming the common controls of version 6,
// per-monitor DPI awareness and the supported Windows versions.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace drovane {
namespace {

// The manifest embedded in program, or an empty text when it has none.
std::string manifestOf(const char* program) {
  const HMODULE module = LoadLibraryExA(program, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (module == nullptr) return "";
  std::string manifest;
  if (HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(1), RT_MANIFEST)) {
    const HGLOBAL loaded = LoadResource(module, resource);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes != nullptr) manifest.assign(static_cast<const char*>(bytes), SizeofResource(module, resource));
  }
  FreeLibrary(module);
  return manifest;
}

TEST(ApplicationManifest, EachProgramCarriesItsThreeParts) {
  const char* wanted[] = {
      // Common controls 6: visual styles.
      R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")",
      R"(publicKeyToken="6595b64144ccf1df")",
      // Per-monitor DPI, version 2 first, version 1 where 2 is unknown.
      ">true/pm</dpiAware>",
      ">PerMonitorV2, PerMonitor</dpiAwareness>",
      // Windows 7, 8, 8.1, and 10 with 11.
      "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
      "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
      "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
      "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
  };
  for (const char* program : {DROVANE_WINDOW_EXE, DROVANE_CLI_EXE}) {
    SCOPED_TRACE(program);
    const std::string manifest = manifestOf(program);
    ASSERT_FALSE(manifest.empty()) << "no manifest resource";
    for (const char* part : wanted) EXPECT_NE(manifest.find(part), std::string::npos) << part;
  }
}

}  // namespace
}  // namespace drovane
