// The shares that the simulator knows: each is one public share under its two
// names, the share code of its short link and the share id and user key of its
// long link. Tests and the demo use these values to know what to expect.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace drovane::simulator {

struct SampleShare {
  std::string_view code;  // 8 ASCII letters and digits
  std::string_view id;    // 8 digits
  std::string_view key;   // 10 digits
};

inline constexpr std::array<SampleShare, 3> SampleShares{{
    {"aB3dE5fG", "12345678", "3456789012"},
    {"Zx9Yw8Vu", "87654321", "1098765432"},
    {"Qm2Np4Rs", "20240517", "5551234567"},
}};

inline const SampleShare* findShareByCode(std::string_view code) {
  const auto it = std::find_if(SampleShares.begin(), SampleShares.end(),
                               [&](const SampleShare& share) { return share.code == code; });
  return it == SampleShares.end() ? nullptr : &*it;
}

inline const SampleShare* findShareByIdAndKey(std::string_view id, std::string_view key) {
  const auto it = std::find_if(SampleShares.begin(), SampleShares.end(),
                               [&](const SampleShare& share) { return share.id == id && share.key == key; });
  return it == SampleShares.end() ? nullptr : &*it;
}

}  // namespace drovane::simulator
