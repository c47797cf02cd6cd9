# The libFuzzer build: clang, AddressSanitizer and UndefinedBehaviorSanitizer.
# Only the toolkit-free libraries and the fuzz targets (fuzz/) are built; the
# libraries get the fuzzer's coverage instrumentation, the targets its main().
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "QAP5100_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer -O1 -g1)
add_link_options(-fsanitize=address,undefined)
