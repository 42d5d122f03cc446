# The layering of the libraries, enforced by the build: platform, core,
# textengine, bibhandler, shell from the bottom up, textmodules, songs, maps,
# wordproc and converter beside bibhandler, and every ui/ target above its
# engine target. Included by vesk_add_library (cmake/Vesk.cmake).
#
# - Includes: a library compiles against a folder of its own in the build
#   tree that links only the source folders it may see: its own and those of
#   the libraries it depends on, directly or through them. An engine folder
#   is linked without its ui/ subfolder, so an engine target sees no ui/
#   header. A program, test, fuzz target or benchmark that links a library
#   sees the whole source tree instead.
# - Calls: for every static library an empty program links the whole archive
#   with nothing but the library's own dependencies; it is part of the
#   default build, so a call into a library above breaks the build.
include_guard(GLOBAL)

# Links source folder <entry> (relative to the source tree) into <dest>. An
# entry ending in /ui is linked whole; any other is a directory whose entries
# are linked one by one, all but ui.
function(vesk_link_visible_folder dest entry)
  set(src ${PROJECT_SOURCE_DIR}/${entry})
  if(entry MATCHES "/ui$")
    get_filename_component(parent ${dest}/${entry} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${src} ${dest}/${entry} SYMBOLIC)
    return()
  endif()
  file(MAKE_DIRECTORY ${dest}/${entry})
  file(GLOB children RELATIVE ${src} ${src}/*)
  foreach(child IN LISTS children)
    if(NOT child STREQUAL "ui")
      file(CREATE_LINK ${src}/${child} ${dest}/${entry}/${child} SYMBOLIC)
    endif()
  endforeach()
endfunction()

# vesk_layer_library(<name> <folder> <ui> [DEPS targets...])
# <folder> is the library's source folder, <ui> whether it is the folder's
# ui/ target. Dependencies named with "::" are outside packages and take no
# part; every other must be a library declared before this one.
function(vesk_layer_library name folder ui)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(RELATIVE_PATH entry ${PROJECT_SOURCE_DIR} ${folder})
  if(ui)
    string(APPEND entry "/ui")
  endif()
  set(visible ${entry})
  foreach(dep IN LISTS ARG_DEPS)
    if(dep MATCHES "::")
      continue()
    endif()
    if(NOT TARGET ${dep})
      message(FATAL_ERROR "${name} depends on ${dep}, which is not declared before it: a library may only use the layers below it.")
    endif()
    get_target_property(seen ${dep} VESK_VISIBLE_FOLDERS)
    if(NOT seen)
      message(FATAL_ERROR "${name} depends on ${dep}, which is not a library of vesk_add_library.")
    endif()
    list(APPEND visible ${seen})
  endforeach()
  list(REMOVE_DUPLICATES visible)
  set_target_properties(${name} PROPERTIES VESK_VISIBLE_FOLDERS "${visible}" VESK_LAYERED ON)
  # Consumers that are no layered library (programs, tests) see everything.
  target_include_directories(${name} INTERFACE
    "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:VESK_LAYERED>>>:${PROJECT_SOURCE_DIR}>")

  get_target_property(type ${name} TYPE)
  if(NOT type STREQUAL "STATIC_LIBRARY")
    return()
  endif()
  # Made anew at every configure, so that no link outlives its file.
  set(dest ${PROJECT_BINARY_DIR}/layering/${name})
  file(REMOVE_RECURSE ${dest})
  foreach(v IN LISTS visible)
    vesk_link_visible_folder(${dest} ${v})
  endforeach()
  target_include_directories(${name} PRIVATE ${dest})

  set(main ${PROJECT_BINARY_DIR}/layering/empty_main.cpp)
  file(CONFIGURE OUTPUT ${main} CONTENT "int main() { return 0; }\n")
  add_executable(${name}_link_check ${main})
  target_link_libraries(${name}_link_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
endfunction()
