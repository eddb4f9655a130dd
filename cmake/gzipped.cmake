# SPDX-License-Identifier: MIT
# shotmount_gzipped(<target> <source> <name>) compresses <source> at build time into
# ${CMAKE_CURRENT_BINARY_DIR}/<name>.gz and sets <target>_gz to that path. Debian wants man pages
# and changelogs compressed with -9n: best compression, and no file name or time stamp inside, so
# the same input always gives the same bytes.
include_guard(GLOBAL)
function(shotmount_gzipped target source name)
  set(plain ${CMAKE_CURRENT_BINARY_DIR}/${name})
  add_custom_command(
    OUTPUT ${plain}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${plain}
    COMMAND gzip -9nf ${plain}
    DEPENDS ${source}
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${plain}.gz)
  set(${target}_gz ${plain}.gz PARENT_SCOPE)
endfunction()
