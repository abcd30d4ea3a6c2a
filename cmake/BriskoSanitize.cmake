# Sanitizer builds: BRISKO_SANITIZE=address;undefined (AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer) or BRISKO_SANITIZE=thread (ThreadSanitizer), for GCC. Every target of
# the project is compiled and linked with the same checks; the libraries of the system (Qt,
# fontconfig, Mesa...) are not, which tests/sanitizers/ speaks for. Empty: an ordinary build.
set(BRISKO_SANITIZE "" CACHE STRING "Sanitizers for every target: address;undefined, or thread; empty for none")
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
