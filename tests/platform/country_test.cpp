/*
 * Checks how a country code is worked out, first with plain functions over strings and then
 * through the full lookup. The parameterised cases feed one locale at a time to
 * country_from_locale, and a plain test fixes the precedence in country_code. The fixture tests
 * call look_up_country, which takes no arguments and so depends on the installed config and the
 * process environment. Both are shared by the whole process, so the fixture puts them back after
 * each test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>

#include "engine/app/current_config.h"
#include "platform/country.h"
#include "platform/platform_config.h"

namespace platform {
namespace {

struct LocaleCase {
  std::string name;
  std::string locale;
  std::string country;
};

class CountryOfLocale : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(CountryOfLocale, IsTheTwoLettersAfterTheUnderscore) {
  EXPECT_EQ(country_from_locale(GetParam().locale), GetParam().country);
}

// An empty country means that the locale names none. The part after the underscore must be exactly
// two letters, so "ast_ESP" and "es_419" give nothing, while "en_us" is raised to "US".
INSTANTIATE_TEST_SUITE_P(Locales, CountryOfLocale,
                         ::testing::Values(LocaleCase{"utf8", "en_GB.UTF-8", "GB"}, LocaleCase{"plain", "pt_BR", "BR"},
                                           LocaleCase{"modifier", "de_DE@euro", "DE"},
                                           LocaleCase{"lower_case", "en_us.utf8", "US"}, LocaleCase{"c", "C", ""},
                                           LocaleCase{"c_utf8", "C.UTF-8", ""}, LocaleCase{"posix", "POSIX", ""},
                                           LocaleCase{"language_only", "en", ""},
                                           LocaleCase{"three_letters", "ast_ESP.UTF-8", ""},
                                           LocaleCase{"digits", "es_419", ""}, LocaleCase{"empty", "", ""}),
                         [](const auto& info) { return info.param.name; });

TEST(Country, LcAllWinsOverLangAndTheConfigWinsOverBoth) {
  EXPECT_EQ(country_code("", "fr_FR.UTF-8", "en_GB.UTF-8"), "FR");
  EXPECT_EQ(country_code("", "", "en_GB.UTF-8"), "GB");
  // A null pointer stands for an unset variable and is passed over just like an empty one.
  EXPECT_EQ(country_code("", nullptr, "en_GB.UTF-8"), "GB");
  EXPECT_EQ(country_code("", nullptr, nullptr), "");
  EXPECT_EQ(country_code("jp", "fr_FR.UTF-8", "en_GB.UTF-8"), "JP");
  // A bad override does not fall back to LANG: "GB" was available here and the answer is still
  // empty.
  EXPECT_EQ(country_code("Japan", nullptr, "en_GB.UTF-8"), "") << "an override that is not two letters";
}

// The lookup as the card's client asks for it: configuration, environment and
// the network's state together.
class CountryLookup : public ::testing::Test {
 protected:
  // The schema gets its keys before the config is built from it, which is why config_ is optional
  // and filled in here.
  CountryLookup() {
    add_platform_config(schema_);
    config_.emplace(schema_);
    eng::set_current_config(&*config_);
    keep("LC_ALL", lc_all_);
    keep("LANG", lang_);
  }
  ~CountryLookup() override {
    // The destructor body runs before the members go, so the global pointer is cleared while
    // config_ still exists.
    eng::set_current_config(nullptr);
    give_back("LC_ALL", lc_all_);
    give_back("LANG", lang_);
  }
  void set(const char* reachable, const char* country, const char* lc_all, const char* lang) {
    config_->set_string(kReachableKey, reachable);
    config_->set_string(kCountryKey, country);
    lc_all ? setenv("LC_ALL", lc_all, 1) : unsetenv("LC_ALL");
    lang ? setenv("LANG", lang, 1) : unsetenv("LANG");
  }

 private:
  static void keep(const char* name, std::optional<std::string>& into) {
    // The value is copied, since a later setenv may invalidate what getenv returned.
    if (const char* v = getenv(name)) into = v;
  }
  static void give_back(const char* name, const std::optional<std::string>& value) {
    value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  }
  eng::ConfigSchema schema_;
  std::optional<eng::Config> config_;
  std::optional<std::string> lc_all_, lang_;
};

TEST_F(CountryLookup, WithoutANetworkIsANetworkErrorWhateverIsConfigured) {
  set("false", "JP", nullptr, "en_GB.UTF-8");
  const CountryAnswer a = look_up_country();
  EXPECT_TRUE(a.network_error);
  EXPECT_EQ(a.code, "");
}

TEST_F(CountryLookup, WithANetworkAnswersTheCountryOrSaysWhyThereIsNone) {
  set("true", "jp", nullptr, "en_GB.UTF-8");
  EXPECT_EQ(look_up_country().code, "JP");
  set("true", "", nullptr, "en_GB.UTF-8");
  EXPECT_EQ(look_up_country().code, "GB");

  set("true", "", nullptr, "C.UTF-8");
  CountryAnswer a = look_up_country();
  EXPECT_FALSE(a.network_error) << "a locale without a country is not a lost connection";
  EXPECT_EQ(a.code, "");
  EXPECT_EQ(a.why_unknown, "LC_ALL is not set, LANG \"C.UTF-8\" names no country");

  set("true", "", "POSIX", "en_GB.UTF-8");
  // LC_ALL that is set but names no country ends the search: LANG would have given "GB" and is not
  // consulted.
  EXPECT_EQ(look_up_country().why_unknown, "LC_ALL \"POSIX\" names no country");
  set("true", "Japan", nullptr, nullptr);
  EXPECT_EQ(look_up_country().why_unknown, "multiplayer.country \"Japan\" is not two letters");
}

}  // namespace
}  // namespace platform
