/*
 * Puts fill an 8192-byte array, and overflow, sync and any xsputn too large for the space left
 * drain it through the subclass's writeAll. The first error writeAll gives is kept, and later
 * output is dropped. DescriptorOutputBuffer loops ::write over a descriptor, and writeFailure
 * reads the kept error back.
 */
#include "formats/checked_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace drovane {

CheckedOutputBuffer::CheckedOutputBuffer() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

CheckedOutputBuffer::int_type CheckedOutputBuffer::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  // An EOF passed in only asks for a drain, and not_eof reports success without storing a
  // character.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize CheckedOutputBuffer::xsputn(const char* data, std::streamsize count) {
  if (failure_) return 0;
  if (count <= epptr() - pptr()) {
    std::memcpy(pptr(), data, static_cast<std::size_t>(count));
    pbump(static_cast<int>(count));
    return count;
  }
  // Too much for the buffer: what it holds goes first, then data directly.
  if (!drain()) return 0;
  failure_ = writeAll({data, static_cast<std::size_t>(count)});
  return failure_ ? 0 : count;
}

int CheckedOutputBuffer::sync() { return drain() ? 0 : -1; }

bool CheckedOutputBuffer::drain() {
  if (!failure_ && pptr() != pbase()) failure_ = writeAll({pbase(), static_cast<std::size_t>(pptr() - pbase())});
  // The put area is reset even after a failure, so later puts fill the array again and are dropped
  // at the next drain instead of running past it.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return !failure_;
}

DescriptorOutputBuffer::~DescriptorOutputBuffer() { sync(); }

std::error_code DescriptorOutputBuffer::writeAll(std::string_view data) {
  while (!data.empty()) {
    const auto written = ::write(fd_, data.data(), static_cast<unsigned>(data.size()));
    // An interrupted write is retried, and a write of zero bytes counts as an error so the loop
    // cannot spin.
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return {errno, std::generic_category()};
    if (written == 0) return std::make_error_code(std::errc::io_error);
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

std::error_code writeFailure(std::ostream& stream) {
  stream.flush();
  if (stream.good()) return {};
  if (const auto* checked = dynamic_cast<const CheckedOutputBuffer*>(stream.rdbuf()); checked && checked->failure()) {
    return checked->failure();
  }
  return std::make_error_code(std::errc::io_error);
}

}  // namespace drovane
