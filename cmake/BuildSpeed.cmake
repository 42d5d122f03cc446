# Build-speed settings, applied once every target exists (included at the
# end of the top-level CMakeLists.txt). They change how the programs are
# built, never what they do.
#
# - Test, fuzz and benchmark programs link with lld where clang and lld are
#   there: the sanitizer programs are large, and lld links them several
#   times faster than the default linker.
# - Each test program precompiles the Qt and GoogleTest headers that nearly
#   every test file includes, once instead of once per file.

find_program(VESK_LLD NAMES ld.lld)

function(vesk_speed_up_build)
  get_property(tests GLOBAL PROPERTY VESK_TEST_PROGRAMS)
  get_property(fuzzers GLOBAL PROPERTY VESK_FUZZ_PROGRAMS)
  get_property(benchmarks GLOBAL PROPERTY VESK_BENCH_PROGRAMS)
  if(VESK_IS_CLANG AND VESK_LLD)
    foreach(t IN LISTS tests fuzzers benchmarks)
      target_link_options(${t} PRIVATE -fuse-ld=lld)
    endforeach()
  endif()
  foreach(t IN LISTS tests)
    if(VESK_IS_CLANG)
      # Without the timestamp the compiler cache can store what uses the header.
      target_compile_options(${t} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
    endif()
    target_precompile_headers(${t} PRIVATE
      <gtest/gtest.h>
      <QByteArray>
      <QDir>
      <QFile>
      <QList>
      <QString>
      <QStringList>
      <QTemporaryDir>
      <functional>
      <memory>
      <string>
      <vector>)
  endforeach()
endfunction()

vesk_speed_up_build()
