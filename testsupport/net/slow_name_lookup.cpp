// A stand-in for the system's name lookup, preloaded into a program under
// test (LD_PRELOAD): the one name DROVANE_SLOW_NAME is answered "no such
// name" only after DROVANE_SLOW_NAME_MS milliseconds, and then the file
// DROVANE_SLOW_NAME_DONE is made, so that a test can tell whether the
// program waited for that answer. Every other name goes to the real lookup.
#include <dlfcn.h>
#include <netdb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

namespace {

using Lookup = int (*)(const char*, const char*, const addrinfo*, addrinfo**);

bool isTheSlowName(const char* node) {
  const char* slow = std::getenv("DROVANE_SLOW_NAME");
  return node != nullptr && slow != nullptr && std::strcmp(node, slow) == 0;
}

int answerSlowly() {
  const char* delay = std::getenv("DROVANE_SLOW_NAME_MS");
  std::this_thread::sleep_for(std::chrono::milliseconds(delay != nullptr ? std::atol(delay) : 0));
  if (const char* done = std::getenv("DROVANE_SLOW_NAME_DONE")) std::ofstream{done};
  return EAI_NONAME;
}

}  // namespace

extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** result) {
  if (isTheSlowName(node)) return answerSlowly();
  static const auto real = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "getaddrinfo"));
  return real(node, service, hints, result);
}
