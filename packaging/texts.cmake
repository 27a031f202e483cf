# SPDX-License-Identifier: MIT
# Writes the facts of packaging/description.cmake and packaging/exit_status.cmake as each
# document needs them: wrapped plain text for the README.txt files and the Debian description,
# groff for the manual page, Markdown for the README. Included by the build; run as a script,
#   cmake -P packaging/texts.cmake readme-exit-status
# it prints the README's "Exit status" section, Linux's statuses, which tools/check_documents
# compares whole,
#   cmake -P packaging/texts.cmake platforms-exit-status
# docs/platforms.md's section of the other kinds' statuses, as they differ from Linux's, which it
# compares whole too, and
#   cmake -P packaging/texts.cmake kind-words
# the words of each kind, as KIND=WORDS, which it names the kinds by.

# The words of the kinds, as the documents name them.
set(texts_kind_words_linux "Linux")
set(texts_kind_words_windows "Windows")
set(texts_kind_words_wasi "WebAssembly")
set(texts_kind_words_baremetal "bare metal")

set(texts_exit_statuses "")
function(exit_status status kinds text)
  set(texts_exit_statuses ${texts_exit_statuses} ${status} PARENT_SCOPE)
  set(texts_exit_status_${status}_kinds "${kinds}" PARENT_SCOPE)
  set(texts_exit_status_${status}_text "${text}" PARENT_SCOPE)
endfunction()
# What STATUS means on KIND in place of its text, for that kind's own documents.
function(exit_status_text status kind text)
  set(texts_exit_status_${status}_text_${kind} "${text}" PARENT_SCOPE)
endfunction()
function(exit_status_note status kind text)
  set(texts_exit_status_${status}_note_${kind} "${text}" PARENT_SCOPE)
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/description.cmake)
# The status of a failed report is the program's own (failure_status), which the build has read
# already; a script reads it here.
if(NOT DEFINED failure_status)
  include(${CMAKE_CURRENT_LIST_DIR}/../cmake/failure_message.cmake)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/exit_status.cmake)

# TEXT's words in STYLE: `code` stays in Markdown, is bold in groff (with its hyphens as minus
# signs, as options are written) and loses its backticks in plain text.
function(texts_marked result text style)
  string(REGEX REPLACE "[ \n]+" " " text "${text}")
  string(STRIP "${text}" text)
  # A line is never broken inside code: its spaces are kept apart until the text is wrapped.
  set(protected "")
  while(text MATCHES "^([^`]*)(`[^`]*`)(.*)$")
    set(code "${CMAKE_MATCH_2}")
    set(after "${CMAKE_MATCH_3}")
    string(REPLACE " " "<space>" code "${code}")
    string(APPEND protected "${CMAKE_MATCH_1}${code}")
    set(text "${after}")
  endwhile()
  set(text "${protected}${text}")
  if(style STREQUAL "man")
    string(REPLACE "\\" "\\e" text "${text}")
    set(marked "")
    while(text MATCHES "^([^`]*)`([^`]*)`(.*)$")
      set(code "${CMAKE_MATCH_2}")
      set(after "${CMAKE_MATCH_3}")
      string(REPLACE "-" "\\-" code "${code}")
      string(APPEND marked "${CMAKE_MATCH_1}\\fB${code}\\fR")
      set(text "${after}")
    endwhile()
    set(text "${marked}${text}")
  elseif(style STREQUAL "plain")
    string(REPLACE "`" "" text "${text}")
  endif()
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

# TEXT wrapped to lines of at most WIDTH columns, the first starting with FIRST and the others
# with REST, each line ending with a newline; "<space>" (which texts_marked puts in code) is a
# space that no line breaks at.
function(texts_wrapped result text width first rest)
  # A semicolon would split the list of words.
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REGEX MATCHALL "[^ ]+" words "${text}")
  set(lines "")
  set(line "${first}")
  set(line_has_word NO)
  foreach(word IN LISTS words)
    string(REGEX REPLACE "<semicolon>|<space>" "." candidate "${line} ${word}")
    string(LENGTH "${candidate}" length)
    if(line_has_word AND length GREATER width)
      string(APPEND lines "${line}\n")
      set(line "${rest}${word}")
    elseif(line_has_word)
      string(APPEND line " ${word}")
    else()
      string(APPEND line "${word}")
    endif()
    set(line_has_word YES)
  endforeach()
  string(APPEND lines "${line}\n")
  string(REPLACE "<semicolon>" ";" lines "${lines}")
  string(REPLACE "<space>" " " lines "${lines}")
  set(${result} "${lines}" PARENT_SCOPE)
endfunction()

# The exit statuses of one KIND, each with that kind's note, in STYLE: "plain" (a README.txt),
# "man" (the manual page's EXIT STATUS entries), "markdown" (the README's list, of Linux's) or
# "beside-linux" (Markdown, for docs/platforms.md, where a status Linux's programs end with too
# gives only what is said of KIND alone).
function(texts_exit_statuses result style kind)
  set(text "")
  foreach(status IN LISTS texts_exit_statuses)
    set(kinds " ${texts_exit_status_${status}_kinds} ")
    if(NOT kinds MATCHES " ${kind} ")
      continue()
    endif()
    set(words "${texts_exit_status_${status}_text}")
    if(DEFINED texts_exit_status_${status}_text_${kind})
      set(words "${texts_exit_status_${status}_text_${kind}}")
    elseif(style STREQUAL "beside-linux" AND kinds MATCHES " linux ")
      set(words "As on Linux.")
    endif()
    if(DEFINED texts_exit_status_${status}_note_${kind})
      string(APPEND words " ${texts_exit_status_${status}_note_${kind}}")
    endif()
    if(style STREQUAL "beside-linux")
      texts_marked(words "${words}" markdown)
    else()
      texts_marked(words "${words}" ${style})
    endif()
    if(style STREQUAL "man")
      texts_wrapped(entry "${words}" 76 "" "")
      string(APPEND text ".TP\n.B ${status}\n${entry}")
    elseif(style MATCHES "^(markdown|beside-linux)$")
      texts_wrapped(entry "- `${status}`: ${words}" 100 "" "  ")
      string(APPEND text "${entry}")
    else()
      # The status, then its words from the fifth column on.
      string(SUBSTRING "${status}    " 0 4 lead)
      texts_wrapped(entry "${words}" 76 "${lead}" "    ")
      string(APPEND text "${entry}")
    endif()
  endforeach()
  string(REGEX REPLACE "\n$" "" text "${text}")
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(CMAKE_ARGV3 STREQUAL "readme-exit-status")
    texts_exit_statuses(section markdown linux)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${section}")
  elseif(CMAKE_ARGV3 STREQUAL "platforms-exit-status")
    set(section "Linux's statuses are the [README's](../README.md#exit-status); here is how each other kind\n")
    string(APPEND section "of platform differs. Each package's README.txt gives its own in full.\n\n")
    foreach(kind windows wasi baremetal)
      texts_exit_statuses(statuses beside-linux ${kind})
      string(SUBSTRING "${texts_kind_words_${kind}}" 0 1 initial)
      string(SUBSTRING "${texts_kind_words_${kind}}" 1 -1 rest)
      string(TOUPPER "${initial}" initial)
      string(APPEND section "### ${initial}${rest}\n\n${statuses}\n\n")
    endforeach()
    string(REGEX REPLACE "\n\n$" "" section "${section}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${section}")
  elseif(CMAKE_ARGV3 STREQUAL "kind-words")
    get_cmake_property(variables VARIABLES)
    list(FILTER variables INCLUDE REGEX "^texts_kind_words_")
    foreach(variable IN LISTS variables)
      string(REGEX REPLACE "^texts_kind_words_" "" kind ${variable})
      execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${kind}=${${variable}}")
    endforeach()
  else()
    message(FATAL_ERROR
      "usage: cmake -P packaging/texts.cmake readme-exit-status|platforms-exit-status|kind-words")
  endif()
endif()
