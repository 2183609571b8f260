#pragma once
// The fixture of the tests that run orvanta-hall over HTTP: one case against an SQLite file and
// again against a throwaway PostgreSQL cluster, with a folder of its own for logs and files.
// A test file names its own suite: class HallSomething : public HallApi {}; and instantiates it
// with HALL_DATABASES(HallSomething).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HallProcess.h"
#include "Recordings.h"
#include "hall/Digest.h"

namespace orvanta::test {

namespace fs = std::filesystem;
using nlohmann::json;

inline PostgresCluster& Cluster() {
    static PostgresCluster cluster;
    return cluster;
}

inline json Body(const hall::Submission& s) {
    json body = {{"version", s.Version},
                 {"recording", s.Recording},
                 {"frames", s.Frames},
                 {"pass", hall::Base64Encode(s.Pass)},
                 {"scores", hall::Base64Encode(s.Scores)},
                 {"settings", {{"music", s.MusicOn ? "on" : "off"}}}};
    if (!s.Name.empty()) body["name"] = s.Name;
    if (s.ClaimedScore) body["claimed"]["score"] = *s.ClaimedScore;
    return body;
}

// A run that never leaves the menu: refused quickly, a distinct submission for every frames.
inline hall::Submission MenuOnly(std::int64_t frames) {
    static const hall::Submission base = Record({.Script = "102 key 57 down\n103 key 57 up\n", .Frames = 200}).Game;
    hall::Submission s = base;
    s.Frames = frames;
    return s;
}

class HallApi : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orvanta-hall-test-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        dir_ = pattern;
        if (GetParam() == "sqlite") {
            db_ = (dir_ / "hall.db").string();
        } else {
            if (!Cluster().Available()) GTEST_SKIP() << Cluster().Why();
            Cluster().Reset();
            db_ = Cluster().Url();
        }
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::unique_ptr<HallProcess> Start(std::vector<std::string> args, const std::string& logName = "hall.log") {
        return std::make_unique<HallProcess>(db_, args, dir_ / logName);
    }

    static std::string Post(HallProcess& hall, const json& body, int expected = 202) {
        auto res = hall.Http().Post("/api/games", body.dump(), "application/json");
        EXPECT_TRUE(res) << "no answer";
        if (!res) return {};
        EXPECT_EQ(res->status, expected) << res->body;
        const json answer = json::parse(res->body, nullptr, false);
        return answer.contains("id") ? answer["id"].get<std::string>() : std::string();
    }

    static json Get(HallProcess& hall, const std::string& path, int expected = 200) {
        auto res = hall.Http().Get(path);
        EXPECT_TRUE(res) << path;
        if (!res) return {};
        EXPECT_EQ(res->status, expected) << path << ": " << res->body;
        return json::parse(res->body, nullptr, false);
    }

    // The game's status once it is no longer pending.
    static json Judged(HallProcess& hall, const std::string& id,
                       std::chrono::seconds most = std::chrono::seconds(120)) {
        json status;
        const bool judged = WaitFor(
            [&] {
                status = Get(hall, "/api/games/" + id);
                return status.value("status", "") != "pending";
            },
            most);
        EXPECT_TRUE(judged) << id << " still pending:\n" << hall.Log();
        return status;
    }

    fs::path dir_;
    std::string db_;
};

#define HALL_DATABASES(Suite) INSTANTIATE_TEST_SUITE_P(Databases, Suite, ::testing::Values("sqlite", "postgresql"))

}  // namespace orvanta::test
