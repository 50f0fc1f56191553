#pragma once
// The figure the benchmarks report of repeated runs: other work on the
// machine slows single runs, so the middle one is kept rather than a mean.

#include <algorithm>
#include <vector>

namespace kez::bench {

// The middle value (the upper one of an even count); 0 for none.
inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace kez::bench
