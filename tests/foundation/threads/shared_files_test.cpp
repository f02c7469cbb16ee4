// Several jobs of one process share the logger and the settings file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "foundation/ini_file.h"
#include "foundation/logger.h"
#include "support/test_dirs.h"

namespace {

using prntest::TempDir;

TEST(SharedLogger, ConcurrentLinesStayWhole) {
    TempDir dir;
    CLogger::SetFixedFolder(dir.path().c_str());
    CLogger::m_uSequence = 0;
    {
        CLogger logger(nullptr);
        logger.Initialise(4, "M", "Server", ".");
        constexpr int kThreads = 6, kLines = 150;
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                for (int i = 0; i < kLines; ++i)
                    logger.Log(2000, "thread %d line %d %s", t, i, std::string(40, 'a' + t).c_str());
            });
        for (auto& t : threads) t.join();

        std::ifstream in(logger.FileName());
        std::set<int> sequences;
        int count = 0;
        for (std::string text; std::getline(in, text); ++count) {
            int d, mo, y, h, mi, se, sequence, thread, index, used = 0;
            unsigned long id;
            char tail[64] = {};
            ASSERT_EQ(
                std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d,5,M #%d T:%lx E:2000 thread %d line %d %63s%n",
                            &d, &mo, &y, &h, &mi, &se, &sequence, &id, &thread, &index, tail, &used),
                11)
                << text;
            EXPECT_EQ(static_cast<std::size_t>(used), text.size()) << text;
            ASSERT_TRUE(thread >= 0 && thread < kThreads) << text;
            EXPECT_EQ(std::string(tail), std::string(40, static_cast<char>('a' + thread))) << text;
            sequences.insert(sequence);
        }
        EXPECT_EQ(count, kThreads * kLines);
        // Every line got its own number.
        EXPECT_EQ(sequences.size(), static_cast<std::size_t>(kThreads * kLines));
        EXPECT_EQ(*sequences.rbegin(), kThreads * kLines - 1);
    }
    CLogger::SetFixedFolder(nullptr);
}

TEST(SharedSettingsFile, ConcurrentChangesAreNotLost) {
    TempDir dir;
    const std::string path = dir / "ZKPrn.ini";
    ASSERT_TRUE(CIniFile::Create(path));
    ASSERT_TRUE(CIniFile::SetValue("Start", "1", "Special", path));
    constexpr int kThreads = 6, kRounds = 15;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i)
                EXPECT_TRUE(
                    CIniFile::SetValue("Key" + std::to_string(t), std::to_string(i), "Special", path));
        });
    for (auto& t : threads) t.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(CIniFile::GetValue("Key" + std::to_string(t), "Special", path),
                  std::to_string(kRounds - 1));
    EXPECT_EQ(CIniFile::GetValue("Start", "Special", path), "1");
}

}  // namespace
