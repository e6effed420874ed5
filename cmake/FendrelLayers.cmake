cmake_policy(VERSION 3.25)

# The layers of the source tree: each folder may include headers from itself and from the
# folders named after it (with the layers inside them), never from a folder above it. A
# layer may be a folder inside another one: its files belong to it, not to the outer folder,
# which may include from it. DEVELOPERS.md states the same rules.
set(FENDREL_LAYER_RULES
  "calc:"
  "platform/files:calc"
  "export:calc platform/files"
  "platform:calc export"
  "online:calc export platform"
  "app/widgets:calc export platform online"
  "app/accessibility:calc export platform online"
  "app/pages:calc export platform online app/widgets app/accessibility"
  "app/inputs:calc export platform online app/widgets app/accessibility"
  "app:calc export platform online app/widgets app/accessibility app/pages app/inputs"
  "cli:calc export platform"
)

# The layer of the rules (the deepest of `folders` below `root`) that holds `path`; empty
# outside them.
function(_fendrel_layer_folder_of root folders path out)
  file(RELATIVE_PATH relative "${root}" "${path}")
  set(found "")
  foreach(folder IN LISTS folders)
    string(LENGTH "${folder}" length)
    string(LENGTH "${found}" longest)
    if(relative MATCHES "^${folder}/" AND length GREATER longest)
      set(found "${folder}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The folders of the rules that hold `name` as the including file would find it: beside the
# file first, else in a folder's root, as the include directories of the targets resolve it.
function(_fendrel_layer_owners root folders including name out)
  get_filename_component(dir "${including}" DIRECTORY)
  if(EXISTS "${dir}/${name}")
    get_filename_component(found "${dir}/${name}" ABSOLUTE)
    _fendrel_layer_folder_of("${root}" "${folders}" "${found}" owner)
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
      # A layer inside this folder checks its own files.
      _fendrel_layer_folder_of("${root}" "${folders}" "${source}" layer)
      if(NOT layer STREQUAL folder)
        continue()
      endif()
      file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
      foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" name "${line}")
        _fendrel_layer_owners("${root}" "${folders}" "${source}" "${name}" owners)
        if(owners STREQUAL "")
          continue()
        endif()
        # A folder permits the layers inside it, its own included.
        set(permitted FALSE)
        foreach(owner IN LISTS owners)
          foreach(permit IN LISTS allowed)
            if(owner STREQUAL permit OR owner MATCHES "^${permit}/")
              set(permitted TRUE)
            endif()
          endforeach()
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
