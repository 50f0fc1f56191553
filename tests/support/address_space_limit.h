#pragma once
// Running out of memory on purpose: a death test's child caps its own
// address space, so that an allocation past the cap fails as it would on a
// full machine, while the test process itself is left alone.
//
// The address sanitizer reserves far more address space than any such cap
// leaves, so under it KEZ_NO_ADDRESS_LIMIT is defined and those tests skip.

#if defined(__SANITIZE_ADDRESS__)
#define KEZ_NO_ADDRESS_LIMIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KEZ_NO_ADDRESS_LIMIT 1
#endif
#endif

#include <sys/resource.h>

namespace kez::test {

// Caps this process's address space at bytes, for good (soft and hard limit).
inline void limitAddressSpace(rlim_t bytes)
{
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = bytes;
    ::setrlimit(RLIMIT_AS, &limit);
}

}  // namespace kez::test
