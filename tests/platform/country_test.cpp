#include <gtest/gtest.h>

#include "platform/country.h"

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
  EXPECT_EQ(country_code("", nullptr, "en_GB.UTF-8"), "GB");
  EXPECT_EQ(country_code("", nullptr, nullptr), "");
  EXPECT_EQ(country_code("jp", "fr_FR.UTF-8", "en_GB.UTF-8"), "JP");
  EXPECT_EQ(country_code("Japan", nullptr, "en_GB.UTF-8"), "") << "an override that is not two letters";
}

}  // namespace
}  // namespace platform
