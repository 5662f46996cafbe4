#include "text/gbk_encoding.h"

#include <iconv.h>

#include <cerrno>

#include "text/utf8_character.h"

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

std::size_t skipOneCharacter(std::string_view rest, bool restIsUtf8) {
  return restIsUtf8 ? utf8CharacterLength(rest) : 1;
}

// Converts input; whatever does not convert is refused, or becomes "?" a
// character. One input byte gives at most three output bytes (the GBK byte
// 80, the euro sign, is three bytes of UTF-8), so one allocation of that
// size serves.
std::optional<std::string> convert(std::string_view input, const char* to, const char* from, bool inputIsUtf8,
                                   Unencodable policy) {
  const Converter converter(to, from);
  if (!converter.ok()) {
    if (policy == Unencodable::Refuse) return std::nullopt;
    return std::string(input.size(), '?');
  }
  std::string output(input.size() * 3 + 4, '\0');
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  char* out = output.data();
  std::size_t outLeft = output.size();
  while (inLeft > 0 && outLeft > 0) {
    if (iconv(converter.handle(), &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) break;
    if (policy == Unencodable::Refuse) return std::nullopt;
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

bool gbkEncodingAvailable() {
  return Converter(GbkName, Utf8Name).ok() && Converter(Utf8Name, GbkName).ok();
}

std::optional<Text> gbkFromUtf8(std::string_view utf8, Unencodable policy) {
  return convert(utf8, GbkName, Utf8Name, true, policy);
}

std::string utf8FromGbk(std::string_view gbk) { return *convert(gbk, Utf8Name, GbkName, false, Unencodable::Question); }

}  // namespace drovane
