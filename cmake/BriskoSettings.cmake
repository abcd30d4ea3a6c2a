# One interface target carries the compile settings every target of the project shares.
add_library(brisko_settings INTERFACE)
target_compile_features(brisko_settings INTERFACE cxx_std_20)
target_compile_options(brisko_settings INTERFACE -Wall -Wextra -Wno-missing-field-initializers)
target_compile_definitions(brisko_settings INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CONTEXTLESS_CONNECT
  QT_USE_QSTRINGBUILDER
  QT_NO_KEYWORDS
)
