#pragma once
// A file of its own in /tmp for a test, open for reading and writing, and
// removed at the end of the test.

#include <gtest/gtest.h>

#include <string>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>

namespace kez::test {

class TempFile {
public:
    TempFile()
    {
        m_fd = ::mkstemp(m_path);
        EXPECT_GE(m_fd, 0);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile()
    {
        ::close(m_fd);
        ::unlink(m_path);
    }
    std::string path() const { return m_path; }
    int fd() const { return m_fd; }
    void write(const std::string& bytes) const
    {
        ASSERT_EQ(::pwrite(m_fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    }

private:
    char m_path[32] = "/tmp/kez_test_XXXXXX";
    int m_fd = -1;
};

}  // namespace kez::test
