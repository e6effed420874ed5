cmake_policy(VERSION 3.25)

# The layers of the source tree: each folder may include headers from itself and from the
# folders named after it, never from a folder above it. DEVELOPERS.md states the same rules.
set(FENDREL_LAYER_RULES
  "calc:"
  "export:calc"
  "platform:calc export"
  "online:calc export platform"
  "app:calc export platform online"
  "cli:calc export platform"
)

# The folder (first path component below `root`) that holds `path`; empty outside the tree.
function(_fendrel_layer_folder_of root path out)
  file(RELATIVE_PATH relative "${root}" "${path}")
  if(relative MATCHES "^\\.\\./" OR NOT relative MATCHES "/")
    set(${out} "" PARENT_SCOPE)
  else()
    string(REGEX REPLACE "/.*" "" folder "${relative}")
    set(${out} "${folder}" PARENT_SCOPE)
  endif()
endfunction()

# The folders of the rules that hold `name` as the including file would find it: beside the
# file first, else in a folder's root, as the include directories of the targets resolve it.
function(_fendrel_layer_owners root folders including name out)
  get_filename_component(dir "${including}" DIRECTORY)
  if(EXISTS "${dir}/${name}")
    get_filename_component(found "${dir}/${name}" ABSOLUTE)
    _fendrel_layer_folder_of("${root}" "${found}" owner)
    set(${out} "${owner}" PARENT_SCOPE)
    return()
  endif()
  set(owners "")
  foreach(folder IN LISTS folders)
    if(EXISTS "${root}/${folder}/${name}")
      list(APPEND owners "${folder}")
    endif()
  endforeach()
  set(${out} "${owners}" PARENT_SCOPE)
endfunction()

# Stops with one line per include of `root`'s sources that reaches a layer above its folder.
# Includes that no folder of the rules holds (system and generated headers) are not checked.
function(fendrel_check_layers root)
  get_filename_component(root "${root}" ABSOLUTE)
  set(folders "")
  foreach(rule IN LISTS FENDREL_LAYER_RULES)
    string(REGEX REPLACE ":.*" "" folder "${rule}")
    list(APPEND folders "${folder}")
  endforeach()

  set(violations "")
  foreach(rule IN LISTS FENDREL_LAYER_RULES)
    string(REGEX REPLACE ":.*" "" folder "${rule}")
    string(REGEX REPLACE "^[^:]*:" "" allowed "${rule}")
    string(REPLACE " " ";" allowed "${allowed}")
    list(APPEND allowed "${folder}")
    file(GLOB_RECURSE sources "${root}/${folder}/*.h" "${root}/${folder}/*.hpp" "${root}/${folder}/*.cpp")
    foreach(source IN LISTS sources)
      file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
      foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" name "${line}")
        _fendrel_layer_owners("${root}" "${folders}" "${source}" "${name}" owners)
        if(owners STREQUAL "")
          continue()
        endif()
        set(permitted FALSE)
        foreach(owner IN LISTS owners)
          if(owner IN_LIST allowed)
            set(permitted TRUE)
          endif()
        endforeach()
        if(NOT permitted)
          file(RELATIVE_PATH shown "${root}" "${source}")
          string(REPLACE ";" ", " owners "${owners}")
          list(APPEND violations "  ${shown} includes \"${name}\" from ${owners}/")
        endif()
      endforeach()
    endforeach()
  endforeach()

  if(violations)
    string(REPLACE ";" "\n" violations "${violations}")
    message(FATAL_ERROR "Includes that point up the layers (see DEVELOPERS.md):\n${violations}")
  endif()
endfunction()

# As a script: cmake -DFENDREL_LAYER_ROOT=<tree> -P FendrelLayers.cmake
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT FENDREL_LAYER_ROOT)
    message(FATAL_ERROR "Set FENDREL_LAYER_ROOT to the tree to check.")
  endif()
  fendrel_check_layers("${FENDREL_LAYER_ROOT}")
endif()
