# SPDX-License-Identifier: MIT
# The notices of the Standard Template Library that libstdc++'s headers keep from Hewlett-Packard's
# and Silicon Graphics' code, which ask to appear in the documentation of what holds that code.
# stl_notices(VARIABLE HEADER...) sets VARIABLE to the distinct notices that the headers given
# hold, each "Copyright (c) YEARS HOLDER" followed by its permission text, sorted, with ";"
# between them escaped; headers without such a notice give none. Read where the notices are
# written (packaging/third_party.cmake) and where the link map check compares them with the headers
# that the program's objects were compiled from (packaging/notices_check.cmake).
function(stl_notices variable)
  set(found "")
  foreach(header IN LISTS ARGN)
    if(NOT EXISTS "${header}")
      continue()
    endif()
    file(READ "${header}" text LIMIT 8000)
    if(NOT text MATCHES "Hewlett-Packard|Silicon Graphics")
      continue()
    endif()
    # Each notice: " * Copyright (c) YEARS\n * HOLDER\n *\n * Permission ... warranty."
    string(REGEX MATCHALL
           "Copyright \\(c\\) [0-9, -]+\n \\* [^\n]+\n \\*\n \\* Permission[^\"]*\"as is\" without express or implied warranty\\."
           blocks "${text}")
    foreach(block IN LISTS blocks)
      string(REGEX REPLACE "\n \\* ?" "\n" block "${block}")
      string(REGEX REPLACE "^(Copyright \\(c\\) [0-9, -]+)\n" "\\1 " block "${block}")
      string(REGEX REPLACE "\n\n" "\n" block "${block}")
      string(REPLACE ";" "\\;" block "${block}")
      list(APPEND found "${block}")
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES found)
  list(SORT found)
  set(${variable} "${found}" PARENT_SCOPE)
endfunction()
