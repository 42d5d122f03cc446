# Build-speed settings, applied once every target exists (included at the
# end of the top-level CMakeLists.txt). They change how the programs are
# built, never what they do.
#
# - Test, fuzz and benchmark programs link with lld where clang and lld are
#   there: the sanitizer programs are large, and lld links them several
#   times faster than the default linker.
# - Each test program precompiles the Qt and GoogleTest headers that nearly
#   every test file includes, once instead of once per file.
# - With VESK_UNITY (the test build) libraries and test programs compile as
#   unity builds: a few large files instead of many, so that the Qt and
#   GoogleTest headers are read a few times only. Without it each library
#   precompiles the headers its files share instead.
# - Test, fuzz and benchmark programs hold no class of their own that needs
#   moc, so they skip the moc scan.

find_program(VESK_LLD NAMES ld.lld)
option(VESK_UNITY "Build libraries and test programs as unity builds" OFF)

function(vesk_speed_up_build)
  get_property(tests GLOBAL PROPERTY VESK_TEST_PROGRAMS)
  get_property(fuzzers GLOBAL PROPERTY VESK_FUZZ_PROGRAMS)
  get_property(benchmarks GLOBAL PROPERTY VESK_BENCH_PROGRAMS)
  get_property(libraries GLOBAL PROPERTY VESK_LIBRARIES)
  foreach(t IN LISTS libraries)
    if(VESK_UNITY)
      set_target_properties(${t} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
      continue()
    endif()
    if(VESK_IS_CLANG)
      target_compile_options(${t} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
    endif()
    target_precompile_headers(${t} PRIVATE
      <QByteArray>
      <QList>
      <QString>
      <QStringList>
      <cstdint>
      <functional>
      <memory>
      <string>
      <vector>)
    if(t MATCHES "_ui$")
      target_precompile_headers(${t} PRIVATE <QWidget>)
    endif()
  endforeach()
  foreach(t IN LISTS tests fuzzers benchmarks)
    set_target_properties(${t} PROPERTIES AUTOMOC OFF)
  endforeach()
  if(VESK_IS_CLANG AND VESK_LLD)
    foreach(t IN LISTS tests fuzzers benchmarks)
      target_link_options(${t} PRIVATE -fuse-ld=lld)
    endforeach()
  endif()
  foreach(t IN LISTS tests)
    if(VESK_UNITY)
      set_target_properties(${t} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6)
    endif()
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
