# SPDX-License-Identifier: MIT
# Runs the real executable for one case and checks its exit status and both output streams.
# Usage: cmake -DPROGRAM=<shotmount> -DCASE=<help|bad-option|damaged-screenshot> -P check_exit.cmake

set(work "${CMAKE_CURRENT_BINARY_DIR}/cli-work-${CASE}")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")

if(CASE STREQUAL "help")
  set(arguments --help)
  set(expected_status 0)
elseif(CASE STREQUAL "bad-option")
  set(arguments --export shot.png --bogus)
  set(expected_status 2)
  set(expected_err "エラー: 不明なオプション: --bogus\n--help で使い方を表示します\n")
elseif(CASE STREQUAL "damaged-screenshot")
  # A PNG cut short after its header: the size reads, the pixels do not, and the image library
  # complains about it on its own.
  get_filename_component(program_dir "${PROGRAM}" DIRECTORY)
  file(GLOB pngs "${program_dir}/../share/shotmount/Bezels/*.png")
  list(GET pngs 0 png)
  execute_process(COMMAND head -c 100 "${png}" OUTPUT_FILE "${work}/shot.png" RESULT_VARIABLE cut)
  if(NOT cut EQUAL 0)
    message(FATAL_ERROR "could not cut ${png}")
  endif()
  set(arguments --export shot.png)
  set(expected_status 1)
  set(expected_err "エラー: スクショを読み込めません: ${work}/shot.png\n")
else()
  message(FATAL_ERROR "unknown case '${CASE}'")
endif()

execute_process(COMMAND "${PROGRAM}" ${arguments} WORKING_DIRECTORY "${work}"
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
