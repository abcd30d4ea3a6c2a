# Sanitizer builds: BRISKO_SANITIZE=address;undefined (AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer) or BRISKO_SANITIZE=thread (ThreadSanitizer), for GCC. Every target of
# the project is compiled and linked with the same checks; the libraries of the system (Qt,
# fontconfig, Mesa...) are not, which tests/sanitizers/ speaks for. Empty: an ordinary build.
set(BRISKO_SANITIZE "" CACHE STRING "Sanitizers for every target: address;undefined, or thread; empty for none")
# The runtime options every program of the build runs with, as NAME=value items: the tests and
# the tools the build itself runs (the corner previews).
set(BRISKO_SANITIZER_ENV "")
if(NOT BRISKO_SANITIZE)
  return()
endif()
foreach(_sanitizer IN LISTS BRISKO_SANITIZE)
  if(NOT _sanitizer MATCHES "^(address|undefined|thread)$")
    message(FATAL_ERROR "BRISKO_SANITIZE: unknown sanitizer '${_sanitizer}' (address, undefined, thread)")
  endif()
endforeach()
if("thread" IN_LIST BRISKO_SANITIZE AND ("address" IN_LIST BRISKO_SANITIZE))
  message(FATAL_ERROR "BRISKO_SANITIZE: thread cannot be combined with address")
endif()
list(JOIN BRISKO_SANITIZE "," _sanitizers)
# Whole call stacks in reports; line tables are enough for them and keep the objects small.
add_compile_options(-fsanitize=${_sanitizers} -fno-omit-frame-pointer -g1)
add_link_options(-fsanitize=${_sanitizers})
if("address" IN_LIST BRISKO_SANITIZE)
  # AddressSanitizer's usual optimisation: much quicker to build than -O2, stacks stay whole.
  add_compile_options(-O1)
endif()
# Undefined behaviour stops a test through the runtime option halt_on_error=1 it runs with, not
# through -fno-sanitize-recover: a check compiled as fatal would stop the program even in the
# system's code that tests/sanitizers/ubsan.supp names.

# A report fails the program with the whole call stack; what the system's libraries do wrong and
# we cannot mend is listed, each with its reason, in tests/sanitizers/.
#  - check_initialization_order, strict_init_order: a global read before its own constructor ran.
#  - detect_stack_use_after_return: a coroutine or a callback that kept a reference to a local.
#  - fast_unwind_on_malloc=0: whole call stacks through the system's libraries, which are built
#    without frame pointers; a leak suppression in tests/sanitizers/lsan.supp names a frame deep
#    inside Qt, which the quick unwinder never reaches. It makes the tests about four times slower.
#  - TSan, ignore_noninstrumented_modules: the system's libraries (Qt above all) are not built with
#    ThreadSanitizer, so it sees their memory accesses through its interceptors (malloc, free,
#    memcpy) but not their locks and atomics, and would report every hand-over between Qt's
#    threads as a race. Our own code's accesses are all still checked.
#  - TSan, die_after_fork=0: QProcess starts a program with fork and exec from a process that
#    runs threads; the child does nothing but exec.
set(_supp ${PROJECT_SOURCE_DIR}/tests/sanitizers)
set(BRISKO_ASAN_OPTIONS "detect_leaks=1:halt_on_error=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:fast_unwind_on_malloc=0")
set(BRISKO_SANITIZER_ENV
  "ASAN_OPTIONS=${BRISKO_ASAN_OPTIONS}"
  "LSAN_OPTIONS=suppressions=${_supp}/lsan.supp:print_suppressions=0"
  "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=${_supp}/ubsan.supp"
  "TSAN_OPTIONS=halt_on_error=0:second_deadlock_stack=1:history_size=4:ignore_noninstrumented_modules=1:die_after_fork=0:suppressions=${_supp}/tsan.supp")
