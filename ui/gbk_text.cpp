#include "ui/gbk_text.h"

#include <iconv.h>

#include <cerrno>

namespace drovane {
namespace {

// Code page 936 as Windows has it (GBK with the euro sign at 80).
constexpr const char* GbkName = "CP936";
constexpr const char* Utf8Name = "UTF-8";
const iconv_t NoConverter = reinterpret_cast<iconv_t>(-1);

class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return handle_ != NoConverter; }
  iconv_t handle() const { return handle_; }

 private:
  iconv_t handle_;
};

// How many bytes the character that starts at lead takes in UTF-8; 1 for a
// byte that cannot start one, so that it is replaced on its own.
std::size_t utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

std::size_t skipOneCharacter(std::string_view rest, bool restIsUtf8) {
  if (!restIsUtf8) return 1;
  std::size_t length = utf8SequenceLength(static_cast<unsigned char>(rest.front()));
  if (length > rest.size()) return rest.size();
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(rest[i]) & 0xC0) != 0x80) return i;
  }
  return length;
}

// Converts input, putting "?" for every character that does not convert.
// One input byte gives at most three output bytes (the GBK byte 80, the euro
// sign, is three bytes of UTF-8), so one allocation of that size serves.
std::string convert(std::string_view input, const char* to, const char* from, bool inputIsUtf8) {
  const Converter converter(to, from);
  if (!converter.ok()) return std::string(input.size(), '?');
  std::string output(input.size() * 3 + 4, '\0');
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  char* out = output.data();
  std::size_t outLeft = output.size();
  while (inLeft > 0 && outLeft > 0) {
    if (iconv(converter.handle(), &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) break;
    const std::size_t skipped = skipOneCharacter(std::string_view(in, inLeft), inputIsUtf8);
    in += skipped;
    inLeft -= skipped;
    *out++ = '?';
    --outLeft;
    iconv(converter.handle(), nullptr, nullptr, nullptr, nullptr);
  }
  output.resize(output.size() - outLeft);
  return output;
}

}  // namespace

bool gbkConversionAvailable() {
  return Converter(GbkName, Utf8Name).ok() && Converter(Utf8Name, GbkName).ok();
}

Text gbkFromUtf8(std::string_view utf8) { return convert(utf8, GbkName, Utf8Name, true); }

std::string utf8FromGbk(std::string_view gbk) { return convert(gbk, Utf8Name, GbkName, false); }

}  // namespace drovane
