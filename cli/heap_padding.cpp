#include "cli/heap_padding.h"

#include <cstdlib>  // defines __GLIBC__ with the GNU C library
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace drovane {

void padHeaps() {
#ifdef __GLIBC__
  mallopt(M_TOP_PAD, 256 * 1024);
#endif
}

}  // namespace drovane
