#pragma once
// Every test runs with a watch on the log: an error line logged while a test
// runs fails that test, naming the line. A test that provokes errors on purpose
// (a bad file, a missing operation) says so first, and then checks the lines
// itself (LogWatch, tests/media/log_watch.h, says it for the test).
namespace kb_test {

// The running test logs errors on purpose; they do not fail it.
void expect_logged_errors();

}  // namespace kb_test
