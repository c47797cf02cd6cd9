# AddressSanitizer and UndefinedBehaviorSanitizer for the whole build.
#
# Every test runs with the options below; the programs a test starts (the
# simulator, the module, the TFTP tool) inherit them. AddressSanitizer and
# LeakSanitizer reports are written to files named after the test and the
# program (sanitizer-reports/ in the build folder) rather than to standard
# error, so that a fault in a child process is seen even when the test itself
# passes: the test sanitizer_reports, which CTest runs after all others, fails
# on any report and prints it. g++'s UndefinedBehaviorSanitizer writes to
# standard error whatever its options say; it stops the program at the first
# report, which fails the test (directly, or through the child it relies on).
add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
# Light optimisation and line tables only: the build takes about as long as
# the plain one, and reports still name file and line.
add_compile_options(-O1 -g1)
add_link_options(-fsanitize=address,undefined)

set(QAP_SANITIZER_REPORTS ${CMAKE_BINARY_DIR}/sanitizer-reports)
set(QAP_SANITIZER_SUPPRESSIONS ${PROJECT_SOURCE_DIR}/cmake/lsan.supp)

add_test(NAME sanitizer_reports_clear
  COMMAND ${CMAKE_COMMAND} -DREPORTS=${QAP_SANITIZER_REPORTS} -DMODE=clear -P ${PROJECT_SOURCE_DIR}/cmake/sanitizerreports.cmake)
add_test(NAME sanitizer_reports
  COMMAND ${CMAKE_COMMAND} -DREPORTS=${QAP_SANITIZER_REPORTS} -DMODE=check -P ${PROJECT_SOURCE_DIR}/cmake/sanitizerreports.cmake)
set_tests_properties(sanitizer_reports_clear PROPERTIES FIXTURES_SETUP sanitizer)
set_tests_properties(sanitizer_reports PROPERTIES FIXTURES_CLEANUP sanitizer)

# qap_sanitize_test(name): run test `name` under the sanitizers' options.
# Called in the folder that added the test.
function(qap_sanitize_test name)
  set(log ${QAP_SANITIZER_REPORTS}/${name})
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
    "ASAN_OPTIONS=log_path=${log}:log_exe_name=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=0"
    "UBSAN_OPTIONS=log_path=${log}:log_exe_name=1:print_stacktrace=1:halt_on_error=1"
    "LSAN_OPTIONS=suppressions=${QAP_SANITIZER_SUPPRESSIONS}:print_suppressions=0")
  set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED sanitizer)
endfunction()
