# One interface target carries the compile settings every target of the project shares.
add_library(brisko_settings INTERFACE)
target_compile_features(brisko_settings INTERFACE cxx_std_20)
# Warnings by compiler. MSVC also reads the sources as UTF-8 (the Lao texts) and reports the C++
# standard in __cplusplus as the others do.
target_compile_options(brisko_settings INTERFACE
  $<$<CXX_COMPILER_ID:GNU,Clang,AppleClang>:-Wall -Wextra -Wno-missing-field-initializers>
  $<$<CXX_COMPILER_ID:MSVC>:/W4 /utf-8 /Zc:__cplusplus /permissive->)
target_compile_definitions(brisko_settings INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CONTEXTLESS_CONNECT
  QT_USE_QSTRINGBUILDER
  QT_NO_KEYWORDS
)

# The fuzzing build: every target of the project is compiled for libFuzzer's coverage and with
# AddressSanitizer and UndefinedBehaviorSanitizer, and undefined behaviour stops the run like a
# crash, so that the fuzzer keeps the input. Only the fuzz targets link libFuzzer itself. The
# check of calls through function pointers is left out: clang 14 cannot emit it beside the
# coverage counters in a coroutine ("Cannot represent a difference across sections").
if(BRISKO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "BRISKO_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  # Light optimisation and line tables only: the build is most of what a short fuzzing run costs.
  string(REGEX REPLACE "-O[0-9s] *" "" CMAKE_CXX_FLAGS_RELWITHDEBINFO "${CMAKE_CXX_FLAGS_RELWITHDEBINFO}")
  string(REPLACE "-g" "-gline-tables-only" CMAKE_CXX_FLAGS_RELWITHDEBINFO "${CMAKE_CXX_FLAGS_RELWITHDEBINFO}")
  string(APPEND CMAKE_CXX_FLAGS_RELWITHDEBINFO " -O1")
  set(BRISKO_SANITIZERS -fsanitize=address,undefined -fno-sanitize=function -fno-sanitize-recover=all)
  target_compile_options(brisko_settings INTERFACE -fsanitize=fuzzer-no-link ${BRISKO_SANITIZERS} -fno-omit-frame-pointer)
  target_link_options(brisko_settings INTERFACE ${BRISKO_SANITIZERS})
endif()
