// The C library's heaps kept from shrinking back and growing again with
// every fetch. Each HTTPS connection allocates and frees some 160 KiB
// (libcurl's and OpenSSL's own), and with the C library's defaults the heap
// of the thread that fetches gave the pages back after most fetches and took
// them again with the next: half the page faults of a batch and a
// madvise/mprotect pair per link, on a virtual machine a good part of the
// system time per link. With every transfer on one loop thread it still
// saves a tenth to a fifth of the CPU time of an HTTPS link that makes a
// full handshake. Keeping 256 KiB free at the top of each heap costs a batch
// some 600 KiB of memory at any length.
#pragma once

namespace drovane {

// Called once, before any thread that fetches starts.
void padHeaps();

}  // namespace drovane
