#pragma once
// Every test runs with a watch on the log: an error line logged while a test
// runs fails that test, naming the line. A test that provokes errors on purpose
// (a bad file, a missing operation) says so first, and then checks the lines
// itself (LogWatch, tests/media/log_watch.h, says it for the test).
#include <string_view>

namespace kb_test {

// The running test logs errors on purpose; they do not fail it.
void expect_logged_errors();

// Two component types under one short name fail every test of the program (the
// registry refuses the second as the program starts), unless the program
// holds such a pair on purpose, to test that, and says so at namespace scope:
//   const bool kDoorsClash = kb_test::allow_name_clash("Door");
bool allow_name_clash(std::string_view name);

}  // namespace kb_test
