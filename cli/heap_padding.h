// The C library's heaps kept from shrinking back and growing again with
// every fetch. A batch's workers each allocate and free some 160 KiB for an
// HTTPS connection (libcurl's and OpenSSL's own), and with the C library's
// defaults a worker's heap gave the pages back after most fetches and took
// them again with the next: half the page faults of a batch and a
// madvise/mprotect pair per link, on a virtual machine a good part of the
// system time per link. Keeping 256 KiB free at the top of each heap costs
// a batch some 600 KiB of memory at any length.
#pragma once

namespace drovane {

// Called once, before any worker starts.
void padHeaps();

}  // namespace drovane
