// Settings from a file and the command line, which never show their values
// in the log; and the checks on web addresses built from them.
#include <sys/stat.h>

#include <cstdint>
#include <fstream>

#include "engine/platform/Settings.h"
#include "engine/platform/Url.h"
#include "support/EngineTest.h"

namespace platformtest {
namespace {

using engine::Settings;

class SettingsTest : public testsupport::EngineTest {
 protected:
  // Every call writes the same settings.json, so a later call replaces what an earlier one left.
  // The stream is a temporary that closes at the end of its statement, so the text is in the file
  // before the path is returned.
  std::filesystem::path Write(const std::string& text) const {
    const auto path = dataDir_ / "settings.json";
    std::ofstream(path) << text;
    return path;
  }
};

TEST_F(SettingsTest, NestedObjectsGiveDottedKeysAndOverridesWin) {
  ASSERT_TRUE(Settings::LoadFile(Write(R"({
    // comments are allowed
    "remoteConfig": {"host": "https://config.example.test"},
    "promo": {"apiKey": "secret-value-123", "retries": 3, "on": true},
    "desktop.appTag": "zo_us"
  })")));
  // Names of nested objects are joined with dots, while a key already written with a dot is found
  // as it stands. Numbers and booleans read back as text.
  EXPECT_EQ(Settings::Get("remoteConfig.host"), "https://config.example.test");
  EXPECT_EQ(Settings::Get("promo.retries"), "3");
  EXPECT_EQ(Settings::Get("promo.on"), "true");
  EXPECT_EQ(Settings::Get("desktop.appTag"), "zo_us");
  // The split is at the first equals sign, so the key is "desktop.appTag" and the value
  // "zo_oppo=2" keeps the second one.
  EXPECT_TRUE(Settings::ApplyOverride("desktop.appTag=zo_oppo=2"));
  EXPECT_EQ(Settings::Get("desktop.appTag"), "zo_oppo=2");
  EXPECT_FALSE(Settings::ApplyOverride("=x"));
  EXPECT_FALSE(Settings::ApplyOverride("novalue"));
  EXPECT_EQ(Settings::Get("missing", "fallback"), "fallback");
  EXPECT_FALSE(log_->Contains("secret-value-123"));
}

TEST_F(SettingsTest, ARefusedFileChangesNothingAndItsContentIsNotLogged) {
  Settings::Set("kept", "1");
  // The apiKey pair is complete before the fault, so this also shows that nothing from a partly
  // valid file is kept. The next two are well-formed JSON whose top level is an array, and a path
  // with no file; each refusal logs one error.
  EXPECT_FALSE(Settings::LoadFile(Write(R"({"promo": {"apiKey": "secret-value-123"} broken)")));
  EXPECT_FALSE(Settings::LoadFile(Write(R"(["secret-value-123"])")));
  EXPECT_FALSE(Settings::LoadFile(dataDir_ / "none.json"));
  EXPECT_EQ(Settings::Get("kept"), "1");
  EXPECT_FALSE(Settings::Get("promo.apiKey"));
  EXPECT_EQ(log_->Count(engine::LogLevel::Error), 3);
  EXPECT_FALSE(log_->Contains("secret-value-123"));
  // A syntax error is placed by line and column, still without the text.
  log_->Clear();
  EXPECT_FALSE(Settings::LoadFile(Write("{\n  \"promo.apiKey\": secret-value-123\n}")));
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "is not valid JSON at line 2, column 19"));
  EXPECT_FALSE(log_->Contains("secret-value-123"));
}

// A file made huge, a pipe nobody writes to, a folder: each is refused at
// once, without reading it whole or waiting on it.
TEST_F(SettingsTest, WhatIsNoSettingsFileIsRefusedUnread) {
  const auto huge = Write("{}");
  // The cast widens before the shift, since 6 << 30 does not fit in a 32-bit int.
  std::filesystem::resize_file(huge, std::uint64_t{6} << 30);
  const auto pipe = dataDir_ / "pipe.json";
  // Opening a pipe for reading normally blocks until a writer opens it, so a plain open would hang
  // the test here.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const struct {
    std::filesystem::path path;
    const char* said;
  } cases[] = {{huge, "holds more than 1048576 bytes"}, {pipe, "cannot be read"}, {dataDir_, "cannot be read"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    // Two cases expect the same text, so without this the pipe's error could satisfy the folder's
    // check.
    log_->Clear();
    EXPECT_FALSE(Settings::LoadFile(c.path));
    EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, c.said));
  }
  // This truncates the same file that was stretched above, so huge now names one of 13 bytes.
  Write(R"({"kept": "1"})");
  EXPECT_TRUE(Settings::LoadFile(huge)) << "a file of the bound's size or less reads";
}

TEST_F(SettingsTest, AMissingRequiredKeyIsReportedOnceByName) {
  EXPECT_FALSE(Settings::Require("promo.apiKey"));
  EXPECT_FALSE(Settings::Require("promo.apiKey"));
  EXPECT_EQ(log_->Count(engine::LogLevel::Warning), 1);
  Settings::Set("promo.apiKey", "secret-value-123");
  EXPECT_EQ(Settings::Require("promo.apiKey"), "secret-value-123");
  EXPECT_FALSE(log_->Contains("secret-value-123"));
}

TEST(Url, ComponentsEscapeEverythingButUnreservedCharacters) {
  EXPECT_EQ(engine::EscapeUrlComponent("zo_an-1.2~x"), "zo_an-1.2~x");
  EXPECT_EQ(engine::EscapeUrlComponent("a b&c=d#e/f?g%"), "a%20b%26c%3Dd%23e%2Ff%3Fg%25");
  // The escape works on single bytes, even one that is not valid UTF-8. Where char is signed this
  // byte is negative, and it must still give two hex digits.
  EXPECT_EQ(engine::EscapeUrlComponent("\xE4"), "%E4");
}

TEST(Url, OnlyHttpsOrPlainHttpToTheLoopbackHost) {
  struct Case {
    const char* url;
    bool allowed;
  };
  for (const Case& c : {Case{"https://config.example.test", true}, Case{"HTTPS://x.test/p", true},
                        Case{"https://", false}, Case{"http://config.example.test", false},
                        Case{"http://127.0.0.1:8080/x", true}, Case{"http://localhost", true},
                        Case{"http://[::1]:99", true}, Case{"http://127.0.0.1.evil.test", false},
                        Case{"http://127.0.0.1:1@evil.test", false}, Case{"ftp://127.0.0.1", false},
                        Case{"", false}}) {
    EXPECT_EQ(engine::IsSecureOrLoopbackUrl(c.url), c.allowed) << c.url;
  }
}

}  // namespace
}  // namespace platformtest
