#pragma once
// Names the instances of a parameterised test after the name field of their
// cases, so that ctest and failures show "Maximized" rather than "0".

#include <gtest/gtest.h>

#include <string>

namespace kez::test {

struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        return std::string(info.param.name);
    }
};

}  // namespace kez::test
