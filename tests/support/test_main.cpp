// The main function of every test program. A program holds all test files
// of one subsystem; `--test_file=<name>_test.cpp` runs only the tests
// defined in that file (within any --gtest_filter given), so that CTest can
// run each file as a test of its own, in a process of its own.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char kFileOption[] = "--test_file=";

bool definedIn(const char *path, const std::string &file)
{
    const std::string p = path ? path : "";
    return p.size() >= file.size() && p.compare(p.size() - file.size(), file.size(), file) == 0
           && (p.size() == file.size() || p[p.size() - file.size() - 1] == '/');
}

// The filter that keeps the tests of `file` among those `filter` selects;
// empty when the file defines no test.
std::string filterForFile(const std::string &file, const std::string &filter)
{
    std::string inFile, elsewhere;
    const testing::UnitTest &unit = *testing::UnitTest::GetInstance();
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const testing::TestSuite &suite = *unit.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j) {
            const testing::TestInfo &info = *suite.GetTestInfo(j);
            std::string &list = definedIn(info.file(), file) ? inFile : elsewhere;
            if (!list.empty())
                list += ':';
            list += std::string(info.test_suite_name()) + '.' + info.name();
        }
    }
    if (inFile.empty())
        return std::string();
    if (filter == "*")
        return inFile;
    if (elsewhere.empty())
        return filter;
    return filter + (filter.find('-') == std::string::npos ? "-" : ":") + elsewhere;
}

} // namespace

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    std::string file;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], kFileOption, sizeof kFileOption - 1) == 0)
            file = argv[i] + sizeof kFileOption - 1;
    if (!file.empty()) {
        const std::string only = filterForFile(file, GTEST_FLAG_GET(filter));
        // A name that matches no file would pass while running nothing.
        if (only.empty()) {
            std::fprintf(stderr, "no tests are defined in %s\n", file.c_str());
            return 1;
        }
        GTEST_FLAG_SET(filter, only);
    }
    return RUN_ALL_TESTS();
}
