# SPDX-License-Identifier: MIT
# Runs the real executable for one case and checks its exit status and both output streams.
# Usage: cmake -DPROGRAM=<shotmount> -DCASE=<help|bad-option> -P check_exit.cmake

if(CASE STREQUAL "help")
  set(arguments --help)
  set(expected_status 0)
elseif(CASE STREQUAL "bad-option")
  set(arguments --export shot.png --bogus)
  set(expected_status 2)
  set(expected_err "エラー: 不明なオプション: --bogus\n--help で使い方を表示します\n")
else()
  message(FATAL_ERROR "unknown case '${CASE}'")
endif()

execute_process(COMMAND "${PROGRAM}" ${arguments}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)

if(NOT status STREQUAL "${expected_status}")
  message(FATAL_ERROR "exit status ${status}, expected ${expected_status}\nstdout:\n${out}\nstderr:\n${err}")
endif()

if(CASE STREQUAL "help")
  string(REGEX MATCHALL "\n" line_ends "${out}")
  list(LENGTH line_ends line_count)
  if(NOT line_count EQUAL 16 OR NOT out MATCHES "^使い方: Shotmount --export" OR NOT out MATCHES "1 行で表示します。\n$")
    message(FATAL_ERROR "stdout is not the 16-line usage text:\n${out}")
  endif()
  if(NOT err STREQUAL "")
    message(FATAL_ERROR "stderr is not empty:\n${err}")
  endif()
else()
  if(NOT out STREQUAL "")
    message(FATAL_ERROR "stdout is not empty:\n${out}")
  endif()
  if(NOT err STREQUAL expected_err)
    message(FATAL_ERROR "stderr is\n${err}\nexpected\n${expected_err}")
  endif()
endif()
